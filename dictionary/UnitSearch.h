// Searches over UTF-16 units four at a time, in one 64-bit word, for the scans that every line of a
// text dictionary and every value goes through.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quillon_private {

namespace unit_search {

// Lane i of a word holds unit i: the units are stored least significant byte first.
static_assert(std::endian::native == std::endian::little);

inline constexpr std::uint64_t kLaneOnes = 0x0001000100010001ull;
inline constexpr std::uint64_t kLaneTops = 0x8000800080008000ull;

// The top bit of each lane that equals `unit`. Lanes above a match may be marked too (the borrow runs
// upward), so only the lowest mark is exact, which is all a forward search needs.
constexpr std::uint64_t LanesEqualTo(std::uint64_t word, char16_t unit) noexcept {
  const std::uint64_t x = word ^ (kLaneOnes * unit);
  return (x - kLaneOnes) & ~x & kLaneTops;
}

inline std::uint64_t WordAt(const char16_t* units) noexcept {
  std::uint64_t word;
  std::memcpy(&word, units, sizeof word);
  return word;
}

}  // namespace unit_search

// Index of the first of the `count` units that equals `a` or `b`, or `count` when none does.
inline std::size_t FindEitherUnit(const char16_t* units, std::size_t count, char16_t a, char16_t b) noexcept {
  using namespace unit_search;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::uint64_t word = WordAt(units + i);
    const std::uint64_t marks = LanesEqualTo(word, a) | LanesEqualTo(word, b);
    if (marks != 0) return i + static_cast<std::size_t>(std::countr_zero(marks)) / 16;
  }
  for (; i < count; ++i) {
    if (units[i] == a || units[i] == b) return i;
  }
  return count;
}

// Index of the first of the `count` units that equals `unit`, or `count` when none does.
inline std::size_t FindUnit(const char16_t* units, std::size_t count, char16_t unit) noexcept {
  return FindEitherUnit(units, count, unit, unit);
}

}  // namespace quillon_private
