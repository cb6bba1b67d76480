// The multileader's flat interface for code outside its classes: the
// pending recompute word, one compatibility switch, characteristic points
// of the context in use, and detaching an object from its database.
#include <atomic>

#include "database/object/ZaDbObjectImpl.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"

namespace ZaDbMLeaderInterfaceDetail {
// Free functions that let callers reach multileader state without its classes. A single
// process-wide switch, held atomically, is written by one function and read by another. The rest
// work on the object passed in: they swap its recompute word, read one value from its current
// context, or cut its ties to a database. Null objects are accepted and give zero, the origin or
// no action.
std::atomic<bool> g_blockStyleRule{false};
constexpr std::uint32_t kBlockStyleRuleCode = 15772;

ZaGePoint3d asPoint(const ZaGeVector3d& v) { return ZaGePoint3d(v.x, v.y, v.z); }
}  // namespace ZaDbMLeaderInterfaceDetail

bool ZaDbMLeaderCompat::blockStyleRule() { return ZaDbMLeaderInterfaceDetail::g_blockStyleRule.load(); }

// Replaces the whole word instead of merging bits, and hands back the old one so that a caller can
// restore it afterwards.
std::uint32_t ZaDbMLeader_setRecomputeFlags(ZaDbMLeader* leader, std::uint32_t flags) {
  if (!leader) return 0;
  ZaDbMLeaderImpl* impl = leader->mleaderImpl();
  const std::uint32_t previous = impl->m_recomputeFlags;
  impl->m_recomputeFlags = flags;
  return previous;
}

bool ZaDbMLeader_setZevuBehaviour(ZaDbMLeader*, std::uint32_t code, bool value) {
  using namespace ZaDbMLeaderInterfaceDetail;
  if (code != kBlockStyleRuleCode) return false;
  // The leader argument is ignored, so the change applies to every multileader. The exchange sets
  // the switch and fetches its old value in one atomic step; a false result can therefore mean
  // either "was off" or "unknown code".
  return g_blockStyleRule.exchange(value);
}

ZaGePoint3d ZaDbMLeader_getPtInternal(const ZaDbMLeader* leader, std::uint32_t kind) {
  using namespace ZaDbMLeaderInterfaceDetail;
  if (!leader) return ZaGePoint3d::kOrigin;
  const ZaDbMLeaderAnnotContextImpl* ctx = leader->mleaderImpl()->getCurContextData(leader, nullptr);
  if (!ctx) return ZaGePoint3d::kOrigin;
  const auto* block = static_cast<const MLContent_Block*>(ctx->getContent(ZaDbMLeaderStyle::kBlockContent));
  const CMLContent* text = ctx->getContent(ZaDbMLeaderStyle::kMTextContent);
  // The point is only a carrier for three numbers: a block rotation of 1.5 comes back as (1.5, 0,
  // 0). The origin also stands for missing content, no leaders or an unknown kind, so callers
  // can't tell these from a real zero.
  switch (kind) {
    case 0: return ctx->m_contentBasePoint;
    case 1: return ctx->m_leaderRoots.isEmpty() ? ZaGePoint3d::kOrigin : ctx->m_leaderRoots[0].m_lastLeaderPoint;
    case 2:
      return ctx->m_leaderRoots.isEmpty() ? ZaGePoint3d::kOrigin : asPoint(ctx->m_leaderRoots[0].m_doglegDirection);
    case 3: return block ? ZaGePoint3d(block->m_rotation, 0, 0) : ZaGePoint3d::kOrigin;
    case 4: return block ? ZaGePoint3d(block->m_scale3d.sx, block->m_scale3d.sy, block->m_scale3d.sz) : ZaGePoint3d::kOrigin;
    case 5: return text ? asPoint(text->m_normal) : ZaGePoint3d::kOrigin;
    default: return ZaGePoint3d::kOrigin;
  }
}

void ZaDbObject_clearDatabase(ZaDbObject* object) {
  if (!object) return;
  auto* impl = static_cast<ZaDbObjectImpl*>(ZaDbSystemInternals::getImpl(object));
  impl->setObjectId(ZaDbObjectId());
  // Id and database are held separately, so both are reset; the object itself is neither erased
  // nor freed.
  impl->setDatabase(nullptr);
}

void ZaDbObject_setWorkingDatabase(ZaDbObject*, ZaDbDatabase*) {}
