// Drawing a block reference: the block under the block transform, then
// the attributes in world coordinates; and the draw flags it reports.
#include "GiCommonDraw.h"
#include "GiGeometry.h"
#include "ZaDbBlockReference.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaError.h"

namespace {
constexpr std::uint32_t kBlkRefDrawCompound = 0x4;
constexpr std::uint32_t kBlkRefDrawHasAttributes = 0x20;
constexpr std::uint32_t kBlkRefDrawExternal = 0x2000;
/// Blocks nest at most this deep in one draw; deeper ones (damaged data)
/// are not drawn.
constexpr int kBlkRefMaxNesting = 256;
thread_local int g_blkRefNesting = 0;

/// Pushes a model transform for its lifetime.
class ZaDbBlkRefTransformSaver {
 public:
  ZaDbBlkRefTransformSaver(ZaGiGeometry& geom, const ZaGeMatrix3d& m) : m_geom(geom) { m_geom.pushModelTransform(m); }
  ~ZaDbBlkRefTransformSaver() { m_geom.popModelTransform(); }
  ZaDbBlkRefTransformSaver(const ZaDbBlkRefTransformSaver&) = delete;
  ZaDbBlkRefTransformSaver& operator=(const ZaDbBlkRefTransformSaver&) = delete;

 private:
  ZaGiGeometry& m_geom;
};

/// Marks a block as being drawn, and counts the nesting, for its lifetime.
class ZaDbBlkRefInUse {
 public:
  explicit ZaDbBlkRefInUse(const ZaDbBlockTableRecordImpl* block) : m_block(block) {
    m_taken = !block->m_inUse && g_blkRefNesting < kBlkRefMaxNesting;
    if (!m_taken) return;
    block->m_inUse = true;
    ++g_blkRefNesting;
  }
  ~ZaDbBlkRefInUse() {
    if (!m_taken) return;
    m_block->m_inUse = false;
    --g_blkRefNesting;
  }
  ZaDbBlkRefInUse(const ZaDbBlkRefInUse&) = delete;
  ZaDbBlkRefInUse& operator=(const ZaDbBlkRefInUse&) = delete;
  /// False when the block contains itself or nests too deep.
  bool taken() const { return m_taken; }

 private:
  const ZaDbBlockTableRecordImpl* m_block;
  bool m_taken = false;
};

bool zaDbBlkRefDrawsUnresolved(ZaGiRegenType type) {
  return type == kZaGiStandardDisplay || type == kZaGiHideOrShadeCommand || type == kZaGiRenderCommand ||
         type == kZaGiForExtents;
}

void zaDbBlkRefDrawFirstEntity(const ZaDbBlockTableRecord* block, ZaGiGeometry& geom) {
  ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true);
  if (it->done()) return;
  if (ZaSmartPtr<ZaDbEntity> first = it->entity(ZaDb::kForRead, false)) geom.draw(first.get());
}
}  // namespace

std::uint32_t ZaDbBlockReference::subSetAttributes(ZaGiDrawableTraits* traits) const {
  std::uint32_t flags = ZaDbEntity::subSetAttributes(traits) | kBlkRefDrawCompound;
  ZaSmartPtr<ZaDbBlockTableRecord> block = refImpl()->getBlock();
  if (!block) return flags;
  if (block->isFromExternalReference()) flags |= kBlkRefDrawExternal;
  if (!refImpl()->firstSubEntId().isNull()) flags |= kBlkRefDrawHasAttributes;
  return flags;
}

// TODO-INTEGRATION: annotative references draw per viewport at the
// viewport's annotation scale once context data lands.
bool ZaDbBlockReference::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  refImpl()->draw(wd, wd->geometry());
  return true;
}

void ZaDbBlockReferenceImpl::draw(ZaGiCommonDraw* cd, ZaGiGeometry& geom) const {
  ZaSmartPtr<ZaDbBlockTableRecord> block = getBlock();
  if (!block) return;
  ZaDbBlkRefInUse inUse(block->blockImpl());
  if (!inUse.taken()) return;
  ZaGeMatrix3d m = blockTransform();
  m.validateZero(ZaGeTol(1e-20));
  int status = block->xrefStatus();
  {
    ZaDbBlkRefTransformSaver saver(geom, m);
    // TODO-INTEGRATION: the spatial filter's clip boundary is pushed here
    // for statuses 0 and 1 once spatial filters land.
    if (status <= 3) geom.draw(block.get());
    else if (zaDbBlkRefDrawsUnresolved(cd->regenType())) zaDbBlkRefDrawFirstEntity(block.get(), geom);
  }
  if (cd->regenType() == kZaGiForExplode) return;
  ZaSmartPtr<ZaDbObjectIterator> it = newIterator(true, true);
  if (it->done()) return;
  ZaDbBlkRefTransformSaver saver(geom, ZaGeMatrix3d());
  if (ZaSmartPtr<ZaGiWorldGeometry> world = ZaGiWorldGeometry::cast(&geom)) world->startAttributesSegment();
  for (; !it->done() && !cd->regenAbort(); it->step(true, true))
    if (ZaSmartPtr<ZaDbEntity> attribute = it->entity(ZaDb::kForRead, false)) geom.draw(attribute.get());
}

// ----- Block record -----
bool ZaDbBlockTableRecord::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  for (auto it = newIterator(true, true); !it->done() && !wd->regenAbort(); it->step(true, true))
    if (ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead, false)) wd->geometry().draw(e.get());
  return true;
}
