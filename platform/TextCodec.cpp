#include "platform/TextCodec.h"

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>  // SSE2, which every x86-64 processor has

namespace lingora::platform {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

thread_local std::uint32_t lastError = kErrorSuccess;

// ---------------------------------------------------------------------------------------------
// UTF-8 lead bytes

// Per lead byte: the length of the sequence it starts (0: cannot start one) and the range its
// second byte must fall in. The narrow rows do every range check UTF-8 needs.
struct LeadInfo {
  std::uint8_t length;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
};

constexpr LeadInfo ClassifyLead(unsigned byte) noexcept {
  if (byte < 0x80) return {1, 0, 0};
  if (byte < 0xC2) return {0, 0, 0};               // continuation bytes, overlong C0/C1
  if (byte < 0xE0) return {2, 0x80, 0xBF};         // 110xxxxx 10xxxxxx
  if (byte == 0xE0) return {3, 0xA0, 0xBF};        // no overlong 3-byte forms
  if (byte == 0xED) return {3, 0x80, 0x9F};        // no encoded surrogates
  if (byte < 0xF0) return {3, 0x80, 0xBF};         // 1110xxxx 10xxxxxx 10xxxxxx
  if (byte == 0xF0) return {4, 0x90, 0xBF};        // no overlong 4-byte forms
  if (byte < 0xF4) return {4, 0x80, 0xBF};         // 11110xxx 10xxxxxx 10xxxxxx 10xxxxxx
  if (byte == 0xF4) return {4, 0x80, 0x8F};        // nothing above U+10FFFF
  return {0, 0, 0};                                // F5..FF never occur
}

constexpr std::array<LeadInfo, 256> kLeadTable = [] {
  std::array<LeadInfo, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) table[byte] = ClassifyLead(byte);
  return table;
}();

// Which UTF-8 the decoder accepts: plain UTF-8, or WTF-8, which adds the surrogate forms ED A0..BF.
enum class Utf8Flavor { kUnicode, kWtf8 };

// One decoded character, or the length of the maximal ill-formed subsequence when !valid.
struct Utf8Step {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};

Utf8Step DecodeUtf8Step(const unsigned char* bytes, std::size_t available, Utf8Flavor flavor) noexcept {
  const unsigned char lead = bytes[0];
  const LeadInfo info = kLeadTable[lead];
  if (info.length == 1) return {lead, 1, true};
  if (info.length == 0) return {0, 1, false};

  unsigned low = info.secondLow;
  unsigned high = (lead == 0xED && flavor == Utf8Flavor::kWtf8) ? 0xBFu : info.secondHigh;
  char32_t codePoint = lead & (0x7Fu >> info.length);
  for (std::size_t i = 1; i < info.length; ++i) {
    // The bytes seen so far form the maximal ill-formed subsequence: the byte that broke it
    // starts the next step.
    if (i >= available || bytes[i] < low || bytes[i] > high) return {0, i, false};
    codePoint = (codePoint << 6) | (bytes[i] & 0b0011'1111u);
    low = 0x80;
    high = 0xBF;
  }
  return {codePoint, info.length, true};
}

// ---------------------------------------------------------------------------------------------
// UTF-16 input

enum class SurrogatePolicy { kReplace, kReject };

constexpr SurrogatePolicy PolicyFor(Utf8Mode mode) noexcept {
  return mode == Utf8Mode::kStrict ? SurrogatePolicy::kReject : SurrogatePolicy::kReplace;
}

struct Utf16Step {
  char32_t codePoint;  // a lone surrogate's own unit value when lone
  std::size_t length;
  bool lone;
};

constexpr bool IsHighSurrogate(char32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

Utf16Step DecodeUtf16Step(const char16_t* units, std::size_t available) noexcept {
  const char32_t first = units[0];
  if (IsHighSurrogate(first) && available > 1 && IsLowSurrogate(units[1])) {
    return {0x10000 + ((first - 0xD800) << 10) + (char32_t{units[1]} - 0xDC00), 2, false};
  }
  return {first, 1, IsHighSurrogate(first) || IsLowSurrogate(first)};
}

// ---------------------------------------------------------------------------------------------
// Encoders: one character into a small buffer, returning the number of units.

std::size_t EncodeUtf16(char32_t codePoint, char16_t* out) noexcept {
  if (codePoint < 0x10000) {
    out[0] = static_cast<char16_t>(codePoint);
    return 1;
  }
  const char32_t offset = codePoint - 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
  return 2;
}

// Surrogate code points come out in their three-byte form, which is what WTF-8 wants.
std::size_t EncodeUtf8(char32_t codePoint, char* out) noexcept {
  if (codePoint < 0x80) {  // 0xxxxxxx
    out[0] = static_cast<char>(codePoint);
    return 1;
  }
  if (codePoint < 0x800) {  // 110xxxxx 10xxxxxx
    out[0] = static_cast<char>(0b1100'0000 | (codePoint >> 6));
    out[1] = static_cast<char>(0b1000'0000 | (codePoint & 0x3F));
    return 2;
  }
  if (codePoint < 0x10000) {  // 1110xxxx 10xxxxxx 10xxxxxx
    out[0] = static_cast<char>(0b1110'0000 | (codePoint >> 12));
    out[1] = static_cast<char>(0b1000'0000 | ((codePoint >> 6) & 0x3F));
    out[2] = static_cast<char>(0b1000'0000 | (codePoint & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0b1111'0000 | (codePoint >> 18));  // 11110xxx 10xxxxxx x3
  out[1] = static_cast<char>(0b1000'0000 | ((codePoint >> 12) & 0x3F));
  out[2] = static_cast<char>(0b1000'0000 | ((codePoint >> 6) & 0x3F));
  out[3] = static_cast<char>(0b1000'0000 | (codePoint & 0x3F));
  return 4;
}

// ---------------------------------------------------------------------------------------------
// Windows-1252

// 0x80..0x9F; the five bytes Windows-1252 leaves unassigned map to the C1 unit of the same value.
constexpr std::array<char16_t, 32> kAnsi1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

constexpr std::array<char16_t, 256> kAnsi1252ToUnit = [] {
  std::array<char16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte] = (byte >= 0x80 && byte < 0xA0) ? kAnsi1252High[byte - 0x80] : static_cast<char16_t>(byte);
  }
  return table;
}();

// The inverse: every unit below 0x100 except the C1 units 1252 reassigns maps to itself; the 27
// units of the 0x80..0x9F row come from the table; everything else has no byte.
constexpr char kNoAnsiByte = '?';

char UnitToAnsi1252(char16_t unit) noexcept {
  if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100)) return static_cast<char>(unit);
  for (std::size_t i = 0; i < kAnsi1252High.size(); ++i) {
    if (kAnsi1252High[i] == unit) return static_cast<char>(0x80 + i);
  }
  return kNoAnsiByte;
}

// ---------------------------------------------------------------------------------------------
// Sinks: the conversion loops run once to count and once to fill, or straight into a string.

template <typename Unit>
class CountSink {
 public:
  bool Put(const Unit*, std::size_t count) noexcept {
    size += count;
    return true;
  }
  std::size_t Size() const noexcept { return size; }

 private:
  std::size_t size = 0;
};

template <typename Unit>
class BufferSink {
 public:
  BufferSink(Unit* out, std::size_t capacity) noexcept : out(out), capacity(capacity) {}
  // A character that does not fit whole is not written: the buffer keeps whole characters only.
  bool Put(const Unit* units, std::size_t count) noexcept {
    if (capacity - size < count) return false;
    for (std::size_t i = 0; i < count; ++i) out[size + i] = units[i];
    size += count;
    return true;
  }
  std::size_t Size() const noexcept { return size; }

 private:
  Unit* out;
  std::size_t capacity;
  std::size_t size = 0;
};

template <typename Unit>
class StringSink {
 public:
  explicit StringSink(std::basic_string<Unit>& text) noexcept : text(text) {}
  bool Put(const Unit* units, std::size_t count) {
    text.append(units, count);
    return true;
  }

 private:
  std::basic_string<Unit>& text;
};

enum class Outcome { kDone, kIllFormed, kFull };

// The one UTF-8 decode loop. Strict mode stops at the first ill-formed subsequence; otherwise each
// becomes one U+FFFD.
template <typename Sink>
Outcome DecodeUtf8(std::string_view bytes, bool strict, Sink& sink) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  char16_t units[2];
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = DecodeUtf8Step(data + i, bytes.size() - i, Utf8Flavor::kUnicode);
    if (!step.valid && strict) return Outcome::kIllFormed;
    i += step.length;
    if (!sink.Put(units, EncodeUtf16(step.valid ? step.codePoint : kReplacementCharacter, units))) {
      return Outcome::kFull;
    }
  }
  return Outcome::kDone;
}

template <typename Sink>
Outcome EncodeUtf8(std::u16string_view text, SurrogatePolicy policy, Sink& sink) {
  char bytes[4];
  for (std::size_t i = 0; i < text.size();) {
    const Utf16Step step = DecodeUtf16Step(text.data() + i, text.size() - i);
    char32_t codePoint = step.codePoint;
    if (step.lone && policy == SurrogatePolicy::kReject) return Outcome::kIllFormed;
    if (step.lone && policy == SurrogatePolicy::kReplace) codePoint = kReplacementCharacter;
    i += step.length;
    if (!sink.Put(bytes, EncodeUtf8(codePoint, bytes))) return Outcome::kFull;
  }
  return Outcome::kDone;
}

template <typename Sink>
Outcome DecodeAnsi1252(std::string_view bytes, Sink& sink) {
  for (const char byte : bytes) {
    const char16_t unit = kAnsi1252ToUnit[static_cast<unsigned char>(byte)];
    if (!sink.Put(&unit, 1)) return Outcome::kFull;
  }
  return Outcome::kDone;
}

template <typename Sink>
Outcome EncodeAnsi1252(std::u16string_view text, Sink& sink) {
  for (const char16_t unit : text) {
    const char byte = UnitToAnsi1252(unit);
    if (!sink.Put(&byte, 1)) return Outcome::kFull;
  }
  return Outcome::kDone;
}

// The Windows calling shape around a conversion `Run(input, sink)`: validate, count or fill, and
// turn the outcome into a result plus LastError.
template <typename In, typename Out, typename Run>
int RunWindowsShaped(const In* source, int length, Out* out, int capacity, Run run) noexcept {
  if (source == nullptr || length == 0 || length < -1 || capacity < 0 ||
      (out == nullptr && capacity != 0)) {
    lastError = kErrorInvalidParameter;
    return 0;
  }
  // -1: NUL-terminated, and the NUL is converted with the rest.
  const std::size_t size =
      length == -1 ? std::char_traits<In>::length(source) + 1 : static_cast<std::size_t>(length);
  const std::basic_string_view<In> input(source, size);

  Outcome outcome;
  std::size_t written;
  if (capacity == 0) {
    CountSink<Out> sink;
    outcome = run(input, sink);
    written = sink.Size();
  } else {
    BufferSink<Out> sink(out, static_cast<std::size_t>(capacity));
    outcome = run(input, sink);
    written = sink.Size();
  }
  switch (outcome) {
    case Outcome::kIllFormed:
      lastError = kErrorNoUnicodeTranslation;
      return 0;
    case Outcome::kFull:
      lastError = kErrorInsufficientBuffer;
      return 0;
    case Outcome::kDone:
      break;
  }
  if (written > static_cast<std::size_t>(INT_MAX)) {
    lastError = kErrorInvalidParameter;
    return 0;
  }
  return static_cast<int>(written);
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes, Utf8Mode mode) {
  std::u16string text;
  text.reserve(bytes.size());  // never more units than bytes
  StringSink<char16_t> sink(text);
  if (DecodeUtf8(bytes, mode == Utf8Mode::kStrict, sink) != Outcome::kDone) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view units, Utf8Mode mode) {
  std::string text;
  text.reserve(units.size());
  StringSink<char> sink(text);
  if (EncodeUtf8(units, PolicyFor(mode), sink) != Outcome::kDone) return std::nullopt;
  return text;
}

namespace {

// The WTF-8 crossing carries whole XML documents, so it writes straight into a buffer sized once and
// moves ASCII, most of a document, 16 bytes at a time: a chunk that is all ASCII is copied whole,
// and in any other the leading ASCII units are kept and the first other character is decoded on
// its own. The loops keep their positions in local pointers: written through a char*, a position
// kept anywhere else would be reloaded after every byte.
constexpr std::size_t kChunkBytes = 16;
template <typename Unit>
constexpr std::ptrdiff_t kUnitsPerChunk = kChunkBytes / sizeof(Unit);

// Masks over the bytes of a chunk: a unit that passes sets the bits of all its bytes.
template <typename Unit>
std::size_t UnitOfLowestBit(std::uint32_t mask) noexcept {
  return static_cast<std::size_t>(std::countr_zero(mask)) / sizeof(Unit);
}

inline __m128i LoadChunk(const void* units) noexcept {
  return _mm_loadu_si128(static_cast<const __m128i*>(units));
}

// The units of the chunk at `units` that are 0x80 or above.
inline std::uint32_t NotAsciiMask(const unsigned char* units) noexcept {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(LoadChunk(units)));
}
inline std::uint32_t NotAsciiMask(const char16_t* units) noexcept {
  const __m128i high = _mm_and_si128(LoadChunk(units), _mm_set1_epi16(static_cast<short>(0xFF80)));
  return ~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128()))) & 0xFFFFu;
}
// The units of the chunk at `units` that are 0.
inline std::uint32_t NulMask(const char16_t* units) noexcept {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(LoadChunk(units), _mm_setzero_si128())));
}

// Copies the whole chunk; only its leading ASCII units are kept, the rest is written over next.
inline void CopyChunk(const unsigned char* in, char16_t* out) noexcept {
  const __m128i bytes = LoadChunk(in);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
}
inline void CopyChunk(const char16_t* in, char* out) noexcept {
  const __m128i units = LoadChunk(in);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
}

constexpr bool IsContinuation(unsigned byte) noexcept { return (byte & 0xC0u) == 0x80u; }

std::size_t Wtf8Length(std::u16string_view units) noexcept {
  const char16_t* in = units.data();
  const char16_t* const end = in + units.size();
  std::size_t size = 0;
  while (in != end) {
    if (end - in >= kUnitsPerChunk<char16_t>) {
      const std::uint32_t mask = NotAsciiMask(in);
      const std::size_t ascii = mask == 0 ? kUnitsPerChunk<char16_t> : UnitOfLowestBit<char16_t>(mask);
      size += ascii;
      in += ascii;
      if (mask == 0) continue;
    }
    const char16_t unit = *in++;
    if (unit < 0x80) {
      size += 1;
    } else if (unit < 0x800) {
      size += 2;
    } else if (IsHighSurrogate(unit) && in != end && IsLowSurrogate(*in)) {
      size += 4;
      ++in;
    } else {
      size += 3;  // the rest of the BMP, and a lone surrogate in its own three-byte form
    }
  }
  return size;
}

// Returns the number of bytes written.
std::size_t EncodeWtf8(std::u16string_view units, char* const start) noexcept {
  const char16_t* in = units.data();
  const char16_t* const end = in + units.size();
  char* out = start;
  while (in != end) {
    if (end - in >= kUnitsPerChunk<char16_t>) {
      // The output has room for the whole chunk: every unit still to come gives at least one byte.
      const std::uint32_t mask = NotAsciiMask(in);
      const std::size_t ascii = mask == 0 ? kUnitsPerChunk<char16_t> : UnitOfLowestBit<char16_t>(mask);
      CopyChunk(in, out);
      in += ascii;
      out += ascii;
      if (mask == 0) continue;
    }
    const char32_t unit = *in;
    if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
      ++in;
    } else if (unit < 0x800) {
      out[0] = static_cast<char>(0xC0 | (unit >> 6));
      out[1] = static_cast<char>(0x80 | (unit & 0x3F));
      out += 2;
      ++in;
    } else {
      const Utf16Step step = DecodeUtf16Step(in, static_cast<std::size_t>(end - in));
      out += EncodeUtf8(step.codePoint, out);
      in += step.length;
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

std::string Utf16ToWtf8(std::u16string_view units) {
  std::string text(Wtf8Length(units), '\0');
  EncodeWtf8(units, text.data());
  return text;
}

void Utf16ToWtf8(std::u16string_view units, std::string& bytes) {
  // One pass: room for the longest form (three bytes a unit), then cut to what was written. The
  // storage is the caller's to keep, so the slack costs nothing the next time.
  bytes.resize(units.size() * 3);
  bytes.resize(EncodeWtf8(units, bytes.data()));
}

std::u16string Wtf8ToUtf16(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');  // never more units than bytes
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = in + bytes.size();
  char16_t* out = text.data();
  while (in != end) {
    if (end - in >= kUnitsPerChunk<unsigned char>) {
      // The output has room for the whole chunk: it has a unit for every byte still to come.
      const std::uint32_t mask = NotAsciiMask(in);
      const std::size_t ascii = mask == 0 ? kUnitsPerChunk<unsigned char> : UnitOfLowestBit<unsigned char>(mask);
      CopyChunk(in, out);
      in += ascii;
      out += ascii;
      if (mask == 0) continue;
    }
    const unsigned lead = *in;
    const std::ptrdiff_t available = end - in;
    if (lead < 0x80) {
      *out++ = static_cast<char16_t>(lead);
      ++in;
    } else if (lead >= 0xC2 && lead < 0xE0 && available >= 2 && IsContinuation(in[1])) {
      *out++ = static_cast<char16_t>(((lead & 0x1Fu) << 6) | (in[1] & 0x3Fu));
      in += 2;
    } else if (lead > 0xE0 && lead < 0xF0 && available >= 3 && IsContinuation(in[1]) && IsContinuation(in[2])) {
      // E0 restricts its second byte and is left to the full step; in WTF-8, ED does not.
      *out++ = static_cast<char16_t>(((lead & 0x0Fu) << 12) | ((in[1] & 0x3Fu) << 6) | (in[2] & 0x3Fu));
      in += 3;
    } else {
      const Utf8Step step = DecodeUtf8Step(in, static_cast<std::size_t>(available), Utf8Flavor::kWtf8);
      out += EncodeUtf16(step.valid ? step.codePoint : kReplacementCharacter, out);
      in += step.length;
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

std::size_t FirstNul(std::u16string_view units) noexcept {
  const char16_t* const begin = units.data();
  const char16_t* const end = begin + units.size();
  const char16_t* in = begin;
  for (; end - in >= kUnitsPerChunk<char16_t>; in += kUnitsPerChunk<char16_t>) {
    const std::uint32_t mask = NulMask(in);
    if (mask != 0) return static_cast<std::size_t>(in - begin) + UnitOfLowestBit<char16_t>(mask);
  }
  for (; in != end; ++in) {
    if (*in == u'\0') break;
  }
  return static_cast<std::size_t>(in - begin);
}

bool IsWellFormedUtf8(std::string_view bytes) noexcept {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = in + bytes.size();
  while (in != end) {
    if (end - in >= kUnitsPerChunk<unsigned char>) {
      const std::uint32_t mask = NotAsciiMask(in);
      in += mask == 0 ? kUnitsPerChunk<unsigned char> : UnitOfLowestBit<unsigned char>(mask);
      if (mask == 0) continue;
    }
    const Utf8Step step = DecodeUtf8Step(in, static_cast<std::size_t>(end - in), Utf8Flavor::kUnicode);
    if (!step.valid) return false;
    in += step.length;
  }
  return true;
}

int MultiByteToWideChar(std::uint32_t codePage, Utf8Mode mode, const char* source, int length,
                        char16_t* out, int capacity) noexcept {
  return RunWindowsShaped(source, length, out, capacity, [&](std::string_view input, auto& sink) {
    if (codePage == kCodePageUtf8) return DecodeUtf8(input, mode == Utf8Mode::kStrict, sink);
    return DecodeAnsi1252(input, sink);
  });
}

int WideCharToMultiByte(std::uint32_t codePage, Utf8Mode mode, const char16_t* source, int length,
                        char* out, int capacity) noexcept {
  return RunWindowsShaped(source, length, out, capacity, [&](std::u16string_view input, auto& sink) {
    if (codePage != kCodePageUtf8) return EncodeAnsi1252(input, sink);
    return EncodeUtf8(input, PolicyFor(mode), sink);
  });
}

std::uint32_t LastError() noexcept { return lastError; }

}  // namespace lingora::platform
