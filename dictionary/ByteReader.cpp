#include "dictionary/ByteReader.h"

#include <utility>

namespace quillon_private {

std::optional<std::uint64_t> BytesLeft(std::istream& input) {
  const std::istream::pos_type here = input.tellg();
  if (here == std::istream::pos_type(-1)) return std::nullopt;
  input.seekg(0, std::ios::end);
  const std::istream::pos_type end = input.tellg();
  input.seekg(here);
  if (!input || end == std::istream::pos_type(-1) || end < here) return std::nullopt;
  return static_cast<std::uint64_t>(end - here);
}

bool ByteReader::ReadUnits(std::uint32_t size, std::shared_ptr<std::uint8_t[]>& bytes) {
  if (!Fits(size, 1)) return false;
  if (size == 0) return true;
  bytes = std::make_shared_for_overwrite<std::uint8_t[]>(size);
  if (!Copy(bytes.get(), size)) return false;
  if (order == std::endian::big) {
    for (std::uint32_t i = 0; i + 1 < size; i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  return true;
}

bool ByteReader::Skip(std::uint64_t count, std::uint32_t itemSize) {
  if (!Fits(count, itemSize)) return false;
  const std::uint64_t size = count * itemSize;
  if (stream == nullptr) {
    next += size;
  } else {
    stream->ignore(static_cast<std::streamsize>(size));
    if (static_cast<std::uint64_t>(stream->gcount()) != size) return false;
  }
  left -= size;
  return true;
}

}  // namespace quillon_private
