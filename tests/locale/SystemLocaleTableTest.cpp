#include "locale/SystemLocaleTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/locale/FakeSystem.h"
#include "tests/support/Utf16.h"

namespace lingora::locale {
namespace {

using test::FakeLocale;
using test::FakeSystem;

std::string Hex(std::uint32_t lcid) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(lcid));
  return text;
}

TEST(LcidFacts, FixedLanguagesAndRegionsWinOverTheSystem) {
  // Older systems report the broad "se" for Sami and odd regions for the legacy Serbian LCIDs.
  FakeSystem fake({{0x103B, "se", "NO", "1252"}, {0x081A, "sr", "RS", "1250"},
                   {0x2409, "en", "CB", "1252"}, {0x0465, "div", "MV", "0"},
                   {0x0409, "en", "US", "1252"}});
  EXPECT_EQ(LanguageFromLcid(0x103B), "smj");
  EXPECT_EQ(LanguageFromLcid(0x0465), "dv");
  EXPECT_EQ(LanguageFromLcid(0x0409), "en");
  EXPECT_EQ(RegionFromLcid(0x081A), "CS");
  EXPECT_EQ(RegionFromLcid(0x0C1A), "CS");  // not known to the system at all
  EXPECT_EQ(RegionFromLcid(0x2409), "029");
  EXPECT_EQ(RegionFromLcid(0x0409), "US");
}

TEST(LcidFacts, FailedQueriesGiveTheirFallbacks) {
  FakeSystem fake({{0x0409, nullptr, nullptr, nullptr}, {0x0C0C, "fr", "CA", "0123456789ab"}});
  EXPECT_EQ(LanguageFromLcid(0x0409), "und");
  EXPECT_EQ(RegionFromLcid(0x0409), "ZZ");
  EXPECT_EQ(AnsiCodePage(0x0409), 0u);
  EXPECT_EQ(ScriptFromLcid(0x0409), "Zyyy");
  EXPECT_EQ(AnsiCodePage(0x0C0C), 0u);  // longer than the query's buffer: the query fails
  EXPECT_EQ(LocaleTagFromLcid(0x7777), (LocaleTag{"und", "Zyyy", "ZZ"}));
}

TEST(LcidFacts, ScriptTableAnswersWithoutAskingForTheCodePage) {
  const std::vector<std::pair<std::uint32_t, const char*>> cases = {
      {0x043A, "Latn"}, {0x0481, "Latn"}, {0x0850, "Mong"}, {0x201A, "Cyrl"},
      {0x10437, "Geor"}, {0x0439, "Deva"}, {0x045D, "Cans"}, {0x0478, "Yiii"},
  };
  std::vector<FakeLocale> locales;
  for (const auto& [lcid, script] : cases) locales.push_back({lcid, "xx", "XX", "1252"});
  FakeSystem fake(locales);
  for (const auto& [lcid, script] : cases) {
    EXPECT_EQ(ScriptFromLcid(lcid), script) << Hex(lcid);
  }
  EXPECT_TRUE(fake.codePageQueries.empty());
}

TEST(LcidFacts, ScriptFollowsTheCodePageOtherwise) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"874", "Thai"},  {"932", "Jpan"},  {"936", "Hans"},  {"949", "Kore"},  {"950", "Hant"},
      {"1250", "Latn"}, {"1252", "Latn"}, {"1254", "Latn"}, {"1257", "Latn"}, {"1258", "Latn"},
      {"1251", "Cyrl"}, {"1253", "Grek"}, {"1255", "Hebr"}, {"1256", "Arab"}, {"0", "Zyyy"},
      {"437", "Zyyy"},  {"0x4E4", "Latn"}, {"02344", "Latn"},  // prefixes pick the base
      {"1252x", "Latn"}, {"x", "Zyyy"},                         // reading stops at a non-digit
  };
  for (const auto& [codePage, script] : cases) {
    SCOPED_TRACE(codePage);
    FakeSystem fake({{0x0409, "en", "US", codePage}});
    EXPECT_EQ(ScriptFromLcid(0x0409), script);
  }
}

TEST(LcidFacts, AnsiCodePageReadsTheBaseFromThePrefix) {
  const std::vector<std::pair<const char*, std::uint32_t>> cases = {
      {"1252", 1252}, {"0", 0}, {"0x4E4", 1252}, {"0X4e4", 1252}, {"02344", 1252},
      {"09", 0},  // not an octal digit
  };
  for (const auto& [text, codePage] : cases) {
    FakeSystem fake({{0x0409, "en", "US", text}});
    EXPECT_EQ(AnsiCodePage(0x0409), codePage) << text;
  }
}

TEST(LcidFacts, PrimaryLcids) {
  const std::uint32_t primary[] = {
      0x0409, 0x0404, 0x0437, 0x10437, 0x20409, 0x0400,  // sublanguage 1, whatever the sort
      0x0804, 0x0814, 0x081A, 0x082C, 0x082E, 0x083C, 0x0843, 0x0850, 0x085D,
      0x085F, 0x0C1A, 0x103B, 0x141A, 0x183B, 0x201A, 0x203B, 0x243B,
  };
  const std::uint32_t notPrimary[] = {0x0809, 0x0C04, 0x1004, 0x1404, 0x241A, 0x0C50,
                                      0x7C1A, 0x0004, 0x10809, 0x1081A};
  for (std::uint32_t lcid : primary) EXPECT_TRUE(IsPrimaryLcid(lcid)) << Hex(lcid);
  for (std::uint32_t lcid : notPrimary) EXPECT_FALSE(IsPrimaryLcid(lcid)) << Hex(lcid);
}

// Which LCID a key ends with, for the enumeration orders that decide it.
struct OrderCase {
  const char* name;
  std::vector<FakeLocale> enumeration;
  const char* key;
  LocaleInfo expected;
};

const OrderCase kOrderCases[] = {
    {"first of two non-primaries stays",
     {{0x0809, "en", "GB", "1252"}, {0x0C09, "en", "AU", "1252"}},
     "en",
     {{"en", "Latn", "GB"}, false}},
    {"a later primary replaces a non-primary",
     {{0x0809, "en", "GB", "1252"}, {0x0409, "en", "US", "1252"}, {0x0C09, "en", "AU", "1252"}},
     "en",
     {{"en", "Latn", "US"}, true}},
    {"the last of two primaries wins",
     {{0x0450, "mn", "MN", "1251"}, {0x0850, "mn", "CN", "0"}},
     "mn",
     {{"mn", "Mong", "CN"}, true}},
    {"the last of two primaries wins, other order",
     {{0x0850, "mn", "CN", "0"}, {0x0450, "mn", "MN", "1251"}},
     "mn",
     {{"mn", "Cyrl", "MN"}, true}},
    {"scripts keep multi-script languages apart",
     {{0x081A, "sr", "CS", "1250"}, {0x0C1A, "sr", "CS", "1251"}, {0x241A, "sr", "RS", "1250"}},
     "sr-Latn",
     {{"sr", "Latn", "CS"}, true}},
    {"Chinese keys carry the script",
     {{0x0C04, "zh", "HK", "950"}, {0x0404, "zh", "TW", "950"}},
     "zh-Hant",
     {{"zh", "Hant", "TW"}, true}},
};

TEST(AddSystemLocale, EachKeyKeepsTheLastPrimaryOrElseTheFirstLcid) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(c.name);
    FakeSystem fake(c.enumeration);
    for (const FakeLocale& locale : c.enumeration) AddSystemLocale(locale.lcid);
    const SystemLocaleTable& table = ProcessSystemLocaleTable();
    const auto entry = table.find(c.key);
    ASSERT_NE(entry, table.end());
    EXPECT_EQ(entry->second, c.expected);
  }
}

TEST(EnumLocaleProc, SkipsPseudoLocalesAndReadsHexText) {
  FakeSystem fake({{0x0501, "qps", "ploc", "1250"}, {0x05FE, "qps", "ploca", "932"},
                   {0x09FF, "qps", "plocm", "1256"}, {0x0407, "de", "DE", "1252"}});
  for (const char16_t* text : {u"00000501", u"000005FE", u"000009ff", u"00000407"}) {
    EXPECT_TRUE(EnumLocaleProc(text)) << test::Utf8(text);
  }
  const SystemLocaleTable& table = ProcessSystemLocaleTable();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.begin()->first, "de");
}

TEST(FindSystemLocale, FillsTheTableOnceAndFallsBackToLanguageScript) {
  FakeSystem fake;
  LocaleInfo info;
  ASSERT_TRUE(FindSystemLocale("en_US", info, false));  // en-US is no key; en is
  EXPECT_EQ(info, (LocaleInfo{{"en", "Latn", "US"}, true}));
  ASSERT_TRUE(FindSystemLocale("sr-Latn-RS", info, false));
  EXPECT_EQ(info, (LocaleInfo{{"sr", "Latn", "CS"}, true}));
  ASSERT_TRUE(FindSystemLocale("zh-hant", info, false));
  EXPECT_EQ(info.tag.region, "TW");
  EXPECT_EQ(fake.enumerations, 1);
}

TEST(FindSystemLocale, MissesLeaveTheOutputUnchanged) {
  FakeSystem fake;
  const LocaleInfo marker{{"xx", "Xxxx", "XX"}, true};
  for (const char* text : {"ja-JP", "english", "", "zh-", "sr-", "sr-RS"}) {
    LocaleInfo info = marker;
    EXPECT_FALSE(FindSystemLocale(text, info, false)) << text;
    EXPECT_EQ(info, marker) << text;
  }
  LocaleInfo info = marker;
  EXPECT_FALSE(FindSystemLocale("en-US", info, true));  // no second attempt
  EXPECT_EQ(info, marker);
  EXPECT_TRUE(FindSystemLocale("en", info, true));
}

TEST(FindSystemLocale, AnEmptySystemIsAskedAgainAtEveryLookup) {
  FakeSystem fake(std::vector<FakeLocale>{});
  LocaleInfo info;
  EXPECT_FALSE(FindSystemLocale("en", info, false));
  EXPECT_EQ(fake.enumerations, 2);  // the full-tag attempt and the language[-Script] attempt
  EXPECT_FALSE(FindSystemLocale("en", info, false));
  EXPECT_EQ(fake.enumerations, 4);
  EXPECT_EQ(RepresentativeLocale("en"), "");
}

TEST(RepresentativeLocale, FullTagOfThePrimaryLocale) {
  FakeSystem fake;
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"en", "en-US"},         {"fr", "fr-FR"},           {"zh-Hant", "zh-TW"},
      {"zh-Hans", "zh-CN"},    {"sr-Latn", "sr-Latn-CS"}, {"sr-Cyrl", "sr-Cyrl-CS"},
      {"zh-", ""},             {"sr-", ""},               {"ja", ""},
      {"", ""},                {"en_GB", "en-US"},
  };
  for (const auto& [languageScript, representative] : cases) {
    EXPECT_EQ(RepresentativeLocale(languageScript), representative) << languageScript;
  }
}

TEST(RepresentativeLocale, AnEntryThatIsNotPrimaryRepresentsNothing) {
  FakeSystem fake({{0x0809, "en", "GB", "1252"}});
  LocaleInfo info;
  EXPECT_TRUE(FindSystemLocale("en", info, false));
  EXPECT_EQ(RepresentativeLocale("en"), "");
}

// The built-in locale table through the real defaults: the representatives users meet.
TEST(RepresentativeLocale, BuiltInTableGivesTheUsualWindowsRepresentatives) {
  ProcessSystemLocaleTable().clear();
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"en", "en-US"},           {"fr", "fr-FR"},           {"de", "de-DE"},
      {"es", "es-ES"},           {"pt", "pt-BR"},           {"zh-Hant", "zh-TW"},
      {"zh-Hans", "zh-CN"},      {"sr-Latn", "sr-Latn-CS"}, {"sr-Cyrl", "sr-Cyrl-CS"},
      {"bs-Latn", "bs-Latn-BA"}, {"az-Cyrl", "az-Cyrl-AZ"}, {"iu-Latn", "iu-Latn-CA"},
      {"ka", "ka-GE"},           {"smj", "smj-NO"},         {"qps", ""},
  };
  for (const auto& [languageScript, representative] : cases) {
    EXPECT_EQ(RepresentativeLocale(languageScript), representative) << languageScript;
  }
  ProcessSystemLocaleTable().clear();
}

}  // namespace
}  // namespace lingora::locale
