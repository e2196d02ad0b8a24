// Request texts that become part of a path must each stay one component of it.
#pragma once

#include <string_view>

#include "platform/Files.h"

namespace lingora {

// A folder entry's name (not "." or "..", no "/" or NUL) that holds no "\" either: a request must
// name the same path here as on Windows, where "\" separates too. The empty text is a component.
[[nodiscard]] inline bool IsSinglePathComponent(std::u16string_view text) noexcept {
  return platform::IsFolderEntryName(text) && text.find(u'\\') == std::u16string_view::npos;
}

}  // namespace lingora
