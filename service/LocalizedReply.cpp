// The reply of "LocalizeData": one data element per requested key that has a non-empty value.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/GlossanDictionary.h"
#include "service/Lingora.h"
#include "service/StringUtils.h"
#include "service/XmlDocumentHelper.h"

namespace lingora {
namespace {

constexpr std::size_t kMaxValueUnits = 1023;  // the longest value a reply carries
constexpr std::int32_t kUtf8Selector = 1;      // key specifications, defaults included, are UTF-8

bool IsHighSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The value up to its first NUL, at most 1023 units. A cut that would split a surrogate pair is made
// before the pair; lone surrogates stay, as they do everywhere else in a value.
std::u16string ReplyValue(const quillon::GlossanStringHandle& handle) {
  // One unit beyond the cut tells whether the value was cut and what the cut unit is followed by.
  std::array<char16_t, kMaxValueUnits + 2> buffer{};
  handle.CopyTo(buffer.data(), static_cast<std::uint32_t>(buffer.size()), false);
  std::u16string value(buffer.data());
  if (value.size() > kMaxValueUnits) {
    const bool splitsPair = IsHighSurrogate(value[kMaxValueUnits - 1]) && IsLowSurrogate(value[kMaxValueUnits]);
    value.resize(splitsPair ? kMaxValueUnits - 1 : kMaxValueUnits);
  }
  return value;
}

}  // namespace

void Lingora::TranslateDocument(quillon::GlossanDictionary* dictionary, XmlDocumentHelper& request,
                                std::u16string& reply) {
  XmlDocumentHelper replyDocument;
  replyDocument.LoadDocument(u"<localizedData></localizedData>");
  pugi::xml_node target = replyDocument.Document().first_child();

  int count = 0;
  const std::vector<pugi::xml_node> entries =
      request.SelectNodes(u"//localize/localizeData/data", count);
  for (int i = 0; i < count; ++i) {
    const pugi::xml_node& entry = entries[static_cast<std::size_t>(i)];
    if (!entry) continue;
    // The key is the first child as markup, not its decoded text: references stay references.
    std::u16string keyText;
    if (!request.PrintNode(entry.first_child(), keyText)) continue;
    std::string specification;
    StringUtils::ConvertNativeToUTF8(keyText, specification);

    const quillon::GlossanStringHandle handle = dictionary->Lookup(specification.c_str(), &kUtf8Selector);
    if (handle.IsEmpty()) continue;
    pugi::xml_node element;
    replyDocument.AppendElement(u"data", ReplyValue(handle), element);
    if (element) XmlDocumentHelper::SetAttributeValue(element.append_attribute("toLocalize"), keyText);
    if (element && target) target.append_copy(element);
  }
  replyDocument.SaveDocument(reply);
}

}  // namespace lingora
