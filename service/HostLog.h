// The host's log callback and the one function every service line goes through.
#pragma once

#include <cstdint>

#include "include/lingora/host.h"

namespace lingora {

enum class LogLevel : std::int32_t { kTrace = 10, kInformation = 30, kError = 50 };

// Registers `callback` (null: no callback), replacing the one registered before.
void SetLogCallback(LingoraLogCallback callback) noexcept;

// Writes one line: component "Lingora", `module`, two empty strings, then `message`. When `argument`
// is given it follows the message as the value of its one "%s". With no callback registered nothing
// is formatted or called.
void LogLine(LogLevel level, const char16_t* module, const char16_t* message,
             const char16_t* argument = nullptr) noexcept;

}  // namespace lingora
