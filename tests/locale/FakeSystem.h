// A stand-in for the operating system behind locale matching: a locale list of the test's own, in
// the test's enumeration order, fixed language settings, a registry value and preferred UI
// languages. Installed for the life of the object; the process-wide system locale table is emptied
// on the way in and out, so each test fills it from its own locales.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "locale/SystemLocaleTable.h"
#include "platform/SystemInterface.h"

namespace lingora::test {

// One locale as the fake system reports it; a null text makes that query fail.
struct FakeLocale {
  std::uint32_t lcid;
  const char* language;
  const char* region;
  const char* codePage;
};

// A few locales with the values Windows reports, in ascending LCID order.
inline const std::vector<FakeLocale> kUsualLocales = {
    {0x0404, "zh", "TW", "950"},  {0x0407, "de", "DE", "1252"}, {0x0409, "en", "US", "1252"},
    {0x040C, "fr", "FR", "1252"}, {0x0804, "zh", "CN", "936"},  {0x0809, "en", "GB", "1252"},
    {0x081A, "sr", "CS", "1250"}, {0x0C04, "zh", "HK", "950"},  {0x0C09, "en", "AU", "1252"},
    {0x0C0C, "fr", "CA", "1252"}, {0x0C1A, "sr", "CS", "1251"}, {0x1004, "zh", "SG", "936"},
    {0x1404, "zh", "MO", "950"},  {0x241A, "sr", "RS", "1250"}, {0x281A, "sr", "RS", "1251"},
    {0x2C1A, "sr", "ME", "1250"},
};

class FakeSystem {
 public:
  explicit FakeSystem(std::vector<FakeLocale> systemLocales = kUsualLocales)
      : locales(std::move(systemLocales)), previous(Install(this)) {
    locale::ProcessSystemLocaleTable().clear();
  }
  ~FakeSystem() {
    locale::ProcessSystemLocaleTable().clear();
    platform::SetSystemInterface(previous);
    current = nullptr;
  }
  FakeSystem(const FakeSystem&) = delete;
  FakeSystem& operator=(const FakeSystem&) = delete;

  // Drops the preferred-languages call, as on a system that lacks it.
  void RemovePreferredLanguagesCall() {
    platform::SystemInterface replaced = platform::System();
    replaced.getUserPreferredUILanguages = nullptr;
    platform::SetSystemInterface(replaced);
  }

  // Preferred UI languages as the Windows multi-string: each name ended by a NUL unit, then one.
  void SetPreferredLanguages(const std::vector<std::u16string>& names) {
    preferredBuffer.clear();
    for (const std::u16string& name : names) preferredBuffer += name + u'\0';
    preferredBuffer += u'\0';
    preferredCount = static_cast<std::uint32_t>(names.size());
    preferredSize.reset();
  }

  std::vector<FakeLocale> locales;
  std::uint16_t uiLanguage = 0x0409;
  std::uint16_t userLanguage = 0x0409;

  std::optional<std::string> registryValue;  // nullopt: no value
  bool registryKeyMissing = false;
  bool registryReadFails = false;  // the size query succeeds, the read does not
  std::optional<std::uint32_t> registryReportedSize;  // replaces the bytes the read reports

  std::u16string preferredBuffer = std::u16string(1, u'\0');
  std::uint32_t preferredCount = 0;
  std::optional<std::uint32_t> preferredSize;  // replaces the size the fill call reports
  bool preferredSizeQueryFails = false;
  bool preferredFillFails = false;

  int enumerations = 0;
  std::vector<std::uint32_t> codePageQueries;  // LCIDs whose code page was asked for

 private:
  static inline FakeSystem* current = nullptr;

  static platform::SystemInterface Install(FakeSystem* fake) {
    current = fake;
    platform::SystemInterface fakeInterface = platform::DefaultSystemInterface();
    fakeInterface.getEnvironment = [](const char*) -> const char* { return nullptr; };
    fakeInterface.getUserDefaultUILanguage = [] { return current->uiLanguage; };
    fakeInterface.getUserDefaultLangId = [] { return current->userLanguage; };
    fakeInterface.getUserPreferredUILanguages = PreferredLanguages;
    fakeInterface.regOpenCurrentUserKey = OpenKey;
    fakeInterface.regQueryValue = QueryValue;
    fakeInterface.enumSystemLocales = EnumLocales;
    fakeInterface.getLocaleInfoA = LocaleInfo;
    return platform::SetSystemInterface(fakeInterface);
  }

  static bool PreferredLanguages(std::uint32_t flags, std::uint32_t* count, char16_t* buffer,
                                 std::uint32_t* size) {
    if (flags != platform::kMuiLanguageName) return false;
    const auto needed = static_cast<std::uint32_t>(current->preferredBuffer.size());
    if (buffer == nullptr) {
      *size = needed;
      *count = current->preferredCount;
      return !current->preferredSizeQueryFails;
    }
    if (current->preferredFillFails || *size < needed) return false;
    std::memcpy(buffer, current->preferredBuffer.data(), needed * sizeof(char16_t));
    *size = current->preferredSize.value_or(needed);
    *count = current->preferredCount;
    return true;
  }

  static std::int32_t OpenKey(std::u16string_view subKey, platform::RegistryKey& key) {
    if (current->registryKeyMissing || subKey != u"Software\\Orvel\\VLCID") {
      return platform::kStatusFileNotFound;
    }
    key.folder = "fake";
    return platform::kStatusSuccess;
  }

  static std::int32_t QueryValue(const platform::RegistryKey&, const char* name,
                                 std::uint8_t* data, std::uint32_t* size) {
    if (!current->registryValue || std::strcmp(name, "TKLangPref") != 0) {
      return platform::kStatusFileNotFound;
    }
    const std::string& value = *current->registryValue;
    const auto needed = static_cast<std::uint32_t>(value.size());
    if (data == nullptr) {
      *size = needed;
      return platform::kStatusSuccess;
    }
    if (current->registryReadFails) return platform::kStatusInvalidData;
    if (*size < needed) return platform::kStatusMoreData;
    std::memcpy(data, value.data(), value.size());
    *size = current->registryReportedSize.value_or(needed);
    return platform::kStatusSuccess;
  }

  static bool EnumLocales(platform::EnumLocalesProc proc, std::uint32_t) {
    ++current->enumerations;
    for (const FakeLocale& locale : current->locales) {
      char text[16];
      std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(locale.lcid));
      std::u16string wide(text, text + std::strlen(text));
      if (!proc(wide.c_str())) break;
    }
    return true;
  }

  static int LocaleInfo(std::uint32_t lcid, std::uint32_t type, char* buffer, int size) {
    for (const FakeLocale& locale : current->locales) {
      if (locale.lcid != lcid) continue;
      const char* text = nullptr;
      if (type == platform::kLocaleIso639LangName) text = locale.language;
      if (type == platform::kLocaleIso3166CtryName) text = locale.region;
      if (type == platform::kLocaleDefaultAnsiCodePage) {
        current->codePageQueries.push_back(lcid);
        text = locale.codePage;
      }
      const int needed = text == nullptr ? 0 : static_cast<int>(std::strlen(text)) + 1;
      if (needed == 0 || needed > size) return 0;
      std::memcpy(buffer, text, static_cast<std::size_t>(needed));
      return needed;
    }
    return 0;
  }

  platform::SystemInterface previous;
};

}  // namespace lingora::test
