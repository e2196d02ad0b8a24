// Everything the suites share for one dictionary size: the entries, the specifications to look up,
// and the dictionary files on disk. Made on first use and kept until the process ends, so that a
// suite filtered down to one size generates nothing else.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/BenchEntries.h"
#include "bench/DictionaryFormats.h"

namespace lingora::bench {

struct Corpus {
  std::size_t size = 0;
  std::vector<BenchEntry> entries;
  std::vector<std::size_t> hitOrder;      // every entry once, shuffled: the order of hit lookups
  std::vector<std::string> hitSpecs;      // SpecificationOf the keys, in hitOrder
  std::vector<std::string> missSpecs;     // specifications of absent keys, as many as entries
  std::size_t keyBytes = 0;               // sum of the key lengths
  std::size_t valueBytes = 0;             // sum of the UTF-16 value lengths, in bytes

  // Folder laid out as an applet's dictionary folder: en_US/stringTable.glsd in `format`.
  [[nodiscard]] std::string DictionaryFolder(DictionaryFormat format) const;
  [[nodiscard]] std::string DictionaryFile(DictionaryFormat format) const;
  [[nodiscard]] std::size_t FileSize(DictionaryFormat format) const;

  std::string folder;  // under the process's scratch folder
};

// The corpus of `size` entries; files are written on the first call for that size.
const Corpus& CorpusOf(std::size_t size);

// The values of CorpusOf(size) under keys that collide in an unseeded hash (GenerateCollidingKeys),
// as a format 1.5 file only.
const Corpus& CraftedCorpusOf(std::size_t size);

// A folder of this process, removed when the process ends.
const std::string& ScratchFolder();

// Writes `bytes` to `path`, making its folders. Throws std::runtime_error on failure.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace lingora::bench
