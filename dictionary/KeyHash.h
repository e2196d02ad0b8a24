// The key hash of the chained table and the block store. Dictionary files store bucket numbers made
// with it, so it must stay bit for bit as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillon_private {

// Number of buckets of the chained table and of the block-store index.
inline constexpr std::uint32_t kBucketCount = 1021;

// Bucket of a key of `length` bytes, below `modulus` (0 for an empty key or a modulus of 0).
// Samples bytes 0, s, 2s, ... where s = length / 5 but at least 1, so at most 9 bytes are read:
// h = (h * 32 + byte) mod modulus, bytes unsigned, h starting at 0, in unsigned 32-bit arithmetic.
// Worked values with 1021: "abc" 463, "abcdefghij" 808, "abcdefghijk" 438.
[[nodiscard]] inline std::uint32_t HashKeyBytes(const void* bytes, std::size_t length,
                                                std::uint32_t modulus = kBucketCount) noexcept {
  if (length == 0 || modulus == 0) return 0;
  const auto* key = static_cast<const unsigned char*>(bytes);
  const std::size_t step = length / 5 == 0 ? 1 : length / 5;
  std::uint32_t h = 0;
  for (std::size_t i = 0; i < length; i += step) h = (h * 32u + key[i]) % modulus;
  return h;
}

// A hash of every byte of a key, for the chained table's in-memory index only: no file holds it, so
// it is free to change. 64-bit words folded in by multiplication, then the MurmurHash3 finalizer.
[[nodiscard]] inline std::uint32_t WholeKeyHash(const void* bytes, std::size_t length) noexcept {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const auto* key = static_cast<const unsigned char*>(bytes);
  std::uint64_t h = length * kMultiplier;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, key + i, 8);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  if (i < length) {
    std::uint64_t tail = 0;
    std::memcpy(&tail, key + i, length - i);
    h = (h ^ tail) * kMultiplier;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h);
}

}  // namespace quillon_private
