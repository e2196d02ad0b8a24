#include "bench/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace lingora::bench {
namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> heldBytes{0};

void* Allocate(std::size_t size) noexcept {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr && counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    heldBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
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
  // A block made before counting began and freed during it lowers the figure; the benchmarks make
  // their counters around work that frees only what it allocated itself.
  if (counting.load(std::memory_order_relaxed)) {
    heldBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
  }
  std::free(block);
}

}  // namespace

AllocationCounter::AllocationCounter()
    : allocationsAtStart(allocations.load()), heldAtStart(heldBytes.load()) {
  counting.store(true);
}

AllocationCounter::~AllocationCounter() { counting.store(false); }

std::uint64_t AllocationCounter::Allocations() const {
  return allocations.load() - allocationsAtStart;
}

std::int64_t AllocationCounter::HeldBytes() const { return heldBytes.load() - heldAtStart; }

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
