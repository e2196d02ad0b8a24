// Every allocation of the test binary counted, and one of them (or all from one on) made to fail.
//
// AllocationHooks.cpp replaces the global operator new and delete (every form), wraps malloc (the
// binary is linked with --wrap=malloc, which reaches the calls of the code linked into it, not those
// inside shared libraries) and installs pugixml's allocation functions before main. A failing operator new
// throws std::bad_alloc, its nothrow forms, malloc and pugixml's allocator return null, just as
// when memory runs out.
//
//   AllocationFailure::Arm(7, AllocationFailure::Mode::kOnce);  // the 7th allocation from now fails
//   ... code under test ...
//   AllocationFailure::Disarm();
//   if (!AllocationFailure::Failed()) { /* the code made fewer than 7 allocations */ }
//
// LiveBlocks() counts blocks from operator new and pugixml that are not freed yet, so that a test
// can compare it before and after a piece of work. Not thread-safe: only the test's thread may
// allocate while armed.
#pragma once

#include <cstdint>

namespace lingora::test {

class AllocationFailure {
 public:
  enum class Mode {
    kOnce,       // only the k-th allocation fails
    kFromThenOn  // the k-th and every later one fail, as when memory stays exhausted
  };

  enum class Counted {
    kEvery,       // every allocation of the binary
    kPugixmlOnly  // only those of pugixml's allocator; every other one succeeds
  };

  // Counts allocations from now and fails the `k`-th (k >= 1) of those `counted` as `mode` says.
  static void Arm(std::uint64_t k, Mode mode, Counted counted = Counted::kEvery) noexcept;
  // Lets every allocation succeed again.
  static void Disarm() noexcept;
  // True when an allocation failed since the last Arm.
  [[nodiscard]] static bool Failed() noexcept;

  // Blocks of operator new and of pugixml's allocator not yet freed, since the program started.
  [[nodiscard]] static std::int64_t LiveBlocks() noexcept;
};

}  // namespace lingora::test
