// Registry values as files on real temporary folders; the environment is replaced.
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"

namespace lingora::platform {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.Replace({{"XDG_CONFIG_HOME", root}});
    temp.MakeFolder("Orvel/VLCID");
  }

  void Write(const std::string& name, const std::string& bytes) const {
    temp.Write("Orvel/VLCID/" + name, bytes);
  }
  RegistryKey OpenPreferenceKey() const {
    RegistryKey key;
    EXPECT_EQ(OpenCurrentUserKey(u"Software\\Orvel\\VLCID", key), kStatusSuccess);
    return key;
  }

  test::TempFolder temp;
  const std::string root = temp.Path().string();
  test::ScopedEnvironment environment;
};

TEST_F(RegistryTest, ConfigFolderFollowsTheXdgRules) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {{{"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/u"}}, "/x/config"},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.config"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config"},
      {{{"HOME", "/home/u"}}, "/home/u/.config"},
      {{}, std::nullopt},
      {{{"HOME", ""}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment));
    environment.Replace(c.environment);
    EXPECT_EQ(UserConfigFolder(), c.folder);
  }
}

TEST_F(RegistryTest, KeysAreFoldersUnderTheConfigFolder) {
  RegistryKey key;
  ASSERT_EQ(OpenCurrentUserKey(u"Software\\Orvel\\VLCID", key), kStatusSuccess);
  EXPECT_EQ(key.folder, root + "/Orvel/VLCID");
  EXPECT_EQ(OpenCurrentUserKey(u"SOFTWARE\\Orvel", key), kStatusSuccess);
  EXPECT_EQ(key.folder, root + "/Orvel");

  const RegistryKey untouched{"marker"};
  for (const char16_t* subKey : {u"Software\\Orvel\\Missing", u"Hardware\\Orvel\\VLCID",
                                 u"Software\\..\\Orvel", u"Software\\Orvel\\\\VLCID",
                                 u"Software\\Orvel/VLCID", u"Software\\Orvel\\VLCID\\"}) {
    SCOPED_TRACE(test::Utf8(subKey));
    key = untouched;
    EXPECT_EQ(OpenCurrentUserKey(subKey, key), kStatusFileNotFound);
    EXPECT_EQ(key.folder, "marker");
  }
  environment.Replace({});  // no configuration folder at all
  EXPECT_EQ(OpenCurrentUserKey(u"Software\\Orvel\\VLCID", key), kStatusFileNotFound);
}

TEST_F(RegistryTest, ValueIsTheFilesBytesInTwoCalls) {
  Write("TKLangPref", std::string("de_DE;en_US\0", 12));
  const RegistryKey key = OpenPreferenceKey();
  std::uint32_t size = 0;
  ASSERT_EQ(QueryRegistryValue(key, "TKLangPref", nullptr, &size), kStatusSuccess);
  EXPECT_EQ(size, 12u);
  std::string data(16, 'x');
  size = 16;
  ASSERT_EQ(QueryRegistryValue(key, "TKLangPref", reinterpret_cast<std::uint8_t*>(data.data()), &size),
            kStatusSuccess);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(data.substr(0, 12), std::string("de_DE;en_US\0", 12));

  size = 5;
  EXPECT_EQ(QueryRegistryValue(key, "TKLangPref", reinterpret_cast<std::uint8_t*>(data.data()), &size),
            kStatusMoreData);
  EXPECT_EQ(size, 12u);
}

TEST_F(RegistryTest, MissingOrUnsuitableValuesFail) {
  Write("Empty", "");
  ASSERT_EQ(::mkdir((root + "/Orvel/VLCID/Folder").c_str(), 0755), 0);
  const RegistryKey key = OpenPreferenceKey();
  std::uint32_t size = 99;
  EXPECT_EQ(QueryRegistryValue(key, "Empty", nullptr, &size), kStatusSuccess);
  EXPECT_EQ(size, 0u);
  for (const char* name : {"TKLangPref", "Folder", "", "..", "../VLCID/Empty"}) {
    EXPECT_EQ(QueryRegistryValue(key, name, nullptr, &size), kStatusFileNotFound) << name;
  }
  EXPECT_EQ(QueryRegistryValue(key, nullptr, nullptr, &size), kStatusFileNotFound);
  EXPECT_EQ(QueryRegistryValue(key, "Empty", nullptr, nullptr), kStatusInvalidParameter);
}

TEST_F(RegistryTest, AFifoInPlaceOfTheValueDoesNotHang) {
  ASSERT_EQ(::mkfifo((root + "/Orvel/VLCID/TKLangPref").c_str(), 0644), 0);
  const RegistryKey key = OpenPreferenceKey();
  std::uint32_t size = 0;
  EXPECT_EQ(QueryRegistryValue(key, "TKLangPref", nullptr, &size), kStatusFileNotFound);
}

TEST_F(RegistryTest, OversizedValuesAreRefused) {
  Write("Huge", std::string(kMaxRegistryValueBytes + 1, 'a'));
  const RegistryKey key = OpenPreferenceKey();
  std::uint32_t size = 0;
  EXPECT_EQ(QueryRegistryValue(key, "Huge", nullptr, &size), kStatusInvalidData);
}

}  // namespace
}  // namespace lingora::platform
