#include "dictionary/HashTable.h"

#include <cassert>
#include <cstring>
#include <ostream>
#include <vector>

#include "dictionary/KeyHash.h"
#include "dictionary/TextCodecLayer.h"
#include "dictionary/ValueEscapes.h"

namespace quillon_private {
namespace {

// Dictionary text is UTF-16, least significant byte first.
void PutUnit(std::ostream& out, char16_t unit) {
  const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  out.write(bytes, 2);
}

}  // namespace

std::uint32_t HashItem::WriteKey(std::ostream& out, bool binary, const std::int32_t* selector) const {
  return Write(out, binary, selector);
}

std::uint32_t HashItem::WriteSwapped(std::ostream& out, bool binary, const std::int32_t* selector,
                                     std::uint32_t /*byteOrder*/) const {
  return Write(out, binary, selector);
}

ByteRunKey::ByteRunKey(const void* keyBytes, std::uint32_t keyLength, bool ownsBytes) : length(keyLength) {
  if (keyLength == 0) return;
  assert(keyBytes != nullptr);
  if (ownsBytes) {
    auto* copy = new std::uint8_t[keyLength];
    std::memcpy(copy, keyBytes, keyLength);
    bytes = copy;
    owns = true;
    bytesAllocated = true;
  } else {
    bytes = static_cast<const std::uint8_t*>(keyBytes);
  }
}

ByteRunKey::ByteRunKey(const ByteRunKey& other) : ByteRunKey(other.bytes, other.length, true) {}

ByteRunKey::ByteRunKey(const ByteRunKey& other, std::uint8_t* storage) noexcept : length(other.length) {
  if (length == 0) return;
  std::memcpy(storage, other.bytes, length);
  bytes = storage;
  owns = true;
}

ByteRunKey::~ByteRunKey() {
  if (bytesAllocated) delete[] bytes;
}

std::uint32_t ByteRunKey::Write(std::ostream& out, bool binary, const std::int32_t* /*selector*/) const {
  if (length == 0) return 0;
  if (binary) {
    out.write(reinterpret_cast<const char*>(bytes), length);
    return length;
  }
  PutUnit(out, u'"');
  for (std::uint32_t i = 0; i < length; ++i) PutUnit(out, bytes[i]);
  PutUnit(out, u'=');
  return 0;
}

std::uint32_t ByteRunKey::Hash(std::uint32_t modulus) const { return HashKeyBytes(bytes, length, modulus); }

bool ByteRunKey::Equals(const HashItem& other) const {
  const auto* key = dynamic_cast<const ByteRunKey*>(&other);
  return key != nullptr && HasBytes(key->bytes, key->length);
}

DictionaryEntry::DictionaryEntry(const ByteRunKey& key, const char16_t* units, std::uint32_t count)
    : ByteRunKey(key), value(ExpandEscapes(units, count)) {}

DictionaryEntry::DictionaryEntry(const ByteRunKey& key, const GlossanStringImpl& value)
    : ByteRunKey(key), value(value) {}

DictionaryEntry::DictionaryEntry(KeyInside, const ByteRunKey& key, const char16_t* units, std::uint32_t count)
    : ByteRunKey(key, KeyStorageOf(this)), value(ExpandEscapes(units, count)) {}

DictionaryEntry::DictionaryEntry(KeyInside, const ByteRunKey& key, const GlossanStringImpl& value)
    : ByteRunKey(key, KeyStorageOf(this)), value(value) {}

std::unique_ptr<DictionaryEntry> DictionaryEntry::Make(const ByteRunKey& key, const char16_t* units,
                                                       std::uint32_t count) {
  return std::unique_ptr<DictionaryEntry>(new (KeyInside{}, key.Length())
                                              DictionaryEntry(KeyInside{}, key, units, count));
}

std::unique_ptr<DictionaryEntry> DictionaryEntry::Make(const ByteRunKey& key, const GlossanStringImpl& value) {
  return std::unique_ptr<DictionaryEntry>(new (KeyInside{}, key.Length()) DictionaryEntry(KeyInside{}, key, value));
}

void* DictionaryEntry::operator new(std::size_t size) { return ::operator new(size); }

void* DictionaryEntry::operator new(std::size_t size, KeyInside, std::uint32_t keyBytes) {
  return ::operator new(size + keyBytes);
}

// Unsized on purpose: an entry with its key inside is larger than sizeof(DictionaryEntry).
void DictionaryEntry::operator delete(void* block) noexcept { ::operator delete(block); }

void DictionaryEntry::operator delete(void* block, KeyInside, std::uint32_t) noexcept { ::operator delete(block); }

std::uint32_t DictionaryEntry::Write(std::ostream& out, bool binary, const std::int32_t* selector) const {
  const std::uint32_t keyBytes = ByteRunKey::Write(out, binary, selector);
  return keyBytes + WriteValue(out, binary, selector);
}

std::uint32_t DictionaryEntry::WriteKey(std::ostream& out, bool binary, const std::int32_t* selector) const {
  return ByteRunKey::Write(out, binary, selector);
}

std::uint32_t DictionaryEntry::WriteSwapped(std::ostream& out, bool binary, const std::int32_t* selector,
                                            std::uint32_t byteOrder) const {
  if (!binary || byteOrder != 0) return WriteValue(out, binary, selector);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.Data());
  const std::uint32_t size = value.ByteLength();
  for (std::uint32_t i = 0; i + 1 < size; i += 2) {
    const char swapped[2] = {static_cast<char>(bytes[i + 1]), static_cast<char>(bytes[i])};
    out.write(swapped, 2);
  }
  if (size % 2 != 0) out.put(static_cast<char>(bytes[size - 1]));
  return size;
}

std::uint32_t DictionaryEntry::WriteValue(std::ostream& out, bool binary, const std::int32_t* selector) const {
  if (!binary) {
    for (std::uint32_t i = 0; i < value.Length(); ++i) {
      const char16_t unit = value.Data()[i];
      switch (unit) {
        case u'\n': PutUnit(out, u'\\'); PutUnit(out, u'n'); break;
        case u'\r': PutUnit(out, u'\\'); PutUnit(out, u'r'); break;
        case u'"': PutUnit(out, u'\\'); PutUnit(out, u'"'); break;
        default: PutUnit(out, unit); break;
      }
    }
    PutUnit(out, u'"');
    PutUnit(out, u'\r');
    PutUnit(out, u'\n');
    return 0;
  }
  if (selector == nullptr) {
    if (!value.IsEmpty()) out.write(reinterpret_cast<const char*>(value.Data()), value.ByteLength());
    return value.ByteLength();
  }
  const std::uint32_t size = MultiByteSize(value.Data(), value.Length(), selector);
  std::vector<char> converted(size);
  ToMultiByte(value.Data(), value.Length(), converted.data(), size, selector);
  const std::uint32_t written = size - 1;  // all but the terminator
  out.write(converted.data(), written);
  return written;
}

}  // namespace quillon_private
