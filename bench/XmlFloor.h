// The XML work of one "LocalizeData" request that no implementation can avoid, done with pugixml
// alone: parse the payload, and build and serialise a reply with one data element per key. No
// dictionary, no XPath and no UTF-16 crossing: whatever the library spends beyond this is its own.
#pragma once

#include <string>
#include <vector>

namespace lingora::bench {

// The reply for `payload` (UTF-8), giving the i-th data element the i-th of `values` (UTF-8). For
// keys and values without characters that XML escapes, it is the library's reply in UTF-8.
[[nodiscard]] std::string FloorReply(const std::string& payload,
                                     const std::vector<std::string>& values);

}  // namespace lingora::bench
