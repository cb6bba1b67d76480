// The hatch: loops, pattern placement, DXF and DWG round trips, hostile
// records, areas and drawing. Areas and stroke lengths were computed once
// with python3-shapely (polygons with holes, lines cut by them).
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <limits>
#include <sstream>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatchGradient.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchPatternManager.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "database/object/ZaDxfCode.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace zatest_ZaDbHatchTest {

// Declared first in the tests that build hatches, so that, by reverse destruction order, the
// database and the class scope outlive the hatches made after it.
struct HatchFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
};

using Pts = ZaArray<ZaGePoint2d>;
using Dbl = ZaArray<double>;

// For a < b the corners run counter-clockwise from (a,a), and the closing point is not repeated.
// Tests rely on this order: vertex 1 is (b,a), which the transform test follows through its
// matrix.
Pts square(double a, double b) {
  return arrayOf<ZaGePoint2d>({ZaGePoint2d(a, a), ZaGePoint2d(b, a), ZaGePoint2d(b, b), ZaGePoint2d(a, b)});
}

// Gives the shape whose numbers recur below: 100 - 4 = 96 units of area and 4 + 4 = 8 vertices.
// The outer loop is a polyline and the hole is made of edges, so both storage forms of a loop are
// exercised. It takes a plain pointer so that it also serves a hatch not yet appended to a
// database.
void addSquareWithHole(ZaDbHatch* h) {
  h->appendLoop(ZaDbHatch::kPolyline | ZaDbHatch::kExternal, square(0, 10), Dbl());
  ZaArray<ZaGeCurve2d*> edges;
  const Pts p = square(2, 4);
  // The modulo closes the loop: for i = 3 the segment runs from (2,4) back to (2,2).
  for (unsigned i = 0; i < 4; ++i) edges.append(new ZaGeLineSeg2d(p[i], p[(i + 1) % 4]));
  // The hatch takes the curves over and empties the array on success, so nothing is deleted here.
  h->appendLoop(ZaDbHatch::kDefault, edges);
  // The seed lies inside the outer square and outside the hole, that is, in the filled part.
  h->appendSeedPoint(ZaGePoint2d(1, 1));
}

ZaSmartPtr<ZaDbHatch> squareWithHole() {
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  addSquareWithHole(h.get());
  return h;
}

/// Every kind of edge, a polyline loop with bulges, a gradient.
ZaSmartPtr<ZaDbHatch> everyKind() {
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  // The bulge belongs to the segment that starts at its vertex, so 0.5 bends the side from (10,0)
  // to (10,10). The arc's angle is 4·atan(0.5), about 106 degrees.
  h->appendLoop(ZaDbHatch::kPolyline, square(0, 10), arrayOf<double>({0.0, 0.5, 0.0, 0.0}));
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(1, 1), ZaGePoint2d(3, 1)));
  edges.append(new ZaGeCircArc2d(ZaGePoint2d(2, 1), 1.0, 0.0, kTestPi));
  edges.append(new ZaGeEllipArc2d(ZaGePoint2d(5, 5), ZaGeVector2d(1, 0), ZaGeVector2d(0, 1), 2, 1, 0, kTestPi));
  // A clamped cubic needs control points + degree + 1 knots: 4 + 3 + 1 = 8, with each end value
  // repeated four times.
  ZaGeKnotVector knots(8, std::array<double, 8>{0, 0, 0, 0, 1, 1, 1, 1}.data());
  ZaGePoint2dArray control;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(1, 2), ZaGePoint2d(2, 2), ZaGePoint2d(3, 0)})
    control.append(p);
  edges.append(new ZaGeNurbCurve2d(3, knots, control));
  // These edges leave gaps; the ellipse, for instance, starts at (7,5), where no other edge ends.
  // They are appended while the hatch still has a line pattern, because a solid hatch refuses
  // edges it cannot chain, and the gradient type set below makes it solid.
  h->appendLoop(ZaDbHatch::kDefault, edges);
  h->appendSeedPoint(ZaGePoint2d(5, 5));
  // Must precede the colours: setGradientColors gives eNotApplicable on a hatch that is not yet a
  // gradient object.
  h->setHatchObjectType(ZaDbHatch::kGradientObject);
  h->setGradientColors(arrayOf<ZaCmColor>({ZaCmColor(ZaCmEntityColor::kByACI), ZaCmColor(ZaCmEntityColor::kByACI)}),
                       arrayOf<double>({0.0, 1.0}));
  h->setGradient(ZaDbHatch::kPreDefinedGradient, L"LINEAR");
  return h;
}

/// A group as text: code and value.
std::string textOf(const ZaResBuf& rb) {
  // Doubles go through the stream's default precision of six significant digits, so two groups
  // that differ by less than that compare as equal.
  std::ostringstream s;
  s << rb.restype() << "=";
  switch (ZaDxfCode::_getType(rb.restype())) {
    case ZaDxfCode::kKindInt16: case ZaDxfCode::kKindInt32: s << rb.getInt32(); break;
    case ZaDxfCode::kKindReal: case ZaDxfCode::kKindAngle: s << rb.getDouble(); break;
    case ZaDxfCode::kKindPoint: s << rb.getPoint3d().x << "," << rb.getPoint3d().y << "," << rb.getPoint3d().z; break;
    // Each character is narrowed to char, which keeps ASCII text such as class and pattern names
    // readable in failure messages.
    case ZaDxfCode::kKindString: case ZaDxfCode::kKindName: for (const wchar_t* c = rb.getString().c_str(); *c; ++c) s << char(*c);
      break;
    // A group of another kind yields just its code and "=", so such groups are compared by
    // presence and position, not by value.
    default: break;
  }
  return s.str();
}

/// The groups of both hatches side by side from the first that differs.
void expectSameDxf(const ZaDbHatch* a, const ZaDbHatch* b);

// Writes into a new filer at each call, so it can be used on a hatch before or after a round trip
// without touching another filer's read position.
std::vector<std::string> dxfText(const ZaDbHatch* h) {
  TestDxfFiler out;
  h->dxfOutFields(&out);
  std::vector<std::string> text;
  for (const auto& rb : out.items) text.push_back(textOf(*rb));
  return text;
}

void expectSameDxf(const ZaDbHatch* a, const ZaDbHatch* b) {
  const std::vector<std::string> x = dxfText(a), y = dxfText(b);
  // A size mismatch does not end the check: the loop still runs over the common length, to name
  // the group where the two streams part.
  EXPECT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
    if (x[i] != y[i]) {
      ADD_FAILURE() << "group " << i << ": " << x[i] << " vs " << y[i];
      // Stops at the first difference, since one missing group shifts those after it and would
      // report them too.
      return;
    }
}

// Catches the fit tangents of a spline edge written as zero vectors (lost
// on the way through DXF).
TEST(ZaDbHatch, SplineEdgeKeepsItsFitTangents) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> a = makeEnt<ZaDbHatch>();
  ZaGePoint2dArray fit;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(2, 3), ZaGePoint2d(4, 0)}) fit.append(p);
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeNurbCurve2d(fit, ZaGeVector2d(1, 0), ZaGeVector2d(0, -1)));
  // Closes the loop from the last fit point (4,0) back to the first (0,0).
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(4, 0), ZaGePoint2d(0, 0)));
  a->appendLoop(ZaDbHatch::kDefault, edges);
  a->appendSeedPoint(ZaGePoint2d(2, 1));
  const std::vector<std::string> text = dxfText(a.get());
  std::size_t at = 0;
  while (at < text.size() && text[at].rfind("97=", 0) != 0) ++at;
  // The first 97 group is the count of fit points. Three points follow it at +1 to +3, then the
  // start tangent at +4 and the end tangent at +5. If no 97 is found, `at` equals the size and the
  // test ends here instead of reading past the end.
  ASSERT_LT(at + 5, text.size());
  // rfind with position 0 matches at the start of the text alone, so this is a prefix test, and
  // the z that textOf appends is ignored.
  EXPECT_EQ(text[at + 4].rfind("12=1,0", 0), 0u) << text[at + 4];
  EXPECT_EQ(text[at + 5].rfind("13=0,-1", 0), 0u) << text[at + 5];
  TestDxfFiler out;
  a->dxfOutFields(&out);
  rewind(out);
  ZaSmartPtr<ZaDbHatch> b = makeEnt<ZaDbHatch>();
  ASSERT_EQ(b->dxfInFields(&out), eOk);
  expectSameDxf(a.get(), b.get());
}

// Catches new pattern lines turned the wrong way (or not at all) under a
// rotated UCS: a UCS turned 30 degrees about Z gives -330 degrees, the
// world UCS nothing.
TEST(ZaDbHatch, UcsTurnsNewPatternLines) {
  const double c = std::cos(kTestPi / 6), s = std::sin(kTestPi / 6);
  // The X axis (cos 30, sin 30) points 30 degrees up, and 30 - 360 = -330 degrees is -11π/6. Plus
  // 30 degrees would be the same direction but fails here, so the choice of turn is fixed as well.
  EXPECT_NEAR(ZaDbHatchPattern::ucsAngle(ZaGeVector3d(c, s, 0), ZaGeVector3d(-s, c, 0)), -11 * kTestPi / 6, 1e-12);
  EXPECT_NEAR(ZaDbHatchPattern::ucsAngle(ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis), 0.0, 1e-15);
}

// Covers the rules at the edge of the loop interface: what is normalised on the way in, which
// calls are refused, and who owns the curves after a refusal.
TEST(ZaDbHatch, LoopsAndTheirChecks) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  // Five points whose last repeats the first. The loop read back has four, so the closing
  // duplicate is dropped when the loop is stored.
  Pts closedBack = square(0, 1);
  closedBack.append(ZaGePoint2d(0, 0));
  h->appendLoop(ZaDbHatch::kPolyline, closedBack, Dbl());
  Pts v;
  Dbl b;
  std::int32_t type = 0;
  h->getLoopAt(0, type, v, b);
  EXPECT_EQ(v.length(), 4u);
  ZaArray<ZaGeCurve2d*> edges;
  // The two getLoopAt overloads are not interchangeable: a polyline loop cannot be read as edges.
  EXPECT_ZA_ERROR(h->getLoopAt(0, type, edges), eNotApplicable);

  // A clockwise arc measured from the Y axis. The hatch hands it back with the X axis as reference
  // vector, while its angles from the X axis stay the same.
  auto* cw = new ZaGeCircArc2d(ZaGePoint2d(0, 0), 1.0, 0.0, kTestPi / 2, ZaGeVector2d(0, 1), true);
  // Read before the append: the hatch takes the curve over, so `cw` must not be used afterwards.
  const double start = cw->startAngFromXAxis(), end = cw->endAngFromXAxis();
  edges.append(cw);
  // Curves cannot make a loop flagged as polyline. The refusal leaves the array as it was, which
  // is why the same edges can be appended next.
  EXPECT_ZA_ERROR(h->appendLoop(ZaDbHatch::kPolyline, edges), eNotApplicable);
  EXPECT_EQ(edges.length(), 1u);  // still the caller's
  h->appendLoop(ZaDbHatch::kDefault, edges);
  EXPECT_TRUE(edges.isEmpty());
  h->getLoopAt(1, type, edges);
  const auto* arc = static_cast<const ZaGeCircArc2d*>(edges[0]);
  EXPECT_EQ(arc->refVec(), ZaGeVector2d::kXAxis);
  EXPECT_NEAR(arc->startAngFromXAxis(), start, 1e-12);
  EXPECT_NEAR(arc->endAngFromXAxis(), end, 1e-12);

  // Two loops exist at this point, so 3 is out of range, while an index equal to the count, 2, is
  // accepted and puts the loop at the end.
  EXPECT_ZA_ERROR(h->insertLoopAt(3, ZaDbHatch::kPolyline, square(0, 1), Dbl()), eInvalidIndex);
  h->insertLoopAt(2, ZaDbHatch::kPolyline, square(0, 1), Dbl());
  EXPECT_EQ(h->numLoops(), 3);
  EXPECT_ZA_ERROR(h->removeSeedPointAt(0), eNotApplicable);
  // Changing the object type rewrites the pattern too: the hatch becomes solid with the predefined
  // name SOLID.
  h->setHatchObjectType(ZaDbHatch::kGradientObject);
  EXPECT_TRUE(h->isSolidFill());
  EXPECT_EQ(h->patternType(), ZaDbHatch::kPreDefined);
  EXPECT_EQ(h->patternName(), ZaString(L"SOLID"));
}

// Contrasts the placed lines, which carry scale and angle, with the bare definition, and checks
// how suffixes in a pattern name set the island style.
TEST(ZaDbHatch, PatternPlacementAndNames) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPatternScale(2.0);
  h->setPatternAngle(kTestPi / 4);
  h->setPatternDouble(true);
  const ZaArray<ZaHatchPatternLine> lines = h->getRawPattern();
  // The double pattern adds a second line family at a right angle to the first: 45 and 45 + 90 =
  // 135 degrees.
  ASSERT_EQ(lines.length(), 2u);
  EXPECT_NEAR(lines[0].m_dLineAngle, kTestPi / 4, 1e-12);
  EXPECT_NEAR(lines[1].m_dLineAngle, 3 * kTestPi / 4, 1e-12);
  const ZaGeVector2d off(lines[0].m_patternOffset.x, lines[0].m_patternOffset.y);
  // The spacing 1 times the scale 2 gives an offset 2 long. The dot product with (1,1) being zero
  // shows that it turned with the line and still stands square to it.
  EXPECT_NEAR(off.length(), 2.0, 1e-12);
  EXPECT_NEAR(off.dotProduct(ZaGeVector2d(1, 1)), 0.0, 1e-12);
  // getPattern gives the lines before placement, so spacing 1 and angle 0 are back although scale
  // and angle are still set.
  const ZaArray<ZaHatchPatternLine> definition = h->getPattern();
  EXPECT_NEAR(definition[0].m_patternOffset.y, 1.0, 1e-12);
  EXPECT_NEAR(definition[0].m_dLineAngle, 0.0, 1e-12);

  // The name of the solid fill is refused for a user-defined pattern, and in lower case as well.
  EXPECT_ZA_ERROR(h->setPattern(ZaDbHatch::kUserDefined, L"solid"), eInvalidInput);
  // The suffix "_O" selects the outer style and is cut from the stored name. A solid fill also
  // drops the pattern lines; `lines`, fetched earlier, still has them for the call below.
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID,_O");
  EXPECT_TRUE(h->isSolidFill());
  EXPECT_EQ(h->patternName(), ZaString(L"SOLID"));
  EXPECT_EQ(h->hatchStyle(), ZaDbHatch::kOuter);
  EXPECT_TRUE(h->getRawPattern().isEmpty());
  h->setRawPattern(ZaDbHatch::kPreDefined, L"ANSI31,_I", 0.0, 1.0, lines);
  // Unlike setPattern, setRawPattern keeps the suffix in the name, yet it still takes the style
  // from it.
  EXPECT_EQ(h->patternName(), ZaString(L"ANSI31,_I"));
  EXPECT_EQ(h->hatchStyle(), ZaDbHatch::kIgnore);
}

// Writes, reads back and compares the groups of two hatches: a gradient, which is solid, and a
// line pattern. Between them the gradient groups and the pattern groups are each seen present in
// one and absent in the other.
TEST(ZaDbHatch, DxfRoundTripKeepsEveryItem) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> a = everyKind();
  TestDxfFiler out;
  a->dxfOutFields(&out);
  EXPECT_TRUE(groupOf(out, 450) != nullptr);
  EXPECT_TRUE(groupOf(out, 52) == nullptr);  // solid: no pattern groups
  rewind(out);
  ZaSmartPtr<ZaDbHatch> b = makeEnt<ZaDbHatch>();
  ASSERT_EQ(b->dxfInFields(&out), eOk);
  expectSameDxf(a.get(), b.get());
  EXPECT_EQ(b->numLoops(), 2);
  EXPECT_TRUE(b->isGradient());
  EXPECT_EQ(b->gradientName(), ZaString(L"LINEAR"));

  ZaSmartPtr<ZaDbHatch> p = squareWithHole();
  TestDxfFiler pout;
  p->dxfOutFields(&pout);
  EXPECT_TRUE(groupOf(pout, 450) == nullptr);  // a pattern hatch has no gradient groups
  rewind(pout);
  ZaSmartPtr<ZaDbHatch> q = makeEnt<ZaDbHatch>();
  ASSERT_EQ(q->dxfInFields(&pout), eOk);
  expectSameDxf(p.get(), q.get());
}

// Sends hatches through the DWG stream of three versions, then checks what happens to the seed
// points of an associative hatch.
TEST(ZaDbHatch, DwgRoundTripInBothVersions) {
  HatchFixture f;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    ZaSmartPtr<ZaDbHatch> a = everyKind(), b = makeEnt<ZaDbHatch>();
    streamRoundTrip(a.get(), b.get(), version);
    EXPECT_EQ(b->numLoops(), 2);
    EXPECT_EQ(b->isGradient(), version > ZaDb::kDHL_1015);  // R2000 has no gradient block
    // Without a gradient block the R2000 copy writes other groups than its source, so for that
    // version just the loop count and the missing gradient are checked.
    if (version > ZaDb::kDHL_1015) expectSameDxf(a.get(), b.get());
  }
  ZaSmartPtr<ZaDbHatch> a = squareWithHole(), b = makeEnt<ZaDbHatch>();
  streamRoundTrip(a.get(), b.get(), ZaDb::kDHL_1800);
  a->removeSeedPointAt(0);
  // `b` still holds the seed (1,1) of the first trip. Finding a single seed at the origin
  // afterwards shows that reading replaces the old seeds and does not add to them.
  streamRoundTrip(a.get(), b.get(), ZaDb::kDHL_1800);
  EXPECT_EQ(b->numSeedPoints(), 1);  // associative without seeds gets (0,0)
  EXPECT_EQ(b->getSeedPointAt(0), ZaGePoint2d::kOrigin);
}

/// A hatch record's groups, typed by their codes.
void add(TestDxfFiler& f, int code, double v) {
  // The tables give each value as a double. It is stored here in the type its group code calls
  // for, so the record looks to the reader like one from a real file.
  switch (ZaDxfCode::_getType(code)) {
    case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(v)); break;
    case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(v)); break;
    default: f.add(code).setDouble(v); break;
  }
}
void addPoint(TestDxfFiler& f, int code, double x, double y) { f.add(code).setPoint2d(ZaGePoint2d(x, y)); }

// Feeds malformed records to the reader and fixes both the result code and what is kept. An error
// does not roll back: a loop whose later edge is bad, or whose input ends early, stays with the
// edges read so far.
TEST(ZaDbHatch, HostileDxfRecords) {
  HatchFixture f;
  // In the spline row, degree 3 with 4 control points needs 8 knots but 1 is given, so the edge is
  // dropped. Its groups are still consumed up to the two final 97 groups, the fit count and the
  // source count, and the record ends with eOk.
  struct Row {
    const char* name;
    std::vector<std::pair<int, double>> groups;
    ZaResult result;
    int loops, edges;
  } rows[] = {
      {"edge type 0 dropped", {{91, 1}, {92, 0}, {93, 2}, {72, 0}, {72, 1}, {10, 0}, {11, 0}, {97, 0}}, eOk, 1, 1},
      {"bad edge code", {{91, 1}, {92, 0}, {93, 2}, {72, 1}, {10, 0}, {11, 0}, {72, 9}}, eInvalidGroupCode, 1, 1},
      {"negative source count", {{91, 1}, {92, 0}, {93, 0}, {97, -2}}, eOk, 1, 0},
      {"huge edge count cut short", {{91, 1}, {92, 0}, {93, 2000000000}, {72, 1}, {10, 0}, {11, 0}}, eInvalidInput, 1, 1},
      {"negative pattern count", {{78, -3}}, eInvalidInput, 0, 0},
      {"spline with too few knots", {{91, 1}, {92, 0}, {93, 1}, {72, 4}, {94, 3}, {73, 0}, {74, 0}, {95, 1},
                                     {96, 4}, {40, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {97, 0}, {97, 0}}, eOk, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDxfFiler in;
    in.add(100).setString(ZaDbFileLiterals::kHatchClassName);
    for (auto [code, v] : row.groups) {
      // Codes 10 and 11 carry points. The table value is x and y is fixed at 1, so the line edges
      // run from (0,1) to (0,1); such a line of no length still counts as an edge.
      if (code == 10 || code == 11) addPoint(in, code, v, 1.0);
      else add(in, code, v);
    }
    ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
    ZaResult result = eOk;
    // A failure may come back as a return value or as a thrown ZaError. Both end up in `result`,
    // so one table column covers the two.
    try {
      result = h->dxfInFields(&in);
    } catch (const ZaError& e) {
      result = e.code();
    }
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(h->numLoops(), row.loops);
    // The negative pattern count fails before any loop is read, so there is no loop 0 to fetch.
    if (row.loops == 0) continue;
    ZaArray<ZaGeCurve2d*> edges;
    std::int32_t type = 0;
    h->getLoopAt(0, type, edges);
    EXPECT_EQ(int(edges.length()), row.edges);
  }
}

// Three nested squares with areas 100, 36 and 4. Normal style alternates: 100 - 36 + 4 = 68. Outer
// stops at the first island: 100 - 36 = 64. Ignore fills the whole 100.
TEST(ZaDbHatch, AreaByIslandStyle) {
  HatchFixture f;
  struct Row {
    const char* name;
    ZaDbHatch::HatchStyle style;
    double area;  // shapely
  } rows[] = {{"normal", ZaDbHatch::kNormal, 68.0}, {"outer", ZaDbHatch::kOuter, 64.0}, {"ignore", ZaDbHatch::kIgnore, 100.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
    // The innermost square goes in first, then the outermost, then the middle one, so the nesting
    // has to come from the geometry and not from the order of the loops.
    for (double a : {4.0, 0.0, 2.0}) h->appendLoop(ZaDbHatch::kPolyline, square(a, 10 - a), Dbl());
    h->setHatchStyle(row.style);
    double area = 0.0;
    ASSERT_EQ(h->getArea(area), eOk);
    EXPECT_NEAR(area, row.area, 1e-9);
  }
  ZaSmartPtr<ZaDbHatch> disc = makeEnt<ZaDbHatch>();
  // A full circle as two bulged segments, and a half disc of edges.
  disc->appendLoop(ZaDbHatch::kPolyline, arrayOf<ZaGePoint2d>({ZaGePoint2d(5, 0), ZaGePoint2d(-5, 0)}),
                   arrayOf<double>({1.0, 1.0}));
  double area = 0.0;
  ASSERT_EQ(disc->getArea(area), eOk);
  // A bulge of 1 is a half circle, so the two segments make a full circle of radius 5. The
  // expected value lies just under 25π, as a polygon's does, and the wide tolerance leaves room
  // for arcs replaced by chords.
  EXPECT_NEAR(area, 78.539814414622, 1e-3);
  ZaSmartPtr<ZaDbHatch> half = makeEnt<ZaDbHatch>();
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)));
  // The arc runs from (10,0) over the top to (0,0), which closes the loop with the line below it.
  // The area is about 12.5π.
  edges.append(new ZaGeCircArc2d(ZaGePoint2d(5, 0), 5.0, 0.0, kTestPi));
  half->appendLoop(ZaDbHatch::kDefault, edges);
  ASSERT_EQ(half->getArea(area), eOk);
  EXPECT_NEAR(area, 39.269908008381506, 1e-3);
}

// Drawing and measuring treat bad loops differently: drawing leaves them out and goes on, while
// getArea refuses the whole hatch.
TEST(ZaDbHatch, HostileLoopsAreSkipped) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = squareWithHole();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One coordinate that is not a number spoils the whole loop, not just its own vertex.
  h->appendLoop(ZaDbHatch::kPolyline, arrayOf<ZaGePoint2d>({ZaGePoint2d(0, 0), ZaGePoint2d(nan, 1), ZaGePoint2d(1, 1)}),
                Dbl());
  // Two equal points enclose nothing. With this loop the hatch holds four, of which flatten
  // returns the two good ones.
  h->appendLoop(ZaDbHatch::kPolyline, arrayOf<ZaGePoint2d>({ZaGePoint2d(3, 3), ZaGePoint2d(3, 3)}), Dbl());
  std::vector<ZaDbHatchRings::Ring> rings = ZaDbHatchRings::flatten(*static_cast<ZaDbHatchImpl*>(
                                                                        ZaDbSystemInternals::getImpl(h.get())),
                                                                    0.01);
  EXPECT_EQ(rings.size(), 2u);
  double area = 0.0;
  EXPECT_EQ(h->getArea(area), eInvalidInput);
  GiDrawRecorder rec;
  rec.drawTop(h.get());  // draws the two good loops
  EXPECT_FALSE(rec.geometryLines().empty());
}

// Follows one shape through its ways of drawing: solid shell, strokes as polylines, strokes in a
// fill object over a background, and outlines for extents. Later steps reuse `pattern` and `solid`
// from the earlier ones, so their order matters.
TEST(ZaDbHatch, DrawsShellsAndStrokes) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> solid = squareWithHole();
  solid->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  GiDrawRecorder rec;
  rec.drawTop(solid.get());
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  // A face list gives a count and then that many indices per contour: (1 + 4) for the square and
  // (1 + 4) for the hole make 10.
  EXPECT_EQ(rec.geometryLines()[0].rfind("shell vertices=8 faceList=10", 0), 0u) << rec.geometryLines()[0];

  ZaSmartPtr<ZaDbHatch> pattern = squareWithHole();
  ZaHatchPatternLine line;
  // Base 0.5 and spacing 1 put ten horizontal lines at y = 0.5 to 9.5. Those at 2.5 and 3.5 meet
  // the hole and split in two, so there are 8 + 4 = 12 pieces, 8·10 + 2·8 = 96 units long.
  line.m_basePoint = {0.0, 0.5};
  line.m_patternOffset = {0.0, 1.0};
  pattern->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
  GiDrawRecorder strokes;
  strokes.traits.setSectionable(true);  // strokes as polylines
  strokes.drawTop(pattern.get());
  const std::vector<std::string> lines = strokes.geometryLines();
  ASSERT_EQ(lines.size(), 12u);  // shapely: 12 pieces, 96 units long
  // Swept from the top: the full lines above the hole, then beside the
  // hole each side's two pieces in turn.
  EXPECT_EQ(lines[0].rfind("polyline (0,9.5,0) (10,9.5,0)", 0), 0u) << lines[0];
  // Indices 0 to 5 are the full lines from 9.5 down to 4.5. Then come the left pieces at 3.5 and
  // 2.5 (6 and 7), the right pieces at 3.5 and 2.5 (8 and 9), and the lines at 1.5 and 0.5.
  EXPECT_EQ(lines[7].rfind("polyline (0,2.5,0) (2,2.5,0)", 0), 0u) << lines[7];
  EXPECT_EQ(lines[9].rfind("polyline (4,2.5,0) (10,2.5,0)", 0), 0u) << lines[9];

  ZaSmartPtr<ZaDbHatch> fresh = squareWithHole();  // queried before any drawing
  fresh->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
  // The count evaluates the strokes by itself, and they come in the same order as the drawn
  // polylines: index 9 is the right piece at 2.5 in both.
  ASSERT_EQ(fresh->numHatchLines(), 12);
  ZaGePoint2d a, b;
  fresh->getHatchLineDataAt(9, a, b);
  EXPECT_EQ(a, ZaGePoint2d(4, 2.5));
  EXPECT_EQ(b, ZaGePoint2d(10, 2.5));
  EXPECT_ZA_ERROR(fresh->getHatchLineDataAt(12, a, b), eInvalidIndex);
  fresh->setLineGenerationEnabled(false);
  // Needed after the switch above: the 12 strokes are already cached, and the count is taken once
  // the cache is empty and nothing may be generated again.
  fresh->setHatchStyle(ZaDbHatch::kNormal);  // empties the cache
  EXPECT_EQ(fresh->numHatchLines(), 0);
  EXPECT_EQ(solid->numHatchLines(), 0);

  EXPECT_EQ(pattern->backgroundColor().colorMethod(), ZaCmEntityColor::kNone);
  ZaCmColor background;
  background.setRGB(10, 20, 30);
  pattern->setBackgroundColor(background);
  EXPECT_EQ(pattern->backgroundColor().color(), background.color());
  GiDrawRecorder withBackground;
  // This recorder is not made sectionable, so the strokes arrive as one edge primitive and not as
  // polylines.
  withBackground.drawTop(pattern.get());
  const std::vector<std::string> bg = withBackground.geometryLines();
  // The background shell under the boundary edges that carry the cached
  // strokes in a fill object, in the entity's own colour again.
  ASSERT_EQ(bg.size(), 2u);
  EXPECT_EQ(bg[0].rfind("shell vertices=8 faceList=10", 0), 0u) << bg[0];
  EXPECT_NE(bg[0].find("c=rgb(10,20,30)"), std::string::npos) << bg[0];
  EXPECT_EQ(bg[1].rfind("edge n=", 0), 0u) << bg[1];
  EXPECT_EQ(bg[1].find("c=rgb(10,20,30)"), std::string::npos) << bg[1];

  GiDrawRecorder extents;
  // Set before drawing. In this mode just the two loop outlines come out, the square and then the
  // hole, with neither strokes nor the background shell set above.
  extents.regenType = kZaGiForExtents;
  extents.drawTop(pattern.get());
  ASSERT_EQ(extents.geometryLines().size(), 2u);
  EXPECT_EQ(extents.geometryLines()[1].rfind("polygon (2,2,0) (4,2,0) (4,4,0) (2,4,0)", 0), 0u);
}

// Patterns too dense to evaluate must fall back to one filled shell. Spacing 1e-6 over 10 units
// means ten million lines; dots 1e-7 apart mean a hundred million on each full line.
TEST(ZaDbHatch, DensityLimitStopsRunawayPatterns) {
  HatchFixture f;
  struct Row {
    const char* name;
    double offsetY;
    std::vector<double> dashes;
  } rows[] = {
      {"millions of strokes", 1e-6, {}},
      {"millions of dots", 1.0, {0.0, -1e-7}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbHatch> h = squareWithHole();
    ZaHatchPatternLine line;
    line.m_patternOffset = {0.0, row.offsetY};
    for (double d : row.dashes) line.m_dashes.append(d);
    h->setRawPattern(ZaDbHatch::kCustomDefined, L"X", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
    GiDrawRecorder rec;
    rec.traits.setSectionable(true);  // evaluated by the hatch itself
    rec.drawTop(h.get());
    ASSERT_EQ(rec.geometryLines().size(), 1u);  // drawn as a filled shell
    EXPECT_EQ(rec.geometryLines()[0].rfind("shell", 0), 0u);
  }
}

// Catches a pattern line with zero spacing swept (a hang): it draws
// nothing, as does any line whose offset runs along the line.
TEST(ZaDbHatch, ZeroSpacingDrawsNoStrokes) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = squareWithHole();
  // Left at its defaults: the offset is zero, so a sweep by that step would not move on from its
  // first line.
  ZaHatchPatternLine line;
  h->setRawPattern(ZaDbHatch::kCustomDefined, L"X", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
  GiDrawRecorder rec;
  rec.drawTop(h.get());
  for (const std::string& g : rec.geometryLines())  // its box as extents only
    EXPECT_TRUE(g.rfind("polyline", 0) != 0 && g.rfind("shell", 0) != 0) << g;
  EXPECT_EQ(h->numHatchLines(), 0);
}

// Catches a dash list whose period is zero walked dash by dash (a hang):
// dots with no room between them make a continuous line, one stroke per
// stretch inside the square with its hole.
TEST(ZaDbHatch, DashesThatNeverAdvanceDrawContinuousLines) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = squareWithHole();
  ZaHatchPatternLine line;
  line.m_basePoint = {0.0, 0.5};
  line.m_patternOffset = {0.0, 1.0};
  line.m_dashes.append(0.0);
  line.m_dashes.append(0.0);
  h->setRawPattern(ZaDbHatch::kCustomDefined, L"X", 0.0, 1.0, arrayOf<ZaHatchPatternLine>({line}));
  // Same base point and spacing as in DrawsShellsAndStrokes, hence the same 12 pieces.
  EXPECT_EQ(h->numHatchLines(), 12);
}

// Checks that one matrix reaches every part of the hatch: the plane takes the Z shift, the loops
// take the part within the plane, and the pattern takes scale and rotation.
TEST(ZaDbHatch, TransformMovesPlaneLoopsAndPattern) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = squareWithHole();
  // Sets the start for the scale check below (1 · 2 = 2) and leaves the hatch with the one pattern
  // line that the next line requires.
  h->setPatternScale(1.0);
  ASSERT_EQ(h->numPatternDefinitions(), 1);
  // The product applies from right to left: scale, turn, move. The square 0..10 grows to 0..20,
  // turns to x = -20..0 and y = 0..20, and moves to x = -19..1 and y = 2..22.
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3)) *
                         ZaGeMatrix3d::rotation(kTestPi / 2, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(2.0);
  ASSERT_EQ(h->transformBy(m), eOk);
  EXPECT_NEAR(h->elevation(), 3.0, 1e-12);
  ZaGeExtents3d box;
  ASSERT_EQ(h->getGeomExtents(box), eOk);
  EXPECT_PT_NEAR(box.minPoint(), ZaGePoint3d(-19, 2, 3), 1e-9);
  EXPECT_PT_NEAR(box.maxPoint(), ZaGePoint3d(1, 22, 3), 1e-9);
  EXPECT_NEAR(h->patternScale(), 2.0, 1e-12);
  EXPECT_NEAR(h->patternAngle(), kTestPi / 2, 1e-12);
  Pts v;
  Dbl b;
  std::int32_t type = 0;
  h->getLoopAt(0, type, v, b);
  EXPECT_NEAR(v[1].x, 1.0, 1e-9);   // (10,0) turned to (0,20), moved by (1,2)
  EXPECT_NEAR(v[1].y, 22.0, 1e-9);
  double area = 0.0;
  ASSERT_EQ(h->getArea(area), eOk);
  // Area grows with the square of the scale: 96 · 2² = 384.
  EXPECT_NEAR(area, 96.0 * 4, 1e-9);
}

}  // namespace zatest_ZaDbHatchTest

namespace zatest_ZaDbHatchPatternTest {
using zatest_ZaDbHatchTest::HatchFixture;

/// A host whose file search finds only the files it is given.
class PatHost : public ZaDbHostAppServices {
 public:
  // Maps the file name asked for, such as "MINE.pat", to the path of the file on disk. The lookup
  // is exact, so upper and lower case matter in the keys.
  std::map<std::wstring, std::wstring> files;
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override {
    auto it = files.find(name.c_str());
    return it == files.end() ? ZaString() : ZaString(it->second.c_str());
  }
};

// Walks the manager through its states in order: empty, built-in set loaded, custom files read,
// reset. The name lists depend on what earlier calls loaded, so the steps cannot be reordered.
TEST(ZaDbHatchPatternManager, BuiltInTablesCacheAndCustomFiles) {
  HatchFixture f;
  // Declared before the manager, which keeps a pointer to it, so that the host is destroyed after
  // the manager.
  ZaStaticRxObject<PatHost> host;
  ZaStaticRxObject<ZaHatchPatternManagerImpl> m;
  m.setApplicationService(&host);
  ZaArray<ZaString> names;
  // Listing does not load anything: it succeeds with no names until a pattern has been retrieved.
  ASSERT_EQ(m.retrievePatternList(ZaDbHatch::kPreDefined, 0, names), eOk);
  EXPECT_TRUE(names.isEmpty());
  ZaArray<ZaHatchPatternLine> lines;
  // Names match without regard to case. Asking for one pattern loads the whole built-in set, which
  // is why the list further down holds more than five names.
  ASSERT_EQ(m.retrievePattern(ZaDbHatch::kPreDefined, L"ansi31", 0, lines), eOk);
  ASSERT_EQ(lines.length(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].m_dLineAngle, 0.7853981633974483);
  EXPECT_DOUBLE_EQ(lines[0].m_patternOffset.y, 0.125);
  ASSERT_EQ(m.retrievePattern(ZaDbHatch::kPreDefined, L"ANSI31", 1, lines), eOk);
  // The third argument picks the table: 0 in inches, 1 in millimetres, and 0.125 · 25.4 = 3.175.
  EXPECT_DOUBLE_EQ(lines[0].m_patternOffset.y, 3.175);
  EXPECT_EQ(m.retrievePattern(ZaDbHatch::kPreDefined, L"NOSUCH", 0, lines), eHatchInvalidPatternName);
  EXPECT_EQ(m.retrievePattern(ZaDbHatch::kUserDefined, L"X", 0, lines), eInvalidInput);
  // The host knows no files yet, so the custom pattern fails at the file search and not at the
  // name.
  EXPECT_EQ(m.retrievePattern(ZaDbHatch::kCustomDefined, L"MINE", 0, lines), eFileNotFound);
  m.retrievePatternList(ZaDbHatch::kPreDefined, 0, names);
  EXPECT_GT(names.length(), 5u);

  const std::string path = testing::TempDir() + "zatest_mine.pat";
  // A data line has five numbers, then the dashes: the second line's seven numbers leave two, and
  // the comment after them is dropped. The stream is a temporary, closed at the end of this
  // statement, so the file is complete before it is read.
  std::ofstream(path) << "; my patterns\n*MINE, mine\n45, 0,0, 0,.125\n0, 0,0, .5,1, 1,-.5 ; seven numbers\n"
                      << "*EMPTY, no lines\n*OTHER, x\n0,0\n";
  host.files[L"MINE.pat"] = ZaString(path.c_str()).c_str();
  ASSERT_EQ(m.retrievePattern(ZaDbHatch::kCustomDefined, L"MINE", 0, lines), eOk);
  ASSERT_EQ(lines.length(), 2u);
  EXPECT_EQ(lines[1].m_dashes.length(), 2u);
  // A custom pattern is looked for in a file of its own name, so the same file is registered a
  // second time. A pattern with no lines is a success with an empty result, not an error.
  host.files[L"EMPTY.pat"] = host.files[L"MINE.pat"];
  ASSERT_EQ(m.retrievePattern(ZaDbHatch::kCustomDefined, L"EMPTY", 0, lines), eOk);
  EXPECT_TRUE(lines.isEmpty());
  // `names` still holds the built-in names from before. Finding it empty shows that the reset
  // dropped the cached patterns and that listing replaces the array's content.
  m.reset();
  m.retrievePatternList(ZaDbHatch::kCustomDefined, 0, names);
  EXPECT_TRUE(names.isEmpty());
}

// Fixes how the parser reacts to each kind of line. Four numbers, one too few, end the whole file,
// so B is not reached; a letter in a field ends just the current pattern, and B is still read. An
// indented header is not taken as one, and the data line after it does not count for A either.
TEST(ZaDbHatchPatternManager, PatTextLineKinds) {
  struct Row {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, unsigned>> patterns;  // name, line count
  } rows[] = {
      {"header and data", "*A, a\n45, 0,0, 0,.125\n", {{"A", 1}}},
      {"comments and bare lines skipped", "; c\n\n7\n*A,a ;x\n0,0,0,0,1\n", {{"A", 1}}},
      {"short data line ends the file", "*A,a\n0,0,0,1\n0,0,0,0,1\n*B,b\n0,0,0,0,1\n", {{"A", 0}}},
      {"letter field ends the pattern", "*A,a\n0,0,x,0,1\n*B,b\n0,0,0,0,1\n", {{"A", 0}, {"B", 1}}},
      {"indented header is no header", "*A,a\n0,0,0,0,1\n *B,b\n0,0,0,0,1\n", {{"A", 1}}},
      {"header after header", "*A,a\n*B,b\n0,0,0,0,1\n", {{"A", 0}, {"B", 1}}},
      {"first line not a header", "0,0,0,0,1\n*A,a\n0,0,0,0,1\n", {}},
      {"lines ended by CR alone", "*A,a\r0,0,0,0,1\r*B,b\r0,0,0,0,1\r0,0,0,0,2", {{"A", 1}, {"B", 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::pair<std::string, unsigned>> got;
    // The callback runs once per header that is read, including one without lines, and its order
    // is compared as well.
    zaDbHatchReadPatText(row.text, [&](const ZaString& n, const ZaArray<ZaHatchPatternLine>& l) {
      got.emplace_back(std::string(ZaAnsiString(n, CP_UTF_8).c_str()), l.length());
    });
    EXPECT_EQ(got, row.patterns);
  }
}

// Encodes by hand, so the test does not lean on the conversions it checks. U+00DC becomes C3 9C,
// and U+1D11E becomes F0 9D 84 9E.
std::string patUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

/// `text` in the encoding `kind` ("utf-16le" ...), after its byte-order
/// mark; "plain" gives the bytes of an ASCII text without one.
std::string patEncoded(const std::u32string& text, const std::string& kind) {
  std::string out;
  // Writes the low `width` bytes of one unit. With big the highest byte goes first, so 0xFEFF in
  // two bytes gives FE FF; otherwise FF FE.
  auto put = [&](std::uint32_t u, int width, bool big) {
    for (int k = 0; k < width; ++k) out.push_back(char((u >> (8 * (big ? width - 1 - k : k))) & 0xFF));
  };
  // The length is tested first because size() - 2 would wrap around for a shorter name.
  const bool big = kind.size() > 2 && kind.substr(kind.size() - 2) == "be";
  const int width = kind.rfind("utf-32", 0) == 0 ? 4 : 2;
  if (kind == "plain") {
    for (char32_t c : text) out.push_back(char(c));
    return out;
  }
  if (kind == "utf-8") return "\xEF\xBB\xBF" + patUtf8(text);
  // The mark goes through the same function as the text, so its byte order matches what follows.
  put(0xFEFF, width, big);
  for (char32_t c : text) {
    // A code point beyond 16 bits needs two UTF-16 units: U+1D11E less 0x10000 is 0xD11E, whose
    // upper and lower ten bits give D834 and DD1E. UTF-32 writes it as one unit.
    if (width == 2 && c >= 0x10000) {
      put(0xD800 + ((c - 0x10000) >> 10), 2, big);
      put(0xDC00 + ((c - 0x10000) & 0x3FF), 2, big);
    } else {
      put(std::uint32_t(c), width, big);
    }
  }
  return out;
}

// Catches ".pat" files read byte by byte whatever their byte-order mark:
// the names and numbers of UTF-16 and UTF-32 files come out of every other
// byte, and a name outside ASCII (or outside the 16-bit range) is lost.
TEST(ZaDbHatchPatternManager, PatFilesByTheirByteOrderMarks) {
  HatchFixture f;
  ZaStaticRxObject<PatHost> host;
  const struct Row {
    const char* kind;
    std::u32string name;
  } rows[] = {{"plain", U"GRUN"},          {"utf-8", U"GR\u00DCN"},       {"utf-16le", U"GR\u00DCN\U0001D11E"},
              {"utf-16be", U"GR\u00DCN"}, {"utf-32le", U"GR\U0001D11EN"}, {"utf-32be", U"GR\u00DCN"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // A new manager for each row, so that no pattern cached from an earlier encoding can answer
    // for this one.
    ZaStaticRxObject<ZaHatchPatternManagerImpl> m;
    m.setApplicationService(&host);
    const std::u32string text = U"; greens\r\n*" + row.name + U", green\r\n45, 0,0, 0,.125, .5,-.25\r\n";
    const std::string path = testing::TempDir() + "zatest_bom_" + row.kind + ".pat";
    // Binary mode keeps the bytes as encoded. In text mode some platforms would add a carriage
    // return before each 0x0A byte and break the wide encodings.
    std::ofstream(path, std::ios::binary) << patEncoded(text, row.kind);
    // The name as names reach the manager, through the text conversions.
    const ZaString name(patUtf8(row.name).c_str(), CP_UTF_8);
    host.files[std::wstring((name + L".pat").c_str())] = ZaString(path.c_str()).c_str();
    ZaArray<ZaHatchPatternLine> lines;
    ASSERT_EQ(m.retrievePattern(ZaDbHatch::kCustomDefined, name, 0, lines), eOk);
    ASSERT_EQ(lines.length(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].m_dLineAngle, 0.7853981633974483);
    EXPECT_DOUBLE_EQ(lines[0].m_patternOffset.y, 0.125);
    ASSERT_EQ(lines[0].m_dashes.length(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].m_dashes[1], -0.25);
  }
}

// Uses the manager shared by the whole process, through a hatch in a database, and has to put it
// back at the end for the tests that follow.
TEST(ZaDbHatchPatternManager, HatchInDatabaseTakesNamedPattern) {
  HatchFixture f;
  ZaStaticRxObject<PatHost> host;  // finds no file: the built-in set
  ZaHatchPatternManagerImpl::instance().setApplicationService(&host);
  // Clears what earlier tests may have loaded, so that ANSI31 is looked up through this host.
  ZaHatchPatternManagerImpl::instance().reset();
  auto* made = new ZaDbHatch;
  zatest_ZaDbHatchTest::addSquareWithHole(made);
  // The hatch is filled before it is appended. From here on it is reached through its id and a
  // pointer opened for writing.
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made);
  ZaSmartPtr<ZaDbHatch> h = f.write<ZaDbHatch>(id);
  h->setPattern(ZaDbHatch::kPreDefined, L"ANSI31");
  h->setPatternScale(2.0);
  EXPECT_EQ(h->numPatternDefinitions(), 1);
  double angle = 0, bx = 0, by = 0, ox = 0, oy = 0;
  ZaArray<double> dashes;
  h->getPatternDefinitionAt(0, angle, bx, by, ox, oy, dashes);
  EXPECT_NEAR(angle, 0.7853981633974483, 1e-15);
  EXPECT_NEAR(std::hypot(ox, oy), 0.25, 1e-12);  // English 0.125 at scale 2
  EXPECT_ZA_ERROR(h->setPattern(ZaDbHatch::kPreDefined, L"NOSUCH"), eHatchInvalidPatternName);
  // The refused name leaves the former pattern in place.
  EXPECT_EQ(h->patternName(), ZaString(L"ANSI31"));
  GiDrawRecorder filled;
  filled.drawTop(h.get());
  EXPECT_FALSE(filled.geometryLines().empty());
  // With the database's fill mode off the same hatch draws nothing at all, not even its outline.
  ZaDbDatabaseImpl::getImpl(f.db.get())->setFILLMODE(false);
  GiDrawRecorder unfilled;
  unfilled.drawTop(h.get());
  EXPECT_TRUE(unfilled.geometryLines().empty());
  // Lets go of the hatch before the shared manager loses its host.
  h = ZaSmartPtr<ZaDbHatch>();
  // The host is a local object. Without this line the shared manager would keep a pointer to it
  // after the test has ended.
  ZaHatchPatternManagerImpl::instance().setApplicationService(nullptr);
  ZaHatchPatternManagerImpl::instance().reset();
}

}  // namespace zatest_ZaDbHatchPatternTest

namespace zatest_ZaDbHatchAuditTest {
using zatest_ZaDbHatchTest::HatchFixture;

// Audits the same faulty hatch twice, first to report and then to repair, and finally a hatch
// whose one error is its missing pattern.
TEST(ZaDbHatchAudit, RepeatedVerticesMissingSourcesAndNoPattern) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  const ZaGePoint2d a(0, 0), b(5, 0), c(5, 5);
  h->appendLoop(ZaDbHatch::kPolyline, arrayOf<ZaGePoint2d>({a, a, b, c, c, c}),
                arrayOf<double>({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
  ZaAuditInfo reporting;
  // Without setFixErrors the audit just counts, so the hatch is still associative and the second
  // audit finds the same two errors.
  h->audit(&reporting);
  EXPECT_EQ(reporting.numErrors(), 2);  // associative without sources; repeated vertices
  EXPECT_TRUE(h->associative());
  ZaAuditInfo fixing;
  fixing.setFixErrors(true);
  h->audit(&fixing);
  EXPECT_EQ(fixing.numFixes(), 2);
  EXPECT_FALSE(h->associative());
  ZaArray<ZaGePoint2d> v;
  ZaArray<double> bulges;
  std::int32_t type = 0;
  h->getLoopAt(0, type, v, bulges);
  EXPECT_EQ(v, arrayOf<ZaGePoint2d>({a, b, c}));
  // Of each run of equal vertices the last bulge survives, because it belongs to the segment that
  // really leaves the point: 0.2 for a, 0.3 for b, 0.6 for c. The bulges before it sat on segments
  // of no length.
  EXPECT_EQ(bulges, arrayOf<double>({0.2, 0.3, 0.6}));

  ZaSmartPtr<ZaDbHatch> noPattern = makeEnt<ZaDbHatch>();  // a pattern hatch without lines
  // Clears the other possible error, associative without sources, so that the count of 1 stands
  // for the missing lines alone.
  noPattern->setAssociative(false);
  ZaAuditInfo found;
  noPattern->audit(&found);
  EXPECT_EQ(found.numErrors(), 1);
}

}  // namespace zatest_ZaDbHatchAuditTest

namespace zatest_ZaDbHatchGradientTest {
using zatest_ZaDbHatchTest::HatchFixture;

ZaCmColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ZaCmColor c;
  c.setRGB(r, g, b);
  return c;
}

// Goes from refused colours through the default and two-colour blends to the one-colour mode, in
// which a tint sets the second colour.
TEST(ZaDbHatchGradient, ColoursAndOneColourMode) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  const ZaArray<double> ends = arrayOf<double>({0.0, 1.0});
  EXPECT_ZA_ERROR(h->setGradientColors(arrayOf<ZaCmColor>({rgb(255, 0, 0), rgb(0, 0, 255)}), ends), eNotApplicable);
  h->setHatchObjectType(ZaDbHatch::kGradientObject);
  // The last value has to be 1; 0.9 is refused even though the values rise.
  EXPECT_ZA_ERROR(h->setGradientColors(arrayOf<ZaCmColor>({rgb(1, 0, 0), rgb(0, 0, 1)}), arrayOf<double>({0.0, 0.9})),
                  eInvalidInput);
  EXPECT_ZA_ERROR(h->setGradientColors(arrayOf<ZaCmColor>({rgb(1, 0, 0), rgb(0, 1, 0), rgb(0, 0, 1)}),
                                       arrayOf<double>({0.0, 0.5, 1.0})),
                  eNotImplementedYet);
  ZaCmColor c;
  // The refused calls above stored nothing, so the hatch still has no colours and the default
  // blend answers.
  h->evaluateGradientColorAt(0.0, c);
  EXPECT_EQ(c.blue(), 255);  // no colours: blue to white
  h->evaluateGradientColorAt(1.0, c);
  EXPECT_EQ(c.red(), 255);
  h->setGradientColors(arrayOf<ZaCmColor>({rgb(255, 0, 0), rgb(0, 0, 255)}), ends);
  h->evaluateGradientColorAt(0.5, c);
  // Halfway between red and blue each of the two channels is 127.5, which is rounded up to 128.
  EXPECT_EQ(std::vector<int>({c.red(), c.green(), c.blue()}), std::vector<int>({128, 0, 128}));
  EXPECT_ZA_ERROR(h->evaluateGradientColorAt(1.5, c), eInvalidInput);

  struct Row {
    double tint;
    std::vector<int> second;
  } rows[] = {{0.5, {255, 0, 0}}, {1.0, {255, 255, 255}}, {0.0, {0, 0, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tint);
    ASSERT_EQ(h->setShadeTintValueAndColor2(row.tint), eOk);
    ZaArray<ZaCmColor> colors;
    ZaArray<double> values;
    h->getGradientColors(colors, values);
    EXPECT_EQ(std::vector<int>({colors[1].red(), colors[1].green(), colors[1].blue()}), row.second);
  }
  EXPECT_EQ(h->setShadeTintValueAndColor2(1.5), eInvalidInput);
}

// Checks one channel of the HSL conversion with q = 0.8 and p = 0.2. The falling part is measured
// from 0.66666001..., slightly less than 2/3, so it starts at about 0.79998 and not 0.8, and at t
// = 0.666666 it has dropped a little below p. The exact comparison holds these values in place.
TEST(ZaDbHatchGradient, ChannelConversion) {
  const ZaExHSL<double> hsl;
  struct Row {
    double t, expected;
  } rows[] = {
      {0.0, 0.2},                                    // p
      {1.0 / 6.0, 0.8},                              // q from 1/6 on
      {0.4, 0.8},
      {0.5, 0.2 + 0.6 * (0.6666600108146667 - 0.5) * 6},
      {0.666666, 0.2 + 0.6 * (0.6666600108146667 - 0.666666) * 6},  // just beyond p
      {2.0 / 3.0, 0.2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.t);
    // Starts outside the range of results, so a call that leaves the channel unset is noticed.
    double channel = -1;
    hsl.toRGBSub(channel, 0.8, 0.2, row.t);
    EXPECT_DOUBLE_EQ(channel, row.expected);
  }
  double same = 0;
  // With q equal to p the colour is grey, and the value passes through unchanged whatever t is.
  hsl.toRGBSub(same, 0.3, 0.3, 0.7);
  EXPECT_EQ(same, 0.3);
}

}  // namespace zatest_ZaDbHatchGradientTest

namespace zatest_ZaDbHatchLoopOrderTest {
using zatest_ZaDbHatchTest::HatchFixture;

// Gives a new curve that belongs to the caller until a hatch accepts it.
ZaGeLineSeg2d* seg(double ax, double ay, double bx, double by) {
  return new ZaGeLineSeg2d(ZaGePoint2d(ax, ay), ZaGePoint2d(bx, by));
}

// A solid hatch needs closed boundaries, so its edges are sorted and turned into a chain when
// appended, or refused as a whole.
TEST(ZaDbHatchLoopOrder, SolidLoopsAreChainedOrRefused) {
  HatchFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  ZaArray<ZaGeCurve2d*> edges;
  // The triangle (0,0), (4,0), (0,3) given out of order and with one side backwards. The chain has
  // to become A, B, C with B turned to run from (4,0) to (0,3).
  edges.append(seg(0, 0, 4, 0));  // A
  edges.append(seg(0, 3, 0, 0));  // C
  edges.append(seg(0, 3, 4, 0));  // B, reversed
  h->appendLoop(ZaDbHatch::kExternal, edges);
  std::int32_t type = 0;
  // The append emptied `edges`, so the array can receive the stored loop.
  h->getLoopAt(0, type, edges);
  ASSERT_EQ(edges.length(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ZaGePoint2d end, next;
    edges[i]->hasEndPoint(end);
    edges[(i + 1) % 3]->hasStartPoint(next);
    EXPECT_EQ(end, next);
  }
  ZaGePoint2d second;
  // The check in the loop above would also pass for a chain running the other way round. This one
  // fixes the direction as that of the first edge, A.
  edges[1]->hasStartPoint(second);
  EXPECT_EQ(second, ZaGePoint2d(4, 0));

  ZaArray<ZaGeCurve2d*> open;
  open.append(seg(0, 0, 1, 0));
  open.append(seg(5, 5, 6, 6));
  // (1,0) and (5,5) do not meet, so no chain exists.
  EXPECT_ZA_ERROR(h->appendLoop(ZaDbHatch::kDefault, open), eInvalidInput);
  EXPECT_EQ(open.length(), 2u);  // still the caller's
  // The refused append left these curves with the caller, so they are deleted here.
  for (ZaGeCurve2d* c : open) delete c;
  // An ordered loop is taken as it comes, without chaining: even an empty list of edges is added,
  // which makes two loops with the triangle.
  h->appendOrderedLoop(ZaDbHatch::kDefault, edges = ZaArray<ZaGeCurve2d*>{});
  EXPECT_EQ(h->numLoops(), 2);

  ZaSmartPtr<ZaDbHatch> p = makeEnt<ZaDbHatch>();
  ZaArray<ZaGeCurve2d*> gap;
  gap.append(seg(0, 0, 1, 0));
  gap.append(seg(1, 0, 1, 1));
  // Accepted despite the gap, because this hatch has a line pattern and not a solid fill.
  p->appendLoop(ZaDbHatch::kDefault, gap);
  // The chain ends at (1,1) and not at its start (0,0), so the change to solid is refused as a
  // whole: the fill and the loop stay as they were.
  EXPECT_ZA_ERROR(p->setPattern(ZaDbHatch::kPreDefined, L"SOLID", ZaDbHatch::kCloseOnSolid), eInvalidInput);
  EXPECT_FALSE(p->isSolidFill());
  EXPECT_EQ(p->numLoops(), 1);
}

}  // namespace zatest_ZaDbHatchLoopOrderTest
