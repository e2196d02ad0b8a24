// Expansion of written values: escapes, named and numeric character references, platform sections.
//
// Values of text dictionaries (when their entries are made) and default texts of lookups (when they
// are used) are expanded in two passes over their UTF-16 units:
//
// Pass 1, single-character escapes. Backslash: \" \n \r \t \b. Caret: ^Q ^[ ^] ^{ ^} ^C ^R ^T ^D ^B
// ^# ^! ^I ^S ^n ^r (quotes, typographic quotes, symbols, LF, CR). Letters are case-sensitive. An
// introducer before a unit of no escape stays with that unit (\q stays \q), a doubled introducer gives
// one (\\ gives \), a trailing introducer stays. The unit after an introducer never starts a new escape.
//
// Pass 2, references "#{...}":
//   #{name}    a named reference: "endl" (CR LF), "copyyear" (2020), "tab", "cr", "lf", the HTML 4.01
//              Latin-1 and special entity names (#{amp}, #{eacute}, #{euro}...), case-sensitive;
//   #{U+hhhh}, #{uhhhh}, #{hhhh}   one 16-bit unit from 1 to 4 hex digits, written as is;
//   #{comment} the value ends here;
//   #{mswindows} starts the section of this library's own platform; #{ios}, #{android}, #{macos}
//              start sections of other platforms. When a "mswindows" section exists its text alone is
//              the value (up to the next marker of another platform, a comment or the end); otherwise
//              the text before the first marker is. Other platforms' sections are dropped whole.
//   Anything else, "#{AMP}" or "#{U+12345}" say, is text.
//
// Example: "^[Hi^]#{endl}Mac#{macos}X#{mswindows}Win" gives "Win"; "a\\nb#{comment}c" gives a, LF, b.
//
// Neither pass fails: anything that forms no escape or reference is text. No expansion is longer than
// what it replaces, so the result never has more units than the input. Throws only std::bad_alloc.
// Both functions are pure and may run on any number of threads at once.
#pragma once

#include <cstdint>

#include "dictionary/GlossanStringImpl.h"

namespace quillon_private {

// Both passes over `count` units at `units` (no terminator needed; `units` may be null when count is 0).
[[nodiscard]] GlossanStringImpl ExpandEscapes(const char16_t* units, std::uint32_t count);

// Pass 2 alone: references and platform sections, no backslash or caret escapes.
[[nodiscard]] GlossanStringImpl ExpandReferences(const char16_t* units, std::uint32_t count);

}  // namespace quillon_private
