#include "dictionary/DictionaryTable.h"

#include <cstring>
#include <istream>
#include <vector>

#include "dictionary/DictionaryReader.h"
#include "dictionary/FastArray.h"
#include "dictionary/TextCodecLayer.h"
#include "dictionary/ValueEscapes.h"

namespace quillon_private {
namespace {

// A default text converted to units: one unit per byte (unsigned, so 0x80-0xFF become U+0080-U+00FF)
// without a selector or with selector 0, else through the code-page layer; then escape-expanded.
GlossanStringImpl ExpandDefaultText(const char* text, std::uint32_t length, const std::int32_t* selector) {
  if (selector != nullptr && *selector != 0) {
    WideBuffer buffer(length);
    ToUtf16(text, length, &buffer, selector);
    return ExpandEscapes(buffer.data.get(), static_cast<std::uint32_t>(buffer.length));
  }
  std::vector<char16_t> units(length);
  for (std::uint32_t i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(text[i]);
  return ExpandEscapes(units.data(), length);
}

}  // namespace

DictionaryTable::DictionaryTable() : blockStore(std::make_shared<FastArray>()) { InitTable(); }

DictionaryTable::~DictionaryTable() {
  blockStore.reset();
  ClearTable();
}

void DictionaryTable::Load(std::istream* input) {
  if (input == nullptr) return;
  const std::unique_ptr<DictionaryReader> reader = DictionaryReader::Create(input);

  char magic[kBinaryMagic.size()];
  input->read(magic, kBinaryMagic.size());
  const bool binary = std::string_view(magic, static_cast<std::size_t>(input->gcount())) == kBinaryMagic;
  input->clear();  // a short file must not leave a failure behind for the seek and the text reader
  input->seekg(0, std::ios::beg);

  if (binary) {
    ReadBinary(input);
    return;
  }
  while (const char16_t* line = reader->ReadLine()) {
    if (line[0] == u'\0') continue;
    if (line[0] == u'\uFEFF' && line[1] == u'\0') continue;  // a mark on a line of its own
    ParseLine(std::u16string_view(line, reader->LineLength()));
  }
}

quillon::GlossanString DictionaryTable::Lookup(const char* specification, const std::int32_t* selector) {
  if (specification == nullptr || specification[0] == '\0') return {};
  const std::size_t length = std::strlen(specification);
  if (length > UINT32_MAX) return {};  // no stored key or default text can be this long

  std::size_t keyStart = 0;
  if (specification[0] == '$') {
    // The terminator stops the comparison before any byte beyond the string is read.
    if (specification[1] != '$' || specification[2] != '$') return {};
    keyStart = 3;
  }
  const auto* equals =
      static_cast<const char*>(std::memchr(specification + keyStart, '=', length - keyStart));
  const std::size_t keyEnd = equals != nullptr ? static_cast<std::size_t>(equals - specification) : length;
  const auto* keyBytes = reinterpret_cast<const std::uint8_t*>(specification + keyStart);
  const auto keyLength = static_cast<std::uint32_t>(keyEnd - keyStart);

  if (formatMajor == 2) {
    const std::int32_t number = blockStore->Find(keyBytes, keyLength);
    if (number != -1) return quillon::GlossanString(blockStore->GetValue(static_cast<std::uint32_t>(number)));
  } else {
    const ByteRunKey key(keyBytes, keyLength, false);
    if (const DictionaryEntry* entry = Find(key)) return quillon::GlossanString(entry->Value());
  }

  if (equals == nullptr) return {};
  const std::size_t defaultStart = keyEnd + 1;
  const auto defaultLength = static_cast<std::uint32_t>(length - defaultStart);
  if (defaultLength == 0) return {};
  return quillon::GlossanString(ExpandDefaultText(specification + defaultStart, defaultLength, selector));
}

}  // namespace quillon_private
