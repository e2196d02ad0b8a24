// The benchmark entries written as dictionary files, one per format, through the test suites' own
// file writers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchEntries.h"

namespace lingora::bench {

enum class DictionaryFormat { kUtf8Text, kUtf16Text, kBinary15, kFormat2 };

inline constexpr std::array<DictionaryFormat, 4> kAllFormats = {
    DictionaryFormat::kUtf8Text, DictionaryFormat::kUtf16Text, DictionaryFormat::kBinary15,
    DictionaryFormat::kFormat2};

// Short name used in benchmark names and folder names: "utf8-text", "utf16-text", "1.5", "2.1".
[[nodiscard]] std::string_view NameOf(DictionaryFormat format);
// True for the formats whose entries go to the block store; the others fill the chained table.
[[nodiscard]] bool UsesBlockStore(DictionaryFormat format);

// The whole file. Text files hold one "$$$key=value" line per entry (UTF-16 with its byte-order
// mark, least significant byte first); format 1.5 stores values as UTF-16 (value encoding 0) with
// records grouped by bucket; format 2.1 is little-endian with every key listed under its bucket.
[[nodiscard]] std::string DictionaryBytes(const std::vector<BenchEntry>& entries,
                                          DictionaryFormat format);

}  // namespace lingora::bench
