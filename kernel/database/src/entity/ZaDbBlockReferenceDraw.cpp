// Drawing a block reference: the block under the block transform, then
// the attributes in world coordinates; and the draw flags it reports.
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockDrawScopes.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "runtime/rx/ZaError.h"

namespace {
// The world and viewport passes both end in ZaDbBlockReferenceImpl::draw, told apart by the object
// pointer, which is null in the world pass. It claims the block against recursion, builds the
// transform, draws the block with its clip, and then draws the attributes under the paper
// correction alone. Scope objects undo the model transform, the in-use mark and the attribute mark
// on each way out, while the clip boundary is popped by hand.
constexpr std::uint32_t kBlkRefDrawCompound = 0x4;
constexpr std::uint32_t kBlkRefDrawHasAttributes = 0x20;
constexpr std::uint32_t kBlkRefDrawExternal = 0x2000;
bool zaDbBlkRefDrawsUnresolved(ZaGiRegenType type) {
  return type == kZaGiStandardDisplay || type == kZaGiHideOrShadeCommand || type == kZaGiRenderCommand ||
         type == kZaGiForExtents;
}

// Only the first entity is drawn, and an empty block draws nothing.
void zaDbBlkRefDrawFirstEntity(const ZaDbBlockTableRecord* block, ZaGiGeometry& geom) {
  ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true);
  if (it->done()) return;
  if (ZaSmartPtr<ZaDbEntity> first = it->entity(ZaDb::kForRead, false)) geom.draw(first.get());
}
}  // namespace

namespace {
/// Blocks nest at most this deep in one draw; deeper ones (damaged data)
/// are not drawn.
constexpr int kBlockDrawMaxNesting = 256;
// The depth is counted per thread, across all blocks that are open in the current draw.
thread_local int g_blockDrawNesting = 0;
}  // namespace

ZaDbBlockInUse::ZaDbBlockInUse(const ZaDbBlockTableRecordImpl* block) : m_block(block) {
  // A block that is already drawing is refused, which ends cycles: if A holds B and B holds A, the
  // inner A is not taken and draws nothing. The counter separately limits long chains of different
  // blocks.
  m_taken = !block->m_inUse && g_blockDrawNesting < kBlockDrawMaxNesting;
  if (!m_taken) return;
  block->m_inUse = true;
  ++g_blockDrawNesting;
}

ZaDbBlockInUse::~ZaDbBlockInUse() {
  // A refused scope must not clear the mark, because it belongs to the outer scope that is still
  // drawing the block.
  if (!m_taken) return;
  m_block->m_inUse = false;
  --g_blockDrawNesting;
}

std::uint32_t ZaDbBlockReference::subSetAttributes(ZaGiDrawableTraits* traits) const {
  std::uint32_t flags = ZaDbEntity::subSetAttributes(traits) | kBlkRefDrawCompound;
  ZaSmartPtr<ZaDbBlockTableRecord> block = refImpl()->getBlock();
  if (!block) return flags;
  if (block->isFromExternalReference()) flags |= kBlkRefDrawExternal;
  if (!refImpl()->firstSubEntId().isNull()) flags |= kBlkRefDrawHasAttributes;
  return flags;
}

bool ZaDbBlockReference::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  // Returning false leaves an annotative reference to the viewport pass, where the scale that
  // decides its placement is known. Regeneration types above this limit draw it here with its
  // plain placement.
  if (wd->regenType() <= kZaGiSaveWorldDrawForProxy && refImpl()->isAnnotative()) return false;
  refImpl()->draw(wd, wd->geometry(), nullptr);
  return true;
}

void ZaDbBlockReference::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  refImpl()->draw(vd, vd->geometry(), this);
}

namespace zadb_blkref_draw {
/// The placement of the viewport's annotation scale; false when the
/// reference shows nothing there.
bool viewportPlacement(ZaGiCommonDraw* cd, const ZaDbObject* obj, ZaSmartPtr<ZaDbBlkRefObjectContextData>& data) {
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> found;
  if (!zadbGetContextDataAndScale(cd, obj, found, nullptr, false)) return false;
  // The cast leaves data null for another kind of context data. The result is still true, and the
  // block transform is then built without per-scale data, as in the world pass.
  data = ZaDbBlkRefObjectContextData::cast(found.get());
  return true;
}

/// The paper orientation of a paper-oriented block in a viewport pass.
ZaGeMatrix3d paperCorrection(ZaGiCommonDraw* cd, ZaDbDatabase* db, const ZaDbBlockTableRecord* block,
                             const ZaGeMatrix3d& m) {
  ZaGeMatrix3d c;
  auto* vd = dynamic_cast<ZaGiViewportDraw*>(cd);
  if (!vd || !db || !zadbIsPaperOriented(block)) return c;
  // The viewport is passed on only when TILEMODE is off. In every other case that returns early
  // above, the correction stays the identity.
  fixPaperOrientation(m, ZaDbDatabaseImpl::getImpl(db)->getTILEMODE() ? nullptr : &vd->viewport(), c);
  return c;
}
/// Marks an attribute as drawn per viewport for as long as it draws.
class EffectivelyAnnotative {
 public:
  EffectivelyAnnotative(ZaDbEntity* attribute, bool on)
      : m_impl(static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(attribute))) {
    m_impl->setEffectivelyAnnotative(on);
  }
  // The mark is cleared rather than restored to an earlier value, so these scopes must not be
  // nested on one attribute. The attribute must also stay open longer than the scope, which holds
  // a bare pointer to it.
  ~EffectivelyAnnotative() { m_impl->setEffectivelyAnnotative(false); }
  EffectivelyAnnotative(const EffectivelyAnnotative&) = delete;
  EffectivelyAnnotative& operator=(const EffectivelyAnnotative&) = delete;

 private:
  ZaDbEntityImpl* m_impl;
};
}  // namespace zadb_blkref_draw

void ZaDbBlockReferenceImpl::draw(ZaGiCommonDraw* cd, ZaGiGeometry& geom, const ZaDbObject* obj) const {
  ZaSmartPtr<ZaDbBlockTableRecord> block = getBlock();
  if (!block) return;
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data;
  if (obj && !zadb_blkref_draw::viewportPlacement(cd, obj, data)) return;
  ZaDbBlockTableRecordImpl::verifyBlock(block.get());
  ZaDbBlockInUse inUse(block->blockImpl());
  // A refused block ends the whole draw, so the attributes of this reference are skipped as well.
  if (!inUse.taken()) return;
  ZaDbDatabase* db = cd->context() ? ZaDbDatabase::cast(cd->context()->database()).get() : nullptr;
  if (!db) db = database();
  ZaGeMatrix3d m = blockTransform(data.get());
  m.validateZero(ZaGeTol(1e-20));
  const ZaGeMatrix3d c = obj ? zadb_blkref_draw::paperCorrection(cd, db, block.get(), m) : ZaGeMatrix3d();
  // The correction is applied after the block transform. It is also kept apart as c, because
  // attributes already lie in world coordinates and must not receive the block transform.
  m.preMultBy(c);
  drawBlock(cd, geom, block.get(), m);
  if (cd->regenType() != kZaGiForExplode) drawAttributes(cd, geom, c, obj == nullptr);
}

void ZaDbBlockReferenceImpl::drawBlock(ZaGiCommonDraw* cd, ZaGiGeometry& geom, const ZaDbBlockTableRecord* block,
                                       const ZaGeMatrix3d& m) const {
  const int status = block->xrefStatus();
  ZaDbModelTransformScope saver(geom, m);
  // The clip is pushed after the model transform, so it applies in the block's own space. Status 0
  // or 1 may clip, 2 and 3 draw the block unclipped, and higher values draw at most the first
  // entity, for the regeneration types accepted above.
  const bool clipped = status <= 1 && applyClipBoundary(cd, geom);
  try {
    if (status <= 3) geom.draw(block);
    else if (zaDbBlkRefDrawsUnresolved(cd->regenType())) zaDbBlkRefDrawFirstEntity(block, geom);
  } catch (...) {
    // An error must not leave the boundary on the geometry's stack, where it would clip whatever
    // is drawn next. The pop comes before saver restores the transform, in reverse order of the
    // setup.
    if (clipped) geom.popClipBoundary();
    throw;
  }
  if (clipped) geom.popClipBoundary();
}

void ZaDbBlockReferenceImpl::drawAttributes(ZaGiCommonDraw* cd, ZaGiGeometry& geom, const ZaGeMatrix3d& c,
                                            bool worldPass) const {
  ZaSmartPtr<ZaDbObjectIterator> it = newIterator(true, true);
  if (it->done()) return;
  ZaDbModelTransformScope saver(geom, c);
  if (worldPass)
    if (ZaSmartPtr<ZaGiWorldGeometry> world = ZaGiWorldGeometry::cast(&geom)) world->startAttributesSegment();
  // An abort request is checked before each attribute, so a long list stops early.
  for (; !it->done() && !cd->regenAbort(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> attribute = it->entity(ZaDb::kForRead, false);
    if (!attribute) continue;
    // Declared after the attribute pointer, the mark is destroyed first, while the attribute is
    // still held. It is on only in the viewport pass.
    const zadb_blkref_draw::EffectivelyAnnotative mark(attribute.get(), !worldPass);
    geom.draw(attribute.get());
  }
}

