// Finding a request's dictionary file, with its fallbacks, and reading it.
#include <istream>
#include <memory>
#include <string>

#include "dictionary/GlossanDictionary.h"
#include "platform/Files.h"
#include "service/HostLog.h"
#include "service/Lingora.h"
#include "service/PathComponent.h"

namespace lingora {
namespace {

constexpr char16_t kModule[] = u"Lingora";

std::u16string DictionaryFile(const std::u16string& folder, const std::u16string& locale) {
  return platform::JoinPath(platform::JoinPath(folder, locale), u"stringTable.glsd");
}

// A candidate whose folder cannot be trusted, or whose locale would not stay one folder inside it,
// counts as missing: the fallbacks then apply as for an absent file.
bool CandidateExists(bool folderUsable, const std::u16string& locale, const std::u16string& file) {
  return folderUsable && IsSinglePathComponent(locale) && platform::PathExists(file);
}

void LogError(const char16_t* message) { LogLine(LogLevel::kError, kModule, message); }

}  // namespace

bool Lingora::LoadDictionary(const std::u16string& dictionaryKey, quillon::GlossanDictionary* dictionary,
                             const std::u16string& appletId, const std::u16string& path,
                             bool localeRequested) {
  std::u16string folder;
  const bool folderUsable = GetDictionaryDirectory(path, appletId, folder);

  std::u16string candidate = DictionaryFile(folder, currentLocale);
  LogLine(LogLevel::kInformation, kModule, u"Dictionary Path: %s", candidate.c_str());
  if (!CandidateExists(folderUsable, currentLocale, candidate)) {
    LogError(u"Error finding locale language dictionary file. Defaulting to english.");
    LogError(u"Searching for en_US locale dictionary.");
    bool found = false;
    if (localeRequested) {
      // The best locale among this same folder's entries, cached under the dictionary key.
      std::u16string best;
      if (!FindCachedLocale(dictionaryKey, best)) {
        CacheBestLocale(dictionaryKey, folder, folderUsable, best);
      }
      candidate = DictionaryFile(folder, best);
      found = CandidateExists(folderUsable, best, candidate);
      if (!found) LogError(u"Error finding best Locale dictionary file.");
    }
    if (!found) {
      candidate = DictionaryFile(folder, kDefaultLocale);
      if (!CandidateExists(folderUsable, kDefaultLocale, candidate)) {
        LogError(u"Error finding english dictionary file.");
        return false;
      }
    }
  }

  try {
    const std::unique_ptr<std::istream> file = platform::OpenForReading(candidate);
    if (file == nullptr) {
      LogError(u"Error opening locale language dictionary file.");
      return false;
    }
    dictionary->Load(file.get());
  } catch (...) {
    // A damaged file must not take the host down: the caller drops the half-filled dictionary.
    LogError(u"Error opening locale language dictionary file.");
    return false;
  }
  LogLine(LogLevel::kInformation, kModule, u"Dictionary reading successful.");
  return true;
}

}  // namespace lingora
