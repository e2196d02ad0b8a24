// Binary dictionary files: header, version dispatch and the bodies of formats 1.0 and 1.5.
//
// Header: "Glossan Binary Format" (21 bytes), major, minor, value encoding, and for major >= 2 with
// minor >= 1 a byte order byte (bit 0 set: numbers most significant byte first).
// 1.x bodies are little-endian and are read from an in-memory copy, so every count and length from the
// file is checked against the bytes that are really there before it sizes anything.
#include <cstring>
#include <istream>
#include <vector>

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

bool ReadExact(std::istream& input, std::uint8_t* destination, std::size_t count) {
  input.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(input.gcount()) == count;
}

// Little-endian reader over a 1.x body. Each call either succeeds and advances or fails and leaves the
// cursor where it was.
class BodyReader {
 public:
  explicit BodyReader(const std::vector<std::uint8_t>& bytes) noexcept : bytes(bytes) {}

  [[nodiscard]] std::size_t Remaining() const noexcept { return bytes.size() - position; }

  [[nodiscard]] bool ReadU16(std::uint16_t& value) noexcept {
    if (Remaining() < 2) return false;
    value = static_cast<std::uint16_t>(bytes[position] | bytes[position + 1] << 8);
    position += 2;
    return true;
  }

  [[nodiscard]] bool ReadU32(std::uint32_t& value) noexcept {
    if (Remaining() < 4) return false;
    value = static_cast<std::uint32_t>(bytes[position]) | static_cast<std::uint32_t>(bytes[position + 1]) << 8 |
            static_cast<std::uint32_t>(bytes[position + 2]) << 16 |
            static_cast<std::uint32_t>(bytes[position + 3]) << 24;
    position += 4;
    return true;
  }

  // `count` numbers of 32 bits into `values`; fails before allocating when they are not all there.
  [[nodiscard]] bool ReadU32Table(std::uint32_t count, std::vector<std::uint32_t>& values) {
    if (Remaining() / 4 < count) return false;
    values.resize(count);
    for (std::uint32_t& value : values) (void)ReadU32(value);
    return true;
  }

  [[nodiscard]] bool ReadU16Table(std::uint32_t count, std::vector<std::uint16_t>& values) {
    if (Remaining() / 2 < count) return false;
    values.resize(count);
    for (std::uint16_t& value : values) (void)ReadU16(value);
    return true;
  }

  // A view of the next `count` bytes (null for 0), valid as long as the body.
  [[nodiscard]] bool Take(std::uint32_t count, const std::uint8_t*& view) noexcept {
    if (Remaining() < count) return false;
    view = count == 0 ? nullptr : bytes.data() + position;
    position += count;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes;
  std::size_t position = 0;
};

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
  std::uint8_t magic[kBinaryMagic.size()];
  if (!ReadExact(*input, magic, sizeof magic)) return;
  std::uint8_t version[3];  // major, minor, value encoding
  if (!ReadExact(*input, version, sizeof version)) return;
  const std::uint8_t major = version[0];
  const std::uint8_t minor = version[1];
  const std::uint8_t valueEncoding = version[2];

  std::int32_t byteOrderCode = 2;  // no byte order byte: least significant byte first
  if (static_cast<std::int8_t>(major) >= 2 && static_cast<std::int8_t>(minor) >= 1) {
    std::uint8_t byteOrder = 0;
    if (!ReadExact(*input, &byteOrder, 1)) return;
    byteOrderCode = (byteOrder & 1) != 0 ? 0 : 1;
  }

  if (major == 1 && minor == 0) {
    ReadBinary10(input, valueEncoding);
  } else if (major == 1 && minor == 5) {
    ReadBinary15(input, valueEncoding);
  } else if (major == 2 && static_cast<std::int8_t>(minor) >= 0) {
    std::uint8_t lengthBytes[4];
    if (!ReadExact(*input, lengthBytes, sizeof lengthBytes)) return;
    std::uint32_t headerTextLength = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t byte = NeedsSwap(byteOrderCode) ? lengthBytes[i] : lengthBytes[3 - i];
      headerTextLength = headerTextLength << 8 | byte;
    }
    input->ignore(static_cast<std::streamsize>(headerTextLength));
    if (static_cast<std::uint64_t>(input->gcount()) != headerTextLength) return;
    blockStore->Read(input, valueEncoding, byteOrderCode);
    formatMajor = 2;
  }
}

std::int32_t DictionaryTable::ReadBinary10(std::istream* input, std::uint8_t valueEncoding) {
  const std::vector<std::uint8_t> body = ReadRest(*input);
  BodyReader reader(body);

  // Rows: bucket of group i and the offset where its records begin; the last row only closes.
  std::uint16_t rowCount = 0;
  if (!reader.ReadU16(rowCount)) return -1;
  if (reader.Remaining() / 6 < rowCount) return -1;
  std::vector<std::uint16_t> rowBuckets(rowCount);
  std::vector<std::uint32_t> rowOffsets(rowCount);
  for (std::uint16_t i = 0; i < rowCount; ++i) {
    (void)reader.ReadU16(rowBuckets[i]);
    (void)reader.ReadU32(rowOffsets[i]);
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
      if (!reader.ReadU32(keyLength) || !reader.Take(keyLength, key) || !reader.ReadU32(valueLength) ||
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
  BodyReader reader(body);

  std::uint32_t groupCount = 0;
  if (!reader.ReadU32(groupCount)) return -1;
  if (groupCount == 0) return 0;
  // ends[g]: length entries used by groups 0 to g together, two per record (key, value).
  std::vector<std::uint32_t> ends;
  if (!reader.ReadU32Table(groupCount, ends)) return -1;
  const std::uint32_t lengthCount = ends.back();
  std::vector<std::uint32_t> lengths;
  if (!reader.ReadU32Table(lengthCount, lengths)) return -1;
  std::vector<std::uint16_t> groupBuckets;
  if (!reader.ReadU16Table(groupCount, groupBuckets)) return -1;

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
