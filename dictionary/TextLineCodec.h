// UTF-8 for the lines and keys of text dictionaries, over the platform codec.
//
// Dictionary text is mostly ASCII. An ASCII byte or unit is its own character on both sides and never
// part of a longer sequence, so splitting the text at ASCII gives the same result as converting it
// whole: ASCII is copied here, and only the runs between goes through the codec.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon_private {

// Strict UTF-8 of `bytes` into `units`, replacing what it held and reusing its storage. False, with
// `units` then unspecified, when the bytes are not strictly well-formed UTF-8 (ill-formed or cut
// sequences, overlong forms, encoded surrogates, code points above U+10FFFF). Throws std::bad_alloc.
bool DecodeUtf8Strict(std::string_view bytes, std::u16string& units);

// Most bytes that one UTF-16 unit encodes to (a surrogate pair gives 4 bytes for 2 units).
inline constexpr std::size_t kMostUtf8BytesPerUnit = 3;

// UTF-8 of `units` into `out`, which has room for kMostUtf8BytesPerUnit bytes per unit; a lone
// surrogate becomes U+FFFD (EF BF BD). Returns the bytes written. Throws std::bad_alloc.
std::size_t EncodeUtf8Replacing(std::u16string_view units, char* out);

}  // namespace quillon_private
