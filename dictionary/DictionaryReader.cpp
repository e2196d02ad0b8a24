#include "dictionary/DictionaryReader.h"

#include <cassert>
#include <cstring>
#include <streambuf>
#include <string_view>
#include <utility>

#include "dictionary/TextLineCodec.h"

namespace quillon_private {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

constexpr bool EndsUtf16Line(char16_t unit) noexcept {
  return unit == u'\n' || unit == u'\r' || unit == 0x2028 || unit == 0x2029;
}

}  // namespace

DictionaryReader::DictionaryReader(std::istream* input)
    : input(input), lineBuffer(std::make_unique<char16_t[]>(kInitialCapacity)) {}

DictionaryReader::~DictionaryReader() = default;

std::unique_ptr<DictionaryReader> DictionaryReader::Create(std::istream* input) {
  assert(input != nullptr);
  // The end-of-file value's low byte is FF; a byte never read stays 00.
  std::uint8_t first[2] = {0x00, 0x00};
  for (std::uint8_t& byte : first) {
    if (input->eof()) break;
    const std::istream::int_type got = input->get();
    byte = got == std::istream::traits_type::eof() ? 0xFF : static_cast<std::uint8_t>(got);
  }
  if (first[0] == 0xFF && first[1] == 0xFE) return std::make_unique<UnicodeReader>(input);
  if (first[0] == 0xFE && first[1] == 0xFF) return std::make_unique<ByteSwapUnicodeReader>(input);
  // A get() that met the end also set failbit, which would make the seek a no-op.
  if (input->eof()) input->clear();
  input->seekg(0, std::ios::beg);
  return std::make_unique<UTF8Reader>(input);
}

void DictionaryReader::ReadBytes(std::uint8_t* destination, std::int32_t* count) {
  const std::int32_t wanted = *count;
  std::int32_t stored = 0;
  if (wanted > 0 && !input->good()) input->setstate(std::ios::failbit);  // as get() would
  if (wanted > 0 && input->good()) {
    // Byte by byte from the stream buffer: get() would build a sentry for every byte. At the end the
    // stream's state is what get() leaves.
    std::streambuf* bytes = input->rdbuf();
    while (stored < wanted) {
      const std::istream::int_type got = bytes->sbumpc();
      if (got == std::istream::traits_type::eof()) {
        input->setstate(std::ios::eofbit | std::ios::failbit);
        break;
      }
      destination[stored++] = static_cast<std::uint8_t>(got);
    }
  }
  *count = stored;
}

void DictionaryReader::Grow() {
  std::uint64_t grown = capacity;
  while (grown <= length) grown += grown / 2;  // floor(capacity * 1.5); capacity starts at 256
  auto larger = std::make_unique<char16_t[]>(grown);
  std::memcpy(larger.get(), lineBuffer.get(), length * sizeof(char16_t));
  lineBuffer = std::move(larger);
  capacity = grown;
}

void DictionaryReader::Append(char16_t unit) {
  if (capacity <= length) Grow();
  lineBuffer[length++] = unit;
}

const char16_t* DictionaryReader::TerminateLine() {
  if (capacity <= length) Grow();
  lineBuffer[length] = 0;
  return lineBuffer.get();
}

bool UnicodeReader::ReadChar(char16_t* unit) {
  std::uint8_t bytes[2] = {0, 0};
  std::int32_t count = 2;
  ReadBytes(bytes, &count);
  *unit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
  // An odd last byte is no unit: it is dropped with the end of the input.
  return count < 2 || *unit == 0;
}

bool ByteSwapUnicodeReader::ReadChar(char16_t* unit) {
  const bool atEnd = UnicodeReader::ReadChar(unit);
  *unit = static_cast<char16_t>((*unit >> 8) | (*unit << 8));
  return atEnd;
}

const char16_t* UnicodeReader::ReadLine() {
  length = 0;
  // A dropped mark still began the first line, so a 0 unit right after it ends that line, not the input.
  bool markDropped = false;
  for (;;) {
    char16_t unit = 0;
    if (ReadChar(&unit)) {
      if (length == 0 && !markDropped) return nullptr;
      return TerminateLine();
    }
    if (atFileStart) {
      atFileStart = false;
      if (unit == kByteOrderMark) {
        markDropped = true;
        continue;
      }
    }
    if (EndsUtf16Line(unit)) return TerminateLine();
    Append(unit);
  }
}

const char16_t* UTF8Reader::ReadLine() {
  for (;;) {
    if (!std::getline(*input, lineBytes)) return nullptr;  // nothing extracted, or the stream failed
    if (!lineBytes.empty() && lineBytes.back() == '\r') lineBytes.pop_back();
    const bool firstLine = std::exchange(atFileStart, false);
    std::string_view bytes(lineBytes);
    bytes = bytes.substr(0, bytes.find('\0'));
    // One bad line must not cost the entries after it: skip it and read on.
    if (!DecodeUtf8Strict(bytes, currentLine)) continue;
    if (firstLine && !currentLine.empty() && currentLine.front() == kByteOrderMark) {
      currentLine.erase(0, 1);
    }
    length = currentLine.size();
    return currentLine.c_str();
  }
}

}  // namespace quillon_private
