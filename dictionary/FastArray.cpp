// The block store and its format 2 block reader.
//
// Every count and size in a block is a claim made by the file: it is tested against the bytes that
// are still there before it sizes an allocation, and a block is taken into the store only once all of
// it has been read. Offsets and lengths are not trusted either: Locate checks them on every use.
#include "dictionary/FastArray.h"

#include <bit>
#include <cstring>
#include <istream>
#include <optional>
#include <utility>
#include <vector>

namespace quillon_private {
namespace {

constexpr std::uint8_t kKeylessFlag = 'N';

// Bytes from the stream's position to its end, leaving the position where it was; nullopt for a
// stream that has failed or cannot seek.
std::optional<std::uint64_t> BytesLeft(std::istream& input) {
  const std::istream::pos_type here = input.tellg();
  if (here == std::istream::pos_type(-1)) return std::nullopt;
  input.seekg(0, std::ios::end);
  const std::istream::pos_type end = input.tellg();
  input.seekg(here);
  if (!input || end == std::istream::pos_type(-1) || end < here) return std::nullopt;
  return static_cast<std::uint64_t>(end - here);
}

template <typename T>
constexpr T SwapOrder(T value) noexcept {
  if constexpr (sizeof(T) == 2) {
    return static_cast<T>(__builtin_bswap16(value));  // std::byteswap is C++23
  } else {
    return static_cast<T>(__builtin_bswap32(value));
  }
}

// Reads the fields of one block in the file's byte order, never more bytes than the input holds:
// each read first checks its size against what is left, so a count from the file can size an
// allocation only when the input could fill it.
class BlockInput {
 public:
  BlockInput(std::istream& input, std::uint64_t bytesLeft, bool bigEndian) noexcept
      : input(input), bytesLeft(bytesLeft), fileOrder(bigEndian ? std::endian::big : std::endian::little) {}

  [[nodiscard]] bool Read(std::uint8_t& value) { return Raw(&value, 1); }

  template <typename T>
  [[nodiscard]] bool Read(T& value) {
    if (!Raw(&value, sizeof value)) return false;
    value = ToNative(value);
    return true;
  }

  // `count` numbers into a new array (null for 0).
  template <typename T>
  [[nodiscard]] bool ReadArray(std::uint64_t count, std::unique_ptr<T[]>& values) {
    if (!Fits(count, sizeof(T))) return false;
    if (count == 0) return true;
    values = std::make_unique_for_overwrite<T[]>(count);
    if (!Raw(values.get(), count * sizeof(T))) return false;
    for (std::uint64_t i = 0; i < count; ++i) values[i] = ToNative(values[i]);
    return true;
  }

  // `size` bytes into a new area (null for 0), taken as they stand.
  [[nodiscard]] bool ReadBytes(std::uint32_t size, std::unique_ptr<std::uint8_t[]>& bytes) {
    if (!Fits(size, 1)) return false;
    if (size == 0) return true;
    bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    return Raw(bytes.get(), size);
  }

  // UTF-16 units in the file's order, turned least significant byte first; an odd last byte is no
  // whole unit and stays as it is.
  [[nodiscard]] bool ReadUnits(std::uint32_t size, std::unique_ptr<std::uint8_t[]>& bytes) {
    if (!ReadBytes(size, bytes)) return false;
    if (fileOrder == std::endian::big) {
      for (std::uint32_t i = 0; i + 1 < size; i += 2) std::swap(bytes[i], bytes[i + 1]);
    }
    return true;
  }

  // Passes over `count` items of `itemSize` bytes each.
  [[nodiscard]] bool Skip(std::uint32_t count, std::uint32_t itemSize) {
    if (!Fits(count, itemSize)) return false;
    const std::uint64_t size = std::uint64_t{count} * itemSize;
    input.ignore(static_cast<std::streamsize>(size));
    if (static_cast<std::uint64_t>(input.gcount()) != size) return false;
    bytesLeft -= size;
    return true;
  }

  // True when `count` items of `itemSize` (not 0) bytes are still there; divides, so cannot overflow.
  [[nodiscard]] bool Fits(std::uint64_t count, std::uint32_t itemSize) const noexcept {
    return count <= bytesLeft / itemSize;
  }

 private:
  template <typename T>
  [[nodiscard]] T ToNative(T value) const noexcept {
    return fileOrder == std::endian::native ? value : SwapOrder(value);
  }

  [[nodiscard]] bool Raw(void* destination, std::uint64_t size) {
    if (size > bytesLeft) return false;
    input.read(static_cast<char*>(destination), static_cast<std::streamsize>(size));
    // The size measured at the start is a promise of the stream, not a guarantee: trust the count.
    if (static_cast<std::uint64_t>(input.gcount()) != size) return false;
    bytesLeft -= size;
    return true;
  }

  std::istream& input;
  std::uint64_t bytesLeft;
  std::endian fileOrder;
};

// The bucket lists of one block as the file gives them, kept aside until the block has been read
// whole, so that a refused block leaves the index as it was.
struct PendingBuckets {
  std::uint32_t count = 0;
  std::unique_ptr<std::uint16_t[]> numbers;
  std::unique_ptr<std::uint32_t[]> sizes;
  std::unique_ptr<std::uint32_t[]> entries;  // every list, one after another
};

// Appends the lists to `index`, numbering the block's entries from `base`, and passes over buckets the
// index lacks and numbers not below `entryCount`. Every new list is allocated before any is put in
// place, so false (a list that would outgrow 32-bit counts) and std::bad_alloc leave `index` as it was.
bool AppendToIndex(std::array<FastArray::IndexBucket, kBucketCount>& index, const PendingBuckets& pending,
                   std::uint32_t base, std::uint32_t entryCount) {
  std::array<std::uint64_t, kBucketCount> sizes{};
  for (std::uint32_t b = 0; b < kBucketCount; ++b) sizes[b] = index[b].count;
  const auto forEachUsable = [&](auto&& use) {
    std::uint64_t next = 0;
    for (std::uint32_t j = 0; j < pending.count; ++j) {
      const std::uint16_t bucket = pending.numbers[j];
      for (std::uint32_t k = 0; k < pending.sizes[j]; ++k) {
        const std::uint32_t entry = pending.entries[next++];
        if (bucket < kBucketCount && entry < entryCount) use(bucket, base + entry);
      }
    }
  };
  forEachUsable([&](std::uint16_t bucket, std::uint32_t) { ++sizes[bucket]; });

  std::array<std::unique_ptr<std::uint32_t[]>, kBucketCount> grown;
  for (std::uint32_t b = 0; b < kBucketCount; ++b) {
    if (sizes[b] == index[b].count) continue;
    if (sizes[b] > UINT32_MAX) return false;
    grown[b] = std::make_unique_for_overwrite<std::uint32_t[]>(sizes[b]);
    if (index[b].count != 0) std::memcpy(grown[b].get(), index[b].entries.get(), index[b].count * sizeof(std::uint32_t));
    sizes[b] = index[b].count;  // from here on: entries filled in
  }
  forEachUsable([&](std::uint16_t bucket, std::uint32_t number) { grown[bucket][sizes[bucket]++] = number; });
  for (std::uint32_t b = 0; b < kBucketCount; ++b) {
    if (grown[b] == nullptr) continue;
    index[b].entries = std::move(grown[b]);
    index[b].count = static_cast<std::uint32_t>(sizes[b]);
  }
  return true;
}

}  // namespace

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
  BlockInput in(*input, *bytesLeft, store.SwapBytes());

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
  if (hasKeys != 0 && !in.ReadBytes(keyBytesSize, keyBytes)) return -1;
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

  return AppendToIndex(store.index, pending, base, count) ? 0 : -1;
}

FastArray::Location FastArray::Locate(std::uint32_t entry) const noexcept {
  std::uint64_t end = 0;  // 64 bits: the running sum of 32-bit counts cannot wrap
  for (std::uint32_t position = 0; position < blockCount; ++position) {
    const Block& block = blocks[position];
    end += block.count;
    if (entry >= end) continue;
    if (entry < block.base || entry - block.base >= block.count) return {};
    const std::uint32_t i = entry - block.base;
    if (std::uint64_t{block.valueOffsets[i]} + block.valueLengths[i] > block.valueBytesSize) return {};
    if (block.hasKeys != 0 && std::uint64_t{block.keyOffsets[i]} + block.keyLengths[i] > block.keyBytesSize) {
      return {};
    }
    return {&block, i};
  }
  return {};
}

std::int32_t FastArray::Find(const std::uint8_t* key, std::uint32_t length) const noexcept {
  if (length > UINT16_MAX) return -1;  // stored lengths are 16-bit
  const IndexBucket& bucket = index[Hash(key, length)];
  for (std::uint32_t k = 0; k < bucket.count; ++k) {
    const std::uint32_t entry = bucket.entries[k];
    const Location at = Locate(entry);
    if (at.block == nullptr || at.block->hasKeys == 0) continue;
    if (at.block->keyLengths[at.position] != length) continue;
    // Length 0 matches at once: the key area may then be null.
    if (length == 0 || std::memcmp(at.block->keyBytes.get() + at.block->keyOffsets[at.position], key, length) == 0) {
      return static_cast<std::int32_t>(entry);
    }
  }
  return -1;
}

GlossanStringImpl FastArray::GetValue(std::uint32_t entry) const {
  if (entry >= entryCount || !IsLive(entry)) return GlossanStringImpl();
  const Location at = Locate(entry);
  const std::uint16_t length = at.block->valueLengths[at.position];
  if (length == 0) return GlossanStringImpl();
  const std::uint32_t offset = at.block->valueOffsets[at.position];
  const std::uint8_t* bytes = at.block->valueBytes.get() + offset;
  // The area itself is aligned for char16_t, so an even offset is too.
  if (std::shared_ptr<const FastArray> self = weak_from_this().lock(); self != nullptr && offset % 2 == 0) {
    return GlossanStringImpl(std::move(self), bytes, length);
  }
  return GlossanStringImpl(static_cast<const void*>(bytes), length);
}

bool FastArray::IsLive(std::uint32_t entry) const noexcept {
  const Location at = Locate(entry);
  if (at.block == nullptr) return false;
  return at.block->hasKeys == 0 || at.block->keyLengths[at.position] != 0;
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
