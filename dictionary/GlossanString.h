// Immutable UTF-16 values shared by reference count, the growable conversion buffer, the library's
// exception type and the public value class.
//
// A value is a run of bytes read as UTF-16 code units, least significant byte first. Copies share the
// bytes (one atomic increment); nothing ever modifies them, so a value may be copied, read and released
// on several threads at once and outlives the dictionary that made it.
#pragma once

#include <cstdint>
#include <memory>

namespace quillon {

// The library's only exception type, thrown by value. `code` holds four characters, the first in the
// most significant byte.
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

namespace quillon_private {

using quillon::OVErrException;

// Owns an exact copy of a byte run, without terminator. The storage is a char16_t array so that the
// bytes can be read as units without aliasing tricks; an odd last byte fills half of the last unit.
class ByteRunValue {
 public:
  // Copies `byteLength` bytes from `bytes` (which may be null only when byteLength is 0).
  // Throws std::bad_alloc.
  ByteRunValue(const void* bytes, std::uint32_t byteLength);
  ByteRunValue(const ByteRunValue&) = delete;
  ByteRunValue& operator=(const ByteRunValue&) = delete;

  // The bytes; null when Size() is 0.
  [[nodiscard]] const std::uint8_t* Data() const noexcept;
  [[nodiscard]] std::uint32_t Size() const noexcept { return byteLength; }
  // The bytes as UTF-16 units; null when Size() is 0.
  [[nodiscard]] const char16_t* Units() const noexcept { return units.get(); }

 private:
  std::uint32_t byteLength;
  std::unique_ptr<char16_t[]> units;
};

// The library's value type. Never null inside: a default value shares Empty(). Copy and assignment
// share the other's bytes; there are no move operations, so a value never becomes hollow.
class GlossanStringImpl {
 public:
  // Shares Empty(); allocates nothing.
  GlossanStringImpl();
  // A new value holding a copy of `byteLength` bytes. Throws std::bad_alloc, leaving nothing behind.
  GlossanStringImpl(const void* bytes, std::uint32_t byteLength);
  // A new value holding a copy of `count` units (2 x count bytes). Throws std::bad_alloc.
  GlossanStringImpl(const char16_t* units, std::uint32_t count);
  // Shares `byteLength` bytes at `bytes` that `owner` keeps alive and unchanged; copies nothing and
  // allocates nothing. `bytes` is aligned for char16_t, and null only when byteLength is 0.
  GlossanStringImpl(std::shared_ptr<const void> owner, const void* bytes, std::uint32_t byteLength) noexcept;
  GlossanStringImpl(const GlossanStringImpl& other) noexcept = default;
  GlossanStringImpl& operator=(const GlossanStringImpl& other) noexcept = default;
  ~GlossanStringImpl() = default;

  // The units; null for a value made from 0 bytes.
  [[nodiscard]] const char16_t* Data() const noexcept { return units.get(); }
  // Whole units: byte length / 2, so an odd last byte is not counted.
  [[nodiscard]] std::uint32_t Length() const noexcept { return byteLength / 2; }
  [[nodiscard]] std::uint32_t ByteLength() const noexcept { return byteLength; }
  // True when the byte length is 0 (a value of one byte is not empty, though its Length() is 0).
  [[nodiscard]] bool IsEmpty() const noexcept { return byteLength == 0; }
  // True when both share the same bytes of the same owner.
  [[nodiscard]] bool SharesWith(const GlossanStringImpl& other) const noexcept {
    return units == other.units && byteLength == other.byteLength && !units.owner_before(other.units) &&
           !other.units.owner_before(units);
  }

  // The one process-wide empty value, made on first use (thread-safe) and destroyed at exit.
  static const GlossanStringImpl& Empty();

 private:
  struct EmptyTag {};
  explicit GlossanStringImpl(EmptyTag);

  explicit GlossanStringImpl(std::shared_ptr<const ByteRunValue> run) noexcept;

  // Points at the units and keeps their owner alive: a ByteRunValue of this value's own, or the
  // storage of a block store, which then needs no copy per lookup.
  std::shared_ptr<const char16_t> units;
  std::uint32_t byteLength = 0;
};

// A growable UTF-16 buffer that receives converted text. Owns its data.
struct WideBuffer {
  // Allocates `capacity` units (none for 0). Throws std::bad_alloc.
  explicit WideBuffer(std::uint64_t capacity);

  std::unique_ptr<char16_t[]> data;
  std::uint64_t capacity = 0;  // units allocated
  std::uint64_t length = 0;    // units written by the last conversion
};

}  // namespace quillon_private

namespace quillon {

// The public value: one shared, immutable UTF-16 string.
class GlossanString {
 public:
  // The shared empty value.
  GlossanString() = default;
  // Shares the bytes of `value`.
  explicit GlossanString(const quillon_private::GlossanStringImpl& value) noexcept : value(value) {}

  // True when the value has no bytes.
  [[nodiscard]] bool IsEmpty() const noexcept { return value.IsEmpty(); }
  [[nodiscard]] const quillon_private::GlossanStringImpl& Value() const noexcept { return value; }

  // Copies up to capacity - 1 units and then a 0 unit to `buffer`; units are copied as they are (a
  // surrogate pair may be cut, a NUL unit inside the value is copied). When throwIfTruncated is set
  // and the value with its terminator does not fit, throws OVErrException "BUFF" after writing the
  // truncated copy. A capacity of 0 writes nothing and throws nothing; `buffer` may then be null.
  void CopyTo(char16_t* buffer, std::uint32_t capacity, bool throwIfTruncated) const;

 private:
  quillon_private::GlossanStringImpl value;
};

}  // namespace quillon
