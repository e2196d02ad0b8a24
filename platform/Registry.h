// The current user's registry hive as files: the defaults behind System().regOpenCurrentUserKey
// and System().regQueryValue.
//
// Key "Software\A\B" is the folder $XDG_CONFIG_HOME/A/B ($HOME/.config/A/B when XDG_CONFIG_HOME is
// unset, empty or not absolute); a value is the regular file of that name in that folder, and its
// bytes are the value's data. A value file larger than 1 MiB (kMaxRegistryValueBytes) is refused:
// a preference is a few names, and a stray file must not size memory. Nothing here writes. The
// folder is worked out afresh at every open, from System().getEnvironment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SystemInterface.h"

namespace lingora::platform {

// Values above this size are refused (kStatusInvalidData), as the registry's standard format
// refuses them: the file is outside input and must not size an allocation on its own say-so.
inline constexpr std::uint32_t kMaxRegistryValueBytes = 1024 * 1024;

// The user's configuration folder, or nullopt when neither XDG_CONFIG_HOME nor HOME gives one.
[[nodiscard]] std::optional<std::string> UserConfigFolder();

// Opens `subKey`: "Software" (any case) followed by "\"-separated names. kStatusFileNotFound, with
// `key` unchanged, for any other key, an empty, "." or ".." name, a name holding "/", text that is
// not valid UTF-16, no configuration folder, or a folder that does not exist.
std::int32_t OpenCurrentUserKey(std::u16string_view subKey, RegistryKey& key);

// Reads the value `valueName` of `key` as SystemInterface::regQueryValue describes.
// kStatusInvalidParameter for a null `size`; kStatusFileNotFound for a missing, unnamed, or
// non-regular file or a name that is not one path component; kStatusInvalidData for a file larger
// than kMaxRegistryValueBytes or one that cannot be read.
std::int32_t QueryRegistryValue(const RegistryKey& key, const char* valueName, std::uint8_t* data,
                                std::uint32_t* size);

}  // namespace lingora::platform
