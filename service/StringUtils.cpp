#include "service/StringUtils.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/TextCodec.h"

namespace lingora {
namespace {

struct FreeDeleter {
  void operator()(void* block) const noexcept { std::free(block); }
};

template <typename Unit>
using MallocBuffer = std::unique_ptr<Unit[], FreeDeleter>;

// n + 1 units from malloc, the byte count computed in 64 bits. Throws std::bad_alloc when memory has
// run out: an output silently left as it was would let a caller cache a wrong answer (a locale
// folder name read as "") for the rest of the process.
template <typename Unit>
MallocBuffer<Unit> AllocateUnits(int n) {
  const std::uint64_t bytes = (static_cast<std::uint64_t>(n) + 1) * sizeof(Unit);
  MallocBuffer<Unit> buffer(static_cast<Unit*>(std::malloc(static_cast<std::size_t>(bytes))));
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

}  // namespace

void StringUtils::ConvertNativeToUTF8(const std::u16string& text, std::string& output) {
  using platform::kCodePageUtf8;
  using platform::Utf8Mode;
  // Length -1: up to the first NUL, which is counted and converted too.
  const int n = platform::WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return;  // the count includes the NUL, so 0 can only mean failure
  const MallocBuffer<char> buffer = AllocateUnits<char>(n);
  if (platform::WideCharToMultiByte(kCodePageUtf8, Utf8Mode::kReplace, text.c_str(), -1, buffer.get(), n + 1) <= 0) {
    return;
  }
  buffer[n] = '\0';
  output.assign(buffer.get());
}

void StringUtils::ConvertUTF8ToNative(const char* text, std::u16string& output) {
  using platform::kCodePageUtf8;
  using platform::Utf8Mode;
  const int n = platform::MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, text, -1, nullptr, 0);
  // Also guards the fill: a capacity of 0 there would be a second size query, not a conversion.
  if (n <= 0) return;
  const MallocBuffer<char16_t> buffer = AllocateUnits<char16_t>(n);
  if (platform::MultiByteToWideChar(kCodePageUtf8, Utf8Mode::kReplace, text, -1, buffer.get(), n) <= 0) return;
  buffer[n] = u'\0';
  output.assign(buffer.get());
}

}  // namespace lingora
