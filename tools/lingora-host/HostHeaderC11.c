/* A C host's use of the public header: its types, constants and entry point declarations. */
#include <lingora/host.h>

static void IgnoreLog(int32_t level, const char16_t* component, const char16_t* module,
                      const char16_t* reserved1, const char16_t* reserved2, const char16_t* format,
                      ...) {
  (void)level, (void)component, (void)module, (void)reserved1, (void)reserved2, (void)format;
}

int32_t LingoraHostStart(void* context) {
  const LingoraHostInterface table = {NULL, NULL, IgnoreLog};
  return initialize(context, &table);
}

const char16_t* LingoraHostSend(const LingoraHostMessage* message, LingoraReleaseReply* release) {
  const char16_t* method = message->strings[LINGORA_STRING_METHOD];
  return method != NULL ? processMessage(message, release) : NULL;
}
