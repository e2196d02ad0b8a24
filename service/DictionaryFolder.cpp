// Where an applet's dictionary folder is, what it holds, and which of its names suits the user best.
#include <optional>
#include <string>
#include <vector>

#include "locale/LocaleOrdering.h"
#include "locale/LocalePreferences.h"
#include "locale/LocaleTag.h"
#include "platform/Files.h"
#include "service/Lingora.h"
#include "service/PathComponent.h"
#include "service/StringUtils.h"

namespace lingora {

bool Lingora::GetDictionaryDirectory(const std::u16string& path, const std::u16string& appletId,
                                     std::u16string& folder) {
  if (!path.empty()) {
    folder = path;
    return true;
  }
  if (std::optional<std::u16string> executable = platform::ExecutablePath();
      executable && platform::RemoveFileSpec(*executable)) {
    folder = std::move(*executable);
  }
  // The ID's prefix names a folder beside the host's: it must not climb out of it or reach deeper.
  const std::u16string prefix = appletId.substr(0, appletId.find(u'_'));
  const bool usable = IsSinglePathComponent(prefix);
  for (std::u16string_view piece : {std::u16string_view(u".."), std::u16string_view(prefix),
                                    std::u16string_view(u"resources"), std::u16string_view(u"Dictionary")}) {
    folder = platform::JoinPath(folder, piece);
  }
  return usable;
}

void Lingora::ListDictionaryLocales(const std::u16string& folder, std::vector<std::u16string>& names) {
  const std::optional<std::vector<platform::FolderEntry>> entries = platform::ListFolder(folder);
  if (!entries) return;
  for (const platform::FolderEntry& entry : *entries) {
    const std::u16string& name = entry.name;
    // Meant for "." and "..", the test goes by length, so it also drops two-unit folders such as
    // ".x" and "a."; ".cache" and the like stay.
    const bool dotFolder = entry.isFolder && ((name.size() == 1 && name[0] == u'.') ||
                                              (name.size() == 2 && (name[0] == u'.' || name[1] == u'.')));
    if (!dotFolder) names.push_back(name);
  }
}

bool Lingora::FindBestLocale(const std::vector<std::u16string>& names, std::u16string& best) {
  if (names.empty()) return false;
  // Matching works on UTF-8 copies and only moves their pointers; the array ends with a null.
  std::vector<std::string> copies(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) StringUtils::ConvertNativeToUTF8(names[i], copies[i]);
  std::vector<const char*> available;
  available.reserve(copies.size() + 1);
  for (const std::string& copy : copies) available.push_back(copy.c_str());
  available.push_back(nullptr);

  std::vector<std::string> preferences;
  locale::SplitLocaleList(preferences, locale::GetPreferredLocaleList().c_str());
  if (locale::OrderLocalesByPreference(available.data(), preferences) == 0) return false;
  StringUtils::ConvertUTF8ToNative(available[0], best);
  return true;
}

}  // namespace lingora
