// Writes format 2 dictionary files and blocks for tests, in either byte order.
//
// By default a block is what a sound writer makes: keys and values packed into their areas in entry
// order, the live count of the entries, and every keyed entry listed under the bucket of its key.
// Each optional field replaces one computed number, and `buckets` replaces the lists, so that a test
// can write a file whose numbers contradict one another or reach past its end.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillon_test {

struct Format2Entry {
  std::string key{};       // raw bytes, never swapped; empty marks a dead entry
  std::u16string value{};  // written in the file's byte order
  std::optional<std::uint32_t> keyOffset{};
  std::optional<std::uint16_t> keyLength{};
  std::optional<std::uint32_t> valueOffset{};
  std::optional<std::uint16_t> valueLength{};
};

// One listed bucket: its number and its entry numbers in search order.
struct Format2Bucket {
  std::uint16_t number = 0;
  std::vector<std::uint32_t> entries{};
  std::optional<std::uint32_t> size{};  // the stated size, in place of entries.size()
};

struct Format2Extra {
  std::uint32_t owner = 0;
  std::u16string text{};
};

struct Format2Block {
  std::uint32_t base = 0;
  std::uint8_t keysFlag = 'Y';
  std::vector<Format2Entry> entries{};
  // Bytes written at the end of the value area as they are (never swapped), e.g. an odd last byte.
  std::string valueAreaTail{};
  // As given, in this order; without it, one bucket per distinct key hash, ascending, entries in order.
  std::optional<std::vector<Format2Bucket>> buckets{};
  std::vector<Format2Extra> extras{};

  // Stated numbers in place of the computed ones.
  std::optional<std::uint32_t> count{};
  std::optional<std::uint32_t> live{};
  std::optional<std::uint32_t> bucketCount{};
  std::optional<std::uint32_t> keyAreaSize{};
  std::optional<std::uint32_t> valueAreaSize{};
  std::optional<std::uint32_t> extraCount{};
  std::optional<std::uint32_t> extraAreaSize{};
};

// The block from its base field on, as the block store reads it.
[[nodiscard]] std::string WriteFormat2Block(const Format2Block& block, std::endian order);

struct Format2File {
  std::uint8_t minor = 1;
  // Written when minor is 1 or more (up to 127); its bit 0 picks the byte order of the body.
  // Without it (minor 0) the body is least significant byte first.
  std::uint8_t byteOrderByte = 0;
  std::uint8_t valueEncoding = 0;
  std::string headerText{};
  std::optional<std::uint32_t> headerTextLength{};  // stated length, in place of headerText.size()
  Format2Block block;
};

// A whole dictionary file: magic, version 2.minor, value encoding, byte order byte, header text, block.
[[nodiscard]] std::string WriteFormat2File(const Format2File& file);

}  // namespace quillon_test
