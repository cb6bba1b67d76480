// The line and curve elements: their classes, their records read from and
// written to bytes laid out by the test, the curve questions against the
// geometry library, shapes' fill and self-intersection, drawing through a
// recording geometry, and the change between the 2D and 3D forms.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/curves/ZaDgComplexStringsParser.h"
#include "dgn/elements/curves/ZaDgCurveElementPE.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "elements/curves/DgCurveFixtures.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgCurveElementsTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;

constexpr double kPi = 3.141592653589793;

using DgCurveElements = DgModuleTest;

// Builds the element through elementOf and narrows it to T. The local e lets go on return, so the
// smart pointer handed back has to hold its own reference. Most callers dereference the result at
// once, so the record must be one that reads as T; a record that becomes a proxy needs elementOf
// and isA instead.
template <class T>
ZaSmartPtr<T> made(const Bytes& record) {
  ZaDgElementPtr e = elementOf(record);
  return ZaSmartPtr<T>(T::cast(e.get()));
}

// Draws the element into a fresh recorder and returns one string per geometry call, in drawing
// order. The text from " {" on is cut off unless flags is set, so tests of shape alone do not
// depend on colours or draw flags.
std::vector<std::string> drawn(const ZaGiDrawable* d, bool flags = false) {
  GiDrawRecorder rec;
  rec.drawFlagsShown = flags;
  rec.drawTop(d);
  std::vector<std::string> out;
  // A line without " {" is kept whole, because find then gives npos and substr takes everything up
  // to the end.
  for (const std::string& l : rec.geometryLines()) out.push_back(flags ? l : l.substr(0, l.find(" {")));
  return out;
}

// Each class is checked from both sides: the object it creates must carry the row's type, subtype
// and dimension, and the class map must lead from that type and subtype back to the class. A new
// curve class needs a row here.
TEST_F(DgCurveElements, ClassesMakeTheirRecordsWithTypeDimensionAndKey) {
  struct Case {
    ZaRxClass* (*desc)();
    std::uint32_t type, subtype;
    // The dimension is listed apart from the subtype, though here they go together: subtype 1 for
    // the 3D forms, 0 for the 2D forms and for the two complex kinds.
    bool is3d;
  } cases[] = {
      {&ZaDgLine2d::desc, 3, 0, false},        {&ZaDgLine3d::desc, 3, 1, true},
      {&ZaDgLineString2d::desc, 4, 0, false},  {&ZaDgLineString3d::desc, 4, 1, true},
      {&ZaDgShape2d::desc, 6, 0, false},       {&ZaDgShape3d::desc, 6, 1, true},
      {&ZaDgCurve2d::desc, 11, 0, false},      {&ZaDgCurve3d::desc, 11, 1, true},
      {&ZaDgComplexString::desc, 12, 0, false}, {&ZaDgComplexShape::desc, 14, 0, false},
      {&ZaDgConic2d::desc, 13, 0, false},      {&ZaDgConic3d::desc, 13, 1, true},
      {&ZaDgEllipse2d::desc, 15, 0, false},    {&ZaDgEllipse3d::desc, 15, 1, true},
      {&ZaDgArc2d::desc, 16, 0, false},        {&ZaDgArc3d::desc, 16, 1, true},
      {&ZaDgPointString2d::desc, 22, 0, false}, {&ZaDgPointString3d::desc, 22, 1, true},
  };
  for (const Case& c : cases) {
    ZaRxClass* cls = c.desc();
    ASSERT_NE(cls, nullptr);
    // create gives a general object, so the cast comes first and the null check after it catches a
    // class that makes no object or one of another family.
    ZaDgElementPtr e = ZaDgElement::cast(cls->create());
    ASSERT_FALSE(e.isNull()) << ZaString(cls->name()).c_str();
    auto* record = static_cast<CDGElementGeneral*>(e->impl());
    EXPECT_EQ(e->getElementType(), c.type);
    EXPECT_EQ(e->getElementSubType(), c.subtype);
    // The type is read a second time from the stored header, since the element's answer alone
    // would not show a header left without its type.
    EXPECT_EQ(std::uint32_t(record->getElementHeader().header().type), c.type);
    EXPECT_EQ(record->Is3D(), c.is3d) << c.type;
    EXPECT_EQ(record->getElementHeader().GetClass(), 0u);
    // The lookup must end at the class the row began with, so two rows cannot share a type and
    // subtype pair.
    EXPECT_EQ(zaDgnClassMap()->findClass(std::uint16_t(c.type), std::uint8_t(c.subtype)), cls);
  }
  // The 2D multi-vertex records set bit 9 of the properties word; the 3D do not.
  auto props = [](ZaRxClass* cls) {
    // The element lives only inside the lambda, so the properties word is returned as a value and
    // nothing of the record is kept.
    ZaDgElementPtr e = ZaDgElement::cast(cls->create());
    return static_cast<CDGElementGeneral*>(e->impl())->getElementHeader().GetProperties();
  };
  EXPECT_TRUE(props(ZaDgShape2d::desc()) & 0x0200);
  EXPECT_FALSE(props(ZaDgShape3d::desc()) & 0x0200);
  // These bases are abstract: their pseudo constructors give null instead of an object.
  EXPECT_TRUE(ZaDgCurveElement2d::pseudoConstructor().isNull());
  EXPECT_TRUE(ZaDgMultiVertex3d::pseudoConstructor().isNull());
  EXPECT_TRUE(ZaDgComplexCurve::pseudoConstructor().isNull());
  // The complex kinds hang under the 3D curve class although their records are 2D in the table
  // above. Code that takes a 3D curve element can therefore meet a complex string, which has no 2D
  // conversion of its own.
  EXPECT_EQ(ZaDgComplexCurve::desc()->myParent(), ZaDgCurveElement3d::desc());
}

// Each kind's fields laid out as stored, read through its class and written
// back byte for byte.
TEST_F(DgCurveElements, RecordsReadTheirFieldsAndWriteBackByteForByte) {
  // The order of the rows matters: the field checks after the loop take row 2 as the 2D line
  // string and row 8 as the 2D arc. Add new rows at the end, or change those indices too.
  struct Case {
    const char* name;
    Bytes record;
    ZaRxClass* (*desc)();
  } cases[] = {
      {"line 2D", DgRecordBuilder(3, false).ds({1, 2, 3, 4}).bytes(), &ZaDgLine2d::desc},
      {"line 3D", DgRecordBuilder(3, true).ds({1, 2, 3, 4, 5, -0.0}).bytes(), &ZaDgLine3d::desc},
      {"line string 2D",
       DgRecordBuilder(4, false).i32(3).i32(77).ds({0, 0, 1, 1, 2, 0}).linkage(fillColorLinkage(4)).bytes(),
       &ZaDgLineString2d::desc},
      {"shape 3D", DgRecordBuilder(6, true).i32(4).i32(0).ds({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0}).bytes(),
       &ZaDgShape3d::desc},
      {"point string 2D", DgRecordBuilder(22, false).i32(1).i32(0).ds({5, 6, 1, 0, 0, 1}).bytes(),
       &ZaDgPointString2d::desc},
      {"point string 3D", DgRecordBuilder(22, true).i32(1).i32(0).ds({5, 6, 7, 1, 0, 0, 0}).bytes(),
       &ZaDgPointString3d::desc},
      {"ellipse 2D", DgRecordBuilder(15, false).ds({3, 2, 0.5, 10, 20}).bytes(), &ZaDgEllipse2d::desc},
      {"ellipse 3D", DgRecordBuilder(15, true).ds({3, 2, 1, 0, 0, 0, 10, 20, 30}).bytes(), &ZaDgEllipse3d::desc},
      {"arc 2D", DgRecordBuilder(16, false).ds({0.25, -1.5, 3, 3, 0.1, 4, 5}).bytes(), &ZaDgArc2d::desc},
      {"arc 3D", DgRecordBuilder(16, true).ds({0, kPi, 2, 2, 0.5, 0.5, 0.5, 0.5, 1, 2, 3}).bytes(),
       &ZaDgArc3d::desc},
      {"complex string", DgRecordBuilder(12, false, 2).i32(0x1234).bytes(), &ZaDgComplexString::desc},
      {"complex shape", DgRecordBuilder(14, false, 0).i32(0).bytes(), &ZaDgComplexShape::desc},
      // Bytes between the fields and the end of the fixed part stay.
      {"line with a tail", DgRecordBuilder(3, false).ds({1, 2, 3, 4}).i32(99).endFields().bytes(),
       &ZaDgLine2d::desc},
  };
  // The class is checked before the bytes, because a record kept whole under some other class
  // could also write back unchanged.
  for (const Case& c : cases) {
    ZaDgElementPtr e = elementOf(c.record);
    ASSERT_FALSE(e.isNull()) << c.name;
    EXPECT_EQ(e->isA(), c.desc()) << c.name;
    // Bytes are compared, not values, so the -0.0 in the 3D line must keep its sign bit, and the
    // reserved integer, the linkage and the tail must all come back at the same length.
    EXPECT_EQ(written(e.get()), c.record) << c.name;
  }
  // The 2D arc stores start, sweep, the two axes, the angle and then the origin: 0.25, -1.5, 3, 3,
  // 0.1, (4, 5). The distinct numbers show up any swap among the fields checked here.
  ZaSmartPtr<ZaDgArc2d> arc = made<ZaDgArc2d>(cases[8].record);
  EXPECT_EQ(arc->arc()->m_start, 0.25);
  EXPECT_EQ(arc->arc()->m_sweep, -1.5);
  EXPECT_EQ(arc->arc()->m_placement.angle, 0.1);
  EXPECT_EQ(arc->arc()->m_placement.origin, ZaGePoint3d(4, 5, 0));
  ZaSmartPtr<ZaDgLineString2d> ls = made<ZaDgLineString2d>(cases[2].record);
  // The integer after the vertex count is kept as read, here 77, so that writing can give it back.
  EXPECT_EQ(ls->vertexRecord()->reserved(), 77);
  EXPECT_EQ(ls->getVerticesCount(), 3u);
  // A 2D vertex is stored as x and y, and reads back with z = 0.
  EXPECT_EQ(ls->getVertexAt(1), ZaGePoint3d(1, 1, 0));
}

TEST_F(DgCurveElements, VertexCountsAreRepairedAndBadCoordinatesBecomeBreaksOnlyInLineStrings) {
  // A count above 10000 becomes what the data holds: 48 bytes are 3 2D or 2
  // 3D vertices; 10000 is believed, and a count the data cannot hold leaves
  // the record to a proxy.
  Bytes data6 = DgRecordBuilder(4, false).i32(-1).i32(0).ds({1, 2, 3, 4, 5, 6}).bytes();
  // The count of -1 is treated as one above the limit. Six doubles are 48 bytes and a 2D vertex
  // takes 16, so the repaired count is 48 / 16 = 3.
  EXPECT_EQ(made<ZaDgLineString2d>(data6)->getVerticesCount(), 3u);
  // 10001 is the first count above the limit. The same 48 bytes at 24 per 3D vertex give 2.
  EXPECT_EQ(made<ZaDgLineString3d>(DgRecordBuilder(4, true).i32(10001).i32(0).ds({1, 2, 3, 4, 5, 6}).bytes())
                ->getVerticesCount(),
            2u);
  // 10000 is still taken at its word. It would need 160000 bytes of vertices where 16 are stored,
  // so reading fails and the record ends up as a proxy.
  ZaDgElementPtr tooFew = elementOf(DgRecordBuilder(6, false).i32(10000).i32(0).ds({1, 2}).bytes());
  EXPECT_EQ(tooFew->isA(), ZaDgProxyGraphicsElement::desc());
  // A small count is not cut down to fit either: two 2D vertices need 32 bytes and only 16 are
  // there.
  EXPECT_EQ(elementOf(DgRecordBuilder(4, false).i32(2).i32(0).ds({1, 2}).bytes())->isA(),
            ZaDgProxyGraphicsElement::desc());
  // An infinite x: a line string makes the vertex a break, a shape reads 0.
  double inf = std::numeric_limits<double>::infinity();
  Bytes bad = DgRecordBuilder(4, true).i32(2).i32(0).ds({inf, 2, 3, 4, 5, 6}).bytes();
  // One bad coordinate spoils the whole vertex in a line string: the stored z of 3 is replaced by
  // the break value too.
  ZaGePoint3d breakVertex = made<ZaDgLineString3d>(bad)->getVertexAt(0);
  EXPECT_EQ(breakVertex.x, 1.7976931348623157e308);
  EXPECT_EQ(breakVertex.z, 1.7976931348623157e308);
  // Byte 4 holds the element type, so this turns the same 3D line string record into a 3D shape
  // with nothing else changed.
  bad[4] = 6;
  // A shape has no breaks, so only the infinite x is replaced by 0, while y and z keep their 2 and
  // 3.
  EXPECT_EQ(made<ZaDgShape3d>(bad)->getVertexAt(0), ZaGePoint3d(0, 2, 3));
}

// The parameter at a vertex is the distance run through the vertices before it, measured straight
// from one good vertex to the next with the breaks left out.
TEST_F(DgCurveElements, ParametersAtVerticesSkipBreaksAndRepeats) {
  double b = ZaDgCurveFiling::breakValue();
  EShape2D shape;
  for (ZaGePoint3d p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 4, 0), ZaGePoint3d(b, b, 0), ZaGePoint3d(3, 8, 0),
                        ZaGePoint3d(6, 12, 0)})
    shape.AddVertex(p);
  // From (0,0) to (3,4) is 5. The break is skipped, and from (3,4) to (3,8) is 4 more, so vertex 3
  // lies at 9: the gap counts as length.
  EXPECT_EQ(shape.getParamAtVertex(3), 9.0);
  // A break has no place of its own and answers with the parameter of the good vertex before it.
  EXPECT_EQ(shape.getParamAtVertex(2), 5.0);
  EXPECT_EQ(shape.getParamAtVertex(1), 5.0);
  ELineString2D ls;
  for (ZaGePoint3d p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(b, b, 0),
                        ZaGePoint3d(1, 0, 0)})
    ls.AddVertex(p);
  // Five vertices leave two: the doubled first vertex counts once, the break goes, and the last
  // (1,0,0) is dropped because it repeats the last good vertex from before the break.
  EXPECT_EQ(ls.getParamVertices(), (std::vector<ZaGePoint3d>{ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)}));
  ELineString2D empty;
  // With no vertices even index 0 is out of range, and both calls throw rather than answer 0 or an
  // origin.
  EXPECT_THROW(empty.getParamAtVertex(0), ZaError_InvalidIndex);
  EXPECT_THROW(empty.GetVertex(0), ZaError_InvalidIndex);
}

/// One curve question answered by the element and by the geometry library
/// for the same curve, which the test builds from the fixture's values.
struct CurveCase {
  const char* name;
  Bytes record;
  // Held by shared pointer so that cases can be copied into the vector while each row keeps its
  // own kind of library curve.
  std::shared_ptr<ZaGeCurve3d> expected;
  double area;  // < 0: not asked
  // True for the conics, where a point off the curve is answered with the nearest parameter. Where
  // it is false, such a point must be refused with eInvalidInput.
  bool closest = false;
};

// Each row pairs a record with a library curve built by hand from the same numbers, not by
// converting the element. That independence is what gives the comparison its worth.
std::vector<CurveCase> curveCases() {
  auto poly = [](std::initializer_list<ZaGePoint3d> pts) {
    ZaGePoint3dArray a;
    for (const ZaGePoint3d& p : pts) a.append(p);
    return std::make_shared<ZaGePolyline3d>(a);
  };
  std::vector<CurveCase> cases;
  // A 3D line of length 5, from (1,1) to (4,5). It has to be the 3D form, since a 2D line takes
  // the projection of a point beside it and would not refuse the off-curve points.
  cases.push_back({"line", DgRecordBuilder(3, true).ds({1, 1, 0, 4, 5, 0}).bytes(),
                   std::make_shared<ZaGeLineSeg3d>(ZaGePoint3d(1, 1, 0), ZaGePoint3d(4, 5, 0)), -1});
  // The segments are 3, 4 and 4 long, 11 in all, with corners at distances 3 and 7.
  cases.push_back({"line string", DgRecordBuilder(4, false).i32(4).i32(0).ds({0, 0, 3, 0, 3, 4, 7, 4}).bytes(),
                   poly({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {7, 4, 0}}), -1});
  // A shape whose stored list does not repeat its first vertex is closed
  // by the curve's own closing segment.
  cases.push_back({"shape", DgRecordBuilder(6, false).i32(4).i32(0).ds({0, 0, 4, 0, 4, 3, 0, 3}).bytes(),
                   poly({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}}), 12.0});
  // Axes 5 and 2, turned by 30 degrees and centred on (1,2). The library is given the turned axes
  // as vectors, and the area is pi * 5 * 2 = 10 pi.
  cases.push_back({"ellipse", DgRecordBuilder(15, false).ds({5, 2, kPi / 6, 1, 2}).bytes(),
                   std::make_shared<ZaGeEllipArc3d>(ZaGePoint3d(1, 2, 0),
                                                    ZaGeVector3d(std::cos(kPi / 6), std::sin(kPi / 6), 0),
                                                    ZaGeVector3d(-std::sin(kPi / 6), std::cos(kPi / 6), 0), 5, 2),
                   kPi * 10, true});
  // The record stores a start and a sweep, the library takes a start and an end angle: pi/4 with a
  // sweep of pi ends at 5 pi/4.
  cases.push_back({"arc", DgRecordBuilder(16, false).ds({kPi / 4, kPi, 3, 3, 0, 1, 1}).bytes(),
                   std::make_shared<ZaGeEllipArc3d>(ZaGePoint3d(1, 1, 0), ZaGeVector3d(1, 0, 0),
                                                    ZaGeVector3d(0, 1, 0), 3, 3, kPi / 4, kPi / 4 + kPi),
                   -1, true});
  // The library curve runs through growing angles, so the clockwise sweep is expressed by turning
  // the second axis to -y. Both then go from (2,0) to (0,-2), a length of pi.
  cases.push_back({"clockwise arc", DgRecordBuilder(16, true).ds({0, -kPi / 2, 2, 2, 1, 0, 0, 0, 0, 0, 0}).bytes(),
                   std::make_shared<ZaGeEllipArc3d>(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0),
                                                    ZaGeVector3d(0, -1, 0), 2, 2, 0, kPi / 2),
                   -1, true});
  return cases;
}

// The two sides may use different parameters for the same curve, so parameters are never compared
// with each other. Distances along the curve and the points they lead to are what has to agree.
TEST_F(DgCurveElements, CurveQuestionsAgreeWithTheGeometryLibrary) {
  for (const CurveCase& c : curveCases()) {
    ZaDgElementPtr e = elementOf(c.record);
    // Asked through the interface shared by the 2D and 3D curve elements, which have different
    // base classes.
    auto* curve = dynamic_cast<ZaDgCurveQueries*>(e.get());
    ASSERT_NE(curve, nullptr) << c.name;
    const ZaGeCurve3d& ge = *c.expected;
    ZaGeInterval range;
    ge.getInterval(range);
    double length = ge.length(range.lowerBound(), range.upperBound());
    double start, end, dist;
    ASSERT_EQ(curve->getStartParam(start), eOk) << c.name;
    ASSERT_EQ(curve->getEndParam(end), eOk);
    ASSERT_EQ(curve->getDistAtParam(end, dist), eOk);
    // The tolerance grows with the length, so long and short curves are held to the same relative
    // accuracy.
    EXPECT_NEAR(dist, length, 1e-9 * length) << c.name;
    ZaGePoint3d s, f;
    curve->getStartPoint(s);
    curve->getEndPoint(f);
    EXPECT_TRUE(s.isEqualTo(ge.evalPoint(range.lowerBound()), ZaGeTol(1e-9))) << c.name;
    EXPECT_TRUE(f.isEqualTo(ge.evalPoint(range.upperBound()), ZaGeTol(1e-9))) << c.name;
    // The fractions keep clear of the corners: on the line string of length 11 they fall at 1.1,
    // 4.07, 5.5 and 9.9, while its corners are at 3 and 7. Each of its three segments is visited.
    for (double fraction : {0.1, 0.37, 0.5, 0.9}) {
      double param;
      ZaGePoint3d at;
      // The element goes from distance to parameter to point, and the library does the same by its
      // own route below. An error in either of the element's two steps moves the point.
      ASSERT_EQ(curve->getParamAtDist(fraction * length, param), eOk);
      ASSERT_EQ(curve->getPointAtParam(param, at), eOk);
      ZaGePoint3d want = ge.evalPoint(ge.paramAtLength(range.lowerBound(), fraction * length));
      EXPECT_TRUE(at.isEqualTo(want, ZaGeTol(1e-9 * (1 + length)))) << c.name << " at " << fraction;
      // The parameter of a point on the curve gives the point back.
      double back;
      ZaGePoint3d again;
      // The point comes from the library, so it can miss the element's curve by a rounding error,
      // and getParamAtPoint must allow for that.
      ASSERT_EQ(curve->getParamAtPoint(want, back), eOk) << c.name;
      curve->getPointAtParam(back, again);
      EXPECT_TRUE(again.isEqualTo(want, ZaGeTol(1e-9 * (1 + length)))) << c.name;
      // A point off the curve: the closest point of a conic, none of a
      // polyline.
      ZaGePoint3d off = want + ZaGeVector3d(0.01, -0.02, 0);
      double closest;
      ZaGePoint3d mine;
      // The polyline kinds must refuse the point. The rest of the loop body needs a parameter, so
      // these cases end their turn here.
      if (!c.closest) {
        EXPECT_EQ(curve->getParamAtPoint(off, closest), eInvalidInput) << c.name;
        continue;
      }
      ASSERT_EQ(curve->getParamAtPoint(off, closest), eOk);
      curve->getPointAtParam(closest, mine);
      // The distances to the off point are compared rather than the two nearest points, which is
      // the property that makes a point the closest one.
      EXPECT_NEAR(mine.distanceTo(off), ge.closestPointTo(off).distanceTo(off), 1e-9) << c.name;
    }
    // Closedness is asked only of the cases that have an area, the shape and the ellipse.
    if (c.area >= 0) {
      double area;
      ASSERT_EQ(curve->getArea(area), eOk);
      EXPECT_NEAR(area, c.area, 1e-9 * c.area) << c.name;
      EXPECT_TRUE(curve->isClosed());
    }
    ZaGeCurve3d* mine = nullptr;
    ASSERT_EQ(curve->getZaGeCurve(mine), eOk);
    // getZaGeCurve hands over a raw pointer that the caller must delete. Taking it into a
    // unique_ptr before the next check keeps it from leaking.
    std::unique_ptr<ZaGeCurve3d> owned(mine);
    ZaGeInterval r2;
    mine->getInterval(r2);
    EXPECT_NEAR(mine->length(r2.lowerBound(), r2.upperBound()), length, 1e-9 * length) << c.name;
  }
}

// Parameters of a polyline are distances along it, while its first derivative is the whole chord
// of a segment and not a unit vector. Callers that need a direction have to normalise it.
TEST_F(DgCurveElements, APolylineExtendsItsEndSegmentsAndHasChordDerivatives) {
  ZaSmartPtr<ZaDgLineString2d> ls =
      made<ZaDgLineString2d>(DgRecordBuilder(4, false).i32(3).i32(0).ds({0, 0, 10, 0, 10, 10}).bytes());
  double end;
  ASSERT_EQ(ls->getEndParam(end), eOk);
  // Two segments of 10 make an end parameter of 20.
  EXPECT_EQ(end, 20.0);
  struct At {
    double param;
    // Parameters outside 0 to 20 go on along the nearest end segment: 25 is 5 past (10,10)
    // upwards, giving (10,15), and -3 is 3 before the start, giving (-3,0).
    ZaGePoint3d point;
  } points[] = {{5, {5, 0, 0}}, {10, {10, 0, 0}}, {15, {10, 5, 0}}, {25, {10, 15, 0}}, {-3, {-3, 0, 0}}};
  for (const At& a : points) {
    ZaGePoint3d p;
    ASSERT_EQ(ls->getPointAtParam(a.param, p), eOk);
    EXPECT_TRUE(p.isEqualTo(a.point)) << a.param;
  }
  struct Deriv {
    double param;
    // At the corner, parameter 10, the segment that begins there answers, so the chord is
    // (0,10,0). Before the start the first segment still answers.
    ZaGeVector3d v;
  } derivs[] = {{5, {10, 0, 0}}, {10, {0, 10, 0}}, {-3, {10, 0, 0}}};
  for (const Deriv& d : derivs) {
    ZaGeVector3d v;
    ASSERT_EQ(ls->getFirstDeriv(d.param, v), eOk);
    EXPECT_TRUE(v.isEqualTo(d.v)) << d.param;
  }
  double param = -1;
  EXPECT_EQ(ls->getParamAtPoint(ZaGePoint3d(10, 5, 0), param), eOk);
  EXPECT_EQ(param, 15.0);
  // The point is 1 above the first segment. The call fails and also writes 0 over the 15 left from
  // the call before, so the output is not preserved on failure.
  EXPECT_EQ(ls->getParamAtPoint(ZaGePoint3d(5, 1, 0), param), eInvalidInput);
  EXPECT_EQ(param, 0.0);
  // Starts away from zero, so the check below proves that the call writes the zero vector.
  ZaGeVector3d second(1, 1, 1);
  EXPECT_EQ(ls->getSecondDeriv(3, second), eOk);
  EXPECT_TRUE(second.isZeroLength());
  // A closed shape wraps its parameter: 2L is the start.
  ZaSmartPtr<ZaDgShape2d> square =
      made<ZaDgShape2d>(DgRecordBuilder(6, false).i32(5).i32(0).ds({0, 0, 1, 0, 1, 1, 0, 1, 0, 0}).bytes());
  ZaGePoint3d p;
  // The perimeter is 4, so 8 is two full rounds. An open polyline would run on past its end
  // instead.
  ASSERT_EQ(square->getPointAtParam(8, p), eOk);
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(0, 0, 0)));
  // -0.5 wraps to 3.5, which is halfway down the last edge, from (0,1) to (0,0).
  ASSERT_EQ(square->getPointAtParam(-0.5, p), eOk);
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(0, 0.5, 0)));
  // A 2D line takes the projection of any point; a 3D line only points on it.
  ZaSmartPtr<ZaDgLine2d> flat = made<ZaDgLine2d>(DgRecordBuilder(3, false).ds({0, 0, 4, 0}).bytes());
  // (3,7) drops onto (3,0), at distance 3 from the start. The 7 is ignored without an error.
  EXPECT_EQ(flat->getParamAtPoint(ZaGePoint3d(3, 7, 0), param), eOk);
  EXPECT_EQ(param, 3.0);
  // The projection must still fall on the segment: (-1,0) lies before the start and is refused.
  EXPECT_EQ(flat->getParamAtPoint(ZaGePoint3d(-1, 0, 0), param), eInvalidInput);
  ZaSmartPtr<ZaDgLine3d> solid = made<ZaDgLine3d>(DgRecordBuilder(3, true).ds({0, 0, 0, 4, 0, 0}).bytes());
  EXPECT_EQ(solid->getParamAtPoint(ZaGePoint3d(3, 7, 0), param), eInvalidInput);
  EXPECT_EQ(solid->getParamAtPoint(ZaGePoint3d(3, 0, 0), param), eOk);
  EXPECT_EQ(param, 3.0);
  ZaGeVector3d chord;
  // The chord from start to end is the derivative of a line, with length 4 here, and not scaled to
  // 1 although the parameter measures distance.
  ASSERT_EQ(solid->getFirstDeriv(1, chord), eOk);
  EXPECT_TRUE(chord.isEqualTo(ZaGeVector3d(4, 0, 0)));
}

TEST_F(DgCurveElements, LineStringsAndShapesExplodeIntoLinesAndCurvesReverse) {
  double b = ZaDgCurveFiling::breakValue();
  ZaSmartPtr<ZaDgLineString2d> ls = made<ZaDgLineString2d>(
      DgRecordBuilder(4, false).i32(5).i32(0).ds({0, 0, 1, 0, b, b, 2, 0, 3, 1}).bytes());
  ZaArray<ZaRxObjectPtr> lines;
  ASSERT_EQ(ls->explode(lines), eOk);
  // The break parts the five stored vertices into two runs of two, so there are two lines and none
  // of them bridges the gap.
  ASSERT_EQ(lines.length(), 2u);
  auto* first = static_cast<ZaDgLine2d*>(lines[0].get());
  EXPECT_EQ(first->isA(), ZaDgLine2d::desc());
  EXPECT_EQ(first->getEndPoint(), ZaGePoint3d(1, 0, 0));
  // The pieces take over the colour of the element they come from; 3 is the colour these tests
  // expect on records from DgRecordBuilder.
  EXPECT_EQ(first->general()->getElementHeader().GetColor(), 3u);
  EXPECT_EQ(static_cast<ZaDgLine2d*>(lines[1].get())->getStartPoint(), ZaGePoint3d(2, 0, 0));
  // A shape stored without its closing vertex explodes with its closing edge.
  ZaSmartPtr<ZaDgShape3d> tri =
      made<ZaDgShape3d>(DgRecordBuilder(6, true).i32(3).i32(0).ds({0, 0, 0, 1, 0, 0, 0, 1, 0}).bytes());
  // Emptied first, so that the count below covers the triangle's edges alone.
  lines.clear();
  ASSERT_EQ(tri->explode(lines), eOk);
  // Three stored vertices give three edges. The third runs from (0,1) back to the first vertex,
  // which is not stored again.
  ASSERT_EQ(lines.length(), 3u);
  EXPECT_EQ(static_cast<ZaDgLine3d*>(lines[2].get())->getEndPoint(), ZaGePoint3d(0, 0, 0));
  // Reversing: vertices in the other order, an arc from its old end.
  ASSERT_EQ(ls->reverseCurve(), eOk);
  EXPECT_EQ(ls->getVertexAt(0), ZaGePoint3d(3, 1, 0));
  ZaSmartPtr<ZaDgArc2d> arc = made<ZaDgArc2d>(DgRecordBuilder(16, false).ds({0, kPi / 2, 1, 1, 0, 0, 0}).bytes());
  ZaGePoint3d end, start;
  // The old end has to be taken before the reversal, as the element is changed in place.
  arc->getEndPoint(end);
  ASSERT_EQ(arc->reverseCurve(), eOk);
  arc->getStartPoint(start);
  EXPECT_TRUE(start.isEqualTo(end));
  // The reversed arc starts at the old end angle, pi/2, and its sweep changes sign, so it runs
  // back to angle 0.
  EXPECT_EQ(arc->arc()->m_sweep, -kPi / 2);
}

TEST_F(DgCurveElements, CurvesPassThroughTheirInnerVerticesWithAkimaTangents) {
  // Six collinear, equally spaced vertices: the straight segment (2,0)-(3,0).
  ECurve2D straight;
  // The first two and the last two vertices serve only to set the tangents, so n vertices give n -
  // 4 passed points. Six give two, (2,0) and (3,0), and thus one segment.
  for (int i = 0; i < 6; ++i) straight.AddVertex(ZaGePoint3d(i, 0, 0));
  const ZaGeNurbCurve3d* c = straight.getGeCurvePtr();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->evalPoint(c->startParam()).isEqualTo(ZaGePoint3d(2, 0, 0)));
  EXPECT_TRUE(c->evalPoint(c->endParam()).isEqualTo(ZaGePoint3d(3, 0, 0)));
  EXPECT_NEAR(c->evalPoint(0.5).y, 0.0, 1e-12);
  // One segment spans the parameter range 0 to 1, which is why the check above can use 0.5 as a
  // place inside it.
  EXPECT_EQ(c->startParam(), 0.0);
  EXPECT_EQ(c->endParam(), 1.0);
  // Five vertices, or all passed points equal: the element is a point.
  ECurve3D five;
  // Five vertices leave a single passed point, (2,2). There is no curve to build, so the curve
  // pointer is null and callers must be ready for that.
  for (int i = 0; i < 5; ++i) five.AddVertex(ZaGePoint3d(i, i, 0));
  EXPECT_EQ(five.getGeCurvePtr(), nullptr);
  std::vector<ZaGePoint3d> points;
  EXPECT_TRUE(five.getCurvePoints(points, 1e-3));
  // The single point is returned twice, so code that expects at least two points for a polyline
  // still works.
  EXPECT_EQ(points, (std::vector<ZaGePoint3d>{ZaGePoint3d(2, 2, 0), ZaGePoint3d(2, 2, 0)}));
  // Eight vertices pass through numbers 2 to 5, and those four coincide at (2,2). The differing
  // outer vertices must not keep the element from counting as a point.
  ECurve3D same;
  for (ZaGePoint3d p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(2, 2, 0), ZaGePoint3d(2, 2, 0),
                        ZaGePoint3d(2, 2, 0), ZaGePoint3d(2, 2, 0), ZaGePoint3d(5, 0, 0), ZaGePoint3d(6, 0, 0)})
    same.AddVertex(p);
  EXPECT_TRUE(same.getDrawAsPointFlag());
  EXPECT_EQ(same.getGeCurvePtr(), nullptr);
  // Four vertices leave no passed point at all, and getCurvePoints reports false.
  ECurve2D four;
  for (int i = 0; i < 4; ++i) four.AddVertex(ZaGePoint3d(i, 0, 0));
  points.clear();
  EXPECT_FALSE(four.getCurvePoints(points, 1e-3));
  // A curve through bent points passes through every inner vertex.
  ZaSmartPtr<ZaDgCurve2d> bent = made<ZaDgCurve2d>(
      DgRecordBuilder(11, false).i32(7).i32(0).ds({0, 0, 1, 1, 2, 0, 3, 2, 4, 1, 5, 3, 6, 2}).bytes());
  // Seven vertices pass through numbers 2, 3 and 4, the three points checked below.
  ZaGeCurve3d* ge = nullptr;
  ASSERT_EQ(bent->getZaGeCurve(ge), eOk);
  std::unique_ptr<ZaGeCurve3d> owned(ge);
  for (ZaGePoint3d p : {ZaGePoint3d(2, 0, 0), ZaGePoint3d(3, 2, 0), ZaGePoint3d(4, 1, 0)})
    EXPECT_LT(ge->closestPointTo(p).distanceTo(p), 1e-9);
  EXPECT_EQ(drawn(bent.get()), (std::vector<std::string>{"nurbs"}));
}

TEST_F(DgCurveElements, ShapesReportFillAndWhetherTheyCrossThemselves) {
  // Crossing covers more than edges that cut through each other. A vertex visited twice counts,
  // and so does an edge running back over part of the one before, as (2,0)-(1,0) does. A spike
  // that goes back to its starting vertex, (2,0)-(2,2)-(2,0), does not count, nor do vertices in a
  // straight row.
  struct Case {
    const char* name;
    std::vector<double> xy;
    bool crosses;
  } cases[] = {
      {"bow tie", {0, 0, 2, 2, 2, 0, 0, 2, 0, 0}, true},
      {"convex", {0, 0, 2, 0, 3, 1, 2, 2, 0, 2, 0, 0}, false},
      {"collinear vertices", {0, 0, 1, 0, 2, 0, 2, 2, 0, 2, 0, 0}, false},
      {"touching at a vertex", {0, 0, 4, 0, 2, 2, 4, 4, 0, 4, 2, 2, 0, 0}, true},
      {"spike running back", {0, 0, 2, 0, 2, 2, 2, 0, 0, 2, 0, 0}, false},
      {"overlapping back", {0, 0, 2, 0, 1, 0, 1, 2, 0, 0}, true},
  };
  for (const Case& c : cases) {
    DgRecordBuilder b(6, false);
    // The list holds x and y in turn, so the vertex count is half its size.
    b.i32(std::int32_t(c.xy.size() / 2)).i32(0);
    for (double v : c.xy) b.d(v);
    ZaSmartPtr<ZaDgShape2d> shape = made<ZaDgShape2d>(b.bytes());
    ASSERT_FALSE(shape.isNull());
    // The answer is worked out on the first question and then kept. The flag is therefore looked
    // at before and after hasSelfIntersect, and the order of these three checks matters.
    EXPECT_TRUE(shape->shape()->selfIntersectCheckDue());
    EXPECT_EQ(shape->shape()->hasSelfIntersect(), c.crosses) << c.name;
    EXPECT_FALSE(shape->shape()->selfIntersectCheckDue());
  }
  // A vertex edit asks again.
  ZaSmartPtr<ZaDgShape2d> shape = made<ZaDgShape2d>(
      DgRecordBuilder(6, false).i32(5).i32(0).ds({0, 0, 2, 2, 2, 0, 0, 2, 0, 0}).bytes());
  // Asking first settles the check, so the flag seen after the edits can only come from the edits.
  EXPECT_TRUE(shape->shape()->hasSelfIntersect());
  // The two edits turn the bow tie into (0,0), (2,0.5), (2,2), (0,2), a convex outline. If the
  // kept answer were not dropped, the last check would still see a crossing.
  shape->setVertexAt(1, ZaGePoint3d(2, 0.5, 0));
  shape->setVertexAt(2, ZaGePoint3d(2, 2, 0));
  EXPECT_TRUE(shape->shape()->selfIntersectCheckDue());
  EXPECT_FALSE(shape->shape()->hasSelfIntersect());
  // Fill: the fill colour linkage.
  Bytes filledRecord =
      DgRecordBuilder(6, false).i32(4).i32(0).ds({0, 0, 1, 0, 1, 1, 0, 0}).linkage(fillColorLinkage(9)).bytes();
  ZaSmartPtr<ZaDgShape2d> filled = made<ZaDgShape2d>(filledRecord);
  std::uint32_t color = 0;
  EXPECT_TRUE(filled->getFillColor(color));
  EXPECT_EQ(color, 9u);
  // Without the linkage there is no fill colour, and the call says so through its result.
  EXPECT_FALSE(shape->getFillColor(color));
  // Drawn with the flags shown, since the fill is to be seen in the part that drawn otherwise cuts
  // off.
  std::vector<std::string> log = drawn(filled.get(), true);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, log[0].find(" {")), "polygon (0,0,0) (1,0,0) (1,1,0) (0,0,0)");
  EXPECT_NE(log[0].find("df=0x8000"), std::string::npos) << log[0];
}

TEST_F(DgCurveElements, EachKindDrawsItsPrimitives) {
  double b = ZaDgCurveFiling::breakValue();
  // Row 5 is taken again after the loop as the point string, so new rows belong at the end.
  struct Case {
    const char* name;
    Bytes record;
    // One entry for each geometry call. The empty list says that a line string whose runs hold one
    // vertex each draws nothing. A closed outline without fill is a polygon in 2D but a polyline
    // in 3D.
    std::vector<std::string> log;
  } cases[] = {
      {"line", DgRecordBuilder(3, false).ds({0, 0, 10, 0}).bytes(), {"polyline (0,0,0) (10,0,0)"}},
      {"line string with a break",
       DgRecordBuilder(4, false).i32(6).i32(0).ds({0, 0, 1, 0, b, b, 2, 0, 3, 0, 4, 1}).bytes(),
       {"polyline (0,0,0) (1,0,0)", "polyline (2,0,0) (3,0,0) (4,1,0)"}},
      {"line string run of one", DgRecordBuilder(4, false).i32(3).i32(0).ds({0, 0, b, b, 2, 0}).bytes(), {}},
      {"shape 2D", DgRecordBuilder(6, false).i32(4).i32(0).ds({0, 0, 1, 0, 1, 1, 0, 0}).bytes(),
       {"polygon (0,0,0) (1,0,0) (1,1,0) (0,0,0)"}},
      {"shape 3D", DgRecordBuilder(6, true).i32(4).i32(0).ds({0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1}).bytes(),
       {"polyline (0,0,1) (1,0,1) (1,1,1) (0,0,1)"}},
      {"point string",
       DgRecordBuilder(22, false).i32(3).i32(0).ds({1, 1, 2, 2, 3, 3}).ds({1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}).bytes(),
       {"polyline (1,1,0) (2,2,0) (3,3,0)"}},
      {"ellipse", DgRecordBuilder(15, false).ds({2, 1, 0, 0, 0}).bytes(), {"ellipArc"}},
      {"arc", DgRecordBuilder(16, true).ds({0, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0}).bytes(), {"ellipArc"}},
  };
  for (const Case& c : cases) {
    ZaDgElementPtr e = elementOf(c.record);
    EXPECT_EQ(drawn(e.get()), c.log) << c.name;
  }
  // The point string with its H bit set shows separate points.
  ZaSmartPtr<ZaDgPointString2d> ps = made<ZaDgPointString2d>(cases[5].record);
  // Read from the H bit, bit 15 of the properties word, with the sense turned round: a clear bit
  // means continuous.
  EXPECT_TRUE(ps->getContinuousFlag());
  ps->setContinuousFlag(false);
  EXPECT_FALSE(ps->getContinuousFlag());
  EXPECT_TRUE(static_cast<CDGElementGeneral*>(ps->impl())->getElementHeader().GetProperties() & 0x8000);
  // One circle of radius 0 for each vertex replaces the single polyline.
  EXPECT_EQ(drawn(ps.get()),
            (std::vector<std::string>{"circle (1,1,0) r=0", "circle (2,2,0) r=0", "circle (3,3,0) r=0"}));
}

TEST_F(DgCurveElements, AnInfiniteLineDrawsAsARayOrConstructionLineAndHasNoExtents) {
  // The infinite-line linkage: header word (id 0x56E9, three words after
  // it), then the type.
  auto infinite = [](std::uint32_t type) {
    // Eight bytes are four 16-bit words, which leaves the three after the first that the header
    // counts.
    Bytes l(8, 0);
    const std::uint32_t header = (0x56E9u << 16) | 0x1000u | 3u;
    // Copied byte by byte because a byte array need not be aligned for a 32-bit value.
    std::memcpy(&l[0], &header, 4);
    std::memcpy(&l[4], &type, 4);
    return l;
  };
  struct Case {
    // The segment is (1,0)-(5,0). Type 1 is a ray from its end through its start, type 2 one from
    // its start through its end, and type 3 a construction line through both. The unknown type 9
    // draws nothing.
    std::uint32_t type;
    std::vector<std::string> log;
  } cases[] = {
      {1, {"ray (5,0,0) (1,0,0)"}},
      {2, {"ray (1,0,0) (5,0,0)"}},
      {3, {"xline (5,0,0) (1,0,0)"}},
      {9, {}},
  };
  for (const Case& c : cases) {
    const Bytes stored = DgRecordBuilder(3, false).ds({1, 0, 5, 0}).linkage(infinite(c.type)).bytes();
    ZaSmartPtr<ZaDgLine2d> line = made<ZaDgLine2d>(stored);
    EXPECT_EQ(line->getInfiniteLineType(), c.type);
    EXPECT_EQ(drawn(line.get()), c.log) << c.type;
    ZaGeExtents3d extents;
    // None of these types has extents, not even 9, so callers must check the result before they
    // use the box.
    EXPECT_NE(line->getGeomExtents(extents), eOk);
    GiDrawRecorder rec;
    // A drawing made to collect extents must stay empty too, or the ray's two points would pass
    // for a finite size.
    rec.regenType = kZaGiForExtents;
    rec.drawTop(line.get());
    EXPECT_TRUE(rec.geometryLines().empty()) << c.type;
    // Neither drawing nor asking for extents may change the record, and an unknown type is kept as
    // read.
    EXPECT_EQ(written(line.get()), stored);
  }
  // Back to a segment the linkage goes; a new type brings one.
  const Bytes plain = DgRecordBuilder(3, false).ds({1, 0, 5, 0}).bytes();
  ZaSmartPtr<ZaDgLine2d> line = made<ZaDgLine2d>(DgRecordBuilder(3, false).ds({1, 0, 5, 0}).linkage(infinite(2)).bytes());
  // Type 0 must remove the linkage and not store a zero in it, since the bytes are compared with a
  // record that has none.
  line->setInfiniteLineType(0);
  EXPECT_EQ(written(line.get()), plain);
  EXPECT_EQ(drawn(line.get()), (std::vector<std::string>{"polyline (1,0,0) (5,0,0)"}));
  // The new linkage must match byte for byte the one laid out by the lambda, header included.
  line->setInfiniteLineType(3);
  EXPECT_EQ(written(line.get()), DgRecordBuilder(3, false).ds({1, 0, 5, 0}).linkage(infinite(3)).bytes());
}

TEST_F(DgCurveElements, PointStringsKeepARotationPerVertexThroughTheirEdits) {
  using Rotation = ZaDgPointString2d::Rotation;
  ZaSmartPtr<ZaDgPointString2d> ps = ZaDgPointString2d::createObject();
  // The four numbers are a 2 by 2 matrix row by row: cos, -sin, sin, cos. For 90 degrees that is
  // 0, -1, 1, 0.
  const Rotation quarter{0.0, -1.0, 1.0, 0.0};
  ASSERT_EQ(ps->addVertex(ZaGePoint3d(0, 0, 0)), eOk);
  ASSERT_EQ(ps->addVertex(ZaGePoint3d(1, 0, 0)), eOk);
  // The z of 3 is dropped by the 2D form, as the next check shows.
  ASSERT_EQ(ps->addVertex(ZaGePoint3d(2, 0, 3), quarter), eOk);
  EXPECT_EQ(ps->getVertexAt(2), ZaGePoint3d(2, 0, 0));
  EXPECT_EQ(ps->getRotationAt(2), quarter);
  // A vertex added without a rotation gets the identity, so each vertex has a rotation at its own
  // index.
  EXPECT_EQ(ps->getRotationAt(0), EPointString2D::identity());
  ps->setRotationAt(0, quarter);
  EXPECT_EQ(ps->getRotationAt(0), quarter);
  // Three vertices make 3 the first index out of range, for reading and for writing.
  EXPECT_THROW(ps->getRotationAt(3), ZaError);
  EXPECT_THROW(ps->setRotationAt(3, quarter), ZaError);
  EXPECT_DOUBLE_EQ(ps->getParamAtVertex(2), 2.0);
  ps->removeLastVertex();
  EXPECT_EQ(ps->getVerticesCount(), 2u);
  // The rotations follow a transformation: a quarter turn takes 30 degrees
  // to 120; a mirror in the x axis keeps +30 (the unsigned angle).
  auto degrees = [](double a) { return ZaDgPointString2d::Rotation{std::cos(a), -std::sin(a), std::sin(a), std::cos(a)}; };
  // The mirror sends the direction at +30 degrees to -30, but the angle is taken without its sign,
  // so the stored rotation stays at 30.
  for (const auto& [m, expected] : {std::pair{ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 0, 1)), 2 * kPi / 3},
                                    std::pair{ZaGeMatrix3d::scaling(ZaGeScale3d(1, -1, 1)), kPi / 6}}) {
    ZaSmartPtr<ZaDgPointString2d> turned = ZaDgPointString2d::createObject();
    ASSERT_EQ(turned->addVertex(ZaGePoint3d(1, 0, 0), degrees(kPi / 6)), eOk);
    ASSERT_EQ(turned->transformBy(m), eOk);
    const Rotation r = turned->getRotationAt(0);
    const Rotation want = degrees(expected);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[std::size_t(i)], want[std::size_t(i)], 1e-12) << i;
  }
  ZaSmartPtr<ZaDgPointString3d> solid = ZaDgPointString3d::createObject();
  ASSERT_EQ(solid->addVertex(ZaGePoint3d(1, 0, 0)), eOk);
  ASSERT_EQ(solid->transformBy(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 0, 1))), eOk);
  // The scalar comes first. A quarter turn from +x to +y is stored as (h, 0, 0, -h), so the
  // quaternion holds the turn with the opposite sign to the usual one.
  const ZaDgPointString3d::Rotation q = solid->getRotationAt(0);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(q[0], h, 1e-12);
  EXPECT_NEAR(q[1], 0.0, 1e-12);
  EXPECT_NEAR(q[2], 0.0, 1e-12);
  EXPECT_NEAR(q[3], -h, 1e-12);
  EXPECT_TRUE(solid->getVertexAt(0).isEqualTo(ZaGePoint3d(0, 1, 0)));
  // Past the vertex limit nothing is added.
  for (std::uint32_t i = ps->getVerticesCount(); i <= ZaDgPointString2d::kMaxVerticesBeforeAdd; ++i)
    ASSERT_EQ(ps->addVertex(ZaGePoint3d(i, 0, 0)), eOk);
  // The loop above runs up to and including the limit, so the count is now one above it. An add is
  // refused when the count already exceeds the limit, and one made exactly at the limit still goes
  // through.
  EXPECT_EQ(ps->addVertex(ZaGePoint3d(0, 0, 0), quarter), eTooManyVertices);
  // The refused vertex must leave no trace, and its rotation must not be added alone either.
  EXPECT_EQ(ps->getVerticesCount(), ZaDgPointString2d::kMaxVerticesBeforeAdd + 1);
}

TEST_F(DgCurveElements, TheChainOfAComplexStringJoinsItsMembersEndToEnd) {
  using Points = ZaDgComplexStringsParser::Points;
  const ZaDgComplexStringsParser parser;
  struct Case {
    const char* name;
    Points first, second;
    // When false, either list may be turned round so that the nearest ends meet. When true, the
    // points stay as stored, and the tolerance only decides whether the two points at a joint
    // become one.
    bool ordered;
    double tolerance;
    // Where a joint is merged, the later member's point stays: the ends are 0.001 apart, and with
    // a tolerance of 0.01 (10,0,0) goes and (10,0.001,0) remains. With 1e-10 both stay.
    Points chain;
  } cases[] = {
      {"second turned", {{0, 0, 0}, {10, 0, 0}}, {{10, 5, 0}, {10, 0, 0}}, false, 1e-10,
       {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
      {"first turned", {{10, 0, 0}, {0, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}, false, 1e-10,
       {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
      {"ordered, joint dropped", {{0, 0, 0}, {10, 0, 0}}, {{10, 0.001, 0}, {10, 5, 0}}, true, 0.01,
       {{0, 0, 0}, {10, 0.001, 0}, {10, 5, 0}}},
      {"ordered, joint kept", {{0, 0, 0}, {10, 0, 0}}, {{10, 0.001, 0}, {10, 5, 0}}, true, 1e-10,
       {{0, 0, 0}, {10, 0, 0}, {10, 0.001, 0}, {10, 5, 0}}},
      {"no points", {{0, 0, 0}, {1, 0, 0}}, {}, false, 1e-10, {{0, 0, 0}, {1, 0, 0}}},
  };
  for (Case& c : cases) {
    // The chain is changed in place, so it works on a copy.
    Points chain = c.first;
    parser.addSecondElement(chain, c.second, c.ordered, c.tolerance);
    EXPECT_EQ(chain, c.chain) << c.name;
  }
  // A later member whose ends are as far from the chain's end turns round.
  Points chain{{0, 0, 0}, {1, 0, 0}};
  // Both ends lie at distance 1 from the chain's end (1,0). The tie goes to turning round, so
  // (1,-1) comes first.
  Points third{{1, 1, 0}, {1, -1, 0}};
  parser.addOtherElements(chain, third, false, 1e-10);
  EXPECT_EQ(chain, (Points{{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {1, 1, 0}}));
  // Any point: the first member with one.
  ZaSmartPtr<ZaDgComplexString> string = ZaDgComplexString::createObject();
  // A line string without vertices has no point to offer, so the search must move on to the line.
  ZaDgElementPtr empty = ZaDgLineString2d::createObject();
  ZaDgElementPtr line = elementOf(DgRecordBuilder(3, false).ds({3, 4, 5, 4}).bytes());
  string->add(empty.get());
  string->add(line.get());
  ZaGePoint3d any;
  ASSERT_TRUE(parser.findAnyPoint(string.get(), any));
  EXPECT_EQ(any, ZaGePoint3d(3, 4, 0));
  EXPECT_FALSE(parser.findAnyPoint(ZaDgComplexString::createObject().get(), any));
  Points points;
  // With no members there is nothing to collect, and the call must report false.
  EXPECT_FALSE(parser.extractPoints(ZaDgComplexString::createObject()->impl()->createIterator(true, true), 1e-3,
                                    1e-3, points, true, true));
  // Members of two colours draw one by one, a line over the gap between them.
  ZaSmartPtr<ZaDgComplexString> gapped = ZaDgComplexString::createObject();
  ZaDgElementPtr a = elementOf(DgRecordBuilder(3, false).ds({0, 0, 10, 0}).bytes());
  ZaDgElementPtr b = elementOf(DgRecordBuilder(3, false).ds({10, 1, 10, 5}).bytes());
  // The colour is changed in the record's header. The differing colours keep the two members from
  // being joined into one polyline.
  static_cast<CDGElementGeneral*>(b->impl())->getElementHeader().SetColor(5);
  gapped->add(a.get());
  gapped->add(b.get());
  // The middle polyline covers the gap from the end of the first member to the start of the
  // second.
  EXPECT_EQ(drawn(gapped.get()), (std::vector<std::string>{"polyline (0,0,0) (10,0,0)", "polyline (10,0,0) (10,1,0)",
                                                           "polyline (10,1,0) (10,5,0)"}));
  // In one colour the gapped members are one polyline, ordered as stored.
  static_cast<CDGElementGeneral*>(b->impl())->getElementHeader().SetColor(3);
  ZaSmartPtr<ZaDgComplexShape> shape = ZaDgComplexShape::createObject();
  ZaDgElementPtr c = elementOf(DgRecordBuilder(3, false).ds({0, 0, 10, 0}).bytes());
  ZaDgElementPtr d = elementOf(DgRecordBuilder(3, false).ds({10, 0, 10, 5}).bytes());
  shape->add(c.get());
  shape->add(d.get());
  // The shape adds its own closing edge: the members end at (10,5) and the polyline goes on to
  // (0,0).
  EXPECT_EQ(drawn(shape.get()), (std::vector<std::string>{"polyline (0,0,0) (10,0,0) (10,5,0) (0,0,0)"}));
  // A complex string draws in its first member's colour, not its own.
  auto colourOf = [](const std::string& line) { return line.substr(line.find("{c="), line.find(' ', line.find("{c=")) - line.find("{c=")); };
  ZaSmartPtr<ZaDgComplexString> tinted = ZaDgComplexString::createObject();
  ZaDgElementPtr m1 = elementOf(DgRecordBuilder(3, false).ds({0, 0, 1, 0}).bytes());
  ZaDgElementPtr m2 = elementOf(DgRecordBuilder(3, false).ds({1, 0, 1, 1}).bytes());
  // The members get a colour other than the 3 seen on builder records. If both were 3, a string
  // drawn in the wrong colour could go unnoticed.
  for (const ZaDgElementPtr& m : {m1, m2}) static_cast<CDGElementGeneral*>(m->impl())->getElementHeader().SetColor(5);
  tinted->add(m1.get());
  tinted->add(m2.get());
  // The flags are kept here, because colourOf reads the text after "{c=" that drawn cuts off
  // otherwise.
  const std::vector<std::string> chainLines = drawn(tinted.get(), true), memberLines = drawn(m1.get(), true);
  ASSERT_EQ(chainLines.size(), 1u);
  ASSERT_EQ(memberLines.size(), 1u);
  EXPECT_EQ(colourOf(chainLines[0]), colourOf(memberLines[0]));
  EXPECT_NE(colourOf(chainLines[0]), colourOf(drawn(c.get(), true)[0]));  // colour 3
  // Filled, the shape is one face over its chain.
  const Bytes fill = fillColorLinkage(4);
  // The first four bytes are skipped and the length is shortened by the same four, as the
  // linkage's id is passed as an argument of its own.
  shape->addLinkage(0x41, fill.data() + 4, std::uint32_t(fill.size() - 4), true);
  std::vector<std::string> face = drawn(shape.get());
  ASSERT_EQ(face.size(), 1u);
  // The closing point is not repeated, so there are three vertices, and the face list has four
  // entries: the count and three indices. The rfind at position 0 tests only how the line begins.
  EXPECT_EQ(face[0].rfind("shell vertices=3 faceList=4", 0), 0u) << face[0];
  // A line string member with a break keeps its gap: the members draw one
  // by one.
  const double brk = ZaDgCurveFiling::breakValue();
  ZaSmartPtr<ZaDgComplexString> broken = ZaDgComplexString::createObject();
  ZaDgElementPtr first = elementOf(DgRecordBuilder(3, false).ds({0, 0, 1, 0}).bytes());
  // After the break one vertex is left, and a run of one draws nothing. That is why two polylines
  // come out and (3,0) does not appear.
  ZaDgElementPtr run = elementOf(DgRecordBuilder(4, false).i32(4).i32(0).ds({1, 0, 2, 0, brk, brk, 3, 0}).bytes());
  broken->add(first.get());
  broken->add(run.get());
  EXPECT_EQ(drawn(broken.get()), (std::vector<std::string>{"polyline (0,0,0) (1,0,0)", "polyline (1,0,0) (2,0,0)"}));
}

// The same curve goes through the 2D and the 3D factory. The classes differ for the full
// elliptical arc, which becomes an arc in 2D but an ellipse in 3D, so code must not assume that
// the two pick matching kinds.
TEST_F(DgCurveElements, ElementsAreMadeFromGeometryCurvesByTheirKind) {
  const ZaGeVector3d z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
  const ZaGeCircArc3d circle(ZaGePoint3d(1, 2, 0), z, 3.0);
  const ZaGeCircArc3d quarter(ZaGePoint3d(0, 0, 0), z, x, 2.0, 0.0, kPi / 2);
  const ZaGeEllipArc3d oval(ZaGePoint3d(0, 0, 0), x, y, 4.0, 2.0);
  const ZaGeLineSeg3d segment(ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 4, 0));
  const ZaGePoint3d corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const ZaGePolyline3d polyline(3, corners);
  struct Case {
    const ZaGeCurve3d* curve;
    ZaRxClass* class2d;
    ZaRxClass* class3d;
  } cases[] = {
      {&circle, ZaDgEllipse2d::desc(), ZaDgEllipse3d::desc()},
      {&quarter, ZaDgArc2d::desc(), ZaDgArc3d::desc()},
      {&oval, ZaDgArc2d::desc(), ZaDgEllipse3d::desc()},  // a closed elliptical arc
      {&segment, ZaDgLine2d::desc(), ZaDgLine3d::desc()},
      {&polyline, ZaDgLineString2d::desc(), ZaDgLineString3d::desc()},
  };
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDgCurveElement2d> flat;
    ZaSmartPtr<ZaDgCurveElement3d> solid;
    EXPECT_EQ(ZaDgCurveElement2d::createFromZaGeCurve(*c.curve, flat), eOk) << c.class2d->name().c_str();
    EXPECT_EQ(ZaDgCurveElement3d::createFromZaGeCurve(*c.curve, solid), eOk) << c.class3d->name().c_str();
    ASSERT_FALSE(flat.isNull());
    ASSERT_FALSE(solid.isNull());
    EXPECT_EQ(flat->isA(), c.class2d);
    EXPECT_EQ(solid->isA(), c.class3d);
    // The element's curve has the geometry's length.
    ZaGeInterval range;
    // The length catches a right class with wrong fields, such as swapped axes or a lost sweep.
    // The expected values are 6 pi for the circle, pi for the quarter, 5 for the segment and 2 for
    // the polyline.
    c.curve->getInterval(range);
    const double length = c.curve->length(range.lowerBound(), range.upperBound());
    double end, dist;
    ASSERT_EQ(solid->getEndParam(end), eOk);
    ASSERT_EQ(solid->getDistAtParam(end, dist), eOk);
    EXPECT_NEAR(dist, length, 1e-9 * length) << c.class3d->name().c_str();
  }
  // A composite curve becomes a complex string of its pieces.
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> pieces;
  // The shared pointers own the new segments, which are freed with the array and the composite.
  pieces.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 0, 0))));
  pieces.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(2, 0, 0), ZaGePoint3d(2, 3, 0))));
  ZaSmartPtr<ZaDgCurveElement3d> chain;
  ASSERT_EQ(ZaDgCurveElement3d::createFromZaGeCurve(ZaGeCompositeCurve3d(pieces), chain), eOk);
  ASSERT_EQ(chain->isA(), ZaDgComplexString::desc());
  // The cast is unchecked, so the class has to be asserted first.
  EXPECT_EQ(static_cast<ZaDgComplexString*>(chain.get())->items().size(), 2u);
  // An unbounded line makes nothing and leaves the output alone.
  ZaSmartPtr<ZaDgCurveElement3d> untouched = chain;
  // The output starts out pointing at the chain from above, so a factory that cleared it before
  // failing would be noticed.
  EXPECT_EQ(ZaDgCurveElement3d::createFromZaGeCurve(ZaGeLine3d(ZaGePoint3d(0, 0, 0), x), untouched),
            eNotImplementedYet);
  EXPECT_EQ(untouched.get(), chain.get());
}

TEST_F(DgCurveElements, LengthsPointsAndDerivativesAtAPointGoThroughItsParameter) {
  ZaSmartPtr<ZaDgLineString2d> path = made<ZaDgLineString2d>(
      DgRecordBuilder(4, false).i32(3).i32(0).ds({0, 0, 10, 0, 10, 10}).bytes());
  double dist = -1;
  ASSERT_EQ(path->getDistAtPoint(ZaGePoint3d(10, 5, 0), dist), eOk);
  // The whole first segment, 10, and 5 up the second.
  EXPECT_DOUBLE_EQ(dist, 15.0);
  ZaGePoint3d p;
  // The path is 20 long, so 25 lies 5 beyond its end, and the point is found on the extended last
  // segment.
  ASSERT_EQ(path->getPointAtDist(25.0, p), eOk);
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(10, 15, 0)));
  ZaGeVector3d d1, d2;
  // Asked through the query interface, where a derivative can be had for a point as well as for a
  // parameter.
  const ZaDgCurveQueries& curve = *path;
  ASSERT_EQ(curve.getFirstDeriv(ZaGePoint3d(5, 0, 0), d1), eOk);
  EXPECT_TRUE(d1.isEqualTo(ZaGeVector3d(10, 0, 0)));
  ASSERT_EQ(curve.getSecondDeriv(ZaGePoint3d(10, 5, 0), d2), eOk);
  EXPECT_TRUE(d2.isZeroLength());
  // A point off the path: the parameter's failure, the 0 it gives kept.
  EXPECT_EQ(path->getDistAtPoint(ZaGePoint3d(5, 1, 0), dist), eInvalidInput);
  // The 0 replaces the 15 from before, so a caller has to look at the result and not only at the
  // distance.
  EXPECT_EQ(dist, 0.0);
  EXPECT_EQ(curve.getFirstDeriv(ZaGePoint3d(5, 1, 0), d1), eInvalidInput);
}

TEST_F(DgCurveElements, EllipsesAndArcsAreEditedThroughTheirPlacement) {
  ZaSmartPtr<ZaDgEllipse2d> ellipse = ZaDgEllipse2d::createObject();
  ellipse->setPrimaryAxis(4.0);
  ellipse->setSecondaryAxis(2.0);
  ellipse->setRotationAngle(kPi / 2);
  // The z of 9 is dropped: a 2D conic stays in the plane z = 0.
  ellipse->setOrigin(ZaGePoint3d(1, 2, 9));
  EXPECT_EQ(ellipse->getOrigin(), ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(ellipse->getPrimaryAxis(), 4.0);
  ZaGeEllipArc3d e = ellipse->getEllipArc();
  // After a quarter turn the primary axis points along +y. The library ellipse must carry the turn
  // in its axes.
  EXPECT_TRUE(e.majorAxis().isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_NEAR(e.majorRadius(), 4.0, 1e-15);
  EXPECT_NEAR(e.minorRadius(), 2.0, 1e-15);
  double area;
  ASSERT_EQ(ellipse->getArea(area), eOk);
  // pi * 4 * 2; the turn has no effect on the area.
  EXPECT_NEAR(area, 8 * kPi, 1e-12);
  EXPECT_FALSE(ellipse->getHoleFlag());
  ellipse->setHoleFlag(true);
  EXPECT_TRUE(ellipse->getHoleFlag());
  // An arc: start at a quarter turn, a half turn clockwise.
  ZaSmartPtr<ZaDgArc3d> arc = ZaDgArc3d::createObject();
  arc->setPrimaryAxis(2.0);
  arc->setSecondaryAxis(2.0);
  // The quaternion with scalar 1 leaves the axes along x and y, so the angles below count from +x.
  arc->setRotation(ZaGeQuaternion(1, 0, 0, 0));
  arc->setStartAngle(kPi / 2);
  arc->setSweepAngle(-kPi);
  EXPECT_EQ(arc->getSweepAngle(), -kPi);
  ZaGePoint3d s, t;
  ASSERT_EQ(arc->getStartPoint(s), eOk);
  ASSERT_EQ(arc->getEndPoint(t), eOk);
  // Radius 2 at pi/2 is (0,2). Going clockwise by pi ends at (0,-2). The tolerance is needed
  // because the cosine of pi/2 is not exactly 0 in doubles.
  EXPECT_TRUE(s.isEqualTo(ZaGePoint3d(0, 2, 0), ZaGeTol(1e-12))) << s.x << " " << s.y;
  EXPECT_TRUE(t.isEqualTo(ZaGePoint3d(0, -2, 0), ZaGeTol(1e-12))) << t.x << " " << t.y;
  ZaGePoint3d mid;
  double end;
  ASSERT_EQ(arc->getEndParam(end), eOk);
  // Half of the length of 2 pi is a quarter turn clockwise from the top, which is (2,0). A sweep
  // taken without its sign would give (-2,0).
  ASSERT_EQ(arc->getPointAtDist(kPi, mid), eOk);
  EXPECT_TRUE(mid.isEqualTo(ZaGePoint3d(2, 0, 0), ZaGeTol(1e-9))) << mid.x << " " << mid.y;
}

TEST_F(DgCurveElements, AnElementCopiesTheRecordOfOneOfItsClass) {
  ZaSmartPtr<ZaDgLineString3d> source =
      made<ZaDgLineString3d>(DgRecordBuilder(4, true).i32(2).i32(0).ds({1, 2, 3, 4, 5, 6}).linkage(fillColorLinkage(4)).bytes());
  ZaSmartPtr<ZaDgLineString3d> copy = ZaDgLineString3d::createObject();
  // Set before the copy, so that the check below shows the target keeping its own id while fields
  // and linkages come from the source.
  copy->impl()->setUniqueId(0x77);
  copy->copyFrom(source.get());
  EXPECT_EQ(copy->getVerticesCount(), 2u);
  EXPECT_EQ(copy->getVertexAt(1), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(copy->impl()->getUniqueId(), 0x77u);
  EXPECT_EQ(copy->impl()->linkages().count(), 1u);
  ZaSmartPtr<ZaDgArc2d> arc = made<ZaDgArc2d>(DgRecordBuilder(16, false).ds({0, 1, 2, 2, 0, 5, 5}).bytes());
  ZaSmartPtr<ZaDgArc2d> arcCopy = ZaDgArc2d::createObject();
  arcCopy->copyFrom(arc.get());
  EXPECT_EQ(arcCopy->getSweepAngle(), 1.0);
  EXPECT_EQ(arcCopy->getOrigin(), ZaGePoint3d(5, 5, 0));
  EXPECT_THROW(copy->copyFrom(nullptr), ZaError);
  EXPECT_THROW(copy->copyFrom(arc.get()), ZaError);  // another class
  // Complex strings cannot be copied in this way at all, even from one of the same class.
  EXPECT_THROW(ZaDgComplexString::createObject()->copyFrom(ZaDgComplexString::createObject().get()), ZaError);
}

TEST_F(DgCurveElements, ThreeDimensionalEllipsesAndArcsBecomeTheirProjection) {
  // A circle of radius 2 about (1, 1, 0) turned about x by 60 degrees
  // projects to an ellipse of axes 2 and 1.
  const double c60 = std::cos(kPi / 6), s60 = std::sin(kPi / 6);
  // The quaternion holds half the angle, so a turn of 60 degrees uses the cosine and sine of 30.
  // The axis along x keeps its 2, the other shrinks to 2 * cos 60 = 1.
  ZaSmartPtr<ZaDgEllipse3d> tilted =
      made<ZaDgEllipse3d>(DgRecordBuilder(15, true).ds({2, 2, c60, s60, 0, 0, 1, 1, 0}).bytes());
  ZaDgElementPtr flat = tilted->convertTo2d();
  ASSERT_EQ(flat->isA(), ZaDgEllipse2d::desc());
  auto* e2 = static_cast<ZaDgEllipse2d*>(flat.get());
  EXPECT_NEAR(e2->getPrimaryAxis(), 2.0, 1e-12);
  EXPECT_NEAR(e2->getSecondaryAxis(), 1.0, 1e-12);
  // An axis turned by pi is the same axis, so the angle is reduced by multiples of pi before it is
  // compared with 0.
  EXPECT_NEAR(std::remainder(e2->getRotationAngle(), kPi), 0.0, 1e-12);
  EXPECT_EQ(e2->getOrigin(), ZaGePoint3d(1, 1, 0));
  // Standing upright (a quarter turn about x) it projects to a segment.
  ZaSmartPtr<ZaDgEllipse3d> upright = made<ZaDgEllipse3d>(
      DgRecordBuilder(15, true).ds({2, 2, std::sqrt(0.5), std::sqrt(0.5), 0, 0, 1, 1, 0}).bytes());
  ZaDgElementPtr segment = upright->convertTo2d();
  ASSERT_EQ(segment->isA(), ZaDgLine2d::desc());
  auto* l2 = static_cast<ZaDgLine2d*>(segment.get());
  // Seen edge on, the circle spans x from 1 - 2 to 1 + 2 at y = 1. The class of the result changes
  // to a line, so callers of convertTo2d must not cast it without asking.
  EXPECT_TRUE(l2->getStartPoint().isEqualTo(ZaGePoint3d(3, 1, 0), ZaGeTol(1e-9))) << l2->getStartPoint().x;
  EXPECT_TRUE(l2->getEndPoint().isEqualTo(ZaGePoint3d(-1, 1, 0), ZaGeTol(1e-9))) << l2->getEndPoint().x;
  // The colour goes along even where the conversion makes an element of another kind.
  EXPECT_EQ(static_cast<CDGElementGeneral*>(l2->impl())->getElementHeader().GetColor(), 3u);
  // A tilted arc, either way round: its 2D form runs through the projected
  // points of the 3D arc.
  for (double sweep : {kPi / 2, -kPi / 2}) {
    // Axes 3 and 2 turned by 60 degrees about x project to 3 and 1, still at right angles, so
    // equal fractions of the two parameter ranges name the same place. The negative sweep checks
    // that the direction survives.
    ZaSmartPtr<ZaDgArc3d> arc =
        made<ZaDgArc3d>(DgRecordBuilder(16, true).ds({kPi / 4, sweep, 3, 2, c60, s60, 0, 0, 5, 0, 0}).bytes());
    ZaDgElementPtr down = arc->convertTo2d();
    ASSERT_EQ(down->isA(), ZaDgArc2d::desc());
    auto* a2 = static_cast<ZaDgArc2d*>(down.get());
    for (double f : {0.0, 0.5, 1.0}) {
      ZaGePoint3d want, got;
      double d3, d2;
      ASSERT_EQ(arc->getEndParam(d3), eOk);
      ASSERT_EQ(a2->getEndParam(d2), eOk);
      double t3, t2;
      arc->getStartParam(t3);
      a2->getStartParam(t2);
      // The two arcs may start at different parameters, so points are matched by the fraction of
      // each range and not by the parameter itself.
      ASSERT_EQ(arc->getPointAtParam(t3 + f * (d3 - t3), want), eOk);
      ASSERT_EQ(a2->getPointAtParam(t2 + f * (d2 - t2), got), eOk);
      EXPECT_TRUE(got.isEqualTo(ZaGePoint3d(want.x, want.y, 0), ZaGeTol(1e-9)))
          << sweep << " " << f << ": " << got.x << "," << got.y << " want " << want.x << "," << want.y;
    }
  }
}

TEST_F(DgCurveElements, TwoDimensionalFormsBecomeThreeDimensionalAndBack) {
  struct Case {
    const char* name;
    Bytes record;
  } cases[] = {
      {"line", DgRecordBuilder(3, false).ds({1, 2, 3, 4}).bytes()},
      {"line string", DgRecordBuilder(4, false).i32(2).i32(5).ds({1, 2, 3, 4}).bytes()},
      {"shape", DgRecordBuilder(6, false).i32(3).i32(0).ds({0, 0, 1, 0, 0, 0}).linkage(fillColorLinkage(2)).bytes()},
      {"curve", DgRecordBuilder(11, false).i32(6).i32(0).ds({0, 0, 1, 1, 2, 0, 3, 1, 4, 0, 5, 1}).bytes()},
      {"point string", DgRecordBuilder(22, false).i32(1).i32(0).ds({1, 2, 1, 0, 0, 1}).bytes()},
      {"ellipse", DgRecordBuilder(15, false).ds({3, 1, 0.5, 10, 20}).bytes()},
      {"arc", DgRecordBuilder(16, false).ds({0.5, 2.0, 3, 1, 0.25, 10, 20}).bytes()},
      {"clockwise arc", DgRecordBuilder(16, false).ds({0.5, -2.0, 3, 1, -0.75, 10, 20}).bytes()},
  };
  for (const Case& c : cases) {
    ZaDgElementPtr flat = elementOf(c.record);
    auto* curve2d = dynamic_cast<ZaDgCurveElement2d*>(flat.get());
    ASSERT_NE(curve2d, nullptr) << c.name;
    ZaDgElementPtr solid = curve2d->convertTo3d();
    // The cast shows that the result belongs to the 3D family; the subtype and Is3D below check
    // the record as well.
    auto* curve3d = dynamic_cast<ZaDgCurveElement3d*>(solid.get());
    ASSERT_NE(curve3d, nullptr) << c.name;
    EXPECT_EQ(solid->getElementSubType(), 1u) << c.name;
    EXPECT_TRUE(static_cast<CDGElementGeneral*>(solid->impl())->Is3D());
    ZaGePoint3d s2, s3, e2, e3;
    curve2d->getStartPoint(s2);
    curve3d->getStartPoint(s3);
    curve2d->getEndPoint(e2);
    curve3d->getEndPoint(e3);
    EXPECT_TRUE(s2.isEqualTo(s3, ZaGeTol(1e-9))) << c.name;
    EXPECT_TRUE(e2.isEqualTo(e3, ZaGeTol(1e-9))) << c.name;
    ZaDgElementPtr back = curve3d->convertTo2d();
    Bytes again = written(back.get());
    // Equal sizes are required first, because the loop below reads both records at the same
    // offsets.
    ASSERT_EQ(again.size(), c.record.size()) << c.name;
    // The headers come back as they were, the fields within rounding of the
    // angle through its quaternion.
    EXPECT_EQ(Bytes(again.begin(), again.begin() + 108), Bytes(c.record.begin(), c.record.begin() + 108)) << c.name;
    // Steps of 8 stay in line with the doubles for each kind: a vertex list begins with two 32-bit
    // integers, which take up one step together.
    for (std::size_t i = 108; i + 8 <= again.size(); i += 8) {
      // Equal bytes pass at once, so counts and linkages that came back unchanged are not judged
      // as doubles.
      if (std::memcmp(&again[i], &c.record[i], 8) == 0) continue;
      double x, y;
      std::memcpy(&x, &again[i], 8);
      std::memcpy(&y, &c.record[i], 8);
      EXPECT_NEAR(x, y, 1e-12) << c.name << " at " << i;
    }
  }
  ZaSmartPtr<ZaDgLine3d> line = ZaDgLine3d::createObject();
  // A complex string can be seen as a 3D curve element but has no 2D form, so the call throws
  // eBadObjType instead of giving null.
  EXPECT_ZA_ERROR(static_cast<ZaDgCurveElement3d*>(ZaDgComplexString::createObject().get())->convertTo2d(),
                  eBadObjType);
  (void)line;
}

TEST_F(DgCurveElements, AComplexStringIsOneCurveAndOnePolylineWithBulges) {
  // Line (0,0)-(2,0), half circle to (4,0) through (3,-1) seen from +z
  // counterclockwise, line (4,0)-(4,3).
  ZaSmartPtr<ZaDgComplexString> chain = ZaDgComplexString::createObject();
  ZaDgElementPtr a = elementOf(DgRecordBuilder(3, false).ds({0, 0, 2, 0}).bytes());
  ZaDgElementPtr arc = elementOf(DgRecordBuilder(16, false).ds({kPi, kPi, 1, 1, 0, 3, 0}).bytes());
  ZaDgElementPtr c = elementOf(DgRecordBuilder(3, false).ds({4, 0, 4, 3}).bytes());
  // The order of adding is the order along the chain, and each member starts where the one before
  // ends.
  for (const ZaDgElementPtr& m : {a, arc, c}) chain->add(m.get());
  ZaDgBulgePolyline pl;
  // There is one point more than there are segments, and a segment's bulge is the tangent of a
  // quarter of its sweep: 0 for a line, tan(pi/4) = 1 for the half circle. It is positive because
  // the arc runs counterclockwise.
  ASSERT_TRUE(chain->getBulgePolyline(pl));
  ASSERT_EQ(pl.points.size(), 4u);
  EXPECT_TRUE(pl.points[1].isEqualTo(ZaGePoint3d(2, 0, 0)));
  EXPECT_TRUE(pl.points[2].isEqualTo(ZaGePoint3d(4, 0, 0), ZaGeTol(1e-9)));
  EXPECT_TRUE(pl.points[3].isEqualTo(ZaGePoint3d(4, 3, 0)));
  ASSERT_EQ(pl.bulges.size(), 3u);
  EXPECT_EQ(pl.bulges[0], 0.0);
  EXPECT_NEAR(pl.bulges[1], 1.0, 1e-12);
  EXPECT_EQ(pl.bulges[2], 0.0);
  // The curve: three items of lengths 2, π and 3.
  double end, dist;
  ASSERT_EQ(chain->getEndParam(end), eOk);
  // The chain's parameter counts members and not distance: 0 to 1 is the first line, 1 to 2 the
  // arc, 2 to 3 the last line.
  EXPECT_EQ(end, 3.0);
  ASSERT_EQ(chain->getDistAtParam(end, dist), eOk);
  EXPECT_NEAR(dist, 5 + kPi, 1e-9);
  ZaGePoint3d mid;
  // 1.5 is halfway through the arc, at angle 3 pi/2 about (3,0), which is (3,-1).
  ASSERT_EQ(chain->getPointAtParam(1.5, mid), eOk);
  EXPECT_TRUE(mid.isEqualTo(ZaGePoint3d(3, -1, 0), ZaGeTol(1e-9)));
  // Derivatives by the chain's parameter: each item's length along its
  // tangent; at the bottom of the half circle the curvature points up.
  ZaGeVector3d d1, d2;
  ASSERT_EQ(chain->getFirstDeriv(0.5, d1), eOk);
  EXPECT_TRUE(d1.isEqualTo(ZaGeVector3d(2, 0, 0)));
  // The arc is pi long and takes one unit of the parameter, so the speed is pi. At its lowest
  // point it heads along +x.
  ASSERT_EQ(chain->getFirstDeriv(1.5, d1), eOk);
  EXPECT_TRUE(d1.isEqualTo(ZaGeVector3d(kPi, 0, 0), ZaGeTol(1e-9)));
  // The speed squared over the radius, pi * pi / 1, pointing to the centre above.
  ASSERT_EQ(chain->getSecondDeriv(1.5, d2), eOk);
  EXPECT_TRUE(d2.isEqualTo(ZaGeVector3d(0, kPi * kPi, 0), ZaGeTol(1e-9)));
  ZaGeCurve3d* ge = nullptr;
  ASSERT_EQ(chain->getZaGeCurve(ge), eOk);
  std::unique_ptr<ZaGeCurve3d> owned(ge);
  ZaGeInterval r;
  ge->getInterval(r);
  EXPECT_NEAR(ge->length(r.lowerBound(), r.upperBound()), 5 + kPi, 1e-9);
  // One symbology, lines and a circular arc in a plane: one polyline with
  // bulges.
  std::vector<std::string> log = drawn(chain.get());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "pline from=0 n=0 (0,0 b=0 w=0/0) (2,0 b=1 w=0/0) (4,0 b=0 w=0/0) (4,3 b=0 w=0/0) closed=0 gen=1 cw=0 "
            "elev=0");
  // With an elliptical arc: one polyline through the members' points.
  ZaSmartPtr<ZaDgComplexString> oval = ZaDgComplexString::createObject();
  std::vector<ZaDgElementPtr> ovalMembers = {
      elementOf(DgRecordBuilder(3, false).ds({0, 0, 2, 0}).bytes()),
      elementOf(DgRecordBuilder(16, false).ds({kPi, kPi, 1, 0.5, 0, 3, 0}).bytes())};
  for (const ZaDgElementPtr& m : ovalMembers) oval->add(m.get());
  log = drawn(oval.get());
  ASSERT_EQ(log.size(), 1u);
  // Only the beginning is fixed. The points after (2,0) depend on how finely the elliptical arc is
  // divided.
  EXPECT_EQ(log[0].rfind("polyline (0,0,0) (2,0,0)", 0), 0u) << log[0];
  // Members of two colours draw one by one.
  static_cast<CDGElementGeneral*>(c->impl())->getElementHeader().SetColor(5);
  // Three members and nothing more: they touch end to end, so no line is drawn over a gap.
  EXPECT_EQ(drawn(chain.get()).size(), 3u);
  // A complex shape is closed: its area is the square part and the half disc.
  ZaSmartPtr<ZaDgComplexShape> shape = ZaDgComplexShape::createObject();
  // The members run round once: the bottom line, the half circle below it, two sides as a line
  // string, and the line back to (0,0). The part above y = 0 is 4 * 3 = 12 and the half disc adds
  // pi / 2.
  std::vector<ZaDgElementPtr> outline = {
      elementOf(DgRecordBuilder(3, false).ds({0, 0, 2, 0}).bytes()),
      elementOf(DgRecordBuilder(16, false).ds({kPi, kPi, 1, 1, 0, 3, 0}).bytes()),
      elementOf(DgRecordBuilder(4, false).i32(3).i32(0).ds({4, 0, 4, 3, 0, 3}).bytes()),
      elementOf(DgRecordBuilder(3, false).ds({0, 3, 0, 0}).bytes())};
  for (const ZaDgElementPtr& m : outline) shape->add(m.get());
  double area;
  ASSERT_EQ(shape->getArea(area), eOk);
  EXPECT_NEAR(area, 12 + kPi / 2, 1e-9);
  EXPECT_TRUE(shape->isClosed());
}
}  // namespace zatest_DgCurveElementsTest

namespace zatest_DgCurveElementsTest {
using DgCurveElementPE = DgModuleTest;

/// Answers every question with eOk and notes which one came, with which
/// element.
class Recording2dPE : public ZaStaticRxObject<ZaDgCurveElement2dPE> {
 public:
  // Each override ends here. The names carry a trailing space, so the text lists the calls in
  // order, and the test compares it as a whole.
  ZaResult note(const char* what, const ZaDgCurveElement2d* e) const {
    asked += what;
    element = e;
    return eOk;
  }
  ZaResult getOffsetCurves(const ZaDgCurveElement2d* e, double, ZaArray<ZaRxObjectPtr>&) const override {
    return note("offset ", e);
  }
  ZaResult getSplitCurves(const ZaDgCurveElement2d* e, const ZaGeDoubleArray&, ZaArray<ZaRxObjectPtr>&) const override {
    return note("split-params ", e);
  }
  ZaResult getSplitCurves(const ZaDgCurveElement2d* e, const ZaGePoint3dArray&, ZaArray<ZaRxObjectPtr>&) const override {
    return note("split-points ", e);
  }
  // The two forms of extend leave different names, since sending one to the other would otherwise
  // pass with the same result.
  ZaResult extend(ZaDgCurveElement2d* e, double) const override { return note("extend-param ", e); }
  ZaResult extend(ZaDgCurveElement2d* e, bool, const ZaGePoint3d&) const override { return note("extend-point ", e); }
  ZaResult getSpline(const ZaDgCurveElement2d* e, ZaSmartPtr<ZaDgBSplineCurve2d>&) const override {
    return note("spline ", e);
  }
  ZaResult getClosestPointTo(const ZaDgCurveElement2d* e, const ZaGePoint3d&, ZaGePoint3d&, bool) const override {
    return note("closest ", e);
  }
  // Mutable because the operations are const and still have to leave a record of the call.
  mutable std::string asked;
  // Kept as a bare pointer for comparing addresses; it does not keep the element alive.
  mutable const ZaDgCurveElement2d* element = nullptr;
};

// Catches a question answered without an extension, an extension looked up
// on the element's own class only (not its parents), and one question
// sent to another of the extension's operations.
TEST_F(DgCurveElementPE, QuestionsGoToTheExtensionOfTheClassOrAParent) {
  // The extension is added to ZaDgCurveElement2d, while this element is a ZaDgLine2d, so an answer
  // proves that the parents are searched too.
  ZaSmartPtr<ZaDgLine2d> line = ZaDgLine2d::createObject();
  ZaSmartPtr<ZaDgEllipse3d> ellipse = ZaDgEllipse3d::createObject();
  ZaArray<ZaRxObjectPtr> out;
  ZaGePoint3d p;
  ZaSmartPtr<ZaDgCurveElement3d> projected;
  const ZaGePlane plane;
  // With no extension registered each question has to fail with eNotImplementedYet. These checks
  // must come before addX.
  EXPECT_EQ(line->getOffsetCurves(1.0, out), eNotImplementedYet);
  EXPECT_EQ(line->extend(0.5), eNotImplementedYet);
  EXPECT_EQ(ellipse->getOrthoProjectedCurve(plane, &projected), eNotImplementedYet);
  EXPECT_EQ(ellipse->getSplitCurves(ZaGeDoubleArray(), out), eNotImplementedYet);
  EXPECT_EQ(ellipse->getClosestPointTo(ZaGePoint3d(), ZaGeVector3d::kXAxis, p), eNotImplementedYet);
  ZaSmartPtr<ZaDgBSplineCurve3d> spline3d;
  EXPECT_EQ(ellipse->getSpline(spline3d), eNotImplementedYet);
  // The extensions are abstract: their classes make no object.
  ASSERT_NE(ZaDgCurveElement2dPE::desc(), nullptr);
  ASSERT_NE(ZaDgCurveElement3dPE::desc(), nullptr);
  EXPECT_TRUE(ZaDgCurveElement2dPE::pseudoConstructor().isNull());
  EXPECT_EQ(ZaDgCurveElement3dPE::desc()->name(), ZaString(L"ZaDgCurveElement3dPE"));

  // The object lives on the stack, while the class it is added to outlives the test. It must be
  // taken off the class again before the function ends.
  Recording2dPE pe;
  // From here to delX the extension answers for every 2D curve element. The checks between are
  // EXPECT and not ASSERT, so a failing one does not leave the test before the extension is
  // removed.
  ZaDgCurveElement2d::desc()->addX(ZaDgCurveElement2dPE::desc(), &pe);
  EXPECT_EQ(line->getOffsetCurves(1.0, out), eOk);
  EXPECT_EQ(line->getSplitCurves(ZaGeDoubleArray(), out), eOk);
  EXPECT_EQ(line->getSplitCurves(ZaGePoint3dArray(), out), eOk);
  EXPECT_EQ(line->extend(0.5), eOk);
  EXPECT_EQ(line->extend(true, ZaGePoint3d()), eOk);
  EXPECT_EQ(line->getClosestPointTo(ZaGePoint3d(), p), eOk);
  ZaSmartPtr<ZaDgBSplineCurve2d> spline;
  EXPECT_EQ(line->getSpline(spline), eOk);
  // The 3D family asks its own extension, not the 2D one.
  EXPECT_EQ(ellipse->getOffsetCurves(1.0, out), eNotImplementedYet);
  ZaDgCurveElement2d::desc()->delX(ZaDgCurveElement2dPE::desc());
  // The order is that of the calls, with closest before spline. A question sent to the wrong
  // operation, asked twice or answered without the extension changes the text.
  EXPECT_EQ(pe.asked, "offset split-params split-points extend-param extend-point closest spline ");
  EXPECT_EQ(pe.element, line.get());
  // Taking the extension off has to work at once, also for an element that used it before.
  EXPECT_EQ(line->getOffsetCurves(1.0, out), eNotImplementedYet);
}
}  // namespace zatest_DgCurveElementsTest

namespace zatest_DgCurveElementsTest {
// Catches a kept geometry ellipse that outlives a change of the fields
// (through a setter, directly, or by reading the record again) and a
// normal taken from the wrong rows of the rotation.
TEST_F(DgCurveElements, AConicKeepsItsGeometryEllipseOnlyWhileItsFieldsStay) {
  // The kept ellipse is an answer stored beside the fields. It may be used only while the fields
  // it was set for are unchanged; after that getEllipArc builds the ellipse from the fields again.
  EEllipse2D ellipse;
  ellipse.SetPrimaryAxis(2.0);
  ellipse.SetSecondaryAxis(1.0);
  ellipse.SetRotationAngle(0.5);
  ellipse.SetOrigin(ZaGePoint3d(3, 4, 9));
  EXPECT_EQ(ellipse.GetOrigin(), ZaGePoint3d(3, 4, 0));
  EXPECT_DOUBLE_EQ(ellipse.GetRotationAngle(), 0.5);
  ZaGeEllipArc3d kept, out;
  EXPECT_FALSE(ellipse.getGeEllipse(out));
  // Placed far from the element's own centre of (3,4), so the centre alone tells whether the kept
  // ellipse or one built from the fields came back.
  kept.set(ZaGePoint3d(100, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 5.0, 5.0);
  ellipse.setGeEllipse(kept);
  EXPECT_EQ(ellipse.getEllipArc().center(), ZaGePoint3d(100, 0, 0));
  // A change through a setter drops the kept ellipse, and the next question is answered from the
  // fields.
  ellipse.SetSecondaryAxis(1.5);
  EXPECT_FALSE(ellipse.getGeEllipse(out));
  EXPECT_EQ(ellipse.getEllipArc().center(), ZaGePoint3d(3, 4, 0));
  ellipse.setGeEllipse(kept);
  // Written past the setters, so nothing is told of the change. The kept ellipse therefore has to
  // be held against the fields when it is asked for.
  ellipse.m_placement.origin = ZaGePoint3d(7, 7, 0);
  EXPECT_EQ(ellipse.getEllipArc().center(), ZaGePoint3d(7, 7, 0));
  ellipse.setGeEllipse(kept);
  ellipse.resetGeEllipse();
  EXPECT_FALSE(ellipse.getGeEllipse(out));
  ZaGeVector3d normal;
  // A 2D conic lies in the plane, so its normal is +z whatever its angle.
  EXPECT_TRUE(ellipse.getNormal(normal));
  EXPECT_EQ(normal, ZaGeVector3d::kZAxis);

  // An arc's kept ellipse belongs to its angles too.
  EArc3D arc;
  arc.SetPrimaryAxis(1.0);
  arc.SetSecondaryAxis(1.0);
  arc.SetSweepAngle(1.0);
  // A quarter turn about +X: the primary axis stays +X, the secondary
  // becomes −Z, so the normal is +Y.
  const double h = std::sqrt(0.5);
  // The normal is the primary axis crossed with the secondary one: +x with -z gives +y. Mixing up
  // rows and columns of the rotation would turn the result to -y.
  arc.SetRotation(ZaGeQuaternion(h, h, 0, 0));
  ASSERT_TRUE(arc.getNormal(normal));
  EXPECT_TRUE(normal.isEqualTo(ZaGeVector3d::kYAxis)) << normal.x << " " << normal.y << " " << normal.z;
  arc.setGeEllipse(kept);
  EXPECT_TRUE(arc.getGeEllipse(out));
  // The sweep is no part of the placement, so comparing the axes, rotation and origin alone would
  // miss this change.
  arc.SetSweepAngle(2.0);
  EXPECT_FALSE(arc.getGeEllipse(out));
  arc.setGeEllipse(kept);
  ZaDgRecordWriter w;
  arc.dgnOutFields(w);
  ZaDgRecordReader in(w.data().getPtr(), std::uint32_t(w.data().length()));
  // The fields read back are the ones just written, so their values do not differ. Reading must
  // drop the kept ellipse by itself and not depend on finding a change.
  ASSERT_EQ(arc.dgnInFields(in), eOk);
  EXPECT_FALSE(arc.getGeEllipse(out));
}
}  // namespace zatest_DgCurveElementsTest
