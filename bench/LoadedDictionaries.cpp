#include "bench/LoadedDictionaries.h"

#include <map>
#include <utility>

#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace lingora::bench {

std::unique_ptr<std::istream> OpenDictionary(const Corpus& corpus, DictionaryFormat format) {
  return platform::OpenForReading(
      *platform::Utf8ToUtf16(corpus.DictionaryFile(format), platform::Utf8Mode::kStrict));
}

quillon::GlossanDictionary& LoadedDictionary(const Corpus& corpus, DictionaryFormat format) {
  static std::map<std::pair<std::size_t, DictionaryFormat>,
                  std::unique_ptr<quillon::GlossanDictionary>>
      loaded;
  std::unique_ptr<quillon::GlossanDictionary>& dictionary = loaded[{corpus.size, format}];
  if (dictionary == nullptr) {
    dictionary = std::make_unique<quillon::GlossanDictionary>();
    std::unique_ptr<std::istream> input = OpenDictionary(corpus, format);
    dictionary->Load(input.get());
  }
  return *dictionary;
}

bool AnswersLikeTheCorpus(const Corpus& corpus, quillon::GlossanDictionary& dictionary) {
  char16_t buffer[1024];
  for (std::size_t i = 0; i < corpus.size; ++i) {
    const quillon::GlossanStringHandle hit =
        dictionary.Lookup(corpus.hitSpecs[i].c_str(), nullptr);
    hit.CopyTo(buffer, 1024, false);
    if (corpus.entries[corpus.hitOrder[i]].wideValue != buffer) return false;
    if (!dictionary.Lookup(corpus.missSpecs[i].c_str(), nullptr).IsEmpty()) return false;
  }
  return true;
}

}  // namespace lingora::bench
