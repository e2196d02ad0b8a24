// Files and paths: the executable's folder, existence tests, folder listings and opening by UTF-16
// path. Paths are UTF-16 here and UTF-8 on disk; the separator is '/'.
#pragma once

#include <sys/stat.h>

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lingora::platform {

inline constexpr char16_t kPathSeparator = u'/';

// `folder` + "/" + `name`, always with exactly that one separator between them (an empty folder
// gives "/" + name). The one way service code joins path pieces.
[[nodiscard]] std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// True when JoinPath(folder, `name`) stays at `folder` or one entry inside it: `name` is not "." or
// "..", and holds no '/' and no NUL (where the path would end on disk). The empty name passes: it
// adds only the separator. Callers that must refuse more say so beside their call.
[[nodiscard]] bool IsFolderEntryName(std::string_view name) noexcept;
[[nodiscard]] bool IsFolderEntryName(std::u16string_view name) noexcept;

// The full path of the running executable (/proc/self/exe), or nullopt when it cannot be read.
[[nodiscard]] std::optional<std::u16string> ExecutablePath();

// Drops the last '/' and what follows it. False, with `path` unchanged, when it holds no '/'.
bool RemoveFileSpec(std::u16string& path);

// True when `path` names anything that exists (file or folder), following links.
[[nodiscard]] bool PathExists(const std::u16string& path);

struct FolderEntry {
  std::u16string name;  // decoded from UTF-8; ill-formed bytes become U+FFFD
  bool isFolder;        // through links; an entry that cannot be followed counts as a file
};

// Every entry of `folder`, "." and ".." included, sorted by the bytes of their on-disk names so the
// order never depends on the file system. nullopt when the folder cannot be listed.
[[nodiscard]] std::optional<std::vector<FolderEntry>> ListFolder(const std::u16string& folder);

// An open file descriptor (or none, below 0), closed when this object goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  ~FileDescriptor();
  [[nodiscard]] int Get() const noexcept { return fd; }
  // Hands the descriptor over: this object no longer closes it.
  [[nodiscard]] int Release() noexcept { return std::exchange(fd, -1); }

 private:
  int fd;
};

// Opens `nativePath` for reading and keeps it only when what was opened is a regular file, whose
// status `info` then receives. The open never waits, so a FIFO or device in the file's place is
// refused at once instead of blocking. Holds no descriptor when refused.
[[nodiscard]] FileDescriptor OpenRegularFile(const std::string& nativePath, struct stat& info);

// Opens a regular file for reading its bytes unchanged. Null when the file is missing, cannot be
// opened, or is not a regular file (a folder is refused, as on Windows; a FIFO, without waiting).
[[nodiscard]] std::unique_ptr<std::istream> OpenForReading(const std::u16string& path);

}  // namespace lingora::platform
