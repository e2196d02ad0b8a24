// Load: one dictionary file read into a new dictionary, per format and size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchCorpus.h"
#include "bench/BenchSuites.h"
#include "bench/LoadedDictionaries.h"
#include "dictionary/DictionaryReader.h"

namespace lingora::bench {
namespace {

// Allocations per line of the text line reader alone, once its buffer has met the file's lines: the
// reader's share of a text load, apart from the entries that the lines make.
double ReaderAllocationsPerLine(const Corpus& corpus, DictionaryFormat format) {
  std::unique_ptr<std::istream> input = OpenDictionary(corpus, format);
  std::unique_ptr<quillon_private::DictionaryReader> reader =
      quillon_private::DictionaryReader::Create(input.get());
  input->clear();
  input->seekg(0);
  while (reader->ReadLine() != nullptr) {
  }
  input->clear();
  input->seekg(0);
  AllocationCounter counter;
  std::size_t lines = 0;
  while (reader->ReadLine() != nullptr) ++lines;
  return static_cast<double>(counter.Allocations()) / static_cast<double>(lines == 0 ? 1 : lines);
}

struct Footprint {
  double extraBytesPerEntry = 0;   // heap held beyond the key and value bytes
  double allocationsPerEntry = 0;  // blocks allocated while loading, freed ones included
};

// One load under an allocation counter, the dictionary's construction and its fixed tables included.
// The stream is opened and closed inside the count, so only the dictionary's own blocks remain held.
std::unique_ptr<quillon::GlossanDictionary> CountedLoad(const Corpus& corpus,
                                                        DictionaryFormat format,
                                                        Footprint& footprint) {
  AllocationCounter counter;
  auto dictionary = std::make_unique<quillon::GlossanDictionary>();
  {
    std::unique_ptr<std::istream> input = OpenDictionary(corpus, format);
    dictionary->Load(input.get());
  }
  const auto entries = static_cast<double>(corpus.size);
  const auto contentBytes = static_cast<double>(corpus.keyBytes + corpus.valueBytes);
  footprint.extraBytesPerEntry = (static_cast<double>(counter.HeldBytes()) - contentBytes) / entries;
  footprint.allocationsPerEntry = static_cast<double>(counter.Allocations()) / entries;
  return dictionary;
}

using CorpusMaker = const Corpus& (*)(std::size_t size);

void BM_Load(benchmark::State& state, CorpusMaker corpusOf, DictionaryFormat format,
             std::size_t size) {
  const Corpus& corpus = corpusOf(size);
  const std::size_t fileSize = corpus.FileSize(format);
  Footprint footprint;
  if (!AnswersLikeTheCorpus(corpus, *CountedLoad(corpus, format, footprint))) {
    state.SkipWithError("the loaded dictionary does not answer like the corpus");
    return;
  }

  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<std::istream> input = OpenDictionary(corpus, format);
    auto dictionary = std::make_unique<quillon::GlossanDictionary>();
    state.ResumeTiming();
    dictionary->Load(input.get());
    benchmark::ClobberMemory();
    state.PauseTiming();
    dictionary.reset();
    input.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileSize));
  state.counters["extra_bytes_per_entry"] = footprint.extraBytesPerEntry;
  state.counters["allocations_per_entry"] = footprint.allocationsPerEntry;
  state.counters["file_bytes"] = static_cast<double>(fileSize);
  if (format == DictionaryFormat::kUtf8Text || format == DictionaryFormat::kUtf16Text) {
    state.counters["reader_allocations_per_line"] = ReaderAllocationsPerLine(corpus, format);
  }
}

}  // namespace

void RegisterLoadBenchmarks(const std::vector<std::size_t>& sizes) {
  for (DictionaryFormat format : kAllFormats) {
    for (std::size_t size : sizes) {
      const std::string name =
          "load/" + std::string(NameOf(format)) + "/" + std::to_string(size);
      benchmark::RegisterBenchmark(name.c_str(), BM_Load, &CorpusOf, format, size)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  // Beside load/1.5/N, the same values under keys chosen to collide in an unseeded hash: the entry
  // index must not let them cost more.
  for (std::size_t size : sizes) {
    const std::string name = "load/1.5-crafted/" + std::to_string(size);
    benchmark::RegisterBenchmark(name.c_str(), BM_Load, &CraftedCorpusOf,
                                 DictionaryFormat::kBinary15, size)
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace lingora::bench
