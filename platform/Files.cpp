#include "platform/Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "platform/TextCodec.h"

namespace lingora::platform {
namespace {

std::string ToNativePath(const std::u16string& path) {
  return Utf16ToUtf8(path, Utf8Mode::kReplace).value_or(std::string());
}

std::u16string FromNativeName(std::string_view name) {
  return Utf8ToUtf16(name, Utf8Mode::kReplace).value_or(std::u16string());
}

struct DirCloser {
  void operator()(DIR* dir) const noexcept { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

}  // namespace

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string joined;
  joined.reserve(folder.size() + 1 + name.size());
  joined.append(folder);
  joined.push_back(kPathSeparator);
  joined.append(name);
  return joined;
}

std::optional<std::u16string> ExecutablePath() {
  std::string buffer(4096, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return FromNativeName(buffer);
    }
    buffer.resize(buffer.size() * 2);  // readlink truncates silently: retry with more room
  }
}

bool RemoveFileSpec(std::u16string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::u16string::npos) return false;
  path.erase(slash);
  return true;
}

bool PathExists(const std::u16string& path) {
  struct stat info {};
  return stat(ToNativePath(path).c_str(), &info) == 0;
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::u16string& folder) {
  const std::string nativeFolder = ToNativePath(folder);
  DirHandle dir(opendir(nativeFolder.c_str()));
  if (dir == nullptr) return std::nullopt;

  std::vector<std::pair<std::string, bool>> found;
  while (const dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    struct stat info {};
    const std::string full = nativeFolder + '/' + name;
    const bool isFolder = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    found.emplace_back(std::move(name), isFolder);
  }
  std::sort(found.begin(), found.end());  // std::string compares as unsigned bytes

  std::vector<FolderEntry> entries;
  entries.reserve(found.size());
  for (const auto& [name, isFolder] : found) entries.push_back({FromNativeName(name), isFolder});
  return entries;
}

std::unique_ptr<std::istream> OpenForReading(const std::u16string& path) {
  const std::string nativePath = ToNativePath(path);
  // Linux opens folders for reading; Windows does not, and callers rely on that refusal.
  struct stat info {};
  if (stat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  auto stream = std::make_unique<std::ifstream>(nativePath, std::ios::in | std::ios::binary);
  if (!stream->is_open()) return nullptr;
  return stream;
}

}  // namespace lingora::platform
