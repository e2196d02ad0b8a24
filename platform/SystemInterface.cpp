#include "platform/SystemInterface.h"

#include <cstdlib>

#include "platform/LanguageSettings.h"
#include "platform/Registry.h"
#include "platform/SystemLocales.h"

namespace lingora::platform {
namespace {

const char* GetEnvironmentDefault(const char* name) { return name == nullptr ? nullptr : std::getenv(name); }

constexpr SystemInterface kDefaults{
    GetEnvironmentDefault,
    UserDefaultUILanguage,
    UserDefaultLangId,
    UserPreferredUILanguages,
    OpenCurrentUserKey,
    QueryRegistryValue,
    EnumerateSystemLocales,
    LocaleInfoA,
};

SystemInterface current = kDefaults;

}  // namespace

const SystemInterface& DefaultSystemInterface() noexcept { return kDefaults; }

const SystemInterface& System() noexcept { return current; }

SystemInterface SetSystemInterface(const SystemInterface& replacement) noexcept {
  const SystemInterface previous = current;
  current = replacement;
  return previous;
}

}  // namespace lingora::platform
