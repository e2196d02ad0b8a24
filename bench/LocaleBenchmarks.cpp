// Ordering: an applet's folder names ordered by the user's preferences, as the service does before
// it picks a locale, with the system's own locale table. An ordinary applet and user beside a
// folder of 16,000 names and a preference file of 2,000 names.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bench/BenchSuites.h"
#include "locale/LocaleOrdering.h"

namespace lingora::bench {
namespace {

const std::vector<std::string> kOrdinaryFolders = {"de_DE", "en_GB", "en_US", "es_ES", "fr_FR",
                                                   "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_CN"};
const std::vector<std::string> kOrdinaryPreferences = {"fr-CA", "de-DE", "en-US"};

// A three-character region subtag for each number below 36^3.
std::string RegionOf(std::size_t number) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string region;
  for (int i = 0; i < 3; ++i, number /= 36) region.insert(region.begin(), kDigits[number % 36]);
  return region;
}

// German and English names in turn: each name that a preference ranks lies behind as many names
// that it does not rank as it has ranked before it.
std::vector<std::string> InterleavedFolders(std::size_t count) {
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < count; ++i) {
    folders.push_back((i % 2 == 0 ? "de_" : "en_") + RegionOf(i));
  }
  return folders;
}

// Names of the private-use languages qa to qz, which no folder and no system locale has, ahead of
// the ordinary preferences.
std::vector<std::string> LongPreferences(std::size_t count) {
  std::vector<std::string> preferences;
  for (std::size_t i = 0; preferences.size() + kOrdinaryPreferences.size() < count; ++i) {
    preferences.push_back(std::string("q") + static_cast<char>('a' + i % 26) + "-" +
                          RegionOf(i / 26));
  }
  preferences.insert(preferences.end(), kOrdinaryPreferences.begin(), kOrdinaryPreferences.end());
  return preferences;
}

struct OrderingCase {
  std::vector<std::string> folders;
  std::vector<std::string> preferences;
  std::size_t ranked;  // what the ordering must return
  std::string first;   // and the name it must put first
};

std::size_t Order(const std::vector<const char*>& names, std::vector<const char*>& available,
                  const std::vector<std::string>& preferences) {
  available = names;  // the ordering moves the pointers: each run starts from the folder's order
  return locale::OrderLocalesByPreference(available.data(), preferences);
}

void BM_OrderLocales(benchmark::State& state, const OrderingCase& c) {
  std::vector<const char*> names;
  for (const std::string& folder : c.folders) names.push_back(folder.c_str());
  names.push_back(nullptr);
  std::vector<const char*> available;

  // This first run also fills the system locale table.
  if (Order(names, available, c.preferences) != c.ranked || c.first != available.front()) {
    state.SkipWithError("the ordering does not rank the expected names");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Order(names, available, c.preferences));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterOrderingBenchmarks() {
  constexpr std::size_t kManyFolders = 16000;
  constexpr std::size_t kManyPreferences = 2000;
  static const OrderingCase kCases[] = {
      {kOrdinaryFolders, kOrdinaryPreferences, 4, "fr_FR"},
      {InterleavedFolders(kManyFolders), kOrdinaryPreferences, kManyFolders, "de_" + RegionOf(0)},
      {kOrdinaryFolders, LongPreferences(kManyPreferences), 4, "fr_FR"},
      {InterleavedFolders(kManyFolders), LongPreferences(kManyPreferences), kManyFolders,
       "de_" + RegionOf(0)},
  };
  for (const OrderingCase& c : kCases) {
    const std::string name = "order/" + std::to_string(c.folders.size()) + "folders/" +
                             std::to_string(c.preferences.size()) + "prefs";
    benchmark::RegisterBenchmark(name.c_str(), BM_OrderLocales, c)->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace lingora::bench
