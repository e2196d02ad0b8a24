// Request records, the process-wide method table and the dispatch behind processMessage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "include/lingora/host.h"

namespace lingora {

// The method name and XML payload of one request, copied from the host's message (each up to its
// first NUL). Lives for one dispatch; handlers must not keep a reference to it.
struct RequestRecord {
  explicit RequestRecord(const LingoraHostMessage& message);

  std::u16string methodName;
  std::u16string payload;
};

// Turns one request into its reply text. May throw; the dispatcher stops every exception.
using MethodHandler = std::function<std::u16string(const RequestRecord&)>;

// Keyed by exact method name (code unit for code unit).
using MethodTable = std::map<std::u16string, MethodHandler>;

// The process-wide table that DispatchRequest serves from. Empty at load; filled by the first
// message that passes the null tests; never emptied while the library stays loaded. Tests swap in
// a table of their own and put this one back.
extern MethodTable methodTable;

// The most bytes a reply block may take, its NUL included: the byte count is carried as a signed
// 32-bit number, and a larger reply counts as a block that cannot be allocated.
inline constexpr std::size_t kMaxReplyBytes = std::numeric_limits<std::int32_t>::max();

// Thrown by a handler as soon as its reply is known to need more than kMaxReplyBytes, so that such
// a reply is never built whole: the request ends as when the reply block cannot be allocated.
struct ReplyTooLarge {};

inline constexpr char16_t kInvalidArgumentsReply[] = u"InvalidArguments";
inline constexpr char16_t kMethodNotFoundReply[] = u"<error>Error method not found.</error>";

// Inserts `handler` under `name` in methodTable, or replaces the handler already there.
void RegisterMethod(const std::u16string& name, MethodHandler handler);

// Serves one message. Constant replies come with null stored through `releaseOut`; a heap reply
// (malloc'd, freed by ReleaseReply) with ReleaseReply stored. When `releaseOut` is not null, its slot
// is always overwritten. Returns null when the reply block cannot be allocated or the handler threw
// ReplyTooLarge (ReleaseReply is still stored), or when serving the request threw anything else
// (null stored): no exception leaves this function.
const char16_t* DispatchRequest(const LingoraHostMessage* message,
                                LingoraReleaseReply* releaseOut) noexcept;

// Frees a heap reply. False for null.
bool ReleaseReply(const char16_t* reply) noexcept;

// Copies `reply` up to its first NUL into a malloc'd, NUL-terminated block; null when the block
// cannot be had or its byte count does not fit a signed 32-bit number.
[[nodiscard]] char16_t* CopyReplyToHeap(const std::u16string& reply) noexcept;

}  // namespace lingora
