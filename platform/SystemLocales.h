// The supported locales and their facts, served from the built-in WindowsLocales() table: the
// defaults behind System().enumSystemLocales and System().getLocaleInfoA.
#pragma once

#include <cstdint>

#include "platform/SystemInterface.h"

namespace lingora::platform {

// EnumSystemLocalesW over the table: every row in ascending LCID order, each as 8 upper-case hex
// digits ("00000409", "00010437"), until `proc` returns false. Contract in SystemInterface.
bool EnumerateSystemLocales(EnumLocalesProc proc, std::uint32_t flags);

// GetLocaleInfoA for kLocaleIso639LangName, kLocaleIso3166CtryName and kLocaleDefaultAnsiCodePage
// (decimal text, "0" for Unicode-only locales). Contract in SystemInterface.
int LocaleInfoA(std::uint32_t lcid, std::uint32_t type, char* buffer, int size);

}  // namespace lingora::platform
