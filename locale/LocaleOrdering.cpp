#include "locale/LocaleOrdering.h"

#include <algorithm>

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
  // Nothing can be ranked: spare the system locale table its filling.
  if (preferences.empty() || CountNames(available) == 0) return 0;

  std::size_t ranked = 0;
  const auto promote = [&](const std::string& target, bool compareFullTag) {
    if (!PromoteMatchingLocale(available, ranked, target.c_str(), compareFullTag)) return false;
    ++ranked;
    return true;
  };
  for (const std::string& preference : preferences) {
    LocaleTag tag;
    (void)ParseLocaleTag(tag, preference.c_str());  // a rejected text acts as the empty tag
    const std::string languageScript = FormatLanguageScript(tag);

    promote(FormatFullTag(tag), true);
    // Only a name without region can match here: languageScript carries none.
    promote(languageScript, true);
    const std::string representative = RepresentativeLocale(languageScript);
    if (!representative.empty()) promote(representative, true);
    while (promote(languageScript, false)) {
    }
  }
  return ranked;
}

}  // namespace lingora::locale
