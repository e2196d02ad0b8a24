// The public value: one shared, immutable UTF-16 string, as a lookup hands it to its handle.
#pragma once

#include <cstdint>

#include "dictionary/GlossanStringImpl.h"

namespace quillon {

class GlossanString {
 public:
  // The shared empty value.
  GlossanString() = default;
  // Shares the bytes of `value`.
  explicit GlossanString(const quillon_private::GlossanStringImpl& value) noexcept : value(value) {}

  // True when the value has no bytes.
  [[nodiscard]] bool IsEmpty() const noexcept { return value.IsEmpty(); }
  [[nodiscard]] const quillon_private::GlossanStringImpl& Value() const noexcept { return value; }

  // As GlossanStringHandle::CopyTo (GlossanDictionary.h), which forwards here.
  void CopyTo(char16_t* buffer, std::uint32_t capacity, bool throwIfTruncated) const;

 private:
  quillon_private::GlossanStringImpl value;
};

}  // namespace quillon
