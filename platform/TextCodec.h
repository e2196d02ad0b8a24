// Code-page conversion: the project's only text converters (UTF-8, UTF-16, Windows-1252).
//
// Two layers:
//  * Utf8ToUtf16 / Utf16ToUtf8 / Latin1252 helpers on whole strings, for callers that just want text;
//  * MultiByteToWideChar / WideCharToMultiByte, which keep the Windows calling shape (count first with
//    capacity 0, then fill; 0 plus LastError on failure) for the dictionary library's code-page layer.
//
// Ill-formed input in kReplace mode becomes one U+FFFD per maximal ill-formed subsequence (UTF-8 in)
// or per lone surrogate (UTF-16 in), and the conversion succeeds, as Windows does with flags 0.
// kStrict reports failure instead (ERROR_NO_UNICODE_TRANSLATION).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lingora::platform {

inline constexpr std::uint32_t kCodePageAnsi = 0;      // CP_ACP: Windows-1252 here
inline constexpr std::uint32_t kCodePageUtf8 = 65001;  // CP_UTF8

inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorNoUnicodeTranslation = 1113;

enum class Utf8Mode { kReplace, kStrict };

// Whole-string conversions. kReplace never fails; kStrict gives nullopt on ill-formed input.
[[nodiscard]] std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes, Utf8Mode mode);
[[nodiscard]] std::optional<std::string> Utf16ToUtf8(std::u16string_view units, Utf8Mode mode);

// Windows-1252 both ways: 0x80-0x9F through the 1252 table, the five unassigned bytes
// (81 8D 8F 90 9D) to the same-valued C1 units; a unit with no 1252 byte becomes '?'.
[[nodiscard]] std::u16string Ansi1252ToUtf16(std::string_view bytes);
[[nodiscard]] std::string Utf16ToAnsi1252(std::u16string_view units);

// Windows-shaped conversions. `codePage` is kCodePageUtf8 or anything else for the ANSI code page.
// `length` -1 means NUL-terminated, the NUL counted and converted. `capacity` 0 returns the size
// needed without writing. Result: units/bytes written (or needed), or 0 on failure with the reason
// in LastError(): kErrorInsufficientBuffer when `capacity` is too small (the output may then hold a
// prefix), kErrorInvalidParameter for a null source or negative capacity, kErrorNoUnicodeTranslation
// in strict mode on ill-formed input. An empty source (length 0) fails with kErrorInvalidParameter,
// as on Windows.
int MultiByteToWideChar(std::uint32_t codePage, Utf8Mode mode, const char* source, int length,
                        char16_t* out, int capacity) noexcept;
int WideCharToMultiByte(std::uint32_t codePage, Utf8Mode mode, const char16_t* source, int length,
                        char* out, int capacity) noexcept;

// The reason for the last failed conversion on this thread (GetLastError stand-in).
[[nodiscard]] std::uint32_t LastError() noexcept;

}  // namespace lingora::platform
