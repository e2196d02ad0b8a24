// Loading a dictionary table from bytes and reading back what it stored, for the dictionary tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "dictionary/DictionaryTable.h"
#include "dictionary/KeyHash.h"
#include "tests/dictionary/ValueUnits.h"

namespace quillon_test {

inline std::unique_ptr<quillon_private::DictionaryTable> LoadTable(const std::string& file) {
  auto table = std::make_unique<quillon_private::DictionaryTable>();
  std::istringstream input(file);
  table->Load(&input);
  return table;
}

// The key's bytes as text.
inline std::string_view KeyText(const quillon_private::ByteRunKey& key) {
  return {reinterpret_cast<const char*>(key.Bytes()), key.Length()};
}

// The stored value of the key made of exactly these bytes, or nullopt when the chained table has none.
inline std::optional<std::u16string> ValueOf(quillon_private::DictionaryTable& table, std::string_view key) {
  const quillon_private::ByteRunKey probe(key.data(), static_cast<std::uint32_t>(key.size()), false);
  const quillon_private::DictionaryEntry* entry = table.Find(probe);
  if (entry == nullptr) return std::nullopt;
  return Units(entry->Value());
}

// Entries in all chains of the chained table.
inline std::size_t EntryCount(const quillon_private::DictionaryTable& table) {
  std::size_t count = 0;
  for (std::uint32_t bucket = 0; bucket < quillon_private::kBucketCount; ++bucket) {
    for (const quillon_private::HashItem* item = table.BucketHead(bucket); item != nullptr; item = item->next) {
      ++count;
    }
  }
  return count;
}

// Where a walk of the key's chain stops, as Find and Remove are defined: the first entry with exactly
// these bytes, and the item before it (the chain's last item when none matches, null at the head).
struct ChainWalk {
  std::uint32_t bucket;
  const quillon_private::HashItem* found;
  const quillon_private::HashItem* previous;
};

inline ChainWalk WalkChain(const quillon_private::DictionaryTable& table, std::string_view key) {
  const std::uint32_t bucket = quillon_private::HashKeyBytes(key.data(), key.size());
  const quillon_private::HashItem* previous = nullptr;
  for (const quillon_private::HashItem* item = table.BucketHead(bucket); item != nullptr; item = item->next) {
    const auto& entry = static_cast<const quillon_private::DictionaryEntry&>(*item);
    if (KeyText(entry) == key) {
      return {bucket, item, previous};
    }
    previous = item;
  }
  return {bucket, nullptr, previous};
}

// Find gives what the walk gives and leaves the search cursor where the walk would.
inline void ExpectFindAsAWalk(quillon_private::DictionaryTable& table, std::string_view key) {
  SCOPED_TRACE(testing::Message() << "key \"" << key << "\"");
  const ChainWalk walk = WalkChain(table, key);
  const quillon_private::ByteRunKey probe(key.data(), static_cast<std::uint32_t>(key.size()), false);
  EXPECT_EQ(table.Find(probe), walk.found);
  EXPECT_EQ(table.LastBucket(), walk.bucket);
  EXPECT_EQ(table.Previous(), walk.previous);
}

}  // namespace quillon_test
