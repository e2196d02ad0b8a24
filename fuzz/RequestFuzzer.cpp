// Arbitrary payloads through processMessage, as the host sends them.
//
// Input: one byte whose lowest bit picks the method ("LocalizeData" or "GetLocaleForApplet"), then
// the payload as WTF-8, so that every UTF-16 text, lone surrogates included, can be written. The
// applet "FuzzApplet_1" has a fixture dictionary folder at its default place next to this executable
// (text and binary dictionaries of several locales); other applets and paths find nothing or what
// the payload points to.
//
// Each payload is sent twice: the second request is served from the caches that the first filled
// and must give the same reply. A null reply means that serving threw, which with memory to spare
// is a fault. "GetLocaleForApplet" always names a locale; a "LocalizeData" reply is empty or a
// document that parses back, whose root is localizedData and whose data elements each carry
// toLocalize and at most 1023 units of text. finalize then empties the caches, so that memory stays
// bounded over millions of inputs and every input starts from the same state.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "include/lingora/host.h"
#include "platform/SystemInterface.h"
#include "platform/TextCodec.h"
#include "tools/lingora-host/HostClient.h"

namespace {

volatile std::size_t logUnitsRead;

// Reads every "%s" argument, so that a bad string pointer shows under AddressSanitizer.
void ReadingLog(std::int32_t, const char16_t* component, const char16_t* module, const char16_t* reserved1,
                const char16_t* reserved2, const char16_t* format, ...) {
  std::size_t units = std::u16string_view(component).size() + std::u16string_view(module).size() +
                      std::u16string_view(reserved1).size() + std::u16string_view(reserved2).size();
  std::va_list arguments;
  va_start(arguments, format);
  if (std::u16string_view(format).find(u"%s") != std::u16string_view::npos) {
    units += std::u16string_view(va_arg(arguments, const char16_t*)).size();
  }
  va_end(arguments);
  logUnitsRead = units;
}

// A fixed user: no registry value, UI language de_DE, preferred UI languages fr then en.
const char* FixedEnvironment(const char* name) {
  const std::string_view variable(name);
  if (variable == "XDG_CONFIG_HOME") return "/nonexistent/lingora-fuzz";
  if (variable == "LANG") return "de_DE.UTF-8";
  if (variable == "LANGUAGE") return "fr:en_GB";
  return nullptr;
}

struct Reply {
  bool isNull = true;
  std::u16string text;
};

Reply Send(const std::u16string& method, const std::u16string& payload) {
  lingora::host::MessageBuilder builder(method, payload);
  LingoraReleaseReply release = nullptr;
  const char16_t* result = processMessage(&builder.Message(), &release);
  Reply reply;
  if (result != nullptr) {
    reply.isNull = false;
    reply.text = result;
  }
  if (release != nullptr && !release(result) && result != nullptr) std::abort();
  return reply;
}

void CheckLocalizedReply(const std::u16string& reply) {
  if (reply.empty()) return;
  const std::string text = lingora::platform::Utf16ToWtf8(reply);
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) std::abort();
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "localizedData") std::abort();
  for (const pugi::xml_node data : root.children()) {
    if (std::string_view(data.name()) != "data" || !data.attribute("toLocalize")) std::abort();
    if (lingora::platform::Wtf8ToUtf16(data.child_value()).size() > 1023) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static lingora::platform::SystemInterface fixed = lingora::platform::DefaultSystemInterface();
  fixed.getEnvironment = &FixedEnvironment;
  lingora::platform::SetSystemInterface(fixed);
  static int context;
  static const LingoraHostInterface table{nullptr, nullptr, &ReadingLog};
  return initialize(&context, &table) == 1 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::u16string method = (data[0] & 1) != 0 ? u"GetLocaleForApplet" : u"LocalizeData";
  const std::u16string payload =
      lingora::platform::Wtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  const Reply first = Send(method, payload);
  const Reply second = Send(method, payload);
  if (first.isNull || second.isNull || first.text != second.text) std::abort();
  if ((data[0] & 1) != 0) {
    if (first.text.empty()) std::abort();
  } else {
    CheckLocalizedReply(first.text);
  }
  finalize();
  return 0;
}
