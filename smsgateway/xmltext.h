#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Number of characters (code points) in a UTF-8 text, or nothing when the
// text is not well-formed UTF-8 or holds a character XML 1.0 cannot carry
// (control characters other than tab, line feed and carriage return,
// U+FFFE, U+FFFF).
std::optional<std::size_t> xmlCharacterCount(std::string_view text);

// The text with "&", "<" and ">" replaced by their entity references, so a
// value can neither break the document nor add elements of its own, and CR
// written as "&#13;", so that it reaches the reader as CR and not as LF.
std::string xmlEscape(std::string_view text);

} // namespace vx
