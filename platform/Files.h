// Files and paths: the executable's folder, existence tests, folder listings and opening by UTF-16
// path. Paths are UTF-16 here and UTF-8 on disk; the separator is '/'.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lingora::platform {

inline constexpr char16_t kPathSeparator = u'/';

// `folder` + "/" + `name`, always with exactly that one separator between them (an empty folder
// gives "/" + name). The one way service code joins path pieces.
[[nodiscard]] std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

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

// Opens a regular file for reading its bytes unchanged. Null when the file is missing, cannot be
// opened, or is not a regular file (a folder is refused, as on Windows).
[[nodiscard]] std::unique_ptr<std::istream> OpenForReading(const std::u16string& path);

}  // namespace lingora::platform
