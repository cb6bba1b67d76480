// Multileader break gaps: each leader-line segment and each dog-leg run
// through the break engine as a line of its own, the pieces read back as
// the gaps between them.
#include "annotation/recompute/ZaDbMLeaderRecomputePEImpl.h"

#include "annotation/recompute/ZaBreakDimEngine.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/mleader/ZaDbMLeader.h"

namespace za_mleader_breaks {
/// The segment `a`-`b` as one line of the engine's run.
void runSegment(ZaBreakDimEngine& e, ZaDbDatabase* db, const ZaGePoint3d& a, const ZaGePoint3d& b,
                const ZaSmartPtr<ZaDbBreakData>& data) {
  if (!ZaDbLine::desc()) throw ZaError(ZaString(L"ZaDbZaDbLineis not loaded"));
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  if (!line) throw ZaError(eNotThatKindOfClass);
  if (db) line->setDatabaseDefaults(db, false);
  line->setStartPoint(a);
  line->setEndPoint(b);
  ZaDimEntityArray ents;
  ents.append(ZaSmartPtr<ZaDbEntity>(line.get()));
  e.setDimensionEnts(ents, ZaGeMatrix3d::kIdentity);
  e.breakDimension(data);
}

/// The gaps of the segment `a`-`b` after the engine's run: every part of
/// the segment that no piece covers, in order along it, appended to
/// `starts` and `ends`. A gap that the cut at the segment's start leaves
/// before the first piece counts like one before its end, and a segment
/// wholly inside a gap (no pieces at all) is one gap. False when no gap
/// was found (an unbroken segment, or one of no length).
bool gapsOf(ZaBreakDimEngine& e, ZaDbDatabase* db, const ZaGePoint3d& a, const ZaGePoint3d& b,
            const ZaSmartPtr<ZaDbBreakData>& data, ZaGePoint3dArray& starts, ZaGePoint3dArray& ends) {
  runSegment(e, db, a, b, data);
  ZaArray<ZaSmartPtr<ZaDbLine>> pieces;
  for (const ZaSmartPtr<ZaDbEntity>& piece : e.m_resultEnts)
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(piece.get())) pieces.append(l);
  e.m_resultEnts.setLogicalLength(0);
  if (pieces.length() == 1 && pieces[0]->startPoint().isEqualTo(a) && pieces[0]->endPoint().isEqualTo(b))
    return false;
  const ZaGePoint3dArray::size_type before = starts.length();
  ZaGePoint3d drawnTo = a;
  for (const ZaSmartPtr<ZaDbLine>& l : pieces) {
    if (!l->startPoint().isEqualTo(drawnTo)) {
      starts.append(drawnTo);
      ends.append(l->startPoint());
    }
    drawnTo = l->endPoint();
  }
  if (!drawnTo.isEqualTo(b)) {
    starts.append(drawnTo);
    ends.append(b);
  }
  return starts.length() > before;
}

/// The break data of the multileader, null without one.
ZaSmartPtr<ZaDbBreakData> breakData(const ZaDbMLeader* leader) {
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(leader->extensionDictionary().openObject(ZaDb::kForRead).get());
  if (!dict) return ZaSmartPtr<ZaDbBreakData>();
  return ZaDbBreakData::cast(dict->getAt(ZaDbFileLiterals::kBreakDataDictKey, ZaDb::kForRead).get());
}
}  // namespace za_mleader_breaks

ZaResult ZaDbMLeaderRecomputePEImpl::recomputeBreakPoints(ZaDbMLeader* leader) {
  namespace m = za_mleader_breaks;
  if (!leader || !zadbIsEnableDimensionBreak()) return eNotApplicable;
  ZaSmartPtr<ZaDbBreakData> data = m::breakData(leader);
  if (!data) return eNotApplicable;
  ZaSmartPtr<ZaDbObject> styleObject = leader->mleaderStyle().openObject(ZaDb::kForRead);
  if (!styleObject) return eNotApplicable;
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(styleObject.get());
  if (!style) throw ZaError(eNotThatKindOfClass);
  ZaBreakDimEngine e;
  e.m_halfBreakSize = style->breakSize() * 0.5;
  ZaDbDatabase* db = leader->database();
  ZaArray<std::int32_t> leaders, lines;
  leader->getLeaderIndexes(leaders);
  for (std::int32_t l : leaders) {
    ZaGePoint3dArray pairs;
    leader->getLeaderLineIndexes(l, lines);
    for (std::int32_t j : lines) {
      std::int32_t n = 0;
      (void)leader->numVertices(j, n);
      ZaGePoint3dArray v;
      for (std::int32_t i = 0; i < n; ++i) {
        ZaGePoint3d p;
        if (leader->getVertex(j, i, p) == eOk) v.append(p);
      }
      ZaGeVector3d d;
      ZaGePoint3d c;
      if (!v.isEmpty() && leader->getDoglegDirection(l, d) == eOk && leader->connectionPoint(-d, c) == eOk &&
          !v.last().isEqualTo(c)) {
        const auto k = pairs.length();
        if (k < 2 || !pairs[k - 2].isEqualTo(v.last()) || !pairs[k - 1].isEqualTo(c)) {
          pairs.append(v.last());
          pairs.append(c);
        }
      }
      ZaArray<ZaDbMLeaderBreaks::BreakInfo> breaks;
      for (ZaGePoint3dArray::size_type k = 0; k + 1 < v.length(); ++k) {
        ZaDbMLeaderBreaks::BreakInfo info;
        info.m_segmentIndex = std::int32_t(k);
        if (m::gapsOf(e, db, v[k], v[k + 1], data, info.m_startPoints, info.m_endPoints)) breaks.append(info);
      }
      const ZaResult r = ZaDbMLeaderBreaks::setBreaks(leader, j, breaks);
      if (r != eOk) return r;
    }
    if (pairs.isEmpty()) continue;
    ZaGePoint3dArray starts, ends;
    for (ZaGePoint3dArray::size_type k = 0; k + 1 < pairs.length(); k += 2)
      m::gapsOf(e, db, pairs[k], pairs[k + 1], data, starts, ends);
    const ZaResult r = ZaDbMLeaderBreaks::setDoglegBreaks(leader, l, starts, ends);
    if (r != eOk) return r;
  }
  return eOk;
}
