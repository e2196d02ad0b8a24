// Opening and loading the corpus's dictionary files, and the check that a dictionary answers every
// key of the corpus with its value.
#pragma once

#include <istream>
#include <memory>

#include "bench/BenchCorpus.h"
#include "dictionary/GlossanDictionary.h"

namespace lingora::bench {

// The file opened the way the service opens it. Null when it cannot be opened.
[[nodiscard]] std::unique_ptr<std::istream> OpenDictionary(const Corpus& corpus,
                                                           DictionaryFormat format);

// A dictionary loaded from the corpus's file, kept for the rest of the process.
quillon::GlossanDictionary& LoadedDictionary(const Corpus& corpus, DictionaryFormat format);

// True when every entry's specification gives its value and no absent key gives anything.
[[nodiscard]] bool AnswersLikeTheCorpus(const Corpus& corpus,
                                        quillon::GlossanDictionary& dictionary);

}  // namespace lingora::bench
