// The explode collector: the DGN element draws through the base vectorizer
// (attributes, then world draw) and the primitives reach the kernel's
// explode handlers, which make the entities; this collector gives each one
// the symbology of the DGN drawable being drawn and keeps it.
#include "DgnExplodeCollector.h"
#include "DgnTextStyles.h"

#include <type_traits>

#include "../module/DgnImportContext.h"
#include "../module/DgnImportLineStyles.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "database/entity/ZaDbEntity.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgnimport/module/DgnProperties.h"

namespace KV_DGN_IMPORT {

// Collects the entities a DGN element breaks into when it is drawn. explode starts the drawing,
// draw keeps a stack (m_drawn) of the symbology of the nested elements, and the primitive handlers
// pass what they make to addEntity or addTransformedCopy. Those give an entity the traits of the
// stack's top and store it in m_made, from which getEntityArray hands out the result. The traits
// are therefore right just while the element that produced the primitive is still on the stack.
ZaVNDrawObjectForExplode::ZaVNDrawObjectForExplode() = default;

ZaResult ZaVNDrawObjectForExplode::explode(const ZaDgElement* element, ZaDbDatabase* database,
                                           ZaArray<ZaRxObjectPtr>& entities) {
  if (!element) return eCannotExplodeEntity;
  // The text style methods read this database during the draw, so it must be set first.
  setDatabase(database);
  // Success is judged by whether the list grew, so an element that draws nothing reports
  // eCannotExplodeEntity and `entities` stays unchanged.
  const unsigned before = m_made.length();
  draw(element);
  if (m_made.length() == before) return eCannotExplodeEntity;
  getEntityArray(entities);
  return eOk;
}

void ZaVNDrawObjectForExplode::draw(const ZaGiDrawable* drawable) {
  if (!drawable) return;
  const auto* element = dynamic_cast<const ZaDgElement*>(drawable);
  const auto* record = element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
  // An element without a general record or display data pushes nothing, so whatever it draws takes
  // the symbology of the element around it. Drawables that aren't DGN elements go to the kernel's
  // explode handling instead.
  if (!record || !record->getElementHeader().displayData()) {
    if (element) ZaGiBaseVectorizer::draw(drawable);
    else ZaGiDrawObjectForExplode::draw(drawable);
    return;
  }
  Drawn drawn;
  // The entry is completed before it is pushed, because the test for a hidden parent reads the top
  // of the stack, which must still be the enclosing element. Invisibility is passed down this way;
  // colour, level and style are the element's own.
  drawn.symbology = zadgEffectiveSymbology(*record);
  // Hidden by its invisible bit, by the view's level mask or flags, or
  // with the element it is drawn for.
  drawn.invisible = (record->getElementHeader().GetProperties() & Dgn8::kPropInvisible) != 0 ||
                    !checkLevelMask(drawn.symbology.level, true) || hiddenByViewFlags(element) ||
                    (!m_drawn.empty() && m_drawn.back().invisible);
  drawn.filled = zadgGetFillColor(*record, drawn.fill);
  m_drawn.push_back(drawn);
  // The entry has to go on a throw as well, or later siblings would take this element's symbology
  // and visibility.
  try {
    ZaGiBaseVectorizer::draw(drawable);
  } catch (...) {
    m_drawn.pop_back();
    throw;
  }
  m_drawn.pop_back();
}

/// A hatch or MPolygon with the solid pattern in the plane of the points,
/// and the points in that plane as one loop without bulges (not appended);
/// null for fewer than three points or points off one plane.
template <class T>
ZaSmartPtr<T> makeHatchOrPolygon(std::int32_t count, const ZaGePoint3d* points, ZaArray<ZaGePoint2d>& vertices,
                                 ZaArray<double>& bulges) {
  if (count <= 2) return {};
  ZaGeVector3d normal;
  if (geCalculateNormal(points, unsigned(count), &normal, ZaGeContext::gTol) != ZaGe::kConditionOk) return {};
  ZaGeMatrix3d toPlane;
  // A normal along -Z is turned to +Z too. The transform then stays the identity, so the vertices
  // keep their world X and Y.
  if (normal.isParallelTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol)) normal = ZaGeVector3d::kZAxis;
  else toPlane.setToWorldToPlane(normal);
  ZaSmartPtr<T> made = T::createObject();
  made->setNormal(normal);
  // The first point's height in the plane is the elevation, and the shift below brings the loop to
  // height 0. A flat polygon at z = 7 gets elevation 7 and a translation of -7 along Z.
  const double elevation = (toPlane * points[0]).z;
  made->setElevation(elevation);
  toPlane.setTranslation(ZaGeVector3d(0, 0, -elevation) + toPlane.translation());
  for (std::int32_t i = 0; i < count; ++i) {
    const ZaGePoint3d p = toPlane * points[i];
    vertices.append(ZaGePoint2d(p.x, p.y));
    bulges.append(0.0);
  }
  // The two classes take different arguments here, so the branch has to be chosen at compile time.
  if constexpr (std::is_same_v<T, ZaDbHatch>) made->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"), 1);
  else made->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
  return made;
}

void ZaVNDrawObjectForExplode::polygon(std::int32_t count, const ZaGePoint3d* points) {
  const bool filled = fillType() != kZaGiFillNever && !isClippingExplode();
  // The test for an empty stack must precede the look at its top. makeMPolygon reads the top
  // without a test and relies on this condition.
  const bool ownFill = filled && (drawFlags() & 0x8000) != 0 && !m_drawn.empty() && m_drawn.back().filled;
  if (ownFill) {
    // When the points lie off one plane or are too few, nothing is made; there is no fallback to
    // the kernel's polygon.
    if (ZaSmartPtr<ZaDbEntity> made = makeMPolygon(count, points)) addEntity(made, true);
    return;
  }
  // Unfilled polygons, and filled ones of up to four points, stay with the kernel's handler. From
  // five points on a filled one becomes a single solid hatch.
  if (!filled || count < 5) {
    ZaGiDrawObjectForExplode::polygon(count, points);
    return;
  }
  ZaArray<ZaGePoint2d> vertices;
  ZaArray<double> bulges;
  ZaSmartPtr<ZaDbHatch> hatch = makeHatchOrPolygon<ZaDbHatch>(count, points, vertices, bulges);
  if (!hatch) return;
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, vertices, bulges);
  addEntity(hatch, true);
}

ZaSmartPtr<ZaDbEntity> ZaVNDrawObjectForExplode::makeMPolygon(std::int32_t count, const ZaGePoint3d* points) const {
  ZaArray<ZaGePoint2d> vertices;
  ZaArray<double> bulges;
  ZaSmartPtr<ZaDbMPolygon> mpolygon = makeHatchOrPolygon<ZaDbMPolygon>(count, points, vertices, bulges);
  if (!mpolygon) return {};
  mpolygon->appendMPolygonLoop(vertices, bulges, true, 1e-6);
  const Drawn& d = m_drawn.back();
  const DgnImportContext* context = currentImportContext();
  ZaRxObject* dgn = context ? context->dgnDatabase : nullptr;
  // The pattern takes the element's fill colour, which is separate from the line colour that
  // setTraitsTo gives the entity later.
  mpolygon->setPatternColor(dwgColorOf(d.fill, d.symbology.level, Dgn8::drawingColor(d.fill, d.symbology.level, dgn)));
  return mpolygon;
}

void ZaVNDrawObjectForExplode::addEntity(const ZaSmartPtr<ZaDbEntity>& entity, bool transform) {
  if (!entity) return;
  ZaSmartPtr<ZaDbEntity> e = entity;
  const ZaGeMatrix3d m = getModelToWorldTransform();
  // Some entities can't take a given transform in place, for instance a circle under uneven
  // scaling. A transformed copy, perhaps of another class, then replaces the entity, and if that
  // fails too the piece is dropped.
  if (transform && !m.isEqualTo(ZaGeMatrix3d::kIdentity) && e->transformBy(m) != eOk) {
    ZaSmartPtr<ZaDbEntity> copy;
    if (entity->getTransformedCopy(m, copy) != eOk || !copy) return;
    e = copy;
  }
  // The traits go on last, so that they reach the copy when one has replaced the original.
  setTraitsTo(e.get());
  m_made.append(ZaRxObjectPtr(e.get()));
}

// No transform is applied here: the entity is taken to be in world coordinates already.
void ZaVNDrawObjectForExplode::addTransformedCopy(const ZaSmartPtr<ZaDbEntity>& entity) {
  if (!entity) return;
  setTraitsTo(entity.get());
  m_made.append(ZaRxObjectPtr(entity.get()));
}

void ZaVNDrawObjectForExplode::getEntityArray(ZaArray<ZaRxObjectPtr>& pieces) const { pieces.append(m_made); }

ZaDbObjectId ZaVNDrawObjectForExplode::getStyleForDbText(const ZaGiTextStyle& style) const {
  // The qualification is needed, since the plain name would find this member and not the namespace
  // function.
  return KV_DGN_IMPORT::getStyleForDbText(database(), style);
}

ZaDbObjectId ZaVNDrawObjectForExplode::createStyleForDbText(const ZaGiTextStyle& style) const {
  return database() ? KV_DGN_IMPORT::createStyleForDbText(database(), style, true, false) : ZaDbObjectId();
}

void ZaVNDrawObjectForExplode::setTraitsTo(ZaDbEntity* entity) const {
  const Drawn none;
  // Outside any element a default entry stands in, so the layer and colour calls below still have
  // values to work with.
  const Drawn& d = m_drawn.empty() ? none : m_drawn.back();
  entity->setLayer(layerOfLevel(d.symbology.level), false, false);
  const DgnImportContext* context = currentImportContext();
  ZaRxObject* dgn = context ? context->dgnDatabase : nullptr;
  const std::uint32_t color = levelSymbologyColor(d.symbology.color, d.symbology.level, dgn);
  // An unchanged index keeps the true colour now set on the vectorizer. When the level has
  // replaced the index, that colour belongs to the old one, so it is looked up afresh.
  entity->setColor(color == d.symbology.color
                       ? dwgColorOf(color, d.symbology.level, trueColor())
                       : dwgColorOf(color, d.symbology.level, Dgn8::drawingColor(color, d.symbology.level, dgn)),
                   false);
  // Without an import database or a drawn element the linetype is left as it was.
  if (context && context->database && !m_drawn.empty())
    entity->setLinetype(dwgLinetypeOf(context->database, context->dgnDatabase, d.symbology.style), false);
  if (context && context->properties && context->properties->lineWeights)
    entity->setLineWeight(ZaDb::LineWeight(context->properties->lineWeights->getLineWeightByDgnIndex(d.symbology.weight)),
                          false);
  // Visibility is touched just to hide; a visible element leaves the entity's own state alone.
  if (d.invisible) entity->setVisibility(ZaDb::kInvisible, true);
}

}  // namespace KV_DGN_IMPORT
