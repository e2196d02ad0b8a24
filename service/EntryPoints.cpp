// The library's three exported functions. Each is a thin shell: the work lives in the service.
#include "include/lingora/host.h"
#include "service/HostLog.h"
#include "service/Lingora.h"
#include "service/RequestDispatch.h"

extern "C" {

LINGORA_EXPORT int32_t initialize(void* context, const LingoraHostInterface* hostTable) {
  if (context == nullptr || hostTable == nullptr) return 0;
  lingora::SetLogCallback(hostTable->log);
  lingora::LogLine(lingora::LogLevel::kInformation, u"", u"Lingora Initialized");
  return 1;
}

LINGORA_EXPORT const char16_t* processMessage(const LingoraHostMessage* message,
                                              LingoraReleaseReply* releaseOut) {
  return lingora::DispatchRequest(message, releaseOut);
}

LINGORA_EXPORT int32_t finalize(void) {
  lingora::LogLine(lingora::LogLevel::kInformation, u"", u"Lingora finalize called");
  lingora::Lingora::DestroyInstance();
  return 1;
}

}  // extern "C"
