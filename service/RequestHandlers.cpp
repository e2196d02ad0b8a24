#include "service/RequestHandlers.h"

#include "service/HostLog.h"

namespace lingora {

std::u16string HandleLocalizeData(const RequestRecord& /*record*/) {
  LogLine(LogLevel::kTrace, u"", u"Inside LocalizeData");
  return std::u16string();
}

std::u16string HandleGetLocaleForApplet(const RequestRecord& /*record*/) {
  LogLine(LogLevel::kInformation, u"", u"Inside GetLocaleForApplet");
  return u"en_US";
}

}  // namespace lingora
