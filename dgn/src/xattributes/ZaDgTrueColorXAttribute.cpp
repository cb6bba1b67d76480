// The true colour XAttribute: its XML text built from colours and read
// back.
#include "dgn/xattributes/ZaDgTrueColorXAttribute.h"

#include <cstdio>
#include <string>

#include "database/root/ZaDbFileLiterals.h"

// Keeps a list of colours as XML text, one entry element per colour under a root element.
// createXmlString builds the text and parseXmlString reads it back, both working on a ZaDgXMLNode
// tree. setXmlString uses the parser as a check before accepting text. The init and uninit
// functions tie the class to its handler id in the XAttribute factory, which must be published
// before either runs.
ZA_DEFINE_MEMBERS_EX(ZaDgTrueColorXAttribute, ZaDgXmlXAttribute, L"ZaDgTrueColorXAttribute",
                     ::zaRxNewObject<ZaDgTrueColorXAttributeImpl>)

namespace {
namespace TcLit = ZaDbFileLiterals::DgnTrueColors;

ZaString colorText(const ZaDgCmColor& c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", int(c.red()), int(c.green()), int(c.blue()));
  return ZaString(text);
}

// Three numbers in the "(r,g,b)" form, each kept to its low 8 bits.
bool readColor(const ZaString& text, ZaDgCmColor& color) {
  std::string narrow;
  for (const wchar_t* p = text.c_str(); *p; ++p) narrow.push_back(*p < 128 ? char(*p) : '?');
  int r = 0, g = 0, b = 0;
  // Requires three numbers but not the closing bracket. Larger values wrap in the casts below, so
  // 300 becomes 44. On failure the caller's colour is unchanged.
  if (std::sscanf(narrow.c_str(), "(%d,%d,%d)", &r, &g, &b) != 3) return false;
  color = ZaDgCmColor(ZaCmEntityColor::kByColor);
  color.setRGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
  return true;
}

ZaDgXMLProperty attribute(const wchar_t* name, const ZaString& value) { return ZaDgXMLProperty(ZaString(name), value); }
}  // namespace

ZaString ZaDgTrueColorXAttributeImpl::createXmlString(const ZaArray<ZaDgCmColor>& colors) {
  if (colors.isEmpty()) return ZaString();
  ZaDgXMLNode root{ZaString(TcLit::kRoot)};
  for (const ZaDgCmColor& c : colors) {
    ZaDgXMLNode entry{ZaString(TcLit::kEntry)};
    entry.addProperty(attribute(TcLit::kColor, colorText(c)));
    // An unnamed colour gets neither a book nor a name attribute.
    if (!c.colorName().isEmpty()) {
      entry.addProperty(attribute(TcLit::kBook, c.bookName()));
      entry.addProperty(attribute(TcLit::kName, c.colorName()));
    }
    root.addProperty(ZaDgXMLProperty(entry));
  }
  ZaString text;
  createXMLString(text, root);
  return text;
}

bool ZaDgTrueColorXAttributeImpl::parseXmlString(const ZaString& text, ZaArray<ZaDgCmColor>& colors) {
  colors.clear();
  ZaDgXMLNode root;
  parseXMLString(text, root, true);
  // Text that could not be parsed leaves root without a name, so it is rejected here too.
  if (root.getName() != ZaString(TcLit::kRoot)) return false;
  for (std::uint32_t i = 0; i < root.getPropertiesCount(); ++i) {
    const ZaDgXMLProperty& p = root.getProperty(i);
    if (!p.isXMLNode() || p.getName() != ZaString(TcLit::kEntry)) continue;
    const ZaDgXMLNode& entry = p.asXMLNode();
    ZaDgCmColor color;
    // An entry without a readable colour is passed over, and the rest of the list still counts.
    if (!readColor(entry.getProperty(ZaString(TcLit::kColor), ZaString()).asString(), color)) continue;
    const ZaString book = entry.getProperty(ZaString(TcLit::kBook), ZaString()).asString();
    const ZaString name = entry.getProperty(ZaString(TcLit::kName), ZaString()).asString();
    // Names are set as a pair; if either is missing, the colour stays without both.
    if (!book.isEmpty() && !name.isEmpty()) color.setNames(name, book);
    colors.append(color);
  }
  return !colors.isEmpty();
}

bool ZaDgTrueColorXAttributeImpl::setXmlString(const ZaString& xml) {
  ZaArray<ZaDgCmColor> colors;
  // Parsing into a local array first means that rejected text leaves m_xml unchanged. Accepted
  // text is stored exactly as given, not regenerated.
  if (!parseXmlString(xml, colors)) return false;
  m_xml = xml;
  return true;
}

void zadgInitTrueColorXAttributeClass() {
  // The class must be initialised first, because desc() is what gets registered.
  ZaDgTrueColorXAttribute::rxInit();
  zadgSetXAttributeHandler(kZaDgTrueColorHandlerId, ZaDgTrueColorXAttribute::desc());
}

void zadgUninitTrueColorXAttributeClass() {
  // The handler goes before the class, so the factory does not keep a class that has been
  // uninitialised.
  zadgSetXAttributeHandler(kZaDgTrueColorHandlerId, nullptr);
  ZaDgTrueColorXAttribute::rxUninit();
}
