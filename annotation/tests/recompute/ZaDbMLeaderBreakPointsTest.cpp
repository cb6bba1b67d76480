// The break gaps of a multileader: each leader-line segment cut where the
// lines of its break data cross it (a gap of the style's break size,
// clamped to the segment, also at the segment's start, and a segment
// wholly inside a gap is one gap), gaps filed under their own segment, a
// line of one vertex cleared, one dog-leg gap for lines that share their
// last vertex, the guard cases, and the multileader as a crossing object
// of a dimension's line.
#include <gtest/gtest.h>

#include <vector>

#include "annotation/recompute/ZaBreakDimEngine.h"
#include "annotation/recompute/ZaDbMLeaderRecomputePEImpl.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "gi/vectorizer/GiModule.h"

namespace zatest_ZaDbMLeaderBreakPointsTest {
/// The drawing services up for one scope: a multileader explodes
/// through them.
struct GiScope {
  GiScope() { zagiInitialize(); }
  ~GiScope() { zagiUninitialize(); }
  GiScope(const GiScope&) = delete;
  GiScope& operator=(const GiScope&) = delete;
};

struct LeaderRuntime : DxfRuntime {
  GiScope gi;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbPolyline> polyline;
  ScopedRxClass<ZaDb2dPolyline> polyline2d;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDb2dVertex> vertex2d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDbTraceBase> traceBase;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbMLeaderStyle> style;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDbBreakPointRef> breakRef;
  ScopedRxClass<ZaDbBreakData> breakData;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  static ZaSmartPtr<ZaDbDatabase> newDrawing() {
    ZaSmartPtr<ZaDbDatabase> d = ZaDbDatabase::createObject();
    d->initialize(ZaDb::kMetric);
    return d;
  }
  ZaDbObjectId add(ZaDbEntity* e) {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(e);
  }
  ZaDbObjectId addLine(const ZaGePoint3d& a, const ZaGePoint3d& b) {
    ZaSmartPtr<ZaDbLine> l(new ZaDbLine(a, b), kZaRxObjAttach);
    return add(l.get());
  }
  /// A multileader in model space with leader 0 holding one line per
  /// vertex list (indexes 0, 1, ...; all end at the first list's last
  /// vertex), its dog-leg 4 long along X, of a style whose break size is 1.
  ZaSmartPtr<ZaDbMLeader> addLeader(const std::vector<std::vector<ZaGePoint3d>>& lines) {
    ZaSmartPtr<ZaDbMLeaderStyle> s(new ZaDbMLeaderStyle, kZaRxObjAttach);
    s->setBreakSize(1.0);
    const ZaDbObjectId styleId = db->addZaDbObject(s.get());
    ZaSmartPtr<ZaDbMLeader> m(new ZaDbMLeader, kZaRxObjAttach);
    ML_LeaderRoot root;
    root.m_hasDoglegDirection = true;
    root.m_doglegDirection = ZaGeVector3d::kXAxis;
    root.m_landingDistance = 4.0;
    // A leader line's last vertex is its leader's last point; the lines
    // store the vertices before it.
    root.setLastLeaderPoint(lines.empty() || lines[0].empty() ? ZaGePoint3d::kOrigin : lines[0].back());
    for (std::size_t j = 0; j < lines.size(); ++j) {
      ML_Leader line;
      line.m_leaderLineIndex = std::int32_t(j);
      for (std::size_t i = 0; i + 1 < lines[j].size(); ++i) line.m_points.append(lines[j][i]);
      root.m_leaderLines.append(line);
    }
    m->mleaderImpl()->m_defaultContext.m_leaderRoots.append(root);
    // Only the break size is read from the style; setting it the usual way
    // would also reset the content from the style's default text.
    m->mleaderImpl()->m_styleId = styleId;
    add(m.get());
    return m;
  }
};

/// Break data on `owner` listing the `breakers`.
void addBreakData(ZaDbDatabase* db, ZaDbObject* owner, const std::vector<ZaDbObjectId>& breakers) {
  owner->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner->extensionDictionary().openObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(dict);
  ZaSmartPtr<ZaDbBreakData> data(new ZaDbBreakData, kZaRxObjAttach);
  data->setDimObjId(owner->objectId());
  for (const ZaDbObjectId& id : breakers) {
    ZaSmartPtr<ZaDbBreakPointRef> ref(new ZaDbBreakPointRef, kZaRxObjAttach);
    ZaDbXrefFullSubentPath path;
    path.objectIds().append(id);
    ref->setBreakPointId(path);
    data->addBreakPointRef(ref.get());
  }
  db->addZaDbObject(data.get(), dict->objectId());
  dict->setAt(ZaDbFileLiterals::kBreakDataDictKey, data.get());
}

struct Gap {
  int segment;
  ZaGePoint3d from, to;
};

std::vector<Gap> gapsOf(const ZaDbMLeader* m, std::int32_t line) {
  ZaArray<ZaDbMLeaderBreaks::BreakInfo> breaks;
  EXPECT_EQ(ZaDbMLeaderBreaks::getBreaks(m, line, breaks), eOk);
  std::vector<Gap> out;
  for (const ZaDbMLeaderBreaks::BreakInfo& b : breaks) {
    EXPECT_EQ(b.m_startPoints.length(), b.m_endPoints.length());
    for (ZaGePoint3dArray::size_type i = 0; i < b.m_startPoints.length(); ++i)
      out.push_back({b.m_segmentIndex, b.m_startPoints[i], b.m_endPoints[i]});
  }
  return out;
}

void expectGaps(const std::vector<Gap>& got, const std::vector<Gap>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].segment, expected[i].segment);
    EXPECT_LT(got[i].from.distanceTo(expected[i].from), 1e-9);
    EXPECT_LT(got[i].to.distanceTo(expected[i].to), 1e-9);
  }
}

ZaStaticRxObject<ZaDbMLeaderRecomputePEImpl> gPE;

using P = ZaGePoint3d;

// Catches a gap not centred on its crossing (or not of the style's break
// size), one that runs past its segment's end, a cut at a segment's start
// or over a whole short segment that leaves the segment drawn across the
// crossing object, a crossing at a shared vertex cut on one side only,
// and gaps filed under another segment. Leader line (0,0), (4,0), (4,4)
// unless the row says otherwise; half gap 0.5.
TEST(ZaDbMLeaderBreakPoints, GapsPerSegment) {
  const std::vector<P> corner = {P(0, 0, 0), P(4, 0, 0), P(4, 4, 0)};
  const struct {
    const char* name;
    std::vector<P> vertices;
    P crossA, crossB;
    std::vector<Gap> expected;
  } rows[] = {
      {"middle of segment 0", corner, P(2, -1, 0), P(2, 1, 0), {{0, P(1.5, 0, 0), P(2.5, 0, 0)}}},
      {"end of segment 0", corner, P(3.8, -1, 0), P(3.8, 1, 0), {{0, P(3.3, 0, 0), P(4, 0, 0)}}},
      {"start of segment 1", corner, P(3, 0.2, 0), P(5, 0.2, 0), {{1, P(4, 0, 0), P(4, 0.7, 0)}}},
      {"the shared vertex",
       corner,
       P(3, 1, 0),
       P(5, -1, 0),
       {{0, P(3.5, 0, 0), P(4, 0, 0)}, {1, P(4, 0, 0), P(4, 0.5, 0)}}},
      {"a segment inside the gap",
       {P(0, 0, 0), P(4, 0, 0), P(4, 0.6, 0), P(8, 0.6, 0)},
       P(3, 0.3, 0),
       P(5, 0.3, 0),
       {{1, P(4, 0, 0), P(4, 0.6, 0)}}},
      {"missed", corner, P(6, -1, 0), P(6, 1, 0), {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LeaderRuntime rt;
    ZaSmartPtr<ZaDbMLeader> m = rt.addLeader({row.vertices});
    addBreakData(rt.db.get(), m.get(), {rt.addLine(row.crossA, row.crossB)});
    ASSERT_EQ(gPE.recomputeBreakPoints(m.get()), eOk);
    expectGaps(gapsOf(m.get(), 0), row.expected);
  }
}

// Catches a run without break data or with breaks switched off that
// changes the stored gaps, and a line of one vertex whose old gaps stay.
TEST(ZaDbMLeaderBreakPoints, GuardsAndOneVertexLine) {
  LeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = rt.addLeader({{P(0, 0, 0), P(4, 0, 0)}});
  ZaArray<ZaDbMLeaderBreaks::BreakInfo> old;
  ZaDbMLeaderBreaks::BreakInfo info;
  info.m_startPoints.append(P(1, 0, 0));
  info.m_endPoints.append(P(2, 0, 0));
  old.append(info);
  ASSERT_EQ(ZaDbMLeaderBreaks::setBreaks(m.get(), 0, old), eOk);
  EXPECT_EQ(gPE.recomputeBreakPoints(m.get()), eNotApplicable);
  EXPECT_EQ(gPE.recomputeBreakPoints(nullptr), eNotApplicable);
  addBreakData(rt.db.get(), m.get(), {rt.addLine(P(3, -1, 0), P(3, 1, 0))});
  zadbSetEnableDimensionBreak(false);
  EXPECT_EQ(gPE.recomputeBreakPoints(m.get()), eNotApplicable);
  zadbSetEnableDimensionBreak(true);
  expectGaps(gapsOf(m.get(), 0), {{0, P(1, 0, 0), P(2, 0, 0)}});
  ASSERT_EQ(gPE.recomputeBreakPoints(m.get()), eOk);
  expectGaps(gapsOf(m.get(), 0), {{0, P(2.5, 0, 0), P(3.5, 0, 0)}});

  ZaSmartPtr<ZaDbMLeader> single = rt.addLeader({{P(0, 0, 0)}});
  // A line of no segment accepts no gaps; plant one as a damaged file
  // might carry it.
  ML_LeaderRoot& root = single->mleaderImpl()->m_defaultContext.m_leaderRoots[0];
  ASSERT_EQ(root.m_leaderLines.length(), 1u);
  root.m_leaderLines[0].m_breaks = old;
  ASSERT_EQ(gapsOf(single.get(), 0).size(), 1u);
  addBreakData(rt.db.get(), single.get(), {rt.addLine(P(0, -1, 0), P(0, 1, 0))});
  ASSERT_EQ(gPE.recomputeBreakPoints(single.get()), eOk);
  EXPECT_TRUE(gapsOf(single.get(), 0).empty());
}

// Catches two leader lines ending in the same vertex that give the dog-leg
// twice (two gaps at one crossing), a dog-leg gap not centred on its
// crossing, and a dog-leg crossing filed on a leader line.
TEST(ZaDbMLeaderBreakPoints, SharedLastVertexGivesOneDogleg) {
  LeaderRuntime rt;
  const P v(4, 4, 0);
  ZaSmartPtr<ZaDbMLeader> m = rt.addLeader({{P(0, 0, 0), v}, {P(8, 0, 0), v}});
  P c;
  ASSERT_EQ(m->connectionPoint(-ZaGeVector3d::kXAxis, c), eOk);
  ASSERT_GT(c.distanceTo(v), 2.0) << "the dog-leg is too short to cross";
  const P mid = v + (c - v) / 2;
  const ZaGeVector3d along = (c - v).normal(), across = along.perpVector();
  addBreakData(rt.db.get(), m.get(), {rt.addLine(mid - across, mid + across)});
  ASSERT_EQ(gPE.recomputeBreakPoints(m.get()), eOk);
  ZaGePoint3dArray starts, ends;
  ASSERT_EQ(ZaDbMLeaderBreaks::getDoglegBreaks(m.get(), 0, starts, ends), eOk);
  ASSERT_EQ(starts.length(), 1u);
  ASSERT_EQ(ends.length(), 1u);
  EXPECT_LT(starts[0].distanceTo(mid - along * 0.5), 1e-9);
  EXPECT_LT(ends[0].distanceTo(mid + along * 0.5), 1e-9);
  EXPECT_TRUE(gapsOf(m.get(), 0).empty());
  EXPECT_TRUE(gapsOf(m.get(), 1).empty());
}

// Catches a multileader that crossing a dimension's line leaves no break,
// also when its explode gives the leader line as a 3D polyline (as it does
// for this one): the leader line crosses the line from (0,2) to (8,2) at
// x = 2.
TEST(ZaDbMLeaderBreakPoints, MultileaderBreaksADimensionLine) {
  LeaderRuntime rt;
  ZaSmartPtr<ZaDbMLeader> m = rt.addLeader({{P(0, 0, 0), P(4, 4, 0)}});
  ZaBreakDimEngine e;
  e.m_tol = ZaGeTol(1e-8, 1e-8);
  ZaSmartPtr<ZaDbLine> dimLine(new ZaDbLine(P(0, 2, 0), P(8, 2, 0)), kZaRxObjAttach);
  e.m_dimLine = ZaSmartPtr<ZaDbEntity>(dimLine.get());
  const ZaGeLineSeg3d c(P(0, 2, 0), P(8, 2, 0));
  e.intersectWithMLeader(m.get(), &c);
  ASSERT_GE(e.m_breakPoints.length(), 1u);
  EXPECT_NEAR(e.m_breakPoints[0].m_startPoint.x, 2.0, 1e-9);
}
}  // namespace zatest_ZaDbMLeaderBreakPointsTest
