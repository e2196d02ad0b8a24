// The dictionary object behind quillon::GlossanDictionary: the chained table of text and format 1.x
// dictionaries, the block store of format 2, loading and lookup.
//
// One thread at a time: even Find writes the search cursor. A table is filled by one Load and then
// only searched.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "dictionary/EntryIndex.h"
#include "dictionary/GlossanString.h"
#include "dictionary/HashTable.h"
#include "dictionary/IndexHash.h"
#include "dictionary/KeyHash.h"

namespace quillon_private {

class FastArray;

// The first bytes of every binary dictionary file; any other start is read as text.
inline constexpr std::string_view kBinaryMagic = "Glossan Binary Format";

class DictionaryTable {
 public:
  // Empty chained table, a new empty block store, format 0. Throws std::bad_alloc.
  DictionaryTable();
  // Releases the block store, then deletes every entry (ClearTable). Values handed out live on.
  ~DictionaryTable();
  DictionaryTable(const DictionaryTable&) = delete;
  DictionaryTable& operator=(const DictionaryTable&) = delete;

  // Reads one dictionary file: binary when it starts with "Glossan Binary Format", text otherwise.
  // A null stream loads nothing. Reports nothing: a damaged file leaves the entries read before the
  // damage. Stream exceptions, std::bad_alloc and OVErrException pass through; the line reader is
  // destroyed on every exit.
  void Load(std::istream* input);

  // Header, version dispatch and body, from offset 0. Versions other than 1.0, 1.5 and 2.x, and files
  // that end inside the header, load nothing.
  void ReadBinary(std::istream* input);
  // Bodies of formats 1.0 and 1.5 with the header's value encoding (0 UTF-16LE, 1 UTF-8, else ANSI).
  // Return 0, or -1 when the body ended early: input cut short, a length or count beyond the end of
  // the input, a bucket of 1021 or more, or (1.5) contradicting tables. Entries completed before that
  // point stay stored and findable; no allocation exceeds what the rest of the input could fill.
  std::int32_t ReadBinary10(std::istream* input, std::uint8_t valueEncoding);
  std::int32_t ReadBinary15(std::istream* input, std::uint8_t valueEncoding);

  // Stores the entry of one text line (NUL-terminated), replacing an equal key.
  void ParseLine(const char16_t* line);
  // The same for a line whose length is known (it holds no 0 unit).
  void ParseLine(std::u16string_view line);

  // Value for a key specification ("$$$" prefix optional, key, optional "=" default text); see
  // GlossanDictionary.h. Throws OVErrException when converting a default text with `selector` fails.
  [[nodiscard]] quillon::GlossanString Lookup(const char* specification, const std::int32_t* selector);

  // Chained table. Find, Insert and Remove behave as walks of the chains would, in constant time: an
  // index keeps, for every key, the first equal entry in chain order (EntryIndex.h).
  // All heads null, the index empty. The entries stored before are neither deleted nor found again:
  // whoever empties a filled table this way must keep them to delete them.
  void InitTable() noexcept;
  void ClearTable() noexcept;   // deletes every item of every chain
  // First entry of the key's bucket, in chain order, whose key equals `key`, or null. Sets the search
  // cursor. Allocates nothing.
  DictionaryEntry* Find(const ByteRunKey& key) noexcept;
  // Makes `entry` the head of its bucket, in front of any equal key. Throws std::bad_alloc (the
  // chains are made or the index grows), leaving the table as it was and deleting `entry`.
  void Insert(std::unique_ptr<DictionaryEntry> entry);
  // Unlinks the first entry equal to `key` and hands it back; null (no chain changed) when absent.
  // Sets the search cursor like Find.
  std::unique_ptr<DictionaryEntry> Remove(const ByteRunKey& key) noexcept;

  // Head of bucket `bucket` (below kBucketCount); every item in a chain is a DictionaryEntry.
  [[nodiscard]] const HashItem* BucketHead(std::uint32_t bucket) const noexcept {
    return chains == nullptr ? nullptr : chains->heads[bucket];
  }
  // The search cursor: the bucket of the last Find or Remove, and the item before the one it stopped
  // at (the chain's last item when nothing was found; null when it stopped at the head).
  [[nodiscard]] std::uint64_t LastBucket() const noexcept { return lastBucket; }
  [[nodiscard]] const HashItem* Previous() const noexcept { return previous; }
  // 0, or 2 once a format 2 body has been read: lookups then use the block store.
  [[nodiscard]] std::uint8_t FormatMajor() const noexcept { return formatMajor; }
  [[nodiscard]] const FastArray& BlockStore() const noexcept { return *blockStore; }

 private:
  // Links `entry` into `bucket` after `runTail` (the group's last record so far; null before its
  // first), in front of what the bucket held before the group. The chain is whole after every call.
  // Throws std::bad_alloc (ReserveLink), leaving the table as it was and deleting `entry`.
  void LinkGroupEntry(std::uint32_t bucket, DictionaryEntry*& runTail, std::unique_ptr<DictionaryEntry> entry);

  // Puts `entry` into `bucket`'s chain right after `after` (at the head when null), keeping the
  // `before` links and the tails.
  void LinkAfter(std::uint32_t bucket, DictionaryEntry* after, DictionaryEntry* entry) noexcept;
  // Takes `entry` out of `bucket`'s chain, keeping the `before` links and the tails; its `next`
  // becomes null.
  void Unlink(std::uint32_t bucket, DictionaryEntry* entry) noexcept;
  // Find's work: sets the search cursor, returns the index slot of the entry found (null when none).
  EntryIndex::Slot* Search(const ByteRunKey& key) noexcept;
  // Makes sure that one more entry can be linked without allocating: the chains exist and the index
  // has room. Throws std::bad_alloc, leaving every chain and the index as they were.
  void ReserveLink();

  // The 1021 chains. Made with the first entry stored: a format 2 dictionary never links one, and
  // its footprint should be the block store's alone. Absent, every head and tail is null.
  struct Chains {
    std::array<HashItem*, kBucketCount> heads{};
    // Last item of each chain, where a search that finds nothing leaves the cursor. Kept apart from
    // the entries so that neither a miss nor an insertion at the head has to read a chain's items.
    std::array<DictionaryEntry*, kBucketCount> tails{};
  };

  std::unique_ptr<Chains> chains;
  std::uint64_t lastBucket = 0;   // search cursor: bucket of the last Find or Remove
  HashItem* previous = nullptr;   // search cursor: item before the one stopped at; null at the head
  EntryIndex index;
  std::uint32_t groupNumber = 0;  // of the binary group being linked; 0 before the first
  std::shared_ptr<FastArray> blockStore;
  std::uint8_t formatMajor = 0;
};

}  // namespace quillon_private
