// Items of the chained hash table: the abstract chain item, byte-run keys and dictionary entries.
//
// Keys are byte strings: no case folding, no normalisation. The table itself (1021 buckets, search
// cursor, Find/Insert/Remove) is ChainedTable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>

#include "dictionary/GlossanStringImpl.h"

namespace quillon_private {

// Anything that lives in a chain. A new or copied item is in no chain (`next` null).
class HashItem {
 public:
  HashItem() noexcept = default;
  HashItem(const HashItem&) noexcept : next(nullptr) {}
  HashItem& operator=(const HashItem&) = delete;

  // Writes the item back as dictionary text (UTF-16 units, least significant byte first) or as binary
  // data; returns the number of binary bytes written. `selector` as for the code-page layer.
  virtual std::uint32_t Write(std::ostream& out, bool binary, const std::int32_t* selector) const = 0;
  // The key alone; by default the whole item.
  virtual std::uint32_t WriteKey(std::ostream& out, bool binary, const std::int32_t* selector) const;
  // With a byte order code (0 asks for swapped units); by default the whole item, unswapped.
  virtual std::uint32_t WriteSwapped(std::ostream& out, bool binary, const std::int32_t* selector,
                                     std::uint32_t byteOrder) const;
  virtual ~HashItem() = default;
  // Bucket index below `modulus`.
  [[nodiscard]] virtual std::uint32_t Hash(std::uint32_t modulus) const = 0;
  [[nodiscard]] virtual bool Equals(const HashItem& other) const = 0;

  // The next item of the same chain; null at its end. Set by the chained table, which owns the
  // items of its chains.
  HashItem* next = nullptr;
};

// A key made of a run of bytes, either borrowed (the caller's bytes must outlive the key) or owned.
class ByteRunKey : public HashItem {
 public:
  // Length 0 gives null bytes and copies nothing. With `owns` the bytes are copied (std::bad_alloc).
  ByteRunKey(const void* bytes, std::uint32_t length, bool owns);
  // Always an owned copy, whatever the other key's flag.
  ByteRunKey(const ByteRunKey& other);
  ~ByteRunKey() override;

  // Binary: the key bytes, returning their number. Text: a double quote, each byte as one unit and
  // "=", returning 0. A key without bytes writes nothing.
  std::uint32_t Write(std::ostream& out, bool binary, const std::int32_t* selector) const override;
  // HashKeyBytes over the key bytes. Final, like Equals: the chained table's index relies on keys
  // being placed and compared by their bytes alone.
  [[nodiscard]] std::uint32_t Hash(std::uint32_t modulus) const final;
  // Equal lengths and equal bytes; false for an item that is not a key.
  [[nodiscard]] bool Equals(const HashItem& other) const final;

  [[nodiscard]] const std::uint8_t* Bytes() const noexcept { return bytes; }
  [[nodiscard]] std::uint32_t Length() const noexcept { return length; }
  // True when the key is exactly these `otherLength` bytes (`otherBytes` may be null for 0). Not
  // virtual: the table's index compares keys on every lookup.
  [[nodiscard]] bool HasBytes(const std::uint8_t* otherBytes, std::uint32_t otherLength) const noexcept {
    return otherLength == length && (length == 0 || std::memcmp(otherBytes, bytes, length) == 0);
  }
  [[nodiscard]] bool Owns() const noexcept { return owns; }

 protected:
  // An owned copy of `other`'s bytes in `storage` (room for other.Length() bytes), which belongs to
  // the object being made and is not freed with the key.
  ByteRunKey(const ByteRunKey& other, std::uint8_t* storage) noexcept;

 private:
  const std::uint8_t* bytes = nullptr;  // null when length is 0; allocated with new[] when owned
  std::uint32_t length = 0;
  bool owns = false;
  bool bytesAllocated = false;  // owned bytes of their own allocation, freed with the key
};

// One key (always owned) with its value. The loaders make entries on the heap (Make) and hand them
// on as std::unique_ptr; once linked into a chain, an entry belongs to the chained table until Remove
// hands it back or the table deletes it (ChainedTable.h).
class DictionaryEntry : public ByteRunKey {
 public:
  // Text dictionaries: the value is ExpandEscapes of the `count` units.
  DictionaryEntry(const ByteRunKey& key, const char16_t* units, std::uint32_t count);
  // Binary dictionaries: the value as read, never expanded.
  DictionaryEntry(const ByteRunKey& key, const GlossanStringImpl& value);

  // The same entries made with their key bytes in the entry's own allocation: one allocation fewer
  // for every entry that a loader makes. Throw std::bad_alloc.
  [[nodiscard]] static std::unique_ptr<DictionaryEntry> Make(const ByteRunKey& key, const char16_t* units,
                                                             std::uint32_t count);
  [[nodiscard]] static std::unique_ptr<DictionaryEntry> Make(const ByteRunKey& key, const GlossanStringImpl& value);

  // Every entry, also one of a derived class, is freed by these; Make's entries need them.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  [[nodiscard]] const GlossanStringImpl& Value() const noexcept { return value; }

  // Key, then WriteValue; returns the sum of the binary bytes.
  std::uint32_t Write(std::ostream& out, bool binary, const std::int32_t* selector) const override;
  // The key alone.
  std::uint32_t WriteKey(std::ostream& out, bool binary, const std::int32_t* selector) const override;
  // The value alone: binary with byte order code 0 writes every unit with its bytes exchanged (an odd
  // last byte as it is), anything else is WriteValue. Returns the binary bytes written.
  std::uint32_t WriteSwapped(std::ostream& out, bool binary, const std::int32_t* selector,
                             std::uint32_t byteOrder) const override;
  // Text: the units with LF, CR and '"' written as \n, \r and \", then '"', CR, LF; returns 0.
  // Binary without selector: the value's bytes. Binary with selector: the value in that code page,
  // without terminator (OVErrException from the conversion passes through). Returns the bytes written.
  std::uint32_t WriteValue(std::ostream& out, bool binary, const std::int32_t* selector) const;

 private:
  friend class ChainedTable;

  struct KeyInside {};  // the key bytes follow the entry in its allocation
  DictionaryEntry(KeyInside, const ByteRunKey& key, const char16_t* units, std::uint32_t count);
  DictionaryEntry(KeyInside, const ByteRunKey& key, const GlossanStringImpl& value);
  // Room for the entry and `keyBytes` bytes after it.
  static void* operator new(std::size_t size, KeyInside, std::uint32_t keyBytes);
  static void operator delete(void* block, KeyInside, std::uint32_t keyBytes) noexcept;
  // Where the key bytes of an entry under construction go; no member may be used before the base is
  // made, so this works on the address alone.
  [[nodiscard]] static std::uint8_t* KeyStorageOf(DictionaryEntry* entry) noexcept {
    return reinterpret_cast<std::uint8_t*>(entry) + sizeof(DictionaryEntry);
  }

  GlossanStringImpl value;
  // Kept by the chained table that links the entry: the item before it in its chain (null for the
  // head), so that unlinking and the search cursor need no walk.
  DictionaryEntry* before = nullptr;
};

}  // namespace quillon_private
