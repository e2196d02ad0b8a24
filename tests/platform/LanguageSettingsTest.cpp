// Language settings from the process environment, replaced for each case.
#include "platform/LanguageSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/SystemInterface.h"
#include "tests/support/ScopedEnvironment.h"

namespace lingora::platform {
namespace {

using test::ScopedEnvironment;

TEST(LangIdFromPosixLocale, FindsTheRowOfLanguageRegionAndScript) {
  const std::vector<std::pair<const char*, std::uint16_t>> cases = {
      {"en_US.UTF-8", 0x0409},    {"de_DE@euro", 0x0407},      {"fr_CA", 0x0C0C},
      {"zh_TW.UTF-8", 0x0404},    {"zh_CN.GB2312", 0x0804},    {"zh_HK", 0x0C04},
      {"es_ES.UTF-8", 0x0C0A},    {"es_MX", 0x080A},           {"ja_JP.eucJP", 0x0411},
      {"sr_RS", 0x281A},          {"sr_RS@latin", 0x241A},     {"sr_ME", 0x301A},
      {"uz_UZ", 0x0443},          {"uz_UZ@cyrillic", 0x0843},  {"az_AZ", 0x042C},
      {"bs_BA", 0x141A},          {"tg_TJ", 0x0428},           {"iu_CA", 0x045D},
      {"ha_NG", 0x0468},          {"ka_GE", 0x0437},           {"ga_IE", 0x083C},
      {"nn_NO", 0x0814},          {"haw_US", 0x0475},          {"ca_ES@valencia", 0x0403},
  };
  for (const auto& [name, langId] : cases) {
    EXPECT_EQ(LangIdFromPosixLocale(name), langId) << name;
  }
}

TEST(LangIdFromPosixLocale, UnknownRegionsFallBackToTheLanguagesOwnRow) {
  const std::vector<std::pair<const char*, std::uint16_t>> cases = {
      {"fr_XX", 0x040C}, {"en", 0x0409},    {"zh", 0x0404},  {"de_US", 0x0407},
      // Languages that share a primary language ID with another keep their own language.
      {"sr_XX", 0x0C1A}, {"sr@latin", 0x081A}, {"bs", 0x141A}, {"ga", 0x083C},
      {"nn", 0x0814},    {"smj", 0x103B},      {"dsb", 0x082E},
  };
  for (const auto& [name, langId] : cases) {
    EXPECT_EQ(LangIdFromPosixLocale(name), langId) << name;
  }
}

TEST(LangIdFromPosixLocale, DefaultsAndUnknownLanguagesGiveEnglishUs) {
  for (const char* name : {"", "C", "C.UTF-8", "POSIX", "xx_YY", "EN_US", "_US", ".UTF-8", "@latin"}) {
    EXPECT_EQ(LangIdFromPosixLocale(name), kLangIdEnglishUs) << name;
  }
}

TEST(WindowsNameFromPosixLocale, RewritesWithoutLookingUp) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"fr_FR.UTF-8", "fr-FR"},     {"de", "de"},                   {"sr_RS@latin", "sr-Latn-RS"},
      {"sr@cyrillic", "sr-Cyrl"},   {"de_DE@euro", "de-DE"},        {"uz_UZ.UTF-8@cyrillic", "uz-Cyrl-UZ"},
      {"xx_YY", "xx-YY"},           {"en_US.UTF-8@foo", "en-US"},   {"", ""},
  };
  for (const auto& [posix, windows] : cases) {
    EXPECT_EQ(WindowsNameFromPosixLocale(posix), windows) << posix;
  }
}

TEST(UserLanguages, VariablesAreReadInTheirOrderOfPrecedence) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::uint16_t uiLanguage;
    std::uint16_t userLanguage;
  };
  const Case cases[] = {
      {{}, 0x0409, 0x0409},
      {{{"LANG", "de_DE.UTF-8"}}, 0x0407, 0x0407},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, 0x040C, 0x0407},
      {{{"LANG", "de_DE"}, {"LC_TIME", "ja_JP"}}, 0x0407, 0x0411},
      {{{"LC_ALL", "zh_TW"}, {"LC_MESSAGES", "fr_FR"}, {"LC_TIME", "ja_JP"}}, 0x0404, 0x0404},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "fr_CA"}}, 0x0C0C, 0x0C0C},  // empty is unset
      {{{"LANG", "C"}}, 0x0409, 0x0409},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment));
    ScopedEnvironment environment(c.environment);
    EXPECT_EQ(UserDefaultUILanguage(), c.uiLanguage);
    EXPECT_EQ(UserDefaultLangId(), c.userLanguage);
  }
}

// Both calls of the protocol; the names come back as strings, the multi-string shape checked.
std::vector<std::u16string> PreferredNames() {
  std::uint32_t count = 0;
  std::uint32_t size = 0;
  EXPECT_TRUE(UserPreferredUILanguages(kMuiLanguageName, &count, nullptr, &size));
  std::u16string buffer(size, u'x');
  std::uint32_t filledCount = 0;
  EXPECT_TRUE(UserPreferredUILanguages(kMuiLanguageName, &filledCount, buffer.data(), &size));
  EXPECT_EQ(size, buffer.size());
  EXPECT_EQ(filledCount, count);
  EXPECT_TRUE(!buffer.empty() && buffer.back() == u'\0');
  std::vector<std::u16string> names;
  for (std::size_t start = 0; start + 1 < buffer.size();) {
    const std::size_t end = buffer.find(u'\0', start);
    names.push_back(buffer.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(names.size(), count);
  return names;
}

TEST(UserPreferredUILanguages, NamesFromLanguageOrElseTheUiLocale) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {{{"LANGUAGE", "fr_FR.UTF-8:de::sr_RS@latin:"}}, {u"fr-FR", u"de", u"sr-Latn-RS"}},
      {{{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, {u"de"}},  // counts also with a C UI locale
      {{{"LANGUAGE", ""}, {"LC_MESSAGES", "fr_XX.UTF-8"}}, {u"fr-XX"}},
      {{{"LANG", "pt_BR"}}, {u"pt-BR"}},
      {{{"LANG", "C"}}, {}},
      {{{"LC_ALL", "POSIX"}}, {}},
      {{{"LANG", "C.UTF-8"}}, {}},
      {{}, {}},
      {{{"LANGUAGE", "de_D\xC9"}}, {u"de-D\uFFFD"}},  // not UTF-8: substituted, never failing
      {{{"LANGUAGE", ".UTF-8:fr"}}, {u"fr"}},  // an item with no name adds no empty name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment));
    ScopedEnvironment environment(c.environment);
    EXPECT_EQ(PreferredNames(), c.names);
  }
}

// An item whose rewrite does not begin with a language subtag of two or three ASCII letters is
// skipped; when nothing is left, the UI locale's name stands alone, under the same test.
TEST(UserPreferredUILanguages, ItemsThatNameNoLanguageAreSkipped) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {{{"LANGUAGE", "ja:C"}, {"LANG", "ja_JP.UTF-8"}}, {u"ja"}},
      {{{"LANGUAGE", "C:POSIX:C.UTF-8:de"}}, {u"de"}},
      {{{"LANGUAGE", "@latin:_FR:.UTF-8:-FR:fr"}}, {u"fr"}},
      {{{"LANGUAGE", "english:x:12:d\xE9:f1_FR:fr_FR"}}, {u"fr-FR"}},
      {{{"LANGUAGE", "haw:EN_us:sr@latin"}}, {u"haw", u"EN-us", u"sr-Latn"}},  // still languages
      // Only such items: LANGUAGE counts as unset.
      {{{"LANGUAGE", "C"}, {"LANG", "ja_JP.UTF-8"}}, {u"ja-JP"}},
      {{{"LANGUAGE", "_FR:@latin"}, {"LC_MESSAGES", "pt_BR"}, {"LANG", "de_DE"}}, {u"pt-BR"}},
      {{{"LANGUAGE", "POSIX:"}, {"LANG", "C"}}, {}},
      // A UI locale that names no language gives no name either.
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "C"}}, {}},
      {{{"LANG", "_FR"}}, {}},
      {{{"LC_ALL", "@latin"}}, {}},
      {{{"LANG", "english"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment));
    ScopedEnvironment environment(c.environment);
    EXPECT_EQ(PreferredNames(), c.names);
  }
}

TEST(UserPreferredUILanguages, RefusesWhatWindowsRefuses) {
  ScopedEnvironment environment(std::map<std::string, std::string>{{"LANGUAGE", "fr_FR"}});
  std::uint32_t count = 0;
  std::uint32_t size = 0;
  EXPECT_FALSE(UserPreferredUILanguages(0x4, &count, nullptr, &size));  // MUI_LANGUAGE_ID
  EXPECT_FALSE(UserPreferredUILanguages(kMuiLanguageName, nullptr, nullptr, &size));
  EXPECT_FALSE(UserPreferredUILanguages(kMuiLanguageName, &count, nullptr, nullptr));
  size = 4;
  EXPECT_FALSE(UserPreferredUILanguages(kMuiLanguageName, &count, nullptr, &size));

  char16_t small[4];
  size = 4;  // "fr-FR" needs 7 units
  EXPECT_FALSE(UserPreferredUILanguages(kMuiLanguageName, &count, small, &size));
  EXPECT_EQ(size, 7u);
}

}  // namespace
}  // namespace lingora::platform
