// The B-spline curve elements and their components, built from records
// laid out byte by byte: the stored forms, the curve data gathered from the
// components, the geometry-library curve (compared with one built directly
// from the same poles, knots and weights), the knot conversions, the
// questions in normalised parameters, drawing and extents.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/bspline/ZaDgBSplineKnotTools.h"
#include "elements/curves/DgCurveFixtures.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgBSplineElementsTest {
using namespace zatest_DgCurveFixtures;
using zatest_DgTestModule::DgModuleTest;
using DgBSpline = DgModuleTest;
using Knots = std::vector<double>;

/// A record without display header: the 36-byte element header of `type`
/// with the values as its fields, then `linkage` bytes.
Bytes plainRecord(std::uint16_t type, const Knots& values, std::size_t tail = 0, std::size_t linkage = 0) {
  Bytes b(36, 0);
  b[4] = std::uint8_t(type);
  for (double v : values) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    b.insert(b.end(), p, p + 8);
  }
  b.insert(b.end(), tail, 0xAB);
  const std::uint32_t fixed = std::uint32_t(b.size());
  // A linkage area of `linkage` bytes: a user-data linkage header of
  // `linkage / 2 - 1` words after the first.
  if (linkage) {
    Bytes l(linkage, 0);
    std::uint32_t header = (0x0041u << 16) | 0x1000u | std::uint32_t(linkage / 2 - 1);
    std::memcpy(&l[0], &header, 4);
    b.insert(b.end(), l.begin(), l.end());
  }
  DgRecordBuilder::put32(b, 8, std::uint32_t((b.size() - 4) / 2));
  DgRecordBuilder::put32(b, 12, (fixed - 4) / 2);
  return b;
}

Bytes polesRecord(bool is3d, const std::vector<ZaGePoint3d>& points, std::int32_t second = 0) {
  DgRecordBuilder r(21, is3d);
  r.i32(std::int32_t(points.size())).i32(second);
  for (const ZaGePoint3d& p : points) is3d ? r.ds({p.x, p.y, p.z}) : r.ds({p.x, p.y});
  return r.bytes();
}

Bytes headerRecord(bool is3d, std::uint32_t flags, std::uint32_t poles, std::uint32_t knots, std::int32_t children) {
  return DgRecordBuilder(27, is3d, children).u32(flags).u32(poles).u32(knots).bytes();
}

/// The flags word of order `order` with curve display and the given bits.
std::uint32_t flagsOf(int order, std::uint32_t bits = 0) { return 0x20u | std::uint32_t(order - 2) | bits; }
constexpr std::uint32_t kRational = 1u << 7, kClosed = 1u << 8, kFit = 1u << 17;

/// A curve element from stored records: the header, then its components.
ZaDgElementPtr curveOf(const Bytes& header, const std::vector<Bytes>& children) {
  ZaDgElementPtr curve = elementOf(header);
  for (const Bytes& c : children) {
    ZaDgElementPtr child = elementOf(c);
    curve->impl()->add(child.get());
  }
  return curve;
}

ZaGeNurbCurve3d reference(int degree, const Knots& knots, const std::vector<ZaGePoint3d>& poles, const Knots& w = {}) {
  ZaGePoint3dArray p;
  for (const ZaGePoint3d& q : poles) p.append(q);
  ZaGeDoubleArray weights;
  for (double v : w) weights.append(v);
  return ZaGeNurbCurve3d(degree, ZaGeKnotVector(int(knots.size()), knots.data()), p, weights, false);
}

Knots listOf(const ZaGeKnotVector& k) {
  Knots out;
  for (int i = 0; i < k.length(); ++i) out.push_back(k[i]);
  return out;
}

ZaGeKnotVector vectorOf(const Knots& k) { return ZaGeKnotVector(int(k.size()), k.data()); }

void expectKnots(const Knots& got, const Knots& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " knot " << i;
}

const std::vector<ZaGePoint3d> kSix{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 0}, {6, -1, 2}, {8, 0, 0}};

// Catches a component read past its data (the knots count comes from the
// bytes before the linkage area), a lost second word or kept tail, a pole
// count the data cannot hold, and coordinates beyond 1e100.
TEST_F(DgBSpline, ComponentRecordsReadTheirStoredFormAndWriteItBack) {
  struct Case {
    const char* name;
    Bytes record;
    ZaRxClass* (*desc)();
  } cases[] = {
      {"poles 2D", polesRecord(false, {{1, 2, 0}, {3, 4, 0}}, 7), &ZaDgBSplinePoles2d::desc},
      {"poles 3D", polesRecord(true, {{1, 2, 5}, {3, 4, 6}}), &ZaDgBSplinePoles3d::desc},
      {"knots with a tail", plainRecord(26, {0.25, 0.75}, 4), &ZaDgBSplineKnots::desc},
      {"knots with linkages", plainRecord(26, {0.5}, 0, 16), &ZaDgBSplineKnots::desc},
      {"no knots", plainRecord(26, {}, 0, 16), &ZaDgBSplineKnots::desc},
      {"weights with linkages", plainRecord(28, {2.0, 0.5, 1.0}, 0, 16), &ZaDgBSplineWeights::desc},
      {"curve 3D", headerRecord(true, 0x7fe1ffa3, 6, 2, 3), &ZaDgBSplineCurve3d::desc},
  };
  for (const Case& c : cases) {
    ZaDgElementPtr e = elementOf(c.record);
    ASSERT_FALSE(e.isNull()) << c.name;
    EXPECT_EQ(e->isA(), c.desc()) << c.name;
    if (c.desc != &ZaDgBSplineCurve3d::desc) {
      EXPECT_EQ(written(e.get()), c.record) << c.name;
    }
  }
  auto knots = ZaDgBSplineKnots::cast(elementOf(cases[2].record).get());
  ASSERT_EQ(knots->getKnotsCount(), 2u);
  double v;
  knots->getKnotAt(1, v);
  EXPECT_EQ(v, 0.75);
  EXPECT_EQ(ZaDgBSplineKnots::cast(elementOf(cases[3].record).get())->getKnotsCount(), 1u);
  EXPECT_EQ(ZaDgBSplineKnots::cast(elementOf(cases[4].record).get())->getKnotsCount(), 0u);
  // The linkage area is no weights (it would be read as a fourth and fifth).
  EXPECT_EQ(ZaDgBSplineWeights::cast(elementOf(cases[5].record).get())->getWeightsCount(), 3u);
  auto poles2 = ZaDgBSplinePoles2d::cast(elementOf(cases[0].record).get());
  EXPECT_EQ(poles2->poles()->secondWord(), 7);
  EXPECT_EQ(poles2->getVertexAt(1), ZaGePoint3d(3, 4, 0));
  EXPECT_ZA_ERROR(poles2->getVertexAt(2), eInvalidIndex);
  // The flags word's uninterpreted bits stay; order field 3 is order 5.
  auto header = ZaDgBSplineCurve3d::cast(elementOf(cases[6].record).get());
  EXPECT_EQ(header->bspline()->flags(), 0x7fe1ffa3u);
  EXPECT_EQ(header->getOrder(), 5u);
  EXPECT_TRUE(header->isRational());
  EXPECT_TRUE(header->isClosed());
  EXPECT_EQ(header->bspline()->storedPoleCount(), 6u);
  // A count beyond the data is no pole list: the record stays a proxy.
  Bytes lying = polesRecord(true, {{1, 2, 3}});
  DgRecordBuilder::put32(lying, 108, 1000);
  EXPECT_TRUE(ZaDgBSplinePoles3d::cast(elementOf(lying).get()).isNull());
  Bytes huge = polesRecord(false, {{1e101, -1e100, 0}});
  EXPECT_EQ(ZaDgBSplinePoles2d::cast(elementOf(huge).get())->getVertexAt(0), ZaGePoint3d(0, -1e100, 0));
}

// Catches knots taken in stored order instead of ascending, weights of a
// rational curve not padded with 1.0, stored negative weights used as they
// stand, weights used by a curve that is not rational, and a curve that
// differs from the geometry library's own curve of the same data.
TEST_F(DgBSpline, APlainCurveIsTheNurbsCurveOfItsPolesKnotsAndWeights) {
  struct Case {
    const char* name;
    std::uint32_t flags;
    Knots stored, weights;
    Knots full, refWeights;
  } cases[] = {
      {"uniform cubic", flagsOf(4), {}, {}, {0, 0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1, 1}, {}},
      {"interior knots stored backwards", flagsOf(4), {0.7, 0.2}, {}, {0, 0, 0, 0, 0.2, 0.7, 1, 1, 1, 1}, {}},
      {"full knots", flagsOf(3), {0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1}, {}, {0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1}, {}},
      {"rational, short and negative weights", flagsOf(4, kRational), {0.2, 0.7}, {2, -2, 0.5},
       {0, 0, 0, 0, 0.2, 0.7, 1, 1, 1, 1}, {2, 2, 0.5, 1, 1, 1}},
      {"weights of a curve that is not rational", flagsOf(4), {}, {5, 5, 5, 5, 5, 5},
       {0, 0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Bytes> children{polesRecord(true, kSix)};
    if (!c.stored.empty()) children.push_back(plainRecord(26, c.stored));
    if (!c.weights.empty()) children.push_back(plainRecord(28, c.weights));
    auto curve = ZaDgBSplineCurve3d::cast(curveOf(headerRecord(true, c.flags, 6, 0, 3), children).get());
    ASSERT_FALSE(curve.isNull()) << c.name;
    ZaGeNurbCurve3d built;
    ASSERT_EQ(curve->generateGeCurve(built), eOk) << c.name;
    const int order = int(curve->getOrder());
    ZaGeNurbCurve3d want = reference(order - 1, c.full, kSix, c.refWeights);
    expectKnots(listOf(built.knots()), c.full, c.name);
    EXPECT_EQ(built.isRational(), !c.refWeights.empty()) << c.name;
    for (double t : {0.0, 0.15, 0.2, 0.45, 0.7, 0.93, 1.0})
      EXPECT_TRUE(built.evalPoint(t).isEqualTo(want.evalPoint(t))) << c.name << " at " << t;
    ZaGePoint3d p;
    ASSERT_EQ(curve->getPointAtParam(0.45, p), eOk);
    EXPECT_TRUE(p.isEqualTo(want.evalPoint(0.45)));
    EXPECT_EQ(curve->numControlPoints(), 6u);
    EXPECT_EQ(curve->weightAt(1), c.refWeights.empty() ? 1.0 : c.weights[1]) << c.name;
  }
}

// Catches a closed curve drawn open (its start and end apart), a curve of
// a closed-flagged pole list that repeats its first pole not taken as open,
// and parameters that are not normalised.
TEST_F(DgBSpline, AClosedCurveIsOpenedByItsFirstPolesAndAnsweredInNormalisedParameters) {
  // A uniform closed quadratic passes through the midpoints of its control
  // polygon's edges, the first one at parameter 0.
  const std::vector<ZaGePoint3d> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  auto closed = ZaDgBSplineCurve2d::cast(
      curveOf(headerRecord(false, flagsOf(3, kClosed), 4, 0, 1), {polesRecord(false, square)}).get());
  ZaGePoint3d s, e, mid;
  ASSERT_EQ(closed->getStartPoint(s), eOk);
  ASSERT_EQ(closed->getEndPoint(e), eOk);
  EXPECT_TRUE(s.isEqualTo(ZaGePoint3d(2, 0, 0))) << s.x << "," << s.y;
  EXPECT_TRUE(e.isEqualTo(s));
  ASSERT_EQ(closed->getPointAtParam(0.5, mid), eOk);
  EXPECT_TRUE(mid.isEqualTo(ZaGePoint3d(2, 4, 0)));
  double end, dist;
  ASSERT_EQ(closed->getEndParam(end), eOk);
  EXPECT_NEAR(end, 1.0, 1e-12);
  EXPECT_EQ(closed->getPointAtParam(1 + 2e-10, mid), eInvalidInput);
  // The whole length of a parameter past the end.
  ASSERT_EQ(closed->getDistAtParam(7.0, dist), eOk);
  double whole;
  ASSERT_EQ(closed->getDistAtParam(1.0, whole), eOk);
  EXPECT_NEAR(dist, whole, 1e-9);
  EXPECT_GT(whole, 8.0);  // longer than the inscribed square's perimeter
  EXPECT_LT(whole, 16.0);
  double u;
  EXPECT_EQ(closed->getParamAtPoint(ZaGePoint3d(2, 4, 0), u), eOk);
  EXPECT_NEAR(u, 0.5, 1e-7);
  EXPECT_EQ(closed->getParamAtPoint(ZaGePoint3d(2, 2, 0), u), eInvalidInput);
  std::vector<std::string> lines;
  GiDrawRecorder rec;
  rec.drawTop(closed.get());
  for (const std::string& l : rec.geometryLines()) lines.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(lines, std::vector<std::string>{"polygon"});

  // Closed-flagged, first pole repeated, knots 0 0 0.5 1 1: an open cubic.
  const std::vector<ZaGePoint3d> loop{{0, 0, 0}, {1, 3, 0}, {5, 3, 0}, {6, 0, 0}, {0, 0, 0}};
  auto repeated = ZaDgBSplineCurve3d::cast(curveOf(headerRecord(true, flagsOf(4, kClosed), 5, 5, 2),
                                                   {polesRecord(true, loop), plainRecord(26, {0, 0, 0.5, 1, 1})})
                                               .get());
  ZaGeNurbCurve3d built;
  ASSERT_EQ(repeated->generateGeCurve(built), eOk);
  ZaGeNurbCurve3d want = reference(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, loop);
  for (double t : {0.1, 0.5, 0.8}) EXPECT_TRUE(built.evalPoint(t).isEqualTo(want.evalPoint(t))) << t;
}

// Catches fit points read with their tangent points, tangents taken from
// the wrong points, and a fit curve that does not pass its fit points.
TEST_F(DgBSpline, AFitCurveReadsItsFitPointsAndTangentsAndPassesThem) {
  const std::vector<ZaGePoint3d> fit{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 2, 0}, {8, 0, 0}};
  const ZaGeVector3d start(1, 1, 0), end(1, -1, 0);
  std::vector<ZaGePoint3d> stored = fit;
  stored.push_back(fit.front() + start);
  stored.push_back(fit.back() - end);
  auto curve = ZaDgBSplineCurve3d::cast(
      curveOf(headerRecord(true, flagsOf(4, kFit | (1u << 24)), 7, 0, 1), {polesRecord(true, stored)}).get());
  ASSERT_TRUE(curve->hasFitData());
  ASSERT_EQ(curve->numFitPoints(), 5u);
  ZaGePoint3d p;
  ASSERT_EQ(curve->getFitPointAt(4, p), eOk);
  EXPECT_EQ(p, fit[4]);
  EXPECT_EQ(curve->getFitPointAt(5, p), eInvalidIndex);
  ZaGeVector3d s, e;
  ASSERT_EQ(curve->getFitTangents(s, e), eOk);
  EXPECT_EQ(s, start);
  EXPECT_EQ(e, end);
  std::vector<ZaGePoint3d> got{{9, 9, 9}};
  std::uint32_t order = 0;
  bool tangents = false, uniform = true;
  ASSERT_EQ(curve->getFitData(got, order, tangents, s, e, uniform), eOk);
  EXPECT_EQ(got, fit);
  EXPECT_EQ(order, 4u);
  EXPECT_TRUE(tangents);
  EXPECT_FALSE(uniform);
  ZaGeNurbCurve3d built;
  ASSERT_EQ(curve->generateGeCurve(built), eOk);
  EXPECT_EQ(built.degree(), 3);
  for (const ZaGePoint3d& q : fit) EXPECT_LT(built.evalPoint(built.paramOf(q)).distanceTo(q), 1e-8);
  // The start derivative runs along the start tangent.
  ZaGeVector3d d;
  ASSERT_EQ(curve->getFirstDeriv(0.0, d), eOk);
  EXPECT_TRUE(d.isCodirectionalTo(start));
  // Three stored points are all fit points, without tangents.
  auto three = ZaDgBSplineCurve3d::cast(
      curveOf(headerRecord(true, flagsOf(4, kFit), 3, 0, 1), {polesRecord(true, {fit[0], fit[1], fit[2]})}).get());
  EXPECT_EQ(three->numFitPoints(), 3u);
  ASSERT_EQ(three->getFitTangents(s, e), eOk);
  EXPECT_TRUE(s.isZeroLength() && e.isZeroLength());
  // A plain curve has no fit data to give.
  auto plain = ZaDgBSplineCurve3d::cast(
      curveOf(headerRecord(true, flagsOf(4), 6, 0, 1), {polesRecord(true, kSix)}).get());
  EXPECT_EQ(plain->getFitPointAt(0, p), eWrongObjectType);
}

// The knot forms of the stored files and the geometry library, both ways.
TEST_F(DgBSpline, StoredKnotsBecomeFullVectorsAndBack) {
  using namespace NURBSTools;
  struct ToGe {
    const char* name;
    Knots stored;
    int order, poles;
    bool closed;
    Knots full;
  } toGe[] = {
      {"open interior", {0.25, 0.75}, 3, 5, false, {0, 0, 0, 0.25, 0.75, 1, 1, 1}},
      {"open, one knot short: default", {0.5}, 3, 5, false, {0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1}},
      {"closed interior", {0.25, 0.5, 0.75}, 3, 4, true, {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}},
      {"closed with its ends", {0, 0.25, 0.5, 0.75, 1}, 3, 4, true, {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}},
      {"closed, none stored", {}, 3, 4, true, {0, 0.25, 0.5, 0.75, 1}},
      {"open, too many", {0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 1, 1}, 3, 5, false, {0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1}},
  };
  for (const ToGe& c : toGe)
    expectKnots(listOf(convertDgnKnotsToGeKnots(vectorOf(c.stored), c.order, c.poles, c.closed, false)), c.full,
                c.name);
  expectKnots(listOf(convertGeKnotsToDgnCompressedKnots(vectorOf({0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1}), 3, false, false)),
              {}, "uniform compresses to nothing");
  expectKnots(listOf(convertGeKnotsToDgnCompressedKnots(vectorOf({0, 0, 0, 0.2, 0.7, 1, 1, 1}), 3, false, false)),
              {0.2, 0.7}, "interior");
  expectKnots(listOf(convertGeKnotsToDgnCompressedKnots(vectorOf({-2, -2, -2, 0, 1, 2, 2, 2}), 3, false, false)),
              {0.5, 0.75}, "mapped onto [0, 1]");
  expectKnots(listOf(convertGeKnotsToDgnKnots(vectorOf({0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}), 3, true, false)),
              {-0.5, -0.25, 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5}, "periodic ends");
  expectKnots(listOf(convertGeKnotsToDgnKnots(vectorOf({0, 0, 1, 2, 2}), 2, false, true)), {0, 0, 0.5, 1, 1},
              "normalised");
  Knots k{0, 0.1, 0.2, 0.3, 0.6, 0.8, 0.9, 1.0};
  setEqual0_1(k, 3);
  expectKnots(k, {0.2, 0.2, 0.2, 0.3, 0.6, 0.8, 0.8, 0.8}, "setEqual0_1");

  struct Default {
    bool closed, full;
    std::uint32_t poles, order;
    bool ok;
    Knots knots;
  } defaults[] = {
      {true, false, 4, 7, true, {0.25, 0.5, 0.75}}, {true, false, 1, 2, false, {}},
      {false, false, 6, 4, true, {1. / 3, 2. / 3}}, {false, false, 4, 4, true, {}},
      {false, false, 3, 4, false, {}},              {false, true, 5, 3, true, {0, 0, 0, 1. / 3, 2. / 3, 1, 1, 1}},
  };
  for (const Default& d : defaults) {
    Knots out;
    EXPECT_EQ(EBSplineKnots::createKnotsByDefault(d.closed, d.full, d.poles, d.order, out), d.ok);
    expectKnots(out, d.knots, "default knots");
  }
  auto knots = ZaDgBSplineKnots::createObject();
  EXPECT_ZA_ERROR(knots->createByDefault(false, false, 3, 4), eInvalidInput);

  // A knot value repeated as often as the order loses one copy and a pole.
  Knots run{0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1};
  std::vector<ZaGePoint3d> p{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  std::vector<double> w;
  correctNurbCurveKnots(run, 3, p, w);
  expectKnots(run, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, "corrected");
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[2], ZaGePoint3d(3, 0, 0));
  // Decreasing full knots are levelled only within 1e-7.
  const std::vector<ZaGePoint3d> five(kSix.begin(), kSix.begin() + 5);
  CurveContainer levelled(five, {}, {0, 0, 0, 0.5, 0.49999999, 1, 1, 1}, 3, false);
  expectKnots(levelled.knots, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, "levelled");
  EXPECT_ZA_ERROR(CurveContainer(five, {}, {0, 0, 0, 0.5, 0.4, 1, 1, 1}, 3, false), eInvalidInput);
}

// Catches components not rewritten after an edit, counts written from the
// memory or the stored header instead of the components, the store-full
// flag set for interior knots, and a knots component kept after the knots
// were emptied.
TEST_F(DgBSpline, EditsAreWrittenIntoTheComponents) {
  auto curve = ZaDgBSplineCurve3d::cast(curveOf(headerRecord(true, flagsOf(4), 5, 0, 1),
                                                {polesRecord(true, {kSix.begin(), kSix.end()})})
                                            .get());
  // The header said 5 poles, the component holds 6: the component wins.
  EXPECT_EQ(curve->numControlPoints(), 6u);
  Bytes out = written(curve.get());
  std::uint32_t poles, knots;
  std::memcpy(&poles, &out[116], 4);
  std::memcpy(&knots, &out[120], 4);
  EXPECT_EQ(poles, 6u);
  EXPECT_EQ(knots, 0u);
  auto full = [&](const Knots& k) {
    EXPECT_EQ(curve->setNurbsData(4, true, false, kSix, vectorOf(k), {1, 2, 1, 1, 2, 1}), eOk);
    ZaDgElementIteratorPtr it = curve->impl()->createIterator(true, true);
    int seen = 0;
    for (; !it->done(); it->step()) ++seen;
    return seen;
  };
  EXPECT_EQ(full({0, 0, 0, 0, 0.2, 0.7, 1, 1, 1, 1}), 3);
  EXPECT_FALSE(curve->bspline()->getStoreFullKnotsFlag());
  EXPECT_TRUE(curve->bspline()->getChordLenKnotsFlag());
  EXPECT_EQ(curve->bspline()->getInternalKnotsConut(), 2u);
  EXPECT_EQ(curve->weightAt(1), 2.0);
  // Uniform knots store no knots component.
  EXPECT_EQ(full({}), 2);
  EXPECT_FALSE(curve->bspline()->getChordLenKnotsFlag());
  EXPECT_EQ(curve->setNurbsData(1, false, false, kSix, ZaGeKnotVector(), {}), eInvalidInput);
  // The order field keeps five bits; an order below 2 changes nothing.
  EBSpline3D r;
  r.setOrder(1);
  EXPECT_EQ(r.getOrder(), 2);
  r.setOrder(34);
  EXPECT_EQ(r.getOrder(), 2);
  r.setOrder(7);
  EXPECT_EQ(r.getOrder(), 7);
  EXPECT_EQ(r.flags(), ZaDgBSplineCurveImpl::kDefaultFlags | 5u);
}

// Catches an open curve drawn other than exactly, a control polygon drawn
// for a fit curve, and extents that are not those of the sampled spans.
TEST_F(DgBSpline, DrawingAndExtentsFollowTheCurve) {
  // The Bézier cubic (0,0) (1,2) (3,2) (4,0): y = 6t(1 − t).
  const std::vector<ZaGePoint3d> bezier{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  auto curve = ZaDgBSplineCurve2d::cast(
      curveOf(headerRecord(false, flagsOf(4, 1u << 6), 4, 0, 1), {polesRecord(false, bezier)}).get());
  GiDrawRecorder rec;
  rec.drawTop(curve.get());
  std::vector<std::string> lines;
  for (const std::string& l : rec.geometryLines()) lines.push_back(l.substr(0, l.find(" {")));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "nurbs");
  EXPECT_EQ(lines.size(), 6u);  // the curve, four pole dots, the polygon
  // Fifteen steps per span miss t = 0.5: the highest sample is at 7/15.
  ZaGeExtents3d box;
  box.set(ZaGePoint3d(1, 1, 1), ZaGePoint3d(-1, -1, -1));
  ASSERT_EQ(curve->getGeomExtents(box), eOk);
  EXPECT_NEAR(box.maxPoint().y, 6.0 * 7 / 15 * 8 / 15, 1e-12);
  EXPECT_EQ(box.minPoint(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(box.maxPoint().x, 4.0);
  // With a box passed in, the result holds both.
  box.set(ZaGePoint3d(-5, 0, 0), ZaGePoint3d(-4, 10, 0));
  ASSERT_EQ(curve->getGeomExtents(box), eOk);
  EXPECT_EQ(box.minPoint().x, -5.0);
  EXPECT_EQ(box.maxPoint().y, 10.0);
  EXPECT_EQ(box.maxPoint().x, 4.0);
  // A thick 3D curve is a polyline of its samples, extruded; one off a
  // plane draws nothing.
  for (bool flat : {true, false}) {
    auto thick = ZaDgBSplineCurve3d::createObject();
    std::vector<ZaGePoint3d> poles{{0, 0, 2}, {1, 2, 2}, {3, 2, 2}, {4, 0, flat ? 2.0 : 5.0}};
    ASSERT_EQ(thick->setNurbsData(4, false, false, poles, ZaGeKnotVector(), {}), eOk);
    thick->general()->setThickness(0.5);
    GiDrawRecorder thickRec;
    thickRec.drawTop(thick.get());
    std::vector<std::string> kinds;
    for (const std::string& l : thickRec.geometryLines()) kinds.push_back(l.substr(0, l.find(' ')));
    EXPECT_EQ(kinds, flat ? std::vector<std::string>{"polyline"} : std::vector<std::string>{}) << flat;
  }
  // The samples run from the start to the end; a 2D curve's normal is +z.
  std::vector<ZaGePoint3d> samples;
  ASSERT_TRUE(curve->bspline()->getPoints(samples, 0.01));
  ASSERT_GT(samples.size(), 4u);
  EXPECT_EQ(samples.front(), bezier.front());
  EXPECT_TRUE(samples.back().isEqualTo(bezier.back()));
  ZaGeVector3d normal;
  ASSERT_TRUE(curve->bspline()->getNormal(normal));
  EXPECT_EQ(normal, ZaGeVector3d::kZAxis);
  // Without poles there is no curve.
  auto empty = ZaDgBSplineCurve2d::createObject();
  EXPECT_EQ(empty->getGeomExtents(box), eDegenerateGeometry);
  EXPECT_TRUE(empty->isNull());
  GiDrawRecorder none;
  none.drawTop(empty.get());
  EXPECT_TRUE(none.geometryLines().empty());
}

// Catches a curve element of a line family that does not give its fitted
// curve to callers asking for the NURBS curve.
TEST_F(DgBSpline, ACurveElementGivesItsNurbsCurve) {
  auto curve = ZaDgCurve3d::createObject();
  ZaGeNurbCurve3d out;
  EXPECT_FALSE(curve->getGeNurbCurve(out));
  for (int i = 0; i < 8; ++i) curve->addVertex(ZaGePoint3d(i, (i % 3) * 1.5, 0));
  ASSERT_TRUE(curve->getGeNurbCurve(out));
  ZaGePoint3d p;
  ASSERT_EQ(curve->getPointAtParam(0.3 * out.endParam(), p), eOk);
  EXPECT_TRUE(out.evalPoint(0.3 * out.endParam()).isEqualTo(p));
}
}  // namespace zatest_DgBSplineElementsTest

namespace zatest_DgBSplineElementsTest {
// Catches a chain that refuses its B-spline member, a member sampled
// coarser than the chain's size asks, and a joint kept twice.
TEST_F(DgBSpline, AChainTakesItsBSplineMemberAsSamples) {
  auto line = ZaDgLine3d::createObject();
  line->setStartPoint(ZaGePoint3d(-2, 0, 0));
  line->setEndPoint(ZaGePoint3d(0, 0, 0));
  const std::vector<ZaGePoint3d> bezier{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  auto curve = ZaDgBSplineCurve3d::createObject();
  ASSERT_EQ(curve->setNurbsData(4, false, false, bezier, ZaGeKnotVector(), {}), eOk);
  auto chain = ZaDgComplexString::createObject();
  chain->add(line.get());
  chain->add(curve.get());
  ZaDgBulgePolyline polyline;
  ASSERT_TRUE(chain->getBulgePolyline(polyline));
  ASSERT_GT(polyline.points.size(), 10u);
  EXPECT_EQ(polyline.points[0], ZaGePoint3d(-2, 0, 0));
  EXPECT_EQ(polyline.points[1], ZaGePoint3d(0, 0, 0));
  EXPECT_TRUE(polyline.points.back().isEqualTo(ZaGePoint3d(4, 0, 0)));
  for (double b : polyline.bulges) EXPECT_EQ(b, 0.0);
  // Each chord's middle stays within the deviation (1/500 of the chain's
  // size, at most 0.01) of the curve.
  ZaGeNurbCurve3d nurb;
  ASSERT_EQ(curve->generateGeCurve(nurb), eOk);
  for (std::size_t i = 2; i < polyline.points.size(); ++i) {
    const ZaGePoint3d mid = polyline.points[i - 1] + (polyline.points[i] - polyline.points[i - 1]) / 2;
    EXPECT_LT(nurb.evalPoint(nurb.paramOf(mid)).distanceTo(mid), 0.0101) << i;
  }
}
}  // namespace zatest_DgBSplineElementsTest

namespace zatest_DgBSplineElementsTest {
class AreaPE : public ZaStaticRxObject<ZaDgBSplineCurve3dPE> {
 public:
  ZaResult getParamAtPoint(const ZaDgBSplineCurve3d*, const ZaGePoint3d&, double& param) const override {
    param = 42.0;
    return eNotApplicable;
  }
  ZaResult getArea(const ZaDgBSplineCurve3d*, double& area) const override {
    area = 7.0;
    return eOk;
  }
};

// Catches a reversed curve whose knots are not mirrored (the points at u
// and 1 − u differ), a closed flag that changes the poles, and the
// extension not asked before the curve.
TEST_F(DgBSpline, EditsAndExtensionsOfTheCurve) {
  auto curve = ZaDgBSplineCurve3d::createObject();
  ASSERT_EQ(curve->setNurbsData(4, true, false, kSix, vectorOf({0.2, 0.7}), {1, 2, 1, 1, 3, 1}), eOk);
  ZaGeNurbCurve3d before;
  ASSERT_EQ(curve->generateGeCurve(before), eOk);
  ASSERT_EQ(curve->reverseCurve(), eOk);
  for (double u : {0.0, 0.1, 0.35, 0.8}) {
    ZaGePoint3d p;
    ASSERT_EQ(curve->getPointAtParam(u, p), eOk);
    EXPECT_TRUE(p.isEqualTo(before.evalPoint(1.0 - u))) << u;
  }
  expectKnots(listOf(curve->bspline()->knots()), {0.3, 0.8}, "reversed knots");
  EXPECT_EQ(curve->weightAt(1), 3.0);
  // A kept state comes back with its curve.
  curve->bspline()->saveState();
  ASSERT_EQ(curve->setNurbsData(2, false, false, kSix, ZaGeKnotVector(), {}), eOk);
  curve->bspline()->restoreState();
  EXPECT_EQ(curve->getOrder(), 4u);
  ZaGePoint3d kept;
  ASSERT_EQ(curve->getPointAtParam(0.1, kept), eOk);
  EXPECT_TRUE(kept.isEqualTo(before.evalPoint(0.9)));
  // Closing keeps the poles and makes the curve end where it starts.
  ASSERT_EQ(curve->setClosedFlag(true), eOk);
  EXPECT_TRUE(curve->isClosed());
  EXPECT_EQ(curve->numControlPoints(), 6u);
  ZaGePoint3d s, e;
  ASSERT_EQ(curve->getStartPoint(s), eOk);
  ASSERT_EQ(curve->getEndPoint(e), eOk);
  EXPECT_TRUE(s.isEqualTo(e));
  EXPECT_EQ(curve->setClosedFlag(true), eOk);

  AreaPE pe;
  ZaDgBSplineCurve3d::desc()->addX(ZaDgBSplineCurve3dPE::desc(), &pe);
  double area = 0, param = 0;
  EXPECT_EQ(curve->getArea(area), eOk);
  EXPECT_EQ(area, 7.0);
  EXPECT_EQ(curve->getParamAtPoint(s, param), eNotApplicable);
  EXPECT_EQ(param, 42.0);
  ZaDgBSplineCurve3d::desc()->delX(ZaDgBSplineCurve3dPE::desc());
  EXPECT_EQ(curve->getParamAtPoint(s, param), eOk);
  EXPECT_NEAR(param, 0.0, 1e-9);
  // The closed quadratic of a square lies inside it and passes through its
  // edges' midpoints: its area is between the two squares'.
  auto round = ZaDgBSplineCurve3d::createObject();
  ASSERT_EQ(round->setNurbsData(3, false, true, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, ZaGeKnotVector(), {}),
            eOk);
  ASSERT_EQ(round->getArea(area), eOk);
  EXPECT_GT(area, 8.0);
  EXPECT_LT(area, 16.0);
}
}  // namespace zatest_DgBSplineElementsTest

namespace zatest_DgBSplineElementsTest {
// Catches parameters at the ends or repeated that make empty portions, and
// portions that are not the curve between their parameters.
TEST_F(DgBSpline, SplittingGivesTheCurveBetweenTheParameters) {
  auto curve = ZaDgBSplineCurve3d::createObject();
  ASSERT_EQ(curve->setNurbsData(4, false, false, kSix, vectorOf({0.2, 0.7}), {}), eOk);
  ZaGeNurbCurve3d whole;
  ASSERT_EQ(curve->generateGeCurve(whole), eOk);
  ZaArray<ZaRxObjectPtr> portions;
  ZaGeDoubleArray none;
  ASSERT_EQ(curve->getSplitCurves(none, portions), eOk);
  EXPECT_EQ(portions.length(), 1u);
  ZaGeDoubleArray params;
  for (double u : {1.0, 0.5, 0.0, 0.5}) params.append(u);
  ASSERT_EQ(curve->getSplitCurves(params, portions), eOk);
  ASSERT_EQ(portions.length(), 2u);
  auto a = ZaDgBSplineCurve3d::cast(portions[0].get()), b = ZaDgBSplineCurve3d::cast(portions[1].get());
  ASSERT_FALSE(a.isNull() || b.isNull());
  for (double u : {0.0, 0.3, 1.0}) {
    ZaGePoint3d p, q;
    ASSERT_EQ(a->getPointAtParam(u, p), eOk);
    ASSERT_EQ(b->getPointAtParam(u, q), eOk);
    EXPECT_LT(p.distanceTo(whole.evalPoint(0.5 * u)), 1e-9) << u;
    EXPECT_LT(q.distanceTo(whole.evalPoint(0.5 + 0.5 * u)), 1e-9) << u;
  }
}
}  // namespace zatest_DgBSplineElementsTest

namespace zatest_DgBSplineElementsTest {
// Catches components left behind by the conversion, poles that keep z in
// 2D, and knots or weights that change on the way.
TEST_F(DgBSpline, ACurveChangesDimensionWithItsComponents) {
  const std::vector<ZaGePoint3d> flat{{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {5, 1, 0}, {6, -1, 0}, {8, 0, 0}};
  auto curve2 = ZaDgBSplineCurve2d::cast(curveOf(headerRecord(false, flagsOf(4, kRational), 6, 2, 3),
                                                 {polesRecord(false, flat), plainRecord(26, {0.2, 0.7}),
                                                  plainRecord(28, {1, 2, 1, 1, 3, 1})})
                                             .get());
  ZaDgElementPtr made = curve2->convertTo3d();
  auto curve3 = ZaDgBSplineCurve3d::cast(made.get());
  ASSERT_FALSE(curve3.isNull());
  EXPECT_TRUE(curve3->isRational());
  EXPECT_EQ(curve3->weightAt(4), 3.0);
  expectKnots(listOf(curve3->bspline()->knots()), {0.2, 0.7}, "knots kept");
  ZaGePoint3d p;
  ASSERT_EQ(curve3->getControlPointAt(2, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(3, 3, 0));
  // Back to 2D: z dropped.
  ASSERT_EQ(curve3->setNurbsData(4, false, false, kSix, ZaGeKnotVector(), {}), eOk);
  auto back = ZaDgBSplineCurve2d::cast(curve3->convertTo2d().get());
  ASSERT_FALSE(back.isNull());
  ASSERT_EQ(back->getControlPointAt(4, p), eOk);
  EXPECT_EQ(p, ZaGePoint3d(6, -1, 0));
  EXPECT_FALSE(back->isRational());
}
}  // namespace zatest_DgBSplineElementsTest
