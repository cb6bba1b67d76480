// Tests of the conversions between the straight 2D curves and their 3D twins
// in the plane z = 0.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeLineSeg3dImpl.h"
#include "geometry/curves/ZaGeRay2d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "geometry/curves/ZaGeRay3dImpl.h"

namespace zatest_ZaGeLinearConversionTest {

ZaGeInterval rangeOf(const ZaGeCurve3dImpl& c) {
  ZaGeInterval r;
  c.getInterval(r);
  return r;
}

ZaGeInterval rangeOf(const ZaGeCurve2dImpl& c) {
  ZaGeInterval r;
  c.getInterval(r);
  return r;
}

template <class Impl>
const Impl& impl3d(const std::unique_ptr<ZaGeEntity3d>& e) {
  return *static_cast<const Impl*>(ZaGeEntity3dImpl::getImpl(e.get()));
}

template <class Impl>
const Impl& impl2d(const std::unique_ptr<ZaGeEntity2d>& e) {
  return *static_cast<const Impl*>(ZaGeEntity2dImpl::getImpl(e.get()));
}

// Catches a 3D twin that loses the segment's interval or lifts off z = 0.
TEST(ZaGeLinearConversion, SegmentTo3dKeepsInterval) {
  ZaGeLineSeg2d seg(ZaGePoint2d(1, 2), ZaGeVector2d(3, 4));
  seg.setInterval(ZaGeInterval(0.5, 2.0));
  std::unique_ptr<ZaGeEntity3d> made(seg.convertTo3d());
  ASSERT_TRUE(made);
  ASSERT_EQ(made->type(), ZaGe::kLineSeg3d);
  const auto& twin = impl3d<ZaGeLineSeg3dImpl>(made);
  EXPECT_EQ(twin.startPoint(), ZaGePoint3d(2.5, 4, 0));
  EXPECT_EQ(twin.endPoint(), ZaGePoint3d(7, 10, 0));
  EXPECT_DOUBLE_EQ(rangeOf(twin).lowerBound(), 0.5);
  EXPECT_DOUBLE_EQ(rangeOf(twin).upperBound(), 2.0);

  ZaGeLineSeg3d target(ZaGePoint3d(9, 9, 9), ZaGePoint3d(8, 8, 8));
  seg.convertTo3d(target);
  EXPECT_EQ(target.evalPoint(1.0), ZaGePoint3d(4, 6, 0));
  EXPECT_EQ(target.startPoint(), ZaGePoint3d(2.5, 4, 0));
}

// Catches a line twin of the wrong kind or parameterisation.
TEST(ZaGeLinearConversion, LineTo3d) {
  const ZaGeLine2d line(ZaGePoint2d(1, -1), ZaGeVector2d(0, 2));
  std::unique_ptr<ZaGeEntity3d> made(line.convertTo3d());
  ASSERT_EQ(made->type(), ZaGe::kLine3d);
  EXPECT_EQ(impl3d<ZaGeCurve3dImpl>(made).evalPoint(1.5),
            ZaGePoint3d(1, 2, 0));
  ZaGeLine3d target;
  line.convertTo3d(target);
  EXPECT_EQ(target.evalPoint(-1.0), ZaGePoint3d(1, -3, 0));
  ZaGeRay3d wrong;
  EXPECT_THROW(line.convertTo3d(wrong), ZaError);
}

// Catches a 3D ray that starts at the ray's point instead of its bound, or
// runs the wrong way when the 2D ray is reversed.
TEST(ZaGeLinearConversion, RayTo3dCoversTheSamePoints) {
  ZaGeRay2d ray(ZaGePoint2d(2, 0), ZaGeVector2d(1, 0));
  ray.setInterval(ZaGeInterval(true, 2.0));  // [2, +inf)
  ZaGeRay3d target;
  ray.convertTo3d(target);
  ZaGePoint3d p;
  ASSERT_TRUE(target.hasStartPoint(p));
  EXPECT_EQ(p, ZaGePoint3d(4, 0, 0));
  EXPECT_EQ(target.evalPoint(5.0), ZaGePoint3d(7, 0, 0));

  ZaGeRay2d back(ZaGePoint2d(2, 0), ZaGeVector2d(1, 0));
  back.reverseParam();  // ends at (2, 0), still the points x >= 2
  std::unique_ptr<ZaGeEntity3d> made(back.convertTo3d());
  ASSERT_EQ(made->type(), ZaGe::kRay3d);
  const auto& twin = impl3d<ZaGeRay3dImpl>(made);
  EXPECT_FALSE(twin.hasStartPoint(p));
  ASSERT_TRUE(twin.hasEndPoint(p));
  EXPECT_EQ(p, ZaGePoint3d(2, 0, 0));
  EXPECT_FALSE(twin.isOn(ZaGePoint3d(1, 0, 0), ZaGeContext::gTol));
  EXPECT_TRUE(twin.isOn(ZaGePoint3d(3, 0, 0), ZaGeContext::gTol));
  EXPECT_EQ(twin.evalPoint(1.0), ZaGePoint3d(back.evalPoint(1.0).x, back.evalPoint(1.0).y, 0));
}

// Catches 2D images of the wrong kind or parameterisation, per interval.
TEST(ZaGeLinearConversion, To2dKindsByInterval) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 6, 8));
  std::unique_ptr<ZaGeEntity2d> s2(seg.convertTo2d());
  ASSERT_EQ(s2->type(), ZaGe::kLineSeg2d);
  EXPECT_EQ(impl2d<ZaGeLineSeg2dImpl>(s2).vector(), ZaGeVector2d(3, 4));
  EXPECT_EQ(impl2d<ZaGeLineSeg2dImpl>(s2).startPoint(), ZaGePoint2d(1, 2));
  EXPECT_DOUBLE_EQ(rangeOf(impl2d<ZaGeLineSeg2dImpl>(s2)).upperBound(), 1.0);

  const ZaGeLineSeg3d up(ZaGePoint3d(1, 2, 0), ZaGePoint3d(1, 2, 5));
  std::unique_ptr<ZaGeEntity2d> u2(up.convertTo2d());
  ASSERT_EQ(u2->type(), ZaGe::kLineSeg2d);
  EXPECT_EQ(impl2d<ZaGeLineSeg2dImpl>(u2).vector(), ZaGeVector2d(0, 0));

  const ZaGeLine3d line(ZaGePoint3d(1, 1, 7), ZaGeVector3d(2, 0, 1));
  std::unique_ptr<ZaGeEntity2d> l2(line.convertTo2d());
  ASSERT_EQ(l2->type(), ZaGe::kLine2d);
  EXPECT_EQ(impl2d<ZaGeLine2dImpl>(l2).evalPoint(2.0), ZaGePoint2d(5, 1));
}

// Catches a ray image that loses its bound or orientation, and a ray along z
// that is not made a degenerate segment.
TEST(ZaGeLinearConversion, RayTo2d) {
  ZaGeRay3d ray(ZaGePoint3d(0, 0, 1), ZaGeVector3d(1, 1, 1));
  ray.setInterval(ZaGeInterval(false, 3.0));  // (-inf, 3]
  std::unique_ptr<ZaGeEntity2d> r2(ray.convertTo2d());
  ASSERT_EQ(r2->type(), ZaGe::kRay2d);
  const auto& twin = impl2d<ZaGeRay2dImpl>(r2);
  EXPECT_TRUE(twin.isReversed());
  EXPECT_DOUBLE_EQ(twin.bound(), 3.0);
  ZaGePoint2d p;
  ASSERT_TRUE(twin.hasEndPoint(p));
  EXPECT_EQ(p, ZaGePoint2d(3, 3));

  const ZaGeRay3d vertical(ZaGePoint3d(5, 6, 0), ZaGeVector3d(0, 0, 1));
  std::unique_ptr<ZaGeEntity2d> v2(vertical.convertTo2d());
  ASSERT_EQ(v2->type(), ZaGe::kLineSeg2d);
  EXPECT_EQ(impl2d<ZaGeLineSeg2dImpl>(v2).startPoint(), ZaGePoint2d(5, 6));
  EXPECT_DOUBLE_EQ(rangeOf(impl2d<ZaGeLineSeg2dImpl>(v2)).lowerBound(), 0.0);
  EXPECT_DOUBLE_EQ(rangeOf(impl2d<ZaGeLineSeg2dImpl>(v2)).upperBound(), 1.0);
}

}  // namespace zatest_ZaGeLinearConversionTest
