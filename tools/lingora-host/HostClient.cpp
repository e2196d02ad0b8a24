#include "HostClient.h"

#include <dlfcn.h>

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

constexpr char32_t kReplacement = 0xFFFD;

// One character from bytes[at], advancing `at`. An ill-formed sequence gives U+FFFD and is left
// after its maximal valid prefix, so the byte that broke it starts the next character.
char32_t DecodeUtf8(const std::string& bytes, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at++]);
  if (lead < 0x80) return lead;
  std::size_t trailing = 0;
  // The second byte's range, narrower where a wider one would allow an overlong form, a surrogate
  // or a code point past U+10FFFF.
  unsigned low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  char32_t code = lead & (0x3Fu >> trailing);
  for (; trailing > 0; --trailing, low = 0x80, high = 0xBF) {
    if (at == bytes.size()) return kReplacement;
    const auto next = static_cast<unsigned char>(bytes[at]);
    if (next < low || next > high) return kReplacement;
    code = code << 6 | (next & 0x3Fu);
    ++at;
  }
  return code;
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  const int trailing = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  out += static_cast<char>(((0xFF00u >> (trailing + 1)) & 0xFFu) | (code >> (6 * trailing)));
  for (int shift = 6 * (trailing - 1); shift >= 0; shift -= 6) {
    out += static_cast<char>(0x80u | ((code >> shift) & 0x3Fu));
  }
}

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
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = DecodeUtf8(text, at);
    if (code < 0x10000) {
      units += static_cast<char16_t>(code);
    } else {
      units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
  }
  return units;
}

std::string ToUtf8(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    const bool lowFollows = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (code >= 0xD800 && code <= 0xDBFF && lowFollows) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = kReplacement;  // a lone surrogate
    }
    AppendUtf8(code, bytes);
  }
  return bytes;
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
