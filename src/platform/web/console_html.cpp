/*
 * Builds the console's HTML row by row from console::RowText and console::ColourAt, escaping the
 * three characters HTML would read as markup. Rows are joined by newlines, with none after the
 * last.
 */
#include "platform/web/console_html.h"

#include "platform/console.h"

namespace platform::web {
namespace {

// The length of the UTF-8 sequence that begins with the byte.
size_t SequenceLength(unsigned char lead) {
    // Only the lead byte is read: below 0x80 one byte, from 0xF0 four, from 0xE0 three, anything
    // else two.
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xF0) {
        return 4;
    }
    return lead >= 0xE0 ? 3 : 2;
}

void AppendEscaped(std::string& html, std::string_view character) {
    if (character == "<") {
        html += "&lt;";
    } else if (character == ">") {
        html += "&gt;";
    } else if (character == "&") {
        html += "&amp;";
    } else {
        html += character;
    }
}

void AppendRow(std::string& html, int row) {
    std::string text = console::RowText(row);
    int open = -1;  // the colour of the open span
    int column = 1;
    // Columns count characters, not bytes, starting at 1, so a multi-byte character takes one
    // column. A span opens at the first character and again at each change of colour; for example,
    // colours 7, 7, 4 give <span class="c7">ab</span><span class="c4">c</span>. An empty row gives
    // no span.
    for (size_t i = 0; i < text.size(); ++column) {
        size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
        int colour = console::ColourAt(column, row);
        if (colour != open) {
            if (open >= 0) {
                html += "</span>";
            }
            html += "<span class=\"c" + std::to_string(colour) + "\">";
            open = colour;
        }
        AppendEscaped(html, std::string_view(text).substr(i, length));
        i += length;
    }
    if (open >= 0) {
        html += "</span>";
    }
}

}  // namespace

std::string ConsoleHtml() {
    std::string html;
    for (int row = 1; row <= console::Rows; ++row) {
        AppendRow(html, row);
        if (row < console::Rows) {
            html += "\n";
        }
    }
    return html;
}

}  // namespace platform::web
