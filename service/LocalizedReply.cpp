// The reply of "LocalizeData": one data element per requested key that has a non-empty value.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/GlossanDictionary.h"
#include "platform/TextCodec.h"
#include "service/Lingora.h"
#include "service/RequestDispatch.h"
#include "service/StringUtils.h"
#include "service/XmlDocumentHelper.h"

namespace lingora {
namespace {

constexpr std::size_t kMaxValueUnits = 1023;  // the longest value a reply carries
constexpr std::int32_t kUtf8Selector = 1;      // key specifications, defaults included, are UTF-8

// One unit beyond the cut tells whether the value was cut and what the cut unit is followed by.
using ValueBuffer = std::array<char16_t, kMaxValueUnits + 2>;

bool IsHighSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The value up to its first NUL, at most 1023 units, in `buffer`. A cut that would split a surrogate
// pair is made before the pair; lone surrogates stay, as they do everywhere else in a value.
std::u16string_view ReplyValue(const quillon::GlossanStringHandle& handle, ValueBuffer& buffer) {
  buffer.fill(u'\0');
  handle.CopyTo(buffer.data(), static_cast<std::uint32_t>(buffer.size()), false);
  std::u16string_view value(buffer.data(), platform::FirstNul({buffer.data(), buffer.size()}));
  if (value.size() > kMaxValueUnits) {
    const bool splitsPair = IsHighSurrogate(value[kMaxValueUnits - 1]) && IsLowSurrogate(value[kMaxValueUnits]);
    value = value.substr(0, splitsPair ? kMaxValueUnits - 1 : kMaxValueUnits);
  }
  return value;
}

// A key text with its UTF-8 key specification. Both start from the bytes pugixml printed; the
// buffers are kept from key to key, so a request allocates only as its longest key needs.
class KeyText {
 public:
  // Prints the first child of `entry`; false when it has none.
  bool Print(pugi::xml_node entry) {
    if (!XmlDocumentHelper::PrintNode(entry.first_child(), xml)) return false;
    // Well-formed UTF-8 is what the crossing to UTF-16 and back, and the key's conversion to
    // UTF-8, make of it, so it serves as it is. Anything else (surrogate forms or bytes that a
    // character reference made) takes the conversions themselves.
    ownSpecification = !platform::IsWellFormedUtf8(xml);
    if (ownSpecification) {
      const std::u16string text = platform::Wtf8ToUtf16(xml);
      specification.clear();
      StringUtils::ConvertNativeToUTF8(text, specification);
      XmlDocumentHelper::ToXmlString(text, xml);
    }
    return true;
  }

  // The key text as pugixml stores it, for the toLocalize attribute.
  [[nodiscard]] const std::string& Xml() const noexcept { return xml; }
  [[nodiscard]] const char* Specification() const noexcept {
    return ownSpecification ? specification.c_str() : xml.c_str();
  }

 private:
  std::string xml;
  std::string specification;
  bool ownSpecification = false;
};

// The reply's size against its bound while its entries are made. Keys printed whole from nested
// data elements make the reply, and the time spent printing them, grow with the square of the
// payload: the request ends as soon as the reply is known not to fit.
//
// Counting an entry's units is a pass over its texts, so entries are first summed by their bytes
// alone: pugixml writes six units a byte at the most ("&quot;" for '"'), beside an entry's 27 units
// of tags. Until that sum passes the bound the reply is nowhere near it (and its writing is bounded
// in any case); from then on the units are counted, those of the entries already made included.
class ReplySize {
 public:
  explicit ReplySize(std::size_t maxUnits) noexcept : maxUnits(maxUnits) {}

  // After an entry was made under `list`, with the texts that it could store (empty for those it
  // could not): false when the reply is known to need more than maxUnits units.
  bool Fits(pugi::xml_node list, std::string_view key, std::string_view value) {
    if (!counting) {
      unitsAtMost += kEntryTagUnits + kUnitsPerByteAtMost * (key.size() + value.size());
      if (unitsAtMost <= maxUnits) return true;
      counting = true;
      for (const pugi::xml_node entry : list.children()) {
        unitsAtLeast +=
            EntryUnitsAtLeast(entry.attribute("toLocalize").value(), entry.text().get());
      }
    } else {
      unitsAtLeast += EntryUnitsAtLeast(key, value);
    }
    return unitsAtLeast <= maxUnits;
  }

 private:
  static constexpr std::size_t kEntryTagUnits = 27;  // `<data toLocalize=""></data>`
  static constexpr std::size_t kUnitsPerByteAtMost = 6;

  // `<data/>` at least, and the units its texts are written in.
  static std::size_t EntryUnitsAtLeast(std::string_view key, std::string_view value) noexcept {
    return 7 + XmlDocumentHelper::SavedUnitsAtLeast(key, true) +
           XmlDocumentHelper::SavedUnitsAtLeast(value, false);
  }

  const std::size_t maxUnits;
  // `<?xml version="1.0"?><localizedData>` and `</localizedData>` at most, `.../>` at least.
  std::size_t unitsAtMost = 52;
  std::size_t unitsAtLeast = 37;
  bool counting = false;
};

}  // namespace

void Lingora::TranslateDocument(quillon::GlossanDictionary* dictionary, XmlDocumentHelper& request,
                                std::u16string& reply, std::size_t maxReplyBytes) {
  // The reply's units beside the NUL that its block ends with.
  const std::size_t maxUnits = std::max<std::size_t>(maxReplyBytes / sizeof(char16_t), 1) - 1;
  ReplySize size(maxUnits);
  XmlDocumentHelper replyDocument;
  replyDocument.LoadDocument(u"<localizedData></localizedData>");
  pugi::xml_node target = replyDocument.Document().first_child();

  int count = 0;
  const std::vector<pugi::xml_node> entries =
      request.SelectNodes(u"//localize/localizeData/data", count);
  KeyText key;
  ValueBuffer value;
  std::string valueXml;  // kept from key to key, like the key's buffers
  for (int i = 0; i < count; ++i) {
    const pugi::xml_node& entry = entries[static_cast<std::size_t>(i)];
    if (!entry) continue;
    // The key is the first child as markup, not its decoded text: references stay references.
    if (!key.Print(entry)) continue;

    const quillon::GlossanStringHandle handle = dictionary->Lookup(key.Specification(), &kUtf8Selector);
    if (handle.IsEmpty()) continue;
    XmlDocumentHelper::ToXmlString(ReplyValue(handle, value), valueXml);
    // Built in place under the target, so each entry is made once. Memory running out leaves it
    // out, or without its text or its toLocalize attribute.
    pugi::xml_node element = target.append_child("data");
    if (!element) continue;
    // A failed allocation of the text leaves the element without it, unreported.
    const bool valueStored = element.text().set(valueXml.c_str());
    const bool keyStored = element.append_attribute("toLocalize").set_value(key.Xml().c_str());
    if (!size.Fits(target, keyStored ? key.Xml() : std::string_view(),
                   valueStored ? valueXml : std::string_view())) {
      throw ReplyTooLarge();
    }
  }
  if (!replyDocument.SaveDocument(reply, maxUnits)) throw ReplyTooLarge();
}

}  // namespace lingora
