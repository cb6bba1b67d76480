// The XML tree: property values written and read as text, the node's
// property list, merging, and the passage to and from XML text through
// TinyXML.
#include "dgn/xattributes/ZaDgXMLNode.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cwctype>
#include <string>

#include "runtime/base/ZaArray.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharMapper.h"

namespace {
// Gives the const asXMLNode something to refer to when a property holds no node; the static object
// outlives the call.
const ZaDgXMLNode& emptyNode() {
  static const ZaDgXMLNode node;
  return node;
}

// Widens byte by byte, which is right for ASCII alone; the callers here pass formatted numbers.
ZaString widen(const std::string& ascii) {
  std::wstring wide(ascii.begin(), ascii.end());
  return ZaString(wide.c_str());
}

// Numbers are written in the classic locale, whatever the process's.
std::string fixed(double value, std::uint32_t precision) {
  // The largest double needs 309 digits before the point, so 400 characters leave room for common
  // precisions. If the text does not fit, the result is "0".
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, int(precision));
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string narrowAscii(const ZaString& text) {
  std::string out;
  // Characters outside ASCII become '?', which ends a number instead of being mistaken for part of
  // it.
  for (const wchar_t* p = text.c_str(); *p; ++p) out.push_back(*p < 128 ? char(*p) : '?');
  return out;
}

// The number at the start of `text` (leading white space skipped) and the
// position after it; `end` stays at `text` when there is none.
double parseDouble(const std::string& text, std::size_t from, std::size_t& end) {
  std::size_t p = from;
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
  std::size_t start = p;
  // from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (p < text.size() && text[p] == '+') ++p;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data() + p, text.data() + text.size(), value);
  if (ec != std::errc() || (start != p && ptr == text.data() + p)) {
    end = from;
    return 0.0;
  }
  end = std::size_t(ptr - text.data());
  return value;
}

std::int64_t parseInt64(const std::string& text) {
  std::size_t p = 0;
  while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  // Digits gather in an unsigned value, where overflow wraps without undefined behaviour. Reading
  // stops at the first other character, so "12.7" gives 12 and text without digits gives 0.
  std::uint64_t value = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) value = value * 10 + std::uint64_t(text[p] - '0');
  return negative ? -std::int64_t(value) : std::int64_t(value);
}

// Up to `count` numbers separated by runs of commas and spaces.
void parseNumbers(const std::string& text, double* out, int count) {
  std::size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    // A run of separators counts as one, so "1.5, 2" and "1.5,,2" both give 1.5 and 2. When no
    // number is found the position stays put, and the remaining values become 0.
    if (i > 0 && pos < text.size() && (text[pos] == ',' || text[pos] == ' '))
      while (pos < text.size() && (text[pos] == ',' || text[pos] == ' ')) ++pos;
    std::size_t end = pos;
    out[i] = parseDouble(text, pos, end);
    pos = end;
  }
}

std::string utf8Of(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), bytes);
  return std::string(bytes.isEmpty() ? "" : bytes.asArrayPtr());
}

ZaString fromUtf8(const char* text) {
  if (!text || !*text) return ZaString();
  ZaArray<wchar_t> chars;
  ZaCharMapper::utf8ToUnicode(text, 0, chars);
  // The ZaString constructor reads up to a zero character, so the array must end with one.
  chars.append(L'\0');
  return ZaString(chars.asArrayPtr());
}
}  // namespace

// ----- Properties -----
ZaDgXMLProperty::ZaDgXMLProperty() = default;
// Destroying m_node requires ZaDgXMLNode to be a complete type, as it is here.
ZaDgXMLProperty::~ZaDgXMLProperty() = default;
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name) : m_name(name) {}
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, const ZaString& text) : m_name(name), m_text(text) {}
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, const wchar_t* text) : m_name(name), m_text(text) {}
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, double value, std::uint32_t precision) : m_name(name) {
  setDouble(value, precision);
}
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, std::int32_t value) : m_name(name) { setInt32(value); }
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, std::uint32_t value) : m_name(name) { setUInt32(value); }
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, std::int64_t value) : m_name(name) { setInt64(value); }
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, std::uint64_t value) : m_name(name) { setUInt64(value); }
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, const ZaTimeStamp& stamp) : m_name(name) {
  setDateTime(stamp);
}
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, bool value, const ZaString& trueWord,
                                 const ZaString& falseWord)
    : m_name(name) {
  setBool(value, trueWord, falseWord);
}
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, const ZaGePoint2d& point) : m_name(name) {
  setPoint2d(point, 6);
}
ZaDgXMLProperty::ZaDgXMLProperty(const ZaString& name, const ZaGePoint3d& point) : m_name(name) {
  setPoint3d(point, 6);
}
// The property takes its name from the node, so no separate name is passed.
ZaDgXMLProperty::ZaDgXMLProperty(const ZaDgXMLNode& node) { setXMLNode(node); }
ZaDgXMLProperty::ZaDgXMLProperty(const ZaDgXMLProperty& other) { *this = other; }

// Makes a deep copy: each property owns its own subtree, and changing the copy leaves the source
// alone. The new node is built before the old one is released, so even a source nested inside this
// property can be copied.
ZaDgXMLProperty& ZaDgXMLProperty::operator=(const ZaDgXMLProperty& other) {
  if (this == &other) return *this;
  m_holdsNode = other.m_holdsNode;
  m_name = other.m_name;
  if (m_holdsNode) {
    m_node = std::make_unique<ZaDgXMLNode>(other.m_node ? *other.m_node : ZaDgXMLNode());
    m_text = ZaString();
  } else {
    m_text = other.m_text;
    m_node.reset();
  }
  return *this;
}

// Turns the property into a text one and drops any node it held; the name stays. The number, point
// and bool setters end here.
void ZaDgXMLProperty::setString(const ZaString& text) {
  m_holdsNode = false;
  m_node.reset();
  m_text = text;
}

void ZaDgXMLProperty::setDouble(double value, std::uint32_t precision) { setString(widen(fixed(value, precision))); }
void ZaDgXMLProperty::setInt32(std::int32_t value) { setString(widen(std::to_string(value))); }
// Written through the signed form, so 4294967295 is stored as "-1". asUInt32 casts it back to
// 4294967295.
void ZaDgXMLProperty::setUInt32(std::uint32_t value) { setInt32(std::int32_t(value)); }
void ZaDgXMLProperty::setInt64(std::int64_t value) { setString(widen(std::to_string(value))); }
// Signed text is used here too; asUInt64 restores the value by the same wrap-around.
void ZaDgXMLProperty::setUInt64(std::uint64_t value) { setInt64(std::int64_t(value)); }

void ZaDgXMLProperty::setBool(bool value, const ZaString& trueWord, const ZaString& falseWord) {
  setString(value ? trueWord : falseWord);
}

void ZaDgXMLProperty::setPoint2d(const ZaGePoint2d& point, std::uint32_t precision) {
  // At precision 1 the point (1.5, 2) becomes "1.5, 2.0", a form that parseNumbers reads back.
  setString(widen(fixed(point.x, precision) + ", " + fixed(point.y, precision)));
}

void ZaDgXMLProperty::setPoint3d(const ZaGePoint3d& point, std::uint32_t precision) {
  setString(widen(fixed(point.x, precision) + ", " + fixed(point.y, precision) + ", " + fixed(point.z, precision)));
}

void ZaDgXMLProperty::setDateTime(const ZaTimeStamp& stamp) {
  ZaTimeStamp shifted;
  shifted.setDate(stamp.month(), stamp.day(), stamp.year() + 1969);
  shifted.setTime(stamp.hour(), stamp.minute(), stamp.second(), stamp.millisecond());
  // The packed value is scaled by 10,000,000 and the milliseconds by 10,000. A packed value of 5
  // with 250 ms gives 52,500,000, from which asDateTime recovers 5 by division and 250 by
  // (52,500,000 / 10,000) % 1000.
  setInt64(std::int64_t(stamp.millisecond()) * 10000 + shifted.packedValue() * 10000000);
}

// Also renames the property after the node, so the two names agree at this point.
void ZaDgXMLProperty::setXMLNode(const ZaDgXMLNode& node) {
  m_holdsNode = true;
  m_name = node.getName();
  m_text = ZaString();
  m_node = std::make_unique<ZaDgXMLNode>(node);
}

ZaString ZaDgXMLProperty::asString() const {
  if (!m_holdsNode) return m_text;
  // A node without properties reads as its text, so a child element holding 5 gives the same
  // string as an attribute with value "5". A node with properties reads as empty.
  return m_node && m_node->getPropertiesCount() == 0 ? m_node->getText() : ZaString();
}

ZaString ZaDgXMLProperty::asUtf16String() const {
  ZaString text = asString();
  // The conversion is run just for text that contains the \U+ marker.
  if (text.find(L"\\U+") < 0) return text;
  return ZaCharMapper::convertCIFcoding(text);
}

double ZaDgXMLProperty::asDouble() const {
  std::size_t end = 0;
  return parseDouble(narrowAscii(asString()), 0, end);
}

std::int32_t ZaDgXMLProperty::asInt32() const { return std::int32_t(parseInt64(narrowAscii(asString()))); }
std::uint32_t ZaDgXMLProperty::asUInt32() const { return std::uint32_t(parseInt64(narrowAscii(asString()))); }
std::int64_t ZaDgXMLProperty::asInt64() const { return parseInt64(narrowAscii(asString())); }
std::uint64_t ZaDgXMLProperty::asUInt64() const { return std::uint64_t(parseInt64(narrowAscii(asString()))); }

bool ZaDgXMLProperty::asBool(const ZaString& trueWord, const ZaString& falseWord, bool strict) const {
  const ZaString text = asString();
  if (text.isEmpty()) return false;
  if (strict) return text.compare(trueWord) == 0;
  // Exact matches are settled first, so two words that differ in case alone stay distinct. After
  // that case is ignored for the true word: with "True", the text "TRUE" gives true here but false
  // in strict mode. Other text gives false.
  if (text.compare(trueWord) == 0 || text.compare(falseWord) == 0) return text.compare(trueWord) == 0;
  ZaString upper = text, upperTrue = trueWord;
  return upper.makeUpper().compare(upperTrue.makeUpper()) == 0;
}

ZaGePoint2d ZaDgXMLProperty::asPoint2d() const {
  double xy[2] = {0.0, 0.0};
  parseNumbers(narrowAscii(asString()), xy, 2);
  return ZaGePoint2d(xy[0], xy[1]);
}

ZaGePoint3d ZaDgXMLProperty::asPoint3d() const {
  double xyz[3] = {0.0, 0.0, 0.0};
  parseNumbers(narrowAscii(asString()), xyz, 3);
  return ZaGePoint3d(xyz[0], xyz[1], xyz[2]);
}

ZaTimeStamp ZaDgXMLProperty::asDateTime() const {
  const std::uint64_t ticks = asUInt64();
  ZaTimeStamp packed;
  packed.setPackedValue(std::int64_t(ticks / 10000000));
  ZaTimeStamp result;
  // Takes back the year shift that setDateTime added before packing.
  result.setDate(packed.month(), packed.day(), packed.year() - 1969);
  result.setTime(packed.hour(), packed.minute(), packed.second(), int((ticks / 10000) % 1000));
  return result;
}

// Returns a reference to the held node, valid as long as the property keeps that node.
const ZaDgXMLNode& ZaDgXMLProperty::asXMLNode() const { return m_node ? *m_node : emptyNode(); }
// Returns a copy, so edits to it do not reach the property until they are stored with setXMLNode.
ZaDgXMLNode ZaDgXMLProperty::asXMLNode() { return m_holdsNode && m_node ? *m_node : ZaDgXMLNode(); }

void ZaDgXMLProperty::clear() {
  m_holdsNode = false;
  m_name = ZaString();
  m_text = ZaString();
  m_node.reset();
}

// ----- Nodes -----
std::int32_t ZaDgXMLNode::indexOf(const ZaString& name) const {
  // Names may repeat, since addProperty does not check for them; lookups by name find the first
  // match.
  for (std::size_t i = 0; i < m_properties.size(); ++i)
    if (m_properties[i].getName().compare(name) == 0) return std::int32_t(i);
  return -1;
}

ZaDgXMLProperty& ZaDgXMLNode::getProperty(std::uint32_t index) {
  // Getting by index throws when out of range, whereas setting or deleting by index returns false.
  if (index >= m_properties.size()) throw ZaError(eInvalidIndex);
  return m_properties[index];
}

const ZaDgXMLProperty& ZaDgXMLNode::getProperty(std::uint32_t index) const {
  if (index >= m_properties.size()) throw ZaError(eInvalidIndex);
  return m_properties[index];
}

bool ZaDgXMLNode::hasProperty(const ZaString& name) const { return indexOf(name) >= 0; }

bool ZaDgXMLNode::getProperty(const ZaString& name, ZaDgXMLProperty& out, bool remove) {
  const std::int32_t i = indexOf(name);
  if (i < 0) return false;
  // Copied out before the erase destroys the stored property. When the name is missing, out is
  // left unchanged.
  out = m_properties[std::size_t(i)];
  if (remove) m_properties.erase(m_properties.begin() + i);
  return true;
}

bool ZaDgXMLNode::getProperty(const ZaString& name, ZaDgXMLProperty& out) const {
  const std::int32_t i = indexOf(name);
  if (i < 0) return false;
  out = m_properties[std::size_t(i)];
  return true;
}

ZaDgXMLProperty ZaDgXMLNode::getProperty(const ZaString& name, const ZaString& defaultText, bool remove) {
  ZaDgXMLProperty found;
  if (getProperty(name, found, remove)) return found;
  // The default comes back as a new property under the requested name; it is not added to the
  // node.
  return ZaDgXMLProperty(name, defaultText);
}

ZaDgXMLProperty ZaDgXMLNode::getProperty(const ZaString& name, const ZaString& defaultText) const {
  ZaDgXMLProperty found;
  if (getProperty(name, found)) return found;
  return ZaDgXMLProperty(name, defaultText);
}

void ZaDgXMLNode::addProperty(const ZaDgXMLProperty& property, std::int32_t index) {
  // A negative index, or one at or past the end, appends. Existing properties of the same name are
  // kept.
  if (index < 0 || std::size_t(index) >= m_properties.size()) m_properties.push_back(property);
  else m_properties.insert(m_properties.begin() + index, property);
}

bool ZaDgXMLNode::setProperty(std::uint32_t index, const ZaDgXMLProperty& property) {
  if (index >= m_properties.size()) return false;
  m_properties[index] = property;
  return true;
}

bool ZaDgXMLNode::setProperty(const ZaDgXMLProperty& property) {
  const std::int32_t i = indexOf(property.getName());
  if (i < 0) m_properties.push_back(property);
  else m_properties[std::size_t(i)] = property;
  return true;
}

void ZaDgXMLNode::setProperty(const ZaDgXMLProperty& property, const ZaString& defaultText) {
  // A value equal to its default is removed instead of stored, and getProperty with the same
  // default then yields it again. Properties that hold nodes are not compared.
  if (!property.isXMLNode() && property.asString().compare(defaultText) == 0) deleteProperty(property.getName());
  else setProperty(property);
}

bool ZaDgXMLNode::deleteProperty(std::uint32_t index) {
  if (index >= m_properties.size()) return false;
  m_properties.erase(m_properties.begin() + index);
  return true;
}

bool ZaDgXMLNode::deleteProperty(const ZaString& name) {
  const std::int32_t i = indexOf(name);
  return i >= 0 && deleteProperty(std::uint32_t(i));
}

void ZaDgXMLNode::clear() {
  m_properties.clear();
  m_name = ZaString();
}

void ZaDgXMLNode::addTextNode(const ZaString& name, const ZaString& text) {
  ZaDgXMLNode child(name);
  child.setText(text);
  m_properties.emplace_back(child);
}

void ZaDgXMLNode::addTextNode(const ZaString& name, const ZaDgXMLProperty& property) {
  addTextNode(name, property.asString());
}

// Folds source into target. The target's own text wins, but for properties the source wins: with
// target a=1, b=2 and source b=3, the result is a=1, b=3. Where both sides hold a node of the same
// name, the two are merged recursively instead of replaced.
void ZaDgXMLNode::mergeNodes(const ZaDgXMLNode& source, ZaDgXMLNode& target) {
  if (!target.hasText() && source.hasText()) target.setText(source.getText());
  for (const ZaDgXMLProperty& p : source.m_properties) {
    const std::int32_t i = target.indexOf(p.getName());
    if (p.isXMLNode() && i >= 0 && target.m_properties[std::size_t(i)].isXMLNode()) {
      ZaDgXMLNode merged = target.m_properties[std::size_t(i)].asXMLNode();
      mergeNodes(p.asXMLNode(), merged);
      // merged is a copy, so it has to be stored back for the changes to take effect.
      target.setProperty(ZaDgXMLProperty(merged));
    } else {
      target.setProperty(p);
    }
  }
}

// A text property replaces the first one of its name or is appended. A node is merged into each
// node property of the same name, so repeated elements all receive it; if the name is absent, it
// is appended.
void ZaDgXMLNode::mergeXMLNode(const ZaDgXMLProperty& property) {
  if (!property.isXMLNode()) {
    setProperty(property);
    return;
  }
  bool named = false;
  for (std::size_t i = 0; i < m_properties.size(); ++i) {
    if (m_properties[i].getName().compare(property.getName()) != 0) continue;
    named = true;
    if (m_properties[i].isXMLNode()) {
      ZaDgXMLNode merged = m_properties[i].asXMLNode();
      mergeNodes(property.asXMLNode(), merged);
      m_properties[i].setXMLNode(merged);
    } else {
      setProperty(property);
    }
  }
  if (!named) m_properties.push_back(property);
}

// ----- XML text -----
namespace {
void fillElement(TiXmlElement& element, const ZaDgXMLNode& node) {
  // LinkEndChild hands ownership to the element, so the objects created here are not deleted by
  // this code.
  if (node.hasText()) element.LinkEndChild(new TiXmlText(utf8Of(node.getText()).c_str()));
  for (std::uint32_t i = 0; i < node.getPropertiesCount(); ++i) {
    const ZaDgXMLProperty& p = node.getProperty(i);
    if (p.isXMLNode()) {
      auto* child = new TiXmlElement(utf8Of(p.getName()).c_str());
      element.LinkEndChild(child);
      fillElement(*child, p.asXMLNode());
    } else {
      // An element holds one attribute per name, so a later text property of the same name
      // overwrites the earlier value.
      element.SetAttribute(utf8Of(p.getName()).c_str(), utf8Of(p.asString()).c_str());
    }
  }
}

// Nesting past this depth is not followed: hostile text must not exhaust
// the stack.
constexpr int kMaxXmlDepth = 256;

// The deepest element nesting of the text, read from its tags (quoted
// attribute values skipped). TinyXML parses and frees elements
// recursively, so text nested deeper than the limit is refused before it
// gets there.
int nestingDepth(const std::string& text) {
  // In <a><b/></a> the depth goes 1, 2, back to 1 at "/>" and to 0 at the closing tag, so the
  // result is 2. Tags that start with "<!" or "<?" add nothing.
  int depth = 0, deepest = 0;
  char quote = 0;
  bool inTag = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (!inTag && c == '<') {
      inTag = true;
      const char next = i + 1 < text.size() ? text[i + 1] : 0;
      if (next == '/') --depth;
      else if (next != '!' && next != '?') deepest = std::max(deepest, ++depth);
    } else if (inTag && (c == '"' || c == '\'')) {
      // Quotes matter inside a tag alone; an apostrophe in ordinary text must not hide the tags
      // after it.
      quote = c;
    } else if (inTag && c == '>') {
      inTag = false;
      if (i > 0 && text[i - 1] == '/') --depth;
    }
  }
  return deepest;
}

// Adds to the node it is given, attributes first and then child elements in document order, so
// callers pass an empty node. The root is read at depth 0.
void readElement(const TiXmlElement& element, ZaDgXMLNode& node, int depth) {
  node.setName(fromUtf8(element.Value()));
  for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
    node.addProperty(ZaDgXMLProperty(fromUtf8(a->Name()), fromUtf8(a->Value())));
  for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlElement* e = child->ToElement()) {
      // An element at depth 256 is still read, but its child elements are left out.
      if (depth >= kMaxXmlDepth) continue;
      ZaDgXMLNode nested;
      readElement(*e, nested, depth + 1);
      node.addProperty(ZaDgXMLProperty(nested));
    } else if (const TiXmlText* t = child->ToText()) {
      node.setText(fromUtf8(t->Value()));
    }
  }
}

// A hexadecimal character reference in a value is written as it stands,
// not with its ampersand escaped: the printer escaped it, this undoes that.
std::string passCharacterReferences(const std::string& printed) {
  static const std::string escaped = "&amp;#x";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = printed.find(escaped, from)) != std::string::npos;) {
    std::size_t end = at + escaped.size();
    while (end < printed.size() && std::isxdigit(static_cast<unsigned char>(printed[end]))) ++end;
    // At least one hexadecimal digit and a closing semicolon are required: "&amp;#x41;" becomes
    // "&#x41;", while "&amp;#xZZ;" stays as printed.
    const bool reference = end > at + escaped.size() && end < printed.size() && printed[end] == ';';
    out.append(printed, from, at - from);
    out.append(reference ? "&#x" : escaped);
    // The search resumes right after the prefix; the digits are copied with the next stretch of
    // text.
    from = at + escaped.size();
  }
  out.append(printed, from, std::string::npos);
  return out;
}
}  // namespace

// Reports no error: if the text is nested too deeply, does not parse or has no root element, the
// node is left as it was. Callers can tell by checking its name, as parseXmlString does.
void parseXMLString(const ZaString& text, ZaDgXMLNode& node, bool condenseWhiteSpace, ZaCodePageId) {
  const std::string bytes = utf8Of(text);
  if (nestingDepth(bytes) > kMaxXmlDepth) return;
  // The white-space switch is the library's own: put back what the host had.
  const bool hostCondenses = TiXmlBase::IsWhiteSpaceCondensed();
  TiXmlBase::SetCondenseWhiteSpace(condenseWhiteSpace);
  TiXmlDocument document;
  document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
  // Restored straight after parsing, before the error return, so that path also leaves the setting
  // as it was.
  TiXmlBase::SetCondenseWhiteSpace(hostCondenses);
  if (document.Error()) return;
  const TiXmlElement* root = document.FirstChildElement();
  if (root) readElement(*root, node, 0);
}

void createXMLString(ZaString& text, const ZaDgXMLNode& node, ZaCodePageId) {
  TiXmlDocument document;
  auto* root = new TiXmlElement(utf8Of(node.getName()).c_str());
  document.LinkEndChild(root);
  fillElement(*root, node);
  TiXmlPrinter printer;
  // Stream printing leaves out indentation and line breaks, so the one line end added by the
  // printer's caller is the "\r\n" below.
  printer.SetStreamPrinting();
  document.Accept(&printer);
  text = fromUtf8((passCharacterReferences(printer.CStr()) + "\r\n").c_str());
}
