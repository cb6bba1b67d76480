// The attributes a block content shows: one per attribute label, made from
// its definition with the label's value and field, placed as the definition
// sits in the block. In a block turned by half a turn (MIRRTEXT off) the
// attribute is mirrored both ways before it is turned, so that it stays
// readable where the definition put it.
#include <cmath>

#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeContext.h"
#include "text/ZaDbTextMeasure.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderAttributesDetail {
constexpr double kPi = 3.141592653589793;
bool near(double a, double b) { return std::fabs(a - b) <= 1e-10; }

/// The extension of the object's class registered as `Key`, as a `T`;
/// null without one.
template <class T, class Key = T>
ZaSmartPtr<T> extensionOf(const ZaDbObject* object) {
  const ZaRxClass* cls = Key::desc();
  ZaRxObjectPtr x(cls ? object->queryX(cls) : nullptr, kZaRxObjAttach);
  return ZaSmartPtr<T>(dynamic_cast<T*>(x.get()));
}

bool isAnnotative(const ZaDbObject& object) {
  ZaSmartPtr<ZaDbAnnotativeObjectPE> annotative = extensionOf<ZaDbAnnotativeObjectPE>(&object);
  return annotative && annotative->annotative(&object);
}

/// An annotative definition's attribute shows at the definition's default
/// scale: not annotative itself, its height that scale times the
/// definition's.
void adjustAnnotativeAttribute(ZaDbAttribute& att, const ZaDbAttributeDefinition& def) {
  if (ZaSmartPtr<ZaDbAnnotativeObjectPE> own = extensionOf<ZaDbAnnotativeObjectPE>(&att))
    own->setAnnotative(&att, false);
  double scale = 1.0;
  using ContextPE = ZaDbObjectContextPE;
  if (ZaSmartPtr<ContextPE> contexts = extensionOf<ContextPE, ZaDbObjectContextInterface>(&def)) {
    ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data = ZaDbAnnotScaleObjectContextData::cast(
        contexts->getDefaultContextData(&def, ZaString(ZaDbFileLiterals::kAnnotationScalesCollection)).get());
    double s = 0.0;
    if (data && data->getScale(s) == eOk) scale = s;
  }
  att.setHeight(scale * def.height());
}

/// Mirrors the attribute as asked and swaps its bottom and top, left and
/// right modes (whatever was asked).
void mirrorAttribute(ZaDbAttribute& att, bool mirrorX, bool mirrorY) {
  att.mirrorInY(mirrorY);
  att.mirrorInX(mirrorX);
  if (att.verticalMode() == ZaDb::kTextBottom) att.setVerticalMode(ZaDb::kTextTop);
  else if (att.verticalMode() == ZaDb::kTextTop) att.setVerticalMode(ZaDb::kTextBottom);
  if (att.horizontalMode() == ZaDb::kTextLeft) att.setHorizontalMode(ZaDb::kTextRight);
  else if (att.horizontalMode() == ZaDb::kTextRight) att.setHorizontalMode(ZaDb::kTextLeft);
}

/// What the attributes of one block share.
struct Pass {
  const ZaDbMLeader* entity;
  ZaDbDatabase* db;
  ZaGeMatrix3d block;  ///< block coordinates into the plane's (the block's own when exploding)
  ZaGeMatrix3d plane;  ///< the plane's coordinates into the world
  ZaGeVector3d xAxis, yAxis;
  ZaGeScale3d contentScale;
  bool mirrorText, exploding, currentColor;
};

/// The text's measuring style and context.
struct Measure {
  explicit Measure(const ZaDbAttribute& att, ZaDbDatabase* db) : context(db) {
    ZaDbTextMeasure::styleFromRecord(att.textStyle(), style);
  }
  ZaStaticRxObject<ZaDbTextMeasure::Context> context;
  ZaGiTextStyle style;
};

void adjustAlignment(const Pass& p, ZaDbAttribute& att) {
  if (p.db) {
    att.adjustAlignment(p.db);
    return;
  }
  Measure m(att, nullptr);
  att.adjustAlignmentWith(m.context, m.style, att.height());
}

/// The single-line text transformed by `m`; an MText form follows it.
void transformText(const Pass& p, ZaDbAttribute& att, const ZaGeMatrix3d& m, bool noVerticalTies) {
  Measure measure(att, p.db);
  ZaDbTextImpl::getImpl(&att)->transformText(m, p.mirrorText, false, noVerticalTies, measure.context, measure.style);
}

/// The MText form placed again from the single-line text it stands for.
void placeMTextForm(ZaDbAttribute& att) {
  if (att.isMTextAttribute()) att.updateMTextAttribute();
}

bool isHalfTurn(const Pass& p) {
  if (p.exploding || p.block.det() <= 0.0 || p.mirrorText) return false;
  return ZaDbMLeaderGeometry::hasMirrorTwice(p.block, std::fabs(p.contentScale.sx));
}

/// The attribute of a block turned by half a turn: mirrored both ways and
/// turned, then, as a single line, moved back over its own box; a dropped
/// MText form lying on its back is rebuilt upright.
void placeInHalfTurn(const Pass& p, ZaDbAttribute& att, const ZaDbAttributeDefinition& def, bool& dropped) {
  ZaDbTextImpl* text = ZaDbTextImpl::getImpl(&att);
  ZaGePoint3d pos = att.isMTextAttribute() ? ZaGePoint3d::kOrigin : p.plane * (p.block * text->ocsPosition());
  mirrorAttribute(att, true, true);
  transformText(p, att, p.block, false);
  (void)att.transformBy(p.plane);
  adjustAlignment(p, att);
  placeMTextForm(att);
  const ZaGeVector3d& x = p.xAxis;
  const ZaGeVector3d& y = p.yAxis;
  ZaGeVector3d v;
  const double sx = std::fabs(p.contentScale.sx);
  const bool upright = !near(att.rotation(), kPi);
  bool keep = !att.isMTextAttribute();
  if (keep && (upright || dropped) && (near(sx, 1.0) || near(sx, -p.contentScale.sy))) keep = false;
  if (upright) dropped = false;
  if (dropped) {
    mirrorAttribute(att, false, true);
    att.setRotation(0.0);
    dropped = false;
    att.convertIntoMTextAttribute(true);
    if (ZaSmartPtr<ZaDbMText> form = att.getMTextAttribute(); form && att.horizontalMode() != ZaDb::kTextRight) {
      v = -x * form->actualWidth() + y * form->actualHeight();
      form->setLocation(form->location() + v);
    }
  }
  const bool droppedAfterRebuild = dropped;
  if (!keep) return;
  Measure measure(att, p.db);
  const ZaDbTextImpl::RawExts e = text->getRawExts(measure.context, measure.style, 1.0);
  const bool twice = droppedAfterRebuild && isAnnotative(def) && att.verticalMode() == ZaDb::kTextBottom;
  v += y * (twice ? 2.0 * e.boxHeight : e.boxHeight);
  v += x * e.boxWidth;
  pos += v;
  if (att.horizontalMode() != ZaDb::kTextRight)
    pos = ZaGePoint3d::kOrigin + x * x.dotProduct(text->ocsPosition().asVector()) + y * y.dotProduct(pos.asVector());
  text->setOcsPosition(pos);
}

/// The attribute as the definition sits in the block.
void placeAsInBlock(const Pass& p, ZaDbAttribute& att, const ZaDbAttributeDefinition& def) {
  att.setPosition(def.position());
  transformText(p, att, p.block, p.exploding);
  if (!p.exploding) (void)att.transformBy(p.plane);
  adjustAlignment(p, att);
  placeMTextForm(att);
}

/// The multileader's colour on the attribute; for a block shown in the
/// colour the multileader draws in, its layer.
void colour(const Pass& p, ZaDbAttribute& att) {
  const ZaCmColor color = p.entity->color();
  if (!color.isByLayer() && !color.isByBlock()) att.setColor(color, true);
  else if (p.currentColor && att.layerId() != p.entity->layerId()) att.setLayer(p.entity->layerId(), true);
}

/// The attribute of one label, with the field of value `number`; null when
/// its definition does not open.
ZaSmartPtr<ZaDbAttribute> attributeOf(const Pass& p, const ML_Label& label, int& number) {
  ZaSmartPtr<ZaDbObject> obj;
  if (label.m_attDefId.isNull() || label.m_attDefId.openObject(obj, ZaDb::kForRead) != eOk) return nullptr;
  ZaSmartPtr<ZaDbAttributeDefinition> def = ZaDbAttributeDefinition::cast(obj.get());
  if (!def || def->isConstant()) return nullptr;
  ZaSmartPtr<ZaDbAttribute> att(new ZaDbAttribute, kZaRxObjAttach);
  if (p.db) att->setDatabaseDefaults(p.db, false);
  att->setAttributeFromBlock(def.get(), ZaGeMatrix3d::kIdentity);
  att->setTextString(label.m_text);
  ZaDbMLeaderImpl::copyAttributeField(p.entity, ++number, att.get());
  if (isAnnotative(*def)) adjustAnnotativeAttribute(*att, *def);
  // A single word, or a narrow value, reads as one line: the MText form
  // copied from the definition is rebuilt from it afterwards.
  bool dropped = att->isMTextAttribute();
  if (dropped && label.m_text.find(L" ") >= 0)
    if (ZaSmartPtr<ZaDbMText> form = att->getMTextAttribute(); form && 10.0 * form->width() > form->textHeight())
      dropped = false;
  if (dropped) att->convertIntoMTextAttribute(false);
  const bool halfTurn = isHalfTurn(p);
  if (halfTurn) placeInHalfTurn(p, *att, *def, dropped);
  if (dropped) att->convertIntoMTextAttribute(true);
  if (!halfTurn) placeAsInBlock(p, *att, *def);
  colour(p, *att);
  return att;
}
}  // namespace ZaDbMLeaderAttributesDetail

void ZaDbMLeaderGeometry::appendLabelAttributes(const ZaDbMLeader* entity, const ZaDbMLeaderAnnotContextImpl* context,
                                                ZaDbBlockReference* reference, bool currentColor, bool exploding) {
  using namespace ZaDbMLeaderAttributesDetail;
  const auto* block = static_cast<const MLContent_Block*>(
      const_cast<ZaDbMLeaderAnnotContextImpl*>(context)->getContent(ZaDbMLeaderStyle::kBlockContent));
  if (!block) return;
  Pass p{entity, entity->database(), reference->blockTransform(), ZaGeMatrix3d(), context->m_planeXAxis,
         context->m_plane.normal().crossProduct(context->m_planeXAxis), block->m_scale3d, false, exploding,
         currentColor};
  p.plane.setCoordSystem(context->m_planeOrigin, context->m_planeXAxis, context->m_planeYAxis,
                         context->m_planeXAxis.crossProduct(context->m_planeYAxis));
  ZaGeMatrix3d toPlane;
  if (!p.plane.inverse(toPlane, ZaGeContext::gZeroTol.equalVector())) {
    // A context without a plane places in world coordinates.
    p.plane = toPlane = ZaGeMatrix3d();
    p.xAxis = ZaGeVector3d::kXAxis;
    p.yAxis = ZaGeVector3d::kYAxis;
  }
  if (!exploding) p.block = toPlane * p.block;
  p.mirrorText = p.db && ZaDbDatabaseImpl::getImpl(p.db)->getMIRRTEXT();
  int number = 0;
  for (const ML_Label& label : entity->mleaderImpl()->m_labels)
    if (ZaSmartPtr<ZaDbAttribute> att = attributeOf(p, label, number)) reference->appendAttribute(att.get());
}
