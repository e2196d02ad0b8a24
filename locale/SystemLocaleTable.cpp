#include "locale/SystemLocaleTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/SystemInterface.h"

namespace lingora::locale {
namespace {

// Made empty at library load, destroyed at unload; filled by the first lookup.
SystemLocaleTable systemLocaleTable;

struct LcidText {
  std::uint32_t lcid;
  std::string_view text;
};

// Scripts that the code page would get wrong or could not tell (Unicode-only locales).
constexpr std::array<LcidText, 33> kScriptByLcid{{
    {0x0463, "Arab"}, {0x042B, "Armn"}, {0x0445, "Beng"}, {0x044D, "Beng"}, {0x0845, "Beng"},
    {0x045D, "Cans"}, {0x043F, "Cyrl"}, {0x201A, "Cyrl"}, {0x0439, "Deva"}, {0x044E, "Deva"},
    {0x044F, "Deva"}, {0x0457, "Deva"}, {0x0461, "Deva"}, {0x045E, "Ethi"}, {0x0437, "Geor"},
    {0x10437, "Geor"}, {0x0447, "Gujr"}, {0x0446, "Guru"}, {0x0453, "Khmr"}, {0x044B, "Knda"},
    {0x0454, "Laoo"}, {0x043A, "Latn"}, {0x0481, "Latn"}, {0x044C, "Mlym"}, {0x0850, "Mong"},
    {0x0448, "Orya"}, {0x045B, "Sinh"}, {0x045A, "Syrc"}, {0x0449, "Taml"}, {0x044A, "Telu"},
    {0x0465, "Thaa"}, {0x0451, "Tibt"}, {0x0478, "Yiii"},
}};

struct CodePageScript {
  std::uint32_t codePage;
  std::string_view script;
};

constexpr std::array<CodePageScript, 14> kScriptByCodePage{{
    {874, "Thai"},  {932, "Jpan"},  {936, "Hans"},  {949, "Kore"},  {950, "Hant"},
    {1250, "Latn"}, {1252, "Latn"}, {1254, "Latn"}, {1257, "Latn"}, {1258, "Latn"},
    {1251, "Cyrl"}, {1253, "Grek"}, {1255, "Hebr"}, {1256, "Arab"},
}};

// LCIDs whose language some systems report under a broader or older ISO 639 name ("se" for every
// Sami locale); the specific code is taken instead.
constexpr std::array<LcidText, 11> kLanguageByLcid{{
    {0x0465, "dv"},  {0x046B, "quz"}, {0x086B, "quz"}, {0x0C6B, "quz"},
    {0x046C, "nso"}, {0x103B, "smj"}, {0x143B, "smj"}, {0x183B, "sma"},
    {0x1C3B, "sma"}, {0x203B, "sms"}, {0x243B, "smn"},
}};

constexpr std::array<LcidText, 3> kRegionByLcid{{
    {0x081A, "CS"}, {0x0C1A, "CS"}, {0x2409, "029"},
}};

// Representatives whose sublanguage is not 1.
constexpr std::array<std::uint32_t, 17> kExtraPrimaryLcids{
    0x0804, 0x0814, 0x081A, 0x082C, 0x082E, 0x083C, 0x0843, 0x0850, 0x085D,
    0x085F, 0x0C1A, 0x103B, 0x141A, 0x183B, 0x201A, 0x203B, 0x243B,
};

// Pseudo-locales: test locales that no user prefers.
constexpr std::array<std::uint32_t, 3> kSkippedLcids{0x0501, 0x05FE, 0x09FF};

template <std::size_t N>
const LcidText* FindByLcid(const std::array<LcidText, N>& rows, std::uint32_t lcid) noexcept {
  const auto row = std::ranges::find(rows, lcid, &LcidText::lcid);
  return row == rows.end() ? nullptr : &*row;
}

// Room for every item the table asks for, as the system's query fails on longer text.
constexpr int kLocaleInfoBufferSize = 10;

// The text of one locale-info item, or nothing when the system cannot give it.
bool QueryLocaleInfo(std::uint32_t lcid, std::uint32_t item, std::string& text) {
  std::array<char, kLocaleInfoBufferSize> buffer{};
  if (platform::System().getLocaleInfoA(lcid, item, buffer.data(), kLocaleInfoBufferSize) == 0) {
    return false;
  }
  // Never trust the terminator: read at most the buffer.
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  text.assign(buffer.begin(), end);
  return true;
}

// The fixed row of `lcid`, else the system's text of `item`, else `fallback`.
template <std::size_t N>
std::string SubtagFromLcid(const std::array<LcidText, N>& fixedRows, std::uint32_t lcid, std::uint32_t item,
                           std::string_view fallback) {
  if (const LcidText* row = FindByLcid(fixedRows, lcid)) return std::string(row->text);
  std::string subtag;
  if (!QueryLocaleInfo(lcid, item, subtag)) return std::string(fallback);
  return subtag;
}

int DigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// An unsigned number whose base follows its prefix: "0x" hexadecimal, a leading "0" octal, else
// decimal. Reading stops at the first byte that is not a digit of the base; too large saturates.
std::uint32_t ParseUnsignedAutoBase(std::string_view text) noexcept {
  unsigned base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && text[0] == '0') {
    base = 8;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = DigitValue(c);
    if (digit >= static_cast<int>(base)) break;
    value = std::min<std::uint64_t>(value * base + static_cast<unsigned>(digit), 0xFFFFFFFFu);
  }
  return static_cast<std::uint32_t>(value);
}

// Hexadecimal digits up to the first other unit; too large saturates.
std::uint32_t ParseHexLcid(const char16_t* text) noexcept {
  std::uint64_t value = 0;
  for (; *text != u'\0' && *text < 0x80; ++text) {
    const int digit = DigitValue(static_cast<char>(*text));
    if (digit >= 16) break;
    value = std::min<std::uint64_t>(value * 16 + static_cast<unsigned>(digit), 0xFFFFFFFFu);
  }
  return static_cast<std::uint32_t>(value);
}

void FillSystemLocaleTable() {
  // The table is filled only while it is empty, so a fill cut short (memory ran out) must not stay.
  try {
    platform::System().enumSystemLocales(EnumLocaleProc, platform::kLcidSupported);
  } catch (...) {
    systemLocaleTable.clear();
    throw;
  }
}

}  // namespace

SystemLocaleTable& ProcessSystemLocaleTable() noexcept { return systemLocaleTable; }

std::string LanguageFromLcid(std::uint32_t lcid) {
  return SubtagFromLcid(kLanguageByLcid, lcid, platform::kLocaleIso639LangName, "und");
}

std::string RegionFromLcid(std::uint32_t lcid) {
  return SubtagFromLcid(kRegionByLcid, lcid, platform::kLocaleIso3166CtryName, "ZZ");
}

std::uint32_t AnsiCodePage(std::uint32_t lcid) {
  std::string text;
  if (!QueryLocaleInfo(lcid, platform::kLocaleDefaultAnsiCodePage, text)) return 0;
  return ParseUnsignedAutoBase(text);
}

std::string ScriptFromLcid(std::uint32_t lcid) {
  if (const LcidText* row = FindByLcid(kScriptByLcid, lcid)) return std::string(row->text);
  const std::uint32_t codePage = AnsiCodePage(lcid);
  const auto row = std::ranges::find(kScriptByCodePage, codePage, &CodePageScript::codePage);
  return std::string(row == kScriptByCodePage.end() ? "Zyyy" : row->script);
}

bool IsPrimaryLcid(std::uint32_t lcid) noexcept {
  // Only the sublanguage bits decide; the sort bits above them do not.
  if ((lcid & 0xFC00) == 0x0400) return true;
  return std::ranges::find(kExtraPrimaryLcids, lcid) != kExtraPrimaryLcids.end();
}

LocaleTag LocaleTagFromLcid(std::uint32_t lcid) {
  LocaleTag tag;
  tag.language = LanguageFromLcid(lcid);
  tag.region = RegionFromLcid(lcid);
  tag.script = ScriptFromLcid(lcid);
  return tag;
}

bool EnumLocaleProc(const char16_t* lcidText) {
  if (lcidText == nullptr) return true;
  const std::uint32_t lcid = ParseHexLcid(lcidText);
  if (std::ranges::find(kSkippedLcids, lcid) == kSkippedLcids.end()) AddSystemLocale(lcid);
  return true;
}

void AddSystemLocale(std::uint32_t lcid) {
  LocaleInfo info{LocaleTagFromLcid(lcid), IsPrimaryLcid(lcid)};
  std::string key = FormatLanguageScript(info.tag);
  if (info.isPrimary) {
    systemLocaleTable.insert_or_assign(std::move(key), std::move(info));
  } else {
    systemLocaleTable.try_emplace(std::move(key), std::move(info));
  }
}

bool FindSystemLocale(const std::string& tagText, LocaleInfo& out, bool exactOnly) {
  // Every lookup checks: a system that delivered nothing is asked again next time.
  if (systemLocaleTable.empty()) FillSystemLocaleTable();

  LocaleTag tag;
  (void)ParseLocaleTag(tag, tagText.c_str());  // a rejected text is looked up as the empty tag
  const auto entry = systemLocaleTable.find(FormatFullTag(tag));
  if (entry != systemLocaleTable.end()) {
    out = entry->second;
    return true;
  }
  if (exactOnly) return false;
  return FindSystemLocale(FormatLanguageScript(tag), out, true);
}

std::string RepresentativeLocale(const std::string& languageScript) {
  LocaleInfo info;
  if (!FindSystemLocale(languageScript, info, false) || !info.isPrimary) return "";
  return FormatFullTag(info.tag);
}

}  // namespace lingora::locale
