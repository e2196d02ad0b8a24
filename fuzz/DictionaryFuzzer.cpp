// Arbitrary bytes as a dictionary file: loaded, then looked up by fixed keys and by keys cut from the
// input itself, so that keys which the file really holds are found as well as missed.
//
// Load may throw only what its contract names (stream failures, std::bad_alloc, OVErrException);
// anything else escapes and counts as a finding. Each value found is copied out whole and cut.
#include <cstddef>
#include <cstdint>
#include <ios>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/GlossanDictionary.h"

namespace {

using quillon::GlossanDictionary;
using quillon::OVErrException;

constexpr std::size_t kMaxInputKeys = 16;
constexpr std::uint32_t kBufferUnits = 64;

// Pieces of the input between separators that keys of text and binary files commonly border on.
std::vector<std::string> KeysFromInput(std::string_view bytes) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < bytes.size() && keys.size() < kMaxInputKeys) {
    std::size_t end = bytes.find_first_of(std::string_view("\0\n\r=$", 5), start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start) keys.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return keys;
}

void LookUp(GlossanDictionary& dictionary, const std::string& specification) {
  static constexpr std::int32_t kUtf8 = 1;
  static constexpr std::int32_t kAnsi = 2;
  const std::int32_t* const selectors[] = {nullptr, &kUtf8, &kAnsi};
  for (const std::int32_t* selector : selectors) {
    try {
      const quillon::GlossanStringHandle value = dictionary.Lookup(specification.c_str(), selector);
      char16_t buffer[kBufferUnits];
      value.CopyTo(buffer, kBufferUnits, false);
      value.CopyTo(buffer, 1, false);
      value.CopyTo(nullptr, 0, true);
    } catch (const OVErrException&) {
      // A default text that the selector's code page cannot convert.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  GlossanDictionary dictionary;
  std::istringstream input(bytes);
  try {
    dictionary.Load(&input);
  } catch (const std::ios_base::failure&) {
  } catch (const std::bad_alloc&) {
  } catch (const OVErrException&) {
  }

  // After a failed load the dictionary keeps what it read and must still answer.
  for (const char* fixed : {"", "$$$", "$$$key", "key=d#{amp}^Q\\n", "$key", "$$$$k=x", "k="}) {
    LookUp(dictionary, fixed);
  }
  for (const std::string& key : KeysFromInput(bytes)) {
    LookUp(dictionary, key);
    LookUp(dictionary, "$$$" + key + "=" + key);
  }
  return 0;
}
