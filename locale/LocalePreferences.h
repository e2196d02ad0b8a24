// The user's preferred locales, most preferred first, as one list of names joined by ";".
//
// A non-empty registry value "TKLangPref" under "Software\Orvel\VLCID" is the whole list, byte for
// byte. Without one the list is composed from the user's settings:
//
//   UI language en-US, regional settings de-DE, preferred UI languages "en-US"
//     -> "en-DE;en-US;en-US"     (UI language in the user's region, UI language, then the system's)
//
// Duplicates stay. Nothing is cached: every call reads the settings afresh through
// platform::System(). No call fails; a source that cannot be read only leaves its items out.
#pragma once

#include <string>

namespace lingora::locale {

// The preference list as above.
[[nodiscard]] std::string GetPreferredLocaleList();

// The registry value's bytes up to its first NUL (and never beyond the size read), or "" when the
// key or value is missing, empty or unreadable.
[[nodiscard]] std::string GetRegistryLanguagePreference();

// Appends the system's preferred UI language names to `list`, each after ";" when `list` is not
// empty at that point. Appends nothing when the system lacks the call or it fails.
void AppendOsPreferredUILanguages(std::string& list);

}  // namespace lingora::locale
