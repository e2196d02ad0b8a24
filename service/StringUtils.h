// Whole-string conversions between the service's UTF-16 text and the UTF-8 that the dictionary
// library and locale matching take.
//
// Both read their input up to its first NUL and convert it whole. Ill-formed input does not fail:
// each lone surrogate (UTF-16 in) or ill-formed UTF-8 sequence becomes U+FFFD. When a conversion
// does fail (an input too long to count) the output is left exactly as it was and nothing is
// reported, so callers preset the output and read only it. When memory runs out, std::bad_alloc.
#pragma once

#include <string>

namespace lingora {

class StringUtils {
 public:
  StringUtils() = delete;

  // `text` up to its first NUL unit as UTF-8; `output` replaced on success, untouched otherwise.
  static void ConvertNativeToUTF8(const std::u16string& text, std::string& output);

  // The NUL-terminated UTF-8 `text` as UTF-16; `output` replaced on success, untouched otherwise
  // (also for a null `text`).
  static void ConvertUTF8ToNative(const char* text, std::u16string& output);
};

}  // namespace lingora
