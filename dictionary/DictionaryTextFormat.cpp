// The entry syntax of text dictionary lines.
//
//   [ignored "]$$$key=value["ignored]
//
// When the line holds a double quote that does not directly follow a backslash, the entry text is
// what stands between it and the next such quote (or the end of the line); otherwise the whole line.
// A "$" start must be "$$$", dropped; one or two "$" alone drop the line. The key runs to the first
// "=", the value after it (escape-expanded by the entry). Nothing is trimmed.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/DictionaryTable.h"
#include "dictionary/HashTable.h"
#include "dictionary/TextCodecLayer.h"
#include "dictionary/TextLineCodec.h"
#include "dictionary/UnitSearch.h"

namespace quillon_private {

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';

// Index of the first double quote at or after `from` whose unit before it (within the scan) is not a
// backslash, or npos. A backslash does not escape another one: \\" is still a quoted quote.
std::size_t FindUnescapedQuote(std::u16string_view line, std::size_t from) {
  for (std::size_t i = from; i < line.size(); ++i) {
    i += FindUnit(line.data() + i, line.size() - i, kQuote);
    if (i == line.size()) break;
    if (i == from || line[i - 1] != kBackslash) return i;
  }
  return std::u16string_view::npos;
}

std::u16string_view EntryText(std::u16string_view line) {
  const std::size_t open = FindUnescapedQuote(line, 0);
  if (open == std::u16string_view::npos) return line;
  // The closing scan starts fresh: a quote right after the opening one closes an empty text.
  const std::size_t close = FindUnescapedQuote(line, open + 1);
  return line.substr(open + 1, close == std::u16string_view::npos ? std::u16string_view::npos
                                                                   : close - open - 1);
}

// The UTF-8 of a key's units. Keys are short: they are encoded on the stack, and only a long one
// takes a heap buffer.
class KeyBytes {
 public:
  std::string_view Encode(std::u16string_view units) {
    char* out = onStack;
    if (units.size() > sizeof onStack / kMostUtf8BytesPerUnit) {
      onHeap.resize(units.size() * kMostUtf8BytesPerUnit);
      out = onHeap.data();
    }
    return {out, EncodeUtf8Replacing(units, out)};
  }

 private:
  char onStack[256];
  std::string onHeap;
};

}  // namespace

void DictionaryTable::ParseLine(const char16_t* line) { ParseLine(std::u16string_view(line, UnitLength(line))); }

void DictionaryTable::ParseLine(std::u16string_view line) {
  std::u16string_view text = EntryText(line);
  if (!text.empty() && text.front() == u'$') {
    if (!text.starts_with(u"$$$")) return;  // a broken prefix drops the line
    text.remove_prefix(3);
  }
  const std::size_t equals = FindUnit(text.data(), text.size(), u'=');
  const std::u16string_view keyUnits = text.substr(0, equals);
  const std::u16string_view valueUnits = equals == text.size() ? std::u16string_view() : text.substr(equals + 1);

  // Lookups compare keys with UTF-8 specifications, so the key is stored as the UTF-8 of its units.
  KeyBytes keyBytes;
  const std::string_view utf8 = keyBytes.Encode(keyUnits);
  const ByteRunKey key(utf8.data(), static_cast<std::uint32_t>(utf8.size()), false);
  chains.Prefetch(key);  // searched once the value is made

  // The last definition of a key in the file wins. The new entry is made before the old one goes, so
  // that running out of memory leaves the old definition in place.
  chains.Replace(DictionaryEntry::Make(key, valueUnits.data(), static_cast<std::uint32_t>(valueUnits.size())));
}

}  // namespace quillon_private
