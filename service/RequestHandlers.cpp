#include "service/RequestHandlers.h"

#include "service/HostLog.h"
#include "service/Lingora.h"
#include "service/XmlDocumentHelper.h"

namespace lingora {
namespace {

// The text of the first element that `expression` matches, or "" (missing, empty or only children).
std::u16string ReadText(XmlDocumentHelper& payload, const char16_t* expression) {
  std::u16string text;
  payload.SelectText(expression, text);
  return text;
}

}  // namespace

std::u16string HandleLocalizeData(const RequestRecord& record) {
  LogLine(LogLevel::kTrace, u"", u"Inside LocalizeData");
  std::u16string reply;
  XmlDocumentHelper payload;
  payload.LoadDocument(record.payload);
  const std::u16string appletId = ReadText(payload, u"//localize/appletID");
  if (appletId.empty()) return reply;
  const std::u16string appletVersion = ReadText(payload, u"//localize/appletVersion");
  const std::u16string locale = ReadText(payload, u"//localize/locale");
  const std::u16string path = ReadText(payload, u"//localize/path");
  Lingora::GetInstance()->Localize(appletId, appletVersion, locale, path, payload, reply);
  return reply;
}

std::u16string HandleGetLocaleForApplet(const RequestRecord& record) {
  LogLine(LogLevel::kInformation, u"", u"Inside GetLocaleForApplet");
  std::u16string reply = kDefaultLocale;
  XmlDocumentHelper payload;
  payload.LoadDocument(record.payload);
  const std::u16string appletId = ReadText(payload, u"//localize/appletID");
  const std::u16string appletVersion = ReadText(payload, u"//localize/appletVersion");
  if (appletId.empty() || appletVersion.empty()) return reply;
  const std::u16string path = ReadText(payload, u"//localize/path");
  Lingora::GetInstance()->ResolveAppletLocale(Lingora::AppletKey(appletId, appletVersion), reply, path,
                                              appletId);
  return reply;
}

}  // namespace lingora
