// A small element tree of an XML document read with Expat: the manifest,
// the section descriptors and the pages of a package. Names are kept by
// their local part (after any namespace prefix), since the packages spell
// the same attributes with and without one.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KV_DWF_IMPORT {

/// One element: its local name, its attributes by local name (UTF-8) and
/// its children in document order.
struct DwfXmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::vector<std::unique_ptr<DwfXmlElement>> children;

  /// The attribute's value, or `fallback` when absent.
  const std::string& attr(const std::string& key, const std::string& fallback = empty()) const;
  bool has(const std::string& key) const { return attributes.count(key) != 0; }
  /// The first child of that local name, or null.
  const DwfXmlElement* child(const std::string& local) const;
  /// Every descendant of that local name, in document order.
  void collect(const std::string& local, std::vector<const DwfXmlElement*>& out) const;

 private:
  static const std::string& empty();
};

/// Parses a whole document. Throws DwfToolkitError for text that is not
/// well-formed, nests deeper than 256 elements, or holds more than a
/// million elements; entity declarations are refused, so no entity can
/// grow the document.
std::unique_ptr<DwfXmlElement> parseDwfXml(const std::string& text);

}  // namespace KV_DWF_IMPORT
