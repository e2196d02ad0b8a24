#include "service/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lingora {
namespace {

using namespace std::string_view_literals;

struct NativeToUtf8Case {
  const char* name;
  std::u16string_view text;
  std::string_view utf8;
};

constexpr NativeToUtf8Case kNativeToUtf8Cases[] = {
    {"Empty", u"", ""},
    {"Key", u"$$$Hello", "$$$Hello"},
    {"StopsAtNul", u"ab\0cd"sv, "ab"},
    {"Accented", u"caf\u00E9", "caf\xC3\xA9"},
    {"OutsideBmp", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"LoneHigh", u"a\xD800" "b", "a\xEF\xBF\xBD" "b"},
    {"LoneLowAtEnd", u"a\xDC00", "a\xEF\xBF\xBD"},
};

class NativeToUtf8Test : public testing::TestWithParam<NativeToUtf8Case> {};

TEST_P(NativeToUtf8Test, ReplacesThePresetOutput) {
  const NativeToUtf8Case& c = GetParam();
  std::string output = "preset that is longer than any result";
  StringUtils::ConvertNativeToUTF8(std::u16string(c.text), output);
  EXPECT_EQ(output, c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, NativeToUtf8Test, testing::ValuesIn(kNativeToUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Utf8ToNativeCase {
  const char* name;
  const char* utf8;  // NUL-terminated, as callers pass it
  std::u16string_view text;
};

constexpr Utf8ToNativeCase kUtf8ToNativeCases[] = {
    {"Empty", "", u""},
    {"Locale", "en_US", u"en_US"},
    {"Accented", "caf\xC3\xA9", u"caf\u00E9"},
    {"OutsideBmp", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"StrayContinuation", "a\x80" "b", u"a\uFFFD" "b"},
    {"TruncatedAtEnd", "a\xE2\x82", u"a\uFFFD"},
    {"TruncatedBeforeAscii", "\xF0\x9F" "b", u"\uFFFD" "b"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
};

class Utf8ToNativeTest : public testing::TestWithParam<Utf8ToNativeCase> {};

TEST_P(Utf8ToNativeTest, ReplacesThePresetOutput) {
  const Utf8ToNativeCase& c = GetParam();
  std::u16string output = u"preset that is longer than any result";
  StringUtils::ConvertUTF8ToNative(c.utf8, output);
  EXPECT_EQ(output, c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToNativeTest, testing::ValuesIn(kUtf8ToNativeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringUtils, FailedConversionLeavesTheOutputAsItWas) {
  std::u16string output = u"en_US";
  StringUtils::ConvertUTF8ToNative(nullptr, output);
  EXPECT_EQ(output, u"en_US");
}

}  // namespace
}  // namespace lingora
