// The public handles: key specifications, the lookup order, default texts with and without selector,
// CopyTo, and values that outlive their dictionary.
#include "dictionary/GlossanDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "tests/dictionary/DictionaryFileWriter.h"

namespace quillon_test {
namespace {

using quillon::GlossanDictionary;
using quillon::GlossanStringHandle;
using quillon::OVErrException;
using namespace std::literals;

std::unique_ptr<GlossanDictionary> LoadDictionary(const std::string& file) {
  auto dictionary = std::make_unique<GlossanDictionary>();
  std::istringstream input(file);
  dictionary->Load(&input);
  return dictionary;
}

// The whole value of a handle, read through CopyTo with room to spare.
std::u16string Text(const GlossanStringHandle& handle) {
  char16_t buffer[256];
  handle.CopyTo(buffer, 256, true);
  return buffer;
}

// A text dictionary, so its keys are the UTF-8 of what the file says.
const char kTextDictionary[] =
    "=E\n"
    "k=K\n"
    "$$$$k=dollar k\n"
    "k$$$=k dollars\n"
    "blank\n"
    "\xC3\xA9t\xC3\xA9=summer\n"
    "\xE4\xB8\xAD=zhong\n"
    "-=dash\n";

struct SpecificationCase {
  const char* name;
  const char* specification;
  std::u16string_view value;
};

class KeySpecificationTest : public testing::TestWithParam<SpecificationCase> {
 protected:
  static void SetUpTestSuite() { dictionary = LoadDictionary(kTextDictionary); }
  static void TearDownTestSuite() { dictionary.reset(); }
  static inline std::unique_ptr<GlossanDictionary> dictionary;
};

TEST_P(KeySpecificationTest, GivesThisValue) {
  const GlossanStringHandle handle = dictionary->Lookup(GetParam().specification, nullptr);
  EXPECT_EQ(Text(handle), GetParam().value);
  EXPECT_EQ(handle.IsEmpty(), GetParam().value.empty());
}

const SpecificationCase kSpecifications[] = {
    {"Null", nullptr, u""},
    {"Empty", "", u""},
    {"LoneDollar", "$", u""},
    {"TwoDollars", "$$", u""},
    {"OneDollarKey", "$x", u""},
    {"BrokenPrefixIgnoresDefault", "$$x=text", u""},
    {"PrefixAloneSearchesEmptyKey", "$$$", u"E"},
    {"FourDollars", "$$$$k", u"dollar k"},
    {"TrailingDollarsAreKey", "k$$$", u"k dollars"},
    {"Plain", "k", u"K"},
    {"Prefixed", "$$$k", u"K"},
    {"FoundKeyIgnoresDefault", "k=other", u"K"},
    {"EqualsAloneSearchesEmptyKey", "=d", u"E"},
    {"StoredEmptyValueWinsOverDefault", "blank=default", u""},
    {"MissingWithoutDefault", "missing", u""},
    {"NothingAfterEqualsIsNoDefault", "missing=", u""},
    {"DefaultKeepsFurtherEquals", "missing=a=b", u"a=b"},
    {"PrefixedDefault", "$$$missing=d", u"d"},
    {"DefaultEscapesExpanded", "missing=a\\nb", u"a\nb"},
    {"DefaultReferencesExpanded", "missing=#{amp}#{mswindows}W", u"W"},
    {"DefaultHighBytesWidenUnsigned", "missing=\xC3\xA9", u"\u00C3\u00A9"},
    {"CaseMatters", "K", u""},
    {"NothingTrimmed", " k", u""},
    {"Utf8KeyOfTextFile", "\xC3\xA9t\xC3\xA9", u"summer"},
    {"CjkKeyOfTextFile", "$$$\xE4\xB8\xAD", u"zhong"},
    {"AsciiKeyBesideCjk", "-", u"dash"},
};
INSTANTIATE_TEST_SUITE_P(Specifications, KeySpecificationTest, testing::ValuesIn(kSpecifications),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultText, SelectorChoosesConversion) {
  struct Case {
    const char* name;
    const char* specification;
    std::optional<std::int32_t> selector;
    std::u16string_view value;
  };
  const Case kCases[] = {
      {"Utf8", "m=\xC3\xA9", 1, u"\u00E9"},
      {"Utf8ThenExpanded", "m=\xC3\xA9\\n", 1, u"\u00E9\n"},
      {"Utf8IllFormedReplaced", "m=a\xFF", 1, u"a\uFFFD"},
      {"ZeroIsOneUnitPerByte", "m=\xC3\xA9", 0, u"\u00C3\u00A9"},
      {"NullIsOneUnitPerByte", "m=\x80", std::nullopt, u"\u0080"},
      {"OtherIsAnsi", "m=\x80\xE9", 2, u"\u20AC\u00E9"},
      {"NegativeIsAnsi", "m=\x80", -1, u"\u20AC"},
      {"FoundKeyIgnoresSelector", "k=\xC3\xA9", 1, u"K"},
  };
  const auto dictionary = LoadDictionary(kTextDictionary);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::int32_t* selector = c.selector ? &*c.selector : nullptr;
    EXPECT_EQ(Text(dictionary->Lookup(c.specification, selector)), c.value);
  }
}

// ---------------------------------------------------------------------------------------------------
// CopyTo, on values of a binary dictionary (stored as they are, NUL units included).

std::unique_ptr<GlossanDictionary> BinaryDictionary() {
  return LoadDictionary(Binary10File(GroupByBucket({
      {"five", Utf16LE(u"abcde")},
      {"nul", Utf16LE(std::u16string_view(u"a\0b", 3))},
      {"pair", Utf16LE(u"x\U0001F600")},
      {"odd", "z"},
  })));
}

struct CopyCase {
  const char* name;
  const char* key;
  std::uint32_t capacity;
  bool throwIfTruncated;
  std::u16string_view buffer;  // all 8 units afterwards; '#' was never written
  bool throws;
};

TEST(CopyTo, TruncatesTerminatesAndReportsWhenAsked) {
  const CopyCase kCases[] = {
      {"Fits", "five", 6, true, u"abcde\0##"sv, false},
      {"RoomToSpare", "five", 8, true, u"abcde\0##"sv, false},
      {"OneShort", "five", 5, false, u"abcd\0###"sv, false},
      {"OneShortReported", "five", 5, true, u"abcd\0###"sv, true},
      {"TerminatorOnly", "five", 1, false, u"\0#######"sv, false},
      {"TerminatorOnlyReported", "five", 1, true, u"\0#######"sv, true},
      {"NoRoomWritesNothing", "five", 0, false, u"########"sv, false},
      {"NoRoomThrowsNothing", "five", 0, true, u"########"sv, false},
      {"NulUnitCopied", "nul", 8, true, u"a\0b\0####"sv, false},
      {"PairMayBeCut", "pair", 3, false, u"x\xD83D\0#####"sv, false},
      {"OddByteIsNoUnit", "odd", 8, true, u"\0#######"sv, false},
      {"MissingKeyIsEmpty", "none", 8, true, u"\0#######"sv, false},
  };
  const auto dictionary = BinaryDictionary();
  for (const CopyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const GlossanStringHandle handle = dictionary->Lookup(c.key, nullptr);
    std::u16string buffer(8, u'#');
    std::optional<std::uint32_t> thrown;
    try {
      handle.CopyTo(buffer.data(), c.capacity, c.throwIfTruncated);
    } catch (const OVErrException& e) {
      thrown = e.Code();
    }
    EXPECT_EQ(buffer, c.buffer);
    EXPECT_EQ(thrown, c.throws ? std::optional<std::uint32_t>(0x42554646) : std::nullopt);
  }
}

TEST(CopyTo, ZeroCapacityAcceptsNullBuffer) {
  const auto dictionary = BinaryDictionary();
  EXPECT_NO_THROW(dictionary->Lookup("five", nullptr).CopyTo(nullptr, 0, true));
}

TEST(GlossanStringHandle, OddByteValueIsNotEmpty) {
  EXPECT_FALSE(BinaryDictionary()->Lookup("odd", nullptr).IsEmpty());
}

TEST(GlossanStringHandle, OutlivesItsDictionary) {
  auto dictionary = BinaryDictionary();
  const GlossanStringHandle found = dictionary->Lookup("five", nullptr);
  auto textDictionary = LoadDictionary(kTextDictionary);
  const GlossanStringHandle fromText = textDictionary->Lookup("k", nullptr);
  const GlossanStringHandle fromDefault = textDictionary->Lookup("missing=d", nullptr);
  dictionary.reset();
  textDictionary.reset();
  EXPECT_EQ(Text(found), u"abcde");
  EXPECT_EQ(Text(fromText), u"K");
  EXPECT_EQ(Text(fromDefault), u"d");
}

// A format 2 dictionary answers from its block store, with the same rules for keys and default texts.
TEST(GlossanDictionary, Format2LooksUpInBlockStore) {
  ByteWriter block;
  block.U32(0).U8('Y').U32(2).U32(2).U32(2);                    // base, keys flag, count, live, buckets
  block.U32(6).U32(6);                                           // key and value area sizes
  block.U32(0).U32(1).U16(1).U16(5).U32(0).U32(6).U16(6).U16(0);  // key and value offsets and lengths
  block.Bytes("kblank").Bytes(Utf16LE(u"Vee"));
  block.U16(BucketOf("k")).U16(BucketOf("blank")).U32(1).U32(1).U32(0).U32(1);  // index
  block.U32(0);                                                                 // no extra texts
  const auto dictionary = LoadDictionary(BinaryHeader(2, 0, 0) + ByteWriter().U32(0).Data() + block.Data());
  const struct {
    const char* specification;
    std::u16string_view value;
  } kCases[] = {{"k", u"Vee"}, {"$$$k=d", u"Vee"}, {"blank=d", u""}, {"missing=d", u"d"}, {"missing", u""}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.specification);
    EXPECT_EQ(Text(dictionary->Lookup(c.specification, nullptr)), c.value);
  }
}

TEST(GlossanDictionary, NullStreamLeavesDictionaryEmpty) {
  GlossanDictionary dictionary;
  dictionary.Load(nullptr);
  EXPECT_TRUE(dictionary.Lookup("k", nullptr).IsEmpty());
  EXPECT_EQ(Text(dictionary.Lookup("k=fallback", nullptr)), u"fallback");
}

}  // namespace
}  // namespace quillon_test
