// Host-side helpers shared by the sample host and the end-to-end tests: loading liblingora.so the
// way a real host does, building messages and payloads, and collecting log lines.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lingora/host.h>

namespace lingora::host {

// The library loaded with dlopen and its three entry points. Unloads (dlclose) on destruction.
class LoadedLibrary {
 public:
  // Null on failure, with a one-line reason in `error` (missing file, missing symbol).
  static std::unique_ptr<LoadedLibrary> Open(const std::string& path, std::string& error);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  decltype(&::initialize) initialize = nullptr;
  decltype(&::processMessage) processMessage = nullptr;
  decltype(&::finalize) finalize = nullptr;

 private:
  explicit LoadedLibrary(void* handle) : handle(handle) {}
  void* handle;
};

// Owns the nine strings of one message; Message() points into them, so it lives as long as this.
class MessageBuilder {
 public:
  MessageBuilder(std::u16string method, std::u16string payload);
  LingoraHostMessage& Message() { return message; }

 private:
  std::vector<std::u16string> strings;
  LingoraHostMessage message{};
};

// What processMessage gave back, with the heap reply already released through its function.
struct Reply {
  bool isNull = true;            // the pointer returned was null
  std::u16string text;           // the reply up to its NUL
  bool hadRelease = false;       // a release function was stored through releaseOut
  bool released = false;         // what that function answered
};
Reply Send(const LoadedLibrary& library, const std::u16string& method, const std::u16string& payload);

// Payloads of the two methods. Every text is escaped for XML; empty texts leave their element out.
std::u16string LocalePayload(const std::u16string& appletId, const std::u16string& version,
                             const std::u16string& path);
std::u16string LocalizePayload(const std::u16string& appletId, const std::u16string& version,
                               const std::u16string& locale, const std::u16string& path,
                               const std::vector<std::u16string>& keys);
std::u16string EscapeXml(const std::u16string& text);

// UTF-8 <-> UTF-16 for the command line and terminal (ill-formed input becomes U+FFFD).
std::u16string FromUtf8(const std::string& text);
std::string ToUtf8(const std::u16string& text);

// One log line as the library sent it, with "%s" filled in from the variable arguments.
struct LogRecord {
  std::int32_t level;
  std::u16string component;
  std::u16string module;
  std::u16string reserved1;
  std::u16string reserved2;
  std::u16string message;
};
LogRecord MakeLogRecord(std::int32_t level, const char16_t* component, const char16_t* module,
                        const char16_t* reserved1, const char16_t* reserved2, const char16_t* format,
                        va_list arguments);

// A process-wide sink for tests: CaptureLog is a LingoraLogCallback that appends to CapturedLog().
std::vector<LogRecord>& CapturedLog();
void CaptureLog(std::int32_t level, const char16_t* component, const char16_t* module,
                const char16_t* reserved1, const char16_t* reserved2, const char16_t* format, ...);

}  // namespace lingora::host
