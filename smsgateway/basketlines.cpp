/*
 * Splits text into basket rows in one pass and stops at the first line that has no separator.
 */
#include "basketlines.h"

namespace vx {

bool readBasketLines(std::istream& in, std::vector<BasketLine>& rows, std::string& error)
{
    std::string line;
    // Blank lines are counted too, so the number matches the line in the input.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        const auto split = line.find_first_of(" \t", start);
        if (split == std::string::npos) {
            error = "line " + std::to_string(number) + ": a number without a message";
            return false;
        }
        // Only one separator is dropped; further blanks stay in the text.
        rows.push_back({line.substr(start, split - start), line.substr(split + 1), "line " + std::to_string(number)});
    }
    return true;
}

} // namespace vx
