// The block store: entries of a format 2 dictionary kept as the file lays them out.
//
// A block is a fixed set of parallel arrays (key offsets and lengths, value offsets and lengths) into
// one area of key bytes and one area of value bytes. A store-wide index of 1021 buckets lists, per
// bucket, the numbers of the entries to examine for a key with that hash, in the file's order (less
// the numbers that name no present entry of their block): loading hashes nothing and makes no object
// per entry, and a lookup hashes once and compares in place. The index is two arrays, every list one
// after another and where each bucket's list starts, so that its size does not depend on how many
// buckets are used. Values handed out share the value area, which lives as long as its last holder.
//
// Entry numbers: block k holds the numbers from its `base` to `base` + `count` - 1, `base` being the sum
// of the counts of the blocks before it. A store is filled by one FastArray::Read, so in practice its
// entries are numbered 0 to `count` - 1 of its only block.
//
// An entry is live when its block is keyless or its key length is not 0 (0 marks a dead entry). An
// entry whose key or value reaches past the end of its area is absent: Find passes it over, IsLive is
// false and GetValue gives the empty value. No operation reads outside an array, an area or the index.
//
// Format 2 block, after the header text (every number unsigned, in the file's byte order; "keys" fields
// are absent when the keys flag is "N"; fields follow one another without padding):
//   base u32 (no effect) | keys flag u8 | count N u32 | live u32 (0 drops the block) | bucket count B u32
//   | keys: key area size K u32 | value area size V u32 | keys: N x u32 key offsets, N x u16 key lengths
//   | N x u32 value offsets | N x u16 value lengths | keys: K key bytes (never swapped)
//   | V value bytes (UTF-16 units) | keys: B x u16 bucket numbers, B x u32 bucket sizes, then each
//   bucket's list of entry numbers (u32) | extra count E u32 | when E > 0: extra area size X u32,
//   E x u32 owners, E x u32 offsets, E x u16 lengths, X bytes. Extra texts are read past.
//
// Thread use: filled once, then only read; one thread at a time, like its dictionary. Values handed
// out may be used and released on any thread.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "dictionary/GlossanStringImpl.h"
#include "dictionary/KeyHash.h"

namespace quillon_private {

// Byte order code of a binary header: 0 when its byte order byte has bit 0 set, 1 when clear, 2 when
// the header has none. True (numbers most significant byte first) only for 0.
[[nodiscard]] constexpr bool NeedsSwap(std::int32_t byteOrderCode) noexcept { return byteOrderCode == 0; }

// Base of objects that once counted their own owners. Nothing raises the count: stores are shared
// through std::shared_ptr alone, so it stays 0.
class RefCountObj {
 public:
  RefCountObj() noexcept = default;
  RefCountObj(const RefCountObj&) = delete;
  RefCountObj& operator=(const RefCountObj&) = delete;
  virtual ~RefCountObj() = default;

 protected:
  std::uint32_t refCount = 0;
};

class FastArray : public RefCountObj {
 public:
  // One index bucket as seen from outside: the `count` entry numbers to examine at `entries`, in
  // search order; null while empty. Valid until the store reads another block or is destroyed.
  struct IndexBucket {
    std::uint32_t count = 0;
    const std::uint32_t* entries = nullptr;
  };

  // One record of the block table. A new or reset record has every number 0, every array null and
  // `hasKeys` 1. A keyless record has no key arrays. Arrays of `count` elements are null when count
  // is 0; an area is null when its size is 0. The value area is shared with the values handed out.
  struct Block {
    std::uint32_t count = 0;           // entries in the block
    std::uint32_t live = 0;            // live entries, as the file states it
    std::uint32_t base = 0;            // number of the block's first entry
    std::uint32_t keyBytesSize = 0;    // bytes in keyBytes
    std::uint32_t valueBytesSize = 0;  // bytes in valueBytes
    std::uint8_t hasKeys = 1;          // 0: a keyless block
    std::unique_ptr<std::uint32_t[]> keyOffsets;    // byte offset of each key in keyBytes
    std::unique_ptr<std::uint16_t[]> keyLengths;    // byte length of each key; 0 marks a dead entry
    std::unique_ptr<std::uint32_t[]> valueOffsets;  // byte offset of each value in valueBytes
    std::unique_ptr<std::uint16_t[]> valueLengths;  // byte length of each value
    std::unique_ptr<std::uint8_t[]> keyBytes;       // raw key bytes as the file holds them
    std::shared_ptr<std::uint8_t[]> valueBytes;     // UTF-16 units, least significant byte first

    // Reads one block (from its base field on) from `input` into this record, which must be in its
    // initial state, and, when the whole block has been read and its live count is not 0, its
    // bucket lists into `store`'s index.
    // `store.SwapBytes()` gives the byte order. The input must be able to report its size (tellg and
    // seekg): no array is allocated larger than the rest of the input could fill.
    // Returns 0 when the block was read whole, -1 when it was refused: a null, unmeasurable or
    // failing stream, a block that ends early, or counts and sizes that reach past the end of the
    // input. On -1 the record may hold partly read arrays (the caller frees it) and the index is
    // untouched. Within a block read whole, bucket numbers of 1021 or more, entry numbers not below
    // `count` and numbers of absent entries are left out of the index. The stream is left after the
    // block, or wherever reading stopped.
    // Throws std::bad_alloc, and whatever the stream throws.
    std::int32_t Read(std::istream* input, FastArray& store);
  };

  // An empty store: no entries, 1021 empty buckets, no block table. Allocates nothing.
  FastArray() noexcept = default;
  // Frees every record's arrays (a value area once no value shares it), the block table and the index.
  ~FastArray() override;

  // Reads one format 2 block from `input`, positioned right after the header text, into the store,
  // in the byte order of `byteOrderCode` (see NeedsSwap). `valueEncoding` has no effect: format 2
  // values are always UTF-16. A block whose live count is 0, and a block that Block::Read refuses,
  // is dropped: the store then keeps no entry. Meant for a new store (its block is numbered from the
  // store's entry count). Always returns 0. Throws std::bad_alloc, and whatever the stream throws.
  std::int32_t Read(std::istream* input, std::uint8_t valueEncoding, std::int32_t byteOrderCode);

  // Number of the first live entry listed in the key's bucket whose key is these `length` bytes
  // (`key` may be null only when length is 0), or -1. Numbers the index names that fall outside every
  // block, entries of keyless blocks and absent entries are passed over; a key longer than 65535 bytes
  // is never found. A dead entry matches only the empty key. Allocates nothing.
  [[nodiscard]] std::int32_t Find(const std::uint8_t* key, std::uint32_t length) const noexcept;

  // Entry `entry`'s value, valid after the store is gone: it shares the value area, which it keeps
  // alive, when the value starts at an even offset (units are read in place), and is a copy otherwise.
  // The empty value for a number that names no live entry. Sharing allocates nothing; a copy throws
  // std::bad_alloc.
  [[nodiscard]] GlossanStringImpl GetValue(std::uint32_t entry) const;

  // True when `entry` names an entry that is present and live.
  [[nodiscard]] bool IsLive(std::uint32_t entry) const noexcept;

  // Bucket of a key, below 1021: the hash of the chained table (HashKeyBytes), which format 2 files
  // store their bucket numbers by.
  [[nodiscard]] static std::uint32_t Hash(const std::uint8_t* key, std::uint32_t length) noexcept;

  // Makes room for one more block record: when every record is in use, the table grows by 10 records
  // in their initial state and the records in use move over with their arrays. Otherwise does nothing.
  // Throws std::bad_alloc (the table is then unchanged).
  void GrowBlocks();

  // Frees the arrays of record `position` (its value area once no value shares it) and resets it to
  // its initial state; a position outside the table does nothing. Counts and the index are left as
  // they are: the record's entries are then passed over, as entries of no block.
  void FreeBlock(std::int32_t position) noexcept;

  // Reports whether the reference count is above 1; never, as nothing raises it.
  [[nodiscard]] bool IsShared() const noexcept { return static_cast<std::int32_t>(refCount) > 1; }

  [[nodiscard]] std::uint32_t EntryCount() const noexcept { return entryCount; }
  [[nodiscard]] std::uint32_t BlockCount() const noexcept { return blockCount; }
  [[nodiscard]] std::uint32_t BlockCapacity() const noexcept { return blockCapacity; }
  [[nodiscard]] bool SwapBytes() const noexcept { return swapBytes != 0; }
  // Record `position` (below BlockCapacity()).
  [[nodiscard]] const Block& BlockAt(std::uint32_t position) const noexcept { return blocks[position]; }
  // Bucket `bucket` of the index (below kBucketCount).
  [[nodiscard]] IndexBucket Bucket(std::uint32_t bucket) const noexcept;

 private:
  struct PendingBuckets;
  struct Location {
    const Block* block = nullptr;  // null: no entry (Place) or no present entry (Locate) there
    std::uint32_t position = 0;    // within the block
  };
  // The record in use and the position of entry `entry`, or none. Checks the number only: the
  // position is below the record's count, so the record's arrays may be read there (the key arrays
  // when it has keys), but its offsets and lengths may still reach past the areas. Reading an area
  // through it is safe only for a number that the index lists: it lists present entries alone.
  [[nodiscard]] Location Place(std::uint32_t entry) const noexcept;
  // Place, and the check of the areas' bounds: none unless the entry's key (with keys) and value
  // lie wholly inside their areas, so that both may be read through the location.
  [[nodiscard]] Location Locate(std::uint32_t entry) const noexcept;
  // Adds the lists of `block`, read whole and numbered from its base, to the index: only numbers of
  // its present entries, in buckets below kBucketCount. False, with the index as it was, when the
  // index would outgrow 32-bit positions. Throws std::bad_alloc (the index is then unchanged).
  bool AppendToIndex(const PendingBuckets& pending, const Block& block);

  std::uint32_t entryCount = 0;
  // Bucket b lists indexEntries[bucketStarts[b]] up to, not including, indexEntries[bucketStarts[b + 1]].
  // Both null while no list holds a number.
  std::unique_ptr<std::uint32_t[]> bucketStarts;  // kBucketCount + 1 positions
  std::unique_ptr<std::uint32_t[]> indexEntries;
  std::unique_ptr<Block[]> blocks;
  std::uint32_t blockCount = 0;
  std::uint32_t blockCapacity = 0;
  std::uint8_t swapBytes = 0;
};

}  // namespace quillon_private
