// The dictionary library's public face: a dictionary filled once from a byte stream, answering key
// specifications with handles to shared UTF-16 values.
//
// Key specification: a NUL-terminated byte string (the service passes UTF-8) made of an optional
// prefix, a key and an optional default text:
//   "$$$key=default"  a specification that begins with "$" must begin with "$$$" (dropped), else it
//                     gives the empty value whatever follows;
//   key               bytes up to the first "=" (or the end), compared byte for byte;
//   default text      bytes after that first "="; used, with escapes expanded, when the key is missing.
// Examples: "$$$" searches the empty key, "$$$$k" the key "$k", "k=a=b" has the default "a=b",
// "k=" has none.
//
// Thread use: one dictionary serves one lookup at a time; handles and their values may be used and
// destroyed on any thread, also after their dictionary is gone.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "dictionary/OVErrException.h"

namespace quillon_private {
class DictionaryTable;
}

namespace quillon {

class GlossanString;

// The result of one lookup; owns its value (never null, unless moved from: then it reads as empty).
class GlossanStringHandle {
 public:
  explicit GlossanStringHandle(std::unique_ptr<GlossanString> value) noexcept;
  // Out of line, where GlossanString is complete.
  GlossanStringHandle(GlossanStringHandle&&) noexcept;
  GlossanStringHandle& operator=(GlossanStringHandle&&) noexcept;
  ~GlossanStringHandle();

  // True when the value has no bytes.
  [[nodiscard]] bool IsEmpty() const noexcept;
  // Copies up to capacity - 1 units and then a 0 unit to `buffer`; units are copied as they are (a
  // surrogate pair may be cut, a NUL unit inside the value is copied). When throwIfTruncated is set
  // and the value with its terminator does not fit, throws OVErrException "BUFF" after writing the
  // truncated copy. A capacity of 0 writes nothing and throws nothing; `buffer` may then be null.
  void CopyTo(char16_t* buffer, std::uint32_t capacity, bool throwIfTruncated) const;

 private:
  std::unique_ptr<GlossanString> value;
};

class GlossanDictionary {
 public:
  // An empty dictionary. Throws std::bad_alloc.
  GlossanDictionary();
  ~GlossanDictionary();
  GlossanDictionary(const GlossanDictionary&) = delete;
  GlossanDictionary& operator=(const GlossanDictionary&) = delete;

  // Fills the dictionary from a file's bytes (binary formats 1.0, 1.5, 2.x, or text in UTF-8 or
  // UTF-16), positioned at its start; a null stream loads nothing. Reports no result: a damaged file
  // keeps what could be read. Stream exceptions, std::bad_alloc and OVErrException pass through.
  void Load(std::istream* input);

  // Value of `specification` (may be null). A stored key gives its value, even an empty one; a missing
  // key gives its default text converted with `selector` (null or 0: one unit per byte, unsigned;
  // 1: UTF-8; other: ANSI code page) and escape-expanded; otherwise the empty value.
  // Throws std::bad_alloc, or OVErrException when a default text cannot be converted.
  [[nodiscard]] GlossanStringHandle Lookup(const char* specification, const std::int32_t* selector);

 private:
  std::unique_ptr<quillon_private::DictionaryTable> table;
};

}  // namespace quillon
