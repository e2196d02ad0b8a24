// Code-page conversion: the project's only text converters (UTF-8, UTF-16, Windows-1252).
//
// Two layers:
//  * Utf8ToUtf16 / Utf16ToUtf8 on whole strings, for callers that just want text;
//  * MultiByteToWideChar / WideCharToMultiByte, which keep the Windows calling shape (count first with
//    capacity 0, then fill; 0 plus LastError on failure) for the dictionary library's code-page layer,
//    the only way to the ANSI code page.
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

// Windows-shaped conversions. `codePage` is kCodePageUtf8 or anything else for the ANSI code page,
// Windows-1252: 0x80-0x9F through the 1252 table, the five unassigned bytes (81 8D 8F 90 9D) to the
// same-valued C1 units, and a unit with no 1252 byte becomes '?'. `mode` matters for UTF-8 only
// (Windows-1252 decoding cannot fail and encoding writes '?').
// `length` -1 means NUL-terminated, the NUL counted and converted. `capacity` 0 returns the size
// needed without writing. Result: units/bytes written (or needed), or 0 on failure with the reason
// in LastError(): kErrorInsufficientBuffer when `capacity` is too small (the output may then hold a
// prefix), kErrorInvalidParameter for a null source or negative capacity, kErrorNoUnicodeTranslation
// in strict mode on ill-formed input. An empty source (length 0), a length below -1, a null `out`
// with a non-zero capacity, or a result too large for an int fail with kErrorInvalidParameter, as
// on Windows. A too-small buffer holds the whole characters that fitted: a surrogate pair or a
// multi-byte sequence is never split.
int MultiByteToWideChar(std::uint32_t codePage, Utf8Mode mode, const char* source, int length,
                        char16_t* out, int capacity) noexcept;
int WideCharToMultiByte(std::uint32_t codePage, Utf8Mode mode, const char16_t* source, int length,
                        char* out, int capacity) noexcept;

// The reason for the last failed conversion on this thread (GetLastError stand-in). Only a failure
// sets it; a successful call leaves the previous reason in place, as on Windows. kErrorSuccess on a
// thread that has seen no failure.
[[nodiscard]] std::uint32_t LastError() noexcept;

// Lossless crossing for libraries that store text as UTF-8 bytes (pugixml here). WTF-8 is UTF-8
// that also writes a lone surrogate as the three-byte form of its code unit (U+D800 as ED A0 80),
// so every UTF-16 string, well-formed or not, survives Utf16ToWtf8 then Wtf8ToUtf16 unchanged.
// NUL units are carried as 0 bytes and back. Wtf8ToUtf16 accepts UTF-8 plus those three-byte
// surrogate forms (two adjacent ones decode to the two units, which then read as a pair); any
// other ill-formed subsequence becomes one U+FFFD, as in kReplace. Neither fails.
[[nodiscard]] std::string Utf16ToWtf8(std::u16string_view units);
[[nodiscard]] std::u16string Wtf8ToUtf16(std::string_view bytes);
// The same into `bytes`, replacing what it held; its storage is reused when large enough.
void Utf16ToWtf8(std::u16string_view units, std::string& bytes);

// The index of the first NUL unit of `units`, or its size when it holds none. Searched a 64-bit word
// at a time: documents and replies are searched whole.
[[nodiscard]] std::size_t FirstNul(std::u16string_view units) noexcept;

// True when `bytes` is UTF-8 as the strict mode accepts it: no ill-formed subsequence, no encoded
// surrogate. Such text is its own WTF-8 and comes through every crossing above unchanged.
[[nodiscard]] bool IsWellFormedUtf8(std::string_view bytes) noexcept;

}  // namespace lingora::platform
