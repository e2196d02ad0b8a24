#include "dictionary/ValueEscapes.h"

#include <cassert>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/UnitSearch.h"

namespace quillon_private {

namespace {

constexpr char16_t kBackslash = u'\\';
constexpr char16_t kCaret = u'^';
constexpr char16_t kNoEscape = 0;  // no table maps a unit to 0

// The unit that backslash + `unit` stands for, or kNoEscape.
constexpr char16_t BackslashEscape(char16_t unit) noexcept {
  switch (unit) {
    case u'"': return u'"';
    case u'n': return 0x000A;
    case u'r': return 0x000D;
    case u't': return 0x0009;
    case u'b': return 0x0008;
    default: return kNoEscape;
  }
}

// The unit that caret + `unit` stands for, or kNoEscape.
constexpr char16_t CaretEscape(char16_t unit) noexcept {
  switch (unit) {
    case u'Q': return u'"';
    case u'[': return 0x201C;  // left double quotation mark
    case u']': return 0x201D;
    case u'{': return 0x2018;  // left single quotation mark
    case u'}': return 0x2019;
    case u'C': return 0x00A9;  // copyright
    case u'R': return 0x00AE;  // registered
    case u'T': return 0x2122;  // trade mark
    case u'D': return 0x00B0;  // degree
    case u'B': return 0x2022;  // bullet
    case u'#': return 0x2318;  // place of interest (command key)
    case u'!': return 0x00AC;  // not sign
    case u'I': return 0x2206;  // increment
    case u'S': return 0x2211;  // n-ary summation
    case u'n': return 0x000A;
    case u'r': return 0x000D;
    default: return kNoEscape;
  }
}

enum class RowKind : std::uint8_t {
  kCrLf,          // "endl"
  kComment,       // the value ends here
  kCopyYear,      // "2020"
  kNativeSection, // "mswindows": this library's own platform
  kOtherSection,  // "ios", "android", "macos"
  kUnit,          // one character
};

struct NamedRow {
  std::u16string_view name;
  RowKind kind;
  char16_t unit;
};

constexpr NamedRow Char(std::u16string_view name, char16_t unit) noexcept {
  return {name, RowKind::kUnit, unit};
}

// Searched in row order; the first row whose name follows the brace decides.
constexpr NamedRow kNamedRows[] = {
    {u"endl", RowKind::kCrLf, 0},
    {u"comment", RowKind::kComment, 0},
    {u"copyyear", RowKind::kCopyYear, 0},
    {u"mswindows", RowKind::kNativeSection, 0},
    {u"ios", RowKind::kOtherSection, 0},
    {u"android", RowKind::kOtherSection, 0},
    {u"macos", RowKind::kOtherSection, 0},
    Char(u"tab", 0x0009), Char(u"cr", 0x000D), Char(u"lf", 0x000A),
    // HTML 4.01 Latin-1 entities (HTMLlat1), in the standard's order: U+00A0 to U+00FF.
    Char(u"nbsp", 0x00A0), Char(u"iexcl", 0x00A1), Char(u"cent", 0x00A2), Char(u"pound", 0x00A3),
    Char(u"curren", 0x00A4), Char(u"yen", 0x00A5), Char(u"brvbar", 0x00A6), Char(u"sect", 0x00A7),
    Char(u"uml", 0x00A8), Char(u"copy", 0x00A9), Char(u"ordf", 0x00AA), Char(u"laquo", 0x00AB),
    Char(u"not", 0x00AC), Char(u"shy", 0x00AD), Char(u"reg", 0x00AE), Char(u"macr", 0x00AF),
    Char(u"deg", 0x00B0), Char(u"plusmn", 0x00B1), Char(u"sup2", 0x00B2), Char(u"sup3", 0x00B3),
    Char(u"acute", 0x00B4), Char(u"micro", 0x00B5), Char(u"para", 0x00B6), Char(u"middot", 0x00B7),
    Char(u"cedil", 0x00B8), Char(u"sup1", 0x00B9), Char(u"ordm", 0x00BA), Char(u"raquo", 0x00BB),
    Char(u"frac14", 0x00BC), Char(u"frac12", 0x00BD), Char(u"frac34", 0x00BE), Char(u"iquest", 0x00BF),
    Char(u"Agrave", 0x00C0), Char(u"Aacute", 0x00C1), Char(u"Acirc", 0x00C2), Char(u"Atilde", 0x00C3),
    Char(u"Auml", 0x00C4), Char(u"Aring", 0x00C5), Char(u"AElig", 0x00C6), Char(u"Ccedil", 0x00C7),
    Char(u"Egrave", 0x00C8), Char(u"Eacute", 0x00C9), Char(u"Ecirc", 0x00CA), Char(u"Euml", 0x00CB),
    Char(u"Igrave", 0x00CC), Char(u"Iacute", 0x00CD), Char(u"Icirc", 0x00CE), Char(u"Iuml", 0x00CF),
    Char(u"ETH", 0x00D0), Char(u"Ntilde", 0x00D1), Char(u"Ograve", 0x00D2), Char(u"Oacute", 0x00D3),
    Char(u"Ocirc", 0x00D4), Char(u"Otilde", 0x00D5), Char(u"Ouml", 0x00D6), Char(u"times", 0x00D7),
    Char(u"Oslash", 0x00D8), Char(u"Ugrave", 0x00D9), Char(u"Uacute", 0x00DA), Char(u"Ucirc", 0x00DB),
    Char(u"Uuml", 0x00DC), Char(u"Yacute", 0x00DD), Char(u"THORN", 0x00DE), Char(u"szlig", 0x00DF),
    Char(u"agrave", 0x00E0), Char(u"aacute", 0x00E1), Char(u"acirc", 0x00E2), Char(u"atilde", 0x00E3),
    Char(u"auml", 0x00E4), Char(u"aring", 0x00E5), Char(u"aelig", 0x00E6), Char(u"ccedil", 0x00E7),
    Char(u"egrave", 0x00E8), Char(u"eacute", 0x00E9), Char(u"ecirc", 0x00EA), Char(u"euml", 0x00EB),
    Char(u"igrave", 0x00EC), Char(u"iacute", 0x00ED), Char(u"icirc", 0x00EE), Char(u"iuml", 0x00EF),
    Char(u"eth", 0x00F0), Char(u"ntilde", 0x00F1), Char(u"ograve", 0x00F2), Char(u"oacute", 0x00F3),
    Char(u"ocirc", 0x00F4), Char(u"otilde", 0x00F5), Char(u"ouml", 0x00F6), Char(u"divide", 0x00F7),
    Char(u"oslash", 0x00F8), Char(u"ugrave", 0x00F9), Char(u"uacute", 0x00FA), Char(u"ucirc", 0x00FB),
    Char(u"uuml", 0x00FC), Char(u"yacute", 0x00FD), Char(u"thorn", 0x00FE), Char(u"yuml", 0x00FF),
    // HTML 4.01 special entities (HTMLspecial), in the standard's order.
    Char(u"quot", 0x0022), Char(u"amp", 0x0026), Char(u"lt", 0x003C), Char(u"gt", 0x003E),
    Char(u"OElig", 0x0152), Char(u"oelig", 0x0153), Char(u"Scaron", 0x0160), Char(u"scaron", 0x0161),
    Char(u"Yuml", 0x0178), Char(u"circ", 0x02C6), Char(u"tilde", 0x02DC), Char(u"ensp", 0x2002),
    Char(u"emsp", 0x2003), Char(u"thinsp", 0x2009), Char(u"zwnj", 0x200C), Char(u"zwj", 0x200D),
    Char(u"lrm", 0x200E), Char(u"rlm", 0x200F), Char(u"ndash", 0x2013), Char(u"mdash", 0x2014),
    Char(u"lsquo", 0x2018), Char(u"rsquo", 0x2019), Char(u"sbquo", 0x201A), Char(u"ldquo", 0x201C),
    Char(u"rdquo", 0x201D), Char(u"bdquo", 0x201E), Char(u"dagger", 0x2020), Char(u"Dagger", 0x2021),
    Char(u"permil", 0x2030), Char(u"lsaquo", 0x2039), Char(u"rsaquo", 0x203A), Char(u"euro", 0x20AC),
};

constexpr bool NoNameBeginsALaterOne() {
  for (std::size_t i = 0; i < std::size(kNamedRows); ++i) {
    for (std::size_t j = i + 1; j < std::size(kNamedRows); ++j) {
      if (kNamedRows[j].name.starts_with(kNamedRows[i].name)) return false;
    }
  }
  return true;
}
static_assert(std::size(kNamedRows) == 138);
// Otherwise an earlier row would hide a later one ("copyyear" must stand before "copy").
static_assert(NoNameBeginsALaterOne());

constexpr int HexDigit(char16_t unit) noexcept {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}

struct Reference {
  RowKind kind;
  char16_t unit;
  std::size_t end;  // index right after the closing brace
};

// The numeric part of a reference: `body` is what follows the left brace.
std::optional<Reference> MatchNumeric(std::u16string_view body, std::size_t bodyStart) {
  // A one- or two-unit prefix counts only when something follows it.
  std::size_t digitsAt = 0;
  if (body.size() > 2 && body.starts_with(u"U+")) {
    digitsAt = 2;
  } else if (body.size() > 1 && body.front() == u'u') {
    digitsAt = 1;
  }
  std::uint32_t unit = 0;
  std::size_t close = digitsAt;
  while (close - digitsAt < 4 && close < body.size() && HexDigit(body[close]) >= 0) {
    unit = unit * 16 + static_cast<std::uint32_t>(HexDigit(body[close]));
    ++close;
  }
  if (close == digitsAt || close >= body.size() || body[close] != u'}') return std::nullopt;
  return Reference{RowKind::kUnit, static_cast<char16_t>(unit), bodyStart + close + 1};
}

// The reference that the number sign at `at` begins, if any.
std::optional<Reference> MatchReference(std::u16string_view value, std::size_t at) {
  if (value.size() - at < 4 || value[at + 1] != u'{') return std::nullopt;
  const std::size_t bodyStart = at + 2;
  const std::u16string_view body = value.substr(bodyStart);
  for (const NamedRow& row : kNamedRows) {
    if (!body.starts_with(row.name)) continue;
    const std::size_t close = row.name.size();
    // A name without its brace is no reference at all: no other row, no numeric form.
    if (close >= body.size() || body[close] != u'}') return std::nullopt;
    return Reference{row.kind, row.unit, bodyStart + close + 1};
  }
  return MatchNumeric(body, bodyStart);
}

std::u16string ReplaceSingleEscapes(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  char16_t introducer = 0;
  for (const char16_t unit : value) {
    if (introducer == 0) {
      if (unit == kBackslash || unit == kCaret) {
        introducer = unit;
      } else {
        out.push_back(unit);
      }
      continue;
    }
    const char16_t replaced = introducer == kBackslash ? BackslashEscape(unit) : CaretEscape(unit);
    if (replaced != kNoEscape) {
      out.push_back(replaced);
    } else {
      out.push_back(introducer);
      if (unit != introducer) out.push_back(unit);  // a doubled introducer stands for itself
    }
    introducer = 0;  // the unit after an introducer never opens a new escape
  }
  if (introducer != 0) out.push_back(introducer);
  return out;
}

std::u16string ReplaceReferences(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  std::size_t unwritten = 0;  // text from here on is not yet written
  std::size_t searchFrom = 0;
  bool skipping = false;      // inside another platform's section
  bool nativeSeen = false;
  for (;;) {
    const std::size_t sign = value.find(u'#', searchFrom);
    if (sign == std::u16string_view::npos) break;
    const std::optional<Reference> reference = MatchReference(value, sign);
    if (!reference) {
      searchFrom = sign + 1;  // a plain number sign is text, written with what follows it
      continue;
    }
    if (!skipping) out.append(value.substr(unwritten, sign - unwritten));
    unwritten = searchFrom = reference->end;
    switch (reference->kind) {
      case RowKind::kUnit:
        if (!skipping) out.push_back(reference->unit);
        break;
      case RowKind::kCrLf:
        if (!skipping) out.append(u"\r\n");
        break;
      case RowKind::kCopyYear:
        if (!skipping) out.append(u"2020");
        break;
      case RowKind::kComment:
        if (!skipping) return out;  // a note for translators inside a skipped section is skipped too
        break;
      case RowKind::kNativeSection:
        out.clear();  // our section replaces the common text and any earlier section
        skipping = false;
        nativeSeen = true;
        break;
      case RowKind::kOtherSection:
        if (nativeSeen) return out;
        skipping = true;
        break;
    }
  }
  if (!skipping) out.append(value.substr(unwritten));
  return out;
}

std::u16string_view ViewOf(const char16_t* units, std::uint32_t count) noexcept {
  assert(units != nullptr || count == 0);
  return count == 0 ? std::u16string_view() : std::u16string_view(units, count);
}

GlossanStringImpl MakeValue(std::u16string_view units) {
  return GlossanStringImpl(units.data(), static_cast<std::uint32_t>(units.size()));
}

bool HoldsUnit(std::u16string_view value, char16_t unit) noexcept {
  return FindUnit(value.data(), value.size(), unit) != value.size();
}

bool HoldsIntroducer(std::u16string_view value) noexcept {
  return FindEitherUnit(value.data(), value.size(), kBackslash, kCaret) != value.size();
}

// Most values hold no introducer and no number sign; a pass over such text would copy it unchanged,
// so it is skipped and the value made straight from the units.
GlossanStringImpl WithReferencesReplaced(std::u16string_view value) {
  if (!HoldsUnit(value, u'#')) return MakeValue(value);
  return MakeValue(ReplaceReferences(value));
}

}  // namespace

GlossanStringImpl ExpandEscapes(const char16_t* units, std::uint32_t count) {
  const std::u16string_view value = ViewOf(units, count);
  if (!HoldsIntroducer(value)) return WithReferencesReplaced(value);
  return WithReferencesReplaced(ReplaceSingleEscapes(value));
}

GlossanStringImpl ExpandReferences(const char16_t* units, std::uint32_t count) {
  return WithReferencesReplaced(ViewOf(units, count));
}

}  // namespace quillon_private
