// The process-wide manager behind both request methods. It keeps, until finalize:
//   appletLocaleCache  applet key (or dictionary key) -> locale chosen for it; never replaced;
//   dictionaryCache    dictionary key -> the dictionary loaded for it; only successful loads.
// Keys: applet key "com.orvel.qvh.<applet ID>.<applet version>", dictionary key applet key + "." +
// locale, all taken exactly as the request gives them.
//
// Not thread-safe: the host serves one request at a time (currentLocale carries its state).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace quillon {
class GlossanDictionary;
}

namespace lingora {

class XmlDocumentHelper;

// The locale an applet falls back to when nothing better is to be had.
inline constexpr char16_t kDefaultLocale[] = u"en_US";

class Lingora {
 public:
  // The process-wide manager, made on first use. Never null.
  static Lingora* GetInstance();
  // Destroys the process-wide manager and everything it caches; the next GetInstance makes a new one.
  static void DestroyInstance() noexcept;

  Lingora() = default;
  Lingora(const Lingora&) = delete;
  Lingora& operator=(const Lingora&) = delete;
  ~Lingora();

  // "LocalizeData": fixes the request's locale (the given one, else the applet's resolved one), takes
  // or loads the applet's dictionary for it and writes the reply document into `reply`. With no
  // dictionary to be had `reply` is left as the caller set it.
  void Localize(const std::u16string& appletId, const std::u16string& appletVersion,
                const std::u16string& locale, const std::u16string& path,
                XmlDocumentHelper& request, std::u16string& reply);

  // The locale cached under `key`, or else the best match among the entries of the applet's
  // dictionary folder, or "en_US"; the answer is cached under `key`. Always writes `locale`.
  void ResolveAppletLocale(const std::u16string& key, std::u16string& locale,
                           const std::u16string& path, const std::u16string& appletId);

  // The applet's dictionary folder: `path` when not empty, else the executable's folder + "/../" +
  // the applet ID up to its first "_" + "/resources/Dictionary". Returns false when that ID prefix is
  // not a single path component ("/", "\" or NUL in it, or "." or ".."): the folder then counts as
  // missing.
  static bool GetDictionaryDirectory(const std::u16string& path, const std::u16string& appletId,
                                     std::u16string& folder);

  // Appends the names of the folder's entries, files and folders alike, sorted by name. Left out is
  // every folder whose name is "." or has two units of which one is "." (so ".." and ".x", but not
  // ".cache"); files are listed whatever their name. Nothing when the folder cannot be listed.
  static void ListDictionaryLocales(const std::u16string& folder, std::vector<std::u16string>& names);

  // The name that suits the user's preference list best. False, `best` unchanged, when no name
  // matches (or there are none; the preference list is then not read).
  static bool FindBestLocale(const std::vector<std::u16string>& names, std::u16string& best);

  // Reads the request's locale dictionary into `dictionary`, with the best-locale and "en_US"
  // fallbacks, logging each step. True when a file was opened and read without an exception.
  bool LoadDictionary(const std::u16string& dictionaryKey, quillon::GlossanDictionary* dictionary,
                      const std::u16string& appletId, const std::u16string& path,
                      bool localeRequested);

  // Looks up the request's data keys and replaces `reply` with the reply document. Throws
  // ReplyTooLarge, `reply` unchanged, as soon as the reply is known to need more than
  // `maxReplyBytes` bytes with its NUL.
  static void TranslateDocument(quillon::GlossanDictionary* dictionary, XmlDocumentHelper& request,
                                std::u16string& reply, std::size_t maxReplyBytes);

  // "com.orvel.qvh." + applet ID + "." + applet version.
  static std::u16string AppletKey(const std::u16string& appletId, const std::u16string& appletVersion);

 private:
  // The locale cached under `key` into `locale`; false, `locale` unchanged, when there is none.
  bool FindCachedLocale(const std::u16string& key, std::u16string& locale) const;
  // For a `key` not cached yet: the best match among the entries of `folder` (none when it is not
  // usable), or "en_US", cached under `key` and written to `locale`.
  void CacheBestLocale(const std::u16string& key, const std::u16string& folder, bool folderUsable,
                       std::u16string& locale);

  std::map<std::u16string, quillon::GlossanDictionary*> dictionaryCache;
  std::map<std::u16string, std::u16string> appletLocaleCache;
  std::u16string currentLocale;
};

}  // namespace lingora
