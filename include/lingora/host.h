/*
 * Lingora host interface: what a host process needs to load liblingora.so and talk to it.
 *
 * The library exports three C functions and nothing else:
 *
 *   initialize(context, hostTable)   registers the host's log callback (slot 2 of the table);
 *   processMessage(message, &release) serves one request and returns its UTF-16 reply;
 *   finalize()                        drops every cached dictionary; the library stays usable.
 *
 * Strings crossing this interface are NUL-terminated UTF-16 (char16_t). The host owns the message
 * and its strings; the library reads them only during the call. Entry points are not thread-safe:
 * call them one at a time.
 *
 * Typical use:
 *
 *   LingoraReleaseReply release = NULL;
 *   const char16_t* reply = processMessage(&message, &release);
 *   ... use reply ...
 *   if (release != NULL) release(reply);   // heap replies only; constant replies come with NULL
 *
 * Valid C11 and C++.
 */
#ifndef LINGORA_HOST_H
#define LINGORA_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#include <uchar.h>
#endif

#if defined(__GNUC__)
#define LINGORA_EXPORT __attribute__((visibility("default")))
#else
#define LINGORA_EXPORT
#endif

/* One request. The layout is fixed (64-bit pointers, little-endian); offsets are pinned below. */
typedef struct LingoraHostMessage {
  int32_t version;            /* 2+: extraString and extraFlags[0] present; 3+: extraFlags[1..2] */
  const char16_t* strings[9]; /* all nine must be non-null; [7] method name, [8] XML payload */
  uint8_t flags[3];           /* not read */
  const char16_t* extraString; /* version 2+; not read, may be null */
  uint8_t extraFlags[3];      /* [0] version 2+, [1..2] version 3+; not read */
} LingoraHostMessage;

enum {
  LINGORA_STRING_METHOD = 7,  /* index of the method name in strings[] */
  LINGORA_STRING_PAYLOAD = 8  /* index of the XML payload in strings[] */
};

/* Log callback. level is 10 (trace), 30 (information) or 50 (error); component is "Lingora";
 * module is "" or "Lingora"; reserved1 and reserved2 are "". format is the message; where it holds
 * "%s", one further const char16_t* argument follows. Every string is valid during the call only.
 * The callback must not throw: the library calls it from code that cannot pass an exception on, so
 * a C++ exception leaving it ends the process through std::terminate. */
typedef void (*LingoraLogCallback)(int32_t level, const char16_t* component, const char16_t* module,
                                   const char16_t* reserved1, const char16_t* reserved2,
                                   const char16_t* format, ...);

/* The host's table given to initialize: pointer-size slots. Only slot 2 is read, and only during
 * initialize; the host may free the table once initialize returns. */
typedef struct LingoraHostInterface {
  void* slot0;
  void* slot1;
  LingoraLogCallback log; /* slot 2: null for no log lines */
} LingoraHostInterface;

/* Frees a heap reply of processMessage. Returns false (and frees nothing) for null. */
typedef bool (*LingoraReleaseReply)(const char16_t* reply);

/* Registers hostTable->log (replacing any earlier callback) and logs "Lingora Initialized".
 * Returns 1, or 0 without any change when context or hostTable is null. */
LINGORA_EXPORT int32_t initialize(void* context, const LingoraHostInterface* hostTable);

/* Serves one request ("LocalizeData" or "GetLocaleForApplet"). When releaseOut is not null, the
 * slot always receives a value: the release function for a heap reply, or null for a constant reply
 * ("InvalidArguments", "<error>Error method not found.</error>") that must not be released.
 * Returns null when no memory was left for the reply. */
LINGORA_EXPORT const char16_t* processMessage(const LingoraHostMessage* message,
                                              LingoraReleaseReply* releaseOut);

/* Logs "Lingora finalize called" and frees every cached dictionary and locale. Always returns 1.
 * The callback stays registered; later requests start from an empty cache. */
LINGORA_EXPORT int32_t finalize(void);

#ifdef __cplusplus
} /* extern "C" */
#define LINGORA_STATIC_ASSERT static_assert
#else
#define LINGORA_STATIC_ASSERT _Static_assert
#endif

LINGORA_STATIC_ASSERT(sizeof(void*) == 8, "the message layout assumes 64-bit pointers");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostMessage, version) == 0, "version at 0");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostMessage, strings) == 8, "strings[0] at 8");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostMessage, strings) + 7 * 8 == 64, "method name at 64");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostMessage, strings) + 8 * 8 == 72, "payload at 72");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostMessage, flags) == 80, "flags at 80");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostMessage, extraString) == 88, "extraString at 88");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostMessage, extraFlags) == 96, "extraFlags at 96");
LINGORA_STATIC_ASSERT(offsetof(LingoraHostInterface, log) == 16, "log callback in slot 2");

#undef LINGORA_STATIC_ASSERT

#endif /* LINGORA_HOST_H */
