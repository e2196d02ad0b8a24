#include "bench/BenchCorpus.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <utility>

namespace lingora::bench {
namespace {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/lingora-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

std::unique_ptr<Corpus> MakeCorpus(std::vector<BenchEntry> entries, const std::string& name,
                                   std::span<const DictionaryFormat> formats) {
  const std::size_t size = entries.size();
  auto corpus = std::make_unique<Corpus>();
  corpus->size = size;
  corpus->entries = std::move(entries);
  corpus->folder = ScratchFolder() + "/" + name;

  corpus->hitOrder.resize(size);
  for (std::size_t i = 0; i < size; ++i) corpus->hitOrder[i] = i;
  std::shuffle(corpus->hitOrder.begin(), corpus->hitOrder.end(), std::mt19937_64(size));
  for (std::size_t i : corpus->hitOrder) {
    corpus->hitSpecs.push_back(SpecificationOf(corpus->entries[i].key));
  }
  for (std::string& key : GenerateMissingKeys(corpus->entries, size)) {
    corpus->missSpecs.push_back(SpecificationOf(key));
  }
  for (const BenchEntry& entry : corpus->entries) {
    corpus->keyBytes += entry.key.size();
    corpus->valueBytes += 2 * entry.wideValue.size();
  }
  for (DictionaryFormat format : formats) {
    WriteFile(corpus->DictionaryFile(format), DictionaryBytes(corpus->entries, format));
  }
  return corpus;
}

}  // namespace

std::string Corpus::DictionaryFolder(DictionaryFormat format) const {
  return folder + "/" + std::string(NameOf(format));
}

std::string Corpus::DictionaryFile(DictionaryFormat format) const {
  return DictionaryFolder(format) + "/en_US/stringTable.glsd";
}

std::size_t Corpus::FileSize(DictionaryFormat format) const {
  return static_cast<std::size_t>(std::filesystem::file_size(DictionaryFile(format)));
}

const Corpus& CorpusOf(std::size_t size) {
  static std::map<std::size_t, std::unique_ptr<Corpus>> corpora;
  std::unique_ptr<Corpus>& corpus = corpora[size];
  if (corpus == nullptr) {
    corpus = MakeCorpus(GenerateEntries(size), std::to_string(size), kAllFormats);
  }
  return *corpus;
}

const Corpus& CraftedCorpusOf(std::size_t size) {
  static std::map<std::size_t, std::unique_ptr<Corpus>> corpora;
  std::unique_ptr<Corpus>& corpus = corpora[size];
  if (corpus == nullptr) {
    std::vector<BenchEntry> entries = CorpusOf(size).entries;
    std::vector<std::string> keys = GenerateCollidingKeys(size);
    for (std::size_t i = 0; i < size; ++i) entries[i].key = std::move(keys[i]);
    constexpr DictionaryFormat kFormats[] = {DictionaryFormat::kBinary15};
    corpus = MakeCorpus(std::move(entries), "crafted-" + std::to_string(size), kFormats);
  }
  return *corpus;
}

const std::string& ScratchFolder() {
  static const ScratchDirectory scratch;
  return scratch.path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace lingora::bench
