#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lingora::platform {
namespace {

using namespace std::string_view_literals;

std::string Hex(std::u16string_view units) {
  std::string text;
  for (const char16_t unit : units) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
    text += buffer;
  }
  return text;
}

std::string Hex(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    text += buffer;
  }
  return text;
}

// The rows of `cases` whose source is not empty: the Windows-shaped calls refuse an empty source as a
// parameter error (WindowsShape.BadParametersFailWithInvalidParameter), so they take only these.
template <typename Case, std::size_t N, typename Source>
std::vector<Case> WithSource(const Case (&cases)[N], Source Case::*source) {
  std::vector<Case> kept;
  for (const Case& c : cases) {
    if (!(c.*source).empty()) kept.push_back(c);
  }
  return kept;
}

// ---------------------------------------------------------------------------------------------
// UTF-8 in

struct Utf8Case {
  const char* name;
  std::string_view bytes;
  std::u16string_view replaced;  // what kReplace gives
  bool strictOk;
};

// Ill-formed cases follow the maximal-subsequence rule: one U+FFFD for a lead byte and the
// continuation bytes it legally accepted, one for every byte that can start nothing.
constexpr Utf8Case kUtf8Cases[] = {
    {"Empty", "", u"", true},
    {"Ascii", "Az~", u"Az~", true},
    {"EmbeddedNul", "A\0B"sv, u"A\0B"sv, true},
    {"FirstTwoByte", "\xC2\x80", u"\u0080", true},
    {"LastTwoByte", "\xDF\xBF", u"\u07FF", true},
    {"FirstThreeByte", "\xE0\xA0\x80", u"\u0800", true},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", u"\uD7FF", true},
    {"FirstAfterSurrogates", "\xEE\x80\x80", u"\uE000", true},
    {"ByteOrderMarkKept", "\xEF\xBB\xBF", u"\uFEFF", true},
    {"LastThreeByte", "\xEF\xBF\xBF", u"\uFFFF", true},
    {"FirstFourByte", "\xF0\x90\x80\x80", u"\xD800\xDC00", true},
    {"Emoji", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
    {"LastFourByte", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
    {"StrayContinuation", "A\x80" "B", u"A\uFFFD" "B", false},
    {"TwoStrayContinuations", "\x80\xBF", u"\uFFFD\uFFFD", false},
    {"CutThreeByteAtEnd", "\xE2\x82", u"\uFFFD", false},
    {"CutBeforeAscii", "\xE2\x82" "A", u"\uFFFD" "A", false},
    {"CutFourByteAtEnd", "x\xF0\x9F\x98", u"x\uFFFD", false},
    {"LeadAfterLead", "\xC3\xC3\xA9", u"\uFFFD\u00E9", false},
    {"OverlongTwoByteC0", "\xC0\xAF", u"\uFFFD\uFFFD", false},
    {"OverlongTwoByteC1", "\xC1\xBF", u"\uFFFD\uFFFD", false},
    {"OverlongNul", "\xC0\x80", u"\uFFFD\uFFFD", false},
    {"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
    {"OverlongFourByte", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"EncodedHighSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"EncodedLowSurrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", false},
    {"EncodedPairCesu", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"AboveMaxF4", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"AboveMaxF5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"ByteFE", "\xFE", u"\uFFFD", false},
    {"ByteFF", "a\xFF" "b", u"a\uFFFD" "b", false},
    // The worked example of the Unicode standard for maximal subsequences.
    {"UnicodeExample", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\uFFFD\uFFFD\uFFFD" "b\uFFFD" "c\uFFFD\uFFFD" "d", false},
};

class Utf8ToUtf16Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, ReplacesOrRejects) {
  const Utf8Case& c = GetParam();
  const auto replaced = Utf8ToUtf16(c.bytes, Utf8Mode::kReplace);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(Hex(*replaced), Hex(c.replaced));

  const auto strict = Utf8ToUtf16(c.bytes, Utf8Mode::kStrict);
  ASSERT_EQ(strict.has_value(), c.strictOk);
  if (c.strictOk) {
    EXPECT_EQ(Hex(*strict), Hex(c.replaced));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToUtf16Test, testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Windows-shaped call must agree with the whole-string one, counting and filling alike.
class Utf8WindowsShapeTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8WindowsShapeTest, AgreesWithTheWholeString) {
  const Utf8Case& c = GetParam();
  const int length = static_cast<int>(c.bytes.size());
  const int needed = MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, c.bytes.data(), length, nullptr, 0);
  ASSERT_EQ(needed, static_cast<int>(c.replaced.size()));
  std::u16string out(static_cast<std::size_t>(needed) + 1, u'#');
  ASSERT_EQ(MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, c.bytes.data(), length, out.data(), needed),
            needed);
  EXPECT_EQ(Hex(out), Hex(std::u16string(c.replaced) + u"#"));

  const int strict = MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kStrict, c.bytes.data(), length, nullptr, 0);
  if (c.strictOk) {
    EXPECT_EQ(strict, needed);
  } else {
    EXPECT_EQ(strict, 0);
    EXPECT_EQ(LastError(), kErrorNoUnicodeTranslation);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8WindowsShapeTest,
                         testing::ValuesIn(WithSource(kUtf8Cases, &Utf8Case::bytes)),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// UTF-16 in

struct Utf16Case {
  const char* name;
  std::u16string_view units;
  std::string_view replaced;  // what kReplace gives
  bool strictOk;
};

// u"\xD800" writes a lone unit; the literals are split where a hex escape would swallow a letter.
constexpr Utf16Case kUtf16Cases[] = {
    {"Empty", u"", "", true},
    {"Ascii", u"Az", "Az", true},
    {"EmbeddedNul", u"A\0B"sv, "A\0B"sv, true},
    {"TwoByte", u"\u00E9", "\xC3\xA9", true},
    {"ThreeByte", u"\u20AC", "\xE2\x82\xAC", true},
    {"FirstPair", u"\xD800\xDC00", "\xF0\x90\x80\x80", true},
    {"LastPair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF", true},
    {"LoneHighAtEnd", u"A\xD800", "A\xEF\xBF\xBD", false},
    {"LoneHighBeforeLetter", u"\xD800" "B", "\xEF\xBF\xBD" "B", false},
    {"LoneLow", u"\xDC00", "\xEF\xBF\xBD", false},
    {"ReversedPair", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
    {"HighThenPair", u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80", false},
};

class Utf16ToUtf8Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, ReplacesOrRejects) {
  const Utf16Case& c = GetParam();
  const auto replaced = Utf16ToUtf8(c.units, Utf8Mode::kReplace);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(Hex(*replaced), Hex(c.replaced));

  const auto strict = Utf16ToUtf8(c.units, Utf8Mode::kStrict);
  ASSERT_EQ(strict.has_value(), c.strictOk);
  if (c.strictOk) {
    EXPECT_EQ(Hex(*strict), Hex(c.replaced));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16ToUtf8Test, testing::ValuesIn(kUtf16Cases),
                         [](const auto& info) { return std::string(info.param.name); });

class Utf16WindowsShapeTest : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16WindowsShapeTest, AgreesWithTheWholeString) {
  const Utf16Case& c = GetParam();
  const int length = static_cast<int>(c.units.size());
  const int needed = WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, c.units.data(), length, nullptr, 0);
  ASSERT_EQ(needed, static_cast<int>(c.replaced.size()));
  std::string out(static_cast<std::size_t>(needed) + 1, '#');
  ASSERT_EQ(WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, c.units.data(), length, out.data(), needed),
            needed);
  EXPECT_EQ(Hex(out), Hex(std::string(c.replaced) + "#"));

  const int strict = WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kStrict, c.units.data(), length, nullptr, 0);
  if (c.strictOk) {
    EXPECT_EQ(strict, needed);
  } else {
    EXPECT_EQ(strict, 0);
    EXPECT_EQ(LastError(), kErrorNoUnicodeTranslation);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16WindowsShapeTest,
                         testing::ValuesIn(WithSource(kUtf16Cases, &Utf16Case::units)),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// WTF-8: the lossless crossing for pugixml

struct Wtf8Case {
  const char* name;
  std::u16string_view units;
  std::string_view bytes;
};

constexpr Wtf8Case kWtf8RoundTrips[] = {
    {"Ascii", u"<a/>", "<a/>"},
    {"Nul", u"a\0b"sv, "a\0b"sv},
    {"ByteOrderMark", u"\uFEFF<a/>", "\xEF\xBB\xBF<a/>"},
    {"TwoAndThreeBytes", u"\u00E9\u07FF\u0800\u20AC\uFFFF", "\xC3\xA9\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
    {"Pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"LoneHigh", u"x\xD800" "y", "x\xED\xA0\x80y"},
    {"LoneLow", u"\xDFFF", "\xED\xBF\xBF"},
    {"ReversedPair", u"\xDC00\xDBFF", "\xED\xB0\x80\xED\xAF\xBF"},
    {"HighThenPair", u"\xDBFF\xD800\xDC00", "\xED\xAF\xBF\xF0\x90\x80\x80"},
};

class Wtf8Test : public testing::TestWithParam<Wtf8Case> {};

TEST_P(Wtf8Test, RoundTripsExactly) {
  const Wtf8Case& c = GetParam();
  EXPECT_EQ(Hex(Utf16ToWtf8(c.units)), Hex(c.bytes));
  EXPECT_EQ(Hex(Wtf8ToUtf16(c.bytes)), Hex(c.units));
}

INSTANTIATE_TEST_SUITE_P(Cases, Wtf8Test, testing::ValuesIn(kWtf8RoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

struct Wtf8Decoding {
  std::string_view bytes;
  std::u16string_view units;
};

constexpr Wtf8Decoding kWtf8Replacements[] = {
    {"\xC0\x80", u"\uFFFD\uFFFD"},                  // overlong
    {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},        // overlong three-byte
    {"\xED\xA0", u"\uFFFD"},                        // cut surrogate form
    {"\xE4\xBDx", u"\uFFFDx"},                      // three-byte form cut by ASCII
    {"\xC3(", u"\uFFFD("},                          // two-byte form cut by ASCII
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    {"\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"},  // two surrogate forms read as a pair
};

TEST(Wtf8, DecodingStillReplacesWhatIsNotASurrogateForm) {
  for (const auto& c : kWtf8Replacements) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Hex(Wtf8ToUtf16(c.bytes)), Hex(c.units));
  }
}

// Whole documents go through in ASCII blocks: a character that is not ASCII must come out the same
// wherever it falls, at a block's edge, inside one or in the short tail, in a long text as in a short.
TEST(Wtf8, EveryCaseComesThroughTheSameAtEveryOffsetInALongText) {
  const std::u16string_view padding = u"<localize><data>$$$/Viewer/Dialog_17/Button_Label_3</data>";
  const std::string_view paddingBytes = "<localize><data>$$$/Viewer/Dialog_17/Button_Label_3</data>";
  for (const Wtf8Case& c : kWtf8RoundTrips) {
    for (std::size_t before = 0; before <= 34; ++before) {
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(before) + " ASCII units");
      const std::size_t after = padding.size() - before;
      const std::u16string units =
          std::u16string(padding.substr(0, before)) + std::u16string(c.units) + std::u16string(padding.substr(0, after));
      const std::string bytes = std::string(paddingBytes.substr(0, before)) + std::string(c.bytes) +
                                std::string(paddingBytes.substr(0, after));
      EXPECT_EQ(Hex(Utf16ToWtf8(units)), Hex(bytes));
      EXPECT_EQ(Hex(Wtf8ToUtf16(bytes)), Hex(units));
      std::string reused(3, 'x');
      Utf16ToWtf8(units, reused);
      EXPECT_EQ(Hex(reused), Hex(bytes));
    }
  }
  for (const Wtf8Decoding& c : kWtf8Replacements) {
    for (std::size_t before = 0; before <= 34; ++before) {
      SCOPED_TRACE(Hex(c.bytes) + "after " + std::to_string(before) + " ASCII bytes");
      const std::string bytes = std::string(paddingBytes.substr(0, before)) + std::string(c.bytes) +
                                std::string(paddingBytes.substr(0, padding.size() - before));
      const std::u16string units = std::u16string(padding.substr(0, before)) + std::u16string(c.units) +
                                   std::u16string(padding.substr(0, padding.size() - before));
      EXPECT_EQ(Hex(Wtf8ToUtf16(bytes)), Hex(units));
    }
  }
}

TEST(Wtf8, IntoAStringReplacesWhatItHeld) {
  std::string bytes(100, 'x');
  Utf16ToWtf8(u"\u00e9t\u00e9", bytes);
  EXPECT_EQ(Hex(bytes), Hex("\xC3\xA9t\xC3\xA9"sv));
  Utf16ToWtf8(u"", bytes);
  EXPECT_EQ(bytes, "");
}

// Searched by words: the first NUL wherever it falls, never a unit whose bytes only look like one
// (0x0100 has a 0 byte) or the borrow a 0 unit leaves in the unit above it.
TEST(FirstNul, FindsTheFirstNulAtEveryOffset) {
  EXPECT_EQ(FirstNul(u""), 0u);
  EXPECT_EQ(FirstNul(u"\u0100\u8000\uFFFFabc\u0001\u0100x"), 9u);  // none
  for (std::size_t at = 0; at < 20; ++at) {
    SCOPED_TRACE(at);
    std::u16string units(20, u'\u0100');
    units[at] = u'\0';
    if (at + 1 < units.size()) units[at + 1] = u'\x0001';  // takes the borrow of the 0 below it
    EXPECT_EQ(FirstNul(units), at);
    units[at] = u'\x0002';
    EXPECT_EQ(FirstNul(units), units.size());
  }
}

TEST(Utf8Check, AcceptsOnlyWhatTheStrictModeAccepts) {
  const struct {
    std::string_view bytes;
    bool wellFormed;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // two, three and four bytes
      {"\xED\xA0\x80", false},                          // a surrogate form: WTF-8 only
      {"\xC0\x80", false},                               // overlong
      {"\xE2\x82", false},                               // cut short
      {"\x80", false},                                    // stray continuation byte
      {"\xF4\x90\x80\x80", false},                       // above U+10FFFF
  };
  const std::string padding(40, 'a');
  for (const auto& c : cases) {
    for (std::size_t before = 0; before <= 17; ++before) {
      SCOPED_TRACE(Hex(c.bytes) + "after " + std::to_string(before));
      const std::string text = padding.substr(0, before) + std::string(c.bytes) + padding.substr(0, 20);
      EXPECT_EQ(IsWellFormedUtf8(text), c.wellFormed);
      EXPECT_EQ(IsWellFormedUtf8(text), Utf8ToUtf16(text, Utf8Mode::kStrict).has_value());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Windows-1252: the ANSI code page, which only the Windows-shaped calls offer

// One unit per byte and one byte per unit both ways, so the count must equal the input's size.
std::u16string FromAnsi(std::string_view bytes) {
  const int length = static_cast<int>(bytes.size());
  const auto convert = [&](char16_t* out, int capacity) {
    return MultiByteToWideChar(kCodePageAnsi, Utf8Mode::kReplace, bytes.data(), length, out, capacity);
  };
  EXPECT_EQ(convert(nullptr, 0), length);
  std::u16string units(bytes.size(), u'#');
  units.resize(static_cast<std::size_t>(convert(units.data(), length)));
  return units;
}

std::string ToAnsi(std::u16string_view units) {
  const int length = static_cast<int>(units.size());
  const auto convert = [&](char* out, int capacity) {
    return WideCharToMultiByte(kCodePageAnsi, Utf8Mode::kReplace, units.data(), length, out, capacity);
  };
  EXPECT_EQ(convert(nullptr, 0), length);
  std::string bytes(units.size(), '#');
  bytes.resize(static_cast<std::size_t>(convert(bytes.data(), length)));
  return bytes;
}

TEST(Ansi1252, EveryByteSurvivesTheRoundTrip) {
  for (unsigned value = 0; value < 256; ++value) {
    SCOPED_TRACE(value);
    const std::string byte(1, static_cast<char>(value));
    const std::u16string unit = FromAnsi(byte);
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(Hex(ToAnsi(unit)), Hex(byte));
  }
}

TEST(Ansi1252, DecodesTheReassignedRowAndTheUnassignedBytes) {
  const struct {
    char byte;
    char16_t unit;
  } cases[] = {
      {'A', u'A'},          {'\x80', u'\u20AC'}, {'\x81', u'\u0081'}, {'\x82', u'\u201A'},
      {'\x8A', u'\u0160'},  {'\x8D', u'\u008D'}, {'\x8F', u'\u008F'}, {'\x90', u'\u0090'},
      {'\x96', u'\u2013'},  {'\x9D', u'\u009D'}, {'\x9F', u'\u0178'}, {'\xA0', u'\u00A0'},
      {'\xE9', u'\u00E9'},  {'\xFF', u'\u00FF'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(std::string_view(&c.byte, 1)));
    EXPECT_EQ(Hex(FromAnsi(std::string_view(&c.byte, 1))), Hex(std::u16string_view(&c.unit, 1)));
  }
}

TEST(Ansi1252, UnitsWithoutAByteBecomeQuestionMarks) {
  const struct {
    std::u16string_view units;
    std::string_view bytes;
  } cases[] = {
      {u"\u20AC\u2122", "\x80\x99"},
      {u"\u0080", "?"},  // the C1 unit whose byte 1252 gave to the euro sign
      {u"\u009F", "?"},
      {u"\u0100", "?"},
      {u"\xD83D\xDE00", "??"},  // one per unit, as Windows writes it
      {u"a\xD800" "b", "a?b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.units));
    EXPECT_EQ(Hex(ToAnsi(c.units)), Hex(c.bytes));
  }
}

TEST(Ansi1252, WindowsShapeUsesTheTableForAnyOtherCodePage) {
  char16_t units[3] = {u'#', u'#', u'#'};
  EXPECT_EQ(MultiByteToWideChar(kCodePageAnsi, Utf8Mode::kStrict, "\x80\x9D", -1, units, 3), 3);
  EXPECT_EQ(Hex(std::u16string_view(units, 3)), Hex(u"\u20AC\u009D\0"sv));

  char bytes[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(WideCharToMultiByte(kCodePageAnsi, Utf8Mode::kStrict, u"\u0152\u0101", -1, bytes, 4), 3);
  EXPECT_EQ(Hex(std::string_view(bytes, 4)), Hex("\x8C?\0#"sv));
}

// ---------------------------------------------------------------------------------------------
// Windows calling shape

TEST(WindowsShape, CountsThenFillsIncludingTheNul) {
  const char* source = "h\xC3\xA9\xF0\x9F\x98\x80";
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, source, -1, nullptr, 0), 5);
  std::u16string out(6, u'#');
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, source, -1, out.data(), 5), 5);
  EXPECT_EQ(Hex(out), Hex(u"h\u00E9\xD83D\xDE00\0#"sv));

  const char16_t* wide = u"\u00E9\u20AC";
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, wide, -1, nullptr, 0), 6);
  std::string bytes(7, '#');
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, wide, -1, bytes.data(), 6), 6);
  EXPECT_EQ(Hex(bytes), Hex("\xC3\xA9\xE2\x82\xAC\0#"sv));
}

TEST(WindowsShape, TooSmallBufferFailsWithInsufficientBufferAndKeepsWholeCharacters) {
  // One unit short of the NUL: the text fits, the NUL does not.
  std::u16string out(4, u'#');
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, "ab\xC3\xA9", -1, out.data(), 3), 0);
  EXPECT_EQ(LastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(Hex(out), Hex(u"ab\u00E9#"sv));

  // A surrogate pair is never split across the end of the buffer.
  out.assign(4, u'#');
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, "a\xF0\x9F\x98\x80", 5, out.data(), 2), 0);
  EXPECT_EQ(LastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(Hex(out), Hex(u"a###"sv));

  // Nor is a multi-byte sequence.
  std::string bytes(4, '#');
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, u"a\u20AC", 2, bytes.data(), 3), 0);
  EXPECT_EQ(LastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(Hex(bytes), Hex("a###"sv));

  bytes.assign(4, '#');
  EXPECT_EQ(WideCharToMultiByte(kCodePageAnsi, Utf8Mode::kReplace, u"abcd", 4, bytes.data(), 3), 0);
  EXPECT_EQ(LastError(), kErrorInsufficientBuffer);
}

TEST(WindowsShape, BadParametersFailWithInvalidParameter) {
  char16_t units[4];
  char bytes[4];
  const struct {
    const char* name;
    const char* source;
    int length;
    char16_t* out;
    int capacity;
  } narrow[] = {
      {"NullSource", nullptr, -1, units, 4},
      {"EmptySource", "abc", 0, units, 4},
      {"LengthBelowMinusOne", "abc", -2, units, 4},
      {"NegativeCapacity", "abc", 3, units, -1},
      {"NullOutWithCapacity", "abc", 3, nullptr, 4},
  };
  for (const auto& c : narrow) {
    SCOPED_TRACE(c.name);
    for (const std::uint32_t codePage : {kCodePageUtf8, kCodePageAnsi}) {
      SCOPED_TRACE(codePage);
      EXPECT_EQ(MultiByteToWideChar(codePage, Utf8Mode::kReplace, c.source, c.length, c.out, c.capacity), 0);
      EXPECT_EQ(LastError(), kErrorInvalidParameter);
    }
  }
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, nullptr, -1, bytes, 4), 0);
  EXPECT_EQ(LastError(), kErrorInvalidParameter);
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, u"abc", 0, bytes, 4), 0);
  EXPECT_EQ(LastError(), kErrorInvalidParameter);
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, u"abc", 3, nullptr, 4), 0);
  EXPECT_EQ(LastError(), kErrorInvalidParameter);
}

TEST(WindowsShape, LastErrorIsPerThreadAndOnlySetByFailures) {
  char16_t units[1];
  ASSERT_EQ(MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, "ab", 2, units, 1), 0);
  ASSERT_EQ(LastError(), kErrorInsufficientBuffer);

  std::uint32_t seenOnOtherThread = 1;
  std::uint32_t failureOnOtherThread = 1;
  std::thread other([&] {
    seenOnOtherThread = LastError();
    (void)MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kStrict, "\xFF", 1, nullptr, 0);
    failureOnOtherThread = LastError();
  });
  other.join();
  EXPECT_EQ(seenOnOtherThread, kErrorSuccess);
  EXPECT_EQ(failureOnOtherThread, kErrorNoUnicodeTranslation);

  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, "ab", 2, nullptr, 0), 2);
  EXPECT_EQ(LastError(), kErrorInsufficientBuffer);
}

}  // namespace
}  // namespace lingora::platform
