#include "dictionary/GlossanString.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace quillon_private {

// Units are the bytes read least significant byte first, which is how this platform stores char16_t.
static_assert(std::endian::native == std::endian::little);

ByteRunValue::ByteRunValue(const void* bytes, std::uint32_t byteLength) : byteLength(byteLength) {
  if (byteLength == 0) return;
  units = std::make_unique<char16_t[]>((static_cast<std::size_t>(byteLength) + 1) / 2);
  std::memcpy(units.get(), bytes, byteLength);
}

const std::uint8_t* ByteRunValue::Data() const noexcept {
  return reinterpret_cast<const std::uint8_t*>(units.get());
}

GlossanStringImpl::GlossanStringImpl() : GlossanStringImpl(Empty()) {}

GlossanStringImpl::GlossanStringImpl(EmptyTag) : GlossanStringImpl(std::make_shared<const ByteRunValue>(nullptr, 0)) {}

GlossanStringImpl::GlossanStringImpl(const void* bytes, std::uint32_t byteLength) : byteLength(byteLength) {
  if (byteLength == 0) {
    *this = GlossanStringImpl(std::make_shared<const ByteRunValue>(nullptr, 0));  // a value of its own, Data() null
    return;
  }
  // The reference counts and the units in one allocation: every entry of a dictionary makes a value.
  const std::size_t count = (static_cast<std::size_t>(byteLength) + 1) / 2;
  std::shared_ptr<char16_t[]> storage = std::make_shared_for_overwrite<char16_t[]>(count);
  char16_t* const data = storage.get();
  data[count - 1] = u'\0';  // an odd last byte fills half a unit: no byte left unset
  std::memcpy(data, bytes, byteLength);
  units = std::shared_ptr<const char16_t>(std::move(storage), data);
}

GlossanStringImpl::GlossanStringImpl(std::shared_ptr<const ByteRunValue> run) noexcept : byteLength(run->Size()) {
  const char16_t* data = run->Units();
  units = std::shared_ptr<const char16_t>(std::move(run), data);
}

GlossanStringImpl::GlossanStringImpl(std::shared_ptr<const void> owner, const void* bytes,
                                     std::uint32_t byteLength) noexcept
    : units(std::move(owner), static_cast<const char16_t*>(bytes)), byteLength(byteLength) {}

namespace {

// A count of 2^31 units or more would not fit the 32-bit byte length.
std::uint32_t ByteLengthOfUnits(std::uint32_t count) {
  if (count > UINT32_MAX / 2) throw std::bad_alloc();
  return count * 2u;
}

}  // namespace

GlossanStringImpl::GlossanStringImpl(const char16_t* units, std::uint32_t count)
    : GlossanStringImpl(static_cast<const void*>(units), ByteLengthOfUnits(count)) {}

const GlossanStringImpl& GlossanStringImpl::Empty() {
  static const GlossanStringImpl empty{EmptyTag{}};
  return empty;
}

}  // namespace quillon_private

namespace quillon {

void GlossanString::CopyTo(char16_t* buffer, std::uint32_t capacity, bool throwIfTruncated) const {
  if (capacity == 0) return;  // no room even for the terminator
  const std::uint32_t length = value.Length();
  const std::uint32_t copied = std::min(length, capacity - 1);
  if (copied != 0) std::memcpy(buffer, value.Data(), copied * sizeof(char16_t));
  buffer[copied] = u'\0';
  if (throwIfTruncated && copied < length) throw OVErrException(OVErrException::kBufferTooSmall);
}

}  // namespace quillon
