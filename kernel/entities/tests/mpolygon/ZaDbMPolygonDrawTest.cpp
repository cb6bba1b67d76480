// The MPolygon drawn as golden draw logs (fill by the hatch, outlines by the
// MPolygon, chosen by "POLYDISPLAY", shifted by the offset vector), moved,
// exploded, taken apart edge by edge and asked which loop holds a point.
#include <gtest/gtest.h>

#include "../DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbMPolygonDrawTest {

// Takes small MPolygons, mostly a square with an island and an excluded square beside them,
// through drawing, exploding, transforming and point queries, then through the calls that add,
// replace, remove, turn and balance loops. MPolygonDrawing supplies the runtime, a database and
// the drawing context; its draw() plays an MPolygon into a recorder and returns the geometry
// lines, which the tests count by prefix. Drawing outlines also fills m_edgeCache, which several
// checks read afterwards. Loop indices run through the fill loops first and go on into the
// excluded loops, so with two fill loops the first excluded one is loop 2.
struct MPolygonDrawing {
  DwgLoaderRuntime<DxfEntityRuntime> rt;
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbMPolygon> mpolygon;
  ScopedRxClass<ZaDbDictionaryVar> dictVar;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  /// What the draws answer for their deviation (0: none, outlines made anew).
  double deviation = 0.0;
  MPolygonDrawing() {
    db->initialize();
    context.setDatabase(db.get(), false);
  }
  // The destructor body runs before the members are destroyed, so the context gives up the
  // database while it still exists.
  ~MPolygonDrawing() { context.setDatabase(nullptr, false); }
  MPolygonDrawing(const MPolygonDrawing&) = delete;
  MPolygonDrawing& operator=(const MPolygonDrawing&) = delete;

  // Sets the mode where a drawing keeps it: as a dictionary variable in the variable dictionary
  // below the named objects dictionary. It has to run before draw() to have an effect on it.
  void setPolyDisplay(int mode) {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbDictionary> vars =
        ZaDbDictionary::cast(nod->getAt(ZaDbFileLiterals::kVariableDictionary, ZaDb::kForWrite).get());
    // A fresh database may have no variable dictionary yet, so it is made here, added to the
    // database and then entered under its name.
    if (!vars) {
      vars = ZaDbDictionary::createObject();
      db->addZaDbObject(vars.get());
      nod->setAt(ZaDbFileLiterals::kVariableDictionary, vars.get());
    }
    ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::createObject();
    var->setValue(mode);
    db->addZaDbObject(var.get());
    vars->setAt(ZaString(L"POLYDISPLAY"), var.get());
  }

  std::vector<std::string> draw(const ZaDbMPolygon* m) {
    GiDrawRecorder rec;
    rec.giContext = &context;
    rec.deviation = deviation;
    rec.drawTop(m);
    std::vector<std::string> lines;
    for (std::string line : rec.geometryLines()) {
      // Cuts off the traits that follow the geometry, so a comparison or count does not depend on
      // colour and the like.
      const std::size_t traits = line.find(" {");
      if (traits != std::string::npos) line.resize(traits);
      lines.push_back(line);
    }
    return lines;
  }
};

// A clockwise loop reads the same corners from the last to the first, so it starts at the upper
// left: squareLoop(3, 3, 4, true) runs (3,7), (7,7), (7,3), (3,3). Checks on the island's first
// vertex rely on this.
ZaDbHatchImpl::Loop squareLoop(double x0, double y0, double size, bool clockwise) {
  ZaDbHatchImpl::Loop loop(ZaDbHatch::kPolyline);
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  const ZaGePoint2d ccw[4] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
  for (int i = 0; i < 4; ++i) chain->vertices().append(ccw[clockwise ? 3 - i : i]);
  for (int i = 0; i < 4; ++i) chain->bulges().append(0.0);
  chain->setClosed(true);
  loop.setChain(std::move(chain));
  return loop;
}

/// A solid MPolygon: an outer square of 10 with a clockwise island of 4,
/// and an excluded square of 2 beside them.
ZaSmartPtr<ZaDbMPolygon> nested(bool withExcluded = true) {
  ZaSmartPtr<ZaDbMPolygon> m(new ZaDbMPolygon, kZaRxObjAttach);
  m->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
  ZaDbHatchImpl* h = m->mpolygonImpl()->hatchImpl();
  // The loops go straight into the lists instead of through appendMPolygonLoop, so the test
  // decides which list each one lands in and no crossing check is made.
  h->m_loops.append(squareLoop(0, 0, 10, false));
  h->m_loops.append(squareLoop(3, 3, 4, true));
  if (withExcluded) m->mpolygonImpl()->m_excludedLoops.append(squareLoop(20, 0, 2, false));
  return m;
}

std::size_t countPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  // Searching backwards from position 0 can match nowhere but at the start, so this is a plain
  // "begins with" test.
  return std::size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(ZaDbMPolygonDraw, PolyDisplayChoosesFillAndOutlines) {
  struct Case {
    int mode;  // -1: no variable
    std::size_t outlines;
    bool fill;
  };
  // No variable and mode 0 both draw the fill and three outlines, two for the fill loops and one
  // for the excluded loop. Mode 1 draws the fill alone and mode 2 the outlines alone.
  for (const Case c : {Case{-1, 3, true}, Case{0, 3, true}, Case{1, 2, true}, Case{2, 3, false}}) {
    SCOPED_TRACE(c.mode);
    MPolygonDrawing d;
    if (c.mode >= 0) d.setPolyDisplay(c.mode);
    ZaSmartPtr<ZaDbMPolygon> m = nested();
    const std::vector<std::string> lines = d.draw(m.get());
    // The fill may be recorded as shells or as polygons, so either counts.
    const std::size_t fills = countPrefix(lines, "shell") + countPrefix(lines, "polygon");
    EXPECT_EQ(fills > 0, c.fill);
    EXPECT_EQ(countPrefix(lines, "pline"), c.mode == 1 ? 0u : c.outlines);
    // The cache is filled by drawing outlines, so it stays empty when the mode leaves them out.
    EXPECT_EQ(m->mpolygonImpl()->m_edgeCache.length(), c.mode == 1 ? 0u : c.outlines);
  }
}

TEST(ZaDbMPolygonDraw, OutlinesShiftedByTheOffsetAndKeptBetweenDrawings) {
  MPolygonDrawing d;
  // A deviation other than 0 is needed here: with 0 the outlines are made anew at each drawing and
  // the cached object could not be expected to stay.
  d.deviation = 0.01;
  ZaSmartPtr<ZaDbMPolygon> m = nested(false);
  m->mpolygonImpl()->hatchImpl()->m_offset = ZaGeVector2d(1, 0);
  d.draw(m.get());
  ASSERT_EQ(m->mpolygonImpl()->m_edgeCache.length(), 2u);
  // The cache goes on owning this polyline; the bare pointer serves to tell later whether the same
  // object is still there.
  const ZaDbPolyline* first = m->mpolygonImpl()->m_edgeCache[0].get();
  ZaGePoint2d p;
  first->getPointAt(0, p);
  EXPECT_EQ(p, ZaGePoint2d(1, 0));
  first->getPointAt(2, p);
  EXPECT_EQ(p, ZaGePoint2d(11, 10));
  d.draw(m.get());
  EXPECT_EQ(m->mpolygonImpl()->m_edgeCache[0].get(), first);  // same deviation: the cache stays

  ZaArray<ZaRxObjectPtr> pieces;
  // The pieces come in loop order and carry the offset as the drawn outlines do.
  ASSERT_EQ(m->explode(pieces), eOk);
  ASSERT_EQ(pieces.length(), 2u);
  ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::cast(pieces[1].get());
  ASSERT_TRUE(pl);
  EXPECT_TRUE(pl->isClosed());
  pl->getPointAt(0, p);
  EXPECT_EQ(p, ZaGePoint2d(4, 7));  // the island's first vertex (3,7) shifted
  double area = 0.0;
  ASSERT_EQ(m->getArea(area), eOk);
  // The island runs clockwise and so counts as negative: 10 * 10 - 4 * 4 = 84. The offset moves
  // the loops without changing the area.
  EXPECT_NEAR(area, 100.0 - 16.0, 1e-9);
}

// The excluded loop is exploded as well, hence three pieces for two fill loops, and each piece
// takes over the colour of the MPolygon.
TEST(ZaDbMPolygonDraw, ExplodeGivesOnePolylinePerLoop) {
  MPolygonDrawing d;
  ZaSmartPtr<ZaDbMPolygon> m = nested();
  m->setColorIndex(3);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(m->explode(pieces), eOk);
  ASSERT_EQ(pieces.length(), 3u);
  for (const ZaRxObjectPtr& piece : pieces) {
    ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::cast(piece.get());
    ASSERT_TRUE(pl);
    EXPECT_EQ(pl->numVerts(), 4u);
    EXPECT_EQ(pl->colorIndex(), 3);
  }
}

TEST(ZaDbMPolygonDraw, TransformMovesEveryLoopOrNone) {
  MPolygonDrawing d;
  ZaSmartPtr<ZaDbMPolygon> m = nested();
  d.draw(m.get());
  // The refusal must come before anything is touched: the loops and the cached outlines are still
  // there, and the excluded square still starts at x = 20, not at 40.
  EXPECT_EQ(m->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1))), eCannotScaleNonUniformly);
  EXPECT_EQ(m->numMPolygonLoops(), 3);
  EXPECT_EQ(m->mpolygonImpl()->m_edgeCache.length(), 3u);
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  m->getMPolygonLoopAt(2, v, b);
  EXPECT_EQ(v[0], ZaGePoint2d(20, 0));

  ASSERT_EQ(m->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 5))), eOk);
  EXPECT_NEAR(m->elevation(), 5.0, 1e-12);
  // The cached outlines lay at the old elevation, so a successful transform drops them; the next
  // drawing makes them again at 5.
  EXPECT_TRUE(m->mpolygonImpl()->m_edgeCache.isEmpty());
  d.draw(m.get());
  EXPECT_NEAR(m->mpolygonImpl()->m_edgeCache[2]->elevation(), 5.0, 1e-12);

  // Mirrored in the YZ plane: the excluded square goes to x -20..-22 with
  // the fill loops.
  ASSERT_EQ(m->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis))), eOk);
  // Loop vertices are stored in the plane of the MPolygon, whose axes may turn when it is
  // mirrored. Comparing in world coordinates keeps the checks independent of that.
  const ZaGeMatrix3d toWorld = ZaGeMatrix3d::planeToWorld(m->normal());
  m->getMPolygonLoopAt(2, v, b);
  ZaGePoint3d excluded = toWorld * ZaGePoint3d(v[0].x, v[0].y, m->elevation());
  EXPECT_NEAR(excluded.x, -20.0, 1e-9);
  m->getMPolygonLoopAt(0, v, b);
  // Vertex 1 of the outer square was (10,0), so its mirror image lies at x = -10.
  ZaGePoint3d filled = toWorld * ZaGePoint3d(v[1].x, v[1].y, m->elevation());
  EXPECT_NEAR(filled.x, -10.0, 1e-9);
  EXPECT_NEAR(excluded.z, 5.0, 1e-9);
}

// Edge indices start at 1 and run on through the loops, excluded ones included: three squares of
// four edges give 1 to 12, with edge 5 the first of loop 1. An index outside that range, or a
// subentity type other than edge, gives null.
TEST(ZaDbMPolygonDraw, EdgesAsSubEntities) {
  MPolygonDrawing d;
  ZaSmartPtr<ZaDbMPolygon> m = nested();
  auto edge = [&](std::int64_t index) {
    return m->subentPtr(ZaDbFullSubentPath(ZaDbObjectId(), ZaDb::kEdgeSubentType, index));
  };
  EXPECT_FALSE(edge(0));
  ZaSmartPtr<ZaDbLine> first = ZaDbLine::cast(edge(1).get());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->startPoint(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(first->endPoint(), ZaGePoint3d(10, 0, 0));
  ZaSmartPtr<ZaDbLine> fifth = ZaDbLine::cast(edge(5).get());  // loop 1's first edge
  ASSERT_TRUE(fifth);
  EXPECT_EQ(fifth->startPoint(), ZaGePoint3d(3, 7, 0));
  EXPECT_TRUE(edge(12));
  EXPECT_FALSE(edge(13));
  EXPECT_FALSE(m->subentPtr(ZaDbFullSubentPath(ZaDbObjectId(), ZaDb::kVertexSubentType, 1)));

  // A bulge of 1 makes the first edge a half circle.
  m->mpolygonImpl()->hatchImpl()->m_loops[0].chain()->bulges()[0] = 1.0;
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::cast(edge(1).get());
  ASSERT_TRUE(arc);
  // The edge from (0,0) to (10,0) becomes the diameter of the arc, so the radius is 5 and the
  // centre is (5,0).
  EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
  EXPECT_NEAR(arc->center().distanceTo(ZaGePoint3d(5, 0, 0)), 0.0, 1e-9);
}

// The innermost loop around the point is the one reported: (5,5) lies within both the outer square
// and the island, yet the answer is loop 1 alone. A point on an edge counts as held by that loop.
TEST(ZaDbMPolygonDraw, LoopsHoldingAPoint) {
  MPolygonDrawing d;
  ZaSmartPtr<ZaDbMPolygon> m = nested();
  struct Case {
    ZaGePoint3d point;
    std::vector<std::int32_t> loops;
  };
  const Case cases[] = {
      {{5, 5, 0}, {1}},     // inside the island
      {{1, 5, 0}, {0}},     // between the outer square and the island
      {{10, 5, 0}, {0}},    // on the outer square's edge
      {{15, 5, 0}, {}},     // outside both, left of the excluded square
      {{21, 1, 0}, {2}},    // inside the excluded square
      {{-1, 1, 0}, {}},     // left of everything: the ray crosses squares twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point.x);
    ZaArray<std::int32_t> found;
    // The return value is the number of loops found, not a status.
    EXPECT_EQ(m->isPointInsideMPolygon(c.point, found), int(c.loops.size()));
    EXPECT_EQ(std::vector<std::int32_t>(found.begin(), found.end()), c.loops);
  }
  EXPECT_TRUE(m->isPointOnLoopBoundary(ZaGePoint3d(10, 5, 0), 0));
  EXPECT_FALSE(m->isPointOnLoopBoundary(ZaGePoint3d(10, 5, 0), 1));
  // Loop 7 does not exist; the answer is a plain false rather than an error.
  EXPECT_FALSE(m->isPointOnLoopBoundary(ZaGePoint3d(10, 5, 0), 7));
  // The point is 0.5 from the island's right side at x = 7 but 3.5 from the outer square's at x =
  // 10.
  EXPECT_EQ(m->getClosestLoopTo(ZaGePoint3d(6.5, 5, 0)), 1);
  EXPECT_EQ(m->getClosestLoopTo(ZaGePoint3d(0.5, 5, 0)), 0);
  // This point lies outside the three loops and gets -1 instead of the nearest of them.
  EXPECT_EQ(m->getClosestLoopTo(ZaGePoint3d(50, 50, 0)), -1);
}

}  // namespace zatest_ZaDbMPolygonDrawTest

namespace zatest_ZaDbMPolygonLoopsTest {
using zatest_ZaDbMPolygonDrawTest::MPolygonDrawing;

ZaArray<ZaGePoint2d> pts(std::initializer_list<ZaGePoint2d> list) {
  ZaArray<ZaGePoint2d> out;
  for (const ZaGePoint2d& p : list) out.append(p);
  return out;
}

// Bulges run parallel to the vertices, one for the edge leaving each, so n has to match the number
// of vertices passed along.
ZaArray<double> zeros(unsigned n) {
  ZaArray<double> out;
  for (unsigned i = 0; i < n; ++i) out.append(0.0);
  return out;
}

TEST(ZaDbMPolygonLoops, CrossingLoopsRefused) {
  MPolygonDrawing d;
  struct Case {
    const char* name;
    ZaArray<ZaGePoint2d> second;
    ZaResult checked;
  };
  // Given with its first vertex repeated at the end, which is why it goes with five bulges while
  // the other loops take four.
  const ZaArray<ZaGePoint2d> square = pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // The figure eight crosses itself at (25,5) and is refused without regard to the square.
  // Touching at the corner (10,10) is allowed; the third loop cuts the square's right side at
  // (10,5).
  const Case cases[] = {
      {"figure eight", pts({{20, 0}, {30, 10}, {30, 0}, {20, 10}}), eAmbiguousInput},
      {"shared corner", pts({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), eOk},
      {"edges cross", pts({{5, 5}, {15, 5}, {15, 15}, {5, 15}}), eAmbiguousInput},
      {"island", pts({{3, 3}, {7, 3}, {7, 7}, {3, 7}}), eOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool check : {true, false}) {
      // A new MPolygon for each pass, so the count afterwards is 2 if the second loop went in and
      // 1 if it was refused.
      ZaDbMPolygon m;
      ASSERT_EQ(m.appendMPolygonLoop(square, zeros(5)), eOk);
      EXPECT_EQ(m.appendMPolygonLoop(c.second, zeros(4), check), check ? c.checked : eOk);
      EXPECT_EQ(m.numMPolygonLoops(), (check && c.checked != eOk) ? 1 : 2);
    }
  }
  ZaDbMPolygon m;
  ASSERT_EQ(m.appendMPolygonLoop(square, zeros(5)), eOk);
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  m.getMPolygonLoopAt(0, v, b);
  EXPECT_EQ(v.length(), 5u);  // stored with four, handed out closed
  EXPECT_EQ(m.loopAt(0).chain()->vertices().length(), 4u);
  EXPECT_EQ(m.getMPolygonLoopAt(1, v, b), eInvalidInput);
  // A bulge within the tolerance is a straight edge: the square beside
  // this one only touches it.
  ZaArray<double> tiny = zeros(4);
  // Index 3 is the closing edge from (10,0), a corner of the first square, to (20,0). Its bulge of
  // 5e-11 lies below the 1e-10 passed as tolerance.
  tiny[3] = 5e-11;
  EXPECT_EQ(m.appendMPolygonLoop(pts({{20, 0}, {20, 10}, {10, 10}, {10, 0}}), tiny, true, 1e-10), eOk);
}

TEST(ZaDbMPolygonLoops, InsertReplaceRemoveAndTheExcludedList) {
  MPolygonDrawing d;
  ZaDbMPolygon m;
  const ZaArray<ZaGePoint2d> a = pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const ZaArray<ZaGePoint2d> c = pts({{20, 0}, {22, 0}, {22, 2}, {20, 2}});
  ASSERT_EQ(m.appendMPolygonLoop(a, zeros(4)), eOk);
  // Sets up an excluded loop by hand, since what follows depends on whether that list is empty. It
  // becomes loop 1, after the single fill loop.
  m.mpolygonImpl()->m_excludedLoops.append(m.loopAt(0));
  m.mpolygonImpl()->m_excludedLoops[0].chain()->vertices()[0] = ZaGePoint2d(40, 0);
  // Once there are excluded loops, appending extends that list so that the new loop gets the last
  // index, here 2.
  ASSERT_EQ(m.appendMPolygonLoop(c, zeros(4), false), eOk);
  EXPECT_EQ(m.mpolygonImpl()->m_excludedLoops.length(), 2u);  // joins the excluded loops
  EXPECT_EQ(m.replaceMPolygonLoopAt(3, c, zeros(4)), eInvalidIndex);
  EXPECT_EQ(m.insertMPolygonLoopAt(4, c, zeros(4)), eInvalidIndex);
  // Index 2 lies past the fill loops, so the replacement has to reach into the excluded list: 2
  // less 1 fill loop is its entry 1.
  ASSERT_EQ(m.replaceMPolygonLoopAt(2, pts({{30, 0}, {32, 0}, {32, 2}, {30, 2}}), zeros(4)), eOk);
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  m.getMPolygonLoopAt(2, v, b);
  EXPECT_EQ(v[0], ZaGePoint2d(30, 0));
  EXPECT_EQ(m.numMPolygonLoops(), 3);
  EXPECT_EQ(m.removeMPolygonLoopAt(3), eInvalidIndex);
  ASSERT_EQ(m.removeMPolygonLoopAt(0), eOk);
  EXPECT_EQ(m.numMPolygonLoops(), 2);
  // Index 0 was the one fill loop; the two loops that remain are both excluded ones.
  EXPECT_TRUE(m.mpolygonImpl()->hatchImpl()->m_loops.isEmpty());
}

TEST(ZaDbMPolygonLoops, CreateLoopsAllOrNothing) {
  MPolygonDrawing d;
  ZaDbMPolygon m;
  ZaArray<ZaArray<ZaGePoint2d>> vs;
  ZaArray<ZaArray<double>> bs;
  vs.append(pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  bs.append(zeros(4));
  vs.append(pts({{5, 5}, {15, 5}, {15, 15}, {5, 15}}));
  bs.append(zeros(4));
  ZaArray<std::int32_t> rejected;
  // The second square overlaps the first, so index 1 is reported, and the first square, fine by
  // itself, is not kept either.
  EXPECT_EQ(m.createLoops(vs, bs, rejected), eAmbiguousInput);
  ASSERT_EQ(rejected.length(), 1u);
  EXPECT_EQ(rejected[0], 1);
  EXPECT_EQ(m.numMPolygonLoops(), 0);
  rejected.setLogicalLength(0);
  ASSERT_EQ(m.createLoops(vs, bs, rejected, false), eOk);
  EXPECT_EQ(m.numMPolygonLoops(), 2);
  EXPECT_EQ(m.createLoops(vs, bs, rejected), eAmbiguousInput);  // it has loops already
}

TEST(ZaDbMPolygonLoops, DirectionsAndBoundaries) {
  MPolygonDrawing d;
  ZaDbMPolygon m;
  ASSERT_EQ(m.appendMPolygonLoop(pts({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), zeros(4)), eOk);  // clockwise
  ZaDbMPolygon::loopDir dir = ZaDbMPolygon::kLoopCounterClockwise;
  ASSERT_EQ(m.getLoopDirection(0, dir), eOk);
  EXPECT_EQ(dir, ZaDbMPolygon::kLoopClockwise);
  // The ignored state is kept with the loop and is reported instead of the direction in which its
  // vertices run.
  ASSERT_EQ(m.setLoopDirection(0, ZaDbMPolygon::kLoopIgnored), eOk);
  m.getLoopDirection(0, dir);
  EXPECT_EQ(dir, ZaDbMPolygon::kLoopIgnored);
  // Turning the loop reverses the order of its vertices after the first: (0,0), (0,10), (10,10),
  // (10,0) becomes (0,0), (10,0), (10,10), (0,10).
  ASSERT_EQ(m.setLoopDirection(0, ZaDbMPolygon::kLoopCounterClockwise), eOk);
  m.getLoopDirection(0, dir);
  EXPECT_EQ(dir, ZaDbMPolygon::kLoopCounterClockwise);
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  m.getMPolygonLoopAt(0, v, b);
  EXPECT_EQ(v[1], ZaGePoint2d(10, 0));  // vertex 0 kept, the others reversed
  EXPECT_EQ(m.getLoopDirection(1, dir), eInvalidInput);
  double area = 0.0;
  m.getArea(area);
  EXPECT_NEAR(area, 100.0, 1e-9);

  ZaSmartPtr<ZaDbCircle> circle = ZaDbCircle::createObject();
  circle->setCenter(ZaGePoint3d(5, 5, 0));
  circle->setRadius(2);
  ASSERT_EQ(m.appendLoopFromBoundary(circle.get()), eOk);
  m.getMPolygonLoopAt(1, v, b);
  // Two half circles are stored as two vertices, and the first is repeated when the loop is handed
  // out: 2 + 1 = 3.
  ASSERT_EQ(v.length(), 3u);
  EXPECT_EQ(v[0], ZaGePoint2d(7, 5));
  EXPECT_EQ(v[1], ZaGePoint2d(3, 5));
  EXPECT_EQ(b[0], 1.0);
  ZaSmartPtr<ZaDbPolyline> pl = ZaDbPolyline::createObject();
  pl->addVertexAt(0, ZaGePoint2d(20, 0));
  pl->addVertexAt(1, ZaGePoint2d(22, 0), 0.5);
  pl->addVertexAt(2, ZaGePoint2d(22, 2));
  // The polyline is never set closed here, yet it is accepted and handed out with the closing
  // repeat, 3 + 1 = 4 vertices. createLoopsFromBoundaries refuses an open polyline.
  ASSERT_EQ(m.appendLoopFromBoundary(pl.get()), eOk);
  m.getMPolygonLoopAt(2, v, b);
  EXPECT_EQ(v.length(), 4u);
  EXPECT_EQ(b[1], 0.5);
}
TEST(ZaDbMPolygonLoops, TwoDPolylineBoundaryInAnotherPlane) {
  MPolygonDrawing d;
  ZaSmartPtr<ZaDb2dPolyline> pl(new ZaDb2dPolyline, kZaRxObjAttach);
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 4, 0)}) {
    // Just the vertex (4,0) carries a bulge, so the arc is the edge from there to (4,4).
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(p, p.x == 4 && p.y == 0 ? 0.25 : 0.0), kZaRxObjAttach);
    pl->appendVertex(v.get());
  }
  pl->setNormal(ZaGeVector3d(0, 0, -1));  // seen from below: x runs the other way
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(d.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId id = space->appendZaDbEntity(pl.get());
  // The record and the polyline are let go before the polyline is opened again by its id for
  // reading.
  space = ZaSmartPtr<ZaDbBlockTableRecord>();
  pl = ZaSmartPtr<ZaDb2dPolyline>();
  ZaSmartPtr<ZaDb2dPolyline> read = ZaDb2dPolyline::cast(id.safeOpenObject(ZaDb::kForRead).get());
  ZaDbMPolygon m;
  ASSERT_EQ(m.appendLoopFromBoundary(read.get()), eOk);
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  m.getMPolygonLoopAt(0, v, b);
  ASSERT_EQ(v.length(), 4u);
  // With the normal pointing down the plane's x axis is the world's -x, so (4,0) becomes (-4,0).
  // Such a mirroring turns arcs round, which is why the bulge changes sign below.
  EXPECT_TRUE(v[1].isEqualTo(ZaGePoint2d(-4, 0)));
  EXPECT_EQ(b[1], -0.25);  // the arc keeps its side: the loop runs the other way
}

TEST(ZaDbMPolygonLoops, SeveralLoopsReplacedAllOrNone) {
  MPolygonDrawing d;
  ZaDbMPolygon m;
  ASSERT_EQ(m.appendMPolygonLoop(pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), zeros(4)), eOk);
  ASSERT_EQ(m.appendMPolygonLoop(pts({{3, 3}, {7, 3}, {7, 7}, {3, 7}}), zeros(4)), eOk);
  ASSERT_EQ(m.appendMPolygonLoop(pts({{20, 0}, {22, 0}, {22, 2}, {20, 2}}), zeros(4)), eOk);
  ZaArray<std::int32_t> indices;
  indices.append(0);
  indices.append(1);
  ZaArray<ZaArray<ZaGePoint2d>> vs;
  vs.append(pts({{0, 0}, {11, 0}, {11, 11}, {0, 11}}));
  vs.append(pts({{19, 1}, {21, 1}, {21, 3}, {19, 3}}));  // crosses loop 2
  ZaArray<ZaArray<double>> bs;
  bs.append(zeros(4));
  bs.append(zeros(4));
  ZaArray<std::int32_t> rejected;
  // Loop 2 is not among those replaced, but the new loops are checked against it as well. The
  // sound replacement for loop 0 is given up together with the crossing one.
  EXPECT_EQ(m.replaceMPolygonLoopAt(indices, vs, bs, rejected), eAmbiguousInput);
  ASSERT_EQ(rejected.length(), 1u);
  EXPECT_EQ(rejected[0], 1);
  ASSERT_EQ(m.numMPolygonLoops(), 3);
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> b;
  m.getMPolygonLoopAt(0, v, b);
  EXPECT_EQ(v[1], ZaGePoint2d(10, 0));
  m.getMPolygonLoopAt(1, v, b);
  EXPECT_EQ(v[0], ZaGePoint2d(3, 3));

  vs[1] = pts({{4, 4}, {6, 4}, {6, 6}, {4, 6}});
  ASSERT_EQ(m.replaceMPolygonLoopAt(indices, vs, bs, rejected), eOk);
  // The list still held the index from the refused call, so finding it empty shows that this call
  // clears it first, unlike createLoopsFromBoundaries, which appends.
  EXPECT_TRUE(rejected.isEmpty());
  m.getMPolygonLoopAt(0, v, b);
  EXPECT_EQ(v[1], ZaGePoint2d(11, 0));
  m.getMPolygonLoopAt(1, v, b);
  EXPECT_EQ(v[0], ZaGePoint2d(4, 4));
  indices[1] = 3;
  EXPECT_EQ(m.replaceMPolygonLoopAt(indices, vs, bs, rejected), eInvalidIndex);
}
TEST(ZaDbMPolygonLoops, NestingTreeAndBalancing) {
  MPolygonDrawing d;
  ZaDbMPolygon m;
  ZaDbMPolygonNode* root = nullptr;
  ASSERT_EQ(m.getMPolygonTree(root), eOk);  // no loops: the root alone
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->children.isEmpty());
  // The tree belongs to the caller until it is handed back here.
  m.deleteMPolygonTree(root);
  // Three nested squares, the outer one clockwise, the middle one too.
  ASSERT_EQ(m.appendMPolygonLoop(pts({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), zeros(4)), eOk);
  ASSERT_EQ(m.appendMPolygonLoop(pts({{2, 2}, {2, 8}, {8, 8}, {8, 2}}), zeros(4)), eOk);
  ASSERT_EQ(m.appendMPolygonLoop(pts({{4, 4}, {6, 4}, {6, 6}, {4, 6}}), zeros(4)), eOk);
  // -1 stands for a loop at the top level, -2 for an index that names no loop; callers must tell
  // the two apart.
  EXPECT_EQ(m.getParentLoop(0), -1);
  EXPECT_EQ(m.getParentLoop(1), 0);
  EXPECT_EQ(m.getParentLoop(2), 1);
  EXPECT_EQ(m.getParentLoop(-1), -2);
  EXPECT_EQ(m.getParentLoop(3), -2);
  ZaArray<std::int32_t> children;
  ASSERT_EQ(m.getChildLoops(0, children), eOk);
  // Loops nested deeper are listed too: loop 2 appears under loop 0 although its parent is loop 1.
  EXPECT_EQ(std::vector<std::int32_t>(children.begin(), children.end()), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(m.getChildLoops(3, children), eInvalidInput);
  // Directions must alternate with depth, starting counter-clockwise outside. The loops come in as
  // clockwise, clockwise, counter-clockwise, so just the outer one has to turn.
  ASSERT_EQ(m.balanceTree(), eOk);
  ZaDbMPolygon::loopDir dir = ZaDbMPolygon::kLoopIgnored;
  const ZaDbMPolygon::loopDir wanted[] = {ZaDbMPolygon::kLoopCounterClockwise, ZaDbMPolygon::kLoopClockwise,
                                          ZaDbMPolygon::kLoopCounterClockwise};
  for (int i = 0; i < 3; ++i) {
    m.getLoopDirection(i, dir);
    EXPECT_EQ(dir, wanted[i]) << i;
  }
  EXPECT_TRUE(m.isBalanced());
  double area = 0.0;
  m.getArea(area);
  // Clockwise loops count as negative, so the nested squares of side 10, 6 and 2 give 100 - 36 + 4
  // = 68.
  EXPECT_NEAR(area, 100.0 - 36.0 + 4.0, 1e-9);

  // A loop crossing the first leaves the fill on balancing.
  ASSERT_EQ(m.appendMPolygonLoop(pts({{9, 9}, {12, 9}, {12, 12}, {9, 12}}), zeros(4), false), eOk);
  ASSERT_EQ(m.balanceTree(), eOk);
  // The three fill loops still alternate, but an excluded loop is enough to make the MPolygon
  // unbalanced.
  EXPECT_FALSE(m.isBalanced());
  EXPECT_EQ(m.mpolygonImpl()->hatchImpl()->m_loops.length(), 3u);
  ASSERT_EQ(m.mpolygonImpl()->m_excludedLoops.length(), 1u);
}
}  // namespace zatest_ZaDbMPolygonLoopsTest
