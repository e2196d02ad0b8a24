// Conversions between multibyte text (UTF-8 or the ANSI code page) and UTF-16 for the dictionary
// library: a table of four platform callbacks, the wrappers that turn their status into
// OVErrException, and the growable buffer that receives converted text.
//
// Encoding selector (may be null everywhere): pointing to 1 means UTF-8; any other number, and null,
// the ANSI code page (Windows-1252 here). Ill-formed input is converted the lenient way (U+FFFD, "?").
#pragma once

#include <cstdint>
#include <memory>

#include "dictionary/OVErrException.h"

namespace quillon_private {

using quillon::OVErrException;

// Owns its data.
struct WideBuffer {
  // Allocates `capacity` units (none for 0). Throws std::bad_alloc.
  explicit WideBuffer(std::uint64_t capacity);

  std::unique_ptr<char16_t[]> data;
  std::uint64_t capacity = 0;  // units allocated
  std::uint64_t length = 0;    // units written by the last conversion
};

// Status of every callback: 0 for success, else OVErrException::kBufferTooSmall when the destination
// is too small, OVErrException::kConversionFailed for any other failure.
struct TextCodec {
  // Units that `byteCount` bytes convert to; 0 when they cannot be converted. Never fails.
  std::uint32_t (*multiToWideCount)(const char* text, std::uint32_t byteCount, std::uint32_t* unitCount,
                                    const std::int32_t* selector);
  // Converts into `destination` of `capacity` units. Fails when the text has at least one byte and
  // nothing could be written (a capacity of 0 for such a text is too small).
  std::uint32_t (*multiToWide)(const char* text, std::uint32_t byteCount, char16_t* destination,
                               std::uint32_t capacity, const std::int32_t* selector);
  // Bytes that `count` units convert to, plus 1 for a terminator. Never fails.
  std::uint32_t (*wideToMultiSize)(const char16_t* units, std::uint32_t count, std::uint32_t* size,
                                   const std::int32_t* selector);
  // Converts into `destination` of `size` bytes, no terminator; `written` receives the bytes written.
  // Fails like multiToWide.
  std::uint32_t (*wideToMulti)(const char16_t* units, std::uint32_t count, char* destination,
                               std::uint32_t size, std::uint32_t* written, const std::int32_t* selector);
};

// The platform table, which the wrappers below call through: the only place where the library calls
// the platform's converters.
[[nodiscard]] const TextCodec& PlatformTextCodec() noexcept;

// Number of UTF-16 units that `byteCount` bytes of `text` convert to (0 for 0 bytes).
// Throws OVErrException with the callback's status.
[[nodiscard]] std::uint32_t Utf16Count(const char* text, std::uint32_t byteCount,
                                       const std::int32_t* selector);

// Converts into `out`: grows it when its capacity is below the count (by half, starting from 2 for a
// capacity of 0 or 1; the first `length` units survive the growth), then out->length is the count and
// out->data holds the units. out->length is set even when the conversion then fails with
// OVErrException. Throws std::bad_alloc while growing.
void ToUtf16(const char* text, std::uint32_t byteCount, WideBuffer* out, const std::int32_t* selector);

// Bytes that `count` units convert to, plus 1 for the terminator. Throws OVErrException.
[[nodiscard]] std::uint32_t MultiByteSize(const char16_t* units, std::uint32_t count,
                                          const std::int32_t* selector);

// Converts into `destination` of `size` bytes, then writes a 0 byte after the converted bytes, so
// `size` must be at least MultiByteSize(). A null destination, or one without room for the text and
// its terminator, throws OVErrException "BUFF"; what the destination then holds is unspecified, but
// nothing is written outside it.
void ToMultiByte(const char16_t* units, std::uint32_t count, char* destination, std::uint32_t size,
                 const std::int32_t* selector);

// Units before the first 0 unit; 0 for a null pointer.
[[nodiscard]] std::uint32_t UnitLength(const char16_t* units) noexcept;

}  // namespace quillon_private
