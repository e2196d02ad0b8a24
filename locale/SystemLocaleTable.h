// The system's locales, one representative per language[-Script], and the LCID facts behind them.
//
// The table answers which concrete system locale stands for a language (and, for a language
// written in several scripts, for a language and script): "en" -> en-US, "zh-Hant" -> zh-TW,
// "sr-Latn" -> sr-Latn-CS with the usual Windows data. It is built once per process from the
// system's supported locales (platform::System().enumSystemLocales), at the first lookup that finds
// it empty, and not changed afterwards.
//
//   RepresentativeLocale("fr")       -> "fr-FR"
//   RepresentativeLocale("zh-Hant")  -> "zh-TW"
//   RepresentativeLocale("zh-")      -> ""      (no key of Chinese lacks its script)
//
// The table has no lock: it is filled on the calling thread, and lookups on other threads must
// not overlap the first filling.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "locale/LocaleTag.h"

namespace lingora::locale {

// What the table holds for one system locale.
struct LocaleInfo {
  LocaleTag tag;           // from LocaleTagFromLcid, spelled as the system spells it
  bool isPrimary = false;  // IsPrimaryLcid: the representative of its language[-Script]

  bool operator==(const LocaleInfo&) const = default;
};

// Keyed by FormatLanguageScript of the entry's tag ("en", "sr-Latn", "zh-Hant"); never a region.
using SystemLocaleTable = std::map<std::string, LocaleInfo>;

// The process-wide table: empty from library load until the first lookup fills it. Exposed so
// that tests can empty it again after replacing the system's locale list.
[[nodiscard]] SystemLocaleTable& ProcessSystemLocaleTable() noexcept;

// The language subtag of `lcid`: a few LCIDs by a fixed table, else the system's ISO 639 name,
// "und" when the system has none.
[[nodiscard]] std::string LanguageFromLcid(std::uint32_t lcid);

// The region subtag: "CS" for 0x081A and 0x0C1A, "029" for 0x2409, else the system's ISO 3166
// name, "ZZ" when the system has none.
[[nodiscard]] std::string RegionFromLcid(std::uint32_t lcid);

// The four-letter script subtag, never empty: a fixed table by LCID, else by the default ANSI
// code page, "Zyyy" for a code page that settles nothing (0 included).
[[nodiscard]] std::string ScriptFromLcid(std::uint32_t lcid);

// The default ANSI code page of `lcid`; 0 when the system cannot tell.
[[nodiscard]] std::uint32_t AnsiCodePage(std::uint32_t lcid);

// True for sublanguage 1 (bits 10-15, whatever the sort bits) and for 17 further LCIDs that
// represent their language[-Script].
[[nodiscard]] bool IsPrimaryLcid(std::uint32_t lcid) noexcept;

// Language, script and region of `lcid`, unnormalised.
[[nodiscard]] LocaleTag LocaleTagFromLcid(std::uint32_t lcid);

// Enumeration callback: `lcidText` is hexadecimal; the pseudo-locales 0x0501, 0x05FE and 0x09FF
// are skipped, every other LCID goes to AddSystemLocale. Always returns true.
bool EnumLocaleProc(const char16_t* lcidText);

// Adds the entry of `lcid` under its key. An existing entry is replaced only by a primary LCID,
// so each key ends with the last primary LCID delivered, or the first one when none is primary.
void AddSystemLocale(std::uint32_t lcid);

// Looks `tagText` up, filling the table first when it is empty: the full tag of the parsed text
// (an unparsable text counts as the empty tag), then, unless `exactOnly`, its language[-Script]
// form. True with a copy of the entry in `out`; false with `out` unchanged.
[[nodiscard]] bool FindSystemLocale(const std::string& tagText, LocaleInfo& out, bool exactOnly);

// FormatFullTag of the primary locale found for `languageScript`; "" when none is found or the
// entry found is not primary.
[[nodiscard]] std::string RepresentativeLocale(const std::string& languageScript);

}  // namespace lingora::locale
