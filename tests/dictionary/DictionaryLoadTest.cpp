// Loading binary dictionaries: the binary/text decision, the header dispatch, the 1.0 and 1.5 bodies,
// value encodings, group linking, and files that are cut short or lie about their sizes.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/DictionaryTable.h"
#include "tests/dictionary/DictionaryFileWriter.h"
#include "tests/dictionary/LoadedTable.h"

namespace quillon_test {
namespace {

using quillon_private::DictionaryEntry;
using quillon_private::DictionaryTable;
using Expected = std::vector<std::pair<std::string, std::u16string>>;

// Every expected entry is there with its value, and nothing else is stored.
void ExpectEntries(DictionaryTable& table, const Expected& expected) {
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    EXPECT_EQ(ValueOf(table, key), value);
  }
  EXPECT_EQ(EntryCount(table), expected.size());
}

// The fixture's buckets must be the ones real files carry, or every load test below proves nothing.
TEST(DictionaryFileWriter, BucketsAreTheKeyHash) {
  const std::pair<std::string, std::uint16_t> kWorked[] = {
      {"abc", 463}, {"abcdefghij", 808}, {"abcdefghijk", 438}, {"", 0}, {"\xFF", 255}};
  for (const auto& [key, bucket] : kWorked) {
    SCOPED_TRACE(key);
    EXPECT_EQ(BucketOf(key), bucket);
  }
}

// ---------------------------------------------------------------------------------------------------
// Both 1.x formats.

using FileOf = std::string (*)(const std::vector<BinaryGroup>&, std::uint8_t);

struct BinaryFormat {
  const char* name;
  FileOf file;
};

class BinaryFormatTest : public testing::TestWithParam<BinaryFormat> {
 protected:
  std::string File(const std::vector<BinaryGroup>& groups, std::uint8_t valueEncoding = 0) const {
    return GetParam().file(groups, valueEncoding);
  }
};

// "abcdefghij" and "aXcdefghij" share bucket 808: only bytes 0, 2, 4, 6 and 8 of a 10-byte key count.
const std::vector<BinaryRecord> kRecords = {
    {"hello", Utf16LE(u"Hallo")},
    {"abcdefghij", Utf16LE(u"first")},
    {"aXcdefghij", Utf16LE(u"second")},
    {"", Utf16LE(u"empty key")},
    {"blank", ""},
    {"escape", Utf16LE(u"a\\n#{amp}")},
    {"\xC3\xA9t\xC3\xA9", Utf16LE(u"summer")},
};

TEST_P(BinaryFormatTest, LoadsEveryRecordAsStored) {
  const auto table = LoadTable(File(GroupByBucket(kRecords)));
  ExpectEntries(*table, {{"hello", u"Hallo"},
                         {"abcdefghij", u"first"},
                         {"aXcdefghij", u"second"},
                         {"", u"empty key"},
                         {"blank", u""},
                         {"escape", u"a\\n#{amp}"},  // binary values are never expanded
                         {"\xC3\xA9t\xC3\xA9", u"summer"}});
  EXPECT_EQ(ValueOf(*table, "Hello"), std::nullopt);
  EXPECT_EQ(table->FormatMajor(), 0);
}

TEST_P(BinaryFormatTest, RecordUnderForeignBucketIsStoredButNeverFound) {
  const auto table = LoadTable(File({{static_cast<std::uint16_t>(BucketOf("x") + 1), {{"x", Utf16LE(u"X")}}}}));
  EXPECT_EQ(EntryCount(*table), 1u);
  EXPECT_EQ(ValueOf(*table, "x"), std::nullopt);
}

// A group's records stand in file order in front of what its bucket held before.
TEST_P(BinaryFormatTest, LaterGroupOfSameBucketStandsInFront) {
  const std::uint16_t bucket = BucketOf("abcdefghij");
  const auto table = LoadTable(File({
      {bucket, {{"abcdefghij", Utf16LE(u"old")}}},
      {BucketOf("hello"), {{"hello", Utf16LE(u"Hallo")}}},
      {bucket, {{"abcdefghij", Utf16LE(u"new")}, {"aXcdefghij", Utf16LE(u"x")}, {"abcdefghij", Utf16LE(u"newer")}}},
  }));
  std::vector<std::u16string> chain;
  for (const auto* item = table->BucketHead(bucket); item != nullptr; item = item->next) {
    chain.push_back(Units(static_cast<const DictionaryEntry*>(item)->Value()));
  }
  EXPECT_EQ(chain, (std::vector<std::u16string>{u"new", u"x", u"newer", u"old"}));
  EXPECT_EQ(ValueOf(*table, "abcdefghij"), u"new");
  EXPECT_EQ(ValueOf(*table, "hello"), u"Hallo");
}

struct EncodingCase {
  const char* name;
  std::uint8_t valueEncoding;
  std::string stored;
  std::u16string units;
  std::uint32_t byteLength;
};

TEST_P(BinaryFormatTest, ValueEncodings) {
  const EncodingCase kCases[] = {
      {"Utf16AsStored", 0, std::string("a\0\xE9\0", 4), u"a\u00E9", 4},
      {"Utf16OddByteIsKept", 0, "a", u"", 1},  // not empty, though no whole unit
      {"Utf16PairKept", 0, Utf16LE(u"\U0001F600"), u"\U0001F600", 4},
      {"Utf8", 1, "\xC3\xA9", u"\u00E9", 2},
      {"Utf8NotExpanded", 1, "a\\n", u"a\\n", 6},
      {"Utf8Empty", 1, "", u"", 0},
      {"Ansi", 2, "\x80\xE9", u"\u20AC\u00E9", 4},
      {"NegativeMeansAnsi", 0xFF, "\x80", u"\u20AC", 2},
  };
  for (const EncodingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto table = LoadTable(File({{BucketOf("k"), {{"k", c.stored}}}}, c.valueEncoding));
    const quillon_private::ByteRunKey key("k", 1, false);
    const DictionaryEntry* entry = table->Find(key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Units(entry->Value()), c.units);
    EXPECT_EQ(entry->Value().ByteLength(), c.byteLength);
  }
}

// Cut anywhere, a file keeps exactly the records that lie wholly before the cut (and none at all
// while its tables are incomplete), each with its own value.
TEST_P(BinaryFormatTest, EveryTruncationKeepsOnlyWholeRecords) {
  const bool format10 = std::string(GetParam().name) == "Format10";
  const std::vector<BinaryGroup> groups = GroupByBucket(kRecords);
  const std::string file = File(groups);
  // Where the tables end and where each record ends, from the layouts of the two bodies.
  const std::size_t tablesEnd = 24 + (format10 ? 2 + 6 * (groups.size() + 1)
                                               : 4 + 4 * groups.size() + 8 * kRecords.size() + 2 * groups.size());
  std::vector<std::size_t> recordEnds;
  std::size_t at = tablesEnd;
  for (const BinaryGroup& group : groups) {
    for (const BinaryRecord& record : group.records) {
      at += (format10 ? 8 : 0) + record.key.size() + record.value.size();
      recordEnds.push_back(at);
    }
  }
  ASSERT_EQ(at, file.size());

  for (std::size_t n = 21; n <= file.size(); ++n) {  // shorter prefixes are not binary
    SCOPED_TRACE(n);
    const auto table = LoadTable(file.substr(0, n));
    std::size_t whole = 0;
    while (n >= tablesEnd && whole < recordEnds.size() && recordEnds[whole] <= n) ++whole;
    EXPECT_EQ(EntryCount(*table), whole);
    for (const BinaryRecord& record : kRecords) {
      if (const auto value = ValueOf(*table, record.key)) {
        EXPECT_EQ(Utf16LE(*value), record.value) << record.key;
      }
    }
  }
}

// A body cut inside a group keeps that group's whole records and what the bucket held before it.
TEST_P(BinaryFormatTest, CutInsideGroupKeepsOlderEntriesOfItsBucket) {
  const std::uint16_t bucket = BucketOf("abcdefghij");
  const std::string file = File({
      {bucket, {{"abcdefghij", Utf16LE(u"old")}}},
      {bucket, {{"aXcdefghij", Utf16LE(u"x")}, {"abcdefghij", Utf16LE(u"new")}}},
  });
  const auto table = LoadTable(file.substr(0, file.size() - 1));
  ExpectEntries(*table, {{"abcdefghij", u"old"}, {"aXcdefghij", u"x"}});
}

// Random groups over keys that share buckets, with keys repeated inside a group and across groups,
// buckets named by several groups, empty groups and records filed under another key's bucket: every
// key is found, and the search cursor left, exactly as a walk of the chains the groups built gives.
TEST_P(BinaryFormatTest, FindAgreesWithAWalkOfTheLinkedGroups) {
  // 808: "abcdefghij", "aXcdefghij", "abcdefghiZ"; 97: "a", "!>", "@[".
  const std::vector<std::string> keys = {"abcdefghij", "aXcdefghij", "abcdefghiZ", "a", "!>", "@[", "hello", ""};
  const std::uint16_t buckets[] = {808, 97, BucketOf("hello"), 0};
  std::mt19937 random(7);
  for (int file = 0; file < 20; ++file) {
    SCOPED_TRACE(file);
    std::vector<BinaryGroup> groups(random() % 12);
    std::size_t records = 0;
    for (BinaryGroup& group : groups) {
      group.bucket = buckets[random() % std::size(buckets)];
      group.records.resize(random() % 5);
      for (BinaryRecord& record : group.records) {
        record.key = keys[random() % keys.size()];
        record.value = Utf16LE(u"v" + std::u16string(1, static_cast<char16_t>(u'0' + records++ % 10)));
      }
    }
    const auto table = LoadTable(File(groups));
    EXPECT_EQ(EntryCount(*table), records);
    for (const std::string& key : keys) ExpectFindAsAWalk(*table, key);
  }
}

// A second body read into the same table stands in front of the first one, and its equal keys hide
// the first one's, as a walk of the chains finds them.
TEST_P(BinaryFormatTest, SecondBodyIntoOneTableStandsInFront) {
  const std::uint16_t bucket = BucketOf("abcdefghij");
  DictionaryTable table;
  for (const char16_t* value : {u"first", u"second"}) {
    std::istringstream input(File({{bucket, {{"abcdefghij", Utf16LE(value)}, {"aXcdefghij", Utf16LE(value)}}}}));
    table.Load(&input);
  }
  EXPECT_EQ(EntryCount(table), 4u);
  for (const char* key : {"abcdefghij", "aXcdefghij"}) {
    EXPECT_EQ(ValueOf(table, key), u"second") << key;
    ExpectFindAsAWalk(table, key);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, BinaryFormatTest,
                         testing::Values(BinaryFormat{"Format10", Binary10File}, BinaryFormat{"Format15", Binary15File}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Binary or text, and the header dispatch.

struct FileCase {
  const char* name;
  std::string file;
  Expected entries;
};

class WholeFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(WholeFileTest, StoresExactlyTheseEntries) {
  const auto table = LoadTable(GetParam().file);
  ExpectEntries(*table, GetParam().entries);
}

std::string CaseName(const testing::TestParamInfo<FileCase>& info) { return info.param.name; }

const std::vector<BinaryGroup> kOneGroup = {{BucketOf("k"), {{"k", Utf16LE(u"v")}}}};

// Rows of a 1.0 body around one record "k": group 0 is empty (its records end where they begin).
std::string EmptyGroupThenRecord() {
  ByteWriter body;
  body.U16(3).U16(BucketOf("zz")).U32(100).U16(BucketOf("k")).U32(100).U16(0).U32(100 + 8 + 1 + 2);
  body.U32(1).Bytes("k").U32(2).Bytes(Utf16LE(u"v"));
  return BinaryHeader(1, 0, 0) + body.Data();
}

const FileCase kDispatchCases[] = {
    {"EmptyStream", "", {}},
    {"MagicAloneIsBinaryAndEmpty", "Glossan Binary Format", {}},
    {"CutInsideHeader", BinaryHeader(1, 0, 0).substr(0, 23), {}},
    {"ShortMagicIsText", "Glossan Binary", {{"Glossan Binary", u""}}},
    {"OtherMagicIsText", "Glossan Binary Formal=1", {{"Glossan Binary Formal", u"1"}}},
    {"Version11LoadsNothing", BinaryHeader(1, 1, 0) + Binary10Body(kOneGroup), {}},
    {"Version30LoadsNothing", BinaryHeader(3, 0, 0) + Binary10Body(kOneGroup), {}},
    {"Version10", BinaryHeader(1, 0, 0) + Binary10Body(kOneGroup), {{"k", u"v"}}},
    {"Version10OffsetsOnlyCountByDifference", BinaryHeader(1, 0, 0) + Binary10Body(kOneGroup, 0xFFFFFF00u),
     {{"k", u"v"}}},
    {"Version15", BinaryHeader(1, 5, 0) + Binary15Body(kOneGroup), {{"k", u"v"}}},
    {"Version10RowCountOneHasNoGroup", BinaryHeader(1, 0, 0) + ByteWriter().U16(1).U16(0).U32(0).Data(), {}},
    {"Version10RowCountZero", BinaryHeader(1, 0, 0) + ByteWriter().U16(0).Data(), {}},
    {"Version15GroupCountZero", BinaryHeader(1, 5, 0) + ByteWriter().U32(0).Data(), {}},
    {"Version10EmptyGroupChangesNothing", EmptyGroupThenRecord(), {{"k", u"v"}}},
};
INSTANTIATE_TEST_SUITE_P(Dispatch, WholeFileTest, testing::ValuesIn(kDispatchCases), CaseName);

// ---------------------------------------------------------------------------------------------------
// Files that lie: every size and count is a claim checked against the bytes really there. Each file
// starts with a sound record "a", which must survive whatever follows it.

const std::uint16_t kBucketA = BucketOf("a");
const std::uint16_t kBucketB = BucketOf("b");

std::string Body10(ByteWriter records, std::uint32_t recordsSize) {
  return BinaryHeader(1, 0, 0) +
         ByteWriter().U16(2).U16(kBucketA).U32(0).U16(0).U32(recordsSize).Data() + records.Data();
}

std::string RecordA() { return ByteWriter().U32(1).Bytes("a").U32(2).Bytes(Utf16LE(u"A")).Data(); }

std::vector<BinaryGroup> GroupsWithBucket(std::uint16_t secondBucket) {
  return {{kBucketA, {{"a", Utf16LE(u"A")}}}, {secondBucket, {{"b", Utf16LE(u"B")}}}, {kBucketB, {{"b", Utf16LE(u"C")}}}};
}

// A 1.5 body with explicit tables; the data holds the bytes of "a"/"A" and "b"/"B".
std::string Body15(std::vector<std::uint32_t> ends, std::vector<std::uint32_t> lengths,
                   std::vector<std::uint16_t> buckets) {
  ByteWriter body;
  body.U32(static_cast<std::uint32_t>(ends.size()));
  for (std::uint32_t end : ends) body.U32(end);
  for (std::uint32_t length : lengths) body.U32(length);
  for (std::uint16_t bucket : buckets) body.U16(bucket);
  body.Bytes("a").Bytes(Utf16LE(u"A")).Bytes("b").Bytes(Utf16LE(u"B"));
  return BinaryHeader(1, 5, 0) + body.Data();
}

const FileCase kLyingCases[] = {
    {"Rows10BeyondEnd", BinaryHeader(1, 0, 0) + ByteWriter().U16(0xFFFF).U16(0).U32(0).Data(), {}},
    {"KeyLength10BeyondEnd", Body10(ByteWriter().Bytes(RecordA()).U32(0xFFFFFFF0).Bytes("bb"), 0xFFFFFFFF),
     {{"a", u"A"}}},
    {"ValueLength10BeyondEnd", Body10(ByteWriter().Bytes(RecordA()).U32(1).Bytes("b").U32(0xFFFFFFFF), 0xFFFFFFFF),
     {{"a", u"A"}}},
    {"GroupOffset10BeyondRecords", Body10(ByteWriter().Bytes(RecordA()), 1000), {{"a", u"A"}}},
    {"Bucket1021Ends10", BinaryHeader(1, 0, 0) + Binary10Body(GroupsWithBucket(1021)), {{"a", u"A"}}},
    {"Bucket65535Ends10", BinaryHeader(1, 0, 0) + Binary10Body(GroupsWithBucket(0xFFFF)), {{"a", u"A"}}},
    {"Bucket1021Ends15", BinaryHeader(1, 5, 0) + Binary15Body(GroupsWithBucket(1021)), {{"a", u"A"}}},
    {"GroupCount15BeyondEnd", BinaryHeader(1, 5, 0) + ByteWriter().U32(0xFFFFFFFF).U32(2).Data(), {}},
    {"LengthCount15BeyondEnd", Body15({0xFFFFFFFE}, {1, 2}, {kBucketA}), {}},
    {"BucketTable15Short", BinaryHeader(1, 5, 0) + ByteWriter().U32(1).U32(2).U32(1).U32(2).U8(0).Data(), {}},
    {"KeyLength15BeyondEnd", Body15({2, 4}, {1, 2, 0xFFFFFFF0, 2}, {kBucketA, kBucketB}), {{"a", u"A"}}},
    {"ValueLength15BeyondEnd", Body15({2, 4}, {1, 2, 1, 0xFFFFFFFF}, {kBucketA, kBucketB}), {{"a", u"A"}}},
    {"OddEnd15", Body15({2, 3}, {1, 2, 1}, {kBucketA, kBucketB}), {{"a", u"A"}}},
    {"EndBelowPrevious15", Body15({2, 0, 4}, {1, 2, 1, 2}, {kBucketA, kBucketB, kBucketB}), {{"a", u"A"}}},
    {"EndBeyondLengths15", Body15({2, 6, 4}, {1, 2, 1, 2}, {kBucketA, kBucketB, kBucketB}), {{"a", u"A"}}},
    {"Sound15", Body15({2, 4}, {1, 2, 1, 2}, {kBucketA, kBucketB}), {{"a", u"A"}, {"b", u"B"}}},
};
INSTANTIATE_TEST_SUITE_P(Lying, WholeFileTest, testing::ValuesIn(kLyingCases), CaseName);

// ---------------------------------------------------------------------------------------------------
// Format 2 headers: where the header text length stands and in which byte order it is read. The block
// itself is the block store's; here only a header text read whole reaches it (format major 2).

struct Format2HeaderCase {
  const char* name;
  std::string file;
  std::uint8_t formatMajor;
};

class Format2HeaderTest : public testing::TestWithParam<Format2HeaderCase> {};

TEST_P(Format2HeaderTest, ReachesBlockOnlyAfterWholeHeaderText) {
  EXPECT_EQ(LoadTable(GetParam().file)->FormatMajor(), GetParam().formatMajor);
}

const Format2HeaderCase kFormat2Headers[] = {
    // 2.0 has no byte order byte: the length starts at offset 24, least significant byte first.
    {"Version20LengthAt24", BinaryHeader(2, 0, 0) + ByteWriter().U32(3).Bytes("abc").Data(), 2},
    {"Version20CutInHeaderText", BinaryHeader(2, 0, 0) + ByteWriter().U32(4).Bytes("abc").Data(), 0},
    {"Version21BigEndianLength", BinaryHeader(2, 1, 0) + "\x01" + ByteWriter(std::endian::big).U32(3).Data() + "abc", 2},
    {"Version21LittleEndianLength", BinaryHeader(2, 1, 0) + '\0' + ByteWriter().U32(3).Data() + "abc", 2},
    {"Version2127OnlyBitZeroCounts", BinaryHeader(2, 127, 0) + "\xFE" + ByteWriter().U32(3).Data() + "abc", 2},
    {"Version21CutBeforeByteOrder", BinaryHeader(2, 1, 0), 0},
    {"Version2MinorNegativeLoadsNothing", BinaryHeader(2, 0x80, 0) + ByteWriter().U32(0).Data(), 0},
};
INSTANTIATE_TEST_SUITE_P(Headers, Format2HeaderTest, testing::ValuesIn(kFormat2Headers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryLoad, NullStreamLoadsNothing) {
  DictionaryTable table;
  table.Load(nullptr);
  EXPECT_EQ(EntryCount(table), 0u);
}

}  // namespace
}  // namespace quillon_test
