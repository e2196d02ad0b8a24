// The peer: GNU gettext, what a developer would otherwise use. The same keys and values are compiled
// into a .mo catalog with msgfmt and looked up with the C library's dgettext.
#include <benchmark/benchmark.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchCorpus.h"
#include "bench/BenchSuites.h"

namespace lingora::bench {
namespace {

// dgettext translates only under a locale other than "C"; C.UTF-8 is always there on glibc systems
// and needs no conversion of the UTF-8 catalog. LANGUAGE would override it, so it goes.
constexpr const char* kCatalogLocale = "C.UTF-8";

std::string PoString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string PoFile(const Corpus& corpus) {
  std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const BenchEntry& entry : corpus.entries) {
    po += "\nmsgid " + PoString(entry.key) + "\nmsgstr " + PoString(entry.value) + "\n";
  }
  return po;
}

// The text domain of the corpus's catalog, compiled and bound on first use; empty on failure, with
// the reason in `error`.
std::string BoundDomain(const Corpus& corpus, std::string& error) {
  static std::map<std::size_t, std::string> domains;
  auto found = domains.find(corpus.size);
  if (found != domains.end()) return found->second;

  if (std::setlocale(LC_MESSAGES, kCatalogLocale) == nullptr) {
    error = std::string("locale ") + kCatalogLocale + " is not available";
    return {};
  }
  unsetenv("LANGUAGE");
  const std::string domain = "lingora_bench_" + std::to_string(corpus.size);
  const std::string catalogs = corpus.folder + "/gettext";
  const std::string po = catalogs + "/" + domain + ".po";
  const std::string mo = catalogs + "/" + kCatalogLocale + "/LC_MESSAGES/" + domain + ".mo";
  WriteFile(po, PoFile(corpus));
  std::filesystem::create_directories(std::filesystem::path(mo).parent_path());
  const std::string command = "msgfmt -o '" + mo + "' '" + po + "'";
  if (std::system(command.c_str()) != 0) {
    error = "msgfmt failed (is the gettext package installed?)";
    return {};
  }
  bindtextdomain(domain.c_str(), catalogs.c_str());
  bind_textdomain_codeset(domain.c_str(), "UTF-8");
  return domains[corpus.size] = domain;
}

bool TranslatesLikeTheCorpus(const Corpus& corpus, const std::string& domain) {
  for (std::size_t i = 0; i < corpus.size; ++i) {
    const BenchEntry& entry = corpus.entries[i];
    if (std::strcmp(dgettext(domain.c_str(), entry.key.c_str()), entry.value.c_str()) != 0) {
      return false;
    }
  }
  return true;
}

void BM_Dgettext(benchmark::State& state, bool hits, std::size_t size) {
  const Corpus& corpus = CorpusOf(size);
  std::string error;
  const std::string domain = BoundDomain(corpus, error);
  if (domain.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!TranslatesLikeTheCorpus(corpus, domain)) {
    state.SkipWithError("dgettext does not translate like the corpus");
    return;
  }
  // The same keys in the same order as the lookup suite, without the "$$$" that only Lingora's
  // specifications carry.
  std::vector<std::string> keys;
  for (const std::string& specification : hits ? corpus.hitSpecs : corpus.missSpecs) {
    keys.push_back(specification.substr(3));
  }

  std::size_t next = 0;
  for (auto _ : state) {
    const char* translation = dgettext(domain.c_str(), keys[next].c_str());
    benchmark::DoNotOptimize(translation);
    if (++next == keys.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

void RegisterGettextBenchmarks(const std::vector<std::size_t>& sizes) {
  for (bool hits : {true, false}) {
    for (std::size_t size : sizes) {
      const std::string name =
          std::string("gettext/dgettext") + (hits ? "/hit/" : "/miss/") + std::to_string(size);
      benchmark::RegisterBenchmark(name.c_str(), BM_Dgettext, hits, size);
    }
  }
}

}  // namespace lingora::bench
