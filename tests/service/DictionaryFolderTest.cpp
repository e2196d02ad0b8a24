// Where an applet's dictionary folder is and which of its entries count as locale names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Files.h"
#include "service/Lingora.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"

namespace lingora {
namespace {

std::u16string HostFolder() {
  std::u16string folder = platform::ExecutablePath().value();
  platform::RemoveFileSpec(folder);
  return folder;
}

TEST(DictionaryDirectory, DefaultFolderIsBesideTheHostsFolderNamedByTheIdPrefix) {
  struct Case {
    std::u16string appletId;
    std::u16string folderPart;  // what stands between "/../" and "/resources/Dictionary"
    bool usable;
  };
  const Case cases[] = {
      {u"Viewer_2", u"Viewer", true},     {u"Viewer_2_beta", u"Viewer", true},
      {u"Viewer", u"Viewer", true},       {u"_2", u"", true},
      {u"..", u"..", false},              {u".._2", u"..", false},
      {u"._2", u".", false},              {u"../Viewer_2", u"../Viewer", false},
      {u"a\\b_2", u"a\\b", false},        {u"a_/b", u"a", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test::Utf8(test.appletId));
    std::u16string folder;
    EXPECT_EQ(Lingora::GetDictionaryDirectory(u"", test.appletId, folder), test.usable);
    EXPECT_EQ(folder, HostFolder() + u"/../" + test.folderPart + u"/resources/Dictionary");
  }
}

TEST(DictionaryDirectory, GivenPathIsTakenUnchanged) {
  std::u16string folder;
  EXPECT_TRUE(Lingora::GetDictionaryDirectory(u"/data/dict/", u"../x_1", folder));
  EXPECT_EQ(folder, u"/data/dict/");
}

TEST(DictionaryLocales, EveryEntryButDotFoldersIsANameInByteOrder) {
  test::TempFolder root;
  for (const char* folder : {"fr_FR", "en_US", ".cache", ".x", "a.", "ab"}) root.MakeFolder(folder);
  for (const char* file : {"readme.txt", ".y", "z."}) root.Write(file, "");
  std::vector<std::u16string> names;
  const std::u16string path = root.Utf16Path();
  Lingora::ListDictionaryLocales(path, names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u".cache", u".y", u"ab", u"en_US", u"fr_FR", u"readme.txt", u"z."}));

  names.clear();
  Lingora::ListDictionaryLocales(path + u"/missing", names);
  EXPECT_TRUE(names.empty());
}

TEST(BestLocale, NoNamesIsNoMatchAndLeavesTheOutputAlone) {
  std::u16string best = u"kept";
  EXPECT_FALSE(Lingora::FindBestLocale({}, best));
  EXPECT_EQ(best, u"kept");
}

}  // namespace
}  // namespace lingora
