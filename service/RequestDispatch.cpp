#include "service/RequestDispatch.h"

#include <cstdlib>
#include <cstring>

#include "platform/TextCodec.h"
#include "service/RequestHandlers.h"

namespace lingora {

MethodTable methodTable;  // built at load, destroyed at unload

namespace {

std::u16string CopyUpToNul(const char16_t* text) { return std::u16string(text); }

bool HasAllStrings(const LingoraHostMessage& message) noexcept {
  for (const char16_t* text : message.strings) {
    if (text == nullptr) return false;
  }
  return true;
}

void StoreRelease(LingoraReleaseReply* releaseOut, LingoraReleaseReply release) noexcept {
  if (releaseOut != nullptr) *releaseOut = release;
}

}  // namespace

RequestRecord::RequestRecord(const LingoraHostMessage& message)
    : methodName(CopyUpToNul(message.strings[LINGORA_STRING_METHOD])),
      payload(CopyUpToNul(message.strings[LINGORA_STRING_PAYLOAD])) {}

void RegisterMethod(const std::u16string& name, MethodHandler handler) {
  methodTable[name] = std::move(handler);
}

char16_t* CopyReplyToHeap(const std::u16string& reply) noexcept {
  const std::size_t units = platform::FirstNul(reply);
  if (units >= kMaxReplyBytes / sizeof(char16_t)) return nullptr;
  const std::size_t bytes = (units + 1) * sizeof(char16_t);
  auto* block = static_cast<char16_t*>(std::malloc(bytes));
  if (block == nullptr) return nullptr;
  std::memcpy(block, reply.data(), units * sizeof(char16_t));
  block[units] = u'\0';
  return block;
}

const char16_t* DispatchRequest(const LingoraHostMessage* message,
                                LingoraReleaseReply* releaseOut) noexcept {
  if (message == nullptr || !HasAllStrings(*message)) {
    StoreRelease(releaseOut, nullptr);
    return kInvalidArgumentsReply;
  }
  try {
    const RequestRecord record(*message);
    if (methodTable.empty()) {
      try {
        RegisterMethod(u"LocalizeData", HandleLocalizeData);
        RegisterMethod(u"GetLocaleForApplet", HandleGetLocaleForApplet);
      } catch (...) {
        // All or nothing: a fill cut short by memory running out must not leave one method missing
        // for the rest of the process, since a non-empty table is never filled again.
        methodTable.clear();
        throw;
      }
    }
    const auto found = methodTable.find(record.methodName);
    if (found == methodTable.end()) {
      StoreRelease(releaseOut, nullptr);
      return kMethodNotFoundReply;
    }
    const std::u16string reply = found->second(record);
    StoreRelease(releaseOut, &ReleaseReply);
    return CopyReplyToHeap(reply);
  } catch (const ReplyTooLarge&) {
    StoreRelease(releaseOut, &ReleaseReply);
    return nullptr;
  } catch (...) {
    // Out of memory (or any other failure) while serving: the host sees a null reply, never an
    // exception, and there is nothing for it to release.
    StoreRelease(releaseOut, nullptr);
    return nullptr;
  }
}

bool ReleaseReply(const char16_t* reply) noexcept {
  if (reply == nullptr) return false;
  std::free(const_cast<char16_t*>(reply));
  return true;
}

}  // namespace lingora
