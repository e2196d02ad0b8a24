// Bounds-checked reading of binary dictionary files: numbers, tables of numbers and byte areas,
// from bytes in memory or from a stream.
//
// Every count and size in a file is a claim. Each read tests it against the bytes still there
// before it sizes anything, so a count from the file can size an allocation only when the input
// could fill it. Numbers are unsigned and stand in the byte order given at construction; a table
// of them is read with one copy, then turned in place when that order is not the machine's.
//
// A read either succeeds and moves past what it read, or fails. A failed read leaves bytes in
// memory where they were; from a stream it may have consumed some, so callers give up at the first
// failure.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <type_traits>

namespace quillon_private {

// Bytes from the stream's position to its end, leaving the position where it was; nullopt for a
// stream that has failed or cannot seek.
[[nodiscard]] std::optional<std::uint64_t> BytesLeft(std::istream& input);

class ByteReader {
 public:
  // Over the `size` bytes at `bytes`, which must outlive the reader and every view it hands out.
  ByteReader(const std::uint8_t* bytes, std::uint64_t size, std::endian order) noexcept
      : next(bytes), left(size), order(order) {}

  // Over `input` from where it stands (not owned), reading at most `limit` bytes of it: BytesLeft
  // for reads that size allocations. A limit beyond the stream's end leaves the end to refuse reads.
  ByteReader(std::istream& input, std::uint64_t limit, std::endian order) noexcept
      : stream(&input), left(limit), order(order) {}

  [[nodiscard]] std::uint64_t Remaining() const noexcept { return left; }
  [[nodiscard]] std::endian Order() const noexcept { return order; }

  // True when `count` items of `itemSize` (not 0) bytes are still there; divides, so never overflows.
  [[nodiscard]] bool Fits(std::uint64_t count, std::uint32_t itemSize) const noexcept {
    return count <= left / itemSize;
  }

  // `size` bytes as they stand into `destination`.
  [[nodiscard]] bool ReadBytes(std::uint8_t* destination, std::uint64_t size) {
    return size == 0 || Copy(destination, size);
  }

  // One number of T's width (8, 16 or 32 bits).
  template <typename T>
  [[nodiscard]] bool Read(T& value) {
    static_assert(std::is_unsigned_v<T> && sizeof(T) <= 4);
    if (!Copy(&value, sizeof value)) return false;
    if (order != std::endian::native) value = Turned(value);
    return true;
  }

  // `count` numbers into a new array, null for 0.
  template <typename T>
  [[nodiscard]] bool ReadArray(std::uint64_t count, std::unique_ptr<T[]>& values) {
    static_assert(std::is_unsigned_v<T> && sizeof(T) <= 4);
    if (!Fits(count, sizeof(T))) return false;
    if (count == 0) return true;
    values = std::make_unique_for_overwrite<T[]>(count);
    if (!Copy(values.get(), count * sizeof(T))) return false;
    if (sizeof(T) > 1 && order != std::endian::native) {
      for (std::uint64_t i = 0; i < count; ++i) values[i] = Turned(values[i]);
    }
    return true;
  }

  // `size` bytes of UTF-16 units into a new shared area (null for 0), each unit turned least
  // significant byte first; an odd last byte is no whole unit and stays as it is.
  [[nodiscard]] bool ReadUnits(std::uint32_t size, std::shared_ptr<std::uint8_t[]>& bytes);

  // Passes over `count` items of `itemSize` (not 0) bytes each.
  [[nodiscard]] bool Skip(std::uint64_t count, std::uint32_t itemSize);

  // A view of the next `size` bytes (null for 0), valid as long as the bytes. Over memory only.
  [[nodiscard]] bool Take(std::uint64_t size, const std::uint8_t*& view) noexcept {
    assert(stream == nullptr);
    if (size > left) return false;
    view = size == 0 ? nullptr : next;
    next += size;
    left -= size;
    return true;
  }

 private:
  template <typename T>
  [[nodiscard]] static T Turned(T value) noexcept {
    if constexpr (sizeof(T) == 1) {
      return value;
    } else if constexpr (sizeof(T) == 2) {
      return static_cast<T>(__builtin_bswap16(value));  // std::byteswap is C++23
    } else {
      return static_cast<T>(__builtin_bswap32(value));
    }
  }

  // Inline: the 1.x bodies read one small number after another.
  [[nodiscard]] bool Copy(void* destination, std::uint64_t size) {
    if (size > left) return false;
    if (stream == nullptr) {
      std::memcpy(destination, next, size);
      next += size;
    } else {
      stream->read(static_cast<char*>(destination), static_cast<std::streamsize>(size));
      // A measured size is a promise of the stream, not a guarantee: trust the count.
      if (static_cast<std::uint64_t>(stream->gcount()) != size) return false;
    }
    left -= size;
    return true;
  }

  std::istream* stream = nullptr;      // null: the bytes are in memory at `next`
  const std::uint8_t* next = nullptr;
  std::uint64_t left;
  std::endian order;
};

}  // namespace quillon_private
