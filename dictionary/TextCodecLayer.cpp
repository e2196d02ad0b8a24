#include "dictionary/TextCodecLayer.h"

#include <climits>
#include <cstring>
#include <memory>

#include "platform/TextCodec.h"

namespace quillon_private {
namespace {

namespace platform = lingora::platform;

std::uint32_t CodePageOf(const std::int32_t* selector) noexcept {
  return selector != nullptr && *selector == 1 ? platform::kCodePageUtf8 : platform::kCodePageAnsi;
}

// The platform converters take int lengths, where -1 would mean "NUL-terminated": larger texts are
// refused rather than misread.
bool FitsInt(std::uint32_t n) noexcept { return n <= static_cast<std::uint32_t>(INT_MAX); }
int ClampToInt(std::uint32_t n) noexcept { return FitsInt(n) ? static_cast<int>(n) : INT_MAX; }

std::uint32_t FailureStatus() noexcept {
  return platform::LastError() == platform::kErrorInsufficientBuffer ? OVErrException::kBufferTooSmall
                                                                      : OVErrException::kConversionFailed;
}

std::uint32_t WinMultiToWideCount(const char* text, std::uint32_t byteCount, std::uint32_t* unitCount,
                                  const std::int32_t* selector) {
  int result = 0;
  if (byteCount != 0 && FitsInt(byteCount)) {
    result = platform::MultiByteToWideChar(CodePageOf(selector), platform::Utf8Mode::kReplace, text,
                                           static_cast<int>(byteCount), nullptr, 0);
  }
  *unitCount = result > 0 ? static_cast<std::uint32_t>(result) : 0;
  return 0;
}

std::uint32_t WinMultiToWide(const char* text, std::uint32_t byteCount, char16_t* destination,
                             std::uint32_t capacity, const std::int32_t* selector) {
  if (byteCount == 0) return 0;
  if (!FitsInt(byteCount)) return OVErrException::kConversionFailed;
  // A capacity of 0 would turn the call into a size query that "succeeds" without writing.
  if (capacity == 0 || destination == nullptr) return OVErrException::kBufferTooSmall;
  const int result = platform::MultiByteToWideChar(CodePageOf(selector), platform::Utf8Mode::kReplace,
                                                   text, static_cast<int>(byteCount), destination,
                                                   ClampToInt(capacity));
  return result == 0 ? FailureStatus() : 0;
}

std::uint32_t WinWideToMultiSize(const char16_t* units, std::uint32_t count, std::uint32_t* size,
                                 const std::int32_t* selector) {
  int result = 0;
  if (count != 0 && FitsInt(count)) {
    result = platform::WideCharToMultiByte(CodePageOf(selector), platform::Utf8Mode::kReplace, units,
                                           static_cast<int>(count), nullptr, 0);
  }
  *size = (result > 0 ? static_cast<std::uint32_t>(result) : 0) + 1;
  return 0;
}

std::uint32_t WinWideToMulti(const char16_t* units, std::uint32_t count, char* destination,
                             std::uint32_t size, std::uint32_t* written, const std::int32_t* selector) {
  *written = 0;
  if (count == 0) return 0;
  if (!FitsInt(count)) return OVErrException::kConversionFailed;
  if (size == 0 || destination == nullptr) return OVErrException::kBufferTooSmall;  // as above
  const int result = platform::WideCharToMultiByte(CodePageOf(selector), platform::Utf8Mode::kReplace,
                                                   units, static_cast<int>(count), destination,
                                                   ClampToInt(size));
  if (result == 0) return FailureStatus();
  *written = static_cast<std::uint32_t>(result);
  return 0;
}

constexpr TextCodec kPlatformTextCodec{WinMultiToWideCount, WinMultiToWide, WinWideToMultiSize,
                                       WinWideToMulti};

void ThrowIfFailed(std::uint32_t status) {
  if (status != 0) throw OVErrException(status);
}

}  // namespace

WideBuffer::WideBuffer(std::uint64_t capacity)
    : data(capacity == 0 ? nullptr : std::make_unique<char16_t[]>(capacity)), capacity(capacity) {}

const TextCodec& PlatformTextCodec() noexcept { return kPlatformTextCodec; }

std::uint32_t Utf16Count(const char* text, std::uint32_t byteCount, const std::int32_t* selector) {
  std::uint32_t count = 0;
  ThrowIfFailed(PlatformTextCodec().multiToWideCount(text, byteCount, &count, selector));
  return count;
}

void ToUtf16(const char* text, std::uint32_t byteCount, WideBuffer* out, const std::int32_t* selector) {
  const std::uint32_t count = Utf16Count(text, byteCount, selector);
  if (out->capacity < count) {
    // Growing by half alone would never leave a capacity of 0 or 1.
    std::uint64_t capacity = out->capacity < 2 ? 2 : out->capacity;
    while (capacity < count) capacity += capacity / 2;
    auto data = std::make_unique<char16_t[]>(capacity);
    const std::uint64_t kept = out->length < out->capacity ? out->length : out->capacity;
    if (kept != 0) std::memcpy(data.get(), out->data.get(), kept * sizeof(char16_t));
    out->data = std::move(data);
    out->capacity = capacity;
  }
  out->length = count;
  ThrowIfFailed(PlatformTextCodec().multiToWide(text, byteCount, out->data.get(), count, selector));
}

std::uint32_t MultiByteSize(const char16_t* units, std::uint32_t count, const std::int32_t* selector) {
  std::uint32_t size = 0;
  ThrowIfFailed(PlatformTextCodec().wideToMultiSize(units, count, &size, selector));
  return size;
}

void ToMultiByte(const char16_t* units, std::uint32_t count, char* destination, std::uint32_t size,
                 const std::int32_t* selector) {
  // Without a byte for the terminator there is no room at all; size - 1 must not wrap around.
  if (destination == nullptr || size == 0) throw OVErrException(OVErrException::kBufferTooSmall);
  std::uint32_t written = 0;
  ThrowIfFailed(PlatformTextCodec().wideToMulti(units, count, destination, size - 1, &written, selector));
  destination[written] = '\0';
}

std::uint32_t UnitLength(const char16_t* units) noexcept {
  if (units == nullptr) return 0;
  std::uint32_t length = 0;
  while (units[length] != u'\0') ++length;
  return length;
}

}  // namespace quillon_private
