#include "platform/SystemLocales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/WindowsLocaleTable.h"

namespace lingora::platform {
namespace {

std::vector<std::u16string> gSeen;
std::size_t gStopAfter = 0;

bool Record(const char16_t* lcidText) {
  gSeen.emplace_back(lcidText);
  return gSeen.size() != gStopAfter;
}

std::vector<std::u16string> Enumerate(std::size_t stopAfter, std::uint32_t flags = kLcidSupported) {
  gSeen.clear();
  gStopAfter = stopAfter;
  EXPECT_TRUE(EnumerateSystemLocales(Record, flags));
  return gSeen;
}

TEST(EnumerateSystemLocales, ListsEveryRowAsEightHexDigitsInAscendingOrder) {
  const std::vector<std::u16string> seen = Enumerate(0);
  const auto rows = WindowsLocales();
  ASSERT_EQ(seen.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    char expected[9];
    std::snprintf(expected, sizeof expected, "%08X", static_cast<unsigned>(rows[i].lcid));
    EXPECT_EQ(seen[i], std::u16string(expected, expected + 8));
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), u"00000409"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), u"00010437"), seen.end());
}

TEST(EnumerateSystemLocales, StopsWhenTheCallbackSaysSo) {
  EXPECT_EQ(Enumerate(3).size(), 3u);
  EXPECT_EQ(Enumerate(1, kLcidInstalled).size(), 1u);
  EXPECT_FALSE(EnumerateSystemLocales(nullptr, kLcidSupported));
  EXPECT_FALSE(EnumerateSystemLocales(Record, 0x4));  // alternate sorts are not offered
}

TEST(LocaleInfoA, AnswersTheThreeItemsFromTheTable) {
  struct Case {
    std::uint32_t lcid;
    std::uint32_t item;
    const char* text;
  };
  const Case cases[] = {
      {0x0409, kLocaleIso639LangName, "en"},   {0x0409, kLocaleIso3166CtryName, "US"},
      {0x0409, kLocaleDefaultAnsiCodePage, "1252"}, {0x0439, kLocaleDefaultAnsiCodePage, "0"},
      {0x081A, kLocaleIso3166CtryName, "CS"},  {0x0475, kLocaleIso639LangName, "haw"},
      {0x580A, kLocaleIso3166CtryName, "419"}, {0x0804, kLocaleDefaultAnsiCodePage, "936"},
  };
  for (const Case& c : cases) {
    char buffer[10] = "xxxxxxxxx";
    const int length = static_cast<int>(std::strlen(c.text)) + 1;
    EXPECT_EQ(LocaleInfoA(c.lcid, c.item, buffer, 10), length) << c.text;
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(LocaleInfoA(c.lcid, c.item, nullptr, 0), length) << "size query";
  }
}

TEST(LocaleInfoA, FailsForUnknownLcidsItemsAndSmallBuffers) {
  char buffer[10];
  EXPECT_EQ(LocaleInfoA(0x0400, kLocaleIso639LangName, buffer, 10), 0);
  EXPECT_EQ(LocaleInfoA(0x7C1A, kLocaleIso639LangName, buffer, 10), 0);
  EXPECT_EQ(LocaleInfoA(0x0409, 0x2, buffer, 10), 0);  // LOCALE_SLANGUAGE is not served
  EXPECT_EQ(LocaleInfoA(0x0409, kLocaleDefaultAnsiCodePage, buffer, 4), 0);  // "1252" needs 5
  EXPECT_EQ(LocaleInfoA(0x0409, kLocaleDefaultAnsiCodePage, buffer, 5), 5);  // exact fit
  EXPECT_EQ(LocaleInfoA(0x0409, kLocaleIso639LangName, buffer, -1), 0);
  EXPECT_EQ(LocaleInfoA(0x0409, kLocaleIso639LangName, nullptr, 10), 0);
}

}  // namespace
}  // namespace lingora::platform
