// The block store and its format 2 block reader.
//
// Every count and size in a block is a claim made by the file: the byte reader tests it against
// the bytes that are still there before it sizes an allocation, and a block is taken into the store
// only once all of it has been read. Offsets and lengths are not trusted either: an entry whose key
// or value lies outside its area is left out of the index, and Locate checks it again whenever a
// value is asked for.
#include "dictionary/FastArray.h"

#include <array>
#include <bit>
#include <cstring>
#include <istream>
#include <optional>
#include <utility>

#include "dictionary/ByteReader.h"

namespace quillon_private {
namespace {

constexpr std::uint8_t kKeylessFlag = 'N';

// Whether entry `i` of a block read whole has its key (with keys) and value inside their areas.
bool IsPresent(const FastArray::Block& block, std::uint32_t i) noexcept {
  if (std::uint64_t{block.valueOffsets[i]} + block.valueLengths[i] > block.valueBytesSize) return false;
  return block.hasKeys == 0 || std::uint64_t{block.keyOffsets[i]} + block.keyLengths[i] <= block.keyBytesSize;
}

// Whether entry `i` of a block is live: the block is keyless or the key is not empty.
bool IsLiveAt(const FastArray::Block& block, std::uint32_t i) noexcept {
  return block.hasKeys == 0 || block.keyLengths[i] != 0;
}

}  // namespace

// The bucket lists of one block as the file gives them, kept aside until the block has been read
// whole, so that a refused block leaves the index as it was.
struct FastArray::PendingBuckets {
  std::uint32_t count = 0;
  std::unique_ptr<std::uint16_t[]> numbers;
  std::unique_ptr<std::uint32_t[]> sizes;
  std::unique_ptr<std::uint32_t[]> entries;  // every list, one after another
};

FastArray::~FastArray() {
  for (std::uint32_t position = 0; position < blockCount; ++position) {
    FreeBlock(static_cast<std::int32_t>(position));
  }
}

std::int32_t FastArray::Read(std::istream* input, std::uint8_t /*valueEncoding*/, std::int32_t byteOrderCode) {
  GrowBlocks();
  swapBytes = NeedsSwap(byteOrderCode) ? 1 : 0;
  const std::uint32_t position = blockCount;
  Block& block = blocks[position];
  if (block.Read(input, *this) != 0 || block.live == 0) {
    FreeBlock(static_cast<std::int32_t>(position));
    return 0;
  }
  entryCount += block.count;
  ++blockCount;
  return 0;
}

std::int32_t FastArray::Block::Read(std::istream* input, FastArray& store) {
  if (input == nullptr) return -1;
  const std::optional<std::uint64_t> bytesLeft = BytesLeft(*input);
  if (!bytesLeft) return -1;
  ByteReader in(*input, *bytesLeft, store.SwapBytes() ? std::endian::big : std::endian::little);

  // The file's base numbers the entries of the store it was written from; here they follow the
  // entries already held.
  std::uint32_t fileBase = 0;
  std::uint8_t keysFlag = 0;
  std::uint32_t bucketCount = 0;
  if (!in.Read(fileBase) || !in.Read(keysFlag) || !in.Read(count) || !in.Read(live) || !in.Read(bucketCount)) {
    return -1;
  }
  base = store.entryCount;
  if (count > UINT32_MAX - base) return -1;  // its numbers would not fit in 32 bits
  hasKeys = keysFlag == kKeylessFlag ? 0 : 1;
  if (hasKeys != 0 && !in.Read(keyBytesSize)) return -1;
  if (!in.Read(valueBytesSize)) return -1;

  if (hasKeys != 0 && (!in.ReadArray(count, keyOffsets) || !in.ReadArray(count, keyLengths))) return -1;
  if (!in.ReadArray(count, valueOffsets) || !in.ReadArray(count, valueLengths)) return -1;
  if (hasKeys != 0 && !in.ReadArray(keyBytesSize, keyBytes)) return -1;
  if (!in.ReadUnits(valueBytesSize, valueBytes)) return -1;

  PendingBuckets pending;
  if (hasKeys != 0) {
    pending.count = bucketCount;
    if (!in.ReadArray(bucketCount, pending.numbers) || !in.ReadArray(bucketCount, pending.sizes)) return -1;
    std::uint64_t listed = 0;
    for (std::uint32_t j = 0; j < bucketCount; ++j) listed += pending.sizes[j];
    if (!in.ReadArray(listed, pending.entries)) return -1;
  }

  // Extra texts belong to no lookup: they are only read past.
  std::uint32_t extraCount = 0;
  if (!in.Read(extraCount)) return -1;
  if (extraCount != 0) {
    std::uint32_t extraAreaSize = 0;
    if (!in.Read(extraAreaSize) || !in.Skip(extraCount, 4) || !in.Skip(extraCount, 4) ||
        !in.Skip(extraCount, 2) || !in.Skip(extraAreaSize, 1)) {
      return -1;
    }
  }

  // A block of no live entries is dropped by the store; the next block would take over its numbers.
  if (live == 0) return 0;
  return store.AppendToIndex(pending, *this) ? 0 : -1;
}

bool FastArray::AppendToIndex(const PendingBuckets& pending, const Block& block) {
  const auto forEachUsable = [&](auto&& use) {
    std::uint64_t next = 0;
    for (std::uint32_t j = 0; j < pending.count; ++j) {
      const std::uint16_t bucket = pending.numbers[j];
      for (std::uint32_t k = 0; k < pending.sizes[j]; ++k) {
        const std::uint32_t number = pending.entries[next++];
        if (bucket < kBucketCount && number < block.count && IsPresent(block, number)) use(bucket, block.base + number);
      }
    }
  };
  std::array<std::uint64_t, kBucketCount> sizes{};
  std::uint64_t total = 0;
  for (std::uint32_t b = 0; b < kBucketCount; ++b) {
    sizes[b] = Bucket(b).count;
    total += sizes[b];
  }
  const std::uint64_t held = total;
  forEachUsable([&](std::uint16_t bucket, std::uint32_t) {
    ++sizes[bucket];
    ++total;
  });
  if (total == held) return true;
  if (total > UINT32_MAX) return false;

  // Each bucket's lists so far, then room for the block's numbers, which fill it in file order.
  auto starts = std::make_unique_for_overwrite<std::uint32_t[]>(kBucketCount + 1);
  auto entries = std::make_unique_for_overwrite<std::uint32_t[]>(total);
  std::array<std::uint32_t, kBucketCount> next;
  std::uint32_t position = 0;
  for (std::uint32_t b = 0; b < kBucketCount; ++b) {
    const IndexBucket list = Bucket(b);
    starts[b] = position;
    if (list.count != 0) std::memcpy(entries.get() + position, list.entries, list.count * sizeof(std::uint32_t));
    next[b] = position + list.count;
    position += static_cast<std::uint32_t>(sizes[b]);
  }
  starts[kBucketCount] = position;
  forEachUsable([&](std::uint16_t bucket, std::uint32_t number) { entries[next[bucket]++] = number; });
  bucketStarts = std::move(starts);
  indexEntries = std::move(entries);
  return true;
}

FastArray::IndexBucket FastArray::Bucket(std::uint32_t bucket) const noexcept {
  if (bucketStarts == nullptr) return {};
  const std::uint32_t start = bucketStarts[bucket];
  const std::uint32_t count = bucketStarts[bucket + 1] - start;
  return {count, count == 0 ? nullptr : indexEntries.get() + start};
}

FastArray::Location FastArray::Place(std::uint32_t entry) const noexcept {
  std::uint64_t end = 0;  // 64 bits: the running sum of 32-bit counts cannot wrap
  for (std::uint32_t position = 0; position < blockCount; ++position) {
    const Block& block = blocks[position];
    end += block.count;
    if (entry >= end) continue;
    if (entry < block.base || entry - block.base >= block.count) return {};
    return {&block, entry - block.base};
  }
  return {};
}

FastArray::Location FastArray::Locate(std::uint32_t entry) const noexcept {
  const Location at = Place(entry);
  if (at.block == nullptr || !IsPresent(*at.block, at.position)) return {};
  return at;
}

std::int32_t FastArray::Find(const std::uint8_t* key, std::uint32_t length) const noexcept {
  if (length > UINT16_MAX || bucketStarts == nullptr) return -1;  // stored lengths are 16-bit
  const std::uint32_t bucket = Hash(key, length);
  for (std::uint32_t k = bucketStarts[bucket]; k != bucketStarts[bucket + 1]; ++k) {
    const std::uint32_t entry = indexEntries[k];
    // The index holds only present entries of keyed blocks; a freed record holds no entry.
    const Location at = Place(entry);
    if (at.block == nullptr || at.block->hasKeys == 0 || at.block->keyLengths[at.position] != length) continue;
    // Length 0 matches at once: the key area may then be null.
    if (length == 0 || std::memcmp(at.block->keyBytes.get() + at.block->keyOffsets[at.position], key, length) == 0) {
      return static_cast<std::int32_t>(entry);
    }
  }
  return -1;
}

GlossanStringImpl FastArray::GetValue(std::uint32_t entry) const {
  const Location at = Locate(entry);
  if (at.block == nullptr || !IsLiveAt(*at.block, at.position)) return GlossanStringImpl();
  const std::uint16_t length = at.block->valueLengths[at.position];
  if (length == 0) return GlossanStringImpl();
  const std::uint32_t offset = at.block->valueOffsets[at.position];
  const std::uint8_t* bytes = at.block->valueBytes.get() + offset;
  // The area is aligned for char16_t, so an even offset is too.
  if (offset % 2 == 0) return GlossanStringImpl(at.block->valueBytes, bytes, length);
  return GlossanStringImpl(static_cast<const void*>(bytes), length);
}

bool FastArray::IsLive(std::uint32_t entry) const noexcept {
  const Location at = Locate(entry);
  return at.block != nullptr && IsLiveAt(*at.block, at.position);
}

std::uint32_t FastArray::Hash(const std::uint8_t* key, std::uint32_t length) noexcept {
  return HashKeyBytes(key, length, kBucketCount);
}

void FastArray::GrowBlocks() {
  if (blockCount != blockCapacity) return;
  const std::uint32_t capacity = blockCapacity + 10;
  auto table = std::make_unique<Block[]>(capacity);
  for (std::uint32_t position = 0; position < blockCount; ++position) table[position] = std::move(blocks[position]);
  blocks = std::move(table);
  blockCapacity = capacity;
}

void FastArray::FreeBlock(std::int32_t position) noexcept {
  if (position < 0 || static_cast<std::uint32_t>(position) >= blockCapacity) return;
  blocks[position] = Block();
}

}  // namespace quillon_private
