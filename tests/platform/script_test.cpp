/*
 * Tests ParseScript, which turns a headless script's text into Script lines, each holding a
 * Command and the fields it uses: keys, hundredths, joy axes and buttons, file, signal and
 * lineNumber. Each test parses under a file name such as "s" or "my.txt". It then checks either
 * the parsed fields or that parsing returns false with an error that begins "name:line: ". Along
 * the way it covers skipped comment and blank lines, CRLF endings, the one-day limits on wait and
 * type, and how refused lines are escaped and shortened.
 */
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <csignal>

#include "fixtures.h"

namespace {

using namespace platform::headless;

// Named keys give their scan code, and the arrows give character 0. A single character gives its
// byte with scan 0, and case is kept, so p is 112 and P is 80. "#N" gives byte N, while "#" alone
// is the character '#', 35.
TEST(Script, KeysByNameCharacterOrCode) {
    struct Case {
        const char* line;
        uint8_t character;
        uint8_t scan;
    };
    const Case cases[] = {
        {"key up", 0, 72},  {"key down", 0, 80},   {"key left", 0, 75},      {"key right", 0, 77},
        {"key esc", 27, 1}, {"key enter", 13, 28}, {"key backspace", 8, 14}, {"key space", 32, 57},
        {"key p", 112, 0},  {"key P", 80, 0},      {"key 7", 55, 0},         {"key #27", 27, 0},
        {"key #", 35, 0},   {"key #255", 255, 0},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        ASSERT_TRUE(ParseScript(c.line, "s", script, error)) << c.line << ": " << error;
        ASSERT_EQ(script.lines.size(), 1u);
        EXPECT_EQ(script.lines[0].command, Command::Key);
        EXPECT_EQ(script.lines[0].keys[0].character, c.character) << c.line;
        EXPECT_EQ(script.lines[0].keys[0].scan, c.scan) << c.line;
    }
}

TEST(Script, OtherCommands) {
    Script script;
    std::string error;
    // The text holds a comment, a blank line and a CRLF ending, and only six commands remain.
    // lineNumber still counts every line of the text, so the type line is 3.
    ASSERT_TRUE(
        ParseScript("# a comment\n\ntype AB 1\r\nwait 150\njoy -5 300 3\n"
                    "joy 1 2 0 3 4\nshot out dir/a b.png\nend\n",
                    "s", script, error))
        << error;
    ASSERT_EQ(script.lines.size(), 6u);
    EXPECT_EQ(script.lines[0].command, Command::Type);
    // "type AB 1" gives four keys: A, B, space and 1. The whole rest of the line after the command
    // is typed, spaces included.
    EXPECT_EQ(script.lines[0].keys.size(), 4u);
    EXPECT_EQ(script.lines[0].keys[2].character, ' ');
    EXPECT_EQ(script.lines[0].lineNumber, 3);
    EXPECT_EQ(script.lines[1].hundredths, 150u);
    EXPECT_EQ(script.lines[2].joy[0], -5);
    EXPECT_EQ(script.lines[2].joy[1], 300);
    // With three numbers, the second stick's axes rest at 255 and the third number is the buttons.
    // With five numbers, the middle two are those axes.
    EXPECT_EQ(script.lines[2].joy[2], 255);
    EXPECT_EQ(script.lines[2].joy[3], 255);
    EXPECT_EQ(script.lines[2].buttons, 3);
    EXPECT_EQ(script.lines[3].joy[2], 3);
    EXPECT_EQ(script.lines[3].joy[3], 4);
    EXPECT_EQ(script.lines[4].file, "out dir/a b.png");
    EXPECT_EQ(script.lines[5].command, Command::End);
}

TEST(Script, SignalsThatEndAProgram) {
    const std::pair<const char*, int> cases[] = {
        {"signal TERM", SIGTERM}, {"signal INT", SIGINT}, {"signal HUP", SIGHUP}};
    for (const auto& [line, signal] : cases) {
        Script script;
        std::string error;
        ASSERT_TRUE(ParseScript(line, "s", script, error)) << error;
        EXPECT_EQ(script.lines.at(0).command, Command::Signal) << line;
        EXPECT_EQ(script.lines.at(0).signal, signal) << line;
    }
}

TEST(Script, AMalformedLineIsNamed) {
    const char* cases[] = {
        "key",          "key nothing",
        "key #0",       "key #256",
        "key a b",      "type",
        "wait",         "wait -1",
        "wait 1x",      "joy 1 2",
        "joy 1 2 16",   "joy 40000 0 0",
        "joy 1 2 3 4",  "shot",
        "end now",      "jump 3",
        "wait 8640001", "wait 4294967295",
        "signal",       "signal KILL",
        "signal term",  "signal TERM INT",
    };
    for (const char* line : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(ParseScript(std::string("wait 1\n") + line + "\n", "my.txt", script, error))
            << line;
        EXPECT_EQ(error.rfind("my.txt:2: ", 0), 0u) << error;
    }
}

// The longest wait is a day: a longer one kept a run turning over virtual time for hours.
TEST(Script, AWaitLastsADayAtMost) {
    Script script;
    std::string error;
    // 8640000 hundredths is 24 hours, the largest wait accepted, and a wait of 0 is accepted too.
    ASSERT_TRUE(ParseScript("wait 8640000\nwait 0\n", "s", script, error)) << error;
    EXPECT_EQ(script.lines.at(0).hundredths, 8640000u);
}

// A type line is held to a day as a wait is: a character each 5 hundredths, 1728000 of them.
TEST(Script, ATypeLineLastsADayAtMost) {
    Script script;
    std::string error;
    // 1728000 characters at 5 hundredths each is 8640000, the same day as the wait limit. One
    // character more is refused, and the message names the limit.
    ASSERT_TRUE(ParseScript("type " + std::string(1728000, 'a'), "s", script, error)) << error;
    EXPECT_EQ(script.lines.at(0).keys.size(), 1728000u);
    EXPECT_FALSE(ParseScript("type " + std::string(1728001, 'a'), "s", script, error));
    EXPECT_EQ(error.rfind("s:1: type takes at most 1728000 characters", 0), 0u) << error;
}

// A refused line is shown printable and cut short, whatever bytes it holds.
TEST(Script, ARefusedLineIsShownPrintable) {
    // Bytes outside printable ASCII are shown as \xNN in uppercase hex, both in the quoted command
    // and in the echoed line. The 105-byte jump line is echoed as its first 80 bytes ("jump " plus
    // 75 letters) and then "...".
    const std::pair<std::string, std::string> cases[] = {
        {"\x01zz\xff", "s:1: unknown command '\\x01zz\\xFF': \\x01zz\\xFF"},
        {"key \x80",
         "s:1: key needs one key: up, down, left, right, esc, enter, backspace, space, "
         "a printable character or #N (1-255): key \\x80"},
        {"jump " + std::string(100, 'a'),
         "s:1: unknown command 'jump': jump " + std::string(75, 'a') + "..."},
    };
    for (const auto& [line, message] : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(ParseScript(line, "s", script, error));
        EXPECT_EQ(error, message);
    }
}

// Blank lines are lines without words, whatever blanks they hold: these once crashed the parser.
TEST(Script, LinesOfBlanksAloneAreSkipped) {
    // Each case is a line of only spaces, tabs, carriage returns, form feeds or vertical tabs, set
    // between two commands. The parse must succeed, and the key command must stay first and the
    // wait last.
    const std::string cases[] = {
        " \r ", "\f", "\v", "\r\r", " \t\v ",
    };
    for (const std::string& text : cases) {
        Script script;
        std::string error;
        ASSERT_TRUE(ParseScript("key up\n" + text + "\nwait 1\n", "s", script, error)) << error;
        ASSERT_GE(script.lines.size(), 2u);
        EXPECT_EQ(script.lines.front().command, Command::Key);
        EXPECT_EQ(script.lines.back().command, Command::Wait);
    }
    // As the fuzzer found it: the line after the blank one is refused, by its number.
    Script script;
    std::string error;
    EXPECT_FALSE(ParseScript(FixtureBytes("fuzz/script-blank-control-line"), "s", script, error));
    EXPECT_EQ(error.rfind("s:3: unknown command", 0), 0u) << error;
}

// Leading spaces and tabs before shot are skipped, and a tab separates the command from its file
// just as a space does. The file name keeps its inner spaces.
TEST(Script, AShotTakesTheRestOfItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"shot a.png", "a.png"},
        {"  shot b c.png", "b c.png"},
        {"\tshot\td.png", "d.png"},
    };
    for (const auto& [line, file] : cases) {
        Script script;
        std::string error;
        ASSERT_TRUE(ParseScript(line, "s", script, error)) << error;
        EXPECT_EQ(script.lines.at(0).file, file) << line;
    }
}

}  // namespace
