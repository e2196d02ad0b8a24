// Registration of every suite with Google Benchmark, for the dictionary sizes given. Benchmark names
// are "suite/case/N" (N last), which the table reporter reads back.
#pragma once

#include <cstddef>
#include <vector>

namespace lingora::bench {

void RegisterLoadBenchmarks(const std::vector<std::size_t>& sizes);
void RegisterLookupBenchmarks(const std::vector<std::size_t>& sizes);
void RegisterGettextBenchmarks(const std::vector<std::size_t>& sizes);
void RegisterEndToEndBenchmarks(const std::vector<std::size_t>& sizes);
// Locale ordering does not depend on N: its cases are registered once.
void RegisterOrderingBenchmarks();

}  // namespace lingora::bench
