// A DGN text comes in as one drawing text in the style of its font. Its sizes come from the signed
// multipliers (a negative height turns it upside down, a negative width
// backwards), its slant as the oblique angle up to 85 degrees, a sub- or
// superscript text at 0.3 of the height shifted along its up direction,
// a line offset as a shift; a text of a text node sits on the node's
// level. A 3D text is turned by its quaternion at the origin first, which
// sets its normal and rotation.
#include "DgnTextImporters.h"

#include <cmath>
#include <map>
#include <numbers>
#include <type_traits>

#include "../module/DgnImportContext.h"
#include "DgnCurveImporters.h"
#include "DgnTextContents.h"
#include "DgnTextNodeImport.h"
#include "DgnTextStyles.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "dgnimport/module/DgnProperties.h"
#include "entities/text/ZaDbText.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

namespace dgntexts {

constexpr double kZero = 1e-10;
constexpr double kObliqueLimit = 85.0 * std::numbers::pi / 180.0;
constexpr double kScriptHeight = 0.3;

/// The slant in [-pi, pi).
double reducedSlant(double a) {
  const double turn = 2.0 * std::numbers::pi;
  a -= turn * std::floor(a / turn);
  return a >= std::numbers::pi ? a - turn : a;
}

/// The shift of a sub- or superscript text along its up direction, in
/// heights, by its vertical mode.
double scriptShift(bool superscript, ZaDb::TextVertMode mode) {
  if (superscript) return mode == ZaDb::kTextVertMid ? 0.35 : mode == ZaDb::kTextTop ? 0.0 : 0.7;
  return mode == ZaDb::kTextVertMid ? -0.5 : mode == ZaDb::kTextTop ? -0.9 : -0.2;
}

/// The text's frame turned by the 3D rotation: the matrix whose columns
/// are the rows of the quaternion's rotation.
ZaGeMatrix3d frameOf(const ZaDgText3d* text) {
  ZaGeVector3d r0, r1, r2;
  ZaDgCurveFiling::quaternionRows(text->getRotation(), r0, r1, r2);
  ZaGeMatrix3d m;
  m.setCoordSystem(ZaGePoint3d::kOrigin, r0, r1, r2);
  return m;
}
ZaGeMatrix3d frameOf(const ZaDgText2d* text) { return ZaGeMatrix3d::rotation(text->getRotation(), ZaGeVector3d::kZAxis); }

/// The level of the text node that owns the text, when the owner is a node
/// of the text's own dimension.
template <class Node>
bool nodeLevel(const ZaDgElement* text, std::uint32_t& level) {
  const ZaDgElementId owner = text->ownerId();
  if (owner.isNull()) return false;
  ZaSmartPtr<ZaDgElement> node = owner.openObject(ZaDg::kForRead);
  if (node.isNull() || node->isA() != Node::desc()) return false;
  const auto* record = dynamic_cast<const CDGElementGeneral*>(node->impl());
  if (!record) return false;
  level = record->getLevelEntryId();
  return true;
}

/// The level record of an entry id in the element's file; null for none.
ZaDgElementId levelIdOf(const ZaDgElement* element, std::uint32_t entryId) {
  const auto* dgn = dynamic_cast<const ZaDgDatabase*>(element->database());
  ZaDgLevelTablePtr table = dgn ? dgn->getLevelTable() : ZaDgLevelTablePtr();
  return table.isNull() ? ZaDgElementId() : table->getAt(entryId);
}

/// The string with the characters only a missing font carried replaced,
/// the data fields, the whole-text underline and overline codes and the
/// symbols of resource fonts.
template <class Text>
ZaString decoratedString(const Text* text, bool threeD) {
  const auto* dgn = dynamic_cast<const ZaDgDatabase*>(text->database());
  const std::uint32_t font = text->getFontEntryId();
  ZaDgFontTableRecordPtr record = dgn ? ZaDgFontTable::getFont(dgn, font) : ZaDgFontTableRecordPtr();
  ZaString s = text->getText();
  if (fontIsMissing(dgn, font)) substituteCharsWithUnicode(font, s);
  if (text->getUnderlineFlag()) s = ZaString(threeD ? L"%%U" : L"%%u") + withDataFields(text, s, true, L"", L"");
  else s = withDataFields(text, s, false, L"%%U", L"%%u");
  if (text->getOverlineFlag()) s = ZaString(threeD ? L"%%O" : L"%%o") + s;
  if (record.isNull() || record->getType() == kFontTypeRsc)
    s = convertTextSymbolsFromRscToShx(dgn, s, font, !record.isNull());
  return s;
}

/// Height, mirroring, oblique angle and width factor of the text.
template <class Text>
void setSizes(const Text* element, ZaDbText* text) {
  const double h = element->getHeightMultiplier(), l = element->getLengthMultiplier();
  const bool script = element->getSubscriptFlag() || element->getSuperscriptFlag();
  text->setHeight(script ? kScriptHeight * std::fabs(h) : std::fabs(h));
  if (h < 0) text->mirrorInY(true);
  if (l < 0) text->mirrorInX(true);
  const double a = reducedSlant(element->getSlant());
  if (std::fabs(a) <= kObliqueLimit) text->setOblique(a);
  if (std::fabs(l) > kZero) text->setWidthFactor(std::fabs(l) / std::fabs(h));
}

/// The point of the justification: the alignment point of a justified
/// text, else its position; then the sub- or superscript and line offset
/// shifts along the text's frame.
template <class Text>
void place(const Text* element, ZaDbText* text, const ZaGeMatrix3d& frame, ZaDbDatabase* db) {
  const ZaGePoint3d p = element->getPosition();
  if (text->horizontalMode() != ZaDb::kTextLeft || text->verticalMode() != ZaDb::kTextBase) text->setAlignmentPoint(p);
  else text->setPosition(p);
  text->adjustAlignment(db);
  const double h = std::fabs(element->getHeightMultiplier());
  double d = 0.0;
  if (element->getSuperscriptFlag()) d = scriptShift(true, text->verticalMode()) * h;
  else if (element->getSubscriptFlag()) d = scriptShift(false, text->verticalMode()) * h;
  if (std::fabs(d) > kZero) text->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(ZaGeVector3d::kYAxis).transformBy(frame) * d));
  if (element->getOffsetFlag()) {
    const ZaGePoint2d o = element->getLineOffset();
    text->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(o.x, o.y, 0.0).transformBy(frame)));
  }
}

/// Throws eInvalidInput for sizes, angles or a position that are not
/// finite, which leaves the element out.
template <class Text>
void checkFinite(const Text* text) {
  for (double v : {text->getHeightMultiplier(), text->getLengthMultiplier(), text->getSlant()})
    if (!std::isfinite(v)) throw ZaError(eInvalidInput);
  if constexpr (std::is_same_v<Text, ZaDgText2d>) {
    if (!std::isfinite(text->getRotation())) throw ZaError(eInvalidInput);
  } else {
    const ZaGeQuaternion& q = text->getRotation();
    for (double v : {q.w, q.x, q.y, q.z})
      if (!std::isfinite(v)) throw ZaError(eInvalidInput);
  }
  dgncurves::checkFinite(text->getPosition());
}

template <class Text, class Node>
class TextImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override {
    const auto* dgn = dynamic_cast<const Text*>(element);
    const DgnImportContext* context = currentImportContext();
    if (!dgn || !context || !block) return ZaDgnImportPE::subImportElement(element, block);
    if (std::fabs(dgn->getHeightMultiplier()) <= kZero) return DgnImportRoute::kLeftOut;
    checkFinite(dgn);
    if (ZaDgnImportContext::isImportDgTextAsDbMText()) return convertTextToMText(dgn, block);
    constexpr bool threeD = std::is_same_v<Text, ZaDgText3d>;
    ZaSmartPtr<ZaDbText> text = ZaDbText::createObject();
    text->setDatabaseDefaults(context->database);
    setTextStyle(dgn, text.get());
    text->setTextString(decoratedString(dgn, threeD));
    setSizes(dgn, text.get());
    const ZaGeMatrix3d frame = frameOf(dgn);
    if constexpr (threeD) text->transformBy(frame);
    else text->setRotation(dgn->getRotation());
    setTextJustification(text.get(), dgn->getJustification());
    place(dgn, text.get(), frame, context->database);
    // A text of a text node takes the node's level (its layer and what
    // comes by level) while its properties are copied.
    std::uint32_t level = 0;
    const bool inNode = nodeLevel<Node>(element, level);
    const ZaDgElementId levelId = inNode ? levelIdOf(element, level) : ZaDgElementId();
    if (!levelId.isNull()) ZaDgnImportContext::setLockLevelId(true, levelId);
    try {
      appendImportedEntity(text.get(), element, block);
    } catch (...) {
      ZaDgnImportContext::setLockLevelId(false, ZaDgElementId());
      throw;
    }
    ZaDgnImportContext::setLockLevelId(false, ZaDgElementId());
    // A level the table does not hold still names the node's layer.
    if (inNode && levelId.isNull()) text->setLayer(layerOfLevel(level), false, false);
    return DgnImportRoute::kOwnImporter;
  }
};

using ZaDgText2dImportPE = TextImportPE<ZaDgText2d, ZaDgTextNode2d>;
using ZaDgText3dImportPE = TextImportPE<ZaDgText3d, ZaDgTextNode3d>;

ZaDgText2dImportPE& text2d() {
  static ZaStaticRxObject<ZaDgText2dImportPE> pe;
  return pe;
}
ZaDgText3dImportPE& text3d() {
  static ZaStaticRxObject<ZaDgText3dImportPE> pe;
  return pe;
}

template <class Node>
ZaDgnTextNodeImportPE<Node>& nodePE() {
  static ZaStaticRxObject<ZaDgnTextNodeImportPE<Node>> pe;
  return pe;
}

}  // namespace dgntexts

void setTextJustification(ZaDbText* text, std::uint16_t justification) {
  struct Modes {
    ZaDb::TextHorzMode horizontal;
    ZaDb::TextVertMode vertical;
  };
  static const std::map<std::uint16_t, Modes> table = {
      {ZaDg::kLeftTop, {ZaDb::kTextLeft, ZaDb::kTextTop}},
      {ZaDg::kLeftMarginTop, {ZaDb::kTextLeft, ZaDb::kTextTop}},
      {ZaDg::kLeftCenter, {ZaDb::kTextLeft, ZaDb::kTextVertMid}},
      {ZaDg::kLeftMarginCenter, {ZaDb::kTextLeft, ZaDb::kTextVertMid}},
      {ZaDg::kLeftBottom, {ZaDb::kTextLeft, ZaDb::kTextBase}},
      {ZaDg::kLeftMarginBottom, {ZaDb::kTextLeft, ZaDb::kTextBase}},
      {ZaDg::kLeftDescender, {ZaDb::kTextLeft, ZaDb::kTextBottom}},
      {ZaDg::kCenterTop, {ZaDb::kTextCenter, ZaDb::kTextTop}},
      {ZaDg::kCenterCenter, {ZaDb::kTextCenter, ZaDb::kTextVertMid}},
      {ZaDg::kCenterBottom, {ZaDb::kTextCenter, ZaDb::kTextBase}},
      {ZaDg::kCenterDescender, {ZaDb::kTextCenter, ZaDb::kTextBottom}},
      {ZaDg::kRightMarginTop, {ZaDb::kTextRight, ZaDb::kTextTop}},
      {ZaDg::kRightTop, {ZaDb::kTextRight, ZaDb::kTextTop}},
      {ZaDg::kRightMarginCenter, {ZaDb::kTextRight, ZaDb::kTextVertMid}},
      {ZaDg::kRightCenter, {ZaDb::kTextRight, ZaDb::kTextVertMid}},
      {ZaDg::kRightMarginBottom, {ZaDb::kTextRight, ZaDb::kTextBase}},
      {ZaDg::kRightBottom, {ZaDb::kTextRight, ZaDb::kTextBase}},
      {ZaDg::kRightDescender, {ZaDb::kTextRight, ZaDb::kTextBottom}},
  };
  const auto it = table.find(justification);
  if (it == table.end()) return;
  text->setHorizontalMode(it->second.horizontal);
  text->setVerticalMode(it->second.vertical);
}

void attachTextImporters() {
  ZaDgText2d::desc()->addX(ZaDgnImportPE::desc(), &dgntexts::text2d());
  ZaDgText3d::desc()->addX(ZaDgnImportPE::desc(), &dgntexts::text3d());
  ZaDgTextNode2d::desc()->addX(ZaDgnImportPE::desc(), &dgntexts::nodePE<ZaDgTextNode2d>());
  ZaDgTextNode3d::desc()->addX(ZaDgnImportPE::desc(), &dgntexts::nodePE<ZaDgTextNode3d>());
}

void detachTextImporters() {
  ZaDgTextNode3d::desc()->delX(ZaDgnImportPE::desc());
  ZaDgTextNode2d::desc()->delX(ZaDgnImportPE::desc());
  ZaDgText3d::desc()->delX(ZaDgnImportPE::desc());
  ZaDgText2d::desc()->delX(ZaDgnImportPE::desc());
}

}  // namespace KV_DGN_IMPORT
