// The Expat reader behind the element tree, with its bounds on depth,
// element count and entity declarations.
#include "dwf/package/DwfXml.h"

#include <expat.h>

#include <cstring>

#include "dwf/package/DwfToolkitError.h"

namespace KV_DWF_IMPORT {
namespace dwfxml {

constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxElements = 1000000;

std::string localName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

/// The state of one parse.
struct Builder {
  XML_Parser parser = nullptr;
  std::unique_ptr<DwfXmlElement> root;
  std::vector<DwfXmlElement*> stack;
  std::size_t elements = 0;
  std::string error;

  void stop(const std::string& why) {
    if (error.empty()) error = why;
    XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL onStart(void* data, const char* name, const char** attrs) {
  auto& b = *static_cast<Builder*>(data);
  if (b.stack.size() >= std::size_t(kMaxDepth)) return b.stop("XML nests deeper than 256 elements");
  if (++b.elements > kMaxElements) return b.stop("XML holds more than a million elements");
  auto element = std::make_unique<DwfXmlElement>();
  element->name = localName(name);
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

void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                      const XML_Char*, const XML_Char*) {
  static_cast<Builder*>(data)->stop("XML declares entities");
}

}  // namespace dwfxml

const std::string& DwfXmlElement::empty() {
  static const std::string none;
  return none;
}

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
    for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) todo.push_back(it->get());
  }
}

std::unique_ptr<DwfXmlElement> parseDwfXml(const std::string& text) {
  dwfxml::Builder b;
  b.parser = XML_ParserCreate(nullptr);
  if (!b.parser) throw DwfToolkitError("out of memory creating the XML parser");
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, dwfxml::onStart, dwfxml::onEnd);
  XML_SetEntityDeclHandler(b.parser, dwfxml::onEntity);
  const bool ok = XML_Parse(b.parser, text.data(), int(text.size()), XML_TRUE) == XML_STATUS_OK;
  std::string why = b.error;
  if (!ok && why.empty())
    why = std::string(XML_ErrorString(XML_GetErrorCode(b.parser))) + " at line " +
          std::to_string(XML_GetCurrentLineNumber(b.parser));
  XML_ParserFree(b.parser);
  if (!why.empty()) throw DwfToolkitError("XML is not well-formed: " + why);
  if (!b.root) throw DwfToolkitError("XML document is empty");
  return std::move(b.root);
}

}  // namespace KV_DWF_IMPORT
