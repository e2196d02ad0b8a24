// The keyed hash of the chained table's in-memory index (EntryIndex.h). The bucket hash, which files
// store and which must stay as it is, is KeyHash.h's.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillon_private {

// Secret of the chained table's in-memory index hash. No file holds the index, so its hash is free
// to be keyed: a dictionary's author cannot know the secret, so cannot choose keys that share one
// slot and turn every search into a walk past all of them.
struct IndexHashKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};

// 16 bytes from the kernel's random source (getrandom), else from std::random_device, else from the
// clock and the address space layout. Every call draws anew.
[[nodiscard]] IndexHashKey DrawIndexHashKey() noexcept;

// The secret of this process, drawn on first use. It never changes afterwards, since every index
// (one copied by fork too) holds hashes made with it.
[[nodiscard]] inline const IndexHashKey& ProcessIndexHashKey() noexcept {
  static const IndexHashKey key = DrawIndexHashKey();
  return key;
}

namespace key_hash_detail {

[[nodiscard]] constexpr std::uint64_t RotateLeft(std::uint64_t x, int bits) noexcept {
  return (x << bits) | (x >> (64 - bits));
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() noexcept {
    v0 += v1;
    v1 = RotateLeft(v1, 13);
    v1 ^= v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17);
    v1 ^= v2;
    v2 = RotateLeft(v2, 32);
  }
  void Absorb(std::uint64_t word) noexcept {
    v3 ^= word;
    Round();
    v0 ^= word;
  }
};

// 8 bytes as a little-endian number.
[[nodiscard]] inline std::uint64_t Word(const unsigned char* bytes) noexcept {
  std::uint64_t word;
  std::memcpy(&word, bytes, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The last 0 to 7 bytes the same way, without a call for a copy of variable length.
[[nodiscard]] inline std::uint64_t Tail(const unsigned char* bytes, std::size_t count) noexcept {
  std::uint64_t word = 0;
  switch (count) {
    case 7: word |= std::uint64_t{bytes[6]} << 48; [[fallthrough]];
    case 6: word |= std::uint64_t{bytes[5]} << 40; [[fallthrough]];
    case 5: word |= std::uint64_t{bytes[4]} << 32; [[fallthrough]];
    case 4: word |= std::uint64_t{bytes[3]} << 24; [[fallthrough]];
    case 3: word |= std::uint64_t{bytes[2]} << 16; [[fallthrough]];
    case 2: word |= std::uint64_t{bytes[1]} << 8; [[fallthrough]];
    case 1: word |= std::uint64_t{bytes[0]}; break;
    default: break;
  }
  return word;
}

}  // namespace key_hash_detail

// SipHash-1-3 (one round per 8-byte word, three to finish) of `length` bytes under `secret`.
[[nodiscard]] inline std::uint64_t SipHash13(const IndexHashKey& secret, const void* bytes,
                                             std::size_t length) noexcept {
  key_hash_detail::SipState state{
      secret.k0 ^ 0x736F6D6570736575ull, secret.k1 ^ 0x646F72616E646F6Dull,
      secret.k0 ^ 0x6C7967656E657261ull, secret.k1 ^ 0x7465646279746573ull};
  const auto* key = static_cast<const unsigned char*>(bytes);
  const std::size_t whole = length & ~std::size_t{7};
  for (std::size_t i = 0; i < whole; i += 8) state.Absorb(key_hash_detail::Word(key + i));
  // The last word: the bytes left over, and the length's low byte on top.
  const std::uint64_t lengthByte = std::uint64_t{length & 0xFF} << 56;
  state.Absorb(key_hash_detail::Tail(key + whole, length - whole) | lengthByte);
  state.v2 ^= 0xFF;
  state.Round();
  state.Round();
  state.Round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

// A hash of every byte of a key, for the chained table's in-memory index only: SipHash-1-3 under
// the process's secret, cut to 32 bits.
[[nodiscard]] inline std::uint32_t WholeKeyHash(const void* bytes, std::size_t length) noexcept {
  return static_cast<std::uint32_t>(SipHash13(ProcessIndexHashKey(), bytes, length));
}

}  // namespace quillon_private
