#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>

#include <algorithm>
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

// Reads a descriptor's bytes unchanged, through the same buffered reading as std::ifstream.
class DescriptorStream final : public std::istream {
 public:
  // Takes `fd` over: the buffer closes it, or this constructor does when no buffer could take it.
  explicit DescriptorStream(int fd)
      : std::istream(nullptr), buffer(fd, std::ios::in | std::ios::binary) {
    if (!buffer.is_open()) ::close(fd);
    rdbuf(&buffer);
  }
  [[nodiscard]] bool IsOpen() const { return buffer.is_open(); }

 private:
  __gnu_cxx::stdio_filebuf<char> buffer;
};

template <typename Char>
bool IsEntryName(std::basic_string_view<Char> name) noexcept {
  if (!name.empty() && name.size() <= 2 && name.find_first_not_of(Char('.')) == name.npos) {
    return false;
  }
  constexpr Char kEnds[] = {Char('/'), Char('\0')};
  return name.find_first_of(kEnds, 0, 2) == name.npos;
}

}  // namespace

bool IsFolderEntryName(std::string_view name) noexcept { return IsEntryName(name); }

bool IsFolderEntryName(std::u16string_view name) noexcept { return IsEntryName(name); }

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

FileDescriptor::~FileDescriptor() {
  if (fd >= 0) ::close(fd);
}

FileDescriptor OpenRegularFile(const std::string& nativePath, struct stat& info) {
  FileDescriptor file(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0) return file;
  // The check is made on what was opened, so nothing can be swapped in between. Linux opens
  // folders for reading; Windows does not, and callers rely on that refusal.
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileDescriptor(-1);
  // A file system that honours the flag on regular files must not cut reads short.
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags >= 0) (void)::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

std::unique_ptr<std::istream> OpenForReading(const std::u16string& path) {
  struct stat info {};
  FileDescriptor file = OpenRegularFile(ToNativePath(path), info);
  if (file.Get() < 0) return nullptr;
  // The stream is allocated before the descriptor is handed over, so a failed allocation closes it.
  std::unique_ptr<DescriptorStream> stream(new DescriptorStream(file.Release()));
  if (!stream->IsOpen()) return nullptr;
  return stream;
}

}  // namespace lingora::platform
