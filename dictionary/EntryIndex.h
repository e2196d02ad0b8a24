// The chained table's index: for every key that Find can reach, the entry that a walk of its chain
// would stop at (the first equal entry in chain order).
//
// The 1021 chains are part of the file formats and stay as they are, but with many entries they grow
// long, and every text line's Remove and every lookup would walk one. The index answers the same
// question in constant time; ChainedTable keeps it in step with every change of a chain.
//
// Open addressing with linear probing over slots of 16 bytes, at most three quarters full (Reserve
// doubles the slots before one more key would pass that); removal shifts the slots after it back, so
// no slot is ever a tombstone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quillon_private {

class DictionaryEntry;

class EntryIndex {
 public:
  struct Slot {
    DictionaryEntry* entry = nullptr;  // null: the slot is free
    std::uint32_t hash = 0;            // WholeKeyHash of the entry's key
    // Number of the group (binary bodies) whose link made `entry` the first of its key; 0 for Insert.
    // Only the group linker of the body being read gives it a meaning.
    std::uint32_t group : 31 = 0;
    // Another entry with an equal key may stand behind `entry` in its chain. Never cleared while the
    // slot lives, so a set flag only costs a walk when the entry is removed.
    std::uint32_t laterEqual : 1 = 0;
  };

  EntryIndex() noexcept = default;
  EntryIndex(const EntryIndex&) = delete;
  EntryIndex& operator=(const EntryIndex&) = delete;

  // The slot of the key of `length` bytes at `bytes` with `hash`, or null when none.
  [[nodiscard]] Slot* Find(std::uint32_t hash, const std::uint8_t* bytes, std::uint32_t length) const noexcept;

  // Starts loading the slot where the search for `hash` begins, for a caller with other work to do
  // before the search: in a large index that slot is rarely in the cache.
  void Prefetch(std::uint32_t hash) const noexcept {
#if defined(__GNUC__)
    if (capacity != 0) __builtin_prefetch(&slots[Home(hash)]);
#else
    (void)hash;
#endif
  }

  // Makes room for one more key, so that the next Add cannot fail. Throws std::bad_alloc, changing
  // nothing.
  void Reserve();
  // A new slot for a key that has none, after Reserve; its entry is for the caller to set.
  Slot& Add(std::uint32_t hash) noexcept;
  // Frees `slot` (a slot of this index).
  void Erase(Slot& slot) noexcept;
  // Sets every slot's group to 0.
  void ForgetGroups() noexcept;
  // Frees every slot and the storage.
  void Clear() noexcept;

 private:
  [[nodiscard]] std::size_t Home(std::uint32_t hash) const noexcept { return hash & (capacity - 1); }
  [[nodiscard]] std::size_t After(std::size_t position) const noexcept { return (position + 1) & (capacity - 1); }

  std::unique_ptr<Slot[]> slots;
  std::size_t capacity = 0;  // 0 or a power of two
  std::size_t used = 0;
};

}  // namespace quillon_private
