// The operating-system calls behind locale matching, as one replaceable set of function pointers.
//
// Locale matching needs the user's language settings, one registry value and the table of
// supported Windows locales. On Linux these come from the environment, files under the user's
// configuration folder and the built-in WindowsLocales() table (LanguageSettings.h, Registry.h,
// SystemLocales.h hold the defaults). Every caller goes through System(), so a test can stand in
// for any Windows setup (a zh-TW UI, no preferred-languages call, a failing registry read) without
// touching the process environment:
//
//   SystemInterface fake = DefaultSystemInterface();
//   fake.getUserPreferredUILanguages = nullptr;  // a system without the call
//   ScopedSystemInterface scope(fake);           // restored when the scope ends
//
// Replacing the interface is not synchronised: do it only while no other thread uses it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lingora::platform {

// Status codes of the registry calls (Windows' LSTATUS values).
inline constexpr std::int32_t kStatusSuccess = 0;
inline constexpr std::int32_t kStatusFileNotFound = 2;
inline constexpr std::int32_t kStatusInvalidData = 13;
inline constexpr std::int32_t kStatusInvalidParameter = 87;
inline constexpr std::int32_t kStatusMoreData = 234;

// Flags and item types of the national-language calls, with their Windows values.
inline constexpr std::uint32_t kMuiLanguageName = 0x8;           // MUI_LANGUAGE_NAME
inline constexpr std::uint32_t kLcidInstalled = 0x1;             // LCID_INSTALLED
inline constexpr std::uint32_t kLcidSupported = 0x2;             // LCID_SUPPORTED
inline constexpr std::uint32_t kLocaleIso639LangName = 0x59;     // LOCALE_SISO639LANGNAME
inline constexpr std::uint32_t kLocaleIso3166CtryName = 0x5A;    // LOCALE_SISO3166CTRYNAME
inline constexpr std::uint32_t kLocaleDefaultAnsiCodePage = 0x1004;  // LOCALE_IDEFAULTANSICODEPAGE

// An open registry key of the current user's hive: the folder that holds its values. It owns no
// system resource, so there is nothing to close.
struct RegistryKey {
  std::string folder;
};

// Called once per locale with its LCID as 8 upper-case hex digits ("00000409"); returning false
// stops the enumeration.
using EnumLocalesProc = bool (*)(const char16_t* lcidText);

struct SystemInterface {
  // The environment variable `name`, or null when it is unset. The defaults read the environment
  // only through this member, so a test may replace it alone.
  const char* (*getEnvironment)(const char* name);

  // GetUserDefaultUILanguage / GetUserDefaultLangID: 16-bit language IDs, never failing.
  std::uint16_t (*getUserDefaultUILanguage)();
  std::uint16_t (*getUserDefaultLangId)();

  // GetUserPreferredUILanguages, or null on a system that lacks it. Two-call protocol: with a null
  // `buffer` and *bufferSize 0 it stores the size needed in UTF-16 units; with a buffer it fills it
  // with the names, each ended by a NUL unit, then a final NUL unit. On success it stores the name
  // count and the size written and returns true; on failure (flags other than kMuiLanguageName,
  // null count or size, a null buffer with a non-zero size, a buffer too small) it returns false,
  // storing the size needed only when the buffer was too small.
  bool (*getUserPreferredUILanguages)(std::uint32_t flags, std::uint32_t* languageCount,
                                      char16_t* buffer, std::uint32_t* bufferSize);

  // RegOpenKeyExW under HKEY_CURRENT_USER, for reading. kStatusSuccess with `key` filled, or a
  // non-zero status with `key` unchanged.
  std::int32_t (*regOpenCurrentUserKey)(std::u16string_view subKey, RegistryKey& key);

  // RegQueryValueExA: with a null `data`, stores the value's size in bytes in *size; otherwise
  // copies the value into `data` (capacity *size) and stores the bytes written. kStatusMoreData,
  // with the size needed in *size, when the value does not fit; another non-zero status when the
  // value is missing or unreadable.
  std::int32_t (*regQueryValue)(const RegistryKey& key, const char* valueName, std::uint8_t* data,
                                std::uint32_t* size);

  // EnumSystemLocalesW: calls `proc` for each locale in ascending LCID order until it returns
  // false. False only for a null `proc` or flags other than kLcidInstalled / kLcidSupported.
  bool (*enumSystemLocales)(EnumLocalesProc proc, std::uint32_t flags);

  // GetLocaleInfoA for the three items above: writes the text and its NUL into `buffer` and
  // returns the characters written, NUL included. With `size` 0, returns the size needed and
  // writes nothing. 0 for an unknown LCID or item, a negative size, or a text that does not fit
  // (the buffer's contents are then unspecified).
  int (*getLocaleInfoA)(std::uint32_t lcid, std::uint32_t type, char* buffer, int size);
};

// The Linux defaults described in LanguageSettings.h, Registry.h and SystemLocales.h.
[[nodiscard]] const SystemInterface& DefaultSystemInterface() noexcept;

// The interface in use: the defaults unless a test replaced them.
[[nodiscard]] const SystemInterface& System() noexcept;

// Installs `replacement` and returns the interface it replaces. For tests.
SystemInterface SetSystemInterface(const SystemInterface& replacement) noexcept;

// Installs an interface for the life of the object and restores the previous one afterwards.
class ScopedSystemInterface {
 public:
  explicit ScopedSystemInterface(const SystemInterface& replacement) noexcept
      : previous(SetSystemInterface(replacement)) {}
  ~ScopedSystemInterface() { SetSystemInterface(previous); }
  ScopedSystemInterface(const ScopedSystemInterface&) = delete;
  ScopedSystemInterface& operator=(const ScopedSystemInterface&) = delete;

 private:
  SystemInterface previous;
};

}  // namespace lingora::platform
