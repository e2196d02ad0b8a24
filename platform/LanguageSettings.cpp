#include "platform/LanguageSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <limits>

#include "platform/SystemInterface.h"
#include "platform/TextCodec.h"
#include "platform/WindowsLocaleTable.h"

namespace lingora::platform {
namespace {

// ll[_CC][.codeset][@modifier], cut into its pieces; pieces that are absent are empty.
struct PosixLocaleName {
  std::string_view language;
  std::string_view territory;  // everything between "_" and the codeset or modifier
  std::string_view modifier;
};

PosixLocaleName SplitPosixLocale(std::string_view name) {
  PosixLocaleName parts;
  const std::size_t at = name.find('@');
  if (at != std::string_view::npos) {
    parts.modifier = name.substr(at + 1);
    name = name.substr(0, at);
  }
  name = name.substr(0, name.find('.'));
  const std::size_t underscore = name.find('_');
  parts.language = name.substr(0, underscore);
  if (underscore != std::string_view::npos) parts.territory = name.substr(underscore + 1);
  return parts;
}

std::string_view ScriptOfModifier(std::string_view modifier) {
  if (modifier == "latin") return "Latn";
  if (modifier == "cyrillic") return "Cyrl";
  return {};
}

// The script of glibc's locale for the languages that Windows writes in several scripts.
std::string_view GlibcDefaultScript(std::string_view language) {
  struct Row {
    std::string_view language;
    std::string_view script;
  };
  static constexpr std::array<Row, 7> kRows{{
      {"sr", "Cyrl"}, {"tg", "Cyrl"}, {"az", "Latn"}, {"bs", "Latn"},
      {"ha", "Latn"}, {"uz", "Latn"}, {"iu", "Cans"},
  }};
  for (const Row& row : kRows) {
    if (row.language == language) return row.script;
  }
  return {};
}

bool IsPosixDefault(std::string_view language) { return language == "C" || language == "POSIX"; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Windows lists only names that begin with a language subtag; ranking any other text ("C",
// "-FR", "-Latn") would let a folder entry that is no locale win the ordering.
bool NamesALanguage(std::string_view windowsName) {
  const std::string_view language = windowsName.substr(0, windowsName.find('-'));
  return language.size() >= 2 && language.size() <= 3 &&
         std::all_of(language.begin(), language.end(), IsAsciiLetter);
}

// Language IDs are 16 bits: rows with sort bits stand for alternative sort orders, not languages.
bool IsLanguageIdRow(const WindowsLocale& row) { return row.lcid <= 0xFFFF; }

bool HasSublanguageOne(const WindowsLocale& row) { return (row.lcid & 0xFC00) == 0x0400; }

// Spanish of Spain has two rows; its name stands for the modern sort, as on Windows.
constexpr std::uint32_t kSpanishTraditionalSort = 0x040A;

std::string_view FirstNonEmptyVariable(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = System().getEnvironment(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string_view UiLocaleName() { return FirstNonEmptyVariable({"LC_ALL", "LC_MESSAGES", "LANG"}); }

// Appends `name` and its NUL unit to a Windows multi-string.
void AppendName(std::u16string& multiString, std::string_view name) {
  multiString += Utf8ToUtf16(name, Utf8Mode::kReplace).value_or(std::u16string{});
  multiString += u'\0';
}

}  // namespace

std::uint16_t LangIdFromPosixLocale(std::string_view posixName) {
  const PosixLocaleName parts = SplitPosixLocale(posixName);
  if (parts.language.empty() || IsPosixDefault(parts.language)) return kLangIdEnglishUs;

  std::string_view wantedScript = ScriptOfModifier(parts.modifier);
  if (wantedScript.empty()) wantedScript = GlibcDefaultScript(parts.language);
  const auto scriptFits = [&](const WindowsLocale& row) {
    return wantedScript.empty() || row.script == wantedScript;
  };

  // The exact row, else the best row of the language. The ranking replaces "0x0400 + primary
  // language ID", which for sr and bs names Croatian, for ga Scottish Gaelic, for nn Bokmal.
  const WindowsLocale* regionMatch = nullptr;
  const WindowsLocale* languageMatch = nullptr;
  int languageRank = -1;
  for (const WindowsLocale& row : WindowsLocales()) {
    if (!IsLanguageIdRow(row) || row.iso639 != parts.language) continue;
    if (!parts.territory.empty() && row.iso3166 == parts.territory &&
        row.lcid != kSpanishTraditionalSort) {
      if (regionMatch == nullptr || (scriptFits(row) && !scriptFits(*regionMatch))) regionMatch = &row;
    }
    const int rank = (scriptFits(row) ? 2 : 0) + (HasSublanguageOne(row) ? 1 : 0);
    if (rank > languageRank) {
      languageRank = rank;
      languageMatch = &row;
    }
  }
  const WindowsLocale* chosen = regionMatch != nullptr ? regionMatch : languageMatch;
  return chosen != nullptr ? static_cast<std::uint16_t>(chosen->lcid) : kLangIdEnglishUs;
}

std::string WindowsNameFromPosixLocale(std::string_view posixName) {
  const PosixLocaleName parts = SplitPosixLocale(posixName);
  const std::string_view base = posixName.substr(0, posixName.find_first_of(".@"));
  std::string result(parts.language);
  const std::string_view script = ScriptOfModifier(parts.modifier);
  if (!script.empty()) {
    result += '-';
    result += script;
  }
  result += base.substr(parts.language.size());  // "_CC" and anything after it, "_" rewritten below
  std::replace(result.begin(), result.end(), '_', '-');
  return result;
}

std::uint16_t UserDefaultUILanguage() { return LangIdFromPosixLocale(UiLocaleName()); }

std::uint16_t UserDefaultLangId() {
  return LangIdFromPosixLocale(FirstNonEmptyVariable({"LC_ALL", "LC_TIME", "LANG"}));
}

bool UserPreferredUILanguages(std::uint32_t flags, std::uint32_t* languageCount, char16_t* buffer,
                              std::uint32_t* bufferSize) {
  if (flags != kMuiLanguageName || languageCount == nullptr || bufferSize == nullptr) return false;
  if (buffer == nullptr && *bufferSize != 0) return false;

  std::u16string names;
  std::uint32_t count = 0;
  const auto appendRewritten = [&](std::string_view posixName) {
    const std::string name = WindowsNameFromPosixLocale(posixName);
    if (!NamesALanguage(name)) return;
    AppendName(names, name);
    ++count;
  };
  const char* languageVariable = System().getEnvironment("LANGUAGE");
  for (std::string_view rest = languageVariable != nullptr ? languageVariable : "";
       !rest.empty();) {
    const std::size_t colon = rest.find(':');
    appendRewritten(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  // A LANGUAGE that names no language counts as unset.
  if (count == 0) appendRewritten(UiLocaleName());
  names += u'\0';

  if (names.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  const auto needed = static_cast<std::uint32_t>(names.size());
  if (buffer != nullptr) {
    if (*bufferSize < needed) {
      *bufferSize = needed;
      return false;
    }
    std::copy(names.begin(), names.end(), buffer);
  }
  *bufferSize = needed;
  *languageCount = count;
  return true;
}

}  // namespace lingora::platform
