// Counts what the global operator new hands out while a counter is alive. The bench executable
// replaces operator new and delete (AllocationCounter.cpp); the dlopen'd library's calls bind to the
// same replacement, so the service's allocations are seen as well.
#pragma once

#include <cstdint>

namespace lingora::bench {

// Starts counting when made and stops when destroyed; one counter at a time. Bytes are the heap's
// usable sizes (malloc_usable_size), so they include the allocator's rounding. Outside a counter the
// replacement only forwards to malloc and free, so timed loops run at full speed.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Blocks allocated since the counter was made (frees are not subtracted).
  [[nodiscard]] std::uint64_t Allocations() const;
  // Bytes allocated minus bytes freed since the counter was made: what is still held.
  [[nodiscard]] std::int64_t HeldBytes() const;

 private:
  std::uint64_t allocationsAtStart;
  std::int64_t heldAtStart;
};

}  // namespace lingora::bench
