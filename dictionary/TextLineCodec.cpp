#include "dictionary/TextLineCodec.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/TextCodec.h"

namespace quillon_private {
namespace {

namespace platform = lingora::platform;

// The codec's buffer calls take int sizes (3 bytes per unit must fit); a longer run goes through its
// whole-string calls.
constexpr std::size_t kLongestRun = INT_MAX / 4;

constexpr bool IsAsciiByte(char byte) noexcept { return static_cast<unsigned char>(byte) < 0x80; }
constexpr bool IsAsciiUnit(char16_t unit) noexcept { return unit < 0x80; }

// Index of the first element at or after `from` for which `ascii` differs from `wanted`, or `size`.
template <typename Element, typename Predicate>
std::size_t RunEnd(const Element* text, std::size_t from, std::size_t size, bool wanted, Predicate ascii) {
  while (from < size && ascii(text[from]) == wanted) ++from;
  return from;
}

bool DecodeLongRun(std::string_view run, char16_t* out, std::size_t& written) {
  const std::optional<std::u16string> decoded = platform::Utf8ToUtf16(run, platform::Utf8Mode::kStrict);
  if (!decoded) return false;
  std::copy(decoded->begin(), decoded->end(), out);
  written = decoded->size();
  return true;
}

}  // namespace

bool DecodeUtf8Strict(std::string_view bytes, std::u16string& units) {
  units.resize(bytes.size());  // never more units than bytes
  char16_t* const start = units.data();
  char16_t* out = start;
  const char* const text = bytes.data();
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Eight bytes at a time while they are all ASCII.
    for (; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + i, sizeof word);
      if ((word & 0x8080808080808080ull) != 0) break;
      for (int k = 0; k < 8; ++k) out[k] = static_cast<char16_t>(text[i + k]);
      out += 8;
    }
    const std::size_t asciiEnd = RunEnd(text, i, bytes.size(), true, IsAsciiByte);
    for (; i < asciiEnd; ++i) *out++ = static_cast<char16_t>(text[i]);
    if (i == bytes.size()) break;
    const std::size_t runEnd = RunEnd(text, i, bytes.size(), false, IsAsciiByte);
    const std::size_t run = runEnd - i;
    std::size_t written = 0;
    if (run > kLongestRun) {
      if (!DecodeLongRun(bytes.substr(i, run), out, written)) return false;
    } else {
      // Room for one unit per byte, so 0 units can only mean ill-formed input.
      const int result = platform::MultiByteToWideChar(platform::kCodePageUtf8, platform::Utf8Mode::kStrict,
                                                       text + i, static_cast<int>(run), out, static_cast<int>(run));
      if (result == 0) return false;
      written = static_cast<std::size_t>(result);
    }
    out += written;
    i = runEnd;
  }
  units.resize(static_cast<std::size_t>(out - start));
  return true;
}

std::size_t EncodeUtf8Replacing(std::u16string_view units, char* out) {
  char* const start = out;
  const char16_t* const text = units.data();
  std::size_t i = 0;
  while (i < units.size()) {
    const std::size_t asciiEnd = RunEnd(text, i, units.size(), true, IsAsciiUnit);
    for (; i < asciiEnd; ++i) *out++ = static_cast<char>(text[i]);
    if (i == units.size()) break;
    const std::size_t runEnd = RunEnd(text, i, units.size(), false, IsAsciiUnit);
    const std::u16string_view run = units.substr(i, runEnd - i);
    if (run.size() > kLongestRun) {
      const std::string encoded = platform::Utf16ToUtf8(run, platform::Utf8Mode::kReplace).value_or("");
      std::memcpy(out, encoded.data(), encoded.size());
      out += encoded.size();
    } else {
      const int capacity = static_cast<int>(run.size() * kMostUtf8BytesPerUnit);
      const int result = platform::WideCharToMultiByte(platform::kCodePageUtf8, platform::Utf8Mode::kReplace,
                                                       run.data(), static_cast<int>(run.size()), out, capacity);
      assert(result > 0);  // the replacing mode cannot fail, and the room holds the worst case
      out += result;
    }
    i = runEnd;
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace quillon_private
