// Arbitrary text through locale matching. The input is read as lines: the first is a preference
// list (split as the user's list is), every further line an available locale name. Each line is
// also parsed as a tag and looked up in the system's table.
//
// The promises that the headers make about results are checked; a broken one aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "locale/LocaleOrdering.h"
#include "locale/LocaleTag.h"
#include "locale/SystemLocaleTable.h"

namespace {

using namespace lingora::locale;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsListByte(char c) { return IsAsciiAlnum(c) || c == '_' || c == '-'; }

bool AllOf(const std::string& text, bool (*test)(char)) { return std::all_of(text.begin(), text.end(), test); }

void ParseAndCheck(const std::string& text) {
  LocaleTag tag{"stale", "Stal", "ST"};
  if (!ParseLocaleTag(tag, text.c_str())) {
    Check(tag == LocaleTag{});
    return;
  }
  if (tag.language.empty()) {
    Check(tag.script.empty() && tag.region.empty());
  } else {
    Check(tag.language.size() >= 2 && tag.language.size() <= 3 && AllOf(tag.language, IsAsciiAlnum) &&
          std::none_of(tag.language.begin(), tag.language.end(), IsUpper));
  }
  if (!tag.script.empty()) {
    Check(tag.script.size() == 4 && AllOf(tag.script, IsAsciiAlnum) && !IsLower(tag.script[0]) &&
          std::none_of(tag.script.begin() + 1, tag.script.end(), IsUpper));
  }
  if (!tag.region.empty()) {
    Check(tag.region.size() >= 2 && tag.region.size() <= 3 && AllOf(tag.region, IsAsciiAlnum) &&
          std::none_of(tag.region.begin(), tag.region.end(), IsLower));
  }
  (void)FormatFullTag(tag);
  (void)FormatLanguageScript(tag);
  (void)IsMultiScriptLanguage(tag);
}

// Items are the maximal runs of list bytes, so together they hold every list byte of the text.
void SplitAndCheck(std::vector<std::string>& items, const std::string& text) {
  items.assign(1, "stale");
  SplitLocaleList(items, text.c_str());
  const std::string_view read(text.c_str());
  std::size_t itemBytes = 0;
  for (const std::string& item : items) {
    Check(!item.empty() && AllOf(item, IsListByte));
    itemBytes += item.size();
  }
  Check(itemBytes == static_cast<std::size_t>(std::count_if(read.begin(), read.end(), IsListByte)));
}

// Ordering only moves pointers, keeps the closing null, and leaves the unranked names in their order.
void OrderAndCheck(const std::vector<std::string>& names, const std::vector<std::string>& preferences) {
  std::vector<const char*> original;
  for (const std::string& name : names) original.push_back(name.c_str());
  std::vector<const char*> available = original;
  available.push_back(nullptr);

  const std::size_t ranked = OrderLocalesByPreference(available.data(), preferences);
  Check(ranked <= names.size());
  Check(available.back() == nullptr);
  available.pop_back();
  Check(std::is_permutation(available.begin(), available.end(), original.begin(), original.end()));
  if (preferences.empty()) Check(ranked == 0 && available == original);

  std::vector<const char*> rest;
  std::copy_if(original.begin(), original.end(), std::back_inserter(rest), [&](const char* name) {
    return std::find(available.begin(), available.begin() + static_cast<std::ptrdiff_t>(ranked), name) ==
           available.begin() + static_cast<std::ptrdiff_t>(ranked);
  });
  Check(std::equal(rest.begin(), rest.end(), available.begin() + static_cast<std::ptrdiff_t>(ranked),
                   available.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }

  std::vector<std::string> preferences;
  SplitAndCheck(preferences, lines.front());
  for (const std::string& line : lines) {
    ParseAndCheck(line);
    LocaleInfo info;
    (void)FindSystemLocale(line, info, false);
    (void)RepresentativeLocale(line);
  }
  OrderAndCheck(std::vector<std::string>(lines.begin() + 1, lines.end()), preferences);
  return 0;
}
