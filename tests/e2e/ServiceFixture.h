// The library loaded afresh, a real dictionary folder in a temporary folder, and the user's
// preference list fixed through the preference value under a private configuration folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/LibraryFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace lingora::test {

class ServiceTest : public LibraryTest {
 protected:
  void SetUp() override {
    environment.Set("XDG_CONFIG_HOME", config.Path().string());
    SetPreference("en_US");
    LibraryTest::SetUp();
    InitializeWithCapture();
  }

  // The user's preference list, as a host's user would store it ("fr_FR", "de_DE;en_US").
  void SetPreference(const std::string& list) const { config.Write("Orvel/VLCID/TKLangPref", list); }

  // Writes a UTF-8 text dictionary for `locale` into the dictionary folder.
  void WriteDictionary(const std::string& locale, const std::string& lines) const {
    dictionaries.Write("Dictionary/" + locale + "/stringTable.glsd", lines);
  }

  std::u16string Folder() const { return dictionaries.Utf16Path("Dictionary"); }

  host::Reply Localize(const std::u16string& locale, const std::vector<std::u16string>& keys,
                       const std::u16string& appletId = u"Viewer_2") {
    return Send(u"LocalizeData", host::LocalizePayload(appletId, u"3.1", locale, Folder(), keys));
  }
  std::u16string LocaleForApplet(const std::u16string& appletId = u"Viewer_2") {
    return Send(u"GetLocaleForApplet", host::LocalePayload(appletId, u"3.1", Folder())).text;
  }

  // The log so far as (level, message) pairs with "%s" filled in; then forgets it.
  std::vector<std::pair<int, std::u16string>> TakeLog() {
    std::vector<std::pair<int, std::u16string>> lines;
    for (const host::LogRecord& record : host::CapturedLog()) lines.emplace_back(record.level, record.message);
    host::CapturedLog().clear();
    return lines;
  }

  TempFolder config;
  TempFolder dictionaries;

 private:
  ScopedEnvironment environment;
};

}  // namespace lingora::test
