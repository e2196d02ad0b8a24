// Watches the global operator new of the test executable, so a test can show that a loader sized no
// allocation by a count the input could not back.
#pragma once

#include <cstddef>

namespace quillon_test {

// Records the largest single request made while the object lives. Requests above kRefused fail with
// std::bad_alloc without reaching the heap, so a loader that trusts a huge count fails its test
// instead of exhausting the machine.
class LargestAllocation {
 public:
  static constexpr std::size_t kRefused = std::size_t{1} << 30;

  LargestAllocation() noexcept;
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;

  [[nodiscard]] std::size_t Bytes() const noexcept;
};

}  // namespace quillon_test
