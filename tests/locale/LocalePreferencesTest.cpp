#include "locale/LocalePreferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "locale/SystemLocaleTable.h"
#include "tests/locale/FakeSystem.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace lingora::locale {
namespace {

using test::FakeSystem;

TEST(GetRegistryLanguagePreference, ReadsTheValueUpToItsFirstNul) {
  struct Case {
    const char* name;
    std::string value;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "de_DE;fr_FR", "de_DE;fr_FR"},
      {"stored with its NUL", std::string("fr_FR\0", 6), "fr_FR"},
      {"bytes after the NUL", std::string("fr_FR\0en_US", 11), "fr_FR"},
      {"only a NUL", std::string(1, '\0'), ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem fake;
    fake.registryValue = c.value;
    EXPECT_EQ(GetRegistryLanguagePreference(), c.expected);
  }
}

TEST(GetRegistryLanguagePreference, NeverReadsBeyondTheReportedSize) {
  FakeSystem fake;
  fake.registryValue = "de_DE;fr_FR";
  fake.registryReportedSize = 5;
  EXPECT_EQ(GetRegistryLanguagePreference(), "de_DE");
  fake.registryReportedSize = 1000;  // a size larger than the buffer is not believed
  EXPECT_EQ(GetRegistryLanguagePreference(), "de_DE;fr_FR");
}

TEST(GetRegistryLanguagePreference, FailuresGiveTheEmptyText) {
  {
    FakeSystem fake;
    fake.registryValue = "fr_FR";
    fake.registryKeyMissing = true;
    EXPECT_EQ(GetRegistryLanguagePreference(), "");
  }
  {
    FakeSystem fake;
    fake.registryValue = "fr_FR";
    fake.registryReadFails = true;
    EXPECT_EQ(GetRegistryLanguagePreference(), "");
  }
  {
    FakeSystem fake;  // no value
    EXPECT_EQ(GetRegistryLanguagePreference(), "");
  }
}

TEST(AppendOsPreferredUILanguages, AppendsEachNameAfterASeparator) {
  FakeSystem fake;
  fake.SetPreferredLanguages({u"fr-FR", u"de"});
  std::string list;
  AppendOsPreferredUILanguages(list);
  EXPECT_EQ(list, "fr-FR;de");
  list = "en-US";
  AppendOsPreferredUILanguages(list);
  EXPECT_EQ(list, "en-US;fr-FR;de");
}

TEST(AppendOsPreferredUILanguages, WalkStopsAtTheReportedCountOrSize) {
  struct Case {
    const char* name;
    std::u16string buffer;
    std::uint32_t count;
    std::optional<std::uint32_t> size;
    std::string expected;
  };
  const Case cases[] = {
      {"count first", std::u16string(u"fr-FR\0de\0\0", 10), 1, std::nullopt, "fr-FR"},
      // The size ends the walk between names; a name itself runs to its NUL within the buffer.
      {"size first", std::u16string(u"fr-FR\0de\0\0", 10), 2, 4, "fr-FR"},
      {"skip past the size", std::u16string(u"\0\0\0de\0\0", 7), 1, 2, "de"},
      {"empty names skipped", std::u16string(u"\0\0fr-FR\0\0", 9), 1, std::nullopt, "fr-FR"},
      {"only NULs", std::u16string(u"\0\0\0", 3), 2, std::nullopt, ""},
      {"size beyond the buffer", std::u16string(u"de", 2), 3, 100, "de"},
      {"low byte of each unit", std::u16string(u"\u0166r", 2), 1, std::nullopt, "fr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem fake;
    fake.preferredBuffer = c.buffer;
    fake.preferredCount = c.count;
    fake.preferredSize = c.size;
    std::string list;
    AppendOsPreferredUILanguages(list);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(AppendOsPreferredUILanguages, AppendsNothingWhenTheSystemCannotTell) {
  for (int failure = 0; failure < 3; ++failure) {
    FakeSystem fake;
    fake.SetPreferredLanguages({u"fr-FR"});
    if (failure == 0) fake.RemovePreferredLanguagesCall();
    if (failure == 1) fake.preferredSizeQueryFails = true;
    if (failure == 2) fake.preferredFillFails = true;
    std::string list = "en-US";
    AppendOsPreferredUILanguages(list);
    EXPECT_EQ(list, "en-US") << failure;
  }
}

struct CompositionCase {
  const char* name;
  std::uint16_t uiLanguage;
  std::uint16_t userLanguage;
  std::vector<std::u16string> osLanguages;
  bool hasPreferredLanguagesCall;
  const char* expected;
};

const CompositionCase kCompositionCases[] = {
    {"region of the user locale first", 0x0409, 0x0407, {u"en-US"}, true, "en-DE;en-US;en-US"},
    {"same region", 0x0409, 0x0409, {u"en-US", u"fr-FR"}, true, "en-US;en-US;fr-FR"},
    {"no preferred-languages call", 0x0409, 0x0407, {u"en-US"}, false, "en-DE;en-US"},
    {"Chinese shows only the region", 0x0404, 0x0C04, {}, true, "zh-HK;zh-TW"},
    {"multi-script keeps its script", 0x241A, 0x281A, {}, true, "sr-Latn-RS"},
    {"script of the UI language in the user's region", 0x241A, 0x081A, {}, true,
     "sr-Latn-CS;sr-Latn-RS"},
};

TEST(GetPreferredLocaleList, ComposesTheListFromTheUserSettings) {
  for (const CompositionCase& c : kCompositionCases) {
    SCOPED_TRACE(c.name);
    FakeSystem fake;
    fake.uiLanguage = c.uiLanguage;
    fake.userLanguage = c.userLanguage;
    fake.SetPreferredLanguages(c.osLanguages);
    if (!c.hasPreferredLanguagesCall) fake.RemovePreferredLanguagesCall();
    EXPECT_EQ(GetPreferredLocaleList(), c.expected);
  }
}

TEST(GetPreferredLocaleList, ARegistryValueIsTheWholeList) {
  FakeSystem fake;
  fake.uiLanguage = 0x0404;
  fake.SetPreferredLanguages({u"ja-JP"});
  for (const char* value : {"de_DE;fr_FR", ";", "de-DE, en-US"}) {
    fake.registryValue = value;
    EXPECT_EQ(GetPreferredLocaleList(), value);
  }
  fake.registryValue = std::string(1, '\0');  // holds only an empty string: counts as absent
  EXPECT_EQ(GetPreferredLocaleList(), "zh-US;zh-TW;ja-JP");
}

TEST(GetPreferredLocaleList, ReadsTheSettingsAfreshAtEveryCall) {
  FakeSystem fake;
  EXPECT_EQ(GetPreferredLocaleList(), "en-US");
  fake.uiLanguage = 0x040C;
  fake.userLanguage = 0x040C;
  EXPECT_EQ(GetPreferredLocaleList(), "fr-FR");
  fake.registryValue = "de_DE";
  EXPECT_EQ(GetPreferredLocaleList(), "de_DE");
  fake.registryValue.reset();
  EXPECT_EQ(GetPreferredLocaleList(), "fr-FR");
}

// The real defaults, in a child process whose environment the test sets: LANGUAGE, the locale
// variables and a preference file under a temporary XDG_CONFIG_HOME.
class RealSettings : public ::testing::Test {
 protected:
  void WritePreference(const std::string& bytes) const {
    config.Write("Orvel/VLCID/TKLangPref", bytes);
  }

  // GetPreferredLocaleList in a child whose environment holds exactly `variables`, besides
  // XDG_CONFIG_HOME pointing at the temporary folder.
  std::string ListInChild(std::map<std::string, std::string> variables) const {
    variables["XDG_CONFIG_HOME"] = config.Path().string();
    int channel[2];
    if (pipe(channel) != 0) return "<pipe failed>";
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      // Never put back: the child ends first.
      const test::ScopedEnvironment environment(variables);
      ProcessSystemLocaleTable().clear();
      const std::string list = GetPreferredLocaleList();
      const bool written = write(channel[1], list.data(), list.size()) ==
                           static_cast<ssize_t>(list.size());
      _exit(written ? 0 : 1);
    }
    close(channel[1]);
    std::string list;
    char chunk[256];
    for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;) list.append(chunk, got);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed>";
    return list;
  }

  test::TempFolder config;
};

TEST_F(RealSettings, PreferenceFileIsTheList) {
  WritePreference("de_DE;fr_FR");
  EXPECT_EQ(ListInChild({{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "ja"}}), "de_DE;fr_FR");
}

TEST_F(RealSettings, EnvironmentComposesTheListWithoutAPreferenceFile) {
  EXPECT_EQ(ListInChild({{"LC_MESSAGES", "fr_CA.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}),
            "fr-DE;fr-CA;fr-CA");
  EXPECT_EQ(ListInChild({{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "sr_RS@latin:de::fr_FR.UTF-8"}}),
            "en-US;sr-Latn-RS;de;fr-FR");
  EXPECT_EQ(ListInChild({{"LANG", "C"}}), "en-US");
  WritePreference("");  // an empty value counts as absent
  EXPECT_EQ(ListInChild({{"LC_ALL", "zh_TW.UTF-8"}}), "zh-TW;zh-TW");
}

}  // namespace
}  // namespace lingora::locale
