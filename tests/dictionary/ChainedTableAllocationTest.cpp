// Changes to the chained table with each of their allocations failing in turn: a change either
// happens whole or throws std::bad_alloc and leaves every chain, and every lookup, as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/DictionaryTable.h"
#include "dictionary/HashTable.h"
#include "dictionary/KeyHash.h"
#include "tests/dictionary/LoadedTable.h"
#include "tests/robustness/AllocationHooks.h"
#include "tests/support/Utf16.h"

namespace quillon_private {
namespace {

using lingora::test::AllocationFailure;

// Every chain, head first, as key=value texts; a table without entries gives an empty list.
std::vector<std::string> Chains(const DictionaryTable& table) {
  std::vector<std::string> chains;
  for (std::uint32_t bucket = 0; bucket < kBucketCount; ++bucket) {
    std::string chain;
    for (const HashItem* item = table.BucketHead(bucket); item != nullptr; item = item->next) {
      const auto& entry = static_cast<const DictionaryEntry&>(*item);
      const std::u16string value = quillon_test::Units(entry.Value());
      chain += std::string(quillon_test::KeyText(entry)) + '=' + lingora::test::Utf8(value) + ' ';
    }
    if (!chain.empty()) chains.push_back(std::to_string(bucket) + ": " + chain);
  }
  return chains;
}

// Keys the cases store, and two that none does ("@[" shares bucket 97 with "a").
const std::vector<std::string> kProbes = {"a", "@[", "k0", "k5", "k12", "k13", "", "missing"};

void ExpectLookupsAsWalks(DictionaryTable& table) {
  for (const std::string& key : kProbes) quillon_test::ExpectFindAsAWalk(table, key);
}

std::unique_ptr<DictionaryEntry> Entry(std::string_view key, std::u16string_view value) {
  const ByteRunKey borrowed(key.data(), static_cast<std::uint32_t>(key.size()), false);
  return DictionaryEntry::Make(borrowed, value.data(), static_cast<std::uint32_t>(value.size()));
}

struct ChangeCase {
  const char* name;
  std::function<void(DictionaryTable&)> prepare;  // runs without failures
  // The change under test; the entry, when one is inserted, is made before allocations may fail.
  std::function<std::function<void(DictionaryTable&)>()> make;
};

void InsertKeys(DictionaryTable& table, int count) {
  for (int i = 0; i < count; ++i) table.Insert(Entry("k" + std::to_string(i), u"v"));
}

// Inserting an entry made now, once.
std::function<void(DictionaryTable&)> Inserting(std::string_view key, std::u16string_view value) {
  auto made = std::make_shared<std::unique_ptr<DictionaryEntry>>(Entry(key, value));
  return [made](DictionaryTable& table) { table.Insert(std::move(*made)); };
}

const ChangeCase kChanges[] = {
    // The first entry of a table makes its chains.
    {"FirstInsert", [](DictionaryTable&) {}, [] { return Inserting("a", u"first"); }},
    {"FirstTextLine", [](DictionaryTable&) {},
     [] { return std::function<void(DictionaryTable&)>([](DictionaryTable& t) { t.ParseLine(u"a=first"); }); }},
    // Twelve keys fill the index as far as it may go: the thirteenth makes it grow.
    {"InsertGrowingTheIndex", [](DictionaryTable& t) { InsertKeys(t, 12); }, [] { return Inserting("k12", u"x"); }},
    {"TextLineReplacingADefinition", [](DictionaryTable& t) { t.ParseLine(u"a=old"); t.ParseLine(u"@[=other"); },
     [] { return std::function<void(DictionaryTable&)>([](DictionaryTable& t) { t.ParseLine(u"a=new"); }); }},
};

class ChainedTableAllocationTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChainedTableAllocationTest, FailingChangeLeavesTheTableAsItWas) {
  const ChangeCase& change = GetParam();
  std::vector<std::string> whole;
  {
    DictionaryTable table;
    change.prepare(table);
    change.make()(table);
    whole = Chains(table);
  }
  bool anyFailed = false;
  for (std::uint64_t k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "allocation " << k << " fails");
    DictionaryTable table;
    change.prepare(table);
    const std::vector<std::string> before = Chains(table);
    const std::function<void(DictionaryTable&)> apply = change.make();
    bool threw = false;
    AllocationFailure::Arm(k, AllocationFailure::Mode::kOnce);
    try {
      apply(table);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    const bool failed = AllocationFailure::Failed();
    AllocationFailure::Disarm();
    if (!failed) break;  // every allocation of the change has been made to fail
    anyFailed = true;
    EXPECT_EQ(Chains(table), threw ? before : whole);
    ExpectLookupsAsWalks(table);
    if (threw) {
      // The table stays usable: the same change succeeds once memory is back.
      change.make()(table);
      EXPECT_EQ(Chains(table), whole);
      ExpectLookupsAsWalks(table);
    }
    if (testing::Test::HasFailure()) return;
  }
  EXPECT_TRUE(anyFailed) << "the change allocates nothing";
}

INSTANTIATE_TEST_SUITE_P(Changes, ChainedTableAllocationTest, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon_private
