// Locale tags: the narrow-string record that every locale name is turned into, and the two
// comparison keys written from it.
//
// Names arrive from folder listings ("en_US"), the user's preference list ("en-US", "de_DE") and
// the system's locale table. Parsing accepts any single non-alphanumeric byte between subtags and
// normalises case, so every spelling of one locale gives one tag. Matching then compares only the
// two formatted keys:
//
//   ParseLocaleTag(tag, "zh_tw")  ->  {"zh", "Hant", "TW"}   (case fixed, script from the region)
//   FormatFullTag(tag)            ->  "zh-TW"
//   FormatLanguageScript(tag)     ->  "zh-Hant"
//
// Character classes and case mapping are plain ASCII: they never depend on the process locale.
// Nothing here keeps state; every function may run on any thread.
#pragma once

#include <string>
#include <vector>

namespace lingora::locale {

// Language, script and region of a locale; an empty string means the subtag is absent.
// After a successful parse: language is 2-3 lower-case letters/digits, script 4 characters in
// title case, region 2-3 upper-case letters/digits, and script/region are never set without a
// language. Tags built from LCIDs hold the system's spellings unchanged.
struct LocaleTag {
  std::string language;
  std::string script;
  std::string region;

  bool operator==(const LocaleTag&) const = default;
};

// Reads `text` (NUL-terminated bytes) as language[-Script][-REGION], any single non-alphanumeric
// byte separating the subtags. `tag` is emptied first in every case.
// Returns true on success, also for a text that yields an empty tag: reading stops at the first
// position that holds no alphanumeric run, so "", "-en" and the part after "en--" are simply not
// read. Returns false, with all three fields empty, for a null text or any token that does not fit
// (1 or 5+ characters, a 4-character first or second script, anything after the region).
// zh-CN/SG get the script "Hans", zh-TW/HK/MO "Hant", ha-GH/NE "Latn", replacing a parsed script.
[[nodiscard]] bool ParseLocaleTag(LocaleTag& tag, const char* text);

// True when `tag.language` is exactly one of "az", "bs", "ha", "iu", "sr", "tg", "uz": the
// languages whose script is part of every comparison key.
[[nodiscard]] bool IsMultiScriptLanguage(const LocaleTag& tag) noexcept;

// The full comparison key, fields taken unchanged and joined with "-":
//   multi-script language: language-script[-region], the script written even when empty ("sr--RS");
//   "zh": zh-region when a region is set, else zh-script ("zh-Hans", or "zh-" when empty);
//   any other language (an empty one too): language[-region], the script never shown.
[[nodiscard]] std::string FormatFullTag(const LocaleTag& tag);

// The language[-Script] key: language-script for a multi-script language and for "zh" (the
// script written even when empty: "sr-", "zh-"), the language alone otherwise.
[[nodiscard]] std::string FormatLanguageScript(const LocaleTag& tag);

// Replaces the contents of `items` with the items of the list `text` (NUL-terminated), in order.
// Item bytes are ASCII letters, digits, "_" and "-"; every other byte separates. Empty items are
// dropped, the others copied unchanged (no case change, no parsing, duplicates kept).
// A null `text` leaves `items` empty.
void SplitLocaleList(std::vector<std::string>& items, const char* text);

}  // namespace lingora::locale
