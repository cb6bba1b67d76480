// The explode services of the entities module: a block reference into its
// block's entities placed by the block transform, and into its geometry
// with the attributes as text.
#include "ZaDbAttribute.h"
#include "ZaDbAttributeDefinition.h"
#include "ZaDbBlockReference.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbEntitiesModule.h"
#include "ZaDbEntityContainer.h"
#include "ZaDbText.h"
#include "ZaGiDrawObjectForExplode.h"
#include "ZaGiDrawObjectForExplodeAsR12.h"
#include "ZaGiDrawObjectForExplodeVariants.h"

namespace zadb_entities_explode {
constexpr int kMaxExplodeDepth = 16;
/// Blocks being exploded on this thread, nested references included: a
/// block that holds itself stops instead of recursing without end.
thread_local int t_blockDepth = 0;

struct BlockDepthGuard {
  BlockDepthGuard() { ++t_blockDepth; }
  ~BlockDepthGuard() { --t_blockDepth; }
  BlockDepthGuard(const BlockDepthGuard&) = delete;
  BlockDepthGuard& operator=(const BlockDepthGuard&) = delete;
};

/// `e` moved by `m` into `out`: a transformed copy, else its pieces each
/// moved (exploding further down to a bounded depth).
/// eCannotScaleNonUniformly when some part cannot take the transform and
/// does not explode; an explode's own failure (a cycle) passes through.
ZaResult placeEntity(const ZaDbEntity* e, const ZaGeMatrix3d& m, ZaArray<ZaRxObjectPtr>& out, int depth) {
  ZaSmartPtr<ZaDbEntity> copy;
  if (e->getTransformedCopy(m, copy) == eOk && copy) {
    out.append(ZaRxObjectPtr(copy.get()));
    return eOk;
  }
  if (depth >= kMaxExplodeDepth) return eCannotScaleNonUniformly;
  ZaArray<ZaRxObjectPtr> parts;
  ZaResult r = e->explode(parts);
  if (r == eCyclicDependency) return r;
  if (r != eOk || parts.isEmpty()) return eCannotScaleNonUniformly;
  for (unsigned i = 0; i < parts.length(); ++i) {
    ZaSmartPtr<ZaDbEntity> part = ZaDbEntity::cast(parts[i].get());
    if (!part) return eCannotScaleNonUniformly;
    if (ZaResult placed = placeEntity(part.get(), m, out, depth + 1); placed != eOk) return placed;
  }
  return eOk;
}

/// Attribute definitions that are not constant hold no geometry of the
/// reference; their attributes stand in for them.
bool isVariableDefinition(const ZaDbEntity* e) {
  const ZaDbAttributeDefinition* def = ZaDbAttributeDefinition::cast(e).get();
  return def && !def->isConstant();
}

/// The block's entities under the block transform, appended to `pieces`
/// only when every one could be placed.
ZaResult explodeBlock(const ZaDbBlockReference* ref, bool geometryOnly, ZaArray<ZaRxObjectPtr>& pieces) {
  BlockDepthGuard depth;
  if (t_blockDepth > kMaxExplodeDepth) return eCyclicDependency;
  ZaSmartPtr<ZaDbObject> opened = ref->blockTableRecord().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbBlockTableRecord> block = opened;  // another class throws
  const ZaGeMatrix3d m = ref->blockTransform();
  ZaArray<ZaRxObjectPtr> placed;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false);
    if (!e || (geometryOnly && isVariableDefinition(e.get()))) continue;
    if (ZaResult r = placeEntity(e.get(), m, placed, 0); r != eOk) return r;
  }
  pieces.append(placed);
  return eOk;
}

/// A visible attribute as plain text in its place.
ZaSmartPtr<ZaDbText> attributeAsText(const ZaDbAttribute* a) {
  ZaSmartPtr<ZaDbText> t = ZaDbText::createObject();
  t->setPropertiesFrom(a);
  t->setNormal(a->normal());
  t->setPosition(a->position());
  t->setAlignmentPoint(a->alignmentPoint());
  t->setHorizontalMode(a->horizontalMode());
  t->setVerticalMode(a->verticalMode());
  t->setTextStyle(a->textStyle());
  t->setHeight(a->height());
  t->setRotation(a->rotation());
  t->setWidthFactor(a->widthFactor());
  t->setOblique(a->oblique());
  t->setThickness(a->thickness());
  t->mirrorInX(a->isMirroredInX());
  t->mirrorInY(a->isMirroredInY());
  t->setTextString(a->textString());
  return t;
}
}  // namespace zadb_entities_explode

ZaResult ZaDbEntitiesModule::Explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) {
  if (!entity) return eNullObjectPointer;
  const ZaDbBlockReference* ref = ZaDbBlockReference::cast(entity).get();
  return ref ? zadb_entities_explode::explodeBlock(ref, false, pieces) : exExplode(entity, pieces);
}

ZaResult ZaDbEntitiesModule::ExplodeBlockRefGeometry(const ZaDbBlockReference* ref, ZaArray<ZaRxObjectPtr>& pieces) {
  if (!ref) return eNullObjectPointer;
  ZaArray<ZaRxObjectPtr> placed;
  if (ZaResult r = zadb_entities_explode::explodeBlock(ref, true, placed); r != eOk) return r;
  for (ZaSmartPtr<ZaDbObjectIterator> it = ref->attributeIterator(); it && !it->done(); it->step()) {
    ZaSmartPtr<ZaDbAttribute> a = ZaDbAttribute::cast(it->entity(ZaDb::kForRead, false).get());
    if (a && !a->isInvisible()) placed.append(ZaRxObjectPtr(zadb_entities_explode::attributeAsText(a.get()).get()));
  }
  pieces.append(placed);
  return eOk;
}

ZaResult ZaDbEntitiesModule::ExplodeViewportGeometry(const ZaDbViewport* viewport,
                                                     const ZaArray<ZaRxClass*>& ignoreClipping,
                                                     ZaArray<ZaRxObjectPtr>& pieces) {
  return viewport ? exExplodeViewportGeometry(viewport, ignoreClipping, pieces) : eNullObjectPointer;
}

void ZaDbEntitiesModule::ExplodeAsR12(const ZaDbEntity* entity, const ZaGeDoubleArray& deviations,
                                      ZaArray<ZaRxObjectPtr>& pieces) {
  if (entity) exExplodeAsR12(entity, deviations, pieces);
}
