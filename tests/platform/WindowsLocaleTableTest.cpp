#include "platform/WindowsLocaleTable.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace lingora::platform {
namespace {

std::string Hex(std::uint32_t lcid) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 16; shift >= 0; shift -= 4) text += kDigits[(lcid >> shift) & 0xF];
  return text;
}

bool AllOf(std::string_view text, bool (*accept)(char)) {
  return std::all_of(text.begin(), text.end(), accept);
}
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct ExpectedRow {
  std::uint32_t lcid;
  std::string_view iso639;
  std::string_view iso3166;
  std::string_view script;
  std::uint16_t ansiCodePage;
};

// Well-known locales, chosen so that every default ANSI code page and every multi-script
// language appears at least once, with the rows whose Windows values are irregular.
constexpr ExpectedRow kKnownRows[] = {
    {0x0409, "en", "US", "", 1252},
    {0x0804, "zh", "CN", "", 936},
    {0x0404, "zh", "TW", "", 950},
    {0x0C04, "zh", "HK", "", 950},
    {0x1004, "zh", "SG", "", 936},
    {0x081A, "sr", "CS", "Latn", 1250},
    {0x0C1A, "sr", "CS", "Cyrl", 1251},
    {0x241A, "sr", "RS", "Latn", 1250},
    {0x281A, "sr", "RS", "Cyrl", 1251},
    {0x141A, "bs", "BA", "Latn", 1250},
    {0x201A, "bs", "BA", "Cyrl", 1251},
    {0x042C, "az", "AZ", "Latn", 1254},
    {0x082C, "az", "AZ", "Cyrl", 1251},
    {0x0443, "uz", "UZ", "Latn", 1254},
    {0x0843, "uz", "UZ", "Cyrl", 1251},
    {0x0428, "tg", "TJ", "Cyrl", 1251},
    {0x045D, "iu", "CA", "Cans", 0},
    {0x085D, "iu", "CA", "Latn", 1252},
    {0x0468, "ha", "NG", "Latn", 1252},
    {0x0450, "mn", "MN", "Cyrl", 1251},
    {0x0850, "mn", "CN", "Mong", 0},
    {0x0411, "ja", "JP", "", 932},
    {0x0412, "ko", "KR", "", 949},
    {0x041E, "th", "TH", "", 874},
    {0x0439, "hi", "IN", "", 0},
    {0x0408, "el", "GR", "", 1253},
    {0x041F, "tr", "TR", "", 1254},
    {0x040D, "he", "IL", "", 1255},
    {0x0401, "ar", "SA", "", 1256},
    {0x0427, "lt", "LT", "", 1257},
    {0x042A, "vi", "VN", "", 1258},
    {0x0405, "cs", "CZ", "", 1250},
    {0x0419, "ru", "RU", "", 1251},
    {0x0C0A, "es", "ES", "", 1252},
    {0x580A, "es", "419", "", 1252},
    {0x2409, "en", "029", "", 1252},
    {0x0414, "nb", "NO", "", 1252},
    {0x0465, "dv", "MV", "", 0},
    {0x103B, "smj", "NO", "", 1252},
    {0x046C, "nso", "ZA", "", 1252},
    {0x10437, "ka", "GE", "", 0},
};

TEST(WindowsLocaleTableTest, WellKnownRowsCarryTheirWindowsValues) {
  for (const ExpectedRow& expected : kKnownRows) {
    SCOPED_TRACE(Hex(expected.lcid));
    const WindowsLocale* row = FindWindowsLocale(expected.lcid);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lcid, expected.lcid);
    EXPECT_EQ(row->iso639, expected.iso639);
    EXPECT_EQ(row->iso3166, expected.iso3166);
    EXPECT_EQ(row->script, expected.script);
    EXPECT_EQ(row->ansiCodePage, expected.ansiCodePage);
  }
}

// Locale matching looks these up by LCID (script, language and region corrections, primary
// locales, skipped pseudo-locales); a missing row would silently change its results.
TEST(WindowsLocaleTableTest, HoldsEveryLcidThatLocaleMatchingNames) {
  constexpr std::uint32_t kNamed[] = {
      // script by LCID
      0x0463, 0x042B, 0x0445, 0x044D, 0x0845, 0x045D, 0x043F, 0x201A, 0x0439, 0x044E, 0x044F,
      0x0457, 0x0461, 0x045E, 0x0437, 0x10437, 0x0447, 0x0446, 0x0453, 0x044B, 0x0454, 0x043A,
      0x0481, 0x044C, 0x0850, 0x0448, 0x045B, 0x045A, 0x0449, 0x044A, 0x0465, 0x0451, 0x0478,
      // language by LCID
      0x046B, 0x086B, 0x0C6B, 0x046C, 0x103B, 0x143B, 0x183B, 0x1C3B, 0x203B, 0x243B,
      // region by LCID
      0x081A, 0x0C1A, 0x2409,
      // primary beyond the sublanguage rule
      0x0804, 0x0814, 0x082C, 0x082E, 0x083C, 0x0843, 0x085D, 0x085F, 0x141A,
      // pseudo-locales
      0x0501, 0x05FE, 0x09FF,
  };
  for (std::uint32_t lcid : kNamed) {
    SCOPED_TRACE(Hex(lcid));
    const WindowsLocale* row = FindWindowsLocale(lcid);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lcid, lcid);
  }
}

// The enumeration promises ascending order, and the binary search must find every row, the
// first and last included, at its own address.
TEST(WindowsLocaleTableTest, RowsAscendAndEachIsFoundInPlace) {
  const std::span<const WindowsLocale> rows = WindowsLocales();
  ASSERT_FALSE(rows.empty());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(Hex(rows[i].lcid));
    if (i > 0) {
      EXPECT_LT(rows[i - 1].lcid, rows[i].lcid);
    }
    EXPECT_EQ(FindWindowsLocale(rows[i].lcid), &rows[i]);
  }
}

TEST(WindowsLocaleTableTest, UnknownLcidsAreNotFound) {
  constexpr std::uint32_t kMissing[] = {
      0x0000,      // below every row
      0x0004,      // neutral Chinese (Simplified)
      0x007F,      // invariant locale
      0x0400,      // LOCALE_USER_DEFAULT
      0x0800,      // LOCALE_SYSTEM_DEFAULT
      0x0C02,      // gap between two rows
      0x1000,      // custom locale, unspecified
      0x7C1A,      // neutral Serbian
      0x20437,     // sort variant that is not listed
      0xFFFFFFFF,  // above every row
  };
  for (std::uint32_t lcid : kMissing) {
    SCOPED_TRACE(Hex(lcid));
    EXPECT_EQ(FindWindowsLocale(lcid), nullptr);
  }
}

// Shape of every row: catches a mistyped entry (swapped fields, lower-case region, unknown code
// page) and texts that would not fit the 10-character buffer of a locale-info query.
TEST(WindowsLocaleTableTest, EveryRowIsWellFormed) {
  constexpr std::uint16_t kCodePages[] = {0,    874,  932,  936,  949,  950,  1250,
                                          1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
  constexpr std::string_view kMultiScript[] = {"az", "bs", "ha", "iu", "mn", "sr", "tg", "uz"};
  for (const WindowsLocale& row : WindowsLocales()) {
    SCOPED_TRACE(Hex(row.lcid));
    EXPECT_TRUE(row.iso639.size() == 2 || row.iso639.size() == 3) << row.iso639;
    EXPECT_TRUE(AllOf(row.iso639, IsLower)) << row.iso639;
    if (row.iso639 == "qps") {
      EXPECT_TRUE(row.iso3166.starts_with("ploc")) << row.iso3166;
    } else {
      EXPECT_TRUE((row.iso3166.size() == 2 && AllOf(row.iso3166, IsUpper)) ||
                  (row.iso3166.size() == 3 && AllOf(row.iso3166, IsDigit)))
          << row.iso3166;
    }
    EXPECT_LT(row.iso3166.size(), 10u);
    if (!row.script.empty()) {
      EXPECT_EQ(row.script.size(), 4u) << row.script;
      EXPECT_TRUE(IsUpper(row.script.front()) && AllOf(row.script.substr(1), IsLower))
          << row.script;
    }
    if (std::find(std::begin(kMultiScript), std::end(kMultiScript), row.iso639) !=
        std::end(kMultiScript)) {
      EXPECT_FALSE(row.script.empty()) << row.iso639;
    }
    EXPECT_NE(std::find(std::begin(kCodePages), std::end(kCodePages), row.ansiCodePage),
              std::end(kCodePages))
        << row.ansiCodePage;
  }
}

// ICU's LCID mapping is derived from the same public Windows data as the table, so every row is
// compared with it. A locale's ICU name, and the parts of that name.
struct IcuLocale {
  std::string name;  // empty when ICU has no entry of its own for the LCID
  std::string language;
  std::string script;        // as ICU writes it; often left implicit
  std::string region;
  std::string likelyScript;  // the script ICU infers when it leaves it implicit
};

using SubtagGetter = std::int32_t (*)(const char*, char*, std::int32_t, UErrorCode*);

std::string Subtag(SubtagGetter get, const std::string& name) {
  char text[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  get(name.c_str(), text, sizeof text, &status);
  return U_SUCCESS(status) ? std::string(text) : std::string();
}

std::string LikelyScript(const std::string& name) {
  char maximized[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(name.c_str(), maximized, sizeof maximized, &status);
  return U_SUCCESS(status) ? Subtag(uloc_getScript, maximized) : std::string();
}

IcuLocale IcuLocaleForLcid(std::uint32_t lcid) {
  char name[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
  // For an LCID it lacks, ICU answers its language's first entry; only its own entries map back.
  if (U_FAILURE(status) || uloc_getLCID(name) != lcid) return {};
  IcuLocale locale;
  locale.name = name;
  locale.language = Subtag(uloc_getLanguage, locale.name);
  locale.script = Subtag(uloc_getScript, locale.name);
  locale.region = Subtag(uloc_getCountry, locale.name);
  locale.likelyScript = LikelyScript(locale.name);
  return locale;
}

// The script a row stands for: the one it states, else the one its language and region imply
// (Chinese rows leave it to the region, as the locale code expects).
std::string ScriptOfRow(const WindowsLocale& row) {
  if (!row.script.empty()) return std::string(row.script);
  return LikelyScript(std::string(row.iso639) + "_" + std::string(row.iso3166));
}

// Rows that name their locale differently from ICU on purpose, with ICU's name for the LCID
// (empty: ICU has no entry for it).
struct KnownDifference {
  std::uint32_t lcid;
  std::string_view icuName;
};
constexpr KnownDifference kKnownDifferences[] = {
    // Windows reports Cusco Quechua's own code; ICU folds it into the macrolanguage "qu".
    {0x046B, "qu_BO"},
    {0x086B, "qu_EC"},
    {0x0C6B, "qu_PE"},
    // Windows reports K'iche' as "quc"; ICU keeps the retired code "qut".
    {0x0486, "qut_GT"},
    // Windows reports Dari as "prs"; ICU names it Persian of Afghanistan.
    {0x048C, "fa_AF"},
    // Windows reports Central Kurdish under the macrolanguage "ku"; ICU uses "ckb".
    {0x0492, "ckb_Arab_IQ"},
    // Pseudo-locales exist only on Windows.
    {0x0501, ""},
    {0x05FE, ""},
    {0x09FF, ""},
    // ICU's LCID list has no English (United Arab Emirates).
    {0x4C09, ""},
    // ICU maps no Georgian sort variant.
    {0x10437, ""},
};

const KnownDifference* FindKnownDifference(std::uint32_t lcid) {
  for (const KnownDifference& difference : kKnownDifferences) {
    if (difference.lcid == lcid) return &difference;
  }
  return nullptr;
}

// Language, region and script of every row against ICU: a wrong region (pt-PT written "BR") or
// script would otherwise hand users another locale with every other test passing.
TEST(WindowsLocaleTableTest, EveryRowNamesTheLocaleIcuKnowsForItsLcid) {
  for (const KnownDifference& difference : kKnownDifferences) {
    EXPECT_NE(FindWindowsLocale(difference.lcid), nullptr)
        << Hex(difference.lcid) << " is listed as a known difference but is no row";
  }
  for (const WindowsLocale& row : WindowsLocales()) {
    SCOPED_TRACE(Hex(row.lcid));
    const IcuLocale icu = IcuLocaleForLcid(row.lcid);
    if (const KnownDifference* difference = FindKnownDifference(row.lcid)) {
      // ICU's answer is pinned so that a change of it is looked at again; what it still shares
      // with the row must agree.
      EXPECT_EQ(icu.name, difference->icuName);
      if (!icu.region.empty()) {
        EXPECT_EQ(row.iso3166, icu.region);
      }
      if (!icu.script.empty()) {
        EXPECT_EQ(row.script, icu.script);
      }
      continue;
    }
    if (icu.name.empty()) {
      ADD_FAILURE() << "ICU has no entry for this LCID";
      continue;
    }
    EXPECT_EQ(row.iso639, icu.language) << "ICU: " << icu.name;
    EXPECT_EQ(row.iso3166, icu.region) << "ICU: " << icu.name;
    EXPECT_EQ(ScriptOfRow(row), icu.likelyScript) << "ICU: " << icu.name;
  }
}

}  // namespace
}  // namespace lingora::platform
