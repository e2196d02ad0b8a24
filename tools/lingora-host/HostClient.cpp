#include "tools/lingora-host/HostClient.h"

#include <dlfcn.h>

#include "platform/TextCodec.h"

namespace lingora::host {
namespace {

template <typename Function>
bool Resolve(void* handle, const char* name, Function& out, std::string& error) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    error = std::string("symbol not found in library: ") + name;
    return false;
  }
  out = reinterpret_cast<Function>(symbol);
  return true;
}

std::u16string Element(const char16_t* name, const std::u16string& text) {
  if (text.empty()) return std::u16string();
  return u"<" + std::u16string(name) + u">" + EscapeXml(text) + u"</" + name + u">";
}

std::u16string NonNull(const char16_t* text) { return text != nullptr ? text : u""; }

}  // namespace

std::unique_ptr<LoadedLibrary> LoadedLibrary::Open(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = "cannot load " + path + ": " + (reason != nullptr ? reason : "unknown error");
    return nullptr;
  }
  std::unique_ptr<LoadedLibrary> library(new LoadedLibrary(handle));
  if (!Resolve(handle, "initialize", library->initialize, error) ||
      !Resolve(handle, "processMessage", library->processMessage, error) ||
      !Resolve(handle, "finalize", library->finalize, error)) {
    return nullptr;
  }
  return library;
}

LoadedLibrary::~LoadedLibrary() { dlclose(handle); }

MessageBuilder::MessageBuilder(std::u16string method, std::u16string payload) {
  strings.assign(9, std::u16string());
  strings[LINGORA_STRING_METHOD] = std::move(method);
  strings[LINGORA_STRING_PAYLOAD] = std::move(payload);
  message.version = 3;
  for (std::size_t i = 0; i < strings.size(); ++i) message.strings[i] = strings[i].c_str();
}

Reply Send(const LoadedLibrary& library, const std::u16string& method, const std::u16string& payload) {
  MessageBuilder builder(method, payload);
  LingoraReleaseReply release = nullptr;
  const char16_t* result = library.processMessage(&builder.Message(), &release);
  Reply reply;
  reply.isNull = result == nullptr;
  if (result != nullptr) reply.text = result;
  reply.hadRelease = release != nullptr;
  if (release != nullptr) reply.released = release(result);
  return reply;
}

std::u16string EscapeXml(const std::u16string& text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (const char16_t unit : text) {
    switch (unit) {
      case u'&': escaped += u"&amp;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'>': escaped += u"&gt;"; break;
      case u'"': escaped += u"&quot;"; break;
      default: escaped += unit;
    }
  }
  return escaped;
}

std::u16string LocalePayload(const std::u16string& appletId, const std::u16string& version,
                             const std::u16string& path) {
  return u"<localize>" + Element(u"appletID", appletId) + Element(u"appletVersion", version) +
         Element(u"path", path) + u"</localize>";
}

std::u16string LocalizePayload(const std::u16string& appletId, const std::u16string& version,
                               const std::u16string& locale, const std::u16string& path,
                               const std::vector<std::u16string>& keys) {
  std::u16string payload = u"<localize>" + Element(u"appletID", appletId) +
                           Element(u"appletVersion", version) + Element(u"locale", locale) +
                           Element(u"path", path) + u"<localizeData>";
  for (const std::u16string& key : keys) payload += u"<data>" + EscapeXml(key) + u"</data>";
  return payload + u"</localizeData></localize>";
}

std::u16string FromUtf8(const std::string& text) {
  return platform::Utf8ToUtf16(text, platform::Utf8Mode::kReplace).value_or(std::u16string());
}

std::string ToUtf8(const std::u16string& text) {
  return platform::Utf16ToUtf8(text, platform::Utf8Mode::kReplace).value_or(std::string());
}

LogRecord MakeLogRecord(std::int32_t level, const char16_t* component, const char16_t* module,
                        const char16_t* reserved1, const char16_t* reserved2, const char16_t* format,
                        va_list arguments) {
  LogRecord record{level, NonNull(component), NonNull(module), NonNull(reserved1), NonNull(reserved2),
                   std::u16string()};
  for (const char16_t* at = format; at != nullptr && *at != u'\0'; ++at) {
    if (at[0] == u'%' && at[1] == u's') {
      record.message += NonNull(va_arg(arguments, const char16_t*));
      ++at;
    } else if (at[0] == u'%' && at[1] == u'%') {
      record.message += u'%';
      ++at;
    } else {
      record.message += *at;
    }
  }
  return record;
}

std::vector<LogRecord>& CapturedLog() {
  static std::vector<LogRecord> records;
  return records;
}

void CaptureLog(std::int32_t level, const char16_t* component, const char16_t* module,
                const char16_t* reserved1, const char16_t* reserved2, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  CapturedLog().push_back(
      MakeLogRecord(level, component, module, reserved1, reserved2, format, arguments));
  va_end(arguments);
}

}  // namespace lingora::host
