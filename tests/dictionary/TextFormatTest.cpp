// Text dictionaries: the choice of line reader, line ends and NULs per reader, the line buffer, the
// entry syntax of a line, and whole text files in each encoding.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/DictionaryReader.h"
#include "dictionary/DictionaryTable.h"
#include "tests/dictionary/DictionaryFileWriter.h"
#include "tests/dictionary/LoadedTable.h"

namespace quillon_test {
namespace {

using quillon_private::ByteSwapUnicodeReader;
using quillon_private::DictionaryReader;
using quillon_private::DictionaryTable;
using quillon_private::UnicodeReader;
using quillon_private::UTF8Reader;
using Lines = std::vector<std::u16string>;

constexpr TextEncoding kUtf8 = TextEncoding::kUtf8;
constexpr TextEncoding kUtf16LE = TextEncoding::kUtf16LE;
constexpr TextEncoding kUtf16BE = TextEncoding::kUtf16BE;

// Reads every line the way the loader does: reader first, then back to offset 0.
Lines ReadLines(const std::string& file, std::uint64_t* capacity = nullptr) {
  std::istringstream input(file);
  const std::unique_ptr<DictionaryReader> reader = DictionaryReader::Create(&input);
  input.clear();
  input.seekg(0);
  Lines lines;
  while (const char16_t* line = reader->ReadLine()) lines.emplace_back(line);
  if (capacity != nullptr) *capacity = reader->Capacity();
  return lines;
}

// ---------------------------------------------------------------------------------------------------
// Choosing the reader by the first two bytes.

enum class ReaderKind { kUtf16LE, kUtf16BE, kUtf8 };

ReaderKind KindOf(const std::string& file) {
  std::istringstream input(file);
  const std::unique_ptr<DictionaryReader> reader = DictionaryReader::Create(&input);
  if (dynamic_cast<ByteSwapUnicodeReader*>(reader.get()) != nullptr) return ReaderKind::kUtf16BE;
  if (dynamic_cast<UnicodeReader*>(reader.get()) != nullptr) return ReaderKind::kUtf16LE;
  EXPECT_NE(dynamic_cast<UTF8Reader*>(reader.get()), nullptr);
  // Any other file must be read from its first byte again.
  EXPECT_EQ(input.tellg(), 0);
  return ReaderKind::kUtf8;
}

TEST(DictionaryReaderCreate, ChoosesByFirstTwoBytes) {
  const std::pair<std::string, ReaderKind> kCases[] = {
      {"\xFF\xFE" "a", ReaderKind::kUtf16LE},
      {"\xFE\xFF" "a", ReaderKind::kUtf16BE},
      {"\xFE", ReaderKind::kUtf16BE},  // the end of the file reads as FF
      {"\xFF", ReaderKind::kUtf8},
      {"\xEF\xBB\xBF" "a", ReaderKind::kUtf8},
      {"\xFE\xFE", ReaderKind::kUtf8},
      {"a=b", ReaderKind::kUtf8},
      {"", ReaderKind::kUtf8},
  };
  for (const auto& [file, kind] : kCases) {
    SCOPED_TRACE(testing::PrintToString(file));
    EXPECT_EQ(KindOf(file), kind);
  }
}

// ---------------------------------------------------------------------------------------------------
// Lines per reader.

struct LinesCase {
  const char* name;
  std::string file;
  Lines lines;
};

class LineReaderTest : public testing::TestWithParam<LinesCase> {};

TEST_P(LineReaderTest, ReadsTheseLines) { EXPECT_EQ(ReadLines(GetParam().file), GetParam().lines); }

const std::string kUtf16Zero("\0\0", 2);

const LinesCase kLineCases[] = {
    // UTF-16: CR, LF, U+2028 and U+2029 each end a line; a leading mark is no part of the first line.
    {"Utf16LEMarkAndCrLf", TextFile(u"\r\na=b\r\nc=d", kUtf16LE, true), {u"", u"", u"a=b", u"", u"c=d"}},
    {"Utf16BEMarkAndCrLf", TextFile(u"\r\na=b\r\nc=d", kUtf16BE, true), {u"", u"", u"a=b", u"", u"c=d"}},
    {"Utf16MarkBeforeEntry", TextFile(u"k=v", kUtf16LE, true), {u"k=v"}},
    {"Utf16LaterMarkIsText", TextFile(u"a\n\uFEFFb", kUtf16BE, true), {u"a", u"\uFEFFb"}},
    {"Utf16LineSeparators", TextFile(u"a\u2028b\u2029c", kUtf16LE, true), {u"a", u"b", u"c"}},
    {"Utf16ZeroAtLineStartEndsInput", TextFile(u"a\n", kUtf16LE, true) + kUtf16Zero + TextFile(u"b", kUtf16LE, false),
     {u"a"}},
    {"Utf16ZeroAfterTextEndsLine", TextFile(u"k=v", kUtf16LE, true) + kUtf16Zero + TextFile(u"next", kUtf16LE, false),
     {u"k=v", u"next"}},
    {"Utf16OddLastByteDropped", TextFile(u"ab", kUtf16LE, true) + "c", {u"ab"}},
    {"Utf16BEOddLastByteDropped", TextFile(u"ab", kUtf16BE, true) + "c", {u"ab"}},
    {"Utf16MarkAlone", TextFile(u"", kUtf16LE, true), {u""}},
    // The mark still counts as the start of the first line: a 0 unit after it ends that line only.
    {"Utf16ZeroRightAfterMarkEndsOnlyTheLine", TextFile(u"", kUtf16LE, true) + kUtf16Zero + TextFile(u"a=b", kUtf16LE, false),
     {u"", u"a=b"}},
    {"Utf16BEZeroRightAfterMarkEndsOnlyTheLine",
     TextFile(u"", kUtf16BE, true) + kUtf16Zero + TextFile(u"a=b", kUtf16BE, false), {u"", u"a=b"}},
    {"Utf16LoneSurrogateUnchecked", TextFile(u"x", kUtf16LE, true) + std::string("\x00\xD8", 2), {u"x\xD800"}},
    {"Utf16BEUnitsSwapped", TextFile(u"\u00E9\u4E2D", kUtf16BE, true), {u"\u00E9\u4E2D"}},
    {"SingleByteFE", "\xFE", {}},

    // UTF-8: LF alone ends a line; one CR before it (or at the end of the file) is dropped.
    {"Utf8Lf", "a=1\nb=2\n", {u"a=1", u"b=2"}},
    {"Utf8NoFinalLf", "a=1\nb=2", {u"a=1", u"b=2"}},
    {"Utf8EmptyLines", "\n\n", {u"", u""}},
    {"Utf8CrLf", "k=v\r\n", {u"k=v"}},
    {"Utf8TwoCrsKeepOne", "k=v\r\r\n", {u"k=v\r"}},
    {"Utf8InnerCrIsText", "a\rb\n", {u"a\rb"}},
    {"Utf8CrAtEndOfFile", "k=v\r", {u"k=v"}},
    {"Utf8LineSeparatorIsText", TextFile(u"a\u2028b", kUtf8, false), {u"a\u2028b"}},
    {"Utf8NulCutsLine", std::string("k=v\0rest\nnext", 13), {u"k=v", u"next"}},
    {"Utf8FourByteSequence", "\xF0\x9F\x98\x80", {u"\U0001F600"}},
    {"Utf8MarkDropped", "\xEF\xBB\xBF" "k=v\n", {u"k=v"}},
    {"Utf8MarkAlone", "\xEF\xBB\xBF\nk=v", {u"", u"k=v"}},
    {"Utf8LaterMarkIsText", "a\n\xEF\xBB\xBF" "b", {u"a", u"\uFEFFb"}},
    // A line that is not strict UTF-8 is skipped; the lines after it are still read.
    {"Utf8CutSequenceSkipped", "a=1\n\xC3\nb=2", {u"a=1", u"b=2"}},
    {"Utf8CutBeforeCrSkipped", "a=1\n\xE2\x82\r\nb=2", {u"a=1", u"b=2"}},
    {"Utf8InvalidByteSkipped", "\xFF" "x\nb=2", {u"b=2"}},
    {"Utf8OverlongSkipped", "\xC0\xAF\nb=2", {u"b=2"}},
    {"Utf8EncodedSurrogateSkipped", "\xED\xA0\x80\nb=2", {u"b=2"}},
    {"Utf8AboveMaxSkipped", "\xF4\x90\x80\x80\nb=2", {u"b=2"}},
    {"EmptyFile", "", {}},
};
INSTANTIATE_TEST_SUITE_P(Readers, LineReaderTest, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineBuffer, GrowsByHalfAndServesEveryLine) {
  std::uint64_t capacity = 0;
  const Lines lines = ReadLines(TextFile(std::u16string(1000, u'x') + u"\nshort", kUtf16LE, true), &capacity);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::u16string(1000, u'x'));
  EXPECT_EQ(lines[1], u"short");
  EXPECT_EQ(capacity, 1296u);  // 256, 384, 576, 864, 1296; never shrinks for the short line
}

// ---------------------------------------------------------------------------------------------------
// Entry syntax of lines.

struct ParseCase {
  const char* name;
  std::vector<std::u16string> lines;
  std::vector<std::pair<std::string, std::u16string>> entries;  // key bytes, value
};

class ParseLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLineTest, StoresExactlyTheseEntries) {
  DictionaryTable table;
  for (const std::u16string& line : GetParam().lines) table.ParseLine(line.c_str());
  for (const auto& [key, value] : GetParam().entries) {
    SCOPED_TRACE(testing::PrintToString(key));
    EXPECT_EQ(ValueOf(table, key), value);
  }
  EXPECT_EQ(EntryCount(table), GetParam().entries.size());
}

const ParseCase kParseCases[] = {
    {"Plain", {u"k=v"}, {{"k", u"v"}}},
    {"Prefix", {u"$$$k=v"}, {{"k", u"v"}}},
    {"FourDollars", {u"$$$$k=v"}, {{"$k", u"v"}}},
    {"OneDollarDropsLine", {u"$k=v"}, {}},
    {"TwoDollarsDropLine", {u"$$k=v"}, {}},
    {"LoneDollarDropsLine", {u"$"}, {}},
    {"QuotedDollarsTooFew", {u"\"$$\""}, {}},
    {"DollarsLaterAreText", {u"k$$$=v$"}, {{"k$$$", u"v$"}}},
    {"KeyAlone", {u"k"}, {{"k", u""}}},
    {"EmptyKey", {u"=v"}, {{"", u"v"}}},
    {"FurtherEqualsInValue", {u"k=a=b"}, {{"k", u"a=b"}}},
    {"NothingTrimmed", {u"k = v"}, {{"k ", u" v"}}},
    {"NoCommentLines", {u"# note"}, {{"# note", u""}}},
    {"QuotedEntry", {u"x \"$$$k=v\" y"}, {{"k", u"v"}}},
    {"QuoteNeverClosed", {u"\"$$$k=v"}, {{"k", u"v"}}},
    {"EscapedQuoteInside", {u"\"$$$k=a\\\"b\""}, {{"k", u"a\"b"}}},
    {"TwoQuotesEmptyEntry", {u"\"\""}, {{"", u""}}},
    {"EscapedQuoteOutsideIsNoOpening", {u"k=\\\"v"}, {{"k", u"\"v"}}},
    {"BackslashDoesNotEscapeBackslash", {u"\\\\\"k=v"}, {{"\\\\\"k", u"v"}}},
    {"ValueExpanded", {u"k=a\\nb#{amp}"}, {{"k", u"a\nb&"}}},
    {"KeyNotExpanded", {u"a\\n=v"}, {{"a\\n", u"v"}}},
    {"LastDefinitionWins", {u"k=1", u"$$$k=2"}, {{"k", u"2"}}},
    {"CaseMatters", {u"K=1", u"k=2"}, {{"K", u"1"}, {"k", u"2"}}},
    // Keys are the UTF-8 of their units, as the lookups that search them are.
    {"KeyLatin1IsUtf8", {u"\u00E9=e"}, {{"\xC3\xA9", u"e"}}},
    {"KeyCjkIsUtf8", {u"\u4E2D=zh"}, {{"\xE4\xB8\xAD", u"zh"}}},
    {"KeyPairIsUtf8", {u"\U0001F600=s"}, {{"\xF0\x9F\x98\x80", u"s"}}},
    {"KeyLoneSurrogateIsReplacement", {u"a\xD800=s"}, {{"a\xEF\xBF\xBD", u"s"}}},
    {"CjkDoesNotCollideWithAscii", {u"\u4E2D=zh", u"-=dash"}, {{"\xE4\xB8\xAD", u"zh"}, {"-", u"dash"}}},
};
INSTANTIATE_TEST_SUITE_P(Lines, ParseLineTest, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Whole text files.

struct EncodingCase {
  const char* name;
  TextEncoding encoding;
  bool withMark;
};

class TextFileTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(TextFileTest, LoadsEntriesInEveryEncoding) {
  // The first entry is unquoted, so with a mark it stands right after it.
  const std::u16string text =
      u"\u00E9t\u00E9=summer\r\n"
      u"\r\n"
      u"\"$$$quoted=a\\\"b\" ignored\r\n"
      u"plain=x\\ny\r\n"
      u"$$bad=1\r\n"
      u"\u4E2D=zhong";
  const auto table = LoadTable(TextFile(text, GetParam().encoding, GetParam().withMark));
  EXPECT_EQ(ValueOf(*table, "\xC3\xA9t\xC3\xA9"), u"summer");
  EXPECT_EQ(ValueOf(*table, "quoted"), u"a\"b");
  EXPECT_EQ(ValueOf(*table, "plain"), u"x\ny");
  EXPECT_EQ(ValueOf(*table, "\xE4\xB8\xAD"), u"zhong");
  EXPECT_EQ(EntryCount(*table), 4u);
}

INSTANTIATE_TEST_SUITE_P(Encodings, TextFileTest,
                         testing::Values(EncodingCase{"Utf8", kUtf8, false}, EncodingCase{"Utf8Mark", kUtf8, true},
                                         EncodingCase{"Utf16LE", kUtf16LE, true},
                                         EncodingCase{"Utf16BE", kUtf16BE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, UndecodableLineCostsOnlyItself) {
  const auto table = LoadTable("a=1\n\xC3\nb=2\n");
  EXPECT_EQ(ValueOf(*table, "a"), u"1");
  EXPECT_EQ(ValueOf(*table, "b"), u"2");
  EXPECT_EQ(EntryCount(*table), 2u);
}

TEST(TextFile, LaterLineOfMarkAloneIsSkipped) {
  const auto table = LoadTable("a=1\n\xEF\xBB\xBF\nb=2\n");
  EXPECT_EQ(ValueOf(*table, "\xEF\xBB\xBF"), std::nullopt);
  EXPECT_EQ(EntryCount(*table), 2u);
}

TEST(TextFile, ZeroUnitRightAfterMarkKeepsTheRestOfUtf16File) {
  const auto table = LoadTable(TextFile(u"", kUtf16LE, true) + kUtf16Zero + TextFile(u"a=1\nb=2", kUtf16LE, false));
  EXPECT_EQ(ValueOf(*table, "a"), u"1");
  EXPECT_EQ(ValueOf(*table, "b"), u"2");
  EXPECT_EQ(EntryCount(*table), 2u);
}

TEST(TextFile, ZeroUnitAtLineStartEndsUtf16File) {
  const auto table = LoadTable(TextFile(u"a=1\n", kUtf16LE, true) + kUtf16Zero + TextFile(u"b=2", kUtf16LE, false));
  EXPECT_EQ(ValueOf(*table, "a"), u"1");
  EXPECT_EQ(EntryCount(*table), 1u);
}

}  // namespace
}  // namespace quillon_test
