// A DGN text node comes in as one multiline text: its texts become runs of
// the contents, its origin, rotation and justification the text's location,
// rotation and attachment, its maximum line length the width, its line
// spacing the line spacing. A node that holds anything but texts, or has no
// height, comes in as its elements one by one.
#include "DgnTextNodeImport.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>

#include "../module/DgnImportContext.h"
#include "DgnTextContents.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "dgnimport/module/DgnProperties.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

namespace dgnnodes {

// Heights, widths, offsets and axis lengths up to this size count as zero here, which also keeps
// the divisions by the height away from zero.
constexpr double kZero = 1e-10;
constexpr double kSpacingZero = 1e-8;

/// Whether the element is turned by a quaternion (a 3D text or node).
template <class Element>
constexpr bool kThreeD = std::is_same_v<Element, ZaDgTextNode3d> || std::is_same_v<Element, ZaDgText3d>;

/// Whether every element of the node opens and is a text.
template <class Node>
bool onlyTexts(const Node* node) {
  for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgElement> e = it->item().openObject(ZaDg::kForRead);
    // An element that does not open counts as a non-text, so the whole node falls back to coming
    // in element by element. A node without elements passes the check and is measured by its own
    // multipliers.
    if (e.isNull() || e->getElementType() != 17) return false;
  }
  return true;
}

/// Height, length multiplier and font of the node, taken from its first
/// text when that has a height.
template <class Text>
bool takeFirstText(const ZaDgElement* e, double& h, double& l, std::uint32_t& font) {
  const auto* text = dynamic_cast<const Text*>(e);
  if (!text) return false;
  // A first text without height leaves h and l at the node's values but still supplies the font.
  // The result tells whether the element is a Text, not whether its sizes were taken.
  if (std::fabs(text->getHeightMultiplier()) > kZero) {
    h = std::fabs(text->getHeightMultiplier());
    l = std::fabs(text->getLengthMultiplier());
  }
  font = text->getFontEntryId();
  return true;
}

// Starts from the node's own measures and lets the first text replace them. The search ends at
// that text even when it has no height, so later texts have no influence on the height, width or
// line spacing of the result.
template <class Node>
void firstTextMeasures(const Node* node, double& h, double& l, std::uint32_t& font) {
  h = std::fabs(node->getHeightMultiplier());
  l = std::fabs(node->getLengthMultiplier());
  font = node->getFontEntryId();
  for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgElement> e = it->item().openObject(ZaDg::kForRead);
    if (takeFirstText<ZaDgText3d>(e.get(), h, l, font) || takeFirstText<ZaDgText2d>(e.get(), h, l, font)) return;
  }
}

/// The font's descent over its ascent; negative when the font cannot be
/// loaded.
double fontDescentRatio(const ZaDgElement* node, std::uint32_t font) {
  const auto* dgn = dynamic_cast<const ZaDgDatabase*>(node->database());
  ZaDgFontTableRecordPtr record = dgn ? ZaDgFontTable::getFont(dgn, font) : ZaDgFontTableRecordPtr();
  // The negative ratio marks a failure. Zero is a valid ratio, that of a font without descent, so
  // callers must test for below zero.
  if (record.isNull()) return -1.0;
  ZaGiTextStyle style;
  // A TrueType font is looked up by its typeface name, the others by file name; the style must
  // have its font before loadStyleRec.
  if (record->getType() == kFontTypeTrueType) style.setFont(record->getName(), false, false, 0, 0);
  else style.setFileName(record->getName());
  style.setTextSize(1.0);
  style.loadStyleRec(node->database());
  const ZaFont* loaded = style.getFont();
  if (!loaded || std::fabs(loaded->getAbove()) <= 0.0) return -1.0;
  return std::fabs(loaded->getBelow()) / std::fabs(loaded->getAbove());
}

/// The font's descent over its ascent, times the height; `spacing` when
/// the font cannot be loaded. Each font is measured once per run.
double fontSpacing(const ZaDgElement* node, std::uint32_t font, double h, double spacing) {
  DgnImportContext* context = currentImportContext();
  double ratio = -1.0;
  if (!context) {
    ratio = fontDescentRatio(node, font);
  } else {
    // The entry is made with -1 before measuring, so a font that cannot be loaded is remembered as
    // well and not tried again for the next node.
    auto [entry, added] = context->fontDescentRatios.try_emplace(font, -1.0);
    if (added) entry->second = fontDescentRatio(node, font);
    ratio = entry->second;
  }
  return ratio < 0.0 ? spacing : ratio * h;
}

// Sets the spacing style and factor from the node's spacing; h must be above zero because the
// factor is divided by it. A nonzero "at least" spacing is taken as the factor itself, held in
// 0.25 to 4, so 6 becomes 4. In the other cases s becomes the gap between two lines and the style
// is exact.
template <class Node>
void setLineSpacing(const Node* node, std::uint32_t font, double h, ZaDbMText* text) {
  double s = node->getLineSpacing();
  const auto type = node->getLineSpacingType();
  if (type == ZaDgTextExtendedProperties::kAtLeast && std::fabs(s) > kSpacingZero) {
    text->setLineSpacingStyle(ZaDb::kAtLeast);
    text->setLineSpacingFactor(std::clamp(s, 0.25, 4.0));
    return;
  }
  if (std::fabs(s) > kSpacingZero) {
    // A spacing measured from the line top includes the line's height, which is taken off to leave
    // the gap.
    if (type == ZaDgTextExtendedProperties::kFromLineTop) s -= h;
  } else {
    // Without a spacing of its own the node gets the descent of its font as the gap, for example
    // 0.5 for a ratio of 0.25 and a height of 2.
    s = fontSpacing(node, font, h, s);
  }
  // Reached when the font has no descent or could not be loaded, and when the spacing from the
  // line top equals the height; a quarter of the height then serves as the gap.
  if (s == 0.0) s = 0.25 * h;
  text->setLineSpacingStyle(ZaDb::kExactly);
  // The gap plus the height is the distance from line to line, and the factor is 1 when that is
  // 5/3 of the height. With h = 2 and a spacing of 3 from the line top, s is 1 and the factor (1 +
  // 2) / 2 * 0.6 = 0.9.
  text->setLineSpacingFactor(std::clamp((s + h) / h * 3.0 / 5.0, 0.25, 4.0));
}

/// The format state's colour from the multiline text's, so that runs in
/// that colour write no colour code.
void seedColor(const ZaDbMText* text, ZaDgTextNodeImportData& state) {
  const ZaCmColor c = text->color();
  state.trueColor = c.colorMethod() == ZaCmEntityColor::kByColor;
  // Red sits in the lowest byte: red 10, green 20, blue 30 give 10 + 5120 + 1966080 = 1971210.
  state.rgb = state.trueColor ? c.red() + 256u * c.green() + 65536u * c.blue() : 0u;
  // An indexed colour keeps its index; by layer is 256, and the remaining methods, true colour
  // included, give 0.
  if (c.colorMethod() == ZaCmEntityColor::kByACI || c.colorMethod() == ZaCmEntityColor::kByDgnIndex)
    state.colorIndex = std::uint16_t(c.colorIndex());
  else state.colorIndex = c.colorMethod() == ZaCmEntityColor::kByLayer ? 256u : 0u;
}

/// Moves the text against its up direction by the extra height of its
/// first line, for exact spacing at a top or middle attachment.
void correctExactSpacing(ZaDbMText* text, const ZaGePoint3d& at, const ZaGeVector3d& normal) {
  if (text->lineSpacingStyle() != ZaDb::kExactly) return;
  const int a = int(text->attachment());
  // Attachments 1 to 3 are the top row and move by the full extra height, 4 to 6 are the middle
  // row and move by half of it. The bottom row, 7 to 9, stays where it is.
  const double divisor = a >= 1 && a <= 3 ? 1.0 : a >= 4 && a <= 6 ? 2.0 : 0.0;
  if (divisor == 0.0) return;
  const double offset = getMTextOffsetForExactlyLineSpacing(text->contents(), text->textHeight()) / divisor;
  if (std::fabs(offset) <= kZero) return;
  // The up direction is the text's direction turned a quarter turn about its normal. The new
  // location is computed from `at`, the uncorrected point.
  ZaGeVector3d up = text->direction();
  up.normalize();
  up.rotateBy(std::numbers::pi / 2.0, normal);
  text->setLocation(at - up * offset);
}

/// The width fitted to the laid-out text and the word-wrap length; a
/// single line keeps its lines apart by the least spacing.
template <class Node>
void fitWidth(const Node* node, ZaDbMText* text, std::uint32_t maxLength) {
  // A box much wider than its text shrinks to the text plus a tenth: width 100 with an actual
  // width of 50 becomes 55, while with 95 it stays 100. This needs the contents in place.
  if (text->width() * 0.9 > text->actualWidth()) text->setWidth(text->actualWidth() * 1.1);
  const double wrap = node->getTextnodeWordWrapLength();
  // The word-wrap length caps the width. The text may then wrap, so the single-line spacing below
  // is skipped.
  if (std::fabs(wrap) > kZero && text->width() > wrap) {
    text->setWidth(wrap);
    return;
  }
  // A break code in the contents means several lines, whose spacing must stay as setLineSpacing
  // chose it.
  const std::wstring s = text->contents().c_str();
  if (s.find(L"\\n") != std::wstring::npos || s.find(L"\\p") != std::wstring::npos ||
      s.find(L"\\P") != std::wstring::npos)
    return;
  // Contents without a backslash have no format codes, so their length can be compared with the
  // characters a line may hold. With codes the string is longer than the visible text, and the
  // laid-out height decides: under 1.5 text heights is one line.
  const bool plain = s.find(L'\\') == std::wstring::npos;
  if (plain ? s.size() < maxLength : text->height() < 1.5 * text->textHeight()) {
    text->setLineSpacingStyle(ZaDb::kAtLeast);
    text->setLineSpacingFactor(0.25);
  }
}

}  // namespace dgnnodes

// Brings each element of the node into the same block through its own importer. Elements that do
// not open or have no importer are passed over, and the route returned is the same even if nothing
// came in.
template <class Node>
DgnImportRoute ZaDgnComplexElementImportPE<Node>::subImportElement(const ZaDgElement* element,
                                                                    ZaDbBlockTableRecord* block) {
  const auto* node = dynamic_cast<const Node*>(element);
  if (!node || !block) return ZaDgnImportPE::subImportElement(element, block);
  for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgElement> member = it->item().openObject(ZaDg::kForRead);
    if (member.isNull()) continue;
    if (ZaDgnImportPE* pe = importPEOf(member.get())) pe->importElement(member.get(), block);
  }
  return DgnImportRoute::kOwnImporter;
}

// Builds the multiline text in an order that matters: the contents need the style and colour
// already in `state`, and the corrections of location and width need the contents.
template <class Node>
DgnImportRoute ZaDgnTextNodeImportPE<Node>::subImportElement(const ZaDgElement* element,
                                                              ZaDbBlockTableRecord* block) {
  namespace d = dgnnodes;
  const auto* node = dynamic_cast<const Node*>(element);
  const DgnImportContext* context = currentImportContext();
  if (!node || !block || !context) return ZaDgnImportPE::subImportElement(element, block);
  const bool explode = context->properties && context->properties->explodeTextNodes;
  double h = 0.0, l = 0.0;
  std::uint32_t font = 0;
  if (!explode && d::onlyTexts(node)) d::firstTextMeasures(node, h, l, font);
  // The height is still zero when the properties ask for exploding, when an element is not a text,
  // or when neither the node nor its first text has a height; all three take the
  // element-by-element way.
  if (h <= d::kZero) return ZaDgnComplexElementImportPE<Node>::subImportElement(element, block);
  const ZaGePoint3d at = getMTextPosition(node);
  const ZaGeVector3d normal = getMTextNormal(node);
  ZaDgTextNodeImportData state;
  const ZaDbObjectId style = getDbTextStyle(node, h, context->database, state, false);
  ZaSmartPtr<ZaDbMText> text = ZaDbMText::createObject();
  // The defaults go in first so that the node's own values set below replace them.
  text->setDatabaseDefaults(context->database);
  text->setNormal(normal);
  text->setAttachment(ZaDbMText::AttachmentPoint(convertTextNodeJustification(node->getJustification())));
  text->setLocation(at);
  text->setRotation(getMTextRotAngle(node));
  text->setTextHeight(h);
  if (!style.isNull()) text->setTextStyle(style);
  // A node without a maximum line length is given 255 characters. The width is characters times
  // character width, with the height standing in for a zero width: 40 characters of width 2 give
  // 80.
  const std::uint32_t maxLength = node->getMaxLength() ? node->getMaxLength() : 255u;
  text->setWidth(maxLength * (l > d::kZero ? l : h));
  d::setLineSpacing(node, font, h, text.get());
  text->setColor(importedColorOf(element), false);
  // The colour must be set before it is read into the state, and the state seeded before the
  // contents are written, or the runs would be compared with the wrong colour.
  d::seedColor(text.get(), state);
  text->setContents(getMTextContents(node, state));
  // Must come before fitWidth, which can switch a single line to "at least" spacing; the
  // correction applies to exact spacing alone.
  d::correctExactSpacing(text.get(), at, normal);
  d::fitWidth(node, text.get(), maxLength);
  appendImportedEntity(text.get(), element, block);
  return DgnImportRoute::kOwnImporter;
}

// Turns a lone text into a multiline text with the same steps as a node. The spacing is "at least"
// with factor 1, so no correction for exact spacing is needed.
template <class Text>
DgnImportRoute convertTextToMText(const Text* element, ZaDbBlockTableRecord* block) {
  const DgnImportContext* context = currentImportContext();
  const double h = std::fabs(element->getHeightMultiplier()), l = std::fabs(element->getLengthMultiplier());
  if (h <= dgnnodes::kZero || !context) return DgnImportRoute::kLeftOut;
  ZaDgTextNodeImportData state;
  ZaGePoint3d at = element->getPosition();
  // A 2D text lies in the plane z = 0.
  if constexpr (!dgnnodes::kThreeD<Text>) at.z = 0.0;
  const ZaDbObjectId style = getDbTextStyle(element, h, context->database, state, false);
  ZaSmartPtr<ZaDbMText> text = ZaDbMText::createObject();
  text->setDatabaseDefaults(context->database);
  text->setNormal(getMTextNormal(element));
  text->setAttachment(ZaDbMText::AttachmentPoint(convertTextNodeJustification(element->getJustification())));
  text->setLocation(at);
  text->setRotation(getMTextRotAngle(element));
  text->setTextHeight(h);
  if (!style.isNull()) text->setTextStyle(style);
  // The first width is a guess from the character count, since the real one is known after layout;
  // it is narrowed below by the same 0.9 and 1.1 rule as in fitWidth.
  const double n = double(element->getText().getLength());
  text->setWidth(n * (l > dgnnodes::kZero ? l : h));
  text->setLineSpacingStyle(ZaDb::kAtLeast);
  text->setLineSpacingFactor(1.0);
  text->setColor(importedColorOf(element), false);
  dgnnodes::seedColor(text.get(), state);
  text->setContents(addTextItem(element, state));
  if (text->actualWidth() < 0.9 * text->width()) text->setWidth(1.1 * text->actualWidth());
  appendImportedEntity(text.get(), element, block);
  return DgnImportRoute::kOwnImporter;
}

// The result counts attachments by rows: 1 to 3 top, 4 to 6 middle, 7 to 9 bottom, each from left
// to right. The margin cases swap sides, a left margin attaching at the right and a right margin
// at the left, which matches the shift in getMTextPosition. Descender cases share the bottom row,
// and values not listed give 7, bottom left.
int convertTextNodeJustification(std::uint16_t justification) {
  switch (justification) {
    case ZaDg::kLeftTop:
    case ZaDg::kRightMarginTop:
      return 1;
    case ZaDg::kCenterTop:
      return 2;
    case ZaDg::kLeftMarginTop:
    case ZaDg::kRightTop:
      return 3;
    case ZaDg::kLeftCenter:
    case ZaDg::kRightMarginCenter:
      return 4;
    case ZaDg::kCenterCenter:
      return 5;
    case ZaDg::kLeftMarginCenter:
    case ZaDg::kRightCenter:
      return 6;
    case ZaDg::kCenterBottom:
    case ZaDg::kCenterDescender:
      return 8;
    case ZaDg::kLeftMarginBottom:
    case ZaDg::kRightBottom:
    case ZaDg::kRightDescender:
      return 9;
    default:
      return 7;
  }
}

// The node's origin, moved for the margin justifications by one full line along the text
// direction: 40 characters of width 2 shift it by 80, forward for a left margin and backward for a
// right one. A maximum line length of zero gives no shift, as the 255 used for the width is not
// applied here.
template <class Node>
ZaGePoint3d getMTextPosition(const Node* node) {
  ZaGePoint3d origin = node->getOrigin();
  if constexpr (!dgnnodes::kThreeD<Node>) origin.z = 0.0;
  const int j = int(node->getJustification());
  // The range tests rely on the top, centre and bottom values of each margin group standing next
  // to each other in the DGN numbering.
  const bool leftMargin = j >= ZaDg::kLeftMarginTop && j <= ZaDg::kLeftMarginBottom;
  const bool rightMargin = j >= ZaDg::kRightMarginTop && j <= ZaDg::kRightMarginBottom;
  if ((!leftMargin && !rightMargin) || std::fabs(node->getLengthMultiplier()) <= dgnnodes::kZero) return origin;
  ZaGeVector3d u, v;
  node->getMarkerAxes(u, v);
  if (!u.isZeroLength()) u.normalize();
  const double d = std::fabs(node->getMaxLength() * node->getLengthMultiplier());
  return leftMargin ? origin + u * d : origin - u * d;
}

// A 2D element faces along Z. For a 3D one the normal is the third row of the quaternion's
// rotation, or Z when a degenerate quaternion gives a row without length.
template <class Node>
ZaGeVector3d getMTextNormal(const Node* node) {
  if constexpr (!dgnnodes::kThreeD<Node>) {
    return ZaGeVector3d::kZAxis;
  } else {
    ZaGeVector3d r0, r1, r2;
    ZaDgCurveFiling::quaternionRows(node->getRotation(), r0, r1, r2);
    return r2.length() > dgnnodes::kZero ? r2.normal() : ZaGeVector3d::kZAxis;
  }
}

template <class Node>
double getMTextRotAngle(const Node* node) {
  if constexpr (!dgnnodes::kThreeD<Node>) {
    return node->getRotation();
  } else {
    ZaGeVector3d r0, r1, r2;
    ZaDgCurveFiling::quaternionRows(node->getRotation(), r0, r1, r2);
    // The fallback is the same as in getMTextNormal, so the angle is measured in the plane that
    // the text really gets.
    const ZaGeVector3d n = r2.length() > dgnnodes::kZero ? r2.normal() : ZaGeVector3d::kZAxis;
    const ZaGeVector3d x = r0.length() > dgnnodes::kZero ? r0.normal() : ZaGeVector3d::kXAxis;
    // The rotation is the angle about the normal from the X axis that planeToWorld chooses for
    // that plane to the text's own direction, the first row.
    return ZaGeMatrix3d::planeToWorld(n).getCsXAxis().angleTo(x, n);
  }
}

// The extra height of the first line over the text height, from the largest \H code before the
// first \P. For "\H1.5x;" and a height of 2 it is (1.5 - 1) * 2 = 1. Starting at 1 means smaller
// runs give no negative offset.
double getMTextOffsetForExactlyLineSpacing(const ZaString& contents, double textHeight) {
  std::wstring s = contents.c_str();
  if (const std::size_t p = s.find(L"\\P"); p != std::wstring::npos) s = s.substr(0, p);
  double m = 1.0;
  for (std::size_t at = s.find(L"\\H"); at != std::wstring::npos; at = s.find(L"\\H")) {
    s = s.substr(at + 2);
    const std::size_t semi = s.find(L';');
    if (semi == std::wstring::npos) break;
    // The character before the semicolon is dropped as the code's closing letter, so "1.5x" is
    // read as 1.5. An empty code gives an empty string, which stod rejects with an exception
    // caught below.
    const std::wstring digits = s.substr(0, semi == 0 ? 0 : semi - 1);
    try {
      m = std::max(m, std::stod(digits));
    } catch (const std::exception&) {
      // A code without a number changes nothing.
    }
    s = s.substr(semi);
  }
  return (m - 1.0) * textHeight;
}

// The template bodies are in this source file, so other sources can link just the instances listed
// here; a further element type needs its own lines.
template class ZaDgnComplexElementImportPE<ZaDgTextNode2d>;
template class ZaDgnComplexElementImportPE<ZaDgTextNode3d>;
template class ZaDgnTextNodeImportPE<ZaDgTextNode2d>;
template class ZaDgnTextNodeImportPE<ZaDgTextNode3d>;
template DgnImportRoute convertTextToMText(const ZaDgText2d*, ZaDbBlockTableRecord*);
template DgnImportRoute convertTextToMText(const ZaDgText3d*, ZaDbBlockTableRecord*);
template ZaGeVector3d getMTextNormal(const ZaDgText2d*);
template ZaGeVector3d getMTextNormal(const ZaDgText3d*);
template double getMTextRotAngle(const ZaDgText2d*);
template double getMTextRotAngle(const ZaDgText3d*);
template ZaGePoint3d getMTextPosition(const ZaDgTextNode2d*);
template ZaGePoint3d getMTextPosition(const ZaDgTextNode3d*);
template ZaGeVector3d getMTextNormal(const ZaDgTextNode2d*);
template ZaGeVector3d getMTextNormal(const ZaDgTextNode3d*);
template double getMTextRotAngle(const ZaDgTextNode2d*);
template double getMTextRotAngle(const ZaDgTextNode3d*);

}  // namespace KV_DGN_IMPORT
