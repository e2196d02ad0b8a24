// The byte reader over memory and over a stream: the same bytes give the same numbers in either
// order, and a claim beyond the bytes is refused before it sizes anything or moves the reader.
#include "dictionary/ByteReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "tests/dictionary/LargestAllocation.h"

namespace quillon_private {
namespace {

using quillon_test::LargestAllocation;

// One reader over `bytes`, from memory or from a stream, that may read `limit` bytes of the stream.
class Source {
 public:
  Source(bool fromStream, const std::string& bytes, std::endian order, std::uint64_t limit)
      : stream(bytes),
        reader(fromStream ? ByteReader(stream, limit, order)
                          : ByteReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), order)) {}
  Source(bool fromStream, const std::string& bytes, std::endian order)
      : Source(fromStream, bytes, order, bytes.size()) {}

  std::istringstream stream;
  ByteReader reader;
};

struct Kind {
  const char* name;
  bool fromStream;
};
constexpr Kind kKinds[] = {{"Memory", false}, {"Stream", true}};

TEST(ByteReader, MemoryAndStreamReadAlikeInEitherOrder) {
  // u8, u16, u32, two u16, one byte passed over, two UTF-16 units.
  const std::string bytes("\x01" "\x02\x03" "\x04\x05\x06\x07" "\x08\x09\x0A\x0B" "\xFF" "\x0C\x0D\x0E\x0F", 16);
  for (const Kind& kind : kKinds) {
    for (const std::endian order : {std::endian::little, std::endian::big}) {
      const bool big = order == std::endian::big;
      SCOPED_TRACE(std::string(kind.name) + (big ? " big" : " little"));
      Source source(kind.fromStream, bytes, order);
      ByteReader& reader = source.reader;
      std::uint8_t u8 = 0;
      std::uint16_t u16 = 0;
      std::uint32_t u32 = 0;
      std::unique_ptr<std::uint16_t[]> table;
      std::shared_ptr<std::uint8_t[]> units;
      ASSERT_TRUE(reader.Read(u8) && reader.Read(u16) && reader.Read(u32) && reader.ReadArray(2, table) &&
                  reader.Skip(1, 1) && reader.ReadUnits(4, units));
      EXPECT_EQ(u8, 0x01);
      EXPECT_EQ(u16, big ? 0x0203 : 0x0302);
      EXPECT_EQ(u32, big ? 0x04050607u : 0x07060504u);
      EXPECT_EQ(table[0], big ? 0x0809 : 0x0908);
      EXPECT_EQ(table[1], big ? 0x0A0B : 0x0B0A);
      // Units are kept least significant byte first whatever the file's order.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(units.get()), 4), big ? "\x0D\x0C\x0F\x0E" : "\x0C\x0D\x0E\x0F");
      EXPECT_EQ(reader.Remaining(), 0u);
      EXPECT_FALSE(reader.Read(u8));
    }
  }
}

TEST(ByteReader, ClaimsBeyondTheBytesAreRefusedBeforeAllocatingOrMoving) {
  const std::string bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Source source(kind.fromStream, bytes, std::endian::little);
    ByteReader& reader = source.reader;
    std::unique_ptr<std::uint32_t[]> numbers;
    std::unique_ptr<std::uint8_t[]> area;
    std::shared_ptr<std::uint8_t[]> units;
    {
      const LargestAllocation largest;
      EXPECT_FALSE(reader.ReadArray(3, numbers));
      EXPECT_FALSE(reader.ReadArray(UINT64_MAX, numbers));  // the byte count would wrap in 64 bits
      EXPECT_FALSE(reader.ReadArray(9, area));
      EXPECT_FALSE(reader.ReadUnits(0xFFFFFFFF, units));
      EXPECT_FALSE(reader.Skip(0xFFFFFFFF, 4));
      EXPECT_EQ(largest.Bytes(), 0u);
    }
    EXPECT_EQ(numbers, nullptr);
    EXPECT_EQ(reader.Remaining(), 8u);
    std::uint32_t first = 0;
    ASSERT_TRUE(reader.Read(first));
    EXPECT_EQ(first, 0x04030201u);
  }
}

// A stream may hold fewer bytes than its limit promised: a read that meets its end fails.
TEST(ByteReader, StreamShorterThanItsLimitFailsAtItsEnd) {
  const std::string bytes("\x01\x02\x03\x04\x05\x06", 6);
  std::unique_ptr<std::uint16_t[]> numbers;
  EXPECT_FALSE(Source(true, bytes, std::endian::little, 100).reader.ReadArray(4, numbers));
  EXPECT_FALSE(Source(true, bytes, std::endian::little, 100).reader.Skip(7, 1));
  EXPECT_TRUE(Source(true, bytes, std::endian::little, 100).reader.Skip(6, 1));
}

}  // namespace
}  // namespace quillon_private
