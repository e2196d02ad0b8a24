// Loading a dictionary table from bytes and reading back what it stored, for the dictionary tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "dictionary/DictionaryTable.h"

namespace quillon_test {

inline std::unique_ptr<quillon_private::DictionaryTable> LoadTable(const std::string& file) {
  auto table = std::make_unique<quillon_private::DictionaryTable>();
  std::istringstream input(file);
  table->Load(&input);
  return table;
}

inline std::u16string Units(const quillon_private::GlossanStringImpl& value) {
  return value.Length() == 0 ? std::u16string() : std::u16string(value.Data(), value.Length());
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

}  // namespace quillon_test
