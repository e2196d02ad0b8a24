#include "dictionary/FastArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/HashTable.h"
#include "tests/dictionary/Format2Writer.h"
#include "tests/dictionary/LargestAllocation.h"
#include "tests/dictionary/ValueUnits.h"

namespace quillon_private {
namespace {

using quillon_test::Format2Block;
using quillon_test::Format2Bucket;
using quillon_test::Format2Entry;
using quillon_test::LargestAllocation;
using quillon_test::WriteFormat2Block;

using quillon_test::Units;

std::string Bytes(const GlossanStringImpl& value) {
  return value.IsEmpty() ? std::string() : std::string(reinterpret_cast<const char*>(value.Data()), value.ByteLength());
}

// A byte order as the file header states it: the code a header gives, and the order it means.
struct Order {
  const char* name;
  std::int32_t code;
  std::endian order;
};
constexpr Order kOrders[] = {
    {"OrderBitSet", 0, std::endian::big},
    {"OrderBitClear", 1, std::endian::little},
    {"NoOrderByte", 2, std::endian::little},
};

void ReadInto(FastArray& store, const std::string& bytes, std::int32_t code) {
  std::istringstream input(bytes);
  EXPECT_EQ(store.Read(&input, 0, code), 0);
}

// Value under `key`, or nullopt when Find misses.
std::optional<std::u16string> Lookup(const FastArray& store, std::string_view key) {
  const std::int32_t entry = store.Find(reinterpret_cast<const std::uint8_t*>(key.data()),
                                        static_cast<std::uint32_t>(key.size()));
  if (entry == -1) return std::nullopt;
  return Units(store.GetValue(static_cast<std::uint32_t>(entry)));
}

testing::AssertionResult HoldsNothing(const FastArray& store) {
  if (store.EntryCount() != 0 || store.BlockCount() != 0) {
    return testing::AssertionFailure() << store.EntryCount() << " entries in " << store.BlockCount() << " blocks";
  }
  for (std::uint32_t b = 0; b < kBucketCount; ++b) {
    if (store.Bucket(b).count != 0) return testing::AssertionFailure() << "bucket " << b << " lists entries";
  }
  if (store.IsLive(0) || !store.GetValue(0).IsEmpty()) return testing::AssertionFailure() << "entry 0 answers";
  return testing::AssertionSuccess();
}

// Keys chosen by their buckets: "abc" 463, "hello" 229, "k" 107, "\xC3\xA9t\xC3\xA9" 232.
const Format2Entry kAbc{.key = "abc", .value = u"Alpha"};
const Format2Entry kHello{.key = "hello", .value = u"Gr\u00FC\u00DFe"};
const Format2Entry kSummer{.key = "\xC3\xA9t\xC3\xA9", .value = u"summer"};

// -- Hash ---------------------------------------------------------------------------------------------

struct HashCase {
  std::string_view key;
  std::uint32_t bucket;
};

TEST(BlockStoreHash, MatchesWorkedValuesAndTheChainedTable) {
  constexpr HashCase kCases[] = {
      {"", 0},
      {"abc", 463},
      {"ABC", 332},
      {"k", 107},
      {"\xFF", 255},  // bytes count as unsigned
      {"hello", 229},
      {"\xC3\xA9t\xC3\xA9", 232},
      {"abcdefghij", 808},
      {"aXcdefghij", 808},  // step 2: byte 1 is not sampled
      {"abXdefghij", 773},
      {"abcdefghijk", 438},
  };
  for (const HashCase& c : kCases) {
    SCOPED_TRACE(std::string(c.key));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.key.data());
    const auto length = static_cast<std::uint32_t>(c.key.size());
    EXPECT_EQ(FastArray::Hash(bytes, length), c.bucket);
    EXPECT_EQ(FastArray::Hash(bytes, length), ByteRunKey(bytes, length, false).Hash(kBucketCount));
  }
}

// -- An empty store and its block table ----------------------------------------------------------------

TEST(BlockStoreTable, NewStoreAnswersNothingAndHasNoTable) {
  const FastArray store;
  EXPECT_TRUE(HoldsNothing(store));
  EXPECT_EQ(store.BlockCapacity(), 0u);
  EXPECT_FALSE(store.IsShared());
  EXPECT_EQ(store.Find(nullptr, 0), -1);
  EXPECT_EQ(Lookup(store, "abc"), std::nullopt);
}

TEST(BlockStoreTable, GrowBlocksAddsTenFreshRecordsOnlyWhenFull) {
  FastArray store;
  store.GrowBlocks();
  EXPECT_EQ(store.BlockCapacity(), 10u);
  store.GrowBlocks();  // nothing in use yet: there is room
  EXPECT_EQ(store.BlockCapacity(), 10u);
  for (std::uint32_t position = 0; position < 10; ++position) {
    const FastArray::Block& record = store.BlockAt(position);
    EXPECT_EQ(record.hasKeys, 1);
    EXPECT_EQ(record.count, 0u);
    EXPECT_EQ(record.valueOffsets, nullptr);
  }
}

// Eleven reads fill the first table and move its records into a bigger one; each block numbers its
// entries after those of the blocks before it.
TEST(BlockStoreTable, RecordsKeepTheirArraysWhenTheTableGrows) {
  FastArray store;
  for (int i = 0; i <= 10; ++i) {
    const std::string key = "k" + std::to_string(i);
    const std::u16string value = u"v" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    ReadInto(store, WriteFormat2Block({.entries = {{.key = key, .value = value}, {.key = "key", .value = u"x"}}},
                                      std::endian::little),
             1);
  }
  EXPECT_EQ(store.BlockCount(), 11u);
  EXPECT_EQ(store.BlockCapacity(), 20u);
  EXPECT_EQ(store.EntryCount(), 22u);
  EXPECT_EQ(store.BlockAt(10).base, 20u);
  EXPECT_EQ(store.Find(reinterpret_cast<const std::uint8_t*>("k0"), 2), 0);
  EXPECT_EQ(store.Find(reinterpret_cast<const std::uint8_t*>("k10"), 3), 20);
  EXPECT_EQ(Lookup(store, "k0"), u"v0");
  EXPECT_EQ(Lookup(store, "k9"), u"v9");
  EXPECT_EQ(Lookup(store, "k10"), u"v0");
  EXPECT_EQ(Lookup(store, "key"), u"x");  // the first block's entry is listed first
  EXPECT_EQ(Units(store.GetValue(21)), u"x");
}

TEST(BlockStoreTable, FreeBlockResetsOneRecordAndIgnoresOtherPositions) {
  FastArray store;
  ReadInto(store, WriteFormat2Block({.keysFlag = 'N', .entries = {kAbc}}, std::endian::little), 1);
  for (const std::int32_t outside : {-1, 10, INT32_MAX}) store.FreeBlock(outside);
  EXPECT_EQ(Units(store.GetValue(0)), u"Alpha");

  store.FreeBlock(0);
  const FastArray::Block& record = store.BlockAt(0);
  EXPECT_EQ(record.count, 0u);
  EXPECT_EQ(record.hasKeys, 1);
  EXPECT_EQ(record.valueBytes, nullptr);
  EXPECT_EQ(store.EntryCount(), 1u);  // counts are the caller's business
  EXPECT_FALSE(store.IsLive(0));
  EXPECT_TRUE(store.GetValue(0).IsEmpty());
}

// A freed record's entries stay listed in the index but are no longer found or answered.
TEST(BlockStoreTable, EntriesOfAFreedRecordAreNotFound) {
  FastArray store;
  ReadInto(store, WriteFormat2Block({.entries = {kAbc, kHello}}, std::endian::little), 1);
  store.FreeBlock(0);
  EXPECT_EQ(store.Bucket(463).count, 1u);
  EXPECT_EQ(Lookup(store, "abc"), std::nullopt);
  EXPECT_EQ(Lookup(store, "hello"), std::nullopt);
  EXPECT_TRUE(store.GetValue(1).IsEmpty());
}

// A block whose live count is 0 is dropped with its lists. The next block is numbered from the
// same base, so lists left behind would name its entries under keys they never listed, and reach
// into the key area of an entry whose key lies outside it.
TEST(BlockStoreTable, DroppedBlockLeavesNoListsForTheNextBlock) {
  const struct {
    const char* name;
    Format2Block next;
  } kCases[] = {
      {"EntryListedNowhere", {.entries = {kAbc}, .buckets = std::vector<Format2Bucket>{}}},
      {"KeyOutsideItsArea", {.entries = {{.key = "abc", .value = u"A", .keyOffset = 0xFFFFFF00}}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FastArray store;
    ReadInto(store, WriteFormat2Block({.entries = {kAbc}, .live = 0}, std::endian::little), 1);
    EXPECT_EQ(store.Bucket(463).count, 0u);
    ReadInto(store, WriteFormat2Block(c.next, std::endian::little), 1);
    EXPECT_EQ(store.EntryCount(), 1u);
    EXPECT_EQ(Lookup(store, "abc"), std::nullopt);
  }
}

// -- Reading blocks: what a lookup finds ---------------------------------------------------------------

struct Expectation {
  std::string key;
  std::optional<std::u16string> value;  // nullopt: not found
};

struct ReadCase {
  const char* name;
  Format2Block block;
  std::vector<Expectation> expected;
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(const Order& order, std::ostream* out) { *out << order.name; }

std::vector<ReadCase> ReadCases() {
  Format2Entry deadAtAbc{.key = "", .value = u"gone", .keyOffset = 0};
  return {
      {"KeysAndValues",
       {.entries = {kAbc, kHello, kSummer}},
       {{"abc", u"Alpha"}, {"hello", u"Gr\u00FC\u00DFe"}, {"\xC3\xA9t\xC3\xA9", u"summer"},
        {"abd", std::nullopt}, {"ab", std::nullopt}, {"ABC", std::nullopt}, {"", std::nullopt}}},
      {"KeysFlagNMeansKeyless", {.keysFlag = 'N', .entries = {kAbc, kHello}},
       {{"abc", std::nullopt}, {"hello", std::nullopt}}},
      {"OtherKeysFlagMeansKeys", {.keysFlag = '?', .entries = {kAbc}}, {{"abc", u"Alpha"}}},
      {"LiveZeroDropsTheBlock", {.entries = {kAbc, kHello}, .live = 0}, {{"abc", std::nullopt}}},
      {"BaseOfTheFileHasNoEffect", {.base = 7, .entries = {kAbc, kHello}}, {{"abc", u"Alpha"}, {"hello", u"Gr\u00FC\u00DFe"}}},
      {"NoBucketsListed", {.entries = {kAbc}, .buckets = std::vector<Format2Bucket>{}}, {{"abc", std::nullopt}}},
      {"ListedUnderAnotherBucket",
       {.entries = {kAbc, kHello}, .buckets = std::vector<Format2Bucket>{{464, {0}}, {229, {1}}}},
       {{"abc", std::nullopt}, {"hello", u"Gr\u00FC\u00DFe"}}},
      {"EqualKeysFirstListedWins",
       {.entries = {{.key = "k", .value = u"one"}, {.key = "k", .value = u"two"}},
        .buckets = std::vector<Format2Bucket>{{107, {1, 0}}}},
       {{"k", u"two"}}},
      {"BucketListedTwiceAppends",
       {.entries = {{.key = "abc", .value = u"first"}, {.key = "abc", .value = u"second"}},
        .buckets = std::vector<Format2Bucket>{{463, {0}}, {463, {1}}}},
       {{"abc", u"first"}}},
      {"NumbersNotBelowCountPassedOver",
       {.entries = {kAbc, kHello}, .buckets = std::vector<Format2Bucket>{{463, {2, 0xFFFFFFFF, 0}}, {229, {1}}}},
       {{"abc", u"Alpha"}, {"hello", u"Gr\u00FC\u00DFe"}}},
      // 1484 is 463 + 1021: a bucket number is never reduced into the index.
      {"BucketsOutsideIndexPassedOver",
       {.entries = {kAbc, kHello}, .buckets = std::vector<Format2Bucket>{{1021, {0}}, {1484, {0}}, {65535, {0}}, {229, {1}}}},
       {{"abc", std::nullopt}, {"hello", u"Gr\u00FC\u00DFe"}}},
      // The dead entry points at "abc" but has length 0: only the empty key reaches it.
      {"DeadEntryMatchesOnlyTheEmptyKey",
       {.entries = {kAbc, deadAtAbc}, .buckets = std::vector<Format2Bucket>{{463, {1, 0}}, {0, {1}}}},
       {{"abc", u"Alpha"}, {"", u""}}},
      // Key area "abchellok" (9 bytes): 7 + 3 reaches past it, 0xFFFFFFFE + 5 wraps in 32 bits.
      {"KeysOutsideTheAreaAreAbsent",
       {.entries = {{.key = "abc", .value = u"A", .keyOffset = 7},
                    {.key = "hello", .value = u"H", .keyOffset = 0xFFFFFFFE},
                    {.key = "k", .value = u"K"}}},
       {{"abc", std::nullopt}, {"hello", std::nullopt}, {"k", u"K"}}},
      {"ValuesOutsideTheAreaAreAbsent",
       {.entries = {{.key = "abc", .value = u"A", .valueLength = 200},
                    {.key = "hello", .value = u"H", .valueOffset = 0xFFFFFFFF},
                    {.key = "k", .value = u"K"}}},
       {{"abc", std::nullopt}, {"hello", std::nullopt}, {"k", u"K"}}},
      {"AbsentEntriesListedFirstArePassedOver",
       {.entries = {{.key = "abc", .value = u"A", .valueLength = 200},
                    {.key = "abc", .value = u"B", .keyOffset = 0xFFFFFFFF},
                    {.key = "abc", .value = u"C"}},
        .buckets = std::vector<Format2Bucket>{{463, {0, 1, 2}}}},
       {{"abc", u"C"}}},
      {"EmptyValueIsFound", {.entries = {{.key = "abc", .value = u""}, kHello}}, {{"abc", u""}, {"hello", u"Gr\u00FC\u00DFe"}}},
      {"ExtraTextsAreReadPast",
       {.entries = {kAbc, kHello}, .extras = {{0, u"note"}, {1, u"more notes"}}},
       {{"abc", u"Alpha"}, {"hello", u"Gr\u00FC\u00DFe"}, {"note", std::nullopt}}},
  };
}

class BlockReadTest : public testing::TestWithParam<std::tuple<ReadCase, Order>> {};

TEST_P(BlockReadTest, FindsWhatTheBucketListsName) {
  const auto& [c, order] = GetParam();
  FastArray store;
  ReadInto(store, WriteFormat2Block(c.block, order.order), order.code);
  EXPECT_EQ(store.SwapBytes(), order.order == std::endian::big);
  for (const Expectation& e : c.expected) {
    SCOPED_TRACE(e.key);
    EXPECT_EQ(Lookup(store, e.key), e.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockReadTest, testing::Combine(testing::ValuesIn(ReadCases()), testing::ValuesIn(kOrders)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(BlockRead, EntriesAreNumberedFromZeroWhateverTheFileBase) {
  FastArray store;
  ReadInto(store, WriteFormat2Block({.base = 7, .entries = {kAbc, kHello}}, std::endian::little), 1);
  EXPECT_EQ(store.BlockAt(0).base, 0u);
  EXPECT_EQ(store.Find(reinterpret_cast<const std::uint8_t*>("abc"), 3), 0);
  EXPECT_EQ(store.Find(reinterpret_cast<const std::uint8_t*>("hello"), 5), 1);
}

TEST(BlockRead, KeyLongerThanAnyStoredKeyIsNeverFound) {
  const std::string longest(65535, 'a');
  // 65535 bytes of "a" hash to 404, 65536 to 773; the dead entry there has key length 0, which a
  // length cut to 16 bits would match.
  FastArray store;
  ReadInto(store,
           WriteFormat2Block({.entries = {{.key = longest, .value = u"long"}, {.key = "", .value = u"dead"}},
                              .buckets = std::vector<Format2Bucket>{{404, {0}}, {773, {1}}}},
                             std::endian::little),
           1);
  EXPECT_EQ(Lookup(store, longest), u"long");
  EXPECT_EQ(Lookup(store, longest + "a"), std::nullopt);
}

// An odd value area: the last byte is no whole unit and is taken as it stands in either order.
TEST(BlockRead, OddLastByteOfTheValueAreaIsNotSwapped) {
  for (const Order& order : kOrders) {
    SCOPED_TRACE(order.name);
    FastArray store;
    ReadInto(store,
             WriteFormat2Block({.entries = {{.key = "z", .value = u"Z", .valueLength = 3}}, .valueAreaTail = "A"},
                               order.order),
             order.code);
    const GlossanStringImpl value = store.GetValue(0);
    EXPECT_EQ(Bytes(value), std::string("Z\0A", 3));
    EXPECT_EQ(value.Length(), 1u);
  }
}

TEST(BlockRead, ValueOutlivesTheStore) {
  GlossanStringImpl value;
  {
    FastArray store;
    ReadInto(store, WriteFormat2Block({.entries = {kHello}}, std::endian::big), 0);
    value = store.GetValue(0);
  }
  EXPECT_EQ(Units(value), u"Gr\u00FC\u00DFe");
}

// A value shares the value area in place, allocating nothing, and keeps it when its record is freed
// and its store destroyed; one at an odd offset cannot be read as units in place and is a copy.
TEST(BlockRead, ValuesShareTheValueAreaAndKeepIt) {
  const Format2Block block{.entries = {kHello, {.key = "odd", .value = u"", .valueOffset = 1, .valueLength = 4}}};
  for (const Order& order : kOrders) {
    SCOPED_TRACE(order.name);
    auto store = std::make_unique<FastArray>();
    ReadInto(*store, WriteFormat2Block(block, order.order), order.code);
    GlossanStringImpl shared;
    GlossanStringImpl copied;
    {
      const LargestAllocation largest;
      shared = store->GetValue(0);
      EXPECT_EQ(largest.Bytes(), 0u);
      copied = store->GetValue(1);
      EXPECT_GT(largest.Bytes(), 0u);
    }
    store->FreeBlock(0);
    store.reset();
    EXPECT_EQ(Units(shared), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(Bytes(copied), std::string("\0r\0\xFC", 4));
  }
}

// -- Entry state ----------------------------------------------------------------------------------------

struct EntryCase {
  const char* name;
  Format2Block block;
  std::uint32_t entry;
  bool live;
  std::u16string value;
};
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

std::vector<EntryCase> EntryCases() {
  const Format2Block plain{.entries = {kAbc, {.key = "", .value = u"dead"}, kHello}};
  return {
      {"KeyedEntry", plain, 0, true, u"Alpha"},
      {"KeyLengthZeroIsDead", plain, 1, false, u""},
      {"LastEntry", plain, 2, true, u"Gr\u00FC\u00DFe"},
      {"NumberAtCount", plain, 3, false, u""},
      {"HighestNumber", plain, UINT32_MAX, false, u""},
      {"KeylessEntryIsLive", {.keysFlag = 'N', .entries = {kAbc, kHello}}, 1, true, u"Gr\u00FC\u00DFe"},
      {"KeylessEntryWithoutKeyBytes", {.keysFlag = 'N', .entries = {{.key = "", .value = u"v"}}}, 0, true, u"v"},
      {"DroppedBlock", {.entries = {kAbc}, .live = 0}, 0, false, u""},
      {"KeyPastItsArea", {.entries = {{.key = "abc", .value = u"A", .keyLength = 4}}}, 0, false, u""},
      {"ValuePastItsArea", {.entries = {{.key = "abc", .value = u"A", .valueOffset = 1}}}, 0, false, u""},
      {"KeylessValuePastItsArea", {.keysFlag = 'N', .entries = {{.value = u"A", .valueLength = 4}}}, 0, false, u""},
      {"EmptyValue", {.entries = {{.key = "abc", .value = u""}}}, 0, true, u""},
  };
}

class EntryStateTest : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryStateTest, LivenessAndValue) {
  const EntryCase& c = GetParam();
  FastArray store;
  ReadInto(store, WriteFormat2Block(c.block, std::endian::little), 1);
  EXPECT_EQ(store.IsLive(c.entry), c.live);
  EXPECT_EQ(Units(store.GetValue(c.entry)), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryStateTest, testing::ValuesIn(EntryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// -- Damaged input: refused whole, nothing sized by a false count ---------------------------------------

// Reading a block may allocate its table of ten records (with the array's size cookie) whatever the
// input holds; anything larger must be backed by input bytes.
std::size_t AllowedAllocation(std::size_t inputSize) {
  return std::max(inputSize, 10 * sizeof(FastArray::Block) + sizeof(std::size_t));
}

// A block with every part present, keyed and keyless.
std::vector<Format2Block> WholeBlocks() {
  return {
      {.base = 3, .entries = {kAbc, kHello, kSummer}, .extras = {{0, u"note"}, {2, u"x"}}},
      {.keysFlag = 'N', .entries = {kAbc, kHello}, .extras = {{1, u"n"}}},
  };
}

const char* BlockName(const Format2Block& block) { return block.keysFlag == 'N' ? "keyless" : "keyed"; }

TEST(BlockSafety, EveryTruncatedBlockIsRefusedWhole) {
  for (const Format2Block& block : WholeBlocks()) {
    SCOPED_TRACE(BlockName(block));
    for (const Order& order : kOrders) {
      const std::string whole = WriteFormat2Block(block, order.order);
      for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(std::string(order.name) + " cut at " + std::to_string(size));
        FastArray store;
        const LargestAllocation largest;
        ReadInto(store, whole.substr(0, size), order.code);
        EXPECT_LE(largest.Bytes(), AllowedAllocation(size));
        EXPECT_TRUE(HoldsNothing(store));
        EXPECT_EQ(Lookup(store, "abc"), std::nullopt);
      }
      FastArray store;
      ReadInto(store, whole, order.code);
      EXPECT_EQ(store.EntryCount(), block.entries.size()) << order.name;
    }
  }
}

struct AbsurdCase {
  const char* name;
  Format2Block block;
};
void PrintTo(const AbsurdCase& c, std::ostream* out) { *out << c.name; }

std::vector<AbsurdCase> AbsurdCases() {
  const std::vector<Format2Entry> entries{kAbc, kHello};
  const std::vector<Format2Bucket> buckets{{463, {0}}, {229, {1}}};
  return {
      {"CountOfFourGiga", {.entries = entries, .count = 0xFFFFFFFF}},
      {"CountJustBeyondTheInput", {.entries = entries, .count = 40}},
      {"KeylessCountBeyondTheInput", {.keysFlag = 'N', .entries = entries, .count = 0x10000000}},
      {"KeyAreaBeyondTheInput", {.entries = entries, .keyAreaSize = 0xFFFFFFFF}},
      {"ValueAreaBeyondTheInput", {.entries = entries, .valueAreaSize = 0x7FFFFFFF}},
      {"BucketCountBeyondTheInput", {.entries = entries, .buckets = buckets, .bucketCount = 0xFFFFFFFF}},
      {"BucketSizeBeyondTheInput",
       {.entries = entries, .buckets = std::vector<Format2Bucket>{{463, {0}, 0x40000000}, {229, {1}}}}},
      {"BucketSizesAddingPast32Bits",
       {.entries = entries,
        .buckets = std::vector<Format2Bucket>{{463, {0}, 0xFFFFFFFF}, {229, {1}, 0xFFFFFFFF}}}},
      {"ExtraCountBeyondTheInput", {.entries = entries, .extras = {{0, u"e"}}, .extraCount = 0xFFFFFFFF}},
      {"ExtraAreaBeyondTheInput", {.entries = entries, .extras = {{0, u"e"}}, .extraAreaSize = 0xFFFFFFF0}},
      {"ExtraCountWithoutExtras", {.entries = entries, .extraCount = 1}},
  };
}

class AbsurdBlockTest : public testing::TestWithParam<std::tuple<AbsurdCase, Order>> {};

TEST_P(AbsurdBlockTest, RefusedWholeWithoutAllocatingByTheClaim) {
  const auto& [c, order] = GetParam();
  const std::string bytes = WriteFormat2Block(c.block, order.order);
  FastArray store;
  const LargestAllocation largest;
  ReadInto(store, bytes, order.code);
  EXPECT_LE(largest.Bytes(), AllowedAllocation(bytes.size()));
  EXPECT_TRUE(HoldsNothing(store));
  EXPECT_EQ(Lookup(store, "abc"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbsurdBlockTest, testing::Combine(testing::ValuesIn(AbsurdCases()), testing::ValuesIn(kOrders)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A refused block leaves the lists of a block read before it as they were.
TEST(BlockSafety, RefusedBlockLeavesTheIndexUntouched) {
  FastArray store;
  ReadInto(store, WriteFormat2Block({.entries = {kAbc}}, std::endian::little), 1);
  const std::string second = WriteFormat2Block({.entries = {kAbc, kHello}, .extras = {{0, u"note"}}}, std::endian::little);
  ReadInto(store, second.substr(0, second.size() - 1), 1);
  EXPECT_EQ(store.BlockCount(), 1u);
  EXPECT_EQ(store.Bucket(463).count, 1u);
  EXPECT_EQ(store.Bucket(229).count, 0u);
  EXPECT_EQ(Lookup(store, "abc"), u"Alpha");
}

// Reads forward only and cannot tell its size.
class ForwardOnlyBuffer : public std::streambuf {
 public:
  explicit ForwardOnlyBuffer(std::string bytes) : bytes(std::move(bytes)) {
    setg(this->bytes.data(), this->bytes.data(), this->bytes.data() + this->bytes.size());
  }

 private:
  std::string bytes;
};

TEST(BlockSafety, StreamsThatCannotBeMeasuredAreRefused) {
  const std::string bytes = WriteFormat2Block({.entries = {kAbc}}, std::endian::little);
  ForwardOnlyBuffer forwardOnly(bytes);
  std::istream unseekable(&forwardOnly);
  std::istringstream failed(bytes);
  failed.setstate(std::ios::failbit);

  for (std::istream* input : {static_cast<std::istream*>(nullptr), &unseekable, static_cast<std::istream*>(&failed)}) {
    SCOPED_TRACE(input == nullptr ? "no stream" : input == &unseekable ? "forward only" : "failed");
    FastArray store;
    store.GrowBlocks();
    FastArray::Block record;
    EXPECT_EQ(record.Read(input, store), -1);
    EXPECT_EQ(store.Read(input, 0, 1), 0);
    EXPECT_TRUE(HoldsNothing(store));
  }
}

// The reader consumes exactly one block: what follows it stays in the stream.
TEST(BlockRead, StopsRightAfterTheBlock) {
  for (const Format2Block& block : WholeBlocks()) {
    SCOPED_TRACE(BlockName(block));
    for (const Order& order : kOrders) {
      SCOPED_TRACE(order.name);
      std::istringstream input(WriteFormat2Block(block, order.order) + "TAIL");
      FastArray store;
      ASSERT_EQ(store.Read(&input, 0, order.code), 0);
      EXPECT_EQ(store.EntryCount(), block.entries.size());
      std::string rest;
      std::getline(input, rest);
      EXPECT_EQ(rest, "TAIL");
    }
  }
}

}  // namespace
}  // namespace quillon_private
