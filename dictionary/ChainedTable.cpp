#include "dictionary/ChainedTable.h"

namespace quillon_private {
namespace {

DictionaryEntry* AsEntry(HashItem* item) noexcept {
  // Only DictionaryEntry objects are ever linked into the chains.
  return static_cast<DictionaryEntry*>(item);
}

}  // namespace

void ChainedTable::Clear() noexcept {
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

void ChainedTable::LetGo() noexcept {
  if (chains != nullptr) {
    for (HashItem* item : chains->heads) {
      for (; item != nullptr; item = item->next) AsEntry(item)->before = nullptr;
    }
    chains->heads.fill(nullptr);
    chains->tails.fill(nullptr);
  }
  previous = nullptr;
  index.Clear();
}

void ChainedTable::Reserve() {
  if (chains == nullptr) chains = std::make_unique<Chains>();
  index.Reserve();
}

void ChainedTable::LinkAfter(std::uint32_t bucket, DictionaryEntry* after, DictionaryEntry* entry) noexcept {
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

void ChainedTable::Unlink(std::uint32_t bucket, DictionaryEntry* entry) noexcept {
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

EntryIndex::Slot* ChainedTable::Search(const ByteRunKey& key) noexcept {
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

DictionaryEntry* ChainedTable::Find(const ByteRunKey& key) noexcept {
  const EntryIndex::Slot* slot = Search(key);
  return slot == nullptr ? nullptr : slot->entry;
}

void ChainedTable::Insert(std::unique_ptr<DictionaryEntry> entry) {
  Reserve();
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

std::unique_ptr<DictionaryEntry> ChainedTable::Remove(const ByteRunKey& key) noexcept {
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

void ChainedTable::Replace(std::unique_ptr<DictionaryEntry> entry) {
  Reserve();  // so that Insert cannot fail once the old entry is gone
  Remove(*entry);
  Insert(std::move(entry));
}

ChainedTable::GroupLinker::GroupLinker(ChainedTable& table) noexcept : table(table) { table.index.ForgetGroups(); }

void ChainedTable::GroupLinker::StartGroup(std::uint32_t groupBucket) noexcept {
  bucket = groupBucket;
  runTail = nullptr;
  ++group;
}

void ChainedTable::GroupLinker::Link(std::unique_ptr<DictionaryEntry> entry) {
  table.Reserve();
  // The run goes in after its last record, whose `next` always carries the bucket's older entries
  // along.
  DictionaryEntry* linked = entry.release();
  table.LinkAfter(bucket, runTail, linked);
  runTail = linked;

  // A record filed under another bucket than its key's is stored but never found.
  if (HashKeyBytes(linked->Bytes(), linked->Length()) != bucket) return;
  const std::uint32_t hash = WholeKeyHash(linked->Bytes(), linked->Length());
  EntryIndex::Slot* slot = table.index.Find(hash, linked->Bytes(), linked->Length());
  if (slot == nullptr) {
    EntryIndex::Slot& added = table.index.Add(hash);
    added.entry = linked;
    added.group = group;
    return;
  }
  slot->laterEqual = 1;
  // An equal record earlier in this run stays first; one from before the group now stands behind it.
  if (slot->group != group) {
    slot->entry = linked;
    slot->group = group;
  }
}

}  // namespace quillon_private
