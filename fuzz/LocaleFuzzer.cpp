// Arbitrary text through locale matching. The input is read as lines: the first is the user's
// registry value, every further line an available locale name. Lines 2 to 4 are also the user's
// LC_MESSAGES, LANG and LANGUAGE, from which the preference list is composed when the registry
// value is empty. Each line is also parsed as a tag and looked up in the system's table. The
// available names are ordered by the registry value split as a list, and by the user's whole
// preference list, each time also one promotion at a time, which must give the same order.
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
#include "locale/LocalePreferences.h"
#include "locale/LocaleTag.h"
#include "locale/SystemLocaleTable.h"
#include "platform/SystemInterface.h"

namespace {

using namespace lingora::locale;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The user of the current input.
std::string registryValue;
std::vector<std::string> environment;  // LC_MESSAGES, LANG, LANGUAGE; absent when the input ends

const char* InputEnvironment(const char* name) {
  static constexpr std::string_view kNames[] = {"LC_MESSAGES", "LANG", "LANGUAGE"};
  for (std::size_t i = 0; i < std::size(kNames) && i < environment.size(); ++i) {
    if (kNames[i] == name) return environment[i].c_str();
  }
  return nullptr;
}

std::int32_t OpenInputKey(std::u16string_view, lingora::platform::RegistryKey& key) {
  key.folder = "input";
  return lingora::platform::kStatusSuccess;
}

// RegQueryValueExA over the registry value's bytes.
std::int32_t QueryInputValue(const lingora::platform::RegistryKey&, const char*, std::uint8_t* data,
                             std::uint32_t* size) {
  const auto length = static_cast<std::uint32_t>(registryValue.size());
  if (data != nullptr) {
    if (*size < length) {
      *size = length;
      return lingora::platform::kStatusMoreData;
    }
    std::copy(registryValue.begin(), registryValue.end(), data);
  }
  *size = length;
  return lingora::platform::kStatusSuccess;
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsListByte(char c) { return IsAsciiAlnum(c) || c == '_' || c == '-'; }

bool AllOf(const std::string& text, bool (*test)(char)) {
  return std::all_of(text.begin(), text.end(), test);
}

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

// The ordering as its header states it, one promotion after another from the ranked prefix.
std::size_t OrderStepByStep(const char** available, const std::vector<std::string>& preferences) {
  if (preferences.empty() || available[0] == nullptr) return 0;
  std::size_t ranked = 0;
  const auto promote = [&](const std::string& target, bool compareFullTag) {
    if (!PromoteMatchingLocale(available, ranked, target.c_str(), compareFullTag)) return false;
    ++ranked;
    return true;
  };
  for (const std::string& preference : preferences) {
    LocaleTag tag;
    (void)ParseLocaleTag(tag, preference.c_str());
    const std::string languageScript = FormatLanguageScript(tag);
    promote(FormatFullTag(tag), true);
    promote(languageScript, true);
    const std::string representative = RepresentativeLocale(languageScript);
    if (!representative.empty()) promote(representative, true);
    while (promote(languageScript, false)) {
    }
  }
  return ranked;
}

// Ordering only moves pointers, keeps the closing null, leaves the unranked names in their order,
// and ranks as the step-by-step ordering does.
void OrderAndCheck(const std::vector<std::string>& names, const std::vector<std::string>& preferences) {
  std::vector<const char*> original;
  for (const std::string& name : names) original.push_back(name.c_str());
  std::vector<const char*> available = original;
  available.push_back(nullptr);

  std::vector<const char*> stepByStep = available;
  const std::size_t ranked = OrderLocalesByPreference(available.data(), preferences);
  Check(ranked == OrderStepByStep(stepByStep.data(), preferences) && available == stepByStep);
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static lingora::platform::SystemInterface user = lingora::platform::DefaultSystemInterface();
  user.getEnvironment = &InputEnvironment;
  user.regOpenCurrentUserKey = &OpenInputKey;
  user.regQueryValue = &QueryInputValue;
  lingora::platform::SetSystemInterface(user);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }

  registryValue = lines.front();
  environment.assign(lines.begin() + 1,
                     lines.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(lines.size(), 4)));

  std::vector<std::string> preferences;
  SplitAndCheck(preferences, lines.front());
  for (const std::string& line : lines) {
    ParseAndCheck(line);
    LocaleInfo info;
    (void)FindSystemLocale(line, info, false);
    (void)RepresentativeLocale(line);
  }
  const std::vector<std::string> names(lines.begin() + 1, lines.end());
  OrderAndCheck(names, preferences);

  std::vector<std::string> userPreferences;
  SplitAndCheck(userPreferences, GetPreferredLocaleList());
  OrderAndCheck(names, userPreferences);
  return 0;
}
