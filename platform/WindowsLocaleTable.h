// The built-in table of Windows locales: what EnumSystemLocalesW(LCID_SUPPORTED) lists and what
// GetLocaleInfoA answers for the ISO names and the default ANSI code page.
//
// The table is constant data compiled into the library; every view it hands out (the span, the
// rows, their string_views) is valid for the life of the process. No call allocates or throws.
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
