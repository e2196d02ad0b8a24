#include "tests/dictionary/Format2Writer.h"

#include <map>

#include "dictionary/KeyHash.h"

namespace quillon_test {
namespace {

class Output {
 public:
  explicit Output(ByteOrder order) noexcept : order(order) {}

  void U8(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
  void U16(std::uint16_t value) { Number(value, 2); }
  void U32(std::uint32_t value) { Number(value, 4); }
  void Raw(const std::string& raw) { bytes += raw; }
  void Units(const std::u16string& units) {
    for (const char16_t unit : units) U16(unit);
  }

  [[nodiscard]] std::string Take() { return std::move(bytes); }

 private:
  void Number(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      const int shift = order == ByteOrder::kBig ? 8 * (width - 1 - i) : 8 * i;
      U8(static_cast<std::uint8_t>(value >> shift));
    }
  }

  ByteOrder order;
  std::string bytes;
};

std::vector<Format2Bucket> BucketsByHash(const std::vector<Format2Entry>& entries) {
  std::map<std::uint32_t, Format2Bucket> byHash;
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const std::string& key = entries[i].key;
    const std::uint32_t hash = quillon_private::HashKeyBytes(key.data(), key.size());
    Format2Bucket& bucket = byHash[hash];
    bucket.number = static_cast<std::uint16_t>(hash);
    bucket.entries.push_back(i);
  }
  std::vector<Format2Bucket> buckets;
  for (auto& [hash, bucket] : byHash) buckets.push_back(std::move(bucket));
  return buckets;
}

}  // namespace

std::string WriteFormat2Block(const Format2Block& block, ByteOrder order) {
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

  Output out(order);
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
  if (keys) out.Raw(keyArea);
  out.Units(valueArea);
  out.Raw(block.valueAreaTail);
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
    out.Units(extraArea);
  }
  return out.Take();
}

std::string WriteFormat2File(const Format2File& file) {
  const ByteOrder order = file.minor >= 1 && (file.byteOrderByte & 1) != 0 ? ByteOrder::kBig : ByteOrder::kLittle;
  Output out(order);
  out.Raw("Glossan Binary Format");
  out.U8(2);
  out.U8(file.minor);
  out.U8(file.valueEncoding);
  if (file.minor >= 1) out.U8(file.byteOrderByte);
  out.U32(file.headerTextLength.value_or(static_cast<std::uint32_t>(file.headerText.size())));
  out.Raw(file.headerText);
  return out.Take() + WriteFormat2Block(file.block, order);
}

}  // namespace quillon_test
