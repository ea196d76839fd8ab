/*
 * Parses an SVG drawing, takes out what it must not contain and writes it back as text. filter_svg
 * drops the document type, then clean walks the nodes: some kinds are removed and the drawing is
 * kept, while an attribute or style sheet that points outside the drawing refuses it as a whole.
 * The libxml2 tree and strings are held by unique_ptr, so every early return frees them.
 */
#include "monthly/icons/svg_filter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <mutex>
#include <vector>

#include "text/unicode.h"

namespace monthly::icons {
namespace {

struct DocDrop {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Strings handed out by libxml2 must go back through xmlFree, not delete.
struct XmlTextDrop {
  void operator()(xmlChar* text) const { xmlFree(text); }
};

using XmlText = std::unique_ptr<xmlChar, XmlTextDrop>;

std::string_view view(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

// A backslash, "@import", or a "url(" whose target does not start with "#".
bool reaches_outside(std::string_view css) {
  // CSS escapes can spell a word differently, as in "\75rl(" for "url(", and the plain searches
  // below would miss it.
  if (css.find('\\') != std::string_view::npos) return true;
  const std::string lowered = text::ascii_lower(css);
  if (lowered.find("@import") != std::string::npos) return true;
  for (std::size_t at = lowered.find("url("); at != std::string::npos;
       at = lowered.find("url(", at + 4)) {
    std::size_t p = at + 4;
    while (p < lowered.size() && (lowered[p] == ' ' || lowered[p] == '\t' || lowered[p] == '\n' ||
                                  lowered[p] == '\r' || lowered[p] == '\f')) {
      ++p;
    }
    if (p < lowered.size() && (lowered[p] == '"' || lowered[p] == '\'')) ++p;
    // `url( "#a")` passes and `url(a.png)` does not. Text that ends right after "url(" counts as
    // reaching outside.
    if (p >= lowered.size() || lowered[p] != '#') return true;
  }
  return false;
}

bool removed_element(const xmlNode* node) {
  // libxml2 keeps a declared namespace prefix apart from the name, so "svg:image" matches too. The
  // comparison is case-sensitive, as XML names are.
  const std::string_view name = view(node->name);
  return name == "image" || name == "text" || name == "include";
}

// Cleans the element's attributes; false when one refuses the drawing.
bool clean_attributes(xmlNode* element) {
  xmlAttr* attribute = element->properties;
  while (attribute != nullptr) {
    // Read first, because xmlRemoveProp frees the attribute.
    xmlAttr* next = attribute->next;
    XmlText value(xmlNodeListGetString(element->doc, attribute->children, 1));
    const std::string_view text = view(value.get());
    // Covers "xlink:href" as well, as the prefix is not part of the name. Such a link is only
    // removed; the drawing stays.
    if (view(attribute->name) == "href" && !text.starts_with("#")) {
      xmlRemoveProp(attribute);
    } else if (attribute->ns == nullptr && reaches_outside(text)) {
      return false;
    }
    attribute = next;
  }
  return true;
}

// Walks the tree without recursion; false when the drawing is refused.
bool clean(xmlNode* root) {
  // Nodes still to be visited wait in this vector, so deep nesting uses heap memory and not the
  // call stack. An element is added only after its own attributes have passed.
  std::vector<xmlNode*> pending{root};
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    for (xmlNode* child = node->children; child != nullptr;) {
      xmlNode* next = child->next;
      const bool drop = child->type == XML_PI_NODE || child->type == XML_ENTITY_REF_NODE ||
                        child->type == XML_DTD_NODE || child->type == XML_XINCLUDE_START ||
                        child->type == XML_XINCLUDE_END ||
                        (child->type == XML_ELEMENT_NODE && removed_element(child));
      if (drop) {
        // Unlinking comes first because xmlFreeNode leaves the parent's and siblings' pointers
        // alone. It frees the whole subtree, so nothing below a dropped element is visited.
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      } else if (child->type == XML_ELEMENT_NODE) {
        if (!clean_attributes(child)) return false;
        if (view(child->name) == "style") {
          // Joins all the text below the element, so a rule split over several text or CDATA nodes
          // is checked as one.
          XmlText content(xmlNodeGetContent(child));
          if (reaches_outside(view(content.get()))) return false;
        }
        pending.push_back(child);
      }
      child = next;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> filter_svg(std::string_view text) {
  static std::once_flag ready;
  // Sets up the library's global state once, before the first parse, even when several threads
  // arrive together.
  std::call_once(ready, [] { xmlInitParser(); });
  // xmlReadMemory takes the length as an int.
  if (text.size() > INT_MAX) return std::nullopt;
  std::unique_ptr<xmlDoc, DocDrop> doc(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) return std::nullopt;
  // Unlinking also clears the document's own pointer to the subset; otherwise xmlFreeDoc would
  // free it a second time.
  if (xmlDtd* dtd = xmlGetIntSubset(doc.get()); dtd != nullptr) {
    xmlUnlinkNode(reinterpret_cast<xmlNode*>(dtd));
    xmlFreeDtd(dtd);
  }
  // The document struct begins with the same fields as a node, so the walk can start there. That
  // way the root element is checked like any other child.
  if (!clean(reinterpret_cast<xmlNode*>(doc.get()))) return std::nullopt;
  // The root itself may have been removed, for example when it was an "image" element.
  if (xmlDocGetRootElement(doc.get()) == nullptr) return std::nullopt;

  xmlChar* dumped = nullptr;
  int length = 0;
  xmlDocDumpMemory(doc.get(), &dumped, &length);
  // Takes ownership before the check, so the buffer is freed on both paths; the returned string is
  // a copy.
  XmlText owned(dumped);
  if (dumped == nullptr || length <= 0) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(dumped), static_cast<std::size_t>(length));
}

}  // namespace monthly::icons
