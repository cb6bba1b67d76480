#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "gi/clipengine/ExClipSpace.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ExClipCurveTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

using CurvePtr = std::unique_ptr<ZaGeCurve3d, void (*)(ZaGeCurve3d*)>;
CurvePtr owned(ZaGeCurve3d* c) { return CurvePtr(c, &ClipContext::geCurveKill); }

Plane plane(ZaGePoint3d o, ZaGeVector3d n) { return {o, n, -n.dotProduct(o.asVector())}; }

std::vector<std::uint8_t> saved(const ZaGeCurve3d* c) {
  ZaMemoryStreamPtr s = ZaMemoryStream::createNew(256);
  ClipContext::geCurveSave(c, s.get());
  std::vector<std::uint8_t> out(std::size_t(s->length()));
  s->rewind();
  if (!out.empty()) s->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

CurvePtr loaded(std::vector<std::uint8_t>& bytes, std::uint64_t* position = nullptr) {
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  CurvePtr c = owned(ClipContext::geCurveLoad(s.get()));
  if (position) *position = s->tell();
  return c;
}

// A cubic on knots 0,0,0,0,1,2,3,3,3,3 whose x changes sign three times.
ZaGeNurbCurve3d wavyCubic(bool rational) {
  ZaGeKnotVector knots;
  for (double k : {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}) knots.append(k);
  ZaGePoint3dArray cps;
  const double xs[6] = {-1, 3, 3, -3, -3, 2};
  for (int i = 0; i < 6; ++i) cps.append(ZaGePoint3d(xs[i], i, i % 2));
  ZaGeDoubleArray w;
  if (rational) {
    for (double v : {1.0, 2.0, 1.0, 1.0, 0.5, 1.0}) {
      w.append(v);
    }
  }
  return ZaGeNurbCurve3d(3, knots, cps, w, false);
}

// Each record kind is as long as its table row, and loading it gives a
// curve of the same code that saves to the same bytes (every stored value
// read back); a NURBS curve without weights keeps an empty weight list.
TEST(ExClipCurveStream, RoundTripsEveryKind) {
  const ZaGeNurbCurve3d rational = wavyCubic(true), plain = wavyCubic(false);
  ZaGeKnotVector k8;
  for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) k8.append(k);
  ZaGePoint3dArray four;
  for (int i = 0; i < 4; ++i) four.append(ZaGePoint3d(i, i * i, 1));
  ZaGeDoubleArray w4;
  for (double v : {1.0, 0.5, 0.5, 1.0}) w4.append(v);
  const ZaGeNurbCurve3d cubic4(3, k8, four, w4, false), cubic4plain(3, k8, four, false);
  const ZaGeCircArc3d arc(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0), 2.5, 0.25, 2.0);
  const ZaGeEllipArc3d ell(ZaGePoint3d(1, 2, 3), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), 3.0, 1.5, -1.0, 1.0);
  const ZaGeLine3d line(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 1, 0));
  const ZaGeRay3d ray(ZaGePoint3d(-1, 2, 3), ZaGeVector3d(0, 0, 1));
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 3));
  const struct {
    const ZaGeCurve3d* curve;
    std::int32_t code;
    std::size_t size;
  } rows[] = {{&arc, 11, 100},        {&ell, 17, 108},         {&line, 19, 52},
              {&seg, 23, 52},         {&ray, 27, 52},          {&cubic4, 42, 213},
              {&cubic4plain, 42, 181}, {&rational, 42, 4 + 17 + 80 + 144 + 48}, {&plain, 42, 4 + 17 + 80 + 144}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    std::vector<std::uint8_t> bytes = saved(row.curve);
    ASSERT_EQ(bytes.size(), row.size);
    std::int32_t code = 0;
    std::memcpy(&code, bytes.data(), 4);
    EXPECT_EQ(code, row.code);
    CurvePtr back = loaded(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::int32_t(back->type()), row.code);
    EXPECT_EQ(saved(back.get()), bytes);
  }
  std::vector<std::uint8_t> plainBytes = saved(&cubic4plain), rayBytes = saved(&ray), segBytes = saved(&seg);
  const CurvePtr noWeights = loaded(plainBytes);
  EXPECT_EQ(static_cast<const ZaGeNurbCurve3d&>(*noWeights).numWeights(), 0);
  // The values themselves, for a ray (its base point) and a segment.
  const CurvePtr r = loaded(rayBytes);
  EXPECT_EQ(static_cast<const ZaGeRay3d&>(*r).pointOnLine(), ZaGePoint3d(-1, 2, 3));
  EXPECT_EQ(static_cast<const ZaGeRay3d&>(*r).direction(), ZaGeVector3d(0, 0, 1));
  double xyz[6];
  std::memcpy(xyz, segBytes.data() + 4, sizeof xyz);
  EXPECT_EQ(std::vector<double>(xyz, xyz + 6), (std::vector<double>{0, 0, 0, 1, 2, 3}));
}

// A curve of another kind is its code alone; loading it gives no curve and
// leaves the stream right behind the code.
TEST(ExClipCurveStream, OtherKindsAreTheirCodeAlone) {
  ZaGeCompositeCurve3d composite;
  std::vector<std::uint8_t> bytes = saved(&composite);
  ASSERT_EQ(bytes.size(), 4u);
  bytes.insert(bytes.end(), {1, 2, 3});
  std::uint64_t at = 0;
  EXPECT_EQ(loaded(bytes, &at), nullptr);
  EXPECT_EQ(at, 4u);
}

// Hostile NURBS records end with a clear error before anything is sized:
// counts past the bytes left, negative counts, a cut record and a spline no
// curve can hold.
TEST(ExClipCurveStream, DamagedSplinesAreRefused) {
  const ZaGeNurbCurve3d c = wavyCubic(true);
  const std::vector<std::uint8_t> good = saved(&c);
  const auto patched = [&](std::size_t at, auto v) {
    std::vector<std::uint8_t> b = good;
    std::memcpy(b.data() + at, &v, sizeof v);
    return b;
  };
  const struct {
    std::vector<std::uint8_t> bytes;
    ZaResult code;
  } rows[] = {
      {patched(8, 0x7fffffff), eEndOfFile},        // knot count
      {patched(8, -1), eInvalidInput},             // negative knot count
      {patched(8 + 4 + 80, 1 << 28), eEndOfFile},  // control point count
      {patched(4, 9), eInvalidInput},              // degree beyond the control points
      {patched(12 + 72, 0.5), eInvalidInput},      // a knot below the one before
      {std::vector<std::uint8_t>(good.begin(), good.end() - 5), eEndOfFile},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(int(&row - rows));
    std::vector<std::uint8_t> b = row.bytes;
    try {
      loaded(b);
      ADD_FAILURE() << "no error";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), row.code);
    }
  }
}

struct ExClipNurbClip : testing::Test {
  ClipSpace space;
  ClipIntervalChain in;
  ~ExClipNurbClip() override {
    in.removeAll();
    space.clear(true);
  }
  void keep(const Plane& p) {
    ClipPlane* s = space.createClipPlane();
    space.setClipPlane(s, p, nullptr);
    space.pushShape(s);
  }
  std::vector<double> bounds() const {
    std::vector<double> v;
    for (const ClipIntervalElem* iv = in.first; iv; iv = iv->next) v.insert(v.end(), {iv->from->param, iv->to->param});
    return v;
  }
};

// Crossings of a rational cubic with a plane at the parameters where its x
// vanishes (computed once by bisection on an independent de Boor
// evaluation with 40 digits), whatever the end points: the pieces of x > 0
// are kept, and each piece built from its interval ends on the plane.
TEST_F(ExClipNurbClip, CrossingsOfAPlane) {
  const ZaGeNurbCurve3d c = wavyCubic(true);
  EXPECT_TRUE(space.isCurveSupport(&c));
  keep(plane({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(space.clipCurve(&c, in, nullptr, false));
  const std::vector<double> want = {0.050687678644104782, 1.529732710095032, 2.7693213067336677, 3.0};
  const std::vector<double> got = bounds();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
  for (const ClipIntervalElem* iv = in.first; iv; iv = iv->next) {
    CurvePtr piece = owned(space.curveAtInterval(&c, *iv));
    ASSERT_NE(piece, nullptr);
    ZaGeInterval r;
    ZaGePoint3d a, b;
    piece->getInterval(r, a, b);
    EXPECT_NEAR(r.lowerBound(), iv->from->param, 1e-9);
    EXPECT_NEAR(a.x, 0.0, 1e-9);
    EXPECT_GT(piece->evalPoint(0.5 * (r.lowerBound() + r.upperBound())).x, 0.0);
    if (iv->to->param < 3.0) {
      EXPECT_NEAR(b.x, 0.0, 1e-9);
    }
  }
}

// A spline that does not reach the plane is not crossed: kept whole on the
// kept side and dropped on the other; an empty spline is not clipped.
TEST_F(ExClipNurbClip, SidesWithoutCrossing) {
  const ZaGeNurbCurve3d c = wavyCubic(false);
  keep(plane({-10, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(space.clipCurve(&c, in, nullptr, false));
  EXPECT_EQ(bounds(), (std::vector<double>{0.0, 3.0}));
  in.removeAll();
  keep(plane({0, -1, 0}, {0, -1, 0}));
  EXPECT_FALSE(space.clipCurve(&c, in, nullptr, false));
  EXPECT_TRUE(in.isEmpty());
  const ZaGeNurbCurve3d empty;
  EXPECT_FALSE(space.isCurveSupport(&empty));
}

// Planes of damaged numbers (a log can hold any) end the clip without an
// error and leave no element of the pools busy.
TEST_F(ExClipNurbClip, PlanesOfDamagedNumbers) {
  const ZaGeNurbCurve3d c = wavyCubic(true);
  const double nan = std::nan("");
  for (const Plane& p : {plane({nan, 0, 0}, {1, 0, 0}), plane({0, 0, 0}, {nan, 0, 0}), plane({1e25, 0, 0}, {1, 0, 0}),
                         plane({0, 1e25, 0}, {1, 0, 0}), plane({0, 0, 0}, {0, 0, 0})}) {
    space.clear(true);
    keep(p);
    EXPECT_NO_THROW(space.clipCurve(&c, in, nullptr, true));
    in.removeAll();
    EXPECT_EQ(space.paramPool().busyCount(), 0u);
    EXPECT_EQ(space.intervalPool().busyCount(), 0u);
  }
}

// A closed periodic spline whose range starts at 1, cut so that the kept
// part runs across its seam: the two end pieces join into one interval
// ending a period past the cut, and the piece built from it starts and
// ends at the two cut points.
TEST_F(ExClipNurbClip, PeriodicPieceAcrossTheSeam) {
  ZaGeKnotVector knots;
  for (int k = 1; k <= 9; ++k) knots.append(k);
  ZaGePoint3dArray cps;
  for (int i = 0; i < 8; ++i) cps.append(ZaGePoint3d(std::cos(M_PI * i / 4), std::sin(M_PI * i / 4), 0));
  const ZaGeNurbCurve3d loop(3, knots, cps, true);
  ZaGeInterval range;
  loop.getInterval(range);
  double period = 0.0;
  ASSERT_TRUE(loop.isPeriodic(period));
  const ZaGePoint3d seam = loop.evalPoint(range.lowerBound());
  const Plane cut = plane(seam - 0.1 * seam.asVector(), seam.asVector());
  keep(cut);
  EXPECT_TRUE(space.clipCurve(&loop, in, nullptr, true));
  ASSERT_EQ(in.size(), 1u);
  const double ta = in.first->from->param, tb = in.first->to->param;
  EXPECT_GT(tb, range.upperBound());
  CurvePtr piece = owned(space.curveAtInterval(&loop, *in.first));
  ASSERT_NE(piece, nullptr);
  ZaGeInterval r;
  ZaGePoint3d a, b;
  piece->getInterval(r, a, b);
  EXPECT_TRUE(a.isEqualTo(loop.evalPoint(ta), ZaGeTol(1e-9)));
  EXPECT_TRUE(b.isEqualTo(loop.evalPoint(tb - period), ZaGeTol(1e-9)));
  const ZaGePoint3d mid = piece->evalPoint(0.5 * (r.lowerBound() + r.upperBound()));
  EXPECT_GT((mid - cut.origin).dotProduct(cut.normal), 0.0);
}

}  // namespace zatest_ExClipCurveTest
