// Request texts that become part of a path must each stay one component of it.
#pragma once

#include <string_view>

namespace lingora {

// False for "." and "..", and for text holding "/" or "\" (a separator here or on Windows): such
// text would make a path leave its folder or reach below it. The empty text is a component.
[[nodiscard]] inline bool IsSinglePathComponent(std::u16string_view text) noexcept {
  if (text == u"." || text == u"..") return false;
  return text.find_first_of(u"/\\") == std::u16string_view::npos;
}

}  // namespace lingora
