#include "locale/LocaleOrdering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/locale/FakeSystem.h"

namespace lingora::locale {
namespace {

using test::FakeSystem;

// The names as the caller's NULL-terminated array, and back as strings once they have moved.
class NameArray {
 public:
  explicit NameArray(const std::vector<std::string>& names) : storage(names) {
    for (const std::string& name : storage) pointers.push_back(name.c_str());
    pointers.push_back(nullptr);
  }
  const char** Data() { return pointers.data(); }
  std::vector<std::string> Names() const {
    EXPECT_EQ(pointers.back(), nullptr) << "the closing null must stay in place";
    return {pointers.begin(), pointers.end() - 1};
  }

 private:
  std::vector<std::string> storage;
  std::vector<const char*> pointers;
};

struct OrderCase {
  const char* name;
  std::vector<std::string> preferences;
  std::vector<std::string> available;
  std::size_t ranked;
  std::vector<std::string> order;
};

const OrderCase kOrderCases[] = {
    {"exact, language alone, then the rest of the language",
     {"en-US"},
     {"de_DE", "en_GB", "en_US", "fr_FR", "en"},
     3,
     {"en_US", "en", "en_GB", "de_DE", "fr_FR"}},
    {"representative before other regions",
     {"en-AU"},
     {"en_GB", "en_US"},
     2,
     {"en_US", "en_GB"}},
    {"each preference in turn",
     {"fr-CA", "en-US"},
     {"en_US", "fr_FR"},
     2,
     {"fr_FR", "en_US"}},
    {"a repeated preference ranks nothing more",
     {"en-US", "en-US"},
     {"en_GB", "de_DE", "en_US"},
     2,
     {"en_US", "en_GB", "de_DE"}},
    {"a name that an earlier preference ranked is passed over",
     {"zh-Hans", "zh-US"},
     {"zh_Hans_US", "zh_US", "zh_TW"},
     2,
     {"zh_Hans_US", "zh_US", "zh_TW"}},
    {"the first preference that matches decides",
     {"en-GB", "en-US"},
     {"en_US", "en_GB"},
     2,
     {"en_GB", "en_US"}},
    {"separators and case never matter",
     {"en_us"},
     {"fr_FR", "EN_us", "en-US"},
     2,
     {"EN_us", "en-US", "fr_FR"}},
    {"simplified Chinese stays with its script",
     {"zh-CN"},
     {"zh_TW", "zh_HK", "zh_SG", "zh_CN"},
     2,
     {"zh_CN", "zh_SG", "zh_TW", "zh_HK"}},
    {"traditional Chinese through its representative",
     {"zh-HK"},
     {"zh_MO", "zh_TW", "zh_HK", "zh_CN"},
     3,
     {"zh_HK", "zh_TW", "zh_MO", "zh_CN"}},
    {"a Chinese script preference",
     {"zh-Hans"},
     {"zh_SG", "zh_CN", "zh-Hans", "zh_TW"},
     3,
     {"zh-Hans", "zh_CN", "zh_SG", "zh_TW"}},
    {"bare Chinese ranks no scripted name",
     {"zh"},
     {"zh_CN", "zh_US", "zh", "zh_TW"},
     2,
     {"zh", "zh_US", "zh_CN", "zh_TW"}},
    {"Serbian with script and region",
     {"sr-Latn-RS"},
     {"sr_Cyrl_RS", "sr_RS", "sr_Latn_CS", "sr_Latn_RS", "sr_Latn_ME", "sr-Latn"},
     4,
     {"sr_Latn_RS", "sr-Latn", "sr_Latn_CS", "sr_Latn_ME", "sr_Cyrl_RS", "sr_RS"}},
    {"Serbian without script",
     {"sr-RS"},
     {"sr_ME", "sr_RS", "sr"},
     3,
     {"sr", "sr_ME", "sr_RS"}},
    {"an unparsable preference ranks the unparsable names",
     {"english"},
     {"en_US", "readme.txt", "de", "en_US_POSIX", ".hidden"},
     3,
     {"readme.txt", "en_US_POSIX", ".hidden", "en_US", "de"}},
    {"an unparsable preference with a region",
     {"xx-12345"},
     {"fr_FR", "xx-12345"},
     1,
     {"xx-12345", "fr_FR"}},
    {"no match leaves the order",
     {"ja-JP"},
     {"de_DE", "fr_FR"},
     0,
     {"de_DE", "fr_FR"}},
    {"empty array", {"en-US"}, {}, 0, {}},
};

TEST(OrderLocalesByPreference, RanksMatchingNamesFirst) {
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(c.name);
    FakeSystem fake;
    NameArray names(c.available);
    EXPECT_EQ(OrderLocalesByPreference(names.Data(), c.preferences), c.ranked);
    EXPECT_EQ(names.Names(), c.order);
  }
}

TEST(OrderLocalesByPreference, WithoutPreferencesTheSystemTableIsNotConsulted) {
  FakeSystem fake;
  NameArray names({"fr_FR", "en_US"});
  EXPECT_EQ(OrderLocalesByPreference(names.Data(), {}), 0u);
  EXPECT_EQ(names.Names(), (std::vector<std::string>{"fr_FR", "en_US"}));
  EXPECT_EQ(fake.enumerations, 0);
}

TEST(OrderLocalesByPreference, ANullArrayRanksNothing) {
  FakeSystem fake;
  EXPECT_EQ(OrderLocalesByPreference(nullptr, {"en-US"}), 0u);
}

TEST(PromoteMatchingLocale, MovesTheFirstMatchFromStartShiftingTheOthers) {
  FakeSystem fake;
  NameArray names({"en_US", "fr_FR", "de_DE", "fr_CA", "fr-FR"});
  EXPECT_TRUE(PromoteMatchingLocale(names.Data(), 1, "fr-CA", true));
  EXPECT_EQ(names.Names(), (std::vector<std::string>{"en_US", "fr_CA", "fr_FR", "de_DE", "fr-FR"}));
  // Positions before `start` are never looked at.
  EXPECT_FALSE(PromoteMatchingLocale(names.Data(), 1, "en_US", true));
  // Language[-Script] comparison ignores the region.
  EXPECT_TRUE(PromoteMatchingLocale(names.Data(), 2, "de_AT", false));
  EXPECT_EQ(names.Names(), (std::vector<std::string>{"en_US", "fr_CA", "de_DE", "fr_FR", "fr-FR"}));
  EXPECT_FALSE(PromoteMatchingLocale(names.Data(), 3, "de", false));
}

TEST(PromoteMatchingLocale, StartOutsideTheArrayMovesNothing) {
  FakeSystem fake;
  NameArray names({"en_US", "fr_FR"});
  EXPECT_FALSE(PromoteMatchingLocale(names.Data(), 2, "en_US", true));
  EXPECT_FALSE(PromoteMatchingLocale(names.Data(), 99, "en_US", true));
  NameArray empty({});
  EXPECT_FALSE(PromoteMatchingLocale(empty.Data(), 0, "", true));
  EXPECT_EQ(names.Names(), (std::vector<std::string>{"en_US", "fr_FR"}));
}

}  // namespace
}  // namespace lingora::locale
