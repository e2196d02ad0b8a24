// Lookup: what the service does for one key (Lookup, IsEmpty, CopyTo into a 1024-unit buffer, handle
// destroyed), for keys that are there and keys that are not, in the chained table (text, 1.5) and
// the block store (format 2).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchCorpus.h"
#include "bench/BenchSuites.h"
#include "bench/LoadedDictionaries.h"

namespace lingora::bench {
namespace {

constexpr DictionaryFormat kLookupFormats[] = {
    DictionaryFormat::kUtf8Text, DictionaryFormat::kBinary15, DictionaryFormat::kFormat2};

void LookUp(quillon::GlossanDictionary& dictionary, const std::string& specification,
            char16_t (&buffer)[1024]) {
  const quillon::GlossanStringHandle value = dictionary.Lookup(specification.c_str(), nullptr);
  if (!value.IsEmpty()) value.CopyTo(buffer, 1024, false);
}

void BM_Lookup(benchmark::State& state, DictionaryFormat format, bool hits, std::size_t size) {
  const Corpus& corpus = CorpusOf(size);
  quillon::GlossanDictionary& dictionary = LoadedDictionary(corpus, format);
  if (!AnswersLikeTheCorpus(corpus, dictionary)) {
    state.SkipWithError("the dictionary does not answer like the corpus");
    return;
  }
  const std::vector<std::string>& specifications = hits ? corpus.hitSpecs : corpus.missSpecs;

  char16_t buffer[1024] = {};
  std::size_t next = 0;
  for (auto _ : state) {
    LookUp(dictionary, specifications[next], buffer);
    benchmark::DoNotOptimize(buffer);
    if (++next == specifications.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());

  // Counted apart from the timed loop, over one pass of the keys.
  AllocationCounter counter;
  for (const std::string& specification : specifications) LookUp(dictionary, specification, buffer);
  state.counters["allocations_per_lookup"] =
      static_cast<double>(counter.Allocations()) / static_cast<double>(specifications.size());
}

}  // namespace

void RegisterLookupBenchmarks(const std::vector<std::size_t>& sizes) {
  for (DictionaryFormat format : kLookupFormats) {
    for (bool hits : {true, false}) {
      for (std::size_t size : sizes) {
        const std::string name = "lookup/" + std::string(NameOf(format)) +
                                 (hits ? "/hit/" : "/miss/") + std::to_string(size);
        benchmark::RegisterBenchmark(name.c_str(), BM_Lookup, format, hits, size);
      }
    }
  }
}

}  // namespace lingora::bench
