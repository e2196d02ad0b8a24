// The service's one holder of XML documents: a working document parsed from UTF-16 text, plus an
// output document made on demand for building elements.
//
// pugixml is built for UTF-8 here, so every text crosses over in this class: UTF-16 in becomes the
// UTF-8 pugixml stores, and what pugixml hands back or writes becomes UTF-16 again. The crossing is
// lossless: a lone surrogate travels as the three-byte form of its code unit, so it comes back as
// the same unit, and a leading U+FEFF becomes the UTF-8 byte-order mark, which the parser skips.
// Code that sets pugixml values from UTF-16 uses ToXmlString, never its own converter.
//
//   XmlDocumentHelper request;
//   request.LoadDocument(payload);
//   std::u16string appletId;                        // preset: a missing element reads as ""
//   request.SelectText(u"//localize/appletID", appletId);
//
// Nodes handed out are pugixml handles into this object's documents: they stay valid until the
// next LoadDocument or the object's destruction. Nothing here catches an exception: std::bad_alloc
// and pugi::xpath_exception (an expression that does not compile or is not a node set) pass on.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace lingora {

class XmlDocumentHelper {
 public:
  // An empty working document and no output document.
  XmlDocumentHelper();
  XmlDocumentHelper(const XmlDocumentHelper&) = delete;
  XmlDocumentHelper& operator=(const XmlDocumentHelper&) = delete;
  ~XmlDocumentHelper();

  // Parses `text` up to its first NUL unit into the working document with parse_default, replacing
  // what it held; one leading U+FEFF is skipped. A parse error is not reported: the document keeps
  // the nodes built before the error (none when there was no element), and queries run on those.
  // Memory running out during the parse throws std::bad_alloc instead.
  void LoadDocument(std::u16string_view text);

  // Every match of the XPath `expression` with the document node as context, in the node set's
  // own order. A matched attribute gives an empty handle, so there is one entry per match.
  // `count` receives the number of entries (0 for no match).
  std::vector<pugi::xml_node> SelectNodes(std::u16string_view expression, int& count) const;

  // The first match of `expression` in document order: an attribute gives its value, a node its
  // child_value() (the first PCDATA or CDATA child's text, "" for none; text inside child
  // elements is not collected). `text` is left unchanged when nothing matches.
  void SelectText(std::u16string_view expression, std::u16string& text) const;

  // Appends a top-level element `name` holding one PCDATA child with `text` (made also for an empty
  // text) to the output document, creating that document on first use. `element` receives the new
  // element, or the empty handle when pugixml could not allocate it. The output document is never
  // serialised by this class: callers copy what they built into a working document.
  // Tests build elements through it; the reply builder builds in place and spares the copy.
  void AppendElement(std::u16string_view name, std::u16string_view text, pugi::xml_node& element);

  // Replaces `text` with the working document written raw: `<?xml version="1.0"?>` (unless the
  // document holds its own declaration), then the nodes with no indentation and no line break.
  void SaveDocument(std::u16string& text) const;
  // The same when the text takes at most `maxUnits` UTF-16 units; otherwise false and `text` left
  // unchanged. The writing stops as soon as its bytes show that the text cannot fit, so a document
  // too large for the bound is never held whole as text.
  bool SaveDocument(std::u16string& text, std::size_t maxUnits) const;

  // Replaces `xmlText` with `node` and its subtree written raw, without declaration, and returns
  // true; an empty node returns false and leaves `xmlText` unchanged. The text is in the form
  // pugixml writes (FromXmlString gives its UTF-16), and its storage is reused, so that a caller
  // printing node after node allocates only as the longest needs.
  static bool PrintNode(pugi::xml_node node, std::string& xmlText);

  // The working document, for owners that build under its elements directly.
  pugi::xml_document& Document() noexcept { return *document; }

  // The text pugixml stores for `text`: its UTF-8 form up to the first NUL unit, a lone surrogate
  // written as the three-byte form of its unit.
  [[nodiscard]] static std::string ToXmlString(std::u16string_view text);
  // The same into `xmlText`, replacing what it held and reusing its storage.
  static void ToXmlString(std::u16string_view text, std::string& xmlText);
  // At least the UTF-16 units that saving writes for `xmlText`, text in the form ToXmlString makes
  // (or well-formed UTF-8), as an attribute value or as element text: its own units, and the longer
  // references that XML requires for "&" and "<", and in an attribute for '"'.
  [[nodiscard]] static std::size_t SavedUnitsAtLeast(std::string_view xmlText,
                                                     bool attribute) noexcept;
  // The UTF-16 text of a string that pugixml stores or wrote; a null pointer reads as "".
  [[nodiscard]] static std::u16string FromXmlString(const char* text);

 private:
  std::unique_ptr<pugi::xml_document> document;        // never null while the object lives
  std::unique_ptr<pugi::xml_document> outputDocument;  // made by the first AppendElement
};

}  // namespace lingora
