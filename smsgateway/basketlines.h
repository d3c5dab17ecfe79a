#pragma once

#include <istream>
#include <string>
#include <vector>

namespace vx {

// One message of a basket given as text: the number, the text, and where it came from
// ("line 3") for messages about it.
struct BasketLine {
    std::string gsm;
    std::string msg;
    std::string origin;
};

// Reads a basket one message a line: the number, a tab or blank, the text. Blank lines are
// skipped and a CR before the line end dropped. False, with `error` naming the line, for a
// number without a text; the lines before it are in `rows`.
bool readBasketLines(std::istream& in, std::vector<BasketLine>& rows, std::string& error);

} // namespace vx
