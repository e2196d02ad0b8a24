// The sample host's own code: the UTF-8 crossing it uses in place of the library's codec, which a
// host cannot see, and its command line.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "tools/lingora-host/HostClient.h"

namespace lingora::test {
namespace {

std::u16string LibraryUtf16(const std::string& bytes) {
  return platform::Utf8ToUtf16(bytes, platform::Utf8Mode::kReplace).value();
}

// Ill-formed input must come out as the library reads it: one U+FFFD per maximal ill-formed
// subsequence, the byte that broke a sequence starting the next.
TEST(HostText, Utf8ReadsAsTheLibraryReadsIt) {
  const std::vector<std::string> cases = {
      "", "plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xEF\xBF\xBF", "\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF",                                      // U+10FFFF
      "\xF0\x80\x80\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",  // overlong, past U+10FFFF
      "\xF0\x9F\x98", "\xF0\x9F\x98x", "\xF0\x9F\x98\xF0\x9F\x98\x80",  // cut short
      "\xED\xA0\x80\xED\xB0\x80",                              // an encoded surrogate pair
      "a\xE2\x28\xA1z", "\xC2\xC2\xA9", "\xF8\x88\x80\x80\x80",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(host::FromUtf8(bytes), LibraryUtf16(bytes));
  }
  // Every lead against every second byte, alone and followed by a continuation or an ASCII byte.
  for (int lead = 0; lead < 256; ++lead) {
    for (int second = 0; second < 256; ++second) {
      for (const std::string tail : {"", "\x80", "\xBF", "x"}) {
        const std::string bytes = std::string{char(lead), char(second)} + tail;
        ASSERT_EQ(host::FromUtf8(bytes), LibraryUtf16(bytes)) << testing::PrintToString(bytes);
      }
    }
  }
}

TEST(HostText, Utf16WritesAsTheLibraryWritesIt) {
  const char16_t units[] = {0x0000, u'a', 0x007F, 0x0080, 0x07FF, 0x0800, 0xD7FF, 0xD800,
                            0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
  // Every string of up to three of these: pairs, lone and reversed surrogates, and each width.
  std::vector<std::u16string> cases = {u""};
  for (std::size_t length = 1; length <= 3; ++length) {
    const std::size_t previous = cases.size();
    for (std::size_t i = 0; i < previous; ++i) {
      if (cases[i].size() != length - 1) continue;
      for (const char16_t unit : units) cases.push_back(cases[i] + unit);
    }
  }
  for (const std::u16string& text : cases) {
    ASSERT_EQ(host::ToUtf8(text), platform::Utf16ToUtf8(text, platform::Utf8Mode::kReplace).value())
        << testing::PrintToString(std::vector<int>(text.begin(), text.end()));
  }
}

struct HostRun {
  int status;
  std::string output;
};

HostRun RunHost(const std::string& arguments) {
  const std::string command = "'" LINGORA_HOST_PATH "' " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char buffer[256];
  for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, read);
  }
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(HostCommandLine, HelpPrintsTheUsageAndOtherNonCommandsFail) {
  const struct {
    const char* arguments;
    int status;
    bool usageOnStandardOutput;
  } cases[] = {
      {"--help", 0, true},
      {"--lib /nonexistent/liblingora.so --help", 0, true},
      {"", 2, false},
      {"frobnicate", 2, false},
      {"-h", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const HostRun run = RunHost(c.arguments);
    EXPECT_EQ(run.status, c.status);
    const bool usage = run.output.rfind("usage: lingora-host ", 0) == 0;
    EXPECT_EQ(usage, c.usageOnStandardOutput) << run.output;
  }
}

}  // namespace
}  // namespace lingora::test
