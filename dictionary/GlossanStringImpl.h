// Immutable UTF-16 values shared by reference count: what entries, lookups and the public value hold.
//
// A value is a run of bytes read as UTF-16 code units, least significant byte first. Copies share the
// bytes (one atomic increment); nothing ever modifies them, so a value may be copied, read and released
// on several threads at once and outlives the dictionary that made it.
#pragma once

#include <cstdint>
#include <memory>

#include "dictionary/OVErrException.h"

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

  // Points at the units and keeps their owner alive: the value's own block (its reference counts and
  // units in one allocation; an empty ByteRunValue for 0 bytes), or the storage of a block store,
  // which then needs no copy per lookup.
  std::shared_ptr<const char16_t> units;
  std::uint32_t byteLength = 0;
};

}  // namespace quillon_private
