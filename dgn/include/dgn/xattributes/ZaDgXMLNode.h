// A small in-memory XML tree for the XAttributes and records that keep XML
// documents: a node (an element) holds properties, each either a text value
// (an attribute) or a nested node (a child element), and the two functions
// that turn such a tree into XML text and back.
//
// The text <Root a="1">t<Child/></Root> parses into the node Root with the
// text t, the text property a = 1 and the node property Child.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaString.h"
#include "runtime/text/ZaTimeStamp.h"

class ZaDgXMLNode;

/// One named value of a node: a text, or a nested node. Copies are deep.
class ZaDgXMLProperty {
 public:
  ZaDgXMLProperty();
  explicit ZaDgXMLProperty(const ZaString& name);
  ZaDgXMLProperty(const ZaString& name, const ZaString& text);
  ZaDgXMLProperty(const ZaString& name, const wchar_t* text);
  ZaDgXMLProperty(const ZaString& name, double value, std::uint32_t precision);
  ZaDgXMLProperty(const ZaString& name, std::int32_t value);
  ZaDgXMLProperty(const ZaString& name, std::uint32_t value);
  ZaDgXMLProperty(const ZaString& name, std::int64_t value);
  ZaDgXMLProperty(const ZaString& name, std::uint64_t value);
  ZaDgXMLProperty(const ZaString& name, const ZaTimeStamp& stamp);
  ZaDgXMLProperty(const ZaString& name, bool value, const ZaString& trueWord, const ZaString& falseWord);
  ZaDgXMLProperty(const ZaString& name, const ZaGePoint2d& point);
  ZaDgXMLProperty(const ZaString& name, const ZaGePoint3d& point);
  explicit ZaDgXMLProperty(const ZaDgXMLNode& node);
  ZaDgXMLProperty(const ZaDgXMLProperty& other);
  ZaDgXMLProperty& operator=(const ZaDgXMLProperty& other);
  ~ZaDgXMLProperty();

  const ZaString& getName() const { return m_name; }
  void setName(const ZaString& name) { m_name = name; }

  void setString(const ZaString& text);
  /// Fixed notation with `precision` decimals.
  void setDouble(double value, std::uint32_t precision);
  void setInt32(std::int32_t value);
  /// Written as the signed 32-bit value of the same bits.
  void setUInt32(std::uint32_t value);
  void setInt64(std::int64_t value);
  void setUInt64(std::uint64_t value);
  void setBool(bool value, const ZaString& trueWord, const ZaString& falseWord);
  /// "x, y" with `precision` decimals each.
  void setPoint2d(const ZaGePoint2d& point, std::uint32_t precision);
  void setPoint3d(const ZaGePoint3d& point, std::uint32_t precision);
  /// A count of 100 ns ticks, the calendar shifted by 1969 years.
  void setDateTime(const ZaTimeStamp& stamp);
  void setXMLNode(const ZaDgXMLNode& node);

  /// The text; for a node property the nested node's text when that node
  /// has no properties, else empty.
  ZaString asString() const;
  /// `asString` with its "\U+XXXX" escapes decoded.
  ZaString asUtf16String() const;
  /// Numbers in base 10; 0 for an empty or unreadable text.
  double asDouble() const;
  std::int32_t asInt32() const;
  std::uint32_t asUInt32() const;
  std::int64_t asInt64() const;
  std::uint64_t asUInt64() const;
  /// Strict: the text is the true word. Otherwise an exact word decides,
  /// else the upper-cased text is compared with the upper-cased true word.
  bool asBool(const ZaString& trueWord, const ZaString& falseWord, bool strict) const;
  /// The numbers of the text, separated by commas or spaces; missing ones
  /// are 0.
  ZaGePoint2d asPoint2d() const;
  ZaGePoint3d asPoint3d() const;
  ZaTimeStamp asDateTime() const;

  bool isEmpty() const { return m_text.isEmpty(); }
  bool isXMLNode() const { return m_holdsNode; }
  /// The nested node (an empty one for a text property).
  const ZaDgXMLNode& asXMLNode() const;
  ZaDgXMLNode asXMLNode();
  void clear();

 private:
  ZaString m_name;
  ZaString m_text;
  std::unique_ptr<ZaDgXMLNode> m_node;
  bool m_holdsNode = false;
};

/// An XML element: a name, a text and an ordered list of properties
/// (duplicate names allowed). Copies are deep.
class ZaDgXMLNode {
 public:
  ZaDgXMLNode() = default;
  explicit ZaDgXMLNode(const ZaString& name) : m_name(name) {}

  const ZaString& getName() const { return m_name; }
  void setName(const ZaString& name) { m_name = name; }
  const ZaString& getText() const { return m_text; }
  void setText(const ZaString& text) { m_text = text; }
  bool hasText() const { return !m_text.isEmpty(); }

  std::uint32_t getPropertiesCount() const { return std::uint32_t(m_properties.size()); }
  /// Throws ZaError(eInvalidIndex) for an index at or past the count.
  ZaDgXMLProperty& getProperty(std::uint32_t index);
  const ZaDgXMLProperty& getProperty(std::uint32_t index) const;
  bool hasProperty(const ZaString& name) const;
  /// Copies the first property of the name into `out` (and takes it out
  /// of the node with `remove`); false when there is none.
  bool getProperty(const ZaString& name, ZaDgXMLProperty& out, bool remove = false);
  bool getProperty(const ZaString& name, ZaDgXMLProperty& out) const;
  /// The first property of the name, else a text property (name, default).
  ZaDgXMLProperty getProperty(const ZaString& name, const ZaString& defaultText, bool remove = false);
  ZaDgXMLProperty getProperty(const ZaString& name, const ZaString& defaultText) const;
  /// Appends for an index below 0 or at or past the count, else inserts
  /// before the property at the index.
  void addProperty(const ZaDgXMLProperty& property, std::int32_t index = -1);
  bool setProperty(std::uint32_t index, const ZaDgXMLProperty& property);
  /// Replaces the first property of the same name, else appends.
  bool setProperty(const ZaDgXMLProperty& property);
  /// A text property whose text is the default removes the first property
  /// of its name instead.
  void setProperty(const ZaDgXMLProperty& property, const ZaString& defaultText);
  bool deleteProperty(std::uint32_t index);
  bool deleteProperty(const ZaString& name);
  /// Removes the properties and the name; the text stays.
  void clear();
  void addTextNode(const ZaString& name, const ZaString& text);
  void addTextNode(const ZaString& name, const ZaDgXMLProperty& property);
  void mergeXMLNode(const ZaDgXMLProperty& property);
  static void mergeNodes(const ZaDgXMLNode& source, ZaDgXMLNode& target);

 private:
  std::int32_t indexOf(const ZaString& name) const;

  std::vector<ZaDgXMLProperty> m_properties;
  ZaString m_name;
  ZaString m_text;
};

/// Fills `node` from the XML text (properties are appended to what it
/// holds); malformed text leaves the node as it was. TinyXML keeps its
/// white-space switch process-wide: parses with different settings must
/// not overlap.
void parseXMLString(const ZaString& text, ZaDgXMLNode& node, bool condenseWhiteSpace,
                    ZaCodePageId codePage = CP_UTF_8);
/// Replaces `text` by the XML form of the node, on one line (no
/// declaration, no indentation), followed by a carriage return and a line
/// feed.
void createXMLString(ZaString& text, const ZaDgXMLNode& node, ZaCodePageId codePage = CP_UTF_8);
