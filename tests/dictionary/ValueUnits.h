// A value's units as a string, so that the dictionary tests can compare and print values.
#pragma once

#include <string>

#include "dictionary/GlossanStringImpl.h"

namespace quillon_test {

// Whole units only: an odd last byte is no unit.
inline std::u16string Units(const quillon_private::GlossanStringImpl& value) {
  return value.Length() == 0 ? std::u16string() : std::u16string(value.Data(), value.Length());
}

}  // namespace quillon_test
