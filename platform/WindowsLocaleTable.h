// The built-in table of Windows locales: what EnumSystemLocalesW(LCID_SUPPORTED) lists and what
// GetLocaleInfoA answers for the ISO names and the default ANSI code page.
//
// The table is constant data compiled into the library; every view it hands out (the span, the
// rows, their string_views) is valid for the life of the process. No call allocates or throws.
//
// Rows: the specific locales Windows supports, including the legacy Serbian LCIDs 0x081A and
// 0x0C1A (region "CS"), the pseudo-locales 0x0501, 0x05FE and 0x09FF (language "qps", regions
// "ploc", "ploca", "plocm") and the Georgian modern sort 0x10437. Neutral LCIDs (0x0004, 0x7C1A),
// the user/system defaults (0x0400, 0x0800) and custom locales (0x1000) are not rows.
// Every text is ASCII and at most 5 characters long.
//
// The script is the script subtag of the locale's Windows name (0x081A sr-Latn-CS gives "Latn");
// rows of such a language whose name carries none get their script too (0x0450 mn-MN "Cyrl",
// 0x0446 pa-IN "Guru"). Chinese rows leave it empty: their script follows from the region.
//
// A few language/region/script triples have more than one row: es-ES (0x040A traditional sort,
// 0x0C0A modern) and ka-GE (0x0437, 0x10437). A caller that maps names to LCIDs picks among them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lingora::platform {

// One Windows locale, as Windows reports it.
struct WindowsLocale {
  std::uint32_t lcid;
  std::string_view iso639;       // LOCALE_SISO639LANGNAME, e.g. "en", "sr"
  std::string_view iso3166;      // LOCALE_SISO3166CTRYNAME, e.g. "US", "CS"
  std::string_view script;       // ISO 15924 ("Latn", "Cyrl", "Cans", ...) for languages that Windows
                                 // writes in several scripts (sr, bs, az, uz, tg, iu, ha, mn, ...), else ""
  std::uint16_t ansiCodePage;    // LOCALE_IDEFAULTANSICODEPAGE; 0 for Unicode-only locales
};

// Every supported locale, in strictly ascending LCID order (no LCID appears twice).
std::span<const WindowsLocale> WindowsLocales() noexcept;

// The row for `lcid`, or nullptr when the table has no such locale (neutral and custom LCIDs
// such as 0x0400 or 0x1000 included). Binary search over WindowsLocales().
const WindowsLocale* FindWindowsLocale(std::uint32_t lcid) noexcept;

}  // namespace lingora::platform
