// Counts what the global operator new hands out while a counter is alive. The bench executable
// replaces operator new and delete (AllocationCounter.cpp); the dlopen'd library's calls bind to the
// same replacement, so the service's allocations are seen as well.
#pragma once

#include <cstdint>

namespace lingora::bench {

// Starts counting when made and stops when destroyed; one counter at a time, on one thread. Bytes
// are the sizes asked for, so the figures do not depend on the heap's history. Outside a counter the
// replacement only forwards to malloc and free, so timed loops run at full speed.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Blocks allocated since the counter was made (frees are not subtracted).
  [[nodiscard]] std::uint64_t Allocations() const;
  // Bytes of the blocks allocated since the counter was made and not freed yet: what is still held.
  [[nodiscard]] std::uint64_t HeldBytes() const;
};

}  // namespace lingora::bench
