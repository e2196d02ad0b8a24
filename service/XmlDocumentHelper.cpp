#include "service/XmlDocumentHelper.h"

#include <new>

#include "platform/TextCodec.h"

namespace lingora {
namespace {

// Collects what pugixml writes; its bytes are in the same form ToXmlString produces.
class StringWriter final : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& bytes) noexcept : bytes(bytes) {}
  void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }

 private:
  std::string& bytes;
};

pugi::xpath_query Compile(std::u16string_view expression) {
  return pugi::xpath_query(XmlDocumentHelper::ToXmlString(expression).c_str());
}

}  // namespace

XmlDocumentHelper::XmlDocumentHelper() : document(std::make_unique<pugi::xml_document>()) {}

XmlDocumentHelper::~XmlDocumentHelper() = default;

void XmlDocumentHelper::LoadDocument(std::u16string_view text) {
  // A payload that does not parse reads as what was built. A parse cut short by memory running out
  // is no such payload: what it lost (a path, say) would be read as never sent.
  const pugi::xml_parse_result result =
      document->load_string(ToXmlString(text).c_str(), pugi::parse_default);
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
}

std::vector<pugi::xml_node> XmlDocumentHelper::SelectNodes(std::u16string_view expression, int& count) const {
  const pugi::xpath_node_set matches = document->select_nodes(Compile(expression));
  std::vector<pugi::xml_node> nodes;
  nodes.reserve(matches.size());
  for (const pugi::xpath_node& match : matches) nodes.push_back(match.node());
  count = static_cast<int>(nodes.size());
  return nodes;
}

void XmlDocumentHelper::SelectText(std::u16string_view expression, std::u16string& text) const {
  const pugi::xpath_node match = document->select_node(Compile(expression));
  // An attribute match also carries its parent element, so the attribute is asked first.
  if (match.attribute()) {
    text = FromXmlString(match.attribute().value());
  } else if (match.node()) {
    text = FromXmlString(match.node().child_value());
  }
}

void XmlDocumentHelper::AppendElement(std::u16string_view name, std::u16string_view text,
                                      pugi::xml_node& element) {
  if (!outputDocument) outputDocument = std::make_unique<pugi::xml_document>();
  element = outputDocument->append_child(ToXmlString(name).c_str());
  // A failed allocation of the text leaves the element without it, unreported.
  if (element) (void)element.text().set(ToXmlString(text).c_str());
}

void XmlDocumentHelper::SaveDocument(std::u16string& text) const {
  std::string bytes;
  StringWriter writer(bytes);
  document->save(writer, PUGIXML_TEXT("\t"), pugi::format_raw, pugi::encoding_utf8);
  text = platform::Wtf8ToUtf16(bytes);
}

bool XmlDocumentHelper::PrintNode(pugi::xml_node node, std::u16string& text) {
  std::string bytes;
  if (!PrintNode(node, bytes)) return false;
  text = platform::Wtf8ToUtf16(bytes);
  return true;
}

bool XmlDocumentHelper::PrintNode(pugi::xml_node node, std::string& xmlText) {
  if (!node) return false;
  xmlText.clear();
  StringWriter writer(xmlText);
  node.print(writer, PUGIXML_TEXT("\t"), pugi::format_raw, pugi::encoding_utf8, 0);
  return true;
}

std::string XmlDocumentHelper::ToXmlString(std::u16string_view text) {
  return platform::Utf16ToWtf8(text.substr(0, platform::FirstNul(text)));
}

void XmlDocumentHelper::ToXmlString(std::u16string_view text, std::string& xmlText) {
  platform::Utf16ToWtf8(text.substr(0, platform::FirstNul(text)), xmlText);
}

std::u16string XmlDocumentHelper::FromXmlString(const char* text) {
  return text == nullptr ? std::u16string() : platform::Wtf8ToUtf16(text);
}

bool XmlDocumentHelper::SetAttributeValue(pugi::xml_attribute attribute, std::u16string_view value) {
  return attribute.set_value(ToXmlString(value).c_str());
}

}  // namespace lingora
