#include "bench/AllocationCounter.h"

#include <cstdlib>
#include <new>
#include <unordered_map>

namespace lingora::bench {
namespace {

// The counter's own bookkeeping must not come back into the replaced operator new.
template <typename T>
struct MallocAllocator {
  using value_type = T;
  MallocAllocator() = default;
  template <typename U>
  MallocAllocator(const MallocAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (void* block = std::malloc(count * sizeof(T))) return static_cast<T*>(block);
    throw std::bad_alloc();
  }
  void deallocate(T* block, std::size_t) noexcept { std::free(block); }
  friend bool operator==(const MallocAllocator&, const MallocAllocator&) { return true; }
};

using BlockSizes = std::unordered_map<void*, std::size_t, std::hash<void*>, std::equal_to<void*>,
                                      MallocAllocator<std::pair<void* const, std::size_t>>>;

struct Counts {
  bool active = false;
  std::uint64_t allocations = 0;
  std::uint64_t heldBytes = 0;
  BlockSizes held;  // blocks allocated while counting and not freed yet, with their sizes
};

Counts& TheCounts() {
  static Counts* counts = new (std::malloc(sizeof(Counts))) Counts;  // lives until exit
  return *counts;
}

void* Allocate(std::size_t size) noexcept {
  void* block = std::malloc(size == 0 ? 1 : size);
  Counts& counts = TheCounts();
  if (block != nullptr && counts.active) {
    ++counts.allocations;
    counts.heldBytes += size;
    counts.held.emplace(block, size);
  }
  return block;
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  Counts& counts = TheCounts();
  if (counts.active) {
    // Blocks made before the counter began are not in the map and change nothing.
    if (auto found = counts.held.find(block); found != counts.held.end()) {
      counts.heldBytes -= found->second;
      counts.held.erase(found);
    }
  }
  std::free(block);
}

}  // namespace

AllocationCounter::AllocationCounter() {
  Counts& counts = TheCounts();
  counts.allocations = 0;
  counts.heldBytes = 0;
  counts.held.clear();
  counts.active = true;
}

AllocationCounter::~AllocationCounter() {
  Counts& counts = TheCounts();
  counts.active = false;
  counts.held.clear();
}

std::uint64_t AllocationCounter::Allocations() const { return TheCounts().allocations; }

std::uint64_t AllocationCounter::HeldBytes() const { return TheCounts().heldBytes; }

}  // namespace lingora::bench

// The replacements. Aligned forms are left to the runtime: nothing measured here uses them.
void* operator new(std::size_t size) { return lingora::bench::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return lingora::bench::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return lingora::bench::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return lingora::bench::Allocate(size);
}
void operator delete(void* block) noexcept { lingora::bench::Release(block); }
void operator delete[](void* block) noexcept { lingora::bench::Release(block); }
void operator delete(void* block, std::size_t) noexcept { lingora::bench::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { lingora::bench::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept {
  lingora::bench::Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  lingora::bench::Release(block);
}
