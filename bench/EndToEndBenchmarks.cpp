// End to end: "LocalizeData" through the dlopen'd liblingora.so, as a host sends it, on a dictionary
// that the first request loaded and the library keeps; beside it the XML floor for the same request.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchCorpus.h"
#include "bench/BenchSuites.h"
#include "bench/XmlFloor.h"
#include "platform/TextCodec.h"
#include "tests/support/NestedDataPayload.h"
#include "tools/lingora-host/HostClient.h"

namespace lingora::bench {
namespace {

constexpr std::size_t kKeyCounts[] = {1, 10, 100};
// Nested keys whose reply would take about 8 GB, nearly four times what a reply may take.
constexpr std::size_t kNestedDepth = 10000;
constexpr DictionaryFormat kServedFormat = DictionaryFormat::kUtf8Text;

struct Request {
  std::u16string payload;
  std::string payloadUtf8;
  std::vector<std::string> values;  // of the keys, in request order
  std::u16string expectedReply;
};

// `keyCount` keys of the corpus, each present. Each size gets an applet of its own, since the
// library caches dictionaries by applet and locale, not by folder.
Request MakeRequest(const Corpus& corpus, std::size_t keyCount) {
  Request request;
  std::vector<std::u16string> keys;
  for (std::size_t i = 0; i < keyCount; ++i) {
    keys.push_back(host::FromUtf8(corpus.hitSpecs[i]));
    request.values.push_back(corpus.entries[corpus.hitOrder[i]].value);
  }
  request.payload = host::LocalizePayload(u"Bench_" + host::FromUtf8(std::to_string(corpus.size)),
                                          u"1.0", u"en_US",
                                          host::FromUtf8(corpus.DictionaryFolder(kServedFormat)),
                                          keys);
  request.payloadUtf8 = host::ToUtf8(request.payload);
  request.expectedReply = platform::Wtf8ToUtf16(FloorReply(request.payloadUtf8, request.values));
  return request;
}

// The library, loaded and initialised once; null with the reason in `error` when it cannot be.
host::LoadedLibrary* Library(std::string& error) {
  struct Loaded {
    Loaded() {
      library = host::LoadedLibrary::Open(LINGORA_LIBRARY_PATH, openError);
      if (library != nullptr) {
        const LingoraHostInterface table{nullptr, nullptr, nullptr};  // no log lines
        library->initialize(&context, &table);
      }
    }
    ~Loaded() {
      if (library != nullptr) library->finalize();
    }
    int context = 0;
    std::string openError;
    std::unique_ptr<host::LoadedLibrary> library;
  };
  static Loaded loaded;
  error = loaded.openError;
  return loaded.library.get();
}

void Serve(const host::LoadedLibrary& library, host::MessageBuilder& message) {
  LingoraReleaseReply release = nullptr;
  const char16_t* reply = library.processMessage(&message.Message(), &release);
  benchmark::DoNotOptimize(reply);
  if (release != nullptr) release(reply);
}

// The library, or null once `state` carries the reason it cannot be had.
host::LoadedLibrary* LibraryOrSkip(benchmark::State& state) {
  std::string error;
  host::LoadedLibrary* library = Library(error);
  if (library == nullptr) state.SkipWithError(error.c_str());
  return library;
}

void BM_LocalizeData(benchmark::State& state, std::size_t keyCount, std::size_t size) {
  const Corpus& corpus = CorpusOf(size);
  host::LoadedLibrary* library = LibraryOrSkip(state);
  if (library == nullptr) return;
  const Request request = MakeRequest(corpus, keyCount);
  // The first request loads the dictionary; its reply must be the one the floor builds.
  if (host::Send(*library, u"LocalizeData", request.payload).text != request.expectedReply) {
    state.SkipWithError("the library's reply differs from the expected one");
    return;
  }

  host::MessageBuilder message(u"LocalizeData", request.payload);
  for (auto _ : state) Serve(*library, message);
  state.SetItemsProcessed(state.iterations());

  constexpr int kCountedRequests = 100;
  AllocationCounter counter;
  for (int i = 0; i < kCountedRequests; ++i) Serve(*library, message);
  state.counters["allocations_per_request"] =
      static_cast<double>(counter.Allocations()) / kCountedRequests;
}

// A request whose reply is too large to hand over: null, with the release function, as soon as the
// reply is known not to fit.
void BM_LocalizeNested(benchmark::State& state, std::size_t size) {
  const Corpus& corpus = CorpusOf(size);
  host::LoadedLibrary* library = LibraryOrSkip(state);
  if (library == nullptr) return;
  const std::u16string payload = test::NestedDataPayload(
      u"Nested_" + host::FromUtf8(std::to_string(size)),
      host::FromUtf8(corpus.DictionaryFolder(kServedFormat)), kNestedDepth);
  const host::Reply reply = host::Send(*library, u"LocalizeData", payload);
  if (!reply.isNull || !reply.hadRelease) {
    state.SkipWithError("the library did not answer a null reply with its release function");
    return;
  }

  host::MessageBuilder message(u"LocalizeData", payload);
  for (auto _ : state) Serve(*library, message);
  state.SetItemsProcessed(state.iterations());
}

void BM_XmlFloor(benchmark::State& state, std::size_t keyCount, std::size_t size) {
  const Request request = MakeRequest(CorpusOf(size), keyCount);
  for (auto _ : state) {
    std::string reply = FloorReply(request.payloadUtf8, request.values);
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterEndToEndBenchmarks(const std::vector<std::size_t>& sizes) {
  for (std::size_t keyCount : kKeyCounts) {
    for (std::size_t size : sizes) {
      const std::string keys = std::to_string(keyCount) + "keys/";
      const std::string suffix = keys + std::to_string(size);
      benchmark::RegisterBenchmark(("e2e/" + suffix).c_str(), BM_LocalizeData, keyCount, size)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("floor/" + suffix).c_str(), BM_XmlFloor, keyCount, size)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (std::size_t size : sizes) {
    const std::string name =
        "e2e/" + std::to_string(kNestedDepth) + "nested/" + std::to_string(size);
    benchmark::RegisterBenchmark(name.c_str(), BM_LocalizeNested, size)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace lingora::bench
