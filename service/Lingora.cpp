#include "service/Lingora.h"

#include <memory>

#include "dictionary/GlossanDictionary.h"
#include "service/RequestDispatch.h"

namespace lingora {
namespace {

Lingora* instance = nullptr;  // made by the first request that needs it, destroyed by finalize

}  // namespace

Lingora* Lingora::GetInstance() {
  if (instance == nullptr) instance = new Lingora();
  return instance;
}

void Lingora::DestroyInstance() noexcept {
  delete instance;
  instance = nullptr;
}

Lingora::~Lingora() {
  for (auto& [key, dictionary] : dictionaryCache) delete dictionary;
}

std::u16string Lingora::AppletKey(const std::u16string& appletId, const std::u16string& appletVersion) {
  return u"com.orvel.qvh." + appletId + u"." + appletVersion;
}

void Lingora::Localize(const std::u16string& appletId, const std::u16string& appletVersion,
                       const std::u16string& locale, const std::u16string& path,
                       XmlDocumentHelper& request, std::u16string& reply) {
  const std::u16string appletKey = AppletKey(appletId, appletVersion);
  // currentLocale describes this request only: empty again on every way out.
  struct ClearOnExit {
    std::u16string& locale;
    ~ClearOnExit() { locale.clear(); }
  } clearOnExit{currentLocale};
  const bool localeRequested = !locale.empty();
  if (localeRequested) {
    currentLocale = locale;
  } else {
    ResolveAppletLocale(appletKey, currentLocale, path, appletId);
  }

  const std::u16string dictionaryKey = appletKey + u"." + currentLocale;
  if (const auto cached = dictionaryCache.find(dictionaryKey); cached != dictionaryCache.end()) {
    TranslateDocument(cached->second, request, reply, kMaxReplyBytes);
    return;
  }
  auto dictionary = std::make_unique<quillon::GlossanDictionary>();
  if (!LoadDictionary(dictionaryKey, dictionary.get(), appletId, path, localeRequested)) return;
  quillon::GlossanDictionary* loaded = dictionary.get();
  dictionaryCache.emplace(dictionaryKey, loaded);
  dictionary.release();  // owned by the cache from here on
  TranslateDocument(loaded, request, reply, kMaxReplyBytes);
}

void Lingora::ResolveAppletLocale(const std::u16string& key, std::u16string& locale,
                                  const std::u16string& path, const std::u16string& appletId) {
  if (FindCachedLocale(key, locale)) return;
  std::u16string folder;
  const bool folderUsable = GetDictionaryDirectory(path, appletId, folder);
  CacheBestLocale(key, folder, folderUsable, locale);
}

bool Lingora::FindCachedLocale(const std::u16string& key, std::u16string& locale) const {
  const auto cached = appletLocaleCache.find(key);
  if (cached == appletLocaleCache.end()) return false;
  locale = cached->second;
  return true;
}

void Lingora::CacheBestLocale(const std::u16string& key, const std::u16string& folder,
                              bool folderUsable, std::u16string& locale) {
  std::vector<std::u16string> names;
  if (folderUsable) ListDictionaryLocales(folder, names);
  if (!FindBestLocale(names, locale)) locale = kDefaultLocale;
  appletLocaleCache.emplace(key, locale);
}

}  // namespace lingora
