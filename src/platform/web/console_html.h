// The text console as the page shows it: its 25 rows as HTML for a <pre>, each run of one
// colour a <span class="cN"> with N the colour's number (0 to 15).
#pragma once

#include <string>

namespace platform::web {

std::string ConsoleHtml();

}  // namespace platform::web
