#include "locale/LocaleOrdering.h"

#include <algorithm>
#include <numeric>

#include "locale/LocaleTag.h"
#include "locale/SystemLocaleTable.h"

namespace lingora::locale {
namespace {

std::size_t CountNames(const char* const* available) noexcept {
  std::size_t count = 0;
  if (available != nullptr) {
    while (available[count] != nullptr) ++count;
  }
  return count;
}

// The comparison key of a text; a rejected text gives the empty tag's key, "".
std::string KeyOf(const char* text, bool fullTag) {
  LocaleTag tag;
  (void)ParseLocaleTag(tag, text);
  return fullTag ? FormatFullTag(tag) : FormatLanguageScript(tag);
}

// Both comparison keys of an available name, from one parse.
struct NameKeys {
  std::string fullTag;
  std::string languageScript;
};

// The names' positions sorted by one of their keys, ties in array order, with a cursor per key
// that moves past its names once they are ranked.
class KeyIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  KeyIndex(const std::vector<NameKeys>& names, std::string NameKeys::*key)
      : names(names), key(key), order(names.size()), next(names.size()) {
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return names[a].*key < names[b].*key;
    });
    std::iota(next.begin(), next.end(), std::size_t{0});
  }

  // The first position, in array order, of a name whose key is `wanted` and that `isRanked` does
  // not mark; kNone when there is none.
  std::size_t FirstUnranked(const std::string& wanted, const std::vector<bool>& isRanked) {
    const auto first = std::lower_bound(
        order.begin(), order.end(), wanted,
        [&](std::size_t position, const std::string& text) { return names[position].*key < text; });
    if (first == order.end()) return kNone;
    std::size_t& cursor = next[static_cast<std::size_t>(first - order.begin())];
    while (cursor < order.size() && Holds(cursor, wanted) && isRanked[order[cursor]]) ++cursor;
    return cursor < order.size() && Holds(cursor, wanted) ? order[cursor] : kNone;
  }

 private:
  bool Holds(std::size_t index, const std::string& wanted) const {
    return names[order[index]].*key == wanted;
  }

  const std::vector<NameKeys>& names;
  std::string NameKeys::*key;
  std::vector<std::size_t> order;  // positions into `names`
  std::vector<std::size_t> next;   // at the index in `order` where a key's names start: its cursor
};

// The names that no preference has ranked yet, each parsed once. A promotion takes the first
// matching name behind the ranked prefix, where the names keep their array order, so the first
// unranked match in array order is the name it would move.
class UnrankedNames {
 public:
  UnrankedNames(const char* const* available, std::size_t count)
      : names(KeysOf(available, count)),
        byFullTag(names, &NameKeys::fullTag),
        byLanguageScript(names, &NameKeys::languageScript),
        isRanked(count, false) {}

  // Ranks the first unranked name whose full tag is `key`; false when none is left.
  bool RankFirst(const std::string& key) {
    const std::size_t position = byFullTag.FirstUnranked(key, isRanked);
    if (position == KeyIndex::kNone) return false;
    Rank(position);
    return true;
  }

  // Ranks every unranked name whose language[-Script] is `key`, in array order.
  void RankAll(const std::string& key) {
    for (std::size_t position; (position = byLanguageScript.FirstUnranked(key, isRanked)) !=
                               KeyIndex::kNone;) {
      Rank(position);
    }
  }

  // Array positions of the ranked names, in rank order.
  [[nodiscard]] const std::vector<std::size_t>& RankOrder() const noexcept { return rankOrder; }
  [[nodiscard]] bool IsRanked(std::size_t position) const { return isRanked[position]; }

 private:
  static std::vector<NameKeys> KeysOf(const char* const* available, std::size_t count) {
    std::vector<NameKeys> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
      LocaleTag tag;
      (void)ParseLocaleTag(tag, available[i]);  // a rejected name has the empty tag's keys
      keys[i] = {FormatFullTag(tag), FormatLanguageScript(tag)};
    }
    return keys;
  }

  void Rank(std::size_t position) {
    isRanked[position] = true;
    rankOrder.push_back(position);
  }

  std::vector<NameKeys> names;
  KeyIndex byFullTag;
  KeyIndex byLanguageScript;
  std::vector<bool> isRanked;
  std::vector<std::size_t> rankOrder;
};

}  // namespace

bool PromoteMatchingLocale(const char** available, std::size_t start, const char* target,
                           bool compareFullTag) {
  const std::size_t count = CountNames(available);
  if (start >= count) return false;

  const std::string wanted = KeyOf(target, compareFullTag);
  for (std::size_t i = start; i < count; ++i) {
    if (KeyOf(available[i], compareFullTag) == wanted) {
      // The names in between keep their order, one place further back.
      std::rotate(available + start, available + i, available + i + 1);
      return true;
    }
  }
  return false;
}

std::size_t OrderLocalesByPreference(const char** available,
                                     const std::vector<std::string>& preferences) {
  const std::size_t count = CountNames(available);
  // Nothing can be ranked: spare the system locale table its filling.
  if (preferences.empty() || count == 0) return 0;

  // Each pass matches as PromoteMatchingLocale would: the target's key comes from its text parsed
  // again, which for "sr--RS" is the language alone.
  UnrankedNames names(available, count);
  for (const std::string& preference : preferences) {
    LocaleTag tag;
    (void)ParseLocaleTag(tag, preference.c_str());  // a rejected text acts as the empty tag
    const std::string languageScript = FormatLanguageScript(tag);

    names.RankFirst(KeyOf(FormatFullTag(tag).c_str(), true));
    // Only a name without region can match here: languageScript carries none.
    names.RankFirst(KeyOf(languageScript.c_str(), true));
    const std::string representative = RepresentativeLocale(languageScript);
    if (!representative.empty()) names.RankFirst(KeyOf(representative.c_str(), true));
    names.RankAll(KeyOf(languageScript.c_str(), false));
  }

  // Ranked names first in rank order, then the others in their array order.
  const std::vector<const char*> original(available, available + count);
  const char** next = available;
  for (std::size_t position : names.RankOrder()) *next++ = original[position];
  for (std::size_t i = 0; i < count; ++i) {
    if (!names.IsRanked(i)) *next++ = original[i];
  }
  return names.RankOrder().size();
}

}  // namespace lingora::locale
