// A multileader's break gaps: the stored gaps of leader lines and
// dog-legs, the landing end a dog-leg runs to, and the recompute of the
// gaps through the recompute extension when a changed multileader closes.
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/mleader/ZaDbMLeaderRecomputePE.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"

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

ZaResult ZaDbMLeaderBreaks::getBreaks(const ZaDbMLeader* leader, std::int32_t lineIndex, ZaArray<BreakInfo>& breaks) {
  if (!leader) return eNullObjectPointer;
  leader->assertReadEnabled();
  const ML_Leader* line = leader->mleaderImpl()->getCurContextData(leader, nullptr)->leaderLine(lineIndex);
  if (!line) return eInvalidIndex;
  breaks = line->m_breaks;
  return eOk;
}

ZaResult ZaDbMLeaderBreaks::setBreaks(ZaDbMLeader* leader, std::int32_t lineIndex, const ZaArray<BreakInfo>& breaks) {
  if (!leader) return eNullObjectPointer;
  leader->assertWriteEnabled();
  ML_Leader* line =
      ZaDbMLeaderBreaksDetail::lineOf(leader->mleaderImpl()->getCurContextData(leader, nullptr), lineIndex);
  if (!line) return eInvalidIndex;
  for (const BreakInfo& b : breaks)
    if (b.m_segmentIndex < 0 || ZaGePoint3dArray::size_type(b.m_segmentIndex) >= line->m_points.length() ||
        b.m_endPoints.length() != b.m_startPoints.length())
      return eInvalidInput;
  if (breaks.length() == 1 && breaks[0].m_startPoints.isEmpty()) line->m_breaks.setLogicalLength(0);
  else line->m_breaks = breaks;
  return eOk;
}

ZaResult ZaDbMLeaderBreaks::getDoglegBreaks(const ZaDbMLeader* leader, std::int32_t leaderIndex,
                                           ZaGePoint3dArray& starts, ZaGePoint3dArray& ends) {
  if (!leader) return eNullObjectPointer;
  leader->assertReadEnabled();
  const ML_LeaderRoot* root = leader->mleaderImpl()->getCurContextData(leader, nullptr)->leaderRoot(leaderIndex);
  if (!root) return eInvalidIndex;
  starts = root->m_breakStartPoints;
  ends = root->m_breakEndPoints;
  return eOk;
}

ZaResult ZaDbMLeaderBreaks::setDoglegBreaks(ZaDbMLeader* leader, std::int32_t leaderIndex,
                                           const ZaGePoint3dArray& starts, const ZaGePoint3dArray& ends) {
  if (!leader) return eNullObjectPointer;
  leader->assertWriteEnabled();
  ML_LeaderRoot* root = leader->mleaderImpl()->getCurContextData(leader, nullptr)->leaderRoot(leaderIndex);
  if (!root) return eInvalidIndex;
  if (starts.length() != ends.length()) return eInvalidInput;
  root->m_breakStartPoints = starts;
  root->m_breakEndPoints = ends;
  return eOk;
}

namespace ZaDbMLeaderBreaksDetail {
bool hasBreakData(const ZaDbMLeader* leader) {
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(leader->extensionDictionary().openObject(ZaDb::kForRead).get());
  return dict && ZaDbBreakData::cast(dict->getAt(ZaDbFileLiterals::kBreakDataDictKey, ZaDb::kForRead).get());
}

ZaSmartPtr<ZaDbMLeaderRecomputePE> recomputeExtension(const ZaDbMLeader* leader) {
  if (!ZaDbMLeaderRecomputePE::desc()) return nullptr;
  return ZaDbMLeaderRecomputePE::cast(leader->isA()->getX(ZaDbMLeaderRecomputePE::desc()).get());
}
}  // namespace ZaDbMLeaderBreaksDetail

ZaResult ZaDbMLeader::recomputeBreakPoints() {
  namespace d = ZaDbMLeaderBreaksDetail;
  if (!zadbIsEnableDimensionBreak() || !d::hasBreakData(this)) return eNotApplicable;
  ZaSmartPtr<ZaDbMLeaderRecomputePE> pe = d::recomputeExtension(this);
  if (!pe) {
    if (ZaRxDynamicLinker* linker = zarxDynamicLinker())
      (void)linker->loadModule(ZaString(ZaDbFileLiterals::kRecomputeDimBlockModuleName), true);
    pe = d::recomputeExtension(this);
  }
  if (!pe) return eQxError;
  return pe->recomputeBreakPoints(this);
}

namespace ZaDbMLeaderBreaksDetail {
/// A file read or write, an undo or ids in flux: the close changes nothing.
bool busy(const ZaDbMLeader* m) {
  ZaDbDatabase* db = m->database();
  const ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(m);
  return (db && (db->isDatabaseLoading() || ZaDbDatabaseImpl::getImpl(db)->filerController())) ||
         impl->hasFlag(ZaDbObjectImpl::kUndoing) || impl->hasFlag(ZaDbObjectImpl::kIdsInFlux);
}

/// The multileader listed with its style (or taken off its list).
void linkStyle(const ZaDbMLeader* m, bool on) {
  ZaSmartPtr<ZaDbObject> style;
  if (m->objectId().isNull() || m->mleaderStyle().isNull() ||
      m->mleaderStyle().openObject(style, ZaDb::kForWrite) != eOk || !style)
    return;
  if (on) style->addPersistentReactor(m->objectId());
  else style->removePersistentReactor(m->objectId());
}
}  // namespace ZaDbMLeaderBreaksDetail

void ZaDbMLeader::subClose() {
  namespace d = ZaDbMLeaderBreaksDetail;
  if (d::tRecomputing || !database() || d::busy(this)) return ZaDbEntity::subClose();
  if (isNewObject()) d::linkStyle(this, true);
  else if (isEraseStatusToggled()) d::linkStyle(this, !isErased());
  ZaDbMLeaderImpl* impl = mleaderImpl();
  const bool changed = isWriteEnabled() && (isNewObject() || isModified()) && !isErased();
  d::tRecomputing = true;
  try {
    // Only a layout an edit asked for: a multileader read or built whole
    // keeps the geometry it was given.
    if (changed && impl->m_recomputeFlags != 0) impl->recompute(this);
    if (changed && !extensionDictionary().isNull()) (void)recomputeBreakPoints();
  } catch (const ZaError&) {
    // The multileader keeps the layout and gaps it had.
  }
  d::tRecomputing = false;
  ZaDbEntity::subClose();
}
