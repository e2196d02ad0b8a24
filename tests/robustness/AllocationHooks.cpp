#include "tests/robustness/AllocationHooks.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <pugixml.hpp>

// The binary is linked with --wrap=malloc: malloc in its own code means __wrap_malloc below, and the
// C library's malloc is __real_malloc.
extern "C" void* __real_malloc(std::size_t size);  // NOLINT(bugprone-reserved-identifier)

namespace lingora::test {
namespace {

bool armed = false;
bool failing = false;
bool failed = false;
AllocationFailure::Mode failureMode = AllocationFailure::Mode::kOnce;
bool pugixmlOnly = false;
std::uint64_t remaining = 0;  // allocations left before the one that fails
std::int64_t liveBlocks = 0;

// Decides the fate of one allocation.
bool ShouldFail(bool fromPugixml) noexcept {
  if (!armed || (pugixmlOnly && !fromPugixml)) return false;
  if (failing) return true;
  if (--remaining != 0) return false;
  failed = true;
  failing = failureMode == AllocationFailure::Mode::kFromThenOn;
  if (!failing) armed = false;
  return true;
}

void* Allocate(std::size_t size, std::size_t alignment, bool fromPugixml = false) noexcept {
  if (ShouldFail(fromPugixml)) return nullptr;
  if (size == 0) size = 1;  // operator new must return a unique pointer even for 0 bytes
  void* block = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    block = __real_malloc(size);
  } else if (posix_memalign(&block, alignment, size) != 0) {
    block = nullptr;
  }
  if (block != nullptr) ++liveBlocks;
  return block;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* block = Allocate(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  --liveBlocks;
  std::free(block);
}

void* XmlAllocate(std::size_t size) { return Allocate(size, alignof(std::max_align_t), true); }

// pugixml keeps the functions in globals of its own; set them before any document exists.
const bool xmlHooked = [] {
  pugi::set_memory_management_functions(&XmlAllocate, &Release);
  return true;
}();

}  // namespace

void AllocationFailure::Arm(std::uint64_t k, Mode mode, Counted counted) noexcept {
  armed = k > 0;
  failing = false;
  failed = false;
  failureMode = mode;
  pugixmlOnly = counted == Counted::kPugixmlOnly;
  remaining = k;
}

void AllocationFailure::Disarm() noexcept {
  armed = false;
  failing = false;
}

bool AllocationFailure::Failed() noexcept { return failed; }

std::int64_t AllocationFailure::LiveBlocks() noexcept { return liveBlocks; }

}  // namespace lingora::test

using lingora::test::Allocate;
using lingora::test::AllocateOrThrow;
using lingora::test::Release;

extern "C" void* __wrap_malloc(std::size_t size) {  // NOLINT(bugprone-reserved-identifier)
  return lingora::test::ShouldFail(false) ? nullptr : __real_malloc(size);
}

constexpr std::size_t kDefaultAlignment = alignof(std::max_align_t);

void* operator new(std::size_t size) { return AllocateOrThrow(size, kDefaultAlignment); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, kDefaultAlignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kDefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, kDefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Release(block); }
