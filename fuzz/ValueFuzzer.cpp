// Arbitrary UTF-16 through both expansion passes, and arbitrary bytes as a lookup's default text under
// each encoding selector.
//
// Expansion promises never to lengthen its input; a longer result aborts, so the fuzzer reports it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/GlossanDictionary.h"
#include "dictionary/ValueEscapes.h"

namespace {

using quillon::OVErrException;

void ExpectNoLonger(const quillon_private::GlossanStringImpl& value, std::uint32_t inputUnits) {
  if (value.Length() > inputUnits) std::abort();
}

// Every selector turns a byte into at most one unit, so the expanded default is never longer than
// the default's bytes. CopyTo with room for exactly that many units and the NUL must not truncate.
void LookUpDefault(quillon::GlossanDictionary& dictionary, const std::string& defaultText) {
  static constexpr std::int32_t kByteUnits = 0;
  static constexpr std::int32_t kUtf8 = 1;
  static constexpr std::int32_t kAnsi = 1252;
  const std::string specification = "$$$absent=" + defaultText;
  const std::size_t defaultBytes = std::strlen(specification.c_str()) - std::strlen("$$$absent=");
  std::vector<char16_t> buffer(defaultBytes + 1);
  for (const std::int32_t* selector :
       {static_cast<const std::int32_t*>(nullptr), &kByteUnits, &kUtf8, &kAnsi}) {
    try {
      const quillon::GlossanStringHandle value = dictionary.Lookup(specification.c_str(), selector);
      value.CopyTo(buffer.data(), static_cast<std::uint32_t>(buffer.size()), true);
    } catch (const OVErrException& error) {
      if (error.Code() == OVErrException::kBufferTooSmall) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
  const auto count = static_cast<std::uint32_t>(units.size());
  ExpectNoLonger(quillon_private::ExpandEscapes(units.data(), count), count);
  ExpectNoLonger(quillon_private::ExpandReferences(units.data(), count), count);

  quillon::GlossanDictionary dictionary;
  LookUpDefault(dictionary, std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
