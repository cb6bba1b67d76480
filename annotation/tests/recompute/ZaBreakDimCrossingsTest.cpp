// The break records that crossing objects leave on a dimension's line or
// arc: ellipses exactly against a line and through samples against an
// arc, splines through samples, lightweight and 2D polylines segment by
// segment, straight leaders with their hook and text underline, the lines
// of a crossing dimension's block, block references with nested blocks and
// attributes, and multileaders. The half gap is 0, so each record sits on
// its crossing; the expected crossings were solved by hand (quadratics) and
// by bisection in a scratch shell.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "annotation/recompute/ZaBreakDimEngine.h"
#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/HalfAdvanceFont.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbText.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/ZaFont.h"


namespace zatest_ZaBreakDimCrossingsTest {
/// The drawing services up for one scope: text boxes are measured
/// through them.
struct GiScope {
  GiScope() { zagiInitialize(); }
  ~GiScope() { zagiUninitialize(); }
  GiScope(const GiScope&) = delete;
  GiScope& operator=(const GiScope&) = delete;
};

struct CrossRuntime : DxfRuntime {
  GiScope gi;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbEllipse> ellipse;
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbPolyline> polyline;
  ScopedRxClass<ZaDb2dPolyline> polyline2d;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDb2dVertex> vertex2d;
  ScopedRxClass<ZaDbTraceBase> traceBase;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbLeader> leader;
  ScopedRxClass<ZaDbMLeader> mleader;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDbDimension> dimension;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbDimensionRecomputePE> recomputePE;
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  static ZaSmartPtr<ZaDbDatabase> newDrawing() {
    ZaSmartPtr<ZaDbDatabase> d = ZaDbDatabase::createObject();
    d->initialize(ZaDb::kMetric);
    return d;
  }
  ZaDbObjectId add(ZaDbEntity* e, ZaDbObjectId space = ZaDbObjectId()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(
        (space.isNull() ? db->getModelSpaceId() : space).openObject(ZaDb::kForWrite).get());
    return block->appendZaDbEntity(e);
  }
  ZaDbObjectId addBlock(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(name);
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    return table->add(block.get());
  }
};

template <class T>
ZaSmartPtr<T> make() {
  return ZaSmartPtr<T>(new T, kZaRxObjAttach);
}

ZaSmartPtr<ZaDbLine> line(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return ZaSmartPtr<ZaDbLine>(new ZaDbLine(a, b), kZaRxObjAttach);
}

using Crossing = std::function<void(ZaBreakDimEngine&, const ZaGeCurve3d*)>;

/// The records `run` leaves on the line from `a` to `b`: each record's
/// distance from `a`, in the engine's order.
std::vector<double> alongLine(const Crossing& run, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  ZaBreakDimEngine e;
  e.m_tol = ZaGeTol(1e-8, 1e-8);
  e.m_dimLine = ZaSmartPtr<ZaDbEntity>(line(a, b).get());
  const ZaGeLineSeg3d c(a, b);
  run(e, &c);
  std::vector<double> out;
  for (const BreakPointData& r : e.m_breakPoints) out.push_back(r.m_distance);
  return out;
}

/// The records `run` leaves on the upper half of the circle of radius 5
/// about the origin: each record's start angle.
std::vector<double> alongArc(const Crossing& run) {
  ZaBreakDimEngine e;
  e.m_tol = ZaGeTol(1e-8, 1e-8);
  e.m_dimLine = ZaSmartPtr<ZaDbEntity>(
      ZaSmartPtr<ZaDbArc>(new ZaDbArc(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 5, 0, M_PI), kZaRxObjAttach).get());
  const ZaGeCircArc3d c(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 5, 0, M_PI);
  run(e, &c);
  std::vector<double> out;
  for (const BreakPointData& r : e.m_breakPoints) out.push_back(r.m_startParam);
  return out;
}

void expectAt(const std::vector<double>& got, const std::vector<double>& expected, double tol) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], tol) << i;
}

/// Centre (5,1), semi-axes 4 along X and 2: it meets y = 0 at 5 -+ sqrt(12).
ZaSmartPtr<ZaDbEntity> ellipseOverTheLine() {
  ZaSmartPtr<ZaDbEllipse> e = make<ZaDbEllipse>();
  e->set(ZaGePoint3d(5, 1, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(4, 0, 0), 0.5);
  return ZaSmartPtr<ZaDbEntity>(e.get());
}

/// A quadratic B-spline with control points (2,-2), (5,4), (8,-2): y(t) =
/// -2 + 12t - 12t^2, x(t) = 2 + 6t, so it meets y = 0 at x = 5 -+ sqrt(3).
ZaSmartPtr<ZaDbEntity> splineOverTheLine() {
  ZaSmartPtr<ZaDbSpline> s = make<ZaDbSpline>();
  ZaGePoint3dArray points;
  for (const auto& [x, y] : {std::pair{2.0, -2.0}, {5.0, 4.0}, {8.0, -2.0}}) points.append(ZaGePoint3d(x, y, 0));
  ZaGeKnotVector knots;
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
  s->setNurbsData(2, false, false, false, points, knots, ZaGeDoubleArray(), 1e-10);
  return ZaSmartPtr<ZaDbEntity>(s.get());
}

struct Vertex {
  double x, y, bulge;
};
/// (1,-1) up to (1,1), along y = 1 to (4,1), a half circle through (3,0)
/// down to (4,-1), then up to (6,1): crossings of y = 0 at x 1, 3, 5.
const std::vector<Vertex> kZigzag = {{1, -1, 0}, {1, 1, 0}, {4, 1, 1}, {4, -1, 0}, {6, 1, 0}};
/// From (-6,3) to (0,4), then a half circle about (0,5) through (1,5).
const std::vector<Vertex> kOverTheArc = {{-6, 3, 0}, {0, 4, 1}, {0, 6, 0}};

ZaSmartPtr<ZaDbEntity> lightweight(const std::vector<Vertex>& v) {
  ZaSmartPtr<ZaDbPolyline> p = make<ZaDbPolyline>();
  for (unsigned i = 0; i < v.size(); ++i) p->addVertexAt(i, ZaGePoint2d(v[i].x, v[i].y), v[i].bulge);
  return ZaSmartPtr<ZaDbEntity>(p.get());
}

ZaSmartPtr<ZaDbEntity> polyline2d(const std::vector<Vertex>& v, ZaDb::Poly2dType type) {
  ZaSmartPtr<ZaDb2dPolyline> p = make<ZaDb2dPolyline>();
  for (const Vertex& x : v) {
    ZaSmartPtr<ZaDb2dVertex> vertex(new ZaDb2dVertex(ZaGePoint3d(x.x, x.y, 0), x.bulge), kZaRxObjAttach);
    p->appendVertex(vertex.get());
  }
  p->setPolyType(type);
  return ZaSmartPtr<ZaDbEntity>(p.get());
}

using Method = void (ZaBreakDimEngine::*)(const ZaDbEntity*, const ZaGeCurve3d*);

Crossing by(Method m, ZaSmartPtr<ZaDbEntity> ent) {
  return [m, ent](ZaBreakDimEngine& e, const ZaGeCurve3d* c) { (e.*m)(ent.get(), c); };
}

// Catches an ellipse or spline that leaves no break (or only one of two),
// samples so coarse that the break moves off the crossing, an arc segment
// of a polyline taken as its chord, a 2D polyline that breaks unlike the
// same lightweight polyline, and a spline-fit 2D polyline that breaks at
// all. Against the line from (0,0) to (10,0) and against the upper half
// of the circle of radius 5 about the origin.
TEST(ZaBreakDimCrossings, CurvesOfEveryKind) {
  CrossRuntime rt;
  using E = ZaBreakDimEngine;
  const double root12 = std::sqrt(12.0), root3 = std::sqrt(3.0);
  const struct {
    const char* name;
    Crossing run;
    std::vector<double> expected;
    double tol;
  } lineRows[] = {
      {"ellipse, exact", by(&E::intersectWithEllipse, ellipseOverTheLine()), {5 - root12, 5 + root12}, 1e-9},
      {"spline, sampled", by(&E::intersectWithSpline, splineOverTheLine()), {5 - root3, 5 + root3}, 0.01},
      {"polyline", by(&E::intersectWithPolyline, lightweight(kZigzag)), {1, 3, 5}, 1e-9},
      {"2D polyline", by(&E::intersectWith2DPolyline, polyline2d(kZigzag, ZaDb::k2dSimplePoly)), {1, 3, 5}, 1e-9},
      {"spline-fit 2D polyline", by(&E::intersectWith2DPolyline, polyline2d(kZigzag, ZaDb::k2dQuadSplinePoly)), {}, 0},
  };
  for (const auto& row : lineRows) {
    SCOPED_TRACE(row.name);
    expectAt(alongLine(row.run, ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)), row.expected, row.tol);
  }
  // An ellipse about (0,5) of semi-axes 3 and 1 meets the circle at the
  // angles 1.0733 and 2.0683 (bisection); its samples lie within a hundredth
  // of its minor radius.
  ZaSmartPtr<ZaDbEllipse> small = make<ZaDbEllipse>();
  small->set(ZaGePoint3d(0, 5, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(3, 0, 0), 1.0 / 3);
  const struct {
    const char* name;
    Crossing run;
    std::vector<double> expected;
    double tol;
  } arcRows[] = {
      {"ellipse, sampled", by(&E::intersectWithEllipse, ZaSmartPtr<ZaDbEntity>(small.get())),
       {1.0732966891166738, 2.068295964473119}, 0.005},
      // The arc segment at 1.37046, the line segment at 2.39737.
      {"polyline", by(&E::intersectWithPolyline, lightweight(kOverTheArc)), {1.3704614844717775, 2.39737423563215},
       1e-9},
  };
  for (const auto& row : arcRows) {
    SCOPED_TRACE(row.name);
    expectAt(alongArc(row.run), row.expected, row.tol);
  }
}

// Catches a text box crossed by a dimension arc three or four times that
// gives no span, or one not from the crossing of smallest to that of
// largest angle (the fourth crossing looked at too); two crossings are
// taken in the order of the sides. The upper half of the circle of radius
// 5 about the origin against boxes from x0 to x1 and y0 to y1.
TEST(ZaBreakDimCrossings, TextBoxAgainstAnArc) {
  const double r24 = std::sqrt(24.0), r1275 = std::sqrt(12.75);
  const struct {
    const char* name;
    double x0, x1, y0, y1;
    int count;
    ZaGePoint3d a, b;
  } rows[] = {
      {"two, left and right sides", -1, 1, 4, 6, 2, {-1, r24, 0}, {1, r24, 0}},
      // Left side, then the corner (3,4) on the bottom and the right side.
      {"three, one through a corner", -1, 3, 4, 6, 2, {3, 4, 0}, {-1, r24, 0}},
      // Top twice, left, then right at the smallest angle.
      {"four, the fourth the smallest angle", -3.5, 3.5, 3, 4.5, 2, {3.5, r1275, 0}, {-3.5, r1275, 0}},
      {"none", 6, 7, 0, 1, 0, {}, {}},
  };
  const ZaGeCircArc3d arc(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 5, 0, M_PI);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaBreakDimEngine e;
    e.m_tol = ZaGeTol(1e-8, 1e-8);
    ZaGePoint3dArray box;
    for (const auto& [x, y] : {std::pair{row.x0, row.y1}, {row.x1, row.y1}, {row.x0, row.y0}, {row.x1, row.y0}})
      box.append(ZaGePoint3d(x, y, 0));
    ZaGePoint3d a, b;
    ASSERT_EQ(e.getIntersectionPoints(&arc, box, a, b), row.count);
    if (row.count < 2) continue;
    EXPECT_LT(a.distanceTo(row.a), 1e-9);
    EXPECT_LT(b.distanceTo(row.b), 1e-9);
  }
}

/// A straight leader from (0,-5) to (3,1) with an MText annotation along
/// X; DIMASZ 2.5.
ZaSmartPtr<ZaDbLeader> leaderWithText(CrossRuntime& rt, bool hook, bool onXDir, double dimscale, int tad) {
  ZaSmartPtr<ZaDbMText> text = make<ZaDbMText>();
  text->setDatabaseDefaults(rt.db.get());
  text->setContents(L"NOTE");
  text->setTextHeight(1.0);
  text->setLocation(ZaGePoint3d(5.5, 1.5, 0));
  const ZaDbObjectId textId = rt.add(text.get());
  ZaSmartPtr<ZaDbLeader> l = make<ZaDbLeader>();
  l->setDatabaseDefaults(rt.db.get());
  l->appendVertex(ZaGePoint3d(0, -5, 0));
  l->appendVertex(ZaGePoint3d(3, 1, 0));
  rt.add(l.get());
  l->attachAnnotation(textId, ZaGeVector3d::kXAxis, 2.0, 1.0, onXDir);
  zaDbSetLeaderAnnoType(*l, 0);
  zaDbSetLeaderHookLine(*l, hook);
  l->setDimasz(2.5);
  l->setDimscale(dimscale);
  l->setDimtad(tad);
  l->setDimgap(0.5);
  return l;
}

// Catches a leader whose hook is not added to its last segment (or is of
// DIMASZ alone, without DIMSCALE), a DIMSCALE of 0 not taken as a hook of
// 1, a hook on the wrong side, and an underline that does not run back
// over the last vertex. Against the vertical line x = 3.25 from y = -10,
// so each record is its crossing's height plus 10: the last segment ends
// at the hook's end H, and the underline from H crosses at height 1.
TEST(ZaBreakDimCrossings, StraightLeaderWithHookAndUnderline) {
  const struct {
    const char* name;
    bool hook, onXDir;
    double dimscale;
    int tad;
    std::vector<double> heights;
  } rows[] = {
      // H = (3 + 2.5, 1): the segment from (0,-5) meets x = 3.25 at -5 + 6 * 3.25 / 5.5.
      {"hook of DIMASZ", true, true, 1, 1, {-1.4545454545454546, 1}},
      {"hook of DIMASZ times DIMSCALE", true, true, 2, 1, {-2.5625, 1}},
      // H = (4, 1): -5 + 6 * 3.25 / 4.
      {"DIMSCALE 0, hook of 1", true, true, 0, 1, {-0.125, 1}},
      // H = (3 - 2.5, 1): the underline runs from H through (3,1) and on
      // by the gap of 0.5 (and the text's width), across x = 3.25.
      {"hook against X", true, false, 1, 1, {1}},
      {"no hook", false, true, 1, 1, {}},
      {"no hook, text centred", false, false, 1, 0, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CrossRuntime rt;
    ZaSmartPtr<ZaDbLeader> l = leaderWithText(rt, row.hook, row.onXDir, row.dimscale, row.tad);
    std::vector<double> expected;
    for (double h : row.heights) expected.push_back(h + 10);
    expectAt(alongLine(by(&ZaBreakDimEngine::intersectWithLeader, ZaSmartPtr<ZaDbEntity>(l.get())),
                       ZaGePoint3d(3.25, -10, 0), ZaGePoint3d(3.25, 10, 0)),
             expected, 1e-9);
  }
}

// Catches a splined leader that breaks along its vertices' chords instead
// of its fitted curve's samples, and one of a single vertex that does not
// fail as the Part says. Two vertices (0,-5) and (3,1) fit a straight
// curve, which meets x = 1.5 at height -2.
TEST(ZaBreakDimCrossings, SplinedLeader) {
  CrossRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = make<ZaDbLeader>();
  l->setDatabaseDefaults(rt.db.get());
  l->appendVertex(ZaGePoint3d(0, -5, 0));
  l->appendVertex(ZaGePoint3d(3, 1, 0));
  l->setToSplineLeader();
  rt.add(l.get());
  const Crossing byLeader = by(&ZaBreakDimEngine::intersectWithLeader, ZaSmartPtr<ZaDbEntity>(l.get()));
  expectAt(alongLine(byLeader, ZaGePoint3d(1.5, -10, 0), ZaGePoint3d(1.5, 10, 0)), {8}, 1e-6);
  ZaSmartPtr<ZaDbLeader> single = make<ZaDbLeader>();
  single->setDatabaseDefaults(rt.db.get());
  single->appendVertex(ZaGePoint3d(0, -5, 0));
  single->setToSplineLeader();
  const ZaGeLineSeg3d c(ZaGePoint3d(1.5, -10, 0), ZaGePoint3d(1.5, 10, 0));
  ZaBreakDimEngine e;
  try {
    e.intersectWithLeader(single.get(), &c);
    ADD_FAILURE() << "a splined leader of one vertex was sampled";
  } catch (const ZaError& err) {
    EXPECT_EQ(err.code(), eInvalidIndex);
  }
}

ZaStaticRxObject<ZaDbRotatedDimRecomputePEImpl> gPE;

/// The extension on the rotated dimension class while the object lives.
struct AttachedPE {
  AttachedPE() { ZaDbRotatedDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &gPE); }
  ~AttachedPE() { ZaDbRotatedDimension::desc()->delX(ZaDbDimensionRecomputePE::desc()); }
};

// Catches a crossing dimension whose block lines leave no breaks, and one
// without a block that is not rebuilt first. A rotated dimension of 10
// along X, its line at height 5: the line y = 3 from x = -5 meets its
// extension lines at x = 0 and 10.
TEST(ZaBreakDimCrossings, DimensionByItsBlock) {
  for (bool built : {true, false}) {
    SCOPED_TRACE(built ? "with its block" : "without a block");
    CrossRuntime rt;
    AttachedPE pe;
    ZaSmartPtr<ZaDbRotatedDimension> dim = make<ZaDbRotatedDimension>();
    dim->setDatabaseDefaults(rt.db.get());
    dim->kindImpl()->m_xLine1 = ZaGePoint3d(0, 0, 0);
    dim->kindImpl()->m_xLine2 = ZaGePoint3d(10, 0, 0);
    dim->dimImpl()->m_defPoint = ZaGePoint3d(10, 5, 0);
    rt.add(dim.get());
    if (built) gPE.recomputeDimBlock(dim.get(), nullptr);
    ASSERT_EQ(dim->dimBlockId().isNull(), !built);
    dim->downgradeOpen();
    expectAt(alongLine(by(&ZaBreakDimEngine::intersectWithDimension, ZaSmartPtr<ZaDbEntity>(dim.get())),
                       ZaGePoint3d(-5, 3, 0), ZaGePoint3d(15, 3, 0)),
             {5, 15}, 1e-9);
    EXPECT_FALSE(dim->dimBlockId().isNull());
  }
}

// Catches a block reference whose entities break untransformed, a nested
// reference without the outer transform, and attributes that give no span
// (or are moved by the reference's transform), and a multileader inside
// the block that breaks the line. Block B0 holds a line at
// x = 1 and is placed in B1 at (1,0); B1 also holds a line at x = 0 and is
// placed at (3,0) at scale 2: lines at x = 3 and 3 + 2 * 2 = 7.
TEST(ZaBreakDimCrossings, BlockReferenceNestedWithAttributes) {
  CrossRuntime rt;
  const ZaDbObjectId b0 = rt.addBlock(L"B0"), b1 = rt.addBlock(L"B1");
  rt.add(line(ZaGePoint3d(1, -1, 0), ZaGePoint3d(1, 1, 0)).get(), b0);
  rt.add(line(ZaGePoint3d(0, -1, 0), ZaGePoint3d(0, 1, 0)).get(), b1);
  ZaSmartPtr<ZaDbBlockReference> inner = make<ZaDbBlockReference>();
  inner->setBlockTableRecord(b0);
  inner->setPosition(ZaGePoint3d(1, 0, 0));
  rt.add(inner.get(), b1);
  // A multileader in B1 whose leader line runs across the line at x = 1.5
  // (4 after the transform); inside a block it breaks nothing.
  ZaSmartPtr<ZaDbMLeader> m = make<ZaDbMLeader>();
  ML_LeaderRoot root;
  root.setLastLeaderPoint(ZaGePoint3d(1.5, 1, 0));
  ML_Leader leaderLine;
  leaderLine.m_points.append(ZaGePoint3d(1.5, -1, 0));
  root.m_leaderLines.append(leaderLine);
  m->mleaderImpl()->m_defaultContext.m_leaderRoots.append(root);
  rt.add(m.get(), b1);
  ZaSmartPtr<ZaDbBlockReference> outer = make<ZaDbBlockReference>();
  outer->setBlockTableRecord(b1);
  outer->setPosition(ZaGePoint3d(3, 0, 0));
  outer->setScaleFactors(ZaGeScale3d(2, 2, 2));
  rt.add(outer.get());
  const Crossing byBlock = by(&ZaBreakDimEngine::intersectWithBlock, ZaSmartPtr<ZaDbEntity>(outer.get()));
  expectAt(alongLine(byBlock, ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)), {3, 7}, 1e-9);

  // An attribute across the line from x = 8 to its box's right side.
  ZaSmartPtr<ZaDbAttribute> a = make<ZaDbAttribute>();
  a->setDatabaseDefaults(rt.db.get());
  a->setTextStyle(halfAdvanceStyle(rt.db.get()));
  a->setTextString(L"AB");
  a->setHeight(1.0);
  a->setPosition(ZaGePoint3d(8, -0.5, 0));
  outer->appendAttribute(a.get());
  ZaGePoint3dArray box;
  ASSERT_EQ(a->getBoundingPoints(box), eOk);
  ASSERT_EQ(box.length(), 4u);
  ASSERT_GT(box[1].x - box[0].x, 0.5);
  ZaBreakDimEngine e;
  e.m_tol = ZaGeTol(1e-8, 1e-8);
  e.m_dimLine = ZaSmartPtr<ZaDbEntity>(line(ZaGePoint3d(0, 0, 0), ZaGePoint3d(30, 0, 0)).get());
  const ZaGeLineSeg3d c(ZaGePoint3d(0, 0, 0), ZaGePoint3d(30, 0, 0));
  e.intersectWithBlock(outer.get(), &c);
  ASSERT_EQ(e.m_breakPoints.length(), 3u);
  const BreakPointData& span = e.m_breakPoints[2];
  EXPECT_EQ(span.m_type, BreakPointData::kSpanBreak);
  EXPECT_NEAR(span.m_startPoint.x, 8, 1e-9);
  EXPECT_NEAR(span.m_endPoint.x, box[1].x, 1e-9);
}
}  // namespace zatest_ZaBreakDimCrossingsTest
