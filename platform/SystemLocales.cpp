#include "platform/SystemLocales.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/WindowsLocaleTable.h"

namespace lingora::platform {

bool EnumerateSystemLocales(EnumLocalesProc proc, std::uint32_t flags) {
  if (proc == nullptr || (flags != kLcidInstalled && flags != kLcidSupported)) return false;
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  for (const WindowsLocale& row : WindowsLocales()) {
    std::array<char16_t, 9> text{};
    for (int i = 0; i < 8; ++i) text[static_cast<std::size_t>(i)] = static_cast<char16_t>(kHexDigits[(row.lcid >> (28 - 4 * i)) & 0xF]);
    if (!proc(text.data())) break;
  }
  return true;
}

int LocaleInfoA(std::uint32_t lcid, std::uint32_t type, char* buffer, int size) {
  const WindowsLocale* row = FindWindowsLocale(lcid);
  if (row == nullptr || size < 0) return 0;

  std::array<char, 8> number{};
  std::string_view text;
  switch (type) {
    case kLocaleIso639LangName: text = row->iso639; break;
    case kLocaleIso3166CtryName: text = row->iso3166; break;
    case kLocaleDefaultAnsiCodePage: {
      const auto written = std::to_chars(number.data(), number.data() + number.size(), row->ansiCodePage);
      text = std::string_view(number.data(), static_cast<std::size_t>(written.ptr - number.data()));
      break;
    }
    default: return 0;
  }

  const int needed = static_cast<int>(text.size()) + 1;  // table texts are a few characters
  if (size == 0) return needed;
  if (buffer == nullptr || size < needed) return 0;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return needed;
}

}  // namespace lingora::platform
