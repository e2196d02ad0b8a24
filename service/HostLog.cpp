#include "service/HostLog.h"

namespace lingora {
namespace {

// Null at load; set by every successful initialize; finalize leaves it alone.
LingoraLogCallback registeredCallback = nullptr;

}  // namespace

void SetLogCallback(LingoraLogCallback callback) noexcept { registeredCallback = callback; }

void LogLine(LogLevel level, const char16_t* module, const char16_t* message,
             const char16_t* argument) noexcept {
  const LingoraLogCallback callback = registeredCallback;
  if (callback == nullptr) return;
  const auto numericLevel = static_cast<std::int32_t>(level);
  if (argument != nullptr) {
    callback(numericLevel, u"Lingora", module, u"", u"", message, argument);
  } else {
    callback(numericLevel, u"Lingora", module, u"", u"", message);
  }
}

}  // namespace lingora
