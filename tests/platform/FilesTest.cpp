// Files and paths on real temporary folders.
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"

namespace lingora::platform {
namespace {

using test::TempFolder;

TEST(JoinPath, PutsExactlyOneSeparatorBetween) {
  EXPECT_EQ(JoinPath(u"/a/b", u"c"), u"/a/b/c");
  EXPECT_EQ(JoinPath(u"", u".."), u"/..");
  EXPECT_EQ(JoinPath(u"/a/", u"c"), u"/a//c");  // the folder is used as given
}

TEST(IsFolderEntryName, RefusesWhatWouldLeaveTheFolderOrCutThePath) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view name;
    bool entry;
  } cases[] = {
      {"fr_FR", true},  {"", true},      {".x", true},      {"...", true},  {"a\\b", true},
      {".", false},     {"..", false},   {"a/b", false},    {"/", false},   {"a\0b"sv, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFolderEntryName(c.name), c.entry) << testing::PrintToString(std::string(c.name));
    const std::u16string units(c.name.begin(), c.name.end());
    EXPECT_EQ(IsFolderEntryName(units), c.entry) << testing::PrintToString(std::string(c.name));
  }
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
  ASSERT_EQ(symlink((temp.Path() / "en_US").c_str(), (temp.Path() / "linked").c_str()), 0);
  ASSERT_EQ(symlink((temp.Path() / "nowhere").c_str(), (temp.Path() / "dangling").c_str()), 0);

  const auto entries = ListFolder(temp.Utf16Path());
  ASSERT_TRUE(entries.has_value());
  std::u16string listed;
  for (const FolderEntry& entry : *entries) {
    listed += entry.name + (entry.isFolder ? u"/ " : u" ");
  }
  EXPECT_EQ(listed, u"./ ../ .cache/ .x dangling en_US/ fr_FR/ linked/ readme.txt ");
}

TEST(ListFolder, MissingFolderOrFileCannotBeListed) {
  TempFolder temp;
  EXPECT_FALSE(ListFolder(temp.Utf16Path() + u"/missing").has_value());
  temp.Write("file", "x");
  EXPECT_FALSE(ListFolder(temp.Utf16Path() + u"/file").has_value());
}

TEST(ListFolder, NonUtf8NamesAreDecodedWithReplacement) {
  TempFolder temp;
  temp.Write("caf\xE9", "x");
  const auto entries = ListFolder(temp.Utf16Path());
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[2].name, u"caf\uFFFD");
}

TEST(PathExists, TrueForFilesAndFoldersAlike) {
  TempFolder temp;
  temp.MakeFolder("folder");
  temp.Write("file", "x");
  EXPECT_TRUE(PathExists(temp.Utf16Path() + u"/folder"));
  EXPECT_TRUE(PathExists(temp.Utf16Path() + u"/file"));
  EXPECT_FALSE(PathExists(temp.Utf16Path() + u"/missing"));
}

TEST(OpenForReading, ReadsBytesUnchangedAndRefusesFolders) {
  TempFolder temp;
  const std::string bytes("a\r\nb\0\xFF\xFE", 7);
  temp.Write("file", bytes);
  temp.MakeFolder("stringTable.glsd");

  const auto stream = OpenForReading(temp.Utf16Path() + u"/file");
  ASSERT_NE(stream, nullptr);
  const std::string read((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, bytes);

  EXPECT_EQ(OpenForReading(temp.Utf16Path() + u"/stringTable.glsd"), nullptr);
  EXPECT_EQ(OpenForReading(temp.Utf16Path() + u"/missing"), nullptr);
}

TEST(OpenForReading, RefusesAFifoWithoutWaitingForAWriter) {
  TempFolder temp;
  const std::string fifo = temp.Path() / "stringTable.glsd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto opened = std::async(std::launch::async,
                           [&] { return OpenForReading(temp.Utf16Path() + u"/stringTable.glsd"); });
  if (opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    // Become the writer the open waits for, so that the test fails instead of hanging.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    opened.wait();
    close(writer);
    FAIL() << "opening a FIFO waited for a writer";
  }
  EXPECT_EQ(opened.get(), nullptr);
}

TEST(OpenForReading, SeeksAndReportsPositionsLikeAFileStream) {
  TempFolder temp;
  temp.Write("file", "0123456789");
  const auto stream = OpenForReading(temp.Utf16Path() + u"/file");
  ASSERT_NE(stream, nullptr);
  char head[4] = {};
  ASSERT_TRUE(stream->read(head, 3));
  EXPECT_STREQ(head, "012");
  EXPECT_EQ(stream->tellg(), 3);
  stream->seekg(0, std::ios::end);
  EXPECT_EQ(stream->tellg(), 10);
  stream->seekg(7);
  EXPECT_EQ(stream->get(), '7');
  stream->seekg(0, std::ios::beg);
  EXPECT_EQ(stream->get(), '0');
}

TEST(OpenForReading, EveryOpenedFileIsClosedWithItsStream) {
  TempFolder temp;
  temp.Write("file", "x");
  temp.MakeFolder("folder");
  const auto openDescriptors = [] {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      ++count;
    }
    return count;
  };
  const std::size_t before = openDescriptors();
  for (const char16_t* name : {u"/file", u"/folder"}) (void)OpenForReading(temp.Utf16Path() + name);
  EXPECT_EQ(openDescriptors(), before);
}

TEST(OpenForReading, OpensNonAsciiPaths) {
  TempFolder temp;
  temp.Write("\xE4\xB8\xAD.glsd", "zh");  // U+4E2D
  const auto stream = OpenForReading(temp.Utf16Path() + u"/\u4E2D.glsd");
  ASSERT_NE(stream, nullptr);
  std::string read;
  *stream >> read;
  EXPECT_EQ(read, "zh");
}

}  // namespace
}  // namespace lingora::platform
