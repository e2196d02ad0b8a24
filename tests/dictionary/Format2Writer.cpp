#include "tests/dictionary/Format2Writer.h"

#include <map>

#include "tests/dictionary/DictionaryFileWriter.h"

namespace quillon_test {
namespace {

void Units(ByteWriter& out, std::u16string_view units) {
  for (const char16_t unit : units) out.U16(unit);
}

std::vector<Format2Bucket> BucketsByHash(const std::vector<Format2Entry>& entries) {
  std::map<std::uint16_t, Format2Bucket> byHash;
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const std::uint16_t hash = BucketOf(entries[i].key);
    Format2Bucket& bucket = byHash[hash];
    bucket.number = hash;
    bucket.entries.push_back(i);
  }
  std::vector<Format2Bucket> buckets;
  for (auto& [hash, bucket] : byHash) buckets.push_back(std::move(bucket));
  return buckets;
}

}  // namespace

std::string WriteFormat2Block(const Format2Block& block, std::endian order) {
  const bool keys = block.keysFlag != 'N';
  const auto entryCount = static_cast<std::uint32_t>(block.entries.size());
  std::uint32_t live = 0;
  std::string keyArea;
  std::u16string valueArea;
  std::vector<std::uint32_t> keyOffsets, valueOffsets;
  for (const Format2Entry& entry : block.entries) {
    if (!keys || !entry.key.empty()) ++live;
    keyOffsets.push_back(static_cast<std::uint32_t>(keyArea.size()));
    keyArea += entry.key;
    valueOffsets.push_back(static_cast<std::uint32_t>(2 * valueArea.size()));
    valueArea += entry.value;
  }
  const std::vector<Format2Bucket> buckets = block.buckets.value_or(BucketsByHash(block.entries));

  ByteWriter out(order);
  out.U32(block.base);
  out.U8(block.keysFlag);
  out.U32(block.count.value_or(entryCount));
  out.U32(block.live.value_or(live));
  out.U32(block.bucketCount.value_or(keys ? static_cast<std::uint32_t>(buckets.size()) : 0));
  if (keys) out.U32(block.keyAreaSize.value_or(static_cast<std::uint32_t>(keyArea.size())));
  out.U32(block.valueAreaSize.value_or(static_cast<std::uint32_t>(2 * valueArea.size() + block.valueAreaTail.size())));
  if (keys) {
    for (std::uint32_t i = 0; i < entryCount; ++i) out.U32(block.entries[i].keyOffset.value_or(keyOffsets[i]));
    for (const Format2Entry& entry : block.entries) {
      out.U16(entry.keyLength.value_or(static_cast<std::uint16_t>(entry.key.size())));
    }
  }
  for (std::uint32_t i = 0; i < entryCount; ++i) out.U32(block.entries[i].valueOffset.value_or(valueOffsets[i]));
  for (const Format2Entry& entry : block.entries) {
    out.U16(entry.valueLength.value_or(static_cast<std::uint16_t>(2 * entry.value.size())));
  }
  if (keys) out.Bytes(keyArea);
  Units(out, valueArea);
  out.Bytes(block.valueAreaTail);
  if (keys) {
    for (const Format2Bucket& bucket : buckets) out.U16(bucket.number);
    for (const Format2Bucket& bucket : buckets) {
      out.U32(bucket.size.value_or(static_cast<std::uint32_t>(bucket.entries.size())));
    }
    for (const Format2Bucket& bucket : buckets) {
      for (const std::uint32_t entry : bucket.entries) out.U32(entry);
    }
  }

  out.U32(block.extraCount.value_or(static_cast<std::uint32_t>(block.extras.size())));
  if (!block.extras.empty() || block.extraCount.value_or(0) != 0) {
    std::u16string extraArea;
    std::vector<std::uint32_t> extraOffsets;
    for (const Format2Extra& extra : block.extras) {
      extraOffsets.push_back(static_cast<std::uint32_t>(2 * extraArea.size()));
      extraArea += extra.text;
    }
    out.U32(block.extraAreaSize.value_or(static_cast<std::uint32_t>(2 * extraArea.size())));
    for (const Format2Extra& extra : block.extras) out.U32(extra.owner);
    for (const std::uint32_t offset : extraOffsets) out.U32(offset);
    for (const Format2Extra& extra : block.extras) out.U16(static_cast<std::uint16_t>(2 * extra.text.size()));
    Units(out, extraArea);
  }
  return out.Data();
}

std::string WriteFormat2File(const Format2File& file) {
  const std::endian order = file.minor >= 1 && (file.byteOrderByte & 1) != 0 ? std::endian::big : std::endian::little;
  ByteWriter out(order);
  out.Bytes(BinaryHeader(2, file.minor, file.valueEncoding));
  if (file.minor >= 1) out.U8(file.byteOrderByte);
  out.U32(file.headerTextLength.value_or(static_cast<std::uint32_t>(file.headerText.size())));
  out.Bytes(file.headerText);
  return out.Data() + WriteFormat2Block(file.block, order);
}

}  // namespace quillon_test
