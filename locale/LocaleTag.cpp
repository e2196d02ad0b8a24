#include "locale/LocaleTag.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace lingora::locale {
namespace {

// Plain ASCII tests: bytes 0x80-0xFF are never tag characters, whatever the process locale says.
constexpr bool IsAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsTagChar(char c) noexcept { return IsAsciiLetter(c) || IsAsciiDigit(c); }
constexpr char ToAsciiLower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
constexpr char ToAsciiUpper(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

enum class Field { kLanguage, kScript, kRegion };

// Parser states: 0 before the language, 1 after it, 2 after the script, 3 after the region.
struct Transition {
  std::size_t tokenLength;
  int state;
  Field field;
  int nextState;
};

// Tried in order; the first row whose length and state fit wins. State 3 has no row, so any
// token after the region is unmatched.
constexpr std::array<Transition, 7> kTransitions{{
    {2, 0, Field::kLanguage, 1},
    {3, 0, Field::kLanguage, 1},
    {2, 2, Field::kRegion, 3},
    {3, 2, Field::kRegion, 3},
    {2, 1, Field::kRegion, 3},
    {3, 1, Field::kRegion, 3},
    {4, 1, Field::kScript, 2},
}};

const Transition* FindTransition(std::size_t tokenLength, int state) noexcept {
  for (const Transition& row : kTransitions) {
    if (row.tokenLength == tokenLength && row.state == state) return &row;
  }
  return nullptr;
}

std::string& FieldOf(LocaleTag& tag, Field field) noexcept {
  switch (field) {
    case Field::kLanguage: return tag.language;
    case Field::kScript: return tag.script;
    case Field::kRegion: break;
  }
  return tag.region;
}

struct ScriptOverride {
  std::string_view language;
  std::string_view region;
  std::string_view script;
};

// These regions settle the script of their language, whatever script the text named.
constexpr std::array<ScriptOverride, 7> kScriptOverrides{{
    {"zh", "CN", "Hans"},
    {"zh", "SG", "Hans"},
    {"zh", "TW", "Hant"},
    {"zh", "HK", "Hant"},
    {"zh", "MO", "Hant"},
    {"ha", "GH", "Latn"},
    {"ha", "NE", "Latn"},
}};

constexpr std::array<std::string_view, 7> kMultiScriptLanguages{"az", "bs", "ha", "iu", "sr", "tg", "uz"};

void NormaliseCase(LocaleTag& tag) noexcept {
  for (char& c : tag.language) c = ToAsciiLower(c);
  for (std::size_t i = 0; i < tag.script.size(); ++i) {
    tag.script[i] = i == 0 ? ToAsciiUpper(tag.script[i]) : ToAsciiLower(tag.script[i]);
  }
  for (char& c : tag.region) c = ToAsciiUpper(c);
}

void ApplyScriptOverride(LocaleTag& tag) {
  for (const ScriptOverride& row : kScriptOverrides) {
    if (tag.language == row.language && tag.region == row.region) {
      tag.script = row.script;
      return;
    }
  }
}

bool IsChinese(const LocaleTag& tag) noexcept { return tag.language == "zh"; }

}  // namespace

bool ParseLocaleTag(LocaleTag& tag, const char* text) {
  tag = LocaleTag{};
  if (text == nullptr) return false;

  int state = 0;
  bool unmatched = false;
  const char* position = text;
  while (true) {
    const char* tokenEnd = position;
    while (IsTagChar(*tokenEnd)) ++tokenEnd;
    const auto tokenLength = static_cast<std::size_t>(tokenEnd - position);
    if (tokenLength == 0) break;

    if (const Transition* row = FindTransition(tokenLength, state)) {
      FieldOf(tag, row->field).assign(position, tokenLength);
      state = row->nextState;
    } else {
      // Keep reading: the result is failure either way, and the state stays where it was.
      unmatched = true;
    }
    if (*tokenEnd == '\0') break;
    position = tokenEnd + 1;  // exactly one separator byte, whatever it is
  }

  if (unmatched) {
    tag = LocaleTag{};
    return false;
  }
  NormaliseCase(tag);
  ApplyScriptOverride(tag);
  return true;
}

bool IsMultiScriptLanguage(const LocaleTag& tag) noexcept {
  for (std::string_view language : kMultiScriptLanguages) {
    if (tag.language == language) return true;
  }
  return false;
}

std::string FormatFullTag(const LocaleTag& tag) {
  std::string result = tag.language;
  if (IsMultiScriptLanguage(tag)) {
    result += '-';
    result += tag.script;
    if (!tag.region.empty()) {
      result += '-';
      result += tag.region;
    }
  } else if (IsChinese(tag)) {
    // The region already implies the script for Chinese; without one the script is the key.
    result += '-';
    result += tag.region.empty() ? tag.script : tag.region;
  } else if (!tag.region.empty()) {
    result += '-';
    result += tag.region;
  }
  return result;
}

std::string FormatLanguageScript(const LocaleTag& tag) {
  std::string result = tag.language;
  if (IsMultiScriptLanguage(tag) || IsChinese(tag)) {
    result += '-';
    result += tag.script;
  }
  return result;
}

void SplitLocaleList(std::vector<std::string>& items, const char* text) {
  items.clear();
  if (text == nullptr) return;

  const char* itemStart = text;
  for (const char* position = text;; ++position) {
    const char c = *position;
    if (IsTagChar(c) || c == '_' || c == '-') continue;
    if (position != itemStart) items.emplace_back(itemStart, position);
    if (c == '\0') break;
    itemStart = position + 1;
  }
}

}  // namespace lingora::locale
