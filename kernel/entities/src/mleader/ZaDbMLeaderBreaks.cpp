// A multileader's break gaps: the stored gaps of leader lines and
// dog-legs, the landing end a dog-leg runs to, and the recompute of the
// gaps through the recompute extension when a changed multileader closes.
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/mleader/ZaDbMLeaderRecomputePE.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbMLeaderRecomputePE, ZaRxObject)

namespace ZaDbMLeaderBreaksDetail {
ML_Leader* lineOf(ZaDbMLeaderAnnotContextImpl* ctx, std::int32_t lineIndex) {
  for (ML_LeaderRoot& r : ctx->m_leaderRoots)
    for (ML_Leader& l : r.m_leaderLines)
      if (l.m_leaderLineIndex == lineIndex) return &l;
  return nullptr;
}
/// Set while the gaps are recomputed: the closes of that work do not start
/// another round.
thread_local bool tRecomputing = false;
}  // namespace ZaDbMLeaderBreaksDetail

ZaResult ZaDbMLeaderBreaks::setBreaks(ZaDbMLeader* leader, std::int32_t lineIndex, const ZaArray<BreakInfo>& breaks) {
  if (!leader) return eNullObjectPointer;
  leader->assertWriteEnabled();
  ML_Leader* line =
      ZaDbMLeaderBreaksDetail::lineOf(leader->mleaderImpl()->getCurContextData(leader, nullptr), lineIndex);
  if (!line) return eInvalidInput;
  line->m_breaks.setLogicalLength(0);
  for (const BreakInfo& b : breaks)
    if (!b.m_startPoints.isEmpty() && b.m_startPoints.length() == b.m_endPoints.length()) line->m_breaks.append(b);
  return eOk;
}

ZaResult ZaDbMLeaderBreaks::setDoglegBreaks(ZaDbMLeader* leader, std::int32_t leaderIndex,
                                           const ZaGePoint3dArray& starts, const ZaGePoint3dArray& ends) {
  if (!leader) return eNullObjectPointer;
  leader->assertWriteEnabled();
  if (starts.length() != ends.length()) return eInvalidInput;
  ML_LeaderRoot* root = leader->mleaderImpl()->getCurContextData(leader, nullptr)->leaderRoot(leaderIndex);
  if (!root) return eInvalidInput;
  root->m_breakStartPoints = starts;
  root->m_breakEndPoints = ends;
  return eOk;
}

void ZaDbMLeader::getLeaderLineIndexes(std::int32_t leaderIndex, ZaArray<std::int32_t>& indexes) const {
  assertReadEnabled();
  indexes.setLogicalLength(0);
  for (const ML_LeaderRoot& r : mleaderImpl()->getCurContextData(this, nullptr)->m_leaderRoots)
    if (r.m_leaderIndex == leaderIndex)
      for (const ML_Leader& l : r.m_leaderLines) indexes.append(l.m_leaderLineIndex);
}

ZaResult ZaDbMLeader::connectionPoint(const ZaGeVector3d& direction, ZaGePoint3d& point) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  for (const ML_LeaderRoot& r : impl->getCurContextData(this, nullptr)->m_leaderRoots) {
    if (!r.m_hasLastLeaderPoint || !(r.m_doglegDirection.dotProduct(direction) < 0)) continue;
    const bool dogleg = impl->m_enableDogleg && r.m_landingDistance > 1e-8 &&
                        r.m_attachmentDirection != ZaDbMLeaderStyle::kAttachmentVertical &&
                        impl->m_textAttachmentDirection == ZaDbMLeaderStyle::kAttachmentHorizontal;
    point = dogleg ? r.m_lastLeaderPoint + r.m_doglegDirection * r.m_landingDistance : r.m_lastLeaderPoint;
    return eOk;
  }
  return eInvalidInput;
}

ZaResult ZaDbMLeader::recomputeBreakPoints() {
  if (!ZaDbMLeaderRecomputePE::desc()) return eNotApplicable;
  ZaSmartPtr<ZaDbMLeaderRecomputePE> pe = ZaDbMLeaderRecomputePE::cast(isA()->getX(ZaDbMLeaderRecomputePE::desc()).get());
  if (!pe) return eNotApplicable;
  return pe->recomputeBreakPoints(this);
}

void ZaDbMLeader::subClose() {
  ZaDbEntity::subClose();
  namespace d = ZaDbMLeaderBreaksDetail;
  if (d::tRecomputing || !database() || !isWriteEnabled() || !isModified() || extensionDictionary().isNull()) return;
  d::tRecomputing = true;
  try {
    (void)recomputeBreakPoints();
  } catch (const ZaError&) {
    // The multileader keeps the gaps it had.
  }
  d::tRecomputing = false;
}
