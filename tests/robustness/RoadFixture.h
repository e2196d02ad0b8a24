// One applet's dictionary folder with a dictionary of every kind, a user whose settings choose among
// its locales only through the system's locale table, and a way to send a request without the test
// itself allocating between the call and its return.
//
// Folder entries: de_DE (binary 1.0), en_US (UTF-8 text), fr_BE (UTF-8 text), fr_FR (UTF-16 text
// with escapes), it_IT (format 2). The user's preference list is "fr-CA": no folder has that name
// or "fr", so fr_FR wins only as the system's representative French locale; without the table,
// fr_BE would come first. The user's UI language is de_DE, so a preference list composed from the
// settings, as when the registry value is lost, would choose de_DE.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "include/lingora/host.h"
#include "tests/dictionary/DictionaryFileWriter.h"
#include "tests/dictionary/Format2Writer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Utf16.h"
#include "tools/lingora-host/HostClient.h"

namespace lingora::test {

inline constexpr char16_t kAppletId[] = u"Viewer_2";
inline constexpr char16_t kAppletVersion[] = u"3.1";

// Keys every "LocalizeData" request of these tests asks for: found ones, a default text with
// escapes, and a missing key without default.
inline std::vector<std::u16string> RequestedKeys() {
  return {u"$$$/Viewer/Title", u"$$$/Viewer/Greeting", u"$$$/Viewer/Absent=Par d\u00e9faut ^Q#{amp}",
          u"$$$/Viewer/Absent"};
}

class RoadFolder {
 public:
  RoadFolder() {
    using namespace quillon_test;
    Write("en_US", "$$$/Viewer/Title=Open a file\n$$$/Viewer/Greeting=Welcome to ^{Viewer^}\n");
    Write("fr_BE", "$$$/Viewer/Title=Ouvrir (Belgique)\n");
    Write("fr_FR",
          TextFile(u"$$$/Viewer/Title=Ouvrir un fichier#{comment} brouillon\r\n"
                   u"\"$$$/Viewer/Greeting=Bienvenue dans ^{Viewer^}#{mswindows} Windows#{macos}Mac\"\r\n",
                   TextEncoding::kUtf16LE, true));
    Write("de_DE", Binary10File(GroupByBucket({{"/Viewer/Title", Utf16LE(u"Datei \u00f6ffnen")},
                                               {"/Viewer/Greeting", Utf16LE(u"Willkommen")}})));
    Format2File italian;
    italian.block.entries = {{"/Viewer/Title", u"Apri un file"}, {"/Viewer/Greeting", u"Benvenuto"}};
    Write("it_IT", WriteFormat2File(italian));
    config.Write("Orvel/VLCID/TKLangPref", "fr-CA");
    user.Replace({{"XDG_CONFIG_HOME", config.Path().string()}, {"LANG", "de_DE.UTF-8"}});
  }

  [[nodiscard]] std::u16string Folder() const { return dictionaries.Utf16Path("Dictionary"); }

  [[nodiscard]] std::u16string LocalizePayload(const std::u16string& locale) const {
    return host::LocalizePayload(kAppletId, kAppletVersion, locale, Folder(), RequestedKeys());
  }
  [[nodiscard]] std::u16string LocalePayload() const {
    return host::LocalePayload(kAppletId, kAppletVersion, Folder());
  }

  // A request for either method whose locale and path come after thousands of data elements (the
  // requested keys, then missing ones), so that pugixml parses them into a later one of its 32 KB
  // memory pages than the first: a parse cut short there loses them.
  [[nodiscard]] std::u16string LongPayload(const std::u16string& locale) const {
    std::u16string payload = u"<localize><appletID>" + std::u16string(kAppletId) +
                             u"</appletID><appletVersion>" + kAppletVersion +
                             u"</appletVersion><localizeData>";
    std::vector<std::u16string> keys = RequestedKeys();
    for (int i = 0; i < 2000; ++i) {
      keys.push_back(Utf16("$$$/Viewer/Filler_" + std::to_string(i)));
    }
    for (const std::u16string& key : keys) payload += u"<data>" + host::EscapeXml(key) + u"</data>";
    return payload + u"</localizeData><locale>" + locale + u"</locale><path>" +
           host::EscapeXml(Folder()) + u"</path></localize>";
  }

 private:
  void Write(const std::string& locale, const std::string& bytes) const {
    dictionaries.Write("Dictionary/" + locale + "/stringTable.glsd", bytes);
  }

  TempFolder dictionaries;
  TempFolder config;
  ScopedEnvironment user;  // names only this user's settings
};

// A host's log callback that allocates nothing, so that every log line is written as in a host
// while allocations are made to fail (a callback that threw would end the process).
inline void DiscardLog(std::int32_t, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                       const char16_t*, ...) {}

// What one processMessage call gave back, with the heap reply released.
struct Exchange {
  bool isNull = true;
  bool released = false;  // a release function came with the reply and freed it
  std::u16string text;
};

// Builds the message before `begin()` and reads the reply after `end()`, so that everything allocated
// between the two is allocated by processMessage.
template <typename Begin, typename End>
Exchange Send(decltype(&::processMessage) process, const std::u16string& method,
              const std::u16string& payload, Begin begin, End end) {
  host::MessageBuilder builder(method, payload);
  LingoraReleaseReply release = nullptr;
  begin();
  const char16_t* reply = process(&builder.Message(), &release);
  end();
  Exchange exchange;
  exchange.isNull = reply == nullptr;
  if (reply != nullptr) exchange.text = reply;
  if (release != nullptr) exchange.released = release(reply);
  return exchange;
}

inline Exchange Send(decltype(&::processMessage) process, const std::u16string& method,
                     const std::u16string& payload) {
  const auto nothing = [] {};
  return Send(process, method, payload, nothing, nothing);
}

}  // namespace lingora::test
