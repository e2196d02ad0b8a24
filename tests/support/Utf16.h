// UTF-16 text to UTF-8 and back, and as UTF-16LE bytes, for building test input and for failure
// messages: the code under test speaks UTF-16, while a reader wants UTF-8, which gtest prints only
// as escapes. The host's own conversions serve: they stand apart from the platform codec, so the
// codec's tests still have something independent to agree with.
#pragma once

#include <string>
#include <string_view>

#include "tools/lingora-host/HostClient.h"

namespace lingora::test {

// A lone surrogate becomes U+FFFD, so that any units can be printed.
inline std::string Utf8(std::u16string_view units) { return host::ToUtf8(std::u16string(units)); }

// An ill-formed sequence becomes U+FFFD.
inline std::u16string Utf16(std::string_view bytes) { return host::FromUtf8(std::string(bytes)); }

// The bytes of `units`, least significant byte first, as files and streams hold UTF-16LE.
inline std::string Utf16LE(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(2 * units.size());
  for (const char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

}  // namespace lingora::test
