#include "bench/BenchEntries.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <unordered_set>

#include "platform/TextCodec.h"

namespace lingora::bench {
namespace {

constexpr std::array<std::string_view, 12> kModules = {
    "Viewer", "Editor", "Print", "Share", "Export", "Settings",
    "Library", "Search", "Help", "Account", "Sync", "Edit"};
constexpr std::array<std::string_view, 8> kAreas = {
    "Dialog", "Panel", "Menu", "Toolbar", "Tooltip", "Sheet", "Wizard", "Alert"};
constexpr std::array<std::string_view, 10> kWidgets = {
    "Button_Label", "Title", "Message", "Checkbox", "Hint", "Radio",
    "Field_Label", "Caption", "Link", "Status"};

// Mostly ASCII words, a fifth of them accented, and a few CJK ones, as a French or Japanese
// translation would mix them.
constexpr std::array<std::string_view, 30> kWords = {
    "Open", "the", "document", "Save", "changes", "before", "closing", "file", "Print",
    "selected", "pages", "Share", "with", "others", "Settings", "for", "this", "view",
    "Fenêtre", "Größe", "résumé", "año", "Übersicht", "déjà", "naïve",
    "文書", "保存", "設定", "Ελληνικά", "Zoom"};

std::size_t CountCharacters(std::string_view utf8) {
  std::size_t count = 0;
  for (unsigned char byte : utf8) count += (byte & 0xC0) != 0x80;
  return count;
}

// Cuts `utf8` after its `characters`-th character.
std::string_view FirstCharacters(std::string_view utf8, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == characters) {
      return utf8.substr(0, i);
    }
  }
  return utf8;
}

class EntryMaker {
 public:
  explicit EntryMaker(std::uint64_t seed) : random(seed) {}

  std::string Key() {
    for (;;) {
      std::string key;
      key.append("/").append(Pick(kModules));
      key.append("/").append(Pick(kAreas)).append("_").append(std::to_string(Below(1000)));
      key.append("/").append(Pick(kWidgets)).append("_").append(std::to_string(Below(100)));
      if (key.size() >= 20 && key.size() <= 40) return key;
    }
  }

  std::string Value() {
    const std::size_t characters = 20 + Below(41);
    std::string value;
    while (CountCharacters(value) < characters) {
      if (!value.empty()) value += ' ';
      value.append(Pick(kWords));
    }
    value.resize(FirstCharacters(value, characters).size());
    if (value.back() == ' ') value.back() = '.';  // no value ends in a blank
    return value;
  }

 private:
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(random() % bound); }
  template <std::size_t n>
  std::string_view Pick(const std::array<std::string_view, n>& words) {
    return words[Below(n)];
  }

  std::mt19937_64 random;  // its sequence is fixed by the standard, so runs are comparable
};

}  // namespace

std::vector<BenchEntry> GenerateEntries(std::size_t count) {
  EntryMaker maker(20240611);
  std::unordered_set<std::string> keys;
  std::vector<BenchEntry> entries;
  entries.reserve(count);
  while (entries.size() < count) {
    std::string key = maker.Key();
    if (!keys.insert(key).second) continue;
    std::string value = maker.Value();
    std::u16string wide = *platform::Utf8ToUtf16(value, platform::Utf8Mode::kStrict);
    entries.push_back({std::move(key), std::move(value), std::move(wide)});
  }
  return entries;
}

std::vector<std::string> GenerateMissingKeys(const std::vector<BenchEntry>& entries,
                                             std::size_t count) {
  std::unordered_set<std::string> present;
  for (const BenchEntry& entry : entries) present.insert(entry.key);
  EntryMaker maker(77);
  std::unordered_set<std::string> chosen;
  std::vector<std::string> missing;
  while (missing.size() < count) {
    std::string key = maker.Key();
    if (present.count(key) == 0 && chosen.insert(key).second) missing.push_back(std::move(key));
  }
  return missing;
}

std::vector<std::string> GenerateCollidingKeys(std::size_t count) {
  // The attacked hash: h = length * M, then for each 8-byte word h = (h ^ word) * M, h ^= h >> 29,
  // then a fixed finalizer. Every step after the xor is a bijection of h, so two keys of one length
  // whose last word is chosen as (state before it) ^ kPivot leave one state behind and collide in
  // all 64 bits. The first 24 bytes are free, so a counter there gives as many keys as wanted.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  constexpr std::uint64_t kPivot = 0x4B4B4B4B4B4B4B4Bull;  // any value
  constexpr std::size_t kPrefix = 24;
  std::vector<std::string> keys;
  keys.reserve(count);
  for (std::size_t number = 0; keys.size() < count; ++number) {
    char prefix[kPrefix + 1];
    std::snprintf(prefix, sizeof prefix, "/Crafted/Key_%010zu/", number);
    std::uint64_t h = (kPrefix + 8) * kMultiplier;
    for (std::size_t i = 0; i < kPrefix; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, prefix + i, 8);
      h = (h ^ word) * kMultiplier;
      h ^= h >> 29;
    }
    const std::uint64_t last = h ^ kPivot;
    std::string key(prefix, kPrefix);
    key.append(reinterpret_cast<const char*>(&last), 8);
    // A specification is a C string and its "=" starts a default text; the few keys whose last word
    // holds either are left out.
    if (key.find('\0') == std::string::npos && key.find('=') == std::string::npos) {
      keys.push_back(std::move(key));
    }
  }
  return keys;
}

std::string SpecificationOf(const std::string& key) { return "$$$" + key; }

}  // namespace lingora::bench
