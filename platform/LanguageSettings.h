// The user's language settings, read from the POSIX locale variables: the defaults behind
// System().getUserDefaultUILanguage, getUserDefaultLangId and getUserPreferredUILanguages.
//
// Every call reads the environment afresh, through System().getEnvironment. Environment text is
// outside input: any bytes, any length; nothing here fails on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lingora::platform {

inline constexpr std::uint16_t kLangIdEnglishUs = 0x0409;

// The Windows language ID of a POSIX locale name ll[_CC][.codeset][@modifier].
// The table row with that language and region (es_ES: 0x0C0A, the modern sort, as Windows names
// it); for a language with rows in several scripts, the row of the script the modifier names
// ("latin", "cyrillic") or else the script of glibc's locale (sr, tg Cyrillic; az, bs, ha, uz
// Latin; iu Syllabics). Other modifiers and the codeset are ignored. Without a row for the region:
// the language's own row (sublanguage 1, in that script), or its first row in that script, or its
// first row at all; never a row of another language that shares the primary language ID (sr_XX
// gives Serbian, not Croatian 0x041A). 0x0409 for an empty name, "C", "POSIX" and a language the
// table does not have.
[[nodiscard]] std::uint16_t LangIdFromPosixLocale(std::string_view posixName);

// A POSIX locale name written the Windows way, without looking it up: codeset and modifier
// dropped, "_" written "-", the modifier "latin" or "cyrillic" becoming the script after the
// language. "fr_FR.UTF-8" -> "fr-FR", "de" -> "de", "sr_RS@latin" -> "sr-Latn-RS".
[[nodiscard]] std::string WindowsNameFromPosixLocale(std::string_view posixName);

// GetUserDefaultUILanguage: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
[[nodiscard]] std::uint16_t UserDefaultUILanguage();

// GetUserDefaultLangID: the first non-empty of LC_ALL, LC_TIME, LANG.
[[nodiscard]] std::uint16_t UserDefaultLangId();

// GetUserPreferredUILanguages with the contract of SystemInterface: the items of LANGUAGE
// (":"-separated) in order, each rewritten by WindowsNameFromPosixLocale. An item that names no
// language is skipped like an empty one: its rewrite does not begin with a language subtag of two
// or three ASCII letters ("C", "POSIX", "C.UTF-8", "@latin", "_FR", ".UTF-8"). When LANGUAGE is
// unset, empty or holds only such items, the UI locale's rewritten name alone, under the same
// test (no name for "C" and "POSIX").
// Bytes that are not UTF-8 reach the names as U+FFFD.
bool UserPreferredUILanguages(std::uint32_t flags, std::uint32_t* languageCount, char16_t* buffer,
                              std::uint32_t* bufferSize);

}  // namespace lingora::platform
