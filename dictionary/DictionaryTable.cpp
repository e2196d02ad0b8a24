#include "dictionary/DictionaryTable.h"

#include <cstring>
#include <istream>
#include <vector>

#include "dictionary/DictionaryReader.h"
#include "dictionary/FastArray.h"
#include "dictionary/TextCodecLayer.h"
#include "dictionary/ValueEscapes.h"

namespace quillon_private {
namespace {

DictionaryEntry* AsEntry(HashItem* item) noexcept {
  // Only DictionaryEntry objects are ever linked into the chains.
  return static_cast<DictionaryEntry*>(item);
}

// A default text converted to units: one unit per byte (unsigned, so 0x80-0xFF become U+0080-U+00FF)
// without a selector or with selector 0, else through the code-page layer; then escape-expanded.
GlossanStringImpl ExpandDefaultText(const char* text, std::uint32_t length, const std::int32_t* selector) {
  if (selector != nullptr && *selector != 0) {
    WideBuffer buffer(length);
    ToUtf16(text, length, &buffer, selector);
    return ExpandEscapes(buffer.data.get(), static_cast<std::uint32_t>(buffer.length));
  }
  std::vector<char16_t> units(length);
  for (std::uint32_t i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(text[i]);
  return ExpandEscapes(units.data(), length);
}

}  // namespace

// No InitTable: the chains are made, all null, with the first entry.
DictionaryTable::DictionaryTable() : blockStore(std::make_shared<FastArray>()) {}

DictionaryTable::~DictionaryTable() {
  blockStore.reset();
  ClearTable();
}

void DictionaryTable::InitTable() noexcept {
  // The entries it held leave undeleted, as entries in no chain: no index slot or back link stays.
  index.Clear();
  if (chains == nullptr) return;  // absent chains are all null already
  for (HashItem* item : chains->heads) {
    for (; item != nullptr; item = item->next) AsEntry(item)->before = nullptr;
  }
  chains->heads.fill(nullptr);
  chains->tails.fill(nullptr);
}

void DictionaryTable::ClearTable() noexcept {
  if (chains != nullptr) {
    for (HashItem* item : chains->heads) {
      while (item != nullptr) {
        HashItem* following = item->next;
        delete item;
        item = following;
      }
    }
    chains.reset();
  }
  previous = nullptr;
  index.Clear();
}

void DictionaryTable::ReserveLink() {
  if (chains == nullptr) chains = std::make_unique<Chains>();
  index.Reserve();
}

void DictionaryTable::LinkAfter(std::uint32_t bucket, DictionaryEntry* after, DictionaryEntry* entry) noexcept {
  HashItem*& link = after == nullptr ? chains->heads[bucket] : after->next;
  DictionaryEntry* following = AsEntry(link);
  entry->next = following;
  entry->before = after;
  if (following != nullptr) {
    following->before = entry;
  } else {
    chains->tails[bucket] = entry;
  }
  link = entry;
}

void DictionaryTable::Unlink(std::uint32_t bucket, DictionaryEntry* entry) noexcept {
  DictionaryEntry* prior = entry->before;
  DictionaryEntry* following = AsEntry(entry->next);
  if (prior == nullptr) {
    chains->heads[bucket] = following;
  } else {
    prior->next = following;
  }
  if (following != nullptr) {
    following->before = prior;
  } else {
    chains->tails[bucket] = prior;
  }
  entry->next = nullptr;
  entry->before = nullptr;
}

EntryIndex::Slot* DictionaryTable::Search(const ByteRunKey& key) noexcept {
  const std::uint32_t bucket = key.Hash(kBucketCount);
  lastBucket = bucket;
  EntryIndex::Slot* slot = index.Find(WholeKeyHash(key.Bytes(), key.Length()), key.Bytes(), key.Length());
  // Where a walk of the chain would have left the cursor: before the entry found, or at the last item.
  if (slot != nullptr) {
    previous = slot->entry->before;
  } else {
    previous = chains == nullptr ? nullptr : chains->tails[bucket];
  }
  return slot;
}

DictionaryEntry* DictionaryTable::Find(const ByteRunKey& key) noexcept {
  const EntryIndex::Slot* slot = Search(key);
  return slot == nullptr ? nullptr : slot->entry;
}

void DictionaryTable::Insert(std::unique_ptr<DictionaryEntry> entry) {
  ReserveLink();
  DictionaryEntry* inserted = entry.release();
  LinkAfter(inserted->Hash(kBucketCount), nullptr, inserted);
  const std::uint32_t hash = WholeKeyHash(inserted->Bytes(), inserted->Length());
  if (EntryIndex::Slot* slot = index.Find(hash, inserted->Bytes(), inserted->Length())) {
    slot->entry = inserted;  // in front of the older equal entry, which it hides
    slot->group = 0;
    slot->laterEqual = 1;
  } else {
    index.Add(hash).entry = inserted;
  }
}

std::unique_ptr<DictionaryEntry> DictionaryTable::Remove(const ByteRunKey& key) noexcept {
  EntryIndex::Slot* slot = Search(key);
  if (slot == nullptr) return nullptr;
  DictionaryEntry* found = slot->entry;
  DictionaryEntry* following = AsEntry(found->next);
  Unlink(static_cast<std::uint32_t>(lastBucket), found);
  // An equal entry further down the chain is found from now on; only a flagged key can have one.
  DictionaryEntry* nextEqual = nullptr;
  if (slot->laterEqual) {
    for (DictionaryEntry* item = following; item != nullptr && nextEqual == nullptr; item = AsEntry(item->next)) {
      if (item->HasBytes(found->Bytes(), found->Length())) nextEqual = item;
    }
  }
  if (nextEqual != nullptr) {
    slot->entry = nextEqual;
    slot->group = 0;
  } else {
    index.Erase(*slot);
  }
  return std::unique_ptr<DictionaryEntry>(found);
}

void DictionaryTable::Load(std::istream* input) {
  if (input == nullptr) return;
  const std::unique_ptr<DictionaryReader> reader = DictionaryReader::Create(input);

  char magic[kBinaryMagic.size()];
  input->read(magic, kBinaryMagic.size());
  const bool binary = std::string_view(magic, static_cast<std::size_t>(input->gcount())) == kBinaryMagic;
  input->clear();  // a short file must not leave a failure behind for the seek and the text reader
  input->seekg(0, std::ios::beg);

  if (binary) {
    ReadBinary(input);
    return;
  }
  while (const char16_t* line = reader->ReadLine()) {
    if (line[0] == u'\0') continue;
    if (line[0] == u'\uFEFF' && line[1] == u'\0') continue;  // a mark on a line of its own
    ParseLine(std::u16string_view(line, reader->LineLength()));
  }
}

quillon::GlossanString DictionaryTable::Lookup(const char* specification, const std::int32_t* selector) {
  if (specification == nullptr || specification[0] == '\0') return {};
  const std::size_t length = std::strlen(specification);
  if (length > UINT32_MAX) return {};  // no stored key or default text can be this long

  std::size_t keyStart = 0;
  if (specification[0] == '$') {
    // The terminator stops the comparison before any byte beyond the string is read.
    if (specification[1] != '$' || specification[2] != '$') return {};
    keyStart = 3;
  }
  const auto* equals =
      static_cast<const char*>(std::memchr(specification + keyStart, '=', length - keyStart));
  const std::size_t keyEnd = equals != nullptr ? static_cast<std::size_t>(equals - specification) : length;
  const auto* keyBytes = reinterpret_cast<const std::uint8_t*>(specification + keyStart);
  const auto keyLength = static_cast<std::uint32_t>(keyEnd - keyStart);

  if (formatMajor == 2) {
    const std::int32_t number = blockStore->Find(keyBytes, keyLength);
    if (number != -1) return quillon::GlossanString(blockStore->GetValue(static_cast<std::uint32_t>(number)));
  } else {
    const ByteRunKey key(keyBytes, keyLength, false);
    if (const DictionaryEntry* entry = Find(key)) return quillon::GlossanString(entry->Value());
  }

  if (equals == nullptr) return {};
  const std::size_t defaultStart = keyEnd + 1;
  const auto defaultLength = static_cast<std::uint32_t>(length - defaultStart);
  if (defaultLength == 0) return {};
  return quillon::GlossanString(ExpandDefaultText(specification + defaultStart, defaultLength, selector));
}

}  // namespace quillon_private
