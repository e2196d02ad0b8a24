#include "locale/LocaleTag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lingora::locale {
namespace {

struct ParseCase {
  const char* text;
  bool parses;
  LocaleTag tag;
};

// Spellings, case, script overrides and where reading stops.
const ParseCase kParseCases[] = {
    {"en_US", true, {"en", "", "US"}},
    {"en-US", true, {"en", "", "US"}},
    {"en US", true, {"en", "", "US"}},
    {"en.US", true, {"en", "", "US"}},
    {"EN-us", true, {"en", "", "US"}},
    {"zh-Hant-TW", true, {"zh", "Hant", "TW"}},
    {"zh_TW", true, {"zh", "Hant", "TW"}},
    {"zh-Hans-TW", true, {"zh", "Hant", "TW"}},  // the region's script replaces the written one
    {"zh-Hant", true, {"zh", "Hant", ""}},
    {"zh_cn", true, {"zh", "Hans", "CN"}},  // overrides see the normalised region
    {"zh-SG", true, {"zh", "Hans", "SG"}},
    {"zh-HK", true, {"zh", "Hant", "HK"}},
    {"zh-MO", true, {"zh", "Hant", "MO"}},
    {"zh-US", true, {"zh", "", "US"}},
    {"ha-GH", true, {"ha", "Latn", "GH"}},
    {"ha-Arab-NE", true, {"ha", "Latn", "NE"}},
    {"ha-NG", true, {"ha", "", "NG"}},
    {"sr-Latn", true, {"sr", "Latn", ""}},
    {"sr-latn-rs", true, {"sr", "Latn", "RS"}},
    {"SR_CYRL", true, {"sr", "Cyrl", ""}},
    {"es-419", true, {"es", "", "419"}},
    {"haw-US", true, {"haw", "", "US"}},
    {"12", true, {"12", "", ""}},  // letters and digits are not told apart
    {"", true, {}},
    {"-en", true, {}},
    {"en--US", true, {"en", "", ""}},  // a second separator ends the reading
    {"en-US-", true, {"en", "", "US"}},
    {"fr-\xC3\xA9", true, {"fr", "", ""}},  // bytes of a non-ASCII letter are no tag characters
    {"\xC3\xA9n-US", true, {}},
    {"x", false, {}},
    {"english", false, {}},
    {"Latn", false, {}},
    {"en-Latn-Cyrl", false, {}},
    {"en-US-POSIX", false, {}},
    {"en-US.UTF-8", false, {}},
    {"x-US", false, {}},  // an unmatched token fails even when more follow
    {"en-U", false, {}},
};

TEST(ParseLocaleTag, ReadsEverySpellingIntoOneTag) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.text);
    LocaleTag tag{"xx", "Xxxx", "XX"};  // nothing of an earlier content may survive
    EXPECT_EQ(ParseLocaleTag(tag, c.text), c.parses);
    EXPECT_EQ(tag.language, c.tag.language);
    EXPECT_EQ(tag.script, c.tag.script);
    EXPECT_EQ(tag.region, c.tag.region);
  }
}

TEST(ParseLocaleTag, NullTextFailsWithAnEmptyTag) {
  LocaleTag tag{"en", "Latn", "US"};
  EXPECT_FALSE(ParseLocaleTag(tag, nullptr));
  EXPECT_EQ(tag, LocaleTag{});
}

TEST(ParseLocaleTag, EverySeparatorSpellingGivesTheSameFullTag) {
  for (const char* text : {"en_US", "en-US", "en US", "en.US", "EN-us"}) {
    LocaleTag tag;
    ASSERT_TRUE(ParseLocaleTag(tag, text)) << text;
    EXPECT_EQ(FormatFullTag(tag), "en-US") << text;
  }
}

TEST(IsMultiScriptLanguage, ExactlySevenLanguagesCompareWholeAndCaseSensitive) {
  for (const char* language : {"az", "bs", "ha", "iu", "sr", "tg", "uz"}) {
    EXPECT_TRUE(IsMultiScriptLanguage(LocaleTag{language, "", ""})) << language;
  }
  for (const char* language : {"zh", "mn", "SR", "srp", "s", "", "en"}) {
    EXPECT_FALSE(IsMultiScriptLanguage(LocaleTag{language, "Latn", "RS"})) << language;
  }
}

struct FormatCase {
  LocaleTag tag;
  const char* fullTag;
  const char* languageScript;
};

const FormatCase kFormatCases[] = {
    {{"en", "Latn", "US"}, "en-US", "en"},
    {{"en", "", ""}, "en", "en"},
    {{"sr", "Latn", "RS"}, "sr-Latn-RS", "sr-Latn"},
    {{"sr", "", "RS"}, "sr--RS", "sr-"},  // the empty script still takes its place
    {{"sr", "Cyrl", ""}, "sr-Cyrl", "sr-Cyrl"},
    {{"sr", "", ""}, "sr-", "sr-"},
    {{"zh", "Hant", "TW"}, "zh-TW", "zh-Hant"},
    {{"zh", "Hans", ""}, "zh-Hans", "zh-Hans"},
    {{"zh", "", ""}, "zh-", "zh-"},
    {{"zh", "", "US"}, "zh-US", "zh-"},
    {{"", "", ""}, "", ""},
    {{"", "", "US"}, "-US", ""},
    {{"mn", "Mong", "CN"}, "mn-CN", "mn"},
    {{"und", "Zyyy", "ZZ"}, "und-ZZ", "und"},
    {{"EN", "latn", "us"}, "EN-us", "EN"},  // fields are taken unchanged
};

TEST(FormatLocaleTag, WritesBothComparisonKeys) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.fullTag);
    EXPECT_EQ(FormatFullTag(c.tag), c.fullTag);
    EXPECT_EQ(FormatLanguageScript(c.tag), c.languageScript);
  }
}

struct SplitCase {
  const char* text;
  std::vector<std::string> items;
};

const SplitCase kSplitCases[] = {
    {";en_US, fr-FR;;en_US;", {"en_US", "fr-FR", "en_US"}},
    {"", {}},
    {";;", {}},
    {"en-US.UTF-8", {"en-US", "UTF-8"}},
    {"de_DE;en_US", {"de_DE", "en_US"}},
    {"EN_us", {"EN_us"}},  // no case change, no parsing
    {"de\xC3\xA9" "fr", {"de", "fr"}},  // non-ASCII bytes separate
    {"a b\tc", {"a", "b", "c"}},
};

TEST(SplitLocaleList, CutsTheListAtEveryNonItemByte) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> items{"left over"};
    SplitLocaleList(items, c.text);
    EXPECT_EQ(items, c.items);
  }
}

TEST(SplitLocaleList, NullTextEmptiesTheList) {
  std::vector<std::string> items{"en_US"};
  SplitLocaleList(items, nullptr);
  EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace lingora::locale
