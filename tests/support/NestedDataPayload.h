// A "LocalizeData" payload whose reply grows with the square of its size, for the tests and the
// benchmarks that show the reply's bound is applied while the reply is built.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/lingora-host/HostClient.h"

namespace lingora::test {

// `depth` + 1 data elements, each nested in the one before through the localize and localizeData
// elements that let every one of them match the query for keys. A key is its data element's first
// child printed as markup, so each key holds every key below it; the "=" at the bottom makes the
// rest of each key a default text, so every key has a value. `filler`, text of every nested
// localize element ahead of its localizeData, makes the keys longer. The request names the locale
// en_US.
inline std::u16string NestedDataPayload(const std::u16string& appletId,
                                        const std::u16string& folder, std::size_t depth,
                                        std::u16string_view filler = u"") {
  const std::u16string open = u"<localize>" + std::u16string(filler) + u"<localizeData><data>";
  constexpr std::u16string_view kClose = u"</data></localizeData></localize>";
  std::u16string payload = u"<localize><appletID>" + host::EscapeXml(appletId) +
                           u"</appletID><appletVersion>1.0</appletVersion><locale>en_US</locale>"
                           u"<path>" + host::EscapeXml(folder) + u"</path><localizeData><data>";
  payload.reserve(payload.size() + depth * (open.size() + kClose.size()) + 64);
  for (std::size_t i = 0; i < depth; ++i) payload += open;
  payload += u"k=v";
  for (std::size_t i = 0; i < depth; ++i) payload += kClose;
  payload += u"</data></localizeData></localize>";
  return payload;
}

}  // namespace lingora::test
