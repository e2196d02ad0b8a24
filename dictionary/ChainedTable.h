// The chained table of text and format 1.x dictionaries: 1021 chains of entries, the search cursor,
// and an index that gives Find, Insert and Remove the results of walks of the chains in constant time.
//
// The chains are part of the file formats (a binary file names the bucket of every record), so they
// are kept exactly as the walks define them; the index only makes the walks unnecessary. Every member
// keeps this invariant, and only this class touches the chains, the tails, the back links or the index:
//
// - Chains. Bucket b's chain runs from `heads[b]` along `next`; `tails[b]` is its last entry (null
//   for an empty chain) and each entry's `before` the entry in front of it (null for the head).
//   Without `chains` every chain is empty.
// - Index. A key has a slot exactly when the chain of its own bucket (HashKeyBytes) holds an entry
//   with that key, and the slot names the first such entry in chain order: the one a walk finds. A
//   record that a file put in another bucket's chain is in no slot and never found. `laterEqual` is
//   set whenever another entry with the slot's key may stand behind the slot's entry.
// - Ownership. The table owns every entry in its chains and no other. Insert, Replace and
//   GroupLinker::Link take an entry over (and delete it when they throw); Remove hands one back to
//   its caller; Replace deletes the entry it replaces; Clear, which the destructor runs, deletes all
//   the others. LetGo drops them all undeleted: its caller owns them from then on. The index, the tails and the back links only point at entries the chains hold.
//
// One thread at a time: even Find writes the search cursor.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "dictionary/EntryIndex.h"
#include "dictionary/HashTable.h"
#include "dictionary/IndexHash.h"
#include "dictionary/KeyHash.h"

namespace quillon_private {

class ChainedTable {
 public:
  ChainedTable() noexcept = default;
  ~ChainedTable() { Clear(); }
  ChainedTable(const ChainedTable&) = delete;
  ChainedTable& operator=(const ChainedTable&) = delete;

  // First entry of the key's bucket, in chain order, whose key equals `key`, or null. Sets the search
  // cursor. Allocates nothing.
  DictionaryEntry* Find(const ByteRunKey& key) noexcept;
  // Makes `entry` the head of its bucket, in front of any equal key. Throws std::bad_alloc (the chains
  // are made or the index grows), leaving the table as it was and deleting `entry`.
  void Insert(std::unique_ptr<DictionaryEntry> entry);
  // Unlinks the first entry equal to `key` and hands it back; null (no chain changed) when absent.
  // Sets the search cursor like Find.
  std::unique_ptr<DictionaryEntry> Remove(const ByteRunKey& key) noexcept;
  // Remove of `entry`'s key, deleting what it takes out, then Insert of `entry`. Throws
  // std::bad_alloc before anything is removed, leaving the table as it was and deleting `entry`.
  void Replace(std::unique_ptr<DictionaryEntry> entry);
  // Deletes every entry, bucket 0 to 1020, each chain from its head, and frees the chains and the index.
  void Clear() noexcept;
  // Empties every chain and the index without deleting an entry: the entries keep their `next` but
  // no back link, and are never found again.
  void LetGo() noexcept;

  // Starts loading what a search for `key` reads first, for a caller with other work to do before
  // the search: in a large index that memory is rarely in the cache.
  void Prefetch(const ByteRunKey& key) const noexcept { index.Prefetch(WholeKeyHash(key.Bytes(), key.Length())); }

  // Head of bucket `bucket` (below kBucketCount); every item in a chain is a DictionaryEntry.
  [[nodiscard]] const HashItem* Head(std::uint32_t bucket) const noexcept {
    return chains == nullptr ? nullptr : chains->heads[bucket];
  }
  // The search cursor: the bucket of the last Find or Remove, and the item before the one it stopped
  // at (the chain's last item when nothing was found; null when it stopped at the head).
  [[nodiscard]] std::uint64_t LastBucket() const noexcept { return lastBucket; }
  [[nodiscard]] const HashItem* Previous() const noexcept { return previous; }

  // Links the records of a binary body, group by group, as the file lists them. Made for one body
  // and dropped with it: the group numbering it keeps in the index means nothing once the body is
  // read.
  class GroupLinker {
   public:
    // Group numbers start afresh with every linker, so it clears those an earlier body left in the
    // index (there are none in a new table).
    explicit GroupLinker(ChainedTable& table) noexcept;
    GroupLinker(const GroupLinker&) = delete;
    GroupLinker& operator=(const GroupLinker&) = delete;

    // Starts the next group, whose records are all filed under `bucket` (below kBucketCount).
    void StartGroup(std::uint32_t bucket) noexcept;
    // Links `entry` as the group's next record: the group's records stand in file order in front of
    // what the bucket held before the group, and the chain is whole after every call, so a body cut
    // short leaves whole chains. Throws std::bad_alloc, leaving the table as it was and deleting `entry`.
    void Link(std::unique_ptr<DictionaryEntry> entry);

   private:
    ChainedTable& table;
    std::uint32_t bucket = 0;
    DictionaryEntry* runTail = nullptr;  // the group's last record so far; null before its first
    std::uint32_t group = 0;             // number of the current group; 0 before the first
  };

 private:
  // Makes sure that one more entry can be linked without allocating: the chains exist and the index
  // has room. Throws std::bad_alloc, leaving every chain and the index as they were.
  void Reserve();
  // Puts `entry` into `bucket`'s chain right after `after` (at the head when null), keeping the back
  // links and the tails.
  void LinkAfter(std::uint32_t bucket, DictionaryEntry* after, DictionaryEntry* entry) noexcept;
  // Takes `entry` out of `bucket`'s chain, keeping the back links and the tails; its `next` becomes
  // null.
  void Unlink(std::uint32_t bucket, DictionaryEntry* entry) noexcept;
  // Find's work: sets the search cursor, returns the index slot of the entry found (null when none).
  EntryIndex::Slot* Search(const ByteRunKey& key) noexcept;

  // Made with the first entry stored: a format 2 dictionary never links one, and its footprint
  // should be the block store's alone.
  struct Chains {
    std::array<HashItem*, kBucketCount> heads{};
    // Where a search that finds nothing leaves the cursor. Kept apart from the entries so that
    // neither a miss nor an insertion at the head has to read a chain's items.
    std::array<DictionaryEntry*, kBucketCount> tails{};
  };

  std::unique_ptr<Chains> chains;
  EntryIndex index;
  std::uint64_t lastBucket = 0;   // search cursor: bucket of the last Find or Remove
  HashItem* previous = nullptr;   // search cursor: item before the one stopped at; null at the head
};

}  // namespace quillon_private
