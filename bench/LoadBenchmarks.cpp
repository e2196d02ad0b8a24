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

void BM_Load(benchmark::State& state, DictionaryFormat format, std::size_t size) {
  const Corpus& corpus = CorpusOf(size);
  const std::size_t fileSize = corpus.FileSize(format);

  // What a loaded dictionary keeps, its fixed tables included, measured on one load with the stream
  // opened and closed inside the counter, so that only the dictionary's own blocks remain.
  double extraBytesPerEntry = 0;
  double allocationsPerEntry = 0;
  {
    std::unique_ptr<quillon::GlossanDictionary> dictionary;
    {
      AllocationCounter counter;
      dictionary = std::make_unique<quillon::GlossanDictionary>();
      {
        std::unique_ptr<std::istream> input = OpenDictionary(corpus, format);
        dictionary->Load(input.get());
      }
      const auto contentBytes = static_cast<double>(corpus.keyBytes + corpus.valueBytes);
      extraBytesPerEntry = (static_cast<double>(counter.HeldBytes()) - contentBytes) /
                           static_cast<double>(size);
      allocationsPerEntry = static_cast<double>(counter.Allocations()) / static_cast<double>(size);
    }
    if (!AnswersLikeTheCorpus(corpus, *dictionary)) {
      state.SkipWithError("the loaded dictionary does not answer like the corpus");
      return;
    }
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
  state.counters["extra_bytes_per_entry"] = extraBytesPerEntry;
  state.counters["allocations_per_entry"] = allocationsPerEntry;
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
      benchmark::RegisterBenchmark(name.c_str(), BM_Load, format, size)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace lingora::bench
