// Registry values as files on real temporary folders; the environment is replaced.
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "tests/platform/FakeEnvironment.h"

namespace lingora::platform {
namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lingora-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    environment.Set({{"XDG_CONFIG_HOME", root}});
    ASSERT_EQ(std::system(("mkdir -p '" + root + "/Orvel/VLCID'").c_str()), 0);
  }
  void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root + "/Orvel/VLCID/" + name, std::ios::binary) << bytes;
  }
  RegistryKey OpenPreferenceKey() const {
    RegistryKey key;
    EXPECT_EQ(OpenCurrentUserKey(u"Software\\Orvel\\VLCID", key), kStatusSuccess);
    return key;
  }

  testing::FakeEnvironment environment;
  std::string root;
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
    environment.Set(c.environment);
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
    key = untouched;
    EXPECT_EQ(OpenCurrentUserKey(subKey, key), kStatusFileNotFound);
    EXPECT_EQ(key.folder, "marker");
  }
  environment.Set({});  // no configuration folder at all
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
