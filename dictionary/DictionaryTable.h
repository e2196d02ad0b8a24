// The dictionary object behind quillon::GlossanDictionary: the chained table of text and format 1.x
// dictionaries, the block store of format 2, loading and lookup.
//
// One thread at a time: even Find writes the search cursor. A table is filled by one Load and then
// only searched.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <utility>

#include "dictionary/ChainedTable.h"
#include "dictionary/GlossanString.h"
#include "dictionary/HashTable.h"

namespace quillon_private {

class FastArray;

// The first bytes of every binary dictionary file; any other start is read as text.
inline constexpr std::string_view kBinaryMagic = "Glossan Binary Format";

class DictionaryTable {
 public:
  // Empty chained table (InitTable), a new empty block store, format 0. Throws std::bad_alloc.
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

  // The chained table: these forward to ChainedTable, which keeps its rules (ChainedTable.h).
  // All heads null, the index empty; the constructor starts with it. The entries stored before are
  // neither deleted nor found again: whoever empties a filled table this way must keep them to delete them.
  void InitTable() noexcept { chains.LetGo(); }
  // Deletes every entry of every chain, bucket 0 to 1020, each chain from its head.
  void ClearTable() noexcept { chains.Clear(); }
  DictionaryEntry* Find(const ByteRunKey& key) noexcept { return chains.Find(key); }
  void Insert(std::unique_ptr<DictionaryEntry> entry) { chains.Insert(std::move(entry)); }
  std::unique_ptr<DictionaryEntry> Remove(const ByteRunKey& key) noexcept { return chains.Remove(key); }
  [[nodiscard]] const HashItem* BucketHead(std::uint32_t bucket) const noexcept { return chains.Head(bucket); }
  [[nodiscard]] std::uint64_t LastBucket() const noexcept { return chains.LastBucket(); }
  [[nodiscard]] const HashItem* Previous() const noexcept { return chains.Previous(); }

  // 0, or 2 once a format 2 body has been read: lookups then use the block store.
  [[nodiscard]] std::uint8_t FormatMajor() const noexcept { return formatMajor; }

 private:
  ChainedTable chains;
  std::shared_ptr<FastArray> blockStore;
  std::uint8_t formatMajor = 0;
};

}  // namespace quillon_private
