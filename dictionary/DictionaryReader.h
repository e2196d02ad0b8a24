// Line readers for text dictionaries: one entry per line, in UTF-8 or in UTF-16 of either byte order.
//
// DictionaryReader::Create picks the reader from the file's first two bytes:
//   FF FE          UnicodeReader          UTF-16, least significant byte first
//   FE FF          ByteSwapUnicodeReader  UTF-16, most significant byte first
//   anything else  UTF8Reader             UTF-8 (with or without EF BB BF)
// Every reader reads the stream from wherever it stands; the loader seeks back to offset 0 before the
// first ReadLine, so all three see the file from its first byte.
//
// A byte-order mark (U+FEFF as the very first unit the reader produces) is never part of the first line:
// a file saved with a mark keeps its first entry. The line still counts as begun, so in UTF-16 a 0 unit
// right after the mark ends only that (empty) line. A mark anywhere else is ordinary text.
//
// Line ends and NULs differ by reader:
//   UTF-16  LF, CR, U+2028 and U+2029 each end a line (so CR LF gives a line and then an empty one).
//           A 0 unit ends the line like a line end; as the first unit of a line it ends the input.
//           Units are passed on as stored (surrogates unchecked). An odd last byte is dropped.
//   UTF-8   LF ends a line; one CR right before it (or at the very end of the file) is removed, any
//           other CR and U+2028/U+2029 are text. A 00 byte cuts its line: the rest up to the LF is
//           dropped. A line that is not strictly valid UTF-8 (invalid or cut sequences, overlong forms,
//           encoded surrogates, > U+10FFFF) is skipped, and reading goes on with the next line.
//
// Failure channel: ReadLine returns null at the end of the input; stream failures count as the end.
// std::bad_alloc (line buffer growth, line reads, decoding) passes to the caller.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace quillon_private {

class DictionaryReader {
 public:
  static constexpr std::uint64_t kInitialCapacity = 256;

  virtual ~DictionaryReader();
  DictionaryReader(const DictionaryReader&) = delete;
  DictionaryReader& operator=(const DictionaryReader&) = delete;

  // Reads up to two bytes from `input` (not null, at the file's start; not owned, must outlive the
  // reader) and returns the reader for them. A missing byte counts as FF for the first read that meets
  // the end and 00 after it, so an empty file gives FF 00 and is read as UTF-8. The UTF-16 readers
  // leave the stream after the two bytes; otherwise the stream is moved back to offset 0 (its end-of-file
  // state cleared first, so the seek takes effect on a short file).
  [[nodiscard]] static std::unique_ptr<DictionaryReader> Create(std::istream* input);

  // The next line, terminated by a 0 unit, without its line end. Owned by the reader and valid until
  // the next ReadLine or the reader's destruction. Null at the end of the input.
  virtual const char16_t* ReadLine() = 0;

  // Reads raw bytes one at a time. `count` holds the number wanted on entry (nothing is read for 0 or
  // less) and the number stored on return; reading stops early at the end of the stream.
  void ReadBytes(std::uint8_t* destination, std::int32_t* count);

  // Stores `unit` after the current line in the UTF-16 line buffer and counts it, growing the buffer
  // by half (256, 384, 576, 864, 1296, ...) when it is full. The buffer never shrinks.
  void Append(char16_t unit);

  // Units of the line that the last ReadLine returned, without its terminator.
  [[nodiscard]] std::uint64_t LineLength() const noexcept { return length; }

  // Size in units of the UTF-16 line buffer: one buffer serves every line of the file.
  [[nodiscard]] std::uint64_t Capacity() const noexcept { return capacity; }

 protected:
  explicit DictionaryReader(std::istream* input);

  // Writes a 0 unit after the current line (not counted in `length`) and returns the buffer.
  const char16_t* TerminateLine();

  std::istream* input;
  std::unique_ptr<char16_t[]> lineBuffer;
  std::uint64_t capacity = kInitialCapacity;
  std::uint64_t length = 0;  // also kept by the UTF-8 reader, for LineLength
  // True until the first unit of the file has been seen, so that a leading mark can be dropped.
  bool atFileStart = true;

 private:
  void Grow();
};

// UTF-16, least significant byte first.
class UnicodeReader : public DictionaryReader {
 public:
  explicit UnicodeReader(std::istream* input) : DictionaryReader(input) {}

  const char16_t* ReadLine() override;

  // Reads one unit into `unit`. True (end of input) when fewer than two bytes were left or the unit
  // is 0; `unit` then holds whatever was assembled (0 when nothing was read).
  virtual bool ReadChar(char16_t* unit);
};

// UTF-16, most significant byte first: every unit's two bytes are exchanged.
class ByteSwapUnicodeReader : public UnicodeReader {
 public:
  explicit ByteSwapUnicodeReader(std::istream* input) : UnicodeReader(input) {}

  bool ReadChar(char16_t* unit) override;
};

// UTF-8, decoded strictly; keeps the decoded line in its own string, not in the base's buffer.
class UTF8Reader : public DictionaryReader {
 public:
  explicit UTF8Reader(std::istream* input) : DictionaryReader(input) {}

  const char16_t* ReadLine() override;

 private:
  std::u16string currentLine;
  std::string lineBytes;  // kept between lines so its storage is reused
};

}  // namespace quillon_private
