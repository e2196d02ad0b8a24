// Synthetic dictionary content for the benchmarks: UI-string keys and translated values shaped like
// those of a real applet, generated the same way on every run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lingora::bench {

struct BenchEntry {
  std::string key;            // stored key, 20 to 40 bytes, without the "$$$" of a specification
  std::string value;          // UTF-8, 20 to 60 characters, some outside ASCII
  std::u16string wideValue;   // the same value in UTF-16, as a lookup returns it
};

// `count` entries with distinct keys. Values hold no character that a text dictionary or XML would
// rewrite (backslash, caret, "#{", quotes, "&", "<"), so every format and the reply carry them as is.
std::vector<BenchEntry> GenerateEntries(std::size_t count);

// `count` keys of the same shape as those of `entries` and absent from them.
std::vector<std::string> GenerateMissingKeys(const std::vector<BenchEntry>& entries,
                                             std::size_t count);

// `count` distinct keys of 32 bytes, none holding a NUL or "=", that all share one value of an
// unseeded word-folding hash (BenchEntries.cpp): what a chosen-key attack on the dictionary's entry
// index would store.
std::vector<std::string> GenerateCollidingKeys(std::size_t count);

// The specification a host sends for a stored key.
std::string SpecificationOf(const std::string& key);

}  // namespace lingora::bench
