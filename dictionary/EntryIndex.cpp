#include "dictionary/EntryIndex.h"

#include <cassert>

#include "dictionary/HashTable.h"

namespace quillon_private {
namespace {

constexpr std::size_t kFirstCapacity = 16;

// At most three quarters of the slots in use: probe runs stay short.
constexpr bool Fits(std::size_t used, std::size_t capacity) noexcept { return used <= capacity / 4 * 3; }

}  // namespace

EntryIndex::Slot* EntryIndex::Find(std::uint32_t hash, const std::uint8_t* bytes,
                                   std::uint32_t length) const noexcept {
  if (capacity == 0) return nullptr;
  for (std::size_t position = Home(hash);; position = After(position)) {
    Slot& slot = slots[position];
    if (slot.entry == nullptr) return nullptr;
    if (slot.hash == hash && slot.entry->HasBytes(bytes, length)) return &slot;
  }
}

void EntryIndex::Reserve() {
  if (capacity != 0 && Fits(used + 1, capacity)) return;
  const std::size_t grown = capacity == 0 ? kFirstCapacity : capacity * 2;
  auto larger = std::make_unique<Slot[]>(grown);
  const std::size_t mask = grown - 1;
  for (std::size_t i = 0; i < capacity; ++i) {
    if (slots[i].entry == nullptr) continue;
    std::size_t position = slots[i].hash & mask;
    while (larger[position].entry != nullptr) position = (position + 1) & mask;
    larger[position] = slots[i];
  }
  slots = std::move(larger);
  capacity = grown;
}

EntryIndex::Slot& EntryIndex::Add(std::uint32_t hash) noexcept {
  assert(capacity != 0 && Fits(used + 1, capacity));
  std::size_t position = Home(hash);
  while (slots[position].entry != nullptr) position = After(position);
  ++used;
  Slot& slot = slots[position];
  slot = Slot{};
  slot.hash = hash;
  return slot;
}

void EntryIndex::Erase(Slot& slot) noexcept {
  // Backward shift: a later slot of the same probe run moves into the hole unless the hole lies
  // before its home position (cyclically), where a search would never reach it.
  std::size_t hole = static_cast<std::size_t>(&slot - slots.get());
  for (std::size_t position = After(hole);; position = After(position)) {
    Slot& candidate = slots[position];
    if (candidate.entry == nullptr) break;
    const std::size_t home = Home(candidate.hash);
    const bool reachesHole = hole <= position ? (home <= hole || home > position) : (home <= hole && home > position);
    if (!reachesHole) continue;
    slots[hole] = candidate;
    hole = position;
  }
  slots[hole] = Slot{};
  --used;
}

void EntryIndex::ForgetGroups() noexcept {
  if (used == 0) return;
  for (std::size_t i = 0; i < capacity; ++i) slots[i].group = 0;
}

void EntryIndex::Clear() noexcept {
  slots.reset();
  capacity = 0;
  used = 0;
}

}  // namespace quillon_private
