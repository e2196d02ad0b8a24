// The word-at-a-time searches must give what a plain loop gives, wherever the match stands in its word
// and whatever the units around it (0, the units next to the one sought, units with the top bit set).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dictionary/UnitSearch.h"

namespace quillon_private {
namespace {

std::size_t PlainFind(const std::vector<char16_t>& units, char16_t a, char16_t b) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == a || units[i] == b) return i;
  }
  return units.size();
}

TEST(UnitSearch, AgreesWithAPlainLoop) {
  constexpr char16_t kSought[] = {u'"', u'=', u'#', 0x0000, 0x8000, 0xFFFF};
  std::mt19937 random(3);
  for (const char16_t a : kSought) {
    const char16_t b = static_cast<char16_t>(a ^ 0x0101);
    // Neighbours of the sought units, so that borrows between lanes would show.
    const char16_t fillers[] = {static_cast<char16_t>(a - 1), static_cast<char16_t>(a + 1), 0x0000, 0x0001,
                                0x7FFF, 0x8000, 0xFFFF, u'x', static_cast<char16_t>(b + 1)};
    for (int round = 0; round < 2000; ++round) {
      std::vector<char16_t> units(random() % 14);
      for (char16_t& unit : units) {
        const unsigned pick = random() % 12;
        unit = pick == 0 ? a : pick == 1 ? b : fillers[pick % std::size(fillers)];
      }
      SCOPED_TRACE(testing::Message() << "sought " << int{a} << ", round " << round);
      ASSERT_EQ(FindEitherUnit(units.data(), units.size(), a, b), PlainFind(units, a, b));
      ASSERT_EQ(FindUnit(units.data(), units.size(), a), PlainFind(units, a, a));
    }
  }
}

}  // namespace
}  // namespace quillon_private
