// The bucket hash of the chained table and of the block store. Dictionary files store bucket numbers
// made with it, so it must stay bit for bit as it is. The chained table's in-memory index hashes
// with its own keyed hash (IndexHash.h), which is free to change.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace quillon_private
