/*
 * Checks that web::ConsoleHtml renders the text console as one HTML line per screen row, with each
 * run of one colour in a span whose class is c plus the colour number, box-drawing bytes turned
 * into Unicode and markup characters escaped. Each test captures standard output around the
 * console calls and throws it away.
 */
#include "platform/web/console_html.h"

#include "machine_fixture.h"
#include "platform/console.h"

namespace {

using namespace platform;
using ConsoleHtmlTest = MachineTest;

// Skips row - 1 newlines, then cuts at the next one; for the last row find gives npos, so substr
// takes the rest of the string.
std::string Row(const std::string& html, int row) {
    size_t start = 0;
    for (int i = 1; i < row; ++i) {
        start = html.find('\n', start) + 1;
    }
    return html.substr(start, html.find('\n', start) - start);
}

TEST_F(ConsoleHtmlTest, AnEmptyScreenIsTwentyFiveEmptyRows) {
    testing::internal::CaptureStdout();
    console::TextMode();
    testing::internal::GetCapturedStdout();
    // Rows empty rows joined by newlines leave only Rows - 1 newline characters.
    EXPECT_EQ(web::ConsoleHtml(), std::string(console::Rows - 1, '\n'));
}

TEST_F(ConsoleHtmlTest, RunsOfOneColourAreSpansAndBoxDrawingBecomesUnicode) {
    testing::internal::CaptureStdout();
    console::TextMode();
    console::GotoXY(3, 2);
    console::SetColour(14);
    console::Write("\xC9\xCD\xBB");
    console::SetColour(9);
    console::Write("ok");
    console::GotoXY(1, 25);
    console::SetColour(7);
    console::Write("last");
    testing::internal::GetCapturedStdout();
    std::string html = web::ConsoleHtml();
    EXPECT_EQ(Row(html, 1), "");
    // The blanks before column 3 come out as a colour-7 span, while the blanks after the last
    // written cell are left out.
    EXPECT_EQ(Row(html, 2),
              "<span class=\"c7\">  </span><span class=\"c14\">╔═╗</span>"
              "<span class=\"c9\">ok</span>");
    EXPECT_EQ(Row(html, 25), "<span class=\"c7\">last</span>");
}

TEST_F(ConsoleHtmlTest, MarkupCharactersAreEscaped) {
    testing::internal::CaptureStdout();
    console::TextMode();
    console::WriteLine("<Y/N> & more");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Row(web::ConsoleHtml(), 1), "<span class=\"c7\">&lt;Y/N&gt; &amp; more</span>");
}

}  // namespace
