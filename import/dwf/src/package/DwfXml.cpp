// The Expat reader behind the element tree, with its bounds on depth,
// element count and entity declarations.
#include "dwf/package/DwfXml.h"

#include <expat.h>

#include <cstring>

#include "dwf/package/DwfToolkitError.h"
#include "runtime/base/ZaSharedLibrary.h"

namespace KV_DWF_IMPORT {
namespace dwfxml {

// Expat, opened on first use: only DWF packages need it.
#define ZA_DWF_EXPAT_FUNCTIONS(X)                                                                              \
  X(XML_ParserCreate) X(XML_SetUserData) X(XML_SetElementHandler) X(XML_SetEntityDeclHandler) X(XML_Parse)     \
  X(XML_ErrorString) X(XML_GetErrorCode) X(XML_GetCurrentLineNumber) X(XML_ParserFree) X(XML_StopParser)

// Loads Expat at run time and turns XML text into a tree of DwfXmlElement nodes. parseDwfXml
// creates a parser, hands it a Builder as user data and feeds it the whole text in one call; Expat
// then calls onStart, onEnd and onEntity, which grow the tree through the Builder's stack of open
// elements. A handler that meets a limit records its reason and stops the parser, and parseDwfXml
// turns that reason, or Expat's own error, into a DwfToolkitError. Names lose their namespace
// prefix on the way in, so attr, child and collect compare local names.
struct Expat {
#define ZA_DWF_EXPAT_POINTER(name) decltype(&::name) name = nullptr;
  ZA_DWF_EXPAT_FUNCTIONS(ZA_DWF_EXPAT_POINTER)
#undef ZA_DWF_EXPAT_POINTER
};

/// The process's one table; throws DwfToolkitError when the library or one
/// of its entry points cannot be found.
const Expat& expat() {
  // Built once, on the first call; a null result is kept too, so later calls throw again without
  // another attempt to load.
  static const std::unique_ptr<Expat> library =
      zaLoadSharedLibrary<Expat>(ZA_EXPAT_SONAME, ZA_EXPAT_PATH, [](void* handle, Expat& table) {
        bool all = true;
// The resolver stands left of && so that it runs for each name even after one has failed.
#define ZA_DWF_EXPAT_RESOLVE(name) all = zaResolveEntry(handle, #name, table.name) && all;
        ZA_DWF_EXPAT_FUNCTIONS(ZA_DWF_EXPAT_RESOLVE)
#undef ZA_DWF_EXPAT_RESOLVE
        return all;
      });
  if (!library) throw DwfToolkitError("the XML library (Expat) cannot be opened");
  return *library;
}

constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxElements = 1000000;

// Cuts at the last colon: "a:Section" gives "Section", and a name without a colon comes back
// whole.
std::string localName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

/// The state of one parse.
struct Builder {
  XML_Parser parser = nullptr;
  std::unique_ptr<DwfXmlElement> root;
  // The open elements from the root down, as plain pointers: root and the children lists own the
  // nodes.
  std::vector<DwfXmlElement*> stack;
  std::size_t elements = 0;
  std::string error;

  void stop(const std::string& why) {
    if (error.empty()) error = why;
    expat().XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL onStart(void* data, const char* name, const char** attrs) {
  auto& b = *static_cast<Builder*>(data);
  // The stack holds the ancestors of the new element, so 256 open elements refuse a 257th level.
  if (b.stack.size() >= std::size_t(kMaxDepth)) return b.stop("XML nests deeper than 256 elements");
  if (++b.elements > kMaxElements) return b.stop("XML holds more than a million elements");
  auto element = std::make_unique<DwfXmlElement>();
  element->name = localName(name);
  // Expat passes names and values in turn, ended by a null; of two attributes with one local name
  // the later value stays.
  for (int i = 0; attrs[i]; i += 2) element->attributes[localName(attrs[i])] = attrs[i + 1];
  DwfXmlElement* raw = element.get();
  if (b.stack.empty()) {
    b.root = std::move(element);
  } else {
    b.stack.back()->children.push_back(std::move(element));
  }
  b.stack.push_back(raw);
}

void XMLCALL onEnd(void* data, const char*) { static_cast<Builder*>(data)->stack.pop_back(); }

// Stopping at the first declaration keeps nested entities from expanding to far more text than the
// document holds.
void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                      const XML_Char*, const XML_Char*) {
  static_cast<Builder*>(data)->stop("XML declares entities");
}

}  // namespace dwfxml

const std::string& DwfXmlElement::empty() {
  static const std::string none;
  return none;
}

// On a miss the result refers to the fallback itself, so the fallback must outlive the use of the
// result.
const std::string& DwfXmlElement::attr(const std::string& key, const std::string& fallback) const {
  auto it = attributes.find(key);
  return it == attributes.end() ? fallback : it->second;
}

const DwfXmlElement* DwfXmlElement::child(const std::string& local) const {
  for (const auto& c : children)
    if (c->name == local) return c.get();
  return nullptr;
}

void DwfXmlElement::collect(const std::string& local, std::vector<const DwfXmlElement*>& out) const {
  // Iterative, so a deep tree costs no stack.
  std::vector<const DwfXmlElement*> todo{this};
  while (!todo.empty()) {
    const DwfXmlElement* e = todo.back();
    todo.pop_back();
    if (e != this && e->name == local) out.push_back(e);
    // Pushed last to first, so the first child is popped next and matches come out in document
    // order.
    for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) todo.push_back(it->get());
  }
}

std::unique_ptr<DwfXmlElement> parseDwfXml(const std::string& text) {
  const dwfxml::Expat& xml = dwfxml::expat();
  dwfxml::Builder b;
  b.parser = xml.XML_ParserCreate(nullptr);
  if (!b.parser) throw DwfToolkitError("out of memory creating the XML parser");
  xml.XML_SetUserData(b.parser, &b);
  xml.XML_SetElementHandler(b.parser, dwfxml::onStart, dwfxml::onEnd);
  xml.XML_SetEntityDeclHandler(b.parser, dwfxml::onEntity);
  const bool ok = xml.XML_Parse(b.parser, text.data(), int(text.size()), XML_TRUE) == XML_STATUS_OK;
  std::string why = b.error;
  // A stop() also makes XML_Parse fail, so the handler's reason goes before Expat's. Expat's code
  // and line must be read before the parser is freed.
  if (!ok && why.empty())
    why = std::string(xml.XML_ErrorString(xml.XML_GetErrorCode(b.parser))) + " at line " +
          std::to_string(xml.XML_GetCurrentLineNumber(b.parser));
  xml.XML_ParserFree(b.parser);
  if (!why.empty()) throw DwfToolkitError("XML is not well-formed: " + why);
  if (!b.root) throw DwfToolkitError("XML document is empty");
  return std::move(b.root);
}

}  // namespace KV_DWF_IMPORT
