#include "dictionary/ValueEscapes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/dictionary/ValueUnits.h"

namespace quillon_private {
namespace {

using quillon_test::Units;

std::u16string Expand(std::u16string_view written) {
  return Units(ExpandEscapes(written.data(), static_cast<std::uint32_t>(written.size())));
}

struct ExpandCase {
  const char* name;
  std::u16string_view written;
  std::u16string_view expanded;
};

class ExpandEscapesTest : public testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandEscapesTest, GivesExpandedValue) {
  const ExpandCase& c = GetParam();
  EXPECT_EQ(Expand(c.written), std::u16string(c.expanded));
}

std::string CaseName(const testing::TestParamInfo<ExpandCase>& info) { return info.param.name; }

constexpr ExpandCase kSingleEscapes[] = {
    {"BackslashN", u"a\\nb", u"a\nb"},
    {"BackslashR", u"a\\rb", u"a\rb"},
    {"BackslashT", u"a\\tb", u"a\tb"},
    {"BackslashB", u"a\\bb", u"a\bb"},
    {"BackslashQuote", u"a\\\"b", u"a\"b"},
    {"BackslashUnknownStays", u"a\\qb", u"a\\qb"},
    {"BackslashCapitalNStays", u"a\\Nb", u"a\\Nb"},
    {"DoubledBackslashGivesOne", u"a\\\\b", u"a\\b"},
    {"TrailingBackslashStays", u"a\\", u"a\\"},
    {"BackslashCaretQIsNoCaretEscape", u"\\^Q", u"\\^Q"},
    {"CaretQuotes", u"^[Hi^]", u"\u201CHi\u201D"},
    {"CaretSingleQuotes", u"^{x^}", u"\u2018x\u2019"},
    {"CaretSymbols", u"^Q^C^R^T^D^B^#^!^I^S", u"\"\u00A9\u00AE\u2122\u00B0\u2022\u2318\u00AC\u2206\u2211"},
    {"CaretLineEnds", u"^n^r", u"\n\r"},
    {"DoubledCaretGivesOne", u"^^", u"^"},
    {"CaretCaretQIsCaretQ", u"^^Q", u"^Q"},
    {"CaretLowerEStays", u"^e", u"^e"},
    {"CaretCapitalNStays", u"^N", u"^N"},
    {"CaretXStays", u"^x", u"^x"},
    {"TrailingCaretStays", u"ab^", u"ab^"},
    {"Empty", u"", u""},
};
INSTANTIATE_TEST_SUITE_P(SingleEscapes, ExpandEscapesTest, testing::ValuesIn(kSingleEscapes), CaseName);

constexpr ExpandCase kReferences[] = {
    {"NamedAmp", u"#{amp}", u"&"},
    {"NumericUPlus", u"#{U+0026}", u"&"},
    {"NumericLowerU", u"#{u0026}", u"&"},
    {"NumericBare", u"#{0026}", u"&"},
    {"NumericTwoDigits", u"#{26}", u"&"},
    {"NumericUPlusTwoDigits", u"#{U+26}", u"&"},
    {"NumericLowerHex", u"#{u00e9}", u"\u00E9"},
    {"NumericSurrogateUnchecked", u"#{d800}", u"\xD800"},
    {"FiveDigitsStay", u"#{U+12345}", u"#{U+12345}"},
    {"NoDigitStays", u"#{G}", u"#{G}"},
    {"PrefixWithoutDigitsStays", u"#{U+}", u"#{U+}"},
    {"EmptyBracesStay", u"#{}", u"#{}"},
    {"UnclosedNameStays", u"#{amp", u"#{amp"},
    {"NameRunningOnStays", u"#{ampx}", u"#{ampx}"},
    {"LowerUPrefixThenOneDigit", u"#{ua}", u"\n"},
    {"OpenBraceAtEndStays", u"x#{", u"x#{"},
    {"WrongCaseStays", u"#{AMP}", u"#{AMP}"},
    {"CopyYear", u"#{copyyear}", u"2020"},
    {"CopyIsReachableAfterCopyYear", u"#{copy}", u"\u00A9"},
    {"Endl", u"a#{endl}b", u"a\r\nb"},
    {"Tab", u"#{tab}", u"\t"},
    {"CrLf", u"#{cr}#{lf}", u"\r\n"},
    {"CommentEndsValue", u"A#{comment}B", u"A"},
    {"NumberSignBeforeReference", u"##{lt}", u"#<"},
    {"PlainNumberSigns", u"# 1 #x #", u"# 1 #x #"},
    {"CaretHashRunsFirst", u"^#{amp}", u"\u2318{amp}"},
    {"BackslashDoesNotProtect", u"\\#{amp}", u"\\&"},
    {"AdjacentReferences", u"#{lt}#{gt}", u"<>"},
};
INSTANTIATE_TEST_SUITE_P(References, ExpandEscapesTest, testing::ValuesIn(kReferences), CaseName);

// Boundary rows of the named table: the first and last of each group, and neighbours whose code
// points a shifted row would swap.
constexpr ExpandCase kNamedCharacters[] = {
    {"Nbsp", u"#{nbsp}", u"\u00A0"},
    {"Iquest", u"#{iquest}", u"\u00BF"},
    {"Agrave", u"#{Agrave}", u"\u00C0"},
    {"Times", u"#{times}", u"\u00D7"},
    {"Szlig", u"#{szlig}", u"\u00DF"},
    {"Eacute", u"#{eacute}", u"\u00E9"},
    {"Divide", u"#{divide}", u"\u00F7"},
    {"Yuml", u"#{yuml}", u"\u00FF"},
    {"Quot", u"#{quot}", u"\""},
    {"Gt", u"#{gt}", u">"},
    {"CapitalYuml", u"#{Yuml}", u"\u0178"},
    {"Tilde", u"#{tilde}", u"\u02DC"},
    {"Rlm", u"#{rlm}", u"\u200F"},
    {"Bdquo", u"#{bdquo}", u"\u201E"},
    {"Dagger", u"#{dagger}", u"\u2020"},
    {"CapitalDagger", u"#{Dagger}", u"\u2021"},
    {"Permil", u"#{permil}", u"\u2030"},
    {"Euro", u"#{euro}", u"\u20AC"},
};
INSTANTIATE_TEST_SUITE_P(NamedCharacters, ExpandEscapesTest, testing::ValuesIn(kNamedCharacters),
                         CaseName);

constexpr ExpandCase kPlatformSections[] = {
    {"NativeSectionWins", u"Mac#{macos}X#{mswindows}Win", u"Win"},
    {"OtherSectionDropped", u"Any#{macos}X", u"Any"},
    {"NativeSectionEndsAtOtherMarker", u"Any#{mswindows}W#{ios}I", u"W"},
    {"IosDropped", u"Any#{ios}I", u"Any"},
    {"AndroidDropped", u"Any#{android}I", u"Any"},
    {"NothingOfOtherSectionWritten", u"Any#{macos}a#b #{U+2318} c", u"Any"},
    {"CommentInsideOtherSectionIgnored", u"Any#{macos}X#{comment}Y#{mswindows}W", u"W"},
    {"SecondNativeSectionStartsOver", u"#{mswindows}A#{mswindows}B", u"B"},
    {"CommentEndsNativeSection", u"C#{mswindows}W#{comment}#{ios}I", u"W"},
    {"ReferencesExpandInNativeSection", u"#{ios}x#{mswindows}a#{amp}b", u"a&b"},
    {"EscapesExpandInNativeSection", u"#{mswindows}a\\nb", u"a\nb"},
};
INSTANTIATE_TEST_SUITE_P(PlatformSections, ExpandEscapesTest, testing::ValuesIn(kPlatformSections),
                         CaseName);

TEST(ExpandReferences, LeavesSingleEscapesAlone) {
  const std::u16string_view written = u"a\\n^[#{amp}#{comment}x";
  EXPECT_EQ(Units(ExpandReferences(written.data(), static_cast<std::uint32_t>(written.size()))),
            u"a\\n^[&");
}

TEST(ExpandEscapes, ReadsOnlyCountUnits) {
  // The value needs no terminator: what follows `count` must not be read as part of it.
  const char16_t units[] = {u'#', u'{', u'a', u'm', u'p', u'}', u'X'};
  EXPECT_EQ(Units(ExpandEscapes(units, 5)), u"#{amp");
  EXPECT_EQ(Units(ExpandEscapes(units, 1)), u"#");
  EXPECT_EQ(Units(ExpandEscapes(units, 6)), u"&");
  const char16_t trailingIntroducer[] = {u'a', u'\\', u'n'};
  EXPECT_EQ(Units(ExpandEscapes(trailingIntroducer, 2)), u"a\\");
}

TEST(ExpandEscapes, EmptyInputGivesEmptyValue) {
  EXPECT_TRUE(ExpandEscapes(nullptr, 0).IsEmpty());
  EXPECT_TRUE(ExpandReferences(nullptr, 0).IsEmpty());
  // A value that expands to nothing is empty too, not a value of stray bytes.
  const std::u16string_view commentOnly = u"#{comment}text";
  EXPECT_TRUE(ExpandEscapes(commentOnly.data(), static_cast<std::uint32_t>(commentOnly.size())).IsEmpty());
}

TEST(ExpandEscapes, NulUnitsAreText) {
  const std::u16string_view written(u"a\0#{lt}\0", 8);
  EXPECT_EQ(Expand(written), std::u16string(u"a\0<\0", 4));
}

}  // namespace
}  // namespace quillon_private
