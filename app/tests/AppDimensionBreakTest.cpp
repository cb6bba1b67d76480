// Dimension breaks: the break engine's records, widening, clamping and
// cuts against worked cases, the crossings of lines, arcs and texts, and a
// real drawing's dimension whose line another line crosses, recomputed
// with its break data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "AppAlignedDimensionDrawing.h"
#include "annotation/recompute/ZaBreakDimEngine.h"
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppDimensionBreakTest {
namespace fs = std::filesystem;

class BreakRuntime : public ::testing::Test {
 protected:
  BreakRuntime() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~BreakRuntime() override { zaUninitialize(); }
  CVXPdfExport services;
};

ZaSmartPtr<ZaDbLine> line(double x0, double y0, double x1, double y1) {
  return ZaSmartPtr<ZaDbLine>(new ZaDbLine(ZaGePoint3d(x0, y0, 0), ZaGePoint3d(x1, y1, 0)), kZaRxObjAttach);
}

struct Piece {
  double a, b;  // x of a line's ends, or an arc's angles
};

std::vector<Piece> pieces(const ZaDimEntityArray& ents) {
  std::vector<Piece> out;
  for (const ZaSmartPtr<ZaDbEntity>& e : ents) {
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(e.get())) out.push_back({l->startPoint().x, l->endPoint().x});
    else if (ZaSmartPtr<ZaDbArc> a = ZaDbArc::cast(e.get())) out.push_back({a->startAngle(), a->endAngle()});
  }
  return out;
}

BreakPointData point(double x, double y = 0) {
  BreakPointData rec;
  rec.m_startPoint = ZaGePoint3d(x, y, 0);
  return rec;
}

// Catches gaps not centred on the crossing, the piece of no length before
// a gap at the line's start kept, a line shorter than its gap left in the
// result, overlapping gaps not merged, and records not kept in their
// order along the line. Half gap 0.5.
TEST_F(BreakRuntime, PointBreaksCutLines) {
  const struct {
    const char* name;
    double length;
    std::vector<double> at;
    std::vector<Piece> expected;
  } rows[] = {
      {"middle", 10, {5}, {{0, 4.5}, {5.5, 10}}},
      {"at the start", 10, {0}, {{0.5, 10}}},
      {"shorter than the gap", 0.4, {0.2}, {}},
      {"overlapping", 10, {4.6, 4}, {{0, 3.5}, {5.1, 10}}},
      {"two apart, out of order", 10, {8, 2}, {{0, 1.5}, {2.5, 7.5}, {8.5, 10}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaBreakDimEngine e;
    e.m_halfBreakSize = 0.5;
    e.m_tol = ZaGeTol(1e-8, 1e-8);
    e.m_dimLine = ZaSmartPtr<ZaDbEntity>(line(0, 0, row.length, 0).get());
    for (double x : row.at) e.addBreakPoint(point(x));
    ASSERT_TRUE(e.breakDimensionLine());
    const std::vector<Piece> got = pieces(e.m_resultEnts);
    ASSERT_EQ(got.size(), row.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].a, row.expected[i].a, 1e-12) << i;
      EXPECT_NEAR(got[i].b, row.expected[i].b, 1e-12) << i;
    }
  }
}

// Catches static breaks that cut beyond the line, or nothing where one
// point lies inside; the other forms of the table of static points. Line
// from (0,0) to (10,0), points off the line at y 3.
TEST_F(BreakRuntime, StaticBreaksBetweenTwoPoints) {
  const struct {
    const char* name;
    double x1, x2;
    std::vector<Piece> expected;
  } rows[] = {
      {"both inside", 6, 3, {{0, 3}, {6, 10}}},
      {"both beyond the end", 12, 14, {{0, 10}}},
      {"one beyond each end", -2, 12, {{0, 10}}},
      {"one before the start", -2, 4, {{4, 10}}},
      {"one beyond the end", 7, 12, {{0, 7}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaBreakDimEngine e;
    e.m_halfBreakSize = 0.5;
    ZaSmartPtr<ZaDbLine> l = line(0, 0, 10, 0);
    e.m_dimLine = ZaSmartPtr<ZaDbEntity>(l.get());
    e.breakBy2StaticPoint(l.get(), ZaGePoint3d(row.x1, 3, 0), ZaGePoint3d(row.x2, 3, 0), 3);
    if (!e.breakDimensionLine()) e.m_resultEnts.append(e.m_dimLine);
    const std::vector<Piece> got = pieces(e.m_resultEnts);
    ASSERT_EQ(got.size(), row.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].a, row.expected[i].a, 1e-12) << i;
      EXPECT_NEAR(got[i].b, row.expected[i].b, 1e-12) << i;
    }
  }
}

// Catches an arc gap not of the chord angle of the half gap, a gap over
// the whole arc that removes it, and the angle of a circle of no size.
TEST_F(BreakRuntime, PointBreaksCutArcs) {
  ZaBreakDimEngine e;
  e.m_halfBreakSize = 1.0;
  EXPECT_NEAR(e.breakAngle(0.0), M_PI, 1e-15);
  EXPECT_NEAR(e.breakAngle(0.4), std::acos(-0.9999999999), 1e-15);  // the chord is longer than the diameter
  const double k = std::acos(1 - 1.0 / (2 * 100.0));                // radius 10
  EXPECT_NEAR(e.breakAngle(10), k, 1e-15);
  ZaSmartPtr<ZaDbArc> arc(new ZaDbArc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 10, 0, M_PI), kZaRxObjAttach);
  e.m_dimLine = ZaSmartPtr<ZaDbEntity>(arc.get());
  e.addBreakPoint(point(0, 10));
  ASSERT_TRUE(e.breakDimensionLine());
  std::vector<Piece> got = pieces(e.m_resultEnts);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0].b, M_PI / 2 - k, 1e-9);
  EXPECT_NEAR(got[1].a, M_PI / 2 + k, 1e-9);
  // A gap wider than the arc is clamped to it: the arc stays whole.
  ZaSmartPtr<ZaDbArc> small(new ZaDbArc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 10, 0, 0.05), kZaRxObjAttach);
  ZaBreakDimEngine f;
  f.m_halfBreakSize = 1.0;
  f.m_dimLine = ZaSmartPtr<ZaDbEntity>(small.get());
  f.addBreakPoint(point(10 * std::cos(0.025), 10 * std::sin(0.025)));
  ASSERT_TRUE(f.breakDimensionLine());
  got = pieces(f.m_resultEnts);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].a, 0.0, 1e-12);
  EXPECT_NEAR(got[0].b, 0.05, 1e-12);
}

ZaGePoint3dArray points(std::initializer_list<std::pair<double, double>> xy) {
  ZaGePoint3dArray out;
  for (const auto& [x, y] : xy) out.append(ZaGePoint3d(x, y, 0));
  return out;
}

// Catches a line crossing an arc twice that gives one break, a text box
// that gives no span (or a span not widened by the half gap), and a line
// through one corner of a box that gives one.
TEST_F(BreakRuntime, CrossingsOfLinesArcsAndTextBoxes) {
  ZaBreakDimEngine e;
  e.m_halfBreakSize = 0.25;
  e.m_tol = ZaGeTol(1e-8, 1e-8);
  ZaSmartPtr<ZaDbArc> arc(new ZaDbArc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 5, 0, M_PI), kZaRxObjAttach);
  e.m_dimLine = ZaSmartPtr<ZaDbEntity>(arc.get());
  ZaGeCircArc3d c(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 5, 0, M_PI);
  ZaSmartPtr<ZaDbLine> across = line(-10, 3, 10, 3);  // meets the arc at x = -4 and 4
  e.intersectWithLine(across.get(), &c);
  EXPECT_EQ(e.m_breakPoints.length(), 2u);

  ZaBreakDimEngine t;
  t.m_halfBreakSize = 0.25;
  t.m_tol = ZaGeTol(1e-8, 1e-8);
  ZaSmartPtr<ZaDbLine> dimLine = line(0, 0, 10, 0);
  t.m_dimLine = ZaSmartPtr<ZaDbEntity>(dimLine.get());
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0));
  // Corners in the order top left, top right, bottom left, bottom right.
  const ZaGePoint3dArray box = points({{4, 1}, {6, 1}, {4, -1}, {6, -1}});
  ZaGePoint3d a, b;
  ASSERT_EQ(t.getIntersectionPoints(&seg, box, a, b), 2);
  // Into the box through the corner (4,1), out through the bottom side:
  // three crossings, no span.
  const ZaGeLineSeg3d steep(ZaGePoint3d(3, 3, 0), ZaGePoint3d(6, -3, 0));
  EXPECT_EQ(t.getIntersectionPoints(&steep, box, a, b), 0);
  // Through two opposite corners: each counted twice, one span.
  const ZaGeLineSeg3d diagonal(ZaGePoint3d(3, 2, 0), ZaGePoint3d(7, -2, 0));
  ASSERT_EQ(t.getIntersectionPoints(&diagonal, box, a, b), 2);
  EXPECT_NEAR(a.distanceTo(b), std::hypot(2.0, 2.0), 1e-9);
  EXPECT_THROW(t.getIntersectionPoints(&seg, points({{0, 0}}), a, b), ZaError);
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  text->setContents(L"ABC");
  text->setTextHeight(1.0);
  text->setAttachment(ZaDbMText::kMiddleCenter);
  text->setLocation(ZaGePoint3d(5, 0, 0));
  ZaGePoint3dArray corners;
  text->getActualBoundingPoints(corners);
  ASSERT_EQ(corners.length(), 4u);
  double lo = 1e9, hi = -1e9;
  for (const ZaGePoint3d& p : corners) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  t.intersectWithText(text.get(), &seg);
  ASSERT_EQ(t.m_breakPoints.length(), 1u);
  EXPECT_NEAR(t.m_breakPoints[0].m_startPoint.x, lo - 0.25, 1e-9);
  EXPECT_NEAR(t.m_breakPoints[0].m_endPoint.x, hi + 0.25, 1e-9);
}

std::vector<ZaSmartPtr<ZaDbLine>> blockLines(const ZaDbObjectId& blockId) {
  std::vector<ZaSmartPtr<ZaDbLine>> out;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbLine> l = ZaDbLine::cast(it->entity().get())) out.push_back(l);
  return out;
}

// Catches a dimension crossed by a line that keeps its dimension line
// whole, a gap not of DIMBREAK times DIMSCALE centred on the crossing, and
// extension lines cut that the crossing line misses. The dimension of
// dimaligned000.dxf (stored without a block); the line runs across the
// middle of its dimension line.
TEST_F(BreakRuntime, CrossedDimensionGetsItsGap) {
  const fs::path path = zaAppAlignedDimensionDrawing();
  if (!fs::exists(path)) GTEST_SKIP() << "realworld drawings missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
  ASSERT_TRUE(db);
  const ZaDbObjectId dimId = zaAppAlignedDimensionOf(db.get());
  ASSERT_FALSE(dimId.isNull());
  ZaSmartPtr<ZaDbAlignedDimension> dim = ZaDbAlignedDimension::cast(dimId.openObject(ZaDb::kForWrite).get());
  const std::vector<ZaSmartPtr<ZaDbLine>> before = blockLines(dim->dimBlockId());
  // The longest line is the dimension line.
  ZaSmartPtr<ZaDbLine> dimLine;
  for (const auto& l : before)
    if (!dimLine || l->startPoint().distanceTo(l->endPoint()) > dimLine->startPoint().distanceTo(dimLine->endPoint()))
      dimLine = l;
  ASSERT_TRUE(dimLine);
  const ZaGePoint3d s = dimLine->startPoint(), e = dimLine->endPoint();
  const ZaGePoint3d mid = s + (e - s) / 2;
  const ZaGeVector3d across = (e - s).perpVector() * 2.0;
  ZaSmartPtr<ZaDbLine> crossing(new ZaDbLine(mid - across, mid + across), kZaRxObjAttach);
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->getModelSpaceId().openObject(ZaDb::kForWrite).get());
  const ZaDbObjectId crossingId = space->appendZaDbEntity(crossing.get());
  crossing = nullptr;
  dim->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dim->extensionDictionary().openObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(dict);
  ZaSmartPtr<ZaDbBreakData> data(new ZaDbBreakData, kZaRxObjAttach);
  data->setDimObjId(dimId);
  ZaSmartPtr<ZaDbBreakPointRef> ref(new ZaDbBreakPointRef, kZaRxObjAttach);
  ZaDbXrefFullSubentPath refPath;
  refPath.objectIds().append(crossingId);
  ref->setBreakPointId(refPath);
  data->addBreakPointRef(ref.get());
  db->addZaDbObject(data.get(), dict->objectId());
  dict->setAt(ZaDbFileLiterals::kBreakDataDictKey, data.get());
  data = nullptr;
  dict = nullptr;
  ZaSmartPtr<ZaDbObject> ownStyle = dim->dimensionStyle().openObject(ZaDb::kForRead);
  const double scale = dim->dimVar(40).d;  // DIMSCALE
  const double gap = ZaDbDimensionImpl::dimBreak(ownStyle.get()) * (scale > 0 ? scale : 1.0);
  ASSERT_GT(gap, 0.0);
  dim->recomputeDimBlock(true);
  const std::vector<ZaSmartPtr<ZaDbLine>> after = blockLines(dim->dimBlockId());
  ASSERT_EQ(after.size(), before.size() + 1);
  // Two pieces along the old dimension line, the gap between them.
  const ZaGeLineSeg3d old(s, e);
  std::vector<ZaSmartPtr<ZaDbLine>> along;
  for (const auto& l : after)
    if (old.isOn(l->startPoint()) && old.isOn(l->endPoint())) along.push_back(l);
  ASSERT_EQ(along.size(), 2u);
  EXPECT_NEAR(along[0]->endPoint().distanceTo(mid), gap / 2, 1e-9);
  EXPECT_NEAR(along[1]->startPoint().distanceTo(mid), gap / 2, 1e-9);
  EXPECT_NEAR(along[0]->startPoint().distanceTo(s), 0.0, 1e-9);
  EXPECT_NEAR(along[1]->endPoint().distanceTo(e), 0.0, 1e-9);

  // Breaks switched off: the line is whole again.
  zadbSetEnableDimensionBreak(false);
  dim->recomputeDimBlock(true);
  zadbSetEnableDimensionBreak(true);
  EXPECT_EQ(blockLines(dim->dimBlockId()).size(), before.size());
}

/// Break data on `owner` listing `breaker`.
void addBreakData(ZaDbDatabase* db, ZaDbObject* owner, const ZaDbObjectId& breaker) {
  owner->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner->extensionDictionary().openObject(ZaDb::kForWrite).get());
  ASSERT_TRUE(dict);
  ZaSmartPtr<ZaDbBreakData> data(new ZaDbBreakData, kZaRxObjAttach);
  data->setDimObjId(owner->objectId());
  ZaSmartPtr<ZaDbBreakPointRef> ref(new ZaDbBreakPointRef, kZaRxObjAttach);
  ZaDbXrefFullSubentPath path;
  path.objectIds().append(breaker);
  ref->setBreakPointId(path);
  data->addBreakPointRef(ref.get());
  db->addZaDbObject(data.get(), dict->objectId());
  dict->setAt(ZaDbFileLiterals::kBreakDataDictKey, data.get());
}

// Catches multileaders whose crossed leader-line segment gets no gap (or
// one not of the style's break size centred on the crossing), gaps filed
// under the wrong segment, and the guard cases (no break data, breaks
// switched off) that change anything. A multileader of the corpus's
// architectural drawing; a line crosses the middle of its first segment.
TEST_F(BreakRuntime, CrossedMultileaderGetsItsGap) {
  const fs::path file = fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "tika" / "tika-parsers" /
                        "tika-parsers-standard" / "tika-parsers-standard-modules" / "tika-parser-cad-module" /
                        "src" / "test" / "resources" / "test-documents" /
                        "architectural_-_annotation_scaling_and_multileaders.dwg";
  if (!fs::exists(file)) GTEST_SKIP() << "realworld drawing missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, file.string(), recovered);
  ASSERT_TRUE(db);
  ZaDbObjectId leaderId, spaceId;
  for (const ZaDbObjectId& s : {db->getModelSpaceId(), db->getPaperSpaceId()}) {
    ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(s.openObject(ZaDb::kForRead).get());
    for (ZaSmartPtr<ZaDbObjectIterator> it = space->newIterator(); leaderId.isNull() && !it->done(); it->step()) {
      ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(it->entity().get());
      if (!m) continue;
      ZaArray<std::int32_t> lines;
      m->getLeaderLineIndexes(lines);
      std::int32_t n = 0;
      if (!lines.isEmpty() && m->numVertices(lines[0], n) == eOk && n >= 2) leaderId = it->objectId(), spaceId = s;
    }
  }
  ASSERT_FALSE(leaderId.isNull());
  ZaSmartPtr<ZaDbMLeader> m = ZaDbMLeader::cast(leaderId.openObject(ZaDb::kForWrite).get());
  EXPECT_EQ(m->recomputeBreakPoints(), eNotApplicable);  // no break data yet
  ZaArray<std::int32_t> lines;
  m->getLeaderLineIndexes(lines);
  ZaGePoint3d a, b;
  ASSERT_EQ(m->getVertex(lines[0], 0, a), eOk);
  ASSERT_EQ(m->getVertex(lines[0], 1, b), eOk);
  const ZaGePoint3d mid = a + (b - a) / 2;
  const ZaGeVector3d across = (b - a).perpVector() * a.distanceTo(b);
  ZaSmartPtr<ZaDbBlockTableRecord> space = ZaDbBlockTableRecord::cast(spaceId.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLine> crossing(new ZaDbLine(mid - across, mid + across), kZaRxObjAttach);
  const ZaDbObjectId crossingId = space->appendZaDbEntity(crossing.get());
  crossing = nullptr;
  addBreakData(db.get(), m.get(), crossingId);
  ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(m->mleaderStyle().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(style);
  const double half = style->breakSize() / 2;
  zadbSetEnableDimensionBreak(false);
  EXPECT_EQ(m->recomputeBreakPoints(), eNotApplicable);
  zadbSetEnableDimensionBreak(true);
  ASSERT_EQ(m->recomputeBreakPoints(), eOk);
  const ML_Leader* line = m->mleaderImpl()->getCurContextData(m.get(), nullptr)->leaderLine(lines[0]);
  ASSERT_TRUE(line);
  ASSERT_EQ(line->m_breaks.length(), 1u);
  const ZaDbMLeaderBreaks::BreakInfo& gap = line->m_breaks[0];
  EXPECT_EQ(gap.m_segmentIndex, 0);
  ASSERT_EQ(gap.m_startPoints.length(), 1u);
  const ZaGeVector3d dir = (b - a).normal();
  EXPECT_NEAR(gap.m_startPoints[0].distanceTo(mid - dir * half), 0.0, 1e-9);
  EXPECT_NEAR(gap.m_endPoints[0].distanceTo(mid + dir * half), 0.0, 1e-9);
}
}  // namespace zatest_AppDimensionBreakTest
