// Format 2 files loaded through the public dictionary and answered by key specification.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/GlossanDictionary.h"
#include "dictionary/KeyHash.h"
#include "tests/dictionary/Format2Writer.h"
#include "tests/dictionary/LargestAllocation.h"

namespace quillon {
namespace {

using quillon_test::Format2Block;
using quillon_test::Format2File;
using quillon_test::WriteFormat2File;

std::unique_ptr<GlossanDictionary> Load(const std::string& file) {
  auto dictionary = std::make_unique<GlossanDictionary>();
  std::istringstream input(file);
  dictionary->Load(&input);
  return dictionary;
}

std::u16string Text(GlossanDictionary& dictionary, const char* specification) {
  char16_t buffer[256];
  dictionary.Lookup(specification, nullptr).CopyTo(buffer, 256, false);
  return buffer;
}

const Format2Block kTwoEntries{
    .entries = {{.key = "abc", .value = u"Alpha"}, {.key = "hello", .value = u"Gr\u00FC\u00DFe"}},
    .extras = {{1, u"translator's note"}},
};

struct FileCase {
  const char* name;
  Format2File file;
  bool found;  // both entries answer; otherwise neither does
};
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

std::vector<FileCase> FileCases() {
  return {
      {"Version20IsLittleEndian", {.minor = 0, .block = kTwoEntries}, true},
      {"OrderByte1IsBigEndian", {.minor = 1, .byteOrderByte = 1, .block = kTwoEntries}, true},
      {"OrderByte0IsLittleEndian", {.minor = 1, .byteOrderByte = 0, .block = kTwoEntries}, true},
      {"OnlyBit0OfTheOrderByteCounts", {.minor = 127, .byteOrderByte = 0xFF, .block = kTwoEntries}, true},
      {"HeaderTextIsReadPast", {.minor = 1, .byteOrderByte = 1, .headerText = "built 2011", .block = kTwoEntries}, true},
      // Values are UTF-16 whatever the header's value encoding says.
      {"ValueEncodingHasNoEffect", {.minor = 1, .valueEncoding = 1, .block = kTwoEntries}, true},
      {"HeaderTextBeyondTheFile", {.minor = 0, .headerTextLength = 0xFFFFFFFF, .block = kTwoEntries}, false},
      {"LiveZero", {.minor = 1, .byteOrderByte = 1, .block = {.entries = kTwoEntries.entries, .live = 0}}, false},
      {"CountBeyondTheFile", {.minor = 1, .byteOrderByte = 1, .block = {.entries = kTwoEntries.entries, .count = 1000}}, false},
  };
}

class Format2FileTest : public testing::TestWithParam<FileCase> {};

TEST_P(Format2FileTest, LookupsAnswerFromTheBlock) {
  const FileCase& c = GetParam();
  const auto dictionary = Load(WriteFormat2File(c.file));
  EXPECT_EQ(Text(*dictionary, "$$$abc"), c.found ? u"Alpha" : u"");
  EXPECT_EQ(Text(*dictionary, "hello"), c.found ? u"Gr\u00FC\u00DFe" : u"");
  // A key the block lacks falls back to the default text; a stored key ignores it.
  EXPECT_EQ(Text(*dictionary, "abc=fallback"), c.found ? u"Alpha" : u"fallback");
  EXPECT_EQ(Text(*dictionary, "$$$missing=fallback"), u"fallback");
}

INSTANTIATE_TEST_SUITE_P(Cases, Format2FileTest, testing::ValuesIn(FileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored key answers even with an empty value, so its default text is not used. The empty key
// reaches only entries stored under it, here a dead one.
TEST(Format2Load, StoredEmptyValuesHideDefaultTexts) {
  const auto dictionary = Load(WriteFormat2File(
      {.block = {.entries = {{.key = "blank", .value = u""}, {.key = "", .value = u"dead"}}}}));
  EXPECT_TRUE(dictionary->Lookup("blank=fallback", nullptr).IsEmpty());
  EXPECT_TRUE(dictionary->Lookup("$$$=fallback", nullptr).IsEmpty());
}

// Handles share the block's bytes and keep them after the dictionary is gone.
TEST(Format2Load, ValuesOutliveTheirDictionary) {
  auto dictionary = Load(WriteFormat2File({.minor = 1, .byteOrderByte = 1, .block = kTwoEntries}));
  const GlossanStringHandle alpha = dictionary->Lookup("abc", nullptr);
  const GlossanStringHandle gruesse = dictionary->Lookup("hello", nullptr);
  dictionary.reset();
  char16_t buffer[16];
  alpha.CopyTo(buffer, 16, false);
  EXPECT_EQ(std::u16string(buffer), u"Alpha");
  gruesse.CopyTo(buffer, 16, false);
  EXPECT_EQ(std::u16string(buffer), u"Gr\u00FC\u00DFe");
}

// A format 2 dictionary never links an entry into the chained table, so it must not carry that table's
// 1021-bucket arrays: no allocation of making and loading one is as large as a single bucket array.
TEST(Format2Load, CarriesNoArraysOfTheChainedTable) {
  std::istringstream input(WriteFormat2File({.minor = 1, .byteOrderByte = 1, .block = kTwoEntries}));
  std::size_t largest = 0;
  std::unique_ptr<GlossanDictionary> dictionary;
  {
    const quillon_test::LargestAllocation watch;
    dictionary = std::make_unique<GlossanDictionary>();
    dictionary->Load(&input);
    largest = watch.Bytes();
  }
  EXPECT_EQ(Text(*dictionary, "hello"), u"Gr\u00FC\u00DFe");
  EXPECT_LT(largest, quillon_private::kBucketCount * sizeof(void*));
}

// Whatever point a file is cut at, loading survives it and finds nothing of the cut block.
TEST(Format2Load, EveryTruncatedFileLoadsNoEntry) {
  for (const std::uint8_t byteOrderByte : {0, 1}) {
    const std::string whole = WriteFormat2File({.minor = 1, .byteOrderByte = byteOrderByte, .block = kTwoEntries});
    for (std::size_t size = 0; size < whole.size(); ++size) {
      SCOPED_TRACE("order byte " + std::to_string(byteOrderByte) + ", cut at " + std::to_string(size));
      const auto dictionary = Load(whole.substr(0, size));
      EXPECT_TRUE(dictionary->Lookup("abc", nullptr).IsEmpty());
      EXPECT_TRUE(dictionary->Lookup("hello", nullptr).IsEmpty());
    }
  }
}

}  // namespace
}  // namespace quillon
