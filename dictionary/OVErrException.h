// The dictionary library's only exception type, thrown by value through its public face.
#pragma once

#include <cstdint>

namespace quillon {

// `code` holds four characters, the first in the most significant byte.
class OVErrException {
 public:
  static constexpr std::uint32_t kBufferTooSmall = 0x42554646;   // "BUFF"
  static constexpr std::uint32_t kConversionFailed = 0x6875683F;  // "huh?"

  explicit constexpr OVErrException(std::uint32_t code) noexcept : code(code) {}
  [[nodiscard]] constexpr std::uint32_t Code() const noexcept { return code; }

 private:
  std::uint32_t code;
};

}  // namespace quillon
