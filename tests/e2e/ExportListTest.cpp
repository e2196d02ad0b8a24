// The shared library must export the three entry points and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::set<std::string> names;
  const std::string command = "nm -D --defined-only '" + library + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    // "<address> <type> <name>"
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t space = text.rfind(' ');
    if (space != std::string::npos) names.insert(text.substr(space + 1));
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return names;
}

TEST(ExportList, ExactlyTheThreeEntryPoints) {
  const std::set<std::string> expected{"finalize", "initialize", "processMessage"};
  EXPECT_EQ(DefinedDynamicSymbols(LINGORA_LIBRARY_PATH), expected);
}

}  // namespace
