// lingora_bench: every suite over dictionaries of 1,000, 10,000 and 100,000 entries, printed as one
// table. "--smoke" runs each benchmark briefly at the smallest size only, and fails when any of them
// reports an error. Google Benchmark's own flags (--benchmark_filter, --benchmark_out, ...) apply.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSuites.h"
#include "bench/TableReporter.h"

int main(int argc, char** argv) {
  std::vector<char*> arguments;
  bool smoke = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) {
      smoke = true;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  std::string shortRuns = "--benchmark_min_time=0.001";
  if (smoke) arguments.insert(arguments.begin() + 1, shortRuns.data());

  const std::vector<std::size_t> sizes =
      smoke ? std::vector<std::size_t>{1000} : std::vector<std::size_t>{1000, 10000, 100000};
  // Size by size, so that a lookup and the dgettext run it is compared with are close in time.
  for (std::size_t size : sizes) {
    lingora::bench::RegisterLoadBenchmarks({size});
    lingora::bench::RegisterLookupBenchmarks({size});
    lingora::bench::RegisterGettextBenchmarks({size});
    lingora::bench::RegisterEndToEndBenchmarks({size});
  }
  lingora::bench::RegisterOrderingBenchmarks();

  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
  lingora::bench::TableReporter table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return table.HadErrors() ? 1 : 0;
}
