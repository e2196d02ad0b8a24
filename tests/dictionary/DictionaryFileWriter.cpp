#include "tests/dictionary/DictionaryFileWriter.h"

#include "dictionary/KeyHash.h"
#include "tests/support/Utf16.h"

namespace quillon_test {

ByteWriter& ByteWriter::Number(std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    const int shift = order == std::endian::little ? 8 * i : 8 * (size - 1 - i);
    data.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
  return *this;
}

ByteWriter& ByteWriter::U8(std::uint8_t value) { return Number(value, 1); }
ByteWriter& ByteWriter::U16(std::uint16_t value) { return Number(value, 2); }
ByteWriter& ByteWriter::U32(std::uint32_t value) { return Number(value, 4); }

ByteWriter& ByteWriter::Bytes(std::string_view bytes) {
  data.append(bytes);
  return *this;
}

std::uint16_t BucketOf(std::string_view key) {
  return static_cast<std::uint16_t>(quillon_private::HashKeyBytes(key.data(), key.size()));
}

std::vector<BinaryGroup> GroupByBucket(const std::vector<BinaryRecord>& records) {
  std::vector<BinaryGroup> groups;
  for (const BinaryRecord& record : records) {
    const std::uint16_t bucket = BucketOf(record.key);
    auto group = groups.begin();
    while (group != groups.end() && group->bucket != bucket) ++group;
    if (group == groups.end()) group = groups.insert(groups.end(), BinaryGroup{bucket, {}});
    group->records.push_back(record);
  }
  return groups;
}

std::string BinaryHeader(std::uint8_t major, std::uint8_t minor, std::uint8_t valueEncoding) {
  return ByteWriter().Bytes("Glossan Binary Format").U8(major).U8(minor).U8(valueEncoding).Data();
}

std::string Binary10Body(const std::vector<BinaryGroup>& groups, std::uint32_t firstOffset) {
  ByteWriter rows;
  ByteWriter records;
  rows.U16(static_cast<std::uint16_t>(groups.size() + 1));
  std::uint32_t offset = firstOffset;
  for (const BinaryGroup& group : groups) {
    rows.U16(group.bucket).U32(offset);
    for (const BinaryRecord& record : group.records) {
      records.U32(static_cast<std::uint32_t>(record.key.size())).Bytes(record.key);
      records.U32(static_cast<std::uint32_t>(record.value.size())).Bytes(record.value);
      offset += static_cast<std::uint32_t>(8 + record.key.size() + record.value.size());
    }
  }
  rows.U16(0).U32(offset);  // closing row: only its offset counts
  return rows.Data() + records.Data();
}

std::string Binary15Body(const std::vector<BinaryGroup>& groups) {
  ByteWriter ends;
  ByteWriter lengths;
  ByteWriter buckets;
  ByteWriter data;
  std::uint32_t used = 0;
  for (const BinaryGroup& group : groups) {
    for (const BinaryRecord& record : group.records) {
      lengths.U32(static_cast<std::uint32_t>(record.key.size()));
      lengths.U32(static_cast<std::uint32_t>(record.value.size()));
      data.Bytes(record.key).Bytes(record.value);
      used += 2;
    }
    ends.U32(used);
    buckets.U16(group.bucket);
  }
  return ByteWriter().U32(static_cast<std::uint32_t>(groups.size())).Data() + ends.Data() + lengths.Data() +
         buckets.Data() + data.Data();
}

std::string Binary10File(const std::vector<BinaryGroup>& groups, std::uint8_t valueEncoding) {
  return BinaryHeader(1, 0, valueEncoding) + Binary10Body(groups);
}

std::string Binary15File(const std::vector<BinaryGroup>& groups, std::uint8_t valueEncoding) {
  return BinaryHeader(1, 5, valueEncoding) + Binary15Body(groups);
}

std::string TextFile(std::u16string_view text, TextEncoding encoding, bool withMark) {
  std::u16string units = withMark ? u"\uFEFF" : u"";
  units += text;
  if (encoding == TextEncoding::kUtf8) return lingora::test::Utf8(units);
  ByteWriter out(encoding == TextEncoding::kUtf16LE ? std::endian::little : std::endian::big);
  for (char16_t unit : units) out.U16(unit);
  return out.Data();
}

}  // namespace quillon_test
