// Binary dictionary files: header, version dispatch and the bodies of formats 1.0 and 1.5.
//
// Header: "Glossan Binary Format" (21 bytes), major, minor, value encoding, and for major >= 2 with
// minor >= 1 a byte order byte (bit 0 set: numbers most significant byte first).
// 1.x bodies are little-endian and are read from an in-memory copy, so that every count and length
// from the file is checked against the bytes that are really there before it sizes anything.
#include <bit>
#include <cstdint>
#include <istream>
#include <limits>
#include <memory>
#include <vector>

#include "dictionary/ByteReader.h"
#include "dictionary/DictionaryTable.h"
#include "dictionary/FastArray.h"
#include "dictionary/TextCodecLayer.h"

namespace quillon_private {
namespace {

// The rest of the stream. Read through a small chunk, so that memory grows only with the bytes that
// are really there, never with a size the file claims.
std::vector<std::uint8_t> ReadRest(std::istream& input) {
  std::vector<std::uint8_t> bytes;
  char chunk[16 * 1024];
  do {
    input.read(chunk, sizeof chunk);
    bytes.insert(bytes.end(), chunk, chunk + input.gcount());
  } while (input);
  return bytes;
}

// Value encoding 0: the bytes are UTF-16LE as stored. Otherwise the byte, as a signed number, is the
// selector (1 UTF-8, else ANSI). Binary values are never escape-expanded.
GlossanStringImpl BinaryValue(const std::uint8_t* bytes, std::uint32_t length, std::uint8_t valueEncoding) {
  if (valueEncoding == 0) return GlossanStringImpl(static_cast<const void*>(bytes), length);
  const std::int32_t selector = static_cast<std::int8_t>(valueEncoding);
  const auto* text = reinterpret_cast<const char*>(bytes);
  WideBuffer buffer(length);  // never more units than bytes, so ToUtf16 counts once and never grows
  ToUtf16(text, length, &buffer, &selector);
  return GlossanStringImpl(buffer.data.get(), static_cast<std::uint32_t>(buffer.length));
}

// One record: its key copied, its value as the encoding says.
std::unique_ptr<DictionaryEntry> BinaryEntry(const std::uint8_t* key, std::uint32_t keyLength,
                                             const std::uint8_t* value, std::uint32_t valueLength,
                                             std::uint8_t valueEncoding) {
  const ByteRunKey borrowed(key, keyLength, false);
  return DictionaryEntry::Make(borrowed, BinaryValue(value, valueLength, valueEncoding));
}

}  // namespace

void DictionaryTable::ReadBinary(std::istream* input) {
  // Nothing in the header sizes an allocation, so the stream's own end bounds it: measuring the
  // stream here would cost every load the seeks that the block reader makes anyway.
  constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();
  ByteReader header(*input, kToTheEnd, std::endian::little);
  std::uint8_t start[kBinaryMagic.size() + 3];  // the magic, then major, minor and value encoding
  if (!header.ReadBytes(start, sizeof start)) return;
  const std::uint8_t major = start[kBinaryMagic.size()];
  const std::uint8_t minor = start[kBinaryMagic.size() + 1];
  const std::uint8_t valueEncoding = start[kBinaryMagic.size() + 2];

  std::int32_t byteOrderCode = 2;  // no byte order byte: least significant byte first
  if (static_cast<std::int8_t>(major) >= 2 && static_cast<std::int8_t>(minor) >= 1) {
    std::uint8_t byteOrder = 0;
    if (!header.Read(byteOrder)) return;
    byteOrderCode = (byteOrder & 1) != 0 ? 0 : 1;
  }

  if (major == 1 && minor == 0) {
    ReadBinary10(input, valueEncoding);
  } else if (major == 1 && minor == 5) {
    ReadBinary15(input, valueEncoding);
  } else if (major == 2 && static_cast<std::int8_t>(minor) >= 0) {
    const std::endian order = NeedsSwap(byteOrderCode) ? std::endian::big : std::endian::little;
    ByteReader text(*input, kToTheEnd, order);
    std::uint32_t headerTextLength = 0;
    if (!text.Read(headerTextLength) || !text.Skip(headerTextLength, 1)) return;
    blockStore->Read(input, valueEncoding, byteOrderCode);
    formatMajor = 2;
  }
}

std::int32_t DictionaryTable::ReadBinary10(std::istream* input, std::uint8_t valueEncoding) {
  const std::vector<std::uint8_t> body = ReadRest(*input);
  ByteReader reader(body.data(), body.size(), std::endian::little);

  // Rows: bucket of group i and the offset where its records begin; the last row only closes.
  std::uint16_t rowCount = 0;
  if (!reader.Read(rowCount) || !reader.Fits(rowCount, 6)) return -1;
  std::vector<std::uint16_t> rowBuckets(rowCount);
  std::vector<std::uint32_t> rowOffsets(rowCount);
  for (std::uint16_t i = 0; i < rowCount; ++i) {
    (void)reader.Read(rowBuckets[i]);
    (void)reader.Read(rowOffsets[i]);
  }
  if (rowCount <= 1) return 0;

  // Offsets matter only by their differences: a record spans 8 + key + value bytes of them. 64 bits,
  // so the position cannot wrap around below the next group's offset.
  std::uint64_t position = rowOffsets[0];
  ChainedTable::GroupLinker linker(chains);
  for (std::uint16_t group = 0; group + 1 < rowCount; ++group) {
    const std::uint32_t groupEnd = rowOffsets[group + 1];
    if (position >= groupEnd) continue;  // an empty group changes nothing
    const std::uint32_t bucket = rowBuckets[group];
    if (bucket >= kBucketCount) return -1;
    linker.StartGroup(bucket);
    while (position < groupEnd) {
      std::uint32_t keyLength = 0;
      std::uint32_t valueLength = 0;
      const std::uint8_t* key = nullptr;
      const std::uint8_t* value = nullptr;
      if (!reader.Read(keyLength) || !reader.Take(keyLength, key) || !reader.Read(valueLength) ||
          !reader.Take(valueLength, value)) {
        return -1;
      }
      position += 8ull + keyLength + valueLength;
      linker.Link(BinaryEntry(key, keyLength, value, valueLength, valueEncoding));
    }
  }
  return 0;
}

std::int32_t DictionaryTable::ReadBinary15(std::istream* input, std::uint8_t valueEncoding) {
  const std::vector<std::uint8_t> body = ReadRest(*input);
  ByteReader reader(body.data(), body.size(), std::endian::little);

  std::uint32_t groupCount = 0;
  if (!reader.Read(groupCount)) return -1;
  if (groupCount == 0) return 0;
  // ends[g]: length entries used by groups 0 to g together, two per record (key, value).
  std::unique_ptr<std::uint32_t[]> ends;
  if (!reader.ReadArray(groupCount, ends)) return -1;
  const std::uint32_t lengthCount = ends[groupCount - 1];
  std::unique_ptr<std::uint32_t[]> lengths;
  if (!reader.ReadArray(lengthCount, lengths)) return -1;
  std::unique_ptr<std::uint16_t[]> groupBuckets;
  if (!reader.ReadArray(groupCount, groupBuckets)) return -1;

  std::uint32_t index = 0;
  ChainedTable::GroupLinker linker(chains);
  for (std::uint32_t group = 0; group < groupCount; ++group) {
    const std::uint32_t end = ends[group];
    // An odd end, one below the one before or one beyond the table would pair lengths wrongly or
    // reach past them.
    if (end % 2 != 0 || end < index || end > lengthCount) return -1;
    if (index == end) continue;
    const std::uint32_t bucket = groupBuckets[group];
    if (bucket >= kBucketCount) return -1;
    linker.StartGroup(bucket);
    for (; index < end; index += 2) {
      const std::uint32_t keyLength = lengths[index];
      const std::uint32_t valueLength = lengths[index + 1];
      const std::uint8_t* key = nullptr;
      const std::uint8_t* value = nullptr;
      if (!reader.Take(keyLength, key) || !reader.Take(valueLength, value)) return -1;
      linker.Link(BinaryEntry(key, keyLength, value, valueLength, valueEncoding));
    }
  }
  return 0;
}

}  // namespace quillon_private
