#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/DictionaryTable.h"
#include "dictionary/HashTable.h"
#include "dictionary/IndexHash.h"
#include "dictionary/KeyHash.h"
#include "tests/dictionary/LoadedTable.h"
#include "tests/support/Utf16.h"

namespace quillon_private {
namespace {

ByteRunKey Key(std::string_view bytes) {
  return ByteRunKey(bytes.data(), static_cast<std::uint32_t>(bytes.size()), false);
}

std::uint32_t Bucket(std::string_view bytes) { return Key(bytes).Hash(kBucketCount); }

using quillon_test::Units;

std::unique_ptr<DictionaryEntry> Entry(std::string_view key, std::u16string_view value) {
  return std::make_unique<DictionaryEntry>(Key(key), value.data(), static_cast<std::uint32_t>(value.size()));
}

// --- the hash ---

TEST(KeyHash, WorkedValues) {
  struct Case {
    std::string_view key;
    std::uint32_t bucket;
  };
  constexpr Case kCases[] = {
      {"abc", 463}, {"abcdefghij", 808}, {"abcdefghijk", 438}, {"", 0},
      {"\xFF", 255},  // bytes count as unsigned
      {"a", 97},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Bucket(c.key), c.bucket) << c.key;
    EXPECT_EQ(HashKeyBytes(c.key.data(), c.key.size()), c.bucket) << c.key;
  }
}

TEST(KeyHash, SamplesEveryStepthByteAndNoMoreThanNine) {
  struct Case {
    std::size_t length;
    std::size_t step;  // bytes 0, step, 2 * step, ... count; no other byte does
  };
  constexpr Case kCases[] = {{1, 1}, {9, 1}, {10, 2}, {11, 2}, {14, 2}, {49, 9}, {50, 10}, {1000, 200}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    const std::string key(c.length, 'k');
    const std::uint32_t bucket = Bucket(key);
    std::size_t sampled = 0;
    for (std::size_t i = 0; i < c.length; ++i) {
      std::string changed = key;
      changed[i] = 'z';
      const bool counts = i % c.step == 0;
      sampled += counts;
      EXPECT_EQ(Bucket(changed) != bucket, counts) << "byte " << i;
    }
    EXPECT_LE(sampled, 9u);
  }
}

TEST(KeyHash, StaysBelowTheModulus) {
  const std::string key = "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
  for (std::uint32_t modulus : {1u, 2u, 7u, 1021u, 65521u}) {
    EXPECT_LT(HashKeyBytes(key.data(), key.size(), modulus), modulus);
  }
  EXPECT_EQ(HashKeyBytes(key.data(), key.size(), 1), 0u);
}

// A slip in a rotation or a constant would leave every lookup right and the index hash weak, so the
// published SipHash-1-3 values pin it: key bytes 00..0f, message bytes 00..(length - 1).
TEST(IndexHash, MatchesThePublishedSipHash13Values) {
  struct Case {
    std::size_t length;
    std::uint64_t hash;
  };
  constexpr Case kCases[] = {
      {0, 0xABAC0158050FC4DCull},  {1, 0xC9F49BF37D57CA93ull},  {7, 0xD3927D989BB11140ull},
      {8, 0x369095118D299A8Eull},  {15, 0xD320D86D2A519956ull}, {16, 0xCC4FDD1A7D908B66ull},
      {63, 0x9D199062B7BBB3A8ull},
  };
  const IndexHashKey key{0x0706050403020100ull, 0x0F0E0D0C0B0A0908ull};
  unsigned char message[64];
  for (std::size_t i = 0; i < sizeof message; ++i) message[i] = static_cast<unsigned char>(i);
  for (const Case& c : kCases) EXPECT_EQ(SipHash13(key, message, c.length), c.hash) << c.length;
}

// A random source failing unseen, or the index hashing under a fixed secret, would give every
// process one hash that keys can be chosen against.
TEST(IndexHash, HashesUnderASecretDrawnAtRandom) {
  const IndexHashKey first = DrawIndexHashKey();
  const IndexHashKey second = DrawIndexHashKey();
  EXPECT_FALSE(first.k0 == second.k0 && first.k1 == second.k1);

  const std::string_view keys[] = {"/Viewer/Dialog_17/Button_Label_3", "abc"};
  int sameAsUnkeyed = 0;
  for (std::string_view key : keys) {
    const std::uint64_t unkeyed = SipHash13(IndexHashKey{}, key.data(), key.size());
    sameAsUnkeyed += WholeKeyHash(key.data(), key.size()) == static_cast<std::uint32_t>(unkeyed);
  }
  EXPECT_LT(sameAsUnkeyed, 2);  // one chance in 2^32 each
}

// --- keys ---

TEST(ByteRunKey, BorrowsOrOwnsItsBytes) {
  std::string bytes = "key";
  const ByteRunKey borrowing(bytes.data(), 3, false);
  const ByteRunKey owning(bytes.data(), 3, true);
  EXPECT_FALSE(borrowing.Owns());
  EXPECT_EQ(borrowing.Bytes(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  EXPECT_TRUE(owning.Owns());
  EXPECT_NE(owning.Bytes(), borrowing.Bytes());

  const ByteRunKey empty("ignored", 0, true);
  EXPECT_EQ(empty.Bytes(), nullptr);
  EXPECT_EQ(empty.Length(), 0u);
}

TEST(ByteRunKey, CopyOfABorrowingKeyOwnsItsBytes) {
  auto bytes = std::make_unique<std::string>("borrowed");
  const ByteRunKey borrowing(bytes->data(), 8, false);
  const ByteRunKey copy(borrowing);
  EXPECT_TRUE(copy.Owns());
  EXPECT_EQ(copy.next, nullptr);
  bytes.reset();
  EXPECT_TRUE(copy.Equals(Key("borrowed")));
  EXPECT_EQ(copy.Hash(kBucketCount), Bucket("borrowed"));
}

TEST(ByteRunKey, EqualsComparesBytesExactly) {
  struct Case {
    std::string_view a;
    std::string_view b;
    bool equal;
  };
  constexpr Case kCases[] = {
      {"", "", true},       {"", "a", false},         {"key", "key", true}, {"key", "Key", false},
      {"key", "keys", false}, {"ke", "key", false},   {std::string_view("a\0b", 3), std::string_view("a\0c", 3), false},
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " vs " + ::testing::PrintToString(c.b));
    EXPECT_EQ(Key(c.a).Equals(Key(c.b)), c.equal);
    EXPECT_EQ(Key(c.b).Equals(Key(c.a)), c.equal);
  }
}

// --- entries ---

TEST(DictionaryEntry, TextConstructorExpandsAndOwnsItsKey) {
  std::string keyBytes = "greeting";
  const DictionaryEntry entry(ByteRunKey(keyBytes.data(), 8, false), u"a\\nb#{amp}", 10);
  keyBytes.assign("xxxxxxxx");
  EXPECT_TRUE(entry.Owns());
  EXPECT_TRUE(entry.Equals(Key("greeting")));
  EXPECT_EQ(Units(entry.Value()), u"a\nb&");
}

TEST(DictionaryEntry, ValueConstructorTakesTheValueAsItIs) {
  const GlossanStringImpl stored(u"a\\n#{amp}", 9);
  const DictionaryEntry entry(Key("k"), stored);
  EXPECT_TRUE(entry.Value().SharesWith(stored));
}

// The loaders' entries keep their key bytes inside their own allocation: the same key and value as the
// constructors give, kept when the borrowed bytes change, for every key length (the empty key too).
TEST(DictionaryEntry, MadeEntriesHoldTheirKeyInside) {
  const GlossanStringImpl stored(u"v", 1);
  for (const std::string_view source : {std::string_view(""), std::string_view("k"),
                                        std::string_view("/Viewer/Dialog_17/Button_Label_3")}) {
    SCOPED_TRACE(source);
    std::string keyBytes(source);
    const ByteRunKey borrowed(keyBytes.data(), static_cast<std::uint32_t>(keyBytes.size()), false);
    const std::unique_ptr<DictionaryEntry> text = DictionaryEntry::Make(borrowed, u"a\\nb", 4);
    const std::unique_ptr<DictionaryEntry> binary = DictionaryEntry::Make(borrowed, stored);
    keyBytes.assign(keyBytes.size(), 'x');
    for (const DictionaryEntry* entry : {text.get(), binary.get()}) {
      SCOPED_TRACE(entry == text.get() ? "text" : "binary");
      EXPECT_EQ(entry->Owns(), !source.empty());
      EXPECT_TRUE(entry->Equals(Key(source)));
      EXPECT_EQ(entry->Hash(kBucketCount), Bucket(source));
    }
    EXPECT_EQ(Units(text->Value()), u"a\nb");
    EXPECT_TRUE(binary->Value().SharesWith(stored));
  }
}

TEST(DictionaryEntry, ValueOutlivesItsEntry) {
  GlossanStringImpl kept;
  {
    const std::unique_ptr<DictionaryEntry> entry = Entry("k", u"kept value");
    kept = entry->Value();
  }
  EXPECT_EQ(Units(kept), u"kept value");
}

// --- writing items back ---

using lingora::test::Utf16LE;

struct Written {
  std::string bytes;
  std::uint32_t result;
};

template <typename WriteCall>
Written Capture(WriteCall write) {
  std::ostringstream out;
  const std::uint32_t result = write(out);
  return {out.str(), result};
}

TEST(HashItemWrite, KeyWritesItsBytesOrQuotedText) {
  const ByteRunKey key = Key("k\xE9");
  const Written binary = Capture([&](std::ostream& out) { return key.Write(out, true, nullptr); });
  EXPECT_EQ(binary.bytes, "k\xE9");
  EXPECT_EQ(binary.result, 2u);

  const Written text = Capture([&](std::ostream& out) { return key.Write(out, false, nullptr); });
  EXPECT_EQ(text.bytes, Utf16LE(u"\"k\u00E9="));  // each byte one unit
  EXPECT_EQ(text.result, 0u);

  // A key inherits WriteKey and WriteSwapped, which write the whole item.
  EXPECT_EQ(Capture([&](std::ostream& out) { return key.WriteKey(out, true, nullptr); }).bytes, "k\xE9");
  EXPECT_EQ(Capture([&](std::ostream& out) { return key.WriteSwapped(out, true, nullptr, 0); }).bytes,
            "k\xE9");

  for (const bool binaryMode : {true, false}) {
    SCOPED_TRACE(binaryMode ? "binary" : "text");
    const Written none = Capture([&](std::ostream& out) { return Key("").Write(out, binaryMode, nullptr); });
    EXPECT_EQ(none.bytes, "");
    EXPECT_EQ(none.result, 0u);
  }
}

TEST(HashItemWrite, EntryWritesKeyAndValue) {
  constexpr std::int32_t kUtf8 = 1;
  constexpr std::int32_t kAnsi = 0;
  const DictionaryEntry entry(Key("k"), GlossanStringImpl(u"\"\u00E9\n\r\t", 5));
  struct Case {
    const char* name;
    bool binary;
    const std::int32_t* selector;
    std::string bytes;
    std::uint32_t result;
  };
  const Case kCases[] = {
      {"Text", false, nullptr, Utf16LE(u"\"k=\\\"\u00E9\\n\\r\t\"\r\n"), 0},
      {"TextIgnoresSelector", false, &kUtf8, Utf16LE(u"\"k=\\\"\u00E9\\n\\r\t\"\r\n"), 0},
      {"BinaryUnits", true, nullptr, "k" + Utf16LE(u"\"\u00E9\n\r\t"), 11},
      {"BinaryUtf8", true, &kUtf8, "k\"\xC3\xA9\n\r\t", 7},
      {"BinaryAnsi", true, &kAnsi, "k\"\xE9\n\r\t", 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Written whole = Capture([&](std::ostream& out) { return entry.Write(out, c.binary, c.selector); });
    EXPECT_EQ(whole.bytes, c.bytes);
    EXPECT_EQ(whole.result, c.result);
    const Written key = Capture([&](std::ostream& out) { return entry.WriteKey(out, c.binary, c.selector); });
    EXPECT_EQ(key.bytes, c.binary ? "k" : Utf16LE(u"\"k="));
    const Written value = Capture([&](std::ostream& out) { return entry.WriteValue(out, c.binary, c.selector); });
    EXPECT_EQ(key.bytes + value.bytes, whole.bytes);
    EXPECT_EQ(key.result + value.result, whole.result);
  }
}

TEST(HashItemWrite, EntryWritesSwappedUnitsOnlyForByteOrderZero) {
  const unsigned char oddBytes[] = {0x41, 0x00, 0xE9, 0x20, 0x7F};
  const DictionaryEntry entry(Key("k"), GlossanStringImpl(oddBytes, 5));
  const Written swapped = Capture([&](std::ostream& out) { return entry.WriteSwapped(out, true, nullptr, 0); });
  EXPECT_EQ(swapped.bytes, std::string("\x00\x41\x20\xE9\x7F", 5));  // the odd last byte as it is
  EXPECT_EQ(swapped.result, 5u);

  const Written kept = Capture([&](std::ostream& out) { return entry.WriteSwapped(out, true, nullptr, 1); });
  EXPECT_EQ(kept.bytes, std::string(reinterpret_cast<const char*>(oddBytes), 5));
  EXPECT_EQ(kept.result, 5u);

  const DictionaryEntry text(Key("k"), GlossanStringImpl(u"v\n", 2));
  EXPECT_EQ(Capture([&](std::ostream& out) { return text.WriteSwapped(out, false, nullptr, 0); }).bytes,
            Utf16LE(u"v\\n\"\r\n"));
}

TEST(HashItemWrite, ValueOfNoWholeUnitConvertsToNothing) {
  // One byte is not empty, yet it holds no unit: a code page gets nothing to convert.
  const unsigned char one[] = {0x41};
  const DictionaryEntry entry(Key("k"), GlossanStringImpl(one, 1));
  constexpr std::int32_t kUtf8 = 1;
  const Written written = Capture([&](std::ostream& out) { return entry.WriteValue(out, true, &kUtf8); });
  EXPECT_EQ(written.bytes, "");
  EXPECT_EQ(written.result, 0u);
}

// --- the chained table ---

// Records its own destruction, so that tests can see what the table deletes.
class TrackedEntry : public DictionaryEntry {
 public:
  TrackedEntry(std::string_view key, std::vector<std::string>* deleted)
      : DictionaryEntry(Key(key), u"v", 1), deleted(deleted), name(key) {}
  ~TrackedEntry() override { deleted->push_back(name); }

 private:
  std::vector<std::string>* deleted;
  std::string name;
};

// Keys of the first chain share bucket 97: "a" is 97, "!>" is 33 * 32 + 62 = 1118 = 1021 + 97, and
// "@[" is 64 * 32 + 91 = 2139 = 2 * 1021 + 97.
class ChainedTableTest : public testing::Test {
 protected:
  static constexpr std::uint32_t kSharedBucket = 97;

  void SetUp() override {
    for (const char* key : {"a", "!>", "@["}) ASSERT_EQ(Bucket(key), kSharedBucket) << key;
  }

  // The keys of a chain, head first.
  std::vector<std::string> Chain(std::uint32_t bucket) const {
    std::vector<std::string> keys;
    for (const HashItem* item = table.BucketHead(bucket); item != nullptr; item = item->next) {
      keys.emplace_back(quillon_test::KeyText(static_cast<const DictionaryEntry&>(*item)));
    }
    return keys;
  }

  void InsertAll(std::initializer_list<const char*> keys) {
    for (const char* key : keys) table.Insert(Entry(key, u"value of " + std::u16string(key, key + std::strlen(key))));
  }

  DictionaryTable table;
};

TEST_F(ChainedTableTest, InsertPutsEachEntryAtTheHeadOfItsChain) {
  InsertAll({"a", "!>", "@[", "abc"});
  EXPECT_EQ(Chain(kSharedBucket), (std::vector<std::string>{"@[", "!>", "a"}));
  EXPECT_EQ(Chain(463), std::vector<std::string>{"abc"});
  for (const char* key : {"a", "!>", "@[", "abc"}) {
    SCOPED_TRACE(key);
    const DictionaryEntry* found = table.Find(Key(key));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->Equals(Key(key)));
  }
  EXPECT_EQ(table.Find(Key("b")), nullptr);
  EXPECT_EQ(table.Find(Key("A")), nullptr);  // keys are case-sensitive
}

TEST_F(ChainedTableTest, EmptyKeyIsStoredAndFoundInBucketZero) {
  table.Insert(Entry("", u"empty key"));
  EXPECT_EQ(Chain(0), std::vector<std::string>{""});
  const DictionaryEntry* found = table.Find(Key(""));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Units(found->Value()), u"empty key");
  EXPECT_EQ(table.Find(Key(std::string_view("\0", 1))), nullptr);
}

TEST_F(ChainedTableTest, NewerEqualKeyHidesTheOlderUntilRemoved) {
  table.Insert(Entry("a", u"old"));
  table.Insert(Entry("!>", u"other"));
  table.Insert(Entry("a", u"new"));
  EXPECT_EQ(Chain(kSharedBucket), (std::vector<std::string>{"a", "!>", "a"}));
  EXPECT_EQ(Units(table.Find(Key("a"))->Value()), u"new");

  const std::unique_ptr<DictionaryEntry> removed = table.Remove(Key("a"));
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(Units(removed->Value()), u"new");
  EXPECT_EQ(removed->next, nullptr);
  EXPECT_EQ(Units(table.Find(Key("a"))->Value()), u"old");
}

TEST_F(ChainedTableTest, RemoveUnlinksFromAnyPlaceInTheChain) {
  struct Case {
    const char* removed;
    std::vector<std::string> left;
  };
  const Case kCases[] = {
      {"@[", {"!>", "a"}},  // the head: its successor becomes the head
      {"!>", {"@[", "a"}},  // the middle
      {"a", {"@[", "!>"}},  // the tail
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.removed);
    table.ClearTable();
    InsertAll({"a", "!>", "@["});
    // A search of another bucket first: Remove must not rely on an earlier cursor.
    table.Find(Key("abc"));
    const std::unique_ptr<DictionaryEntry> removed = table.Remove(Key(c.removed));
    ASSERT_NE(removed, nullptr);
    EXPECT_TRUE(removed->Equals(Key(c.removed)));
    EXPECT_EQ(Chain(kSharedBucket), c.left);
    EXPECT_EQ(table.Find(Key(c.removed)), nullptr);
  }
}

TEST_F(ChainedTableTest, RemoveOfAMissingKeyChangesNothing) {
  InsertAll({"a", "!>"});
  EXPECT_EQ(table.Remove(Key("@[")), nullptr);  // same bucket, not stored
  EXPECT_EQ(table.Remove(Key("zz")), nullptr);
  EXPECT_EQ(Chain(kSharedBucket), (std::vector<std::string>{"!>", "a"}));
}

TEST_F(ChainedTableTest, ReplacingADefinitionLeavesTheLastAtTheHead) {
  InsertAll({"a", "!>"});
  table.Remove(Key("a")).reset();
  table.Insert(Entry("a", u"second"));
  EXPECT_EQ(Chain(kSharedBucket), (std::vector<std::string>{"a", "!>"}));
  EXPECT_EQ(Units(table.Find(Key("a"))->Value()), u"second");
}

TEST_F(ChainedTableTest, ClearTableDeletesEveryItemThroughItsDestructor) {
  std::vector<std::string> deleted;
  for (const char* key : {"a", "!>", "@[", "abc", ""}) table.Insert(std::make_unique<TrackedEntry>(key, &deleted));
  table.ClearTable();
  // Buckets in order, each chain from its head.
  EXPECT_EQ(deleted, (std::vector<std::string>{"", "@[", "!>", "a", "abc"}));
  for (std::uint32_t bucket : {0u, kSharedBucket, 463u}) EXPECT_EQ(table.BucketHead(bucket), nullptr) << bucket;
  EXPECT_EQ(table.Find(Key("a")), nullptr);
}

// Inserts, removals and lookups in random order, over keys that share buckets and keys defined more
// than once: each key is found, and the search cursor left, exactly as a walk of its chain gives.
// Few keys keep the index small, so its probe runs wrap around its end; many make it grow.
TEST_F(ChainedTableTest, EveryStepAgreesWithAWalkOfTheChains) {
  for (const int keyCount : {6, 200}) {
    SCOPED_TRACE(keyCount);
    table.ClearTable();
    std::vector<std::string> keys = {"a", "!>", "@[", "abc", "", "abcdefghij", "aXcdefghij"};
    std::mt19937 random(static_cast<unsigned>(keyCount));
    while (keys.size() < static_cast<std::size_t>(keyCount) + 7) {
      keys.push_back("k" + std::to_string(random() % 100000));
    }
    for (int step = 0; step < 3000; ++step) {
      const std::string& key = keys[random() % keys.size()];
      switch (random() % 3) {
        case 0:
          table.Insert(Entry(key, u"v"));
          break;
        case 1: {
          const quillon_test::ChainWalk walk = quillon_test::WalkChain(table, key);
          const std::unique_ptr<DictionaryEntry> removed = table.Remove(Key(key));
          ASSERT_EQ(removed.get(), walk.found) << key;
          EXPECT_EQ(table.Previous(), walk.previous) << key;
          break;
        }
        default:
          break;
      }
      quillon_test::ExpectFindAsAWalk(table, key);
      if (step % 8 == 0) {
        for (const std::string& probe : keys) quillon_test::ExpectFindAsAWalk(table, probe);
      }
      if (testing::Test::HasFailure()) return;
    }
  }
}

// A table that holds no chains yet (new, cleared after use, or initialised when filled) answers as
// one of 1021 null heads.
TEST(ChainedTable, TableWithoutEntriesActsAsAllNullHeads) {
  using Unlinked = std::vector<std::unique_ptr<DictionaryEntry>>;  // let go by the table, not deleted
  struct State {
    const char* name;
    Unlinked (*prepare)(DictionaryTable&);
  };
  const State kStates[] = {
      {"new", [](DictionaryTable&) { return Unlinked(); }},
      {"initialised", [](DictionaryTable& t) { t.InitTable(); return Unlinked(); }},
      {"cleared", [](DictionaryTable& t) { t.Insert(Entry("abc", u"v")); t.ClearTable(); return Unlinked(); }},
      // Keys sharing a bucket, one defined twice, the empty key: InitTable hands them all back.
      {"filled, then initialised",
       [](DictionaryTable& t) {
         std::vector<DictionaryEntry*> stored;
         for (const char* key : {"abc", "a", "!>", "abc", "", "abcdefghij"}) {
           stored.push_back(Entry(key, u"v").release());
           t.Insert(std::unique_ptr<DictionaryEntry>(stored.back()));
         }
         t.InitTable();
         return Unlinked(stored.begin(), stored.end());
       }},
  };
  for (const State& state : kStates) {
    SCOPED_TRACE(state.name);
    DictionaryTable table;
    const Unlinked unlinked = state.prepare(table);
    for (const char* key : {"abc", "", "a", "!>", "abcdefghij"}) {
      EXPECT_EQ(table.Find(Key(key)), nullptr) << key;
      EXPECT_EQ(table.LastBucket(), Bucket(key)) << key;
      EXPECT_EQ(table.Previous(), nullptr) << key;
      EXPECT_TRUE(table.Lookup(("$$$" + std::string(key)).c_str(), nullptr).IsEmpty()) << key;
      EXPECT_EQ(table.Remove(Key(key)), nullptr) << key;
      EXPECT_EQ(table.LastBucket(), Bucket(key)) << key;
    }
    for (std::uint32_t bucket = 0; bucket < kBucketCount; ++bucket) ASSERT_EQ(table.BucketHead(bucket), nullptr);
    // An entry inserted now is its chain's only item.
    table.Insert(Entry("a", u"again"));
    EXPECT_EQ(table.BucketHead(Bucket("a")), table.Find(Key("a")));
    EXPECT_EQ(table.BucketHead(Bucket("a"))->next, nullptr);
    table.ClearTable();
    table.Insert(Entry("abc", u"stored"));
    ASSERT_NE(table.Find(Key("abc")), nullptr);
    EXPECT_EQ(table.BucketHead(463), table.Find(Key("abc")));
  }
}

TEST(ChainedTable, ValuesOutliveTheTable) {
  GlossanStringImpl kept;
  {
    DictionaryTable table;
    table.Insert(Entry("k", u"still here"));
    kept = table.Find(Key("k"))->Value();
    EXPECT_TRUE(kept.SharesWith(table.Find(Key("k"))->Value()));
  }
  EXPECT_EQ(Units(kept), u"still here");
}

}  // namespace
}  // namespace quillon_private
