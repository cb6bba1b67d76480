// The 3D polyline and its vertex: types and flags, the segment curve
// queries, drawing markers, explode and the DWG and DXF fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/polylines/ZaDb3dPolyline.h"

namespace zatest_ZaDb3dPolylineTest {

// Builds small 3D polylines in memory and checks what they report, draw, write and break into. The
// two helpers below make the vertices, and the vertex kind they set decides which vertices a
// query, a drawing or a split works on. Each test creates its fixture first and the entities after
// it, so the entities are released while the fixture still exists. Most checks state positions or
// group codes worked out by hand, and several use a helper entity that is written to a filer and
// read back.
struct Poly3dFixture : CurveFixture {
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
};

// Appends the points in order, giving each vertex the same kind. The local smart pointer drops its
// reference at the end of each pass, so the polyline has to keep the vertex alive by itself.
ZaSmartPtr<ZaDb3dPolyline> poly3d(std::initializer_list<ZaGePoint3d> pts, bool closed = false,
                                  ZaDb::Vertex3dType type = ZaDb::k3dSimpleVertex) {
  auto p = makeEnt<ZaDb3dPolyline>();
  for (const ZaGePoint3d& q : pts) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
    v->setVertexType(type);
    p->appendVertex(v.get());
  }
  if (closed) p->makeClosed();
  return p;
}

// Used where one polyline mixes control and fit vertices, which poly3d cannot build because it
// takes a single kind for all points.
void appendTyped(ZaDb3dPolyline* p, const ZaGePoint3d& q, ZaDb::Vertex3dType type) {
  ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
  v->setVertexType(type);
  p->appendVertex(v.get());
}

TEST(ZaDb3dPolylineVertex, TypesFlagsAndR12Elevation) {
  Poly3dFixture f;
  auto v = makeEnt<ZaDb3dPolylineVertex>();
  // 32 is the DXF bit for a 3D polyline vertex, and a new vertex carries it without being told.
  EXPECT_EQ(v->vertexFlags(), 32);
  EXPECT_EQ(v->vertexType(), ZaDb::k3dSimpleVertex);
  // The kind lives in bits 8 and 16 of the flags, and they exclude each other: choosing the
  // control kind clears 8 and sets 16, giving 48, while bit 32 stays.
  v->setVertexFlags(32 + 8);
  v->setVertexType(ZaDb::k3dControlVertex);
  EXPECT_EQ(v->vertexFlags(), 32 + 16);
  // 3 lies outside the vertex kinds and must be refused rather than stored.
  EXPECT_ZA_ERROR(v->setVertexType(ZaDb::Vertex3dType(3)), eInvalidInput);
  // Group 38 supplies the height only when the point came without its own group 30. With 30 = 1
  // and 38 = 5 the height stays 1; without group 30 it becomes 5.
  for (bool withZ : {false, true}) {
    SCOPED_TRACE(withZ);
    TestDxfFiler in;
    in.type = ZaDb::kBagFiler;
    in.add(10).setPoint3d(ZaGePoint3d(1, 2, 0));
    if (withZ) in.add(30).setDouble(1);
    in.add(38).setDouble(5);
    auto r = makeEnt<ZaDb3dPolylineVertex>();
    ASSERT_EQ(r->dxfInFields_R12(&in), eOk);
    EXPECT_EQ(r->position().z, withZ ? 1.0 : 5.0);
  }
  TestDxfFiler bag;
  bag.type = ZaDb::kBagFiler;
  v->dxfOutFields(&bag);
  std::vector<int> codes;
  // Set after the push, so the subclass marker itself is not collected, only the groups behind it.
  bool after = false;
  for (const auto& rb : bag.items) {
    if (after) codes.push_back(rb->restype());
    after |= rb->restype() == 100 && rb->getString() == ZaDb3dPolylineVertex::desc()->name();
  }
  // Compares the whole sequence, so an added, missing or reordered group fails the test.
  EXPECT_EQ(codes, (std::vector<int>{10, 40, 41, 42, 70, 50, 71, 72, 73, 74}));
}

// The open and closed polyline through (0,0,0), (1,0,0), (1,2,0).
TEST(ZaDb3dPolyline, SegmentQueries) {
  Poly3dFixture f;
  // The sides measure 1, 2 and the closing diagonal sqrt(1 + 4), hence 3 + sqrt(5).
  const double perimeter = 3 + std::sqrt(5.0);
  // A parameter is a segment number plus the fraction along that segment. 1.5 is halfway from
  // (1,0,0) to (1,2,0), which is (1,1,0); on the closed shape 2.5 is halfway along the closing
  // side, (0.5,1,0).
  struct Row {
    bool closed;
    double endParam;
    // A value a hair below zero, -1e-11, counts as the start. Past the end, the open curve refuses
    // 2.5, while the closed one wraps 3.5 round to 0.5 but still refuses 4.5.
    double param;
    ZaResult pointResult;
    ZaGePoint3d point;
  } rows[] = {
      {false, 2, 1.5, eOk, {1, 1, 0}},      {false, 2, 2.5, eInvalidInput, {}}, {false, 2, -1e-11, eOk, {0, 0, 0}},
      {true, 3, 3, eOk, {0, 0, 0}},         {true, 3, 2.5, eOk, {0.5, 1, 0}},   {true, 3, 3.5, eOk, {0.5, 0, 0}},
      {true, 3, 4.5, eInvalidInput, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.closed) + " at " + std::to_string(row.param));
    auto p = poly3d({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, row.closed);
    // Starts at a value no row expects, so a call that leaves it untouched is noticed.
    double end = -1;
    EXPECT_EQ(p->getEndParam(end), eOk);
    EXPECT_EQ(end, row.endParam);
    ZaGePoint3d pt;
    EXPECT_EQ(p->getPointAtParam(row.param, pt), row.pointResult);
    // The point is compared only after success; on failure its content is not part of the check.
    if (row.pointResult == eOk) {
      EXPECT_PT_NEAR(pt, row.point, 1e-12);
    }
  }
  auto open = poly3d({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  double d = 0, t = 0;
  // Distance 2 is the whole first side, 1, plus half of the second, 0.5 * 2. The next query runs
  // the same pair backwards.
  EXPECT_EQ(open->getDistAtParam(1.5, d), eOk);
  EXPECT_DOUBLE_EQ(d, 2.0);
  EXPECT_EQ(open->getParamAtDist(2, t), eOk);
  EXPECT_DOUBLE_EQ(t, 1.5);
  EXPECT_EQ(open->getParamAtPoint(ZaGePoint3d(1, 2, 0), t), eOk);
  EXPECT_DOUBLE_EQ(t, 2.0);
  ZaGeVector3d v;
  // The derivative is the full segment vector, not a unit vector, so its length is the side's
  // length, 2.
  EXPECT_EQ(open->getFirstDeriv(1.5, v), eOk);
  EXPECT_EQ(v, ZaGeVector3d(0, 2, 0));
  // No segment starts at the end parameter, so the last segment supplies the derivative there.
  EXPECT_EQ(open->getFirstDeriv(2, v), eOk);
  EXPECT_EQ(v, ZaGeVector3d(0, 2, 0));
  auto closed = poly3d({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, true);
  // The end parameter of the closed shape takes in the closing side.
  EXPECT_EQ(closed->getDistAtParam(3, d), eOk);
  EXPECT_NEAR(d, perimeter, 1e-12);

  // Without vertices each query still returns an error instead of a value, but the codes differ
  // between queries, and callers may tell them apart.
  auto empty = makeEnt<ZaDb3dPolyline>();
  ZaGePoint3d pt;
  EXPECT_EQ(empty->getPointAtParam(0, pt), eInvalidInput);
  EXPECT_EQ(empty->getParamAtPoint(pt, t), eNullExtents);
  EXPECT_EQ(empty->getFirstDeriv(0, v), eNullExtents);
  EXPECT_EQ(empty->getDistAtParam(0, d), eDegenerateGeometry);
  EXPECT_EQ(empty->getParamAtDist(0, t), eDegenerateGeometry);
  ZaArray<ZaRxObjectPtr> pieces;
  EXPECT_EQ(empty->explode(pieces), eDegenerateGeometry);
}

// A spline-fit polyline is measured and drawn along its fit vertices; the
// frame is drawn only when there is no curve.
TEST(ZaDb3dPolyline, SplineFitChainDrawAndExplode) {
  Poly3dFixture f;
  auto p = makeEnt<ZaDb3dPolyline>();
  p->setPolyType(ZaDb::k3dCubicSplinePoly);
  appendTyped(p.get(), {0, 0, 0}, ZaDb::k3dControlVertex);
  // The fit vertices lie at y = 1 and the control vertices at y = 0, so every later result shows
  // which of the two chains was used.
  for (int i = 0; i < 5; ++i) appendTyped(p.get(), {double(i), 1, 0}, ZaDb::k3dFitVertex);
  appendTyped(p.get(), {4, 0, 0}, ZaDb::k3dControlVertex);
  EXPECT_EQ(p->polyType(), ZaDb::k3dCubicSplinePoly);
  double end = 0;
  p->getEndParam(end);
  // Five fit vertices make four segments; the two control vertices add nothing to the parameter
  // range.
  EXPECT_EQ(end, 4.0);
  ZaGePoint3d last;
  EXPECT_EQ(p->getEndPoint(last), eOk);
  EXPECT_EQ(last, ZaGePoint3d(4, 1, 0));
  GiDrawRecorder rec;
  rec.drawTop(p.get());
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  // rfind with position 0 tests only the start of the line, so whatever the recorder appends after
  // the points is ignored.
  EXPECT_EQ(rec.geometryLines()[0].rfind("polyline (0,1,0) (1,1,0) (2,1,0) (3,1,0) (4,1,0)", 0), 0u);
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(p->explode(pieces), eOk);
  // One piece for each of the four segments between fit vertices.
  EXPECT_EQ(pieces.length(), 4u);

  // With control vertices alone the frame itself is drawn, and being closed it repeats its first
  // point at the end.
  auto frameOnly = poly3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, ZaDb::k3dControlVertex);
  GiDrawRecorder frame;
  frame.drawTop(frameOnly.get());
  ASSERT_EQ(frame.geometryLines().size(), 1u);
  EXPECT_EQ(frame.geometryLines()[0].rfind("polyline (0,0,0) (1,0,0) (1,1,0) (0,0,0)", 0), 0u);

  // A lone vertex has no segment, yet explode succeeds and gives one line of zero length at that
  // vertex.
  auto single = poly3d({{2, 2, 2}});
  ZaArray<ZaRxObjectPtr> one;
  ASSERT_EQ(single->explode(one), eOk);
  ASSERT_EQ(one.length(), 1u);
  EXPECT_EQ(ZaDbLine::cast(one[0].get())->endPoint(), ZaGePoint3d(2, 2, 2));
  EXPECT_ZA_ERROR(p->setPolyType(ZaDb::Poly3dType(7)), eInvalidInput);
}

TEST(ZaDb3dPolyline, FilingFields) {
  Poly3dFixture f;
  // DWG: spline flags 3 give the quadratic type, bit 4 joins the flags.
  ZaBinaryData data;
  FileStream w;
  w.version = ZaDb::kDHL_1015;
  w.openW(data);
  auto blank = makeEnt<ZaDb3dPolyline>();
  // The qualified call writes only the entity part, bypassing the polyline's own override, so that
  // the following bytes can be chosen by hand.
  blank->ZaDbEntity::dwgOutFields(&w);
  // These two bytes must come in this order, between the entity part and the container part,
  // because dwgInFields reads them there: 3 ends up as the quadratic type and 1 as closed.
  w.wrUInt8(3);
  w.wrUInt8(1);
  // Again a qualified call, this time on the implementation's container base, which supplies the
  // rest of the record without the polyline's fields.
  static_cast<ZaDb3dPolylineImpl*>(ZaDbSystemInternals::getImpl(blank.get()))
      ->ZaEntitySeqEndContainer::dwgOutFields(&w);
  w.close();
  FileStream r;
  r.version = ZaDb::kDHL_1015;
  r.openR(&data);
  auto p = makeEnt<ZaDb3dPolyline>();
  ASSERT_EQ(p->dwgInFields(&r), eOk);
  EXPECT_EQ(p->polyType(), ZaDb::k3dQuadSplinePoly);
  EXPECT_TRUE(p->isClosed());
  auto back = makeEnt<ZaDb3dPolyline>();
  // Sends the type through the polyline's own writer as well, since the first record was put
  // together by hand.
  streamRoundTrip(p.get(), back.get(), ZaDb::kDHL_1015);
  EXPECT_EQ(back->polyType(), ZaDb::k3dQuadSplinePoly);

  // DXF: group 70 keeps bit 8; a simple open polyline writes 66, 10, 70.
  TestDxfFiler in;
  // The subclass marker goes ahead of the groups that belong to the class.
  in.add(100).setString(ZaDb3dPolyline::desc()->name());
  in.add(70).setInt16(8);
  auto q = makeEnt<ZaDb3dPolyline>();
  ASSERT_EQ(q->dxfInFields(&in), eOk);
  TestDxfFiler out;
  q->dxfOutFields(&out);
  std::vector<int> codes;
  bool after = false;
  for (const auto& rb : out.items) {
    if (after) codes.push_back(rb->restype());
    after |= rb->restype() == 100 && rb->getString() == ZaDb3dPolyline::desc()->name();
  }
  EXPECT_EQ(codes, (std::vector<int>{66, 10, 70}));
  EXPECT_EQ(groupOf(out, 70)->getInt16(), 8);
  TestDxfFiler bag;
  bag.type = ZaDb::kBagFiler;
  q->dxfOutFields(&bag);
  // A bag filer also receives the groups that the ordinary output above left out after the marker.
  for (int code : {40, 41, 210, 71, 72, 73, 74, 75}) EXPECT_NE(groupOf(bag, code), nullptr) << code;
}

/// The vertex positions of each piece, as text.
std::vector<std::string> piecesOf(const ZaArray<ZaRxObjectPtr>& pieces) {
  std::vector<std::string> out;
  for (const ZaRxObjectPtr& o : pieces) {
    ZaSmartPtr<ZaDb3dPolyline> p = ZaDb3dPolyline::cast(o.get());
    std::string text;
    for (auto it = p->vertexIterator(); !it->done(); it->step()) {
      const ZaGePoint3d q = ZaDb3dPolylineVertex::cast(it->entity().get())->position();
      char buf[64];
      // %g drops trailing zeros, so 0.5 prints as 0.5 and 1 as 1, which keeps the expected strings
      // short.
      std::snprintf(buf, sizeof buf, "(%g,%g,%g)", q.x, q.y, q.z);
      text += buf;
    }
    out.push_back(text);
  }
  return out;
}

// Splitting (0,0,0), (1,0,0), (2,0,0) at parameters and points, and a
// closed square at a point of its closing side.
TEST(ZaDb3dPolyline, SplitAtParametersAndPoints) {
  Poly3dFixture f;
  auto p = poly3d({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // Neighbouring pieces share the split point: it ends one and starts the next. Splitting at 0
  // gives a single whole piece, not an extra one of zero length.
  struct Row {
    std::vector<double> params;
    std::vector<std::string> pieces;
  } rows[] = {
      {{1}, {"(0,0,0)(1,0,0)", "(1,0,0)(2,0,0)"}},
      {{0.5}, {"(0,0,0)(0.5,0,0)", "(0.5,0,0)(1,0,0)(2,0,0)"}},
      {{0}, {"(0,0,0)(1,0,0)(2,0,0)"}},
      {{0.5, 1.5}, {"(0,0,0)(0.5,0,0)", "(0.5,0,0)(1,0,0)(1.5,0,0)", "(1.5,0,0)(2,0,0)"}},
  };
  for (const Row& row : rows) {
    // Gives every row its own number: 12, 11, 10 and 21 in the order of the table.
    SCOPED_TRACE(row.params.size() * 10 + row.params[0] * 2);
    ZaArray<double> params;
    for (double v : row.params) params.append(v);
    ZaArray<ZaRxObjectPtr> pieces;
    ASSERT_EQ(p->getSplitCurves(params, pieces), eOk);
    EXPECT_EQ(piecesOf(pieces), row.pieces);
  }
  ZaArray<ZaRxObjectPtr> pieces;
  // An empty parameter list is an error, not a request for the whole curve.
  EXPECT_EQ(p->getSplitCurves(ZaArray<double>(), pieces), eInvalidInput);
  // (5,5,5) is not on the curve and is passed over; (1.5,0,0) alone makes the cut, so two pieces
  // result.
  ASSERT_EQ(p->getSplitCurves(arrayOf<ZaGePoint3d>({{5, 5, 5}, {1.5, 0, 0}}), pieces), eOk);
  EXPECT_EQ(piecesOf(pieces), (std::vector<std::string>{"(0,0,0)(1,0,0)(1.5,0,0)", "(1.5,0,0)(2,0,0)"}));

  // The point is halfway along the side from (0,1,0) back to (0,0,0). The first piece starts at
  // vertex 0 and takes in all four corners; the second is only the remainder of the closing side.
  auto square = poly3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
  ZaArray<ZaRxObjectPtr> squarePieces;
  ASSERT_EQ(square->getSplitCurves(arrayOf<ZaGePoint3d>({{0, 0.5, 0}}), squarePieces), eOk);
  EXPECT_EQ(piecesOf(squarePieces),
            (std::vector<std::string>{"(0,0,0)(1,0,0)(1,1,0)(0,1,0)(0,0.5,0)", "(0,0.5,0)(0,0,0)"}));

  // Fit vertices rule out splitting, and the output array must stay empty after the refusal.
  auto fit = poly3d({{0, 0, 0}, {1, 0, 0}}, false, ZaDb::k3dFitVertex);
  ZaArray<ZaRxObjectPtr> none;
  EXPECT_EQ(fit->getSplitCurves(arrayOf<double>({0.5}), none), eIllegalEntityType);
  EXPECT_TRUE(none.isEmpty());
}

// Reversing swaps positions per vertex kind; the index of a vertex is its
// place in the chain.
TEST(ZaDb3dPolyline, ReverseAndVertexIndex) {
  Poly3dFixture f;
  // With an odd count the middle vertex keeps its position, 3, and the pairs around it change
  // places.
  auto p = poly3d({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
  ASSERT_EQ(p->reverseCurve(), eOk);
  std::vector<double> xs;
  for (auto it = p->vertexIterator(); !it->done(); it->step())
    xs.push_back(ZaDb3dPolylineVertex::cast(it->entity().get())->position().x);
  EXPECT_EQ(xs, (std::vector<double>{5, 4, 3, 2, 1}));

  auto mixed = makeEnt<ZaDb3dPolyline>();
  // The control positions 0 and 3 trade places with each other, and so do the fit positions 1 and
  // 2, so no position moves to a vertex of the other kind.
  appendTyped(mixed.get(), {0, 0, 0}, ZaDb::k3dControlVertex);
  appendTyped(mixed.get(), {1, 1, 0}, ZaDb::k3dFitVertex);
  appendTyped(mixed.get(), {2, 1, 0}, ZaDb::k3dFitVertex);
  ZaSmartPtr<ZaDb3dPolylineVertex> last(new ZaDb3dPolylineVertex(ZaGePoint3d(3, 0, 0)), kZaRxObjAttach);
  last->setVertexType(ZaDb::k3dControlVertex);
  mixed->appendVertex(last.get());
  ASSERT_EQ(mixed->reverseCurve(), eOk);
  std::vector<double> mixedXs;
  for (auto it = mixed->vertexIterator(); !it->done(); it->step())
    mixedXs.push_back(ZaDb3dPolylineVertex::cast(it->entity().get())->position().x);
  EXPECT_EQ(mixedXs, (std::vector<double>{3, 2, 1, 0}));
  // Only positions were exchanged, not vertex objects, so this one is still fourth in the chain,
  // index 3, although it now lies at the origin.
  EXPECT_EQ(mixed->findVertexIndex(last.get()), 3);
  // A vertex outside the chain also yields 0, the index of the first place, so the result alone
  // does not prove membership.
  ZaSmartPtr<ZaDb3dPolylineVertex> stranger(new ZaDb3dPolylineVertex, kZaRxObjAttach);
  EXPECT_EQ(mixed->findVertexIndex(stranger.get()), 0);
}

}  // namespace zatest_ZaDb3dPolylineTest
