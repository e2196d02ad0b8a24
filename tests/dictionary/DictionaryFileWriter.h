// Builds small dictionary files in memory for the tests: binary 1.0 and 1.5 files from records, and
// text files in UTF-8 or UTF-16 of either byte order. Files are byte strings, loaded through an
// std::istringstream.
//
// The pieces (ByteWriter, BinaryHeader, the body writers) are separate so that a test can build a
// damaged file from a sound header and a hand-made body, and so that further formats can be added
// beside these without changing them.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Utf16.h"

namespace quillon_test {

// Appends numbers and byte runs to a byte string, numbers in the byte order given at construction.
class ByteWriter {
 public:
  explicit ByteWriter(std::endian order = std::endian::little) : order(order) {}

  ByteWriter& U8(std::uint8_t value);
  ByteWriter& U16(std::uint16_t value);
  ByteWriter& U32(std::uint32_t value);
  ByteWriter& Bytes(std::string_view bytes);

  [[nodiscard]] const std::string& Data() const noexcept { return data; }

 private:
  ByteWriter& Number(std::uint32_t value, int size);

  std::endian order;
  std::string data;
};

// One record of a binary file: key and value exactly as stored.
struct BinaryRecord {
  std::string key;
  std::string value;
};

// A group of records filed under one bucket. Sound files file each record under BucketOf(key).
struct BinaryGroup {
  std::uint16_t bucket = 0;
  std::vector<BinaryRecord> records;
};

// The bucket a sound file stores for `key`: the key hash with 1021 buckets.
[[nodiscard]] std::uint16_t BucketOf(std::string_view key);

// Records grouped by BucketOf(key): groups in the order of their first record, records in file order.
[[nodiscard]] std::vector<BinaryGroup> GroupByBucket(const std::vector<BinaryRecord>& records);

// "Glossan Binary Format", then the major version, minor version and value encoding bytes.
[[nodiscard]] std::string BinaryHeader(std::uint8_t major, std::uint8_t minor, std::uint8_t valueEncoding);

// Body of format 1.0: row count, rows (bucket, offset; offsets count from `firstOffset`, since only
// their differences matter), then the records.
[[nodiscard]] std::string Binary10Body(const std::vector<BinaryGroup>& groups, std::uint32_t firstOffset = 0);
// Body of format 1.5: group count, ends, lengths, buckets, then the key and value bytes.
[[nodiscard]] std::string Binary15Body(const std::vector<BinaryGroup>& groups);

// Whole files: header with `valueEncoding`, then the body.
[[nodiscard]] std::string Binary10File(const std::vector<BinaryGroup>& groups, std::uint8_t valueEncoding = 0);
[[nodiscard]] std::string Binary15File(const std::vector<BinaryGroup>& groups, std::uint8_t valueEncoding = 0);

// The bytes of a value of value encoding 0.
using lingora::test::Utf16LE;

enum class TextEncoding { kUtf8, kUtf16LE, kUtf16BE };

// `text` in `encoding`, after the encoding's byte-order mark when `withMark`. In UTF-8 a lone
// surrogate is written as U+FFFD.
[[nodiscard]] std::string TextFile(std::u16string_view text, TextEncoding encoding, bool withMark);

}  // namespace quillon_test
