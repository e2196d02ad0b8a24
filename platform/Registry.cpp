#include "platform/Registry.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace lingora::platform {
namespace {

constexpr std::string_view kSoftwareKey = "software";

bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != lowerCase[i]) return false;
  }
  return true;
}

// One name of a key or a value may become one path component, and nothing else. An empty name
// (two "\" in a row, a key ending in "\") names no key or value.
bool IsSafeComponent(std::string_view name) { return !name.empty() && IsFolderEntryName(name); }

bool IsFolder(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads up to `capacity` bytes; the count read, or -1 on a read error.
long ReadUpTo(int fd, std::uint8_t* data, std::uint32_t capacity) {
  std::uint32_t total = 0;
  while (total < capacity) {
    const ssize_t got = ::read(fd, data + total, capacity - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    total += static_cast<std::uint32_t>(got);
  }
  return static_cast<long>(total);
}

}  // namespace

std::optional<std::string> UserConfigFolder() {
  const char* configHome = System().getEnvironment("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') return std::string(configHome);
  const char* home = System().getEnvironment("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::string(home) + "/.config";
}

std::int32_t OpenCurrentUserKey(std::u16string_view subKey, RegistryKey& key) {
  const std::optional<std::string> path = Utf16ToUtf8(subKey, Utf8Mode::kStrict);
  if (!path) return kStatusFileNotFound;
  std::optional<std::string> folder = UserConfigFolder();
  if (!folder) return kStatusFileNotFound;

  std::string_view rest = *path;
  bool first = true;
  while (true) {
    const std::size_t separator = rest.find('\\');
    const std::string_view name = rest.substr(0, separator);
    if (first) {
      if (!EqualsIgnoringAsciiCase(name, kSoftwareKey)) return kStatusFileNotFound;
      first = false;
    } else {
      if (!IsSafeComponent(name)) return kStatusFileNotFound;
      *folder += '/';
      *folder += name;
    }
    if (separator == std::string_view::npos) break;
    rest = rest.substr(separator + 1);
  }
  if (!IsFolder(*folder)) return kStatusFileNotFound;
  key.folder = std::move(*folder);
  return kStatusSuccess;
}

std::int32_t QueryRegistryValue(const RegistryKey& key, const char* valueName, std::uint8_t* data,
                                std::uint32_t* size) {
  if (size == nullptr) return kStatusInvalidParameter;
  if (valueName == nullptr || !IsSafeComponent(valueName)) return kStatusFileNotFound;
  const std::string path = key.folder + '/' + valueName;

  struct stat info{};
  const FileDescriptor file = OpenRegularFile(path, info);
  if (file.Get() < 0) return kStatusFileNotFound;
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > kMaxRegistryValueBytes) {
    return kStatusInvalidData;
  }
  const auto fileSize = static_cast<std::uint32_t>(info.st_size);
  if (data == nullptr) {
    *size = fileSize;
    return kStatusSuccess;
  }
  if (*size < fileSize) {
    *size = fileSize;
    return kStatusMoreData;
  }
  const long got = ReadUpTo(file.Get(), data, *size);
  if (got < 0) return kStatusInvalidData;
  *size = static_cast<std::uint32_t>(got);
  return kStatusSuccess;
}

}  // namespace lingora::platform
