// The geometry, block-reference geometry and viewport geometry explode
// vectorizers, and the viewport explode they serve.
#include <algorithm>
#include <cmath>

#include "gi/clip/GiClipBoundary.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/curves/ZaDbEllipse.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportClipBoundary.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"
#include "explode/ZaGiExplodeNew.h"

namespace za_gi_explode_geometry_detail {
/// Restores the current entity traits when a nested drawable is done, so
/// that the next sibling starts from its parent's.
class TraitsRestorer {
 public:
  // Keeps a copy of the traits together with references to the live traits and the vectorizer,
  // both of which must outlive this object.
  TraitsRestorer(ZaGiSubEntityTraitsData& traits, ZaGiBaseVectorizer& vectorizer)
      : m_traits(traits), m_saved(traits), m_vectorizer(vectorizer) {}
  ~TraitsRestorer() {
    m_traits = m_saved;
    // The traits are written back directly, so the vectorizer has to be told that they changed.
    m_vectorizer.setEntityTraitsDataChanged();
  }
  TraitsRestorer(const TraitsRestorer&) = delete;
  TraitsRestorer& operator=(const TraitsRestorer&) = delete;

 private:
  ZaGiSubEntityTraitsData& m_traits;
  ZaGiSubEntityTraitsData m_saved;
  ZaGiBaseVectorizer& m_vectorizer;
};

/// Nested drawables drawn on this thread: self-holding blocks stop here.
thread_local int t_geometryDepth = 0;
constexpr int kMaxGeometryDepth = 64;

struct DepthGuard {
  // Counting in a guard object keeps the depth right on each early return and when drawing throws.
  DepthGuard() { ++t_geometryDepth; }
  ~DepthGuard() { --t_geometryDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// Compares the exact class: an object of a derived class does not match, and neither does anything
// against a null class.
bool sameClass(const ZaRxObject* object, const ZaRxClass* cls) { return cls && object->isA() == cls; }

/// A copy that was annotative shows at one scale only: what it showed.
void annotationOff(ZaDbEntity* copy) {
  // Without the registered annotation extension there is nothing to switch off.
  if (!ZaDbAnnotativeObjectPE::desc()) return;
  // Attaching takes over the reference that queryX returns instead of adding another one.
  const ZaSmartPtr<ZaRxObject> x(copy->queryX(ZaDbAnnotativeObjectPE::desc()), kZaRxObjAttach);
  if (ZaDbAnnotativeObjectPE* pe = dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get())) pe->setAnnotative(copy, false);
}
}  // namespace za_gi_explode_geometry_detail

ZaGiDrawObjectForExplodeGeometry::ZaGiDrawObjectForExplodeGeometry() { setVectorizerFlags(kDrawInvisible, false); }

// Tries the entity's own transformed copy first, then a clone transformed in place. A null result
// tells draw that neither worked and that the entity has to be exploded instead.
ZaSmartPtr<ZaDbEntity> ZaGiDrawObjectForExplodeGeometry::copyUnder(const ZaDbEntity* entity, const ZaGeMatrix3d& m) {
  ZaSmartPtr<ZaDbEntity> copy;
  if (entity->getTransformedCopy(m, copy) == eOk && copy) return copy;
  ZaSmartPtr<ZaDbEntity> clone = ZaDbEntity::cast(entity->clone().get());
  if (clone && clone->transformBy(m) == eOk) return clone;
  return {};
}

// Handles one drawable and whatever it contains. An entity normally becomes a single transformed
// copy; under clipping, or when it is no entity, it is drawn as primitives; and when it cannot be
// copied it is exploded and its parts come back through here.
void ZaGiDrawObjectForExplodeGeometry::draw(const ZaGiDrawable* pDrawable) {
  namespace d = za_gi_explode_geometry_detail;
  if (!pDrawable || d::t_geometryDepth >= d::kMaxGeometryDepth) return;
  d::DepthGuard depth;
  // Must be set up before setAttributes, which changes the very traits that are to be restored.
  d::TraitsRestorer restore(m_entityTraits, *this);
  if (!needDraw(setAttributes(pDrawable))) return;
  const ZaDbEntity* entity = dynamic_cast<const ZaDbEntity*>(pDrawable);
  if (isClippingExplode() || !entity) {
    if (isClippingExplode() && modelToView().isEmptyClipSet()) return;
    // A worldDraw that returns false asks for drawing per viewport, so that is the second step.
    if (!pDrawable->worldDraw(this)) pDrawable->viewportDraw(&explodeViewportDraw());
    return;
  }
  if (ZaSmartPtr<ZaDbEntity> copy = copyUnder(entity, getModelToWorldTransform())) {
    d::annotationOff(copy.get());
    // Leaves the nested reference's extension dictionary data on the copy;
    // exExplodeBlockRefGeometry applies it once all the pieces are collected.
    if (const auto* nested = dynamic_cast<const ZaDbBlockReference*>(entity))
      if (auto* nestedCopy = dynamic_cast<ZaDbBlockReference*>(copy.get()))
        ZaDbBlockReferenceImpl::putNestedXDictAfterExplode(nestedCopy, nested);
    // Has to follow the transform, since the scale may be found by comparing the measurements of
    // source and copy.
    adjustDimensionCopy(entity, copy.get(), getModelToWorldTransform());
    addTransformedCopy(copy);
    return;
  }
  // Neither copied nor transformed: its geometry, piece by piece.
  ZaArray<ZaRxObjectPtr> parts;
  const ZaDbBlockReference* ref = dynamic_cast<const ZaDbBlockReference*>(entity);
  // A block reference goes through its geometry explode and other entities through the ordinary
  // one. When that fails too, the entity contributes nothing.
  if ((ref ? ref->explodeGeometry(parts) : entity->explode(parts)) != eOk) return;
  for (const ZaRxObjectPtr& part : parts)
    if (const ZaDbEntity* e = dynamic_cast<const ZaDbEntity*>(part.get())) draw(e);
}

ZaResult ZaGiDrawObjectForExplodeBlockRefGeometry::explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) {
  try {
    // The reference's properties must be recorded before the explode starts, because each piece is
    // resolved against them as it is added. An exception while recording becomes an error code.
    if (entity) record(entity);
  } catch (...) {
    return eCannotExplodeEntity;
  }
  return ZaGiDrawObjectForExplodeGeometry::explode(entity, pieces);
}

void ZaGiDrawObjectForExplodeBlockRefGeometry::record(const ZaDbEntity* entity) {
  m_layer = entity->layerId();
  m_linetype = entity->linetypeId();
  m_material = entity->materialId();
  m_lineWeight = entity->lineWeight();
  m_color = entity->color();
  m_visibility = entity->visibility();
  ZaDbDatabase* db = entity->database();
  // Without a database the ids of layer zero and of the by-block and by-layer records cannot be
  // looked up. resolveByBlock tests the layer zero and by-block ids for null before comparing with
  // them.
  if (!db) return;
  m_layerZero = db->layerIdOf(ZaDbFileLiterals::kLayerZero);
  m_linetypeByBlock = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByBlock);
  m_linetypeByLayer = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer);
  m_materialByBlock = db->byBlockMaterialId();
  m_materialByLayer = db->byLayerMaterialId();
}

bool ZaGiDrawObjectForExplodeBlockRefGeometry::resolveByBlock(ZaDbEntity* e) const {
  // Content on layer zero moves to the reference's layer. This comes first because the next test
  // depends on the layer the piece ends up on.
  if (e->layerId() == m_layerZero && !m_layerZero.isNull()) e->setLayer(m_layer, true, false);
  ZaSmartPtr<ZaDbLayerTableRecord> layer;
  // The layer is opened only when the piece lies on another layer than the reference. A by-layer
  // value of the reference would there be read from the wrong layer, so it is replaced by the
  // layer's actual value.
  if (e->layerId() != m_layer && !m_layer.isNull())
    layer = ZaDbLayerTableRecord::cast(m_layer.openObject(ZaDb::kForRead).get());
  if (!m_linetypeByBlock.isNull() && e->linetypeId() == m_linetypeByBlock)
    e->setLinetype(m_linetype == m_linetypeByLayer && layer ? layer->linetypeObjectId() : m_linetype, true);
  // With the reference by layer on A, a by-block piece on layer B gets A's own line weight, while
  // a piece that was moved to A simply becomes by layer. Linetype, material and colour follow the
  // same rule.
  if (e->lineWeight() == ZaDb::kLnWtByBlock)
    e->setLineWeight(m_lineWeight == ZaDb::kLnWtByLayer && layer ? layer->lineWeight() : m_lineWeight, true);
  if (!m_materialByBlock.isNull() && e->materialId() == m_materialByBlock)
    e->setMaterial(m_material == m_materialByLayer && layer ? layer->layerImpl()->m_materialId : m_material, true);
  if (e->color().isByBlock()) e->setColor(m_color.isByLayer() && layer ? layer->color() : m_color, true);
  // Works in one direction only: a hidden reference hides its pieces, but a visible one does not
  // reveal a hidden piece.
  if (m_visibility == ZaDb::kInvisible && e->visibility() == ZaDb::kVisible) e->setVisibility(ZaDb::kInvisible, true);
  // Tells addTransformedCopy whether the piece is to be added at all. The properties are set in
  // either case, and exExplodeBlockRefGeometry uses only that effect for attributes.
  return !selectionGeom() && selectionFlags() != SelectionFlags(2);
}

void ZaGiDrawObjectForExplodeBlockRefGeometry::addTransformedCopy(const ZaSmartPtr<ZaDbEntity>& entity) {
  // Pieces are resolved just before they are passed on, so by-block values are replaced in the
  // copy and not in the block's own entity.
  if (entity && resolveByBlock(entity.get())) ZaGiDrawObjectForExplodeGeometry::addTransformedCopy(entity);
}

void ZaGiDrawObjectForExplodeBlockRefGeometry::setViewportObjectId(ZaDbStub* id) {
  ZaGiDrawObjectForExplodeGeometry::setViewportObjectId(id);
  ZaSmartPtr<ZaDbObject> opened = ZaDbObjectId(id).safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbViewport> viewport = opened;  // another class throws
  // Emptied first so that layers frozen in a previously set viewport do not linger.
  m_frozenLayers.setLogicalLength(0);
  viewport->getFrozenLayerList(m_frozenLayers);
}

bool ZaGiDrawObjectForExplodeBlockRefGeometry::layerVisible(ZaDbStub* layerId) const {
  // A layer frozen in this viewport hides its content even where the general test would show it.
  for (const ZaDbObjectId& frozen : m_frozenLayers)
    if (frozen == ZaDbObjectId(layerId)) return false;
  return ZaGiDrawObjectForExplodeGeometry::layerVisible(layerId);
}

// Places the entity's extents against the clip boundary, for draw to act on: 2 leaves it out, 1
// needs a closer decision, 0 takes it as inside. The answer is -1 when it has no valid extents.
int ZaGiDrawObjectForExplodeBlockRefGeometry::clipStatus(const ZaDbEntity* entity) {
  ZaGeExtents3d extents;
  if (entity->getGeomExtents(extents) != eOk || !extents.isValidExtents()) return -1;
  ZaGeBoundBlock3d block;
  block.set(extents.minPoint(), extents.maxPoint());
  std::uint32_t status = 0;
  // The box is sent into the geometry conveyor as a question: nothing is drawn, and the stages
  // only set bits in `status`.
  modelEntry().destGeometry().conveyorBoundaryInfoProc(block, status);
  if (status & 0x10) return 2;
  return (status & 0x8) ? 1 : 0;
}

void ZaGiDrawObjectForExplodeBlockRefGeometry::draw(const ZaGiDrawable* pDrawable) {
  if (!pDrawable || modelToView().isEmptyClipSet()) return;
  // Attribute definitions show nothing inside a block. Only that exact class is skipped.
  if (za_gi_explode_geometry_detail::sameClass(pDrawable, ZaDbAttributeDefinition::desc())) return;
  // The flag holds for this drawable and everything nested in it, so it is put back afterwards for
  // the siblings.
  const bool savedInside = m_inside;
  const ZaDbEntity* entity = dynamic_cast<const ZaDbEntity*>(pDrawable);
  if (isClippingExplode() && entity) {
    switch (clipStatus(entity)) {
      case 2: return;
      case 1:
        // An entity that crosses the boundary counts as inside only if its exact class is among
        // those exempt from clipping; it is then kept whole.
        m_inside = std::any_of(m_ignoreClipping.begin(), m_ignoreClipping.end(),
                               [&](ZaRxClass* c) { return za_gi_explode_geometry_detail::sameClass(entity, c); });
        break;
      case 0: m_inside = true; break;
      // With unknown extents the flag inherited from the enclosing drawable stays in force.
      default: break;
    }
  }
  ZaGiDrawObjectForExplodeGeometry::draw(pDrawable);
  m_inside = savedInside;
}

ZaGiDrawObjectForExplodeViewportGeometry::ZaGiDrawObjectForExplodeViewportGeometry() {
  modelToView().enableAnalyticCurvesClipping(true);
  setVectorizerFlags(kDrawLayerFrozen, false);
}

void ZaGiDrawObjectForExplodeViewportGeometry::ellipArcProc(const ZaGeEllipArc3d& arc, const ZaGePoint3d* ends,
                                                            ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // Only a plain arc without end overrides or extrusion can be kept as a curve entity; the others
  // go to the simplifier.
  if (ends || pExtrusion || arcType != kZaGiArcSimple) {
    ZaGiGeometrySimplifier::ellipArcProc(arc, ends, arcType, pExtrusion);
    return;
  }
  if (arc.isCircular()) {
    double sweep = arc.endAng() - arc.startAng();
    // An end angle that has wrapped past zero gives a negative difference, so a full turn is
    // added: from 350 to 10 degrees is -340, which becomes 20. The tolerance keeps a rounding
    // error around zero from turning into a full circle.
    if (sweep < -1e-10) sweep += 2.0 * 3.141592653589793;
    // The start vector runs from the centre to the first point, which is how circularArcProc finds
    // the start angle.
    circularArcProc(arc.center(), arc.majorRadius(), arc.normal(), arc.startPoint() - arc.center(), sweep,
                    kZaGiArcSimple, nullptr);
    return;
  }
  ZaSmartPtr<ZaDbEllipse> ellipse = zaGiExplodeNew<ZaDbEllipse>(L"ZaDbEllipse");
  if (ellipse->setFromZaGeCurve(arc) == eOk) addEntity(ellipse, false);
}

namespace za_gi_explode_geometry_detail {
/// The viewport's clip on paper: the contours of its clip entity, else its
/// rectangle. The boundary holds the first contour; with more than one,
/// `contours` holds them all and goes with it.
ZaGiClipBoundary viewportClip(const ZaDbViewport* viewport, const ZaGeMatrix3d& toPaper,
                              ZaGiExtendedClipBoundary& contours) {
  ZaArray<int> counts;
  ZaArray<ZaGePoint3d> points;
  zadbExtractViewportClippingBoundary(viewport, counts, points);
  ZaGiClipBoundary clip;
  clip.m_vNormal = ZaGeVector3d::kZAxis;
  clip.m_ptPoint = viewport->centerPoint();
  unsigned used = 0;
  // `counts` gives the length of each contour, and `points` holds the contours one after another,
  // with `used` marking where the next begins.
  for (int count : counts) {
    // Negative counts become zero and none reaches past the points left: counts of 4 and 10 over 6
    // points give contours of 4 and 2.
    const unsigned n = std::min(unsigned(std::max(count, 0)), points.length() - used);
    if (n == 0) continue;
    contours.m_clipBoundaryCounts.append(std::int32_t(n));
    for (unsigned i = used; i < used + n; ++i) contours.m_clipBoundary.append(ZaGePoint2d(points[i].x, points[i].y));
    if (clip.m_Points.isEmpty())
      for (unsigned i = used; i < used + n; ++i) clip.m_Points.append(ZaGePoint2d(points[i].x, points[i].y));
    used += n;
  }
  clip.m_xToClipSpace = ZaGeMatrix3d::kIdentity;
  // The contours are in paper coordinates while the drawing comes from model space, so the
  // boundary carries the inverse of the transform that exExplodeViewportGeometry pushes.
  clip.m_xInverseBlockRefXForm = toPaper.inverse();
  return clip;
}
}  // namespace za_gi_explode_geometry_detail

// Explodes model space as seen through the viewport: database, clipping exemptions and frozen
// layers are set first, then the transform to paper and the clip are pushed, and a temporary
// reference to model space is exploded under them.
ZaResult exExplodeViewportGeometry(const ZaDbViewport* viewport, const ZaArray<ZaRxClass*>& ignoreClipping,
                                   ZaArray<ZaRxObjectPtr>& pieces) {
  ZaDbDatabase* db = viewport->database();
  if (!db) return eCannotExplodeEntity;
  ZaStaticRxObject<ZaGiDrawObjectForExplodeViewportGeometry> d;
  d.setDatabase(db);
  d.setIgnoreClippingOf(ignoreClipping);
  d.setViewportObjectId(viewport->objectId());
  const ZaGeMatrix3d toPaper = viewport->msWcsToPsWcs();
  ZaGiExtendedClipBoundary contours;
  ZaGiClipBoundary clip = za_gi_explode_geometry_detail::viewportClip(viewport, toPaper, contours);
  d.pushModelTransform(toPaper);
  // The boundary is pushed under the transform, and the two are popped in reverse order. `clip`
  // and `contours` are passed by address and stay alive until after the pops. A single contour is
  // already held by `clip`, so the extended form is left out.
  d.pushClipBoundary(&clip, contours.m_clipBoundaryCounts.length() > 1 ? &contours : nullptr);
  // Wrapping model space in a block reference lets the ordinary block explode do the work. Nothing
  // here adds this reference to the drawing.
  ZaSmartPtr<ZaDbBlockReference> model = ZaDbBlockReference::createObject();
  model->setBlockTableRecord(db->modelSpaceId());
  model->setLayer(db->layerIdOf(ZaDbFileLiterals::kLayerZero), false, false);
  model->setLinetype(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByBlock), false);
  // The result is held back so that clip and transform are popped on failure as well as on
  // success.
  const ZaResult r = d.explode(model.get(), pieces);
  d.popClipBoundary();
  d.popModelTransform();
  return r;
}
