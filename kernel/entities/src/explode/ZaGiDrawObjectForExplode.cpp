// The explode vectorizer's draw cycle: wiring, the explode call, nested
// drawables, traits given to the entities made, and the entry functions.
#include "entities/explode/ZaGiDrawObjectForExplode.h"

#include "database/object/ZaCmColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "entities/explode/ZaGiDummyViewportForExplode.h"
#include "explode/ZaGiExplodeNew.h"
#include "explode/ZaGiExplodeViewportDraw.h"

namespace za_gi_explode_detail {
/// Nested drawables exploded further on this thread: damaged data whose
/// pieces explode into themselves stops here.
thread_local int t_nestedExplodes = 0;
// With 32 nested explodes active the next one is refused with eCyclicDependency. The counter is
// per thread, so explodes running in parallel do not use up each other's allowance.
constexpr int kMaxNestedExplodes = 32;

// Counting down in the destructor restores the depth on every return or exception. Copies are
// deleted because a copy would count down without having counted up.
struct NestedExplodeGuard {
  NestedExplodeGuard() { ++t_nestedExplodes; }
  ~NestedExplodeGuard() { --t_nestedExplodes; }
  NestedExplodeGuard(const NestedExplodeGuard&) = delete;
  NestedExplodeGuard& operator=(const NestedExplodeGuard&) = delete;
};
/// Takes the call's viewport override back when the call ends.
class ViewportOverride {
 public:
  explicit ViewportOverride(ZaGiDrawObjectForExplode& vectorizer) : m_vectorizer(vectorizer) {}
  ~ViewportOverride() { m_vectorizer.setViewport(nullptr); }
  ViewportOverride(const ViewportOverride&) = delete;
  ViewportOverride& operator=(const ViewportOverride&) = delete;

 private:
  ZaGiDrawObjectForExplode& m_vectorizer;
};
}  // namespace za_gi_explode_detail

ZaString zaGiExplodeNotLoaded(const wchar_t* className) {
  return ZaString(L"ZaDb") + ZaString(className) + ZaString(L"is not loaded");
}

ZaGiDrawObjectForExplode::ZaGiDrawObjectForExplode() {
  // Entities that are invisible or on layers switched off or frozen are drawn as well, so that
  // exploding does not lose them.
  setVectorizerFlags(kDrawInvisible | kDrawLayerOff | kDrawLayerFrozen, true);
  setContext(&m_context);
  ZaGiGeometrySimplifier::setDrawContext(this);
  ZaGiGeometrySimplifier::setDeviation(static_cast<const ZaGiDeviation*>(this));
  // The output is routed back into this object, which is its own geometry simplifier; drawn
  // primitives thus arrive at its overrides, where they can be made into entities.
  output().setDestGeometry(*static_cast<ZaGiGeometrySimplifier*>(this));
  beginViewVectorization();
}

// Undoes the constructor in reverse: vectorization ends while the context is still attached, and
// only then are the contexts released.
ZaGiDrawObjectForExplode::~ZaGiDrawObjectForExplode() {
  endViewVectorization();
  ZaGiGeometrySimplifier::setDrawContext(nullptr);
  setContext(nullptr);
  m_context.setDatabase(nullptr);
}

ZaRxObject* ZaGiDrawObjectForExplode::queryX(const ZaRxClass* c) const { return ZaGiBaseVectorizer::queryX(c); }

ZaRxClass* ZaGiDrawObjectForExplode::isA() const { return ZaGiBaseVectorizer::isA(); }

ZaResult ZaGiDrawObjectForExplode::explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) {
  if (!entity) return eCannotExplodeEntity;
  // Pieces gather in a local array and reach the caller's only on success, so a failure leaves
  // `pieces` as it came. The vectorizer's own list is not reset here, which is why exExplode makes
  // a new vectorizer for each call.
  ZaArray<ZaRxObjectPtr> made;
  m_placementError = eOk;
  DummyVieportForExplode paperViewport;
  // Declared after paperViewport and therefore destroyed before it, so the vectorizer's pointer is
  // cleared while the viewport still exists, whichever way the call ends.
  za_gi_explode_detail::ViewportOverride override(*this);
  try {
    setDatabase(entity->database());
    setAttributes(entity);
    ZaDbObjectId viewportId;
    if (paperSpaceViewportOf(entity, viewportId)) {
      m_viewportId = viewportId;
      paperViewport.setViewportId(viewportId);
      setViewport(&paperViewport);
    }
    worldDrawEntity(entity);
    getEntityArray(made);
  } catch (...) {
    // Whatever was thrown while drawing is reported under this one code.
    return eCannotExplodeEntity;
  }
  // Nested draws return nothing and record their failure in m_placementError instead. It is tested
  // before the pieces so that an incomplete set is not handed out as a success.
  if (m_placementError != eOk) return m_placementError;
  if (made.isEmpty()) return eCannotExplodeEntity;
  pieces.append(made);
  return eOk;
}

bool ZaGiDrawObjectForExplode::worldDrawEntity(const ZaDbEntity* entity) {
  const bool drawn = entity->worldDraw(this);
  // A false result from worldDraw asks for drawing per viewport, so the entity gets a second
  // chance through the explode viewport.
  if (!drawn) entity->viewportDraw(&explodeViewportDraw());
  return drawn;
}

void ZaGiDrawObjectForExplode::getEntityArray(ZaArray<ZaRxObjectPtr>& pieces) const { pieces.append(m_entities); }

void ZaGiDrawObjectForExplode::addEntity(const ZaSmartPtr<ZaDbEntity>& entity, bool transform) {
  if (!entity) return;
  ZaSmartPtr<ZaDbEntity> e = entity;
  const ZaGeMatrix3d m = getModelToWorldTransform();
  // The transform is first tried in place, on the very entity passed in. Only if that is refused
  // is a transformed copy requested, and when neither works the entity is left out.
  if (transform && !m.isEqualTo(ZaGeMatrix3d::kIdentity) && e->transformBy(m) != eOk) {
    ZaSmartPtr<ZaDbEntity> copy;
    if (entity->getTransformedCopy(m, copy) != eOk || !copy) return;
    e = copy;
  }
  // This call both sets the properties and decides: a false result keeps the entity out of the
  // list.
  if (setCurrTraitsTo(e.get())) m_entities.append(ZaRxObjectPtr(e.get()));
}

// Unlike addEntity, this applies neither the transform nor the current traits: the copy is already
// placed and keeps the properties it brought along.
void ZaGiDrawObjectForExplode::addTransformedCopy(const ZaSmartPtr<ZaDbEntity>& entity) {
  if (!entity) throw ZaError_NotThatKindOfClass(ZaString(L"null"), ZaString(L"AcDbObject"));
  m_entities.append(ZaRxObjectPtr(entity.get()));
}

// Null layer, linetype and material ids are skipped and leave the entity's own values, while
// colour, transparency, linetype scale and line weight are set regardless. The result is false for
// geometry drawn for selection only.
bool ZaGiDrawObjectForExplode::setCurrTraitsTo(ZaDbEntity* entity) const {
  if (layer()) entity->setLayer(ZaDbObjectId(layer()), false, false);
  ZaCmColor color;
  color.setColor(trueColor().color());
  entity->setColor(color, false);
  entity->setTransparency(transparency(), true);
  if (lineType()) entity->setLinetype(ZaDbObjectId(lineType()), false);
  entity->setLinetypeScale(lineTypeScale(), false);
  entity->setLineWeight(lineWeight(), false);
  entity->setPlotStyleName(plotStyleNameType(), ZaDbObjectId(plotStyleNameId()), false);
  if (material()) entity->setMaterial(ZaDbObjectId(material()), false);
  entity->setMaterialMapper(mapper(), false);
  return !selectionGeom() && selectionFlags() != SelectionFlags(2);
}

void ZaGiDrawObjectForExplode::setViewportObjectId(ZaDbStub* id) {
  m_viewportId = id;
  m_drawableFilterId = 0;
}

// A drawable that is not an entity draws itself into this vectorizer, and an entity is added as a
// transformed copy. An entity that refuses the transform is exploded, and its parts come back
// through this method to be placed one by one under the same matrix.
void ZaGiDrawObjectForExplode::draw(const ZaGiDrawable* pDrawable) {
  if (!pDrawable) return;
  const ZaDbEntity* entity = dynamic_cast<const ZaDbEntity*>(pDrawable);
  if (!entity) {
    pDrawable->worldDraw(this);
    return;
  }
  ZaSmartPtr<ZaDbEntity> copy;
  const ZaResult r = entity->getTransformedCopy(getModelToWorldTransform(), copy);
  if (r == eOk && copy) {
    addTransformedCopy(copy);
    return;
  }
  // A reference whose placement cannot take the transform, or an entity
  // whose class takes none, explodes too: leaving it out would lose what
  // it shows. One that cannot explode either fails the whole explode.
  if (r != eExplodeBeforeTransform && r != eCannotScaleNonUniformly && r != eNotApplicable) return;
  if (za_gi_explode_detail::t_nestedExplodes >= za_gi_explode_detail::kMaxNestedExplodes) {
    m_placementError = eCyclicDependency;
    return;
  }
  za_gi_explode_detail::NestedExplodeGuard guard;
  ZaArray<ZaRxObjectPtr> parts;
  if (const ZaResult exploded = entity->explode(parts); exploded != eOk) {
    // An earlier failure is not replaced here. A cyclic dependency from further down keeps its
    // code, and other failures are reported as a placement that cannot be scaled.
    if (m_placementError == eOk) m_placementError = exploded == eCyclicDependency ? exploded : eCannotScaleNonUniformly;
    return;
  }
  // Being virtual, draw also lets a derived vectorizer filter these parts. Parts that are not
  // entities are passed over.
  for (const ZaRxObjectPtr& part : parts)
    if (const ZaDbEntity* e = dynamic_cast<const ZaDbEntity*>(part.get())) draw(e);
}

ZaResult exExplode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) {
  ZaStaticRxObject<ZaGiDrawObjectForExplode> vectorizer;
  return vectorizer.explode(entity, pieces);
}
