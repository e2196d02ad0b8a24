#include "locale/LocalePreferences.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "locale/LocaleTag.h"
#include "locale/SystemLocaleTable.h"
#include "platform/SystemInterface.h"

namespace lingora::locale {
namespace {

constexpr char16_t kPreferenceKey[] = u"Software\\Orvel\\VLCID";
constexpr char kPreferenceValue[] = "TKLangPref";

void AppendItem(std::string& list, const std::string& item) {
  if (!list.empty()) list += ';';
  list += item;
}

}  // namespace

std::string GetRegistryLanguagePreference() {
  const platform::SystemInterface& system = platform::System();
  platform::RegistryKey key;
  if (system.regOpenCurrentUserKey(kPreferenceKey, key) != platform::kStatusSuccess) return "";

  std::uint32_t size = 0;
  if (system.regQueryValue(key, kPreferenceValue, nullptr, &size) != platform::kStatusSuccess ||
      size == 0) {
    return "";
  }
  std::vector<std::uint8_t> buffer(size);
  std::uint32_t written = size;
  if (system.regQueryValue(key, kPreferenceValue, buffer.data(), &written) !=
      platform::kStatusSuccess) {
    return "";
  }
  // A value stored without its NUL ends at the size read; a misreported size never reaches
  // past the buffer.
  const auto end = buffer.begin() + std::min<std::size_t>(written, buffer.size());
  return std::string(buffer.begin(), std::find(buffer.begin(), end, std::uint8_t{0}));
}

void AppendOsPreferredUILanguages(std::string& list) {
  const auto getLanguages = platform::System().getUserPreferredUILanguages;
  if (getLanguages == nullptr) return;

  std::uint32_t count = 0;
  std::uint32_t size = 0;
  if (!getLanguages(platform::kMuiLanguageName, &count, nullptr, &size)) return;
  std::vector<char16_t> buffer(size);
  if (!getLanguages(platform::kMuiLanguageName, &count, buffer.data(), &size)) return;

  // Names each end with a NUL unit. The reported count and size decide whether another name is
  // read; the name itself runs to its NUL. Neither ever leaves the buffer, whatever was reported.
  const std::size_t end = buffer.size();
  std::size_t position = 0;
  for (std::uint32_t taken = 0; taken < count && position < std::min<std::size_t>(size, end);
       ++taken) {
    while (position < end && buffer[position] == u'\0') ++position;
    if (position == end) break;
    std::string name;
    for (; position < end && buffer[position] != u'\0'; ++position) {
      // The names are ASCII: the low byte of each unit is the character.
      name += static_cast<char>(buffer[position] & 0xFF);
    }
    AppendItem(list, name);
  }
}

std::string GetPreferredLocaleList() {
  std::string list = GetRegistryLanguagePreference();
  if (!list.empty()) return list;

  const platform::SystemInterface& system = platform::System();
  const LocaleTag uiTag = LocaleTagFromLcid(system.getUserDefaultUILanguage());
  const LocaleTag userTag = LocaleTagFromLcid(system.getUserDefaultLangId());
  if (uiTag.region != userTag.region) {
    // The UI language as spoken in the user's region comes first.
    list = FormatFullTag(LocaleTag{uiTag.language, uiTag.script, userTag.region});
  }
  AppendItem(list, FormatFullTag(uiTag));
  AppendOsPreferredUILanguages(list);
  return list;
}

}  // namespace lingora::locale
