#include "service/XmlDocumentHelper.h"

#include <limits>
#include <new>
#include <utility>

#include "platform/TextCodec.h"

namespace lingora {
namespace {

// The sum of `weight` over the bytes. Keys and replies can be long: fixed-size blocks without
// branches let the compiler take many bytes a step.
template <typename Weight>
std::size_t SumOverBytes(std::string_view bytes, Weight weight) noexcept {
  constexpr std::size_t kBlock = 64;
  std::size_t total = 0;
  std::size_t i = 0;
  for (; i + kBlock <= bytes.size(); i += kBlock) {
    unsigned block = 0;
    for (std::size_t j = 0; j < kBlock; ++j) {
      block += weight(static_cast<unsigned char>(bytes[i + j]));
    }
    total += block;
  }
  for (; i < bytes.size(); ++i) total += weight(static_cast<unsigned char>(bytes[i]));
  return total;
}

// Bytes that begin a character (or an ill-formed subsequence): each gives at least one UTF-16 unit.
std::size_t LeadBytes(std::string_view bytes) noexcept {
  return SumOverBytes(bytes, [](unsigned char value) { return unsigned{(value & 0xC0) != 0x80}; });
}

// Thrown through pugixml's save by a bounded writer, to stop the writing at once.
struct TextTooLong {};

// Collects what pugixml writes; its bytes are in the same form ToXmlString produces. Bounded, it
// throws TextTooLong as soon as the bytes need more than `maxUnits` UTF-16 units.
class StringWriter final : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& bytes,
                        std::size_t maxUnits = std::numeric_limits<std::size_t>::max()) noexcept
      : bytes(bytes), maxUnits(maxUnits) {}

  void write(const void* data, size_t size) override {
    const std::string_view chunk(static_cast<const char*>(data), size);
    // Text never has more units than bytes, so the units are counted only once the bytes pass.
    if (!counting && bytes.size() + chunk.size() > maxUnits) {
      counting = true;
      units = LeadBytes(bytes);
    }
    if (counting) {
      units += LeadBytes(chunk);
      if (units > maxUnits) throw TextTooLong();
    }
    bytes.append(chunk);
  }

 private:
  std::string& bytes;
  const std::size_t maxUnits;
  bool counting = false;
  std::size_t units = 0;  // at least those of `bytes`, once counting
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
  (void)SaveDocument(text, std::numeric_limits<std::size_t>::max());
}

bool XmlDocumentHelper::SaveDocument(std::u16string& text, std::size_t maxUnits) const {
  std::string bytes;
  StringWriter writer(bytes, maxUnits);
  try {
    document->save(writer, PUGIXML_TEXT("\t"), pugi::format_raw, pugi::encoding_utf8);
  } catch (const TextTooLong&) {
    return false;
  }
  std::u16string saved = platform::Wtf8ToUtf16(bytes);
  if (saved.size() > maxUnits) return false;
  text = std::move(saved);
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

std::size_t XmlDocumentHelper::SavedUnitsAtLeast(std::string_view xmlText,
                                                 bool attribute) noexcept {
  const unsigned quoteExtra = attribute ? 5 : 0;
  return SumOverBytes(xmlText, [quoteExtra](unsigned char value) {
    return unsigned{(value & 0xC0) != 0x80} + unsigned{value >= 0xF0} +  // four bytes: a pair
           4 * unsigned{value == '&'} + 3 * unsigned{value == '<'} +
           quoteExtra * unsigned{value == '"'};
  });
}

std::u16string XmlDocumentHelper::FromXmlString(const char* text) {
  return text == nullptr ? std::u16string() : platform::Wtf8ToUtf16(text);
}

}  // namespace lingora
