// Files and paths on real temporary folders.
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace lingora::platform {
namespace {

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/lingora-files-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string full = path + "/" + name;
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }
  void MakeFolder(const std::string& name) const { mkdir((path + "/" + name).c_str(), 0755); }
  std::u16string Wide() const { return std::u16string(path.begin(), path.end()); }
  std::string path;
};

TEST(JoinPath, PutsExactlyOneSeparatorBetween) {
  EXPECT_EQ(JoinPath(u"/a/b", u"c"), u"/a/b/c");
  EXPECT_EQ(JoinPath(u"", u".."), u"/..");
  EXPECT_EQ(JoinPath(u"/a/", u"c"), u"/a//c");  // the folder is used as given
}

TEST(RemoveFileSpec, DropsTheLastElement) {
  std::u16string path = u"/opt/host/bin/host";
  EXPECT_TRUE(RemoveFileSpec(path));
  EXPECT_EQ(path, u"/opt/host/bin");
  std::u16string bare = u"host";
  EXPECT_FALSE(RemoveFileSpec(bare));
  EXPECT_EQ(bare, u"host");
}

TEST(ExecutablePath, NamesThisTestBinary) {
  const auto path = ExecutablePath();
  ASSERT_TRUE(path.has_value());
  EXPECT_NE(path->find(u"platform_files_test"), std::u16string::npos);
  EXPECT_EQ(path->front(), u'/');
}

TEST(ListFolder, ListsEveryEntrySortedByNameWithFolderFlags) {
  TempFolder temp;
  temp.MakeFolder("fr_FR");
  temp.MakeFolder("en_US");
  temp.MakeFolder(".cache");
  temp.Write("readme.txt", "x");
  temp.Write(".x", "x");
  ASSERT_EQ(symlink((temp.path + "/en_US").c_str(), (temp.path + "/linked").c_str()), 0);
  ASSERT_EQ(symlink((temp.path + "/nowhere").c_str(), (temp.path + "/dangling").c_str()), 0);

  const auto entries = ListFolder(temp.Wide());
  ASSERT_TRUE(entries.has_value());
  std::u16string listed;
  for (const FolderEntry& entry : *entries) {
    listed += entry.name + (entry.isFolder ? u"/ " : u" ");
  }
  EXPECT_EQ(listed, u"./ ../ .cache/ .x dangling en_US/ fr_FR/ linked/ readme.txt ");
}

TEST(ListFolder, MissingFolderOrFileCannotBeListed) {
  TempFolder temp;
  EXPECT_FALSE(ListFolder(temp.Wide() + u"/missing").has_value());
  temp.Write("file", "x");
  EXPECT_FALSE(ListFolder(temp.Wide() + u"/file").has_value());
}

TEST(ListFolder, NonUtf8NamesAreDecodedWithReplacement) {
  TempFolder temp;
  temp.Write("caf\xE9", "x");
  const auto entries = ListFolder(temp.Wide());
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[2].name, u"caf\uFFFD");
}

TEST(PathExists, TrueForFilesAndFoldersAlike) {
  TempFolder temp;
  temp.MakeFolder("folder");
  temp.Write("file", "x");
  EXPECT_TRUE(PathExists(temp.Wide() + u"/folder"));
  EXPECT_TRUE(PathExists(temp.Wide() + u"/file"));
  EXPECT_FALSE(PathExists(temp.Wide() + u"/missing"));
}

TEST(OpenForReading, ReadsBytesUnchangedAndRefusesFolders) {
  TempFolder temp;
  const std::string bytes("a\r\nb\0\xFF\xFE", 7);
  temp.Write("file", bytes);
  temp.MakeFolder("stringTable.glsd");

  const auto stream = OpenForReading(temp.Wide() + u"/file");
  ASSERT_NE(stream, nullptr);
  const std::string read((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, bytes);

  EXPECT_EQ(OpenForReading(temp.Wide() + u"/stringTable.glsd"), nullptr);
  EXPECT_EQ(OpenForReading(temp.Wide() + u"/missing"), nullptr);
}

TEST(OpenForReading, OpensNonAsciiPaths) {
  TempFolder temp;
  temp.Write("\xE4\xB8\xAD.glsd", "zh");  // U+4E2D
  const auto stream = OpenForReading(temp.Wide() + u"/\u4E2D.glsd");
  ASSERT_NE(stream, nullptr);
  std::string read;
  *stream >> read;
  EXPECT_EQ(read, "zh");
}

}  // namespace
}  // namespace lingora::platform
