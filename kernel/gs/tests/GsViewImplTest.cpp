/*
 * Tests the view on its own, without a device: its matrices, camera, pixel measures, lineweights,
 * frozen layers, clipping and render modes. Most cases aim a view at a ten by ten square, so
 * results can be worked out by hand at ten pixels per unit. The valid flag serves as a probe: a
 * test sets it, makes a change and sees whether the view noticed. Values that depend on zoom or
 * plotting come from a small context that a test can alter between calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiDrawable.h"
#include "gs/GsViewImpl.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace zatest_gsviewimpltest {

using View = ZaStaticRxObject<ZaGsViewImpl>;

// A drawing context answering only the circle zoom and plot generation.
class ZoomContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  // The neutral percentage: at 100 the deviation stays at half a pixel.
  std::uint32_t zoom = 100;
  bool plotting = false;
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t circleZoomPercent(ZaDbStub*) const override { return zoom; }
  bool isPlotGeneration() const override { return plotting; }
};

// Top view of the square (0,0)-(10,10) onto a device rectangle.
void topView(ZaGsViewImpl& v, const ZaGsDCRect& rect, bool invertY) {
  // Invert y when the rectangle lists its larger y first, as {0, 100, 100, 0} does; the two then
  // agree and the view is not rotated.
  v.setInversion(false, invertY);
  v.setViewport(rect);
  v.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
}

// Makes distinct ids that grow with n, which the sorted list of frozen layers relies on. Start at
// 1, since 0 would give the null id.
ZaDbStub* layerId(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n * 16); }

void expectMatrix(const ZaGeMatrix3d& m, const double (&expected)[3][4]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m[r][c], expected[r][c], 1e-12) << "row " << r << " col " << c;
  EXPECT_NEAR(m[3][3], 1.0, 1e-12);
}


TEST(GsViewImplMatrices, WorldToDeviceOfFixedCameraAndRectangle) {
  {
    SCOPED_TRACE("square device, y running down");
    View v;
    topView(v, {0, 100, 100, 0}, true);
    EXPECT_EQ(v.viewportRotation(), 0);
    // x' = 10x, y' = 100 - 10y, depth 1 at ten units below the target.
    const double expected[3][4] = {{10, 0, 0, 0}, {0, -10, 0, 100}, {0, 0, -10, 0}};
    expectMatrix(v.worldToDeviceMatrix(), expected);
  }
  {
    SCOPED_TRACE("wide device widens the field");
    View v;
    // The rectangle is twice as wide as high, so the field grows from 10 to 20 units across and
    // keeps its height. It now starts at x = -5, which puts the target x = 5 at pixel 10 * 5 + 50
    // = 100.
    topView(v, {0, 0, 200, 100}, false);
    EXPECT_DOUBLE_EQ(v.fieldWidth(), 20.0);
    EXPECT_DOUBLE_EQ(v.fieldHeight(), 10.0);
    const double expected[3][4] = {{10, 0, 0, 50}, {0, 10, 0, 0}, {0, 0, -10, 0}};
    expectMatrix(v.worldToDeviceMatrix(), expected);
  }
}

TEST(GsViewImplMatrices, RotationFollowsAxisDirections) {
  View v;  // y inverted on a rectangle whose y grows upward
  EXPECT_EQ(v.viewportRotation(), 270);
  v.setViewport(ZaGsDCRect{0, 1, 1, 0});
  EXPECT_EQ(v.viewportRotation(), 0);
  // Each axis is compared with its inversion flag. A mismatch in y alone gave 270 above, one in x
  // alone gives 90 here, and one in both gives 180 below.
  v.setInversion(true, true);
  EXPECT_EQ(v.viewportRotation(), 90);
  v.setInversion(true, false);
  EXPECT_EQ(v.viewportRotation(), 180);
  // The 180-degree matrix turns x around.
  const ZaGePoint3d p = v.rotationMatrix() * ZaGePoint3d(1, 0, 0);
  EXPECT_NEAR(p.x, -1.0, 1e-15);  // 180 degrees
}

TEST(GsViewImplMatrices, LensAndPerspective) {
  View v;
  v.setViewport(ZaGsDCRect{0, 1, 1, 0});
  EXPECT_DOUBLE_EQ(v.focalLength(), 50.0 / 42.0 * std::numbers::sqrt2);
  // Going to a lens length and back must return the same angle, from narrow to very wide fields.
  for (double fov : {0.1, 0.7, 1.5, 2.5}) EXPECT_NEAR(ZaGsViewImpl::lensLengthToFOV(ZaGsViewImpl::lensLengthFromFOV(fov)), fov, 1e-14);

  ZaGePoint3d p(1, 2, 3);
  EXPECT_FALSE(v.doPerspectivePt(p));  // parallel view
  v.setView({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 1, 1, ZaGsViewImpl::kPerspective);
  ASSERT_TRUE(v.isPerspective());
  // The camera sits at eye z = f, whatever distance was passed to setView. A point is scaled by f
  // / (f - z): the divisor is zero at z = f, which is why that point is refused and left
  // unchanged, and the scale is 1/2 at z = -f.
  const double f = v.focalLength();
  ZaGePoint3d atCamera(1, 2, f);
  EXPECT_FALSE(v.doPerspectivePt(atCamera));
  EXPECT_EQ(atCamera.x, 1.0);
  ZaGePoint3d q(1, 2, -f);  // twice as far as the camera: half size
  ASSERT_TRUE(v.doPerspectivePt(q));
  EXPECT_DOUBLE_EQ(q.x, 0.5);
  ASSERT_TRUE(v.doInversePerspectivePt(q));
  EXPECT_NEAR(q.x, 1.0, 1e-12);
  EXPECT_NEAR(q.z, -f, 1e-12);
}

TEST(GsViewImplMatrices, ParallelDepthsAndCentre) {
  View v;
  v.setViewport(ZaGsDCRect{0, 1, 1, 0});
  // Both start at 1, so the 0 read back must have been written by the call.
  double front = 1, back = 1;
  v.getClippingPlanes(front, back);
  EXPECT_EQ(front, 0.0);
  // Depth runs from 0 at the front plane to 1 at the back one. With planes at 2 and -3 it is (2 -
  // z) / 5.
  const ZaGeMatrix3d m = v.projectionMatrix(2.0, -3.0, ZaGsViewImpl::kAll);
  EXPECT_NEAR((m * ZaGePoint3d(0, 0, 2)).z, 0.0, 1e-15);
  EXPECT_NEAR((m * ZaGePoint3d(0, 0, -3)).z, 1.0, 1e-15);
  v.setCenter({0.25, 0.0});
  const ZaGeMatrix3d moved = v.projectionMatrix(2.0, -3.0, ZaGsViewImpl::kAll);
  EXPECT_TRUE(moved.isEqualTo(m));  // the centre moves perspective views only
  v.setView({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 1, 1, ZaGsViewImpl::kPerspective);
  EXPECT_NE(v.projectionMatrix(2.0, -3.0, ZaGsViewImpl::kAll)[0][3], 0.5);

  View flat;
  // Both corners share y = 0.5, so the viewport has no height; the back plane must still come out
  // usable, at -1.
  flat.setViewport(ZaGePoint2d(0, 0.5), ZaGePoint2d(1, 0.5));
  flat.getClippingPlanes(front, back);
  EXPECT_EQ(back, -1.0);
}

TEST(GsViewImplCamera, DegenerateOrRepeatedSetViewChangesNothing) {
  View v;
  topView(v, {0, 100, 100, 0}, true);
  // The valid flag is the probe: had any of the five calls below been taken as a change, it would
  // be gone.
  v.setValid();
  const ZaGeMatrix3d before = v.worldToDeviceMatrix();
  v.setView({5, 5, 0}, {5, 5, 0}, {0, 1, 0}, 10, 10);   // position on the target
  v.setView({5, 5, 10}, {5, 5, 0}, {0, 0, 1}, 10, 10);  // up along the eye
  v.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, -1, 10);  // negative field
  v.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 0, 0);    // empty field
  v.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);  // same camera
  EXPECT_TRUE(v.isValid());
  EXPECT_TRUE(v.worldToDeviceMatrix().isEqualTo(before));
  // Only the distance to the target differs from the current camera, and that is enough to
  // invalidate.
  v.setView({5, 5, 20}, {5, 5, 0}, {0, 1, 0}, 10, 10);
  EXPECT_FALSE(v.isValid());
}

TEST(GsViewImplPixels, DeviationIsHalfAPixel) {
  View v;
  ZoomContext ctx;
  v.setUserGiContext(&ctx);
  topView(v, {0, 100, 100, 0}, true);  // ten pixels per unit
  const ZaGePoint3d origin(0, 0, 0);
  // Half a pixel at ten pixels per unit is 0.5 / 10 = 0.05 units.
  EXPECT_DOUBLE_EQ(v.calcDeviation(1, origin), 0.05);
  struct Row {
    std::uint32_t zoom;
    double deviation;
  };
  // The deviation shrinks as the zoom grows: 0.05 * 100 / 200 = 0.025. The percentages 0 and 20001
  // lie outside the accepted range and count as 100, while 20000 is still used.
  for (const Row& row : {Row{100, 0.05}, Row{200, 0.025}, Row{0, 0.05}, Row{20001, 0.05}, Row{20000, 0.00025}}) {
    SCOPED_TRACE(row.zoom);
    ctx.zoom = row.zoom;
    EXPECT_DOUBLE_EQ(v.calcDeviation(0, origin), row.deviation);
  }
  ctx.zoom = 100;
  // Stores the deviations for getDeviation, so the zoom has to be back at 100 before this call.
  v.initDeviation();
  // 0.05 lies between 1/32 = 0.03125 and 1/16 = 0.0625, so the lower one is taken. Kind 4 below is
  // handed out unrounded.
  EXPECT_DOUBLE_EQ(v.getDeviation(0, origin, false), 0.03125);  // rounded down to a power of two
  EXPECT_DOUBLE_EQ(v.getDeviation(4, origin, false), 0.05);
  EXPECT_DOUBLE_EQ(v.getLinetypeGenerationCriteria(), 0.03);
  ctx.plotting = true;
  EXPECT_DOUBLE_EQ(v.getLinetypeGenerationCriteria(), 0.25);

  // A rectangle without width has no pixels per unit, and the answer is a huge deviation in place
  // of a division by zero.
  v.setViewport(ZaGsDCRect{0, 0, 0, 100});
  EXPECT_EQ(v.calcDeviation(1, origin), 1e100);
}

TEST(GsViewImplPixels, ScreenRectangles) {
  View v;
  v.setInversion(false, false);
  v.setViewport(ZaGsDCRectDouble{0.5, 0.0, 10.2, 4.0});
  ZaGsDCRect r;
  // This rectangle grows outward to cover every pixel touched: 0.5 goes down to 0 and 10.2 up to
  // 11. getViewport below rounds to the nearest pixel instead.
  v.screenRectNorm(r);
  EXPECT_EQ(r.m_minX, 0);
  EXPECT_EQ(r.m_maxX, 11);
  EXPECT_EQ(r.m_maxY, 4);
  v.getViewport(r);
  EXPECT_EQ(r.m_minX, 1);  // 0.5 rounds away from zero
  EXPECT_EQ(r.m_maxX, 10);

  v.setInversion(false, true);
  ZaGePoint2d ll, ur;
  v.screenRect(ll, ur);
  // With y inverted the lower left corner has the larger y; the order in x is not affected.
  EXPECT_GE(ll.y, ur.y);
  EXPECT_LE(ll.x, ur.x);
}

TEST(GsViewImplLineweights, ScaleAndTables) {
  View v;
  EXPECT_EQ(v.lineweightToPixels(25), 25);
  v.setLineweightToDcScale(0.5);
  EXPECT_EQ(v.lineweightToPixels(13), 7);  // 6.5 away from zero
  // The floating-point overload counts in units a hundred times larger: 0.25 * 100 * 0.5 = 12.5,
  // and the result is not rounded.
  EXPECT_DOUBLE_EQ(v.lineweightToPixels(0.25), 12.5);

  std::uint8_t table8[24];
  // Each entry is 100 plus its index, so a result tells which entry was read: 123 is entry 23.
  for (int i = 0; i < 24; ++i) table8[i] = std::uint8_t(100 + i);
  v.setLineweightEnum(24, table8, nullptr);
  struct Row {
    int lineweight;
    std::int64_t pixels;
  };
  // The 8-bit table is reached by matching the lineweight, not by using it as an index: 211 finds
  // entry 23 and 50 entry 11. Values without a match, such as 7 and -3, fall to entry 0.
  for (const Row& row : {Row{211, 123}, Row{7, 100}, Row{0, 100}, Row{50, 111}, Row{-3, 100}}) {
    SCOPED_TRACE(row.lineweight);
    EXPECT_EQ(v.lineweightToPixels(row.lineweight), row.pixels);
  }
  // This table is indexed by the lineweight itself, so 9 reads the last entry, and anything
  // outside 0 to 9 throws.
  const std::uint16_t table16[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 900};
  v.setLineweightEnum(10, table8, table16);  // the 16-bit table wins
  EXPECT_EQ(v.lineweightToPixels(9), 900);
  EXPECT_THROW(v.lineweightToPixels(10), ZaError_InvalidIndex);
  EXPECT_THROW(v.lineweightToPixels(-1), ZaError_InvalidIndex);
  v.setLineweightToDcScale(0.5);  // the same scale still drops the tables
  // Back to scaling: 9 * 0.5 = 4.5, rounded away from zero to 5.
  EXPECT_EQ(v.lineweightToPixels(9), 5);
}

TEST(GsViewImplLayers, FrozenOnlyInItsView) {
  View a, b;
  a.setValid();
  // Added out of order, once twice and once as null. The list must come out sorted, without the
  // repeat and without the null.
  a.freezeLayer(layerId(3));
  a.freezeLayer(layerId(1));
  a.freezeLayer(layerId(3));
  a.freezeLayer(nullptr);
  EXPECT_EQ(a.frozenLayers(), (std::vector<ZaDbStub*>{layerId(1), layerId(3)}));
  EXPECT_FALSE(a.isValid());
  EXPECT_FALSE(a.isLayerVisible(layerId(3)));
  EXPECT_TRUE(a.isLayerVisible(layerId(2)));
  EXPECT_TRUE(a.isLayerVisible(nullptr));
  EXPECT_TRUE(b.isLayerVisible(layerId(3)));
  a.thawLayer(layerId(3));
  EXPECT_TRUE(a.isLayerVisible(layerId(3)));
  a.setValid();
  // Layer 3 is already thawed, so this changes nothing and the view stays valid.
  a.thawLayer(layerId(3));
  EXPECT_TRUE(a.isValid());
  // Layer 1 is still frozen at this point, so clearing is a real change and invalidates.
  a.clearFrozenLayers();
  EXPECT_TRUE(a.frozenLayers().empty());
  EXPECT_FALSE(a.isValid());
}

TEST(GsViewImplPixels, ExtentsToPixels) {
  View v;
  topView(v, {0, 100, 100, 0}, true);  // x' = 10x, y' = 100 - 10y
  const ZaGeExtents3d box({1, 1, 0}, {2, 3, 0});
  struct Row {
    int lineweight;
    ZaGsDCRect rect;
  };
  // The box covers pixels 10 to 20 across and 70 to 90 down, and one pixel of margin on each side
  // gives 9, 69, 21, 91. A lineweight of 25 adds half its width, 12.5 rounded up to 13, so the
  // left side goes from 9 to -4.
  for (const Row& row : {Row{0, {9, 69, 21, 91}}, Row{25, {-4, 56, 34, 104}}}) {
    SCOPED_TRACE(row.lineweight);
    ZaGsDCRect r;
    EXPECT_EQ(v.extentsToPixels(r, box, row.lineweight), 0u);
    EXPECT_EQ(r.m_minX, row.rect.m_minX);
    EXPECT_EQ(r.m_minY, row.rect.m_minY);
    EXPECT_EQ(r.m_maxX, row.rect.m_maxX);
    EXPECT_EQ(r.m_maxY, row.rect.m_maxY);
  }
  ZaGsDCRect wide;
  v.extentsToPixels(wide, ZaGeExtents3d({0, 0, 0}, {1e5, 1, 0}), 0);
  EXPECT_EQ(wide.m_maxX, 65534);  // clamped to 65533 before the margin

  v.setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10, ZaGsViewImpl::kPerspective);
  const double f = v.focalLength();
  ZaGsDCRect untouched{7, 7, 7, 7};
  // The box reaches from just short of the camera at z = f to behind it, so it has no usable
  // projection. The call reports all bits set and must not write to the rectangle.
  EXPECT_EQ(v.extentsToPixels(untouched, ZaGeExtents3d({4, 4, 0.97 * f}, {6, 6, 2 * f}), 0), 0xFFFFFFFFu);
  EXPECT_EQ(untouched.m_minX, 7);
  ZaGsDCRect centred;
  EXPECT_EQ(v.extentsToPixels(centred, ZaGeExtents3d({5, 5, 0}, {5, 5, 0}), 0), 0u);
  EXPECT_EQ(centred.m_minX, 49);  // the target lands in the middle
  EXPECT_EQ(centred.m_maxX, 51);
}

TEST(GsViewImplClip, ClipRegionAndPointsInViewport) {
  View v;
  v.setInversion(false, false);
  v.setViewport(ZaGsDCRect{0, 0, 100, 100});
  v.setValid();
  // The cast selects the overload for real-valued points; a bare nullptr would fit the one for
  // device points as well.
  v.setViewportClipRegion(0, nullptr, static_cast<const ZaGePoint2d*>(nullptr));
  EXPECT_TRUE(v.isValid());  // no region before, none after
  EXPECT_TRUE(v.pointInViewport({100, 50}));  // the rectangle's edge
  EXPECT_FALSE(v.pointInViewport({100.5, 50}));

  // An outer square with a hole.
  const int counts[2] = {4, 4};
  // Both squares run in the same direction, so the inner one is a hole because it is nested, not
  // because it is wound the other way.
  const ZaGsDCPoint square[8] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {40, 40}, {60, 40}, {60, 60}, {40, 60}};
  v.setViewportClipRegion(2, counts, square);
  EXPECT_FALSE(v.isValid());
  struct Row {
    ZaGePoint2d p;
    bool inside;
  };
  for (const Row& row : {Row{{20, 25}, true}, Row{{50, 55}, false}, Row{{5, 25}, false}, Row{{95, 25}, false},
                         Row{{30, 50}, true}}) {
    SCOPED_TRACE(testing::Message() << row.p.x << "," << row.p.y);
    EXPECT_EQ(v.pointInViewport(row.p), row.inside);
  }
  std::vector<int> c;
  std::vector<ZaGsDCPoint> pts;
  v.viewportClipRegion(c, pts);
  EXPECT_EQ(c, (std::vector<int>{4, 4}));
  // Index 5 is the second corner of the second contour: the points of all contours come back in
  // one list, split up by the counts.
  EXPECT_EQ(pts[5].x, 60);

  v.setValid();
  v.setViewportClipRegion(2, counts, square);  // the same region
  EXPECT_TRUE(v.isValid());
  const int one = 1;
  // Too large for a device coordinate. The region accepts it as a real number, and only reading it
  // back as device points throws.
  const ZaGePoint2d huge(1e30, 0);
  v.setViewportClipRegion(1, &one, &huge);
  EXPECT_THROW(v.viewportClipRegion(c, pts), ZaError);
  v.setViewportClipRegion(0, nullptr, static_cast<const ZaGePoint2d*>(nullptr));
  EXPECT_FALSE(v.isValid());
}

TEST(GsViewImplVolume, PointsAndBoxesInView) {
  View v;
  topView(v, {0, 100, 100, 0}, true);  // field x and y from 0 to 10
  struct Row {
    ZaGePoint3d p;
    bool inside;
  };
  // The field's edge counts as inside, and while no clip plane is enabled depth does not matter: z
  // = -50 is still in view.
  for (const Row& row : {Row{{10, 10, -50}, true}, Row{{10.1, 5, 0}, false}, Row{{5, -0.1, 0}, false}}) {
    SCOPED_TRACE(testing::Message() << row.p.x << "," << row.p.y << "," << row.p.z);
    EXPECT_EQ(v.pointInView(row.p), row.inside);
  }
  EXPECT_TRUE(v.extentsInView({-5, -5, 0}, {0, 0, 0}));  // touches a corner
  EXPECT_FALSE(v.extentsInView({11, 0, 0}, {12, 1, 0}));
  v.setFrontClip(1.0);
  // Setting a distance is not enough; the plane has to be enabled too.
  v.setEnableFrontClip(true);
  EXPECT_FALSE(v.pointInView({5, 5, 2}));  // eye z 2 is in front of the front plane
  // Part of the box, from z = 0 up to 1, lies behind the front plane, and a box counts as in view
  // if any of it is.
  EXPECT_TRUE(v.extentsInView({5, 5, 0}, {5, 5, 2}));

  // Perspective: the half field at the target widens with distance.
  View p;
  p.setViewport(ZaGsDCRect{0, 1, 1, 0});
  p.setView({0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 2, 2, ZaGsViewImpl::kPerspective);
  // The half field is 1 at the target. At z = -f, twice as far from the camera, it is 2, hence the
  // limits tried below.
  const double f = p.focalLength();
  EXPECT_TRUE(p.pointInView({0.99, 0, 0}));
  EXPECT_FALSE(p.pointInView({1.01, 0, 0}));
  EXPECT_TRUE(p.pointInView({1.9, 0, -f}));  // twice as far from the camera
  EXPECT_FALSE(p.pointInView({0, 2.1, -f}));
  // Starts at 1.5, inside the limit of 2, and ends outside it; the next box starts at 2.1 and
  // misses the view altogether.
  EXPECT_TRUE(p.extentsInView({1.5, 1.5, -f}, {3, 3, -f}));
  EXPECT_FALSE(p.extentsInView({2.1, 0, -f}, {3, 1, -f}));
}


TEST(GsViewImplClip, ThreeDimensionalBoundaryIsKeptWithoutBackClipping) {
  ScopedRxRuntime runtime;
  ZaStaticRxObject<ZaGsViewImpl> v;
  v.setValid();
  ZaGiClipBoundary boundary;
  boundary.m_Points.append(ZaGePoint2d(1, 2));
  boundary.m_bClippingBack = true;
  boundary.m_dBackClipZ = -3.0;
  v.setViewport3dClipping(&boundary);
  ASSERT_NE(v.viewport3dClipping(), nullptr);
  // The stored copy has back clipping turned off but keeps the distance and the points.
  EXPECT_FALSE(v.viewport3dClipping()->m_bClippingBack);
  EXPECT_EQ(v.viewport3dClipping()->m_dBackClipZ, -3.0);
  EXPECT_EQ(v.viewport3dClipping()->m_Points.length(), 1u);
  EXPECT_TRUE(boundary.m_bClippingBack);  // the caller's is untouched
  EXPECT_TRUE(v.isValid());
  // A marker that must never be dereferenced. It shows that the call writes null when there is no
  // extra boundary, where a null start value would prove nothing.
  const ZaGiAbstractClipBoundary* extra = reinterpret_cast<const ZaGiAbstractClipBoundary*>(1);
  v.viewport3dClipping(&extra);
  EXPECT_EQ(extra, nullptr);
  // The extra boundary beside it is copied with its kind and contours.
  ZaGiExtendedClipBoundary contours;
  contours.m_clipBoundaryCounts.append(3);
  contours.m_clipBoundary.append(ZaGePoint2d(0, 0));
  v.setViewport3dClipping(&boundary, &contours);
  // Changes the caller's boundary after it was handed over. The view must still report one
  // contour, which proves that it holds a deep copy.
  contours.m_clipBoundaryCounts.append(4);
  v.viewport3dClipping(&extra);
  ASSERT_NE(extra, nullptr);
  EXPECT_NE(extra, &contours);
  ASSERT_EQ(extra->type(), ZaGiAbstractClipBoundary::kExtended);
  EXPECT_EQ(static_cast<const ZaGiExtendedClipBoundary*>(extra)->m_clipBoundaryCounts.length(), 1u);
  // Passing null removes the main boundary and the extra one together.
  v.setViewport3dClipping(nullptr);
  EXPECT_EQ(v.viewport3dClipping(&extra), nullptr);
  EXPECT_EQ(extra, nullptr);
}

// Render modes as set from a starting mode and legacy state, with the mode
// and regeneration type that result and whether the mode changed.
TEST(GsViewImplModes, ModeOverrideAndLegacyModes) {
  const struct {
    int from;
    bool legacyWireframe, legacyHidden, plotting;
    int set;
    bool changed;
    int mode, regen;
    bool wireframeAfter, hiddenAfter;
  } rows[] = {
      {0, false, false, false, 0, false, 0, 2, false, false},
      {0, false, false, false, 2, true, 2, 3, false, false},
      {1, true, false, false, 2, true, 2, 3, false, false},  // hidden ends legacy wireframe
      {0, false, false, false, 1, true, 1, 2, false, false},
      {0, false, false, true, 1, true, 0, 2, false, false},  // wireframe plots as 2D
      {0, false, true, false, 5, true, 5, 4, false, false},  // any other mode ends legacy hidden
      {0, false, false, false, -1, true, -1, 7, false, false},
      {0, false, false, false, 9, true, 9, 2, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    ZoomContext context;
    View v;
    v.setUserGiContext(&context);
    v.setModeOverride(r.from);
    if (r.legacyWireframe) v.setLegacyWireframeMode(true);
    if (r.legacyHidden) v.setLegacyHiddenMode(true);
    // Set a second time so that each row begins in its starting mode, whatever the legacy setters
    // did to it.
    v.setModeOverride(r.from);
    // Switched on only now, so that the starting state is built without plotting.
    context.plotting = r.plotting;
    // The result tells whether the stored mode changed, not the one reported. When plotting, going
    // from 0 to 1 counts as a change although renderMode() still answers 0.
    EXPECT_EQ(v.setModeOverride(r.set), r.changed);
    EXPECT_EQ(v.renderMode(), r.mode);
    EXPECT_EQ(v.getRegenType(), r.regen);
    EXPECT_EQ(v.isLegacyWireframeMode(), r.wireframeAfter);
    EXPECT_EQ(v.isLegacyHiddenMode(), r.hiddenAfter);
  }
  {
    SCOPED_TRACE("a legacy wireframe view plots as wireframe");
    ZoomContext context;
    context.plotting = true;
    View v;
    v.setUserGiContext(&context);
    v.setLegacyWireframeMode(true);
    // No mode was set here: legacy wireframe alone yields 1 and keeps it while plotting, unlike an
    // override to 1, which plots as 0.
    EXPECT_EQ(v.renderMode(), 1);
    v.setValid();
    v.setRenderMode(1);
    EXPECT_TRUE(v.isValid());  // an unchanged mode does not invalidate
    v.setRenderMode(2);
    EXPECT_FALSE(v.isValid());
    EXPECT_FALSE(v.isLegacyWireframeMode());
  }
}
// Catches a clear-colour mode that drops the other bit or misreads it:
// mode 0 after mode 1 keeps both bits and reads 0; a fresh view reads 2.
TEST(GsViewImplModes, ClearColorBits) {
  ZaStaticRxObject<ZaGsViewImpl> view;
  EXPECT_EQ(view.clearColor(), 2);
  // Bit 0x80 means mode 0 and takes precedence over 0x100, which means mode 1. Setting 0 leaves
  // 0x100 in place, setting 1 clears 0x80, and 2 or an unknown value such as 7 clears both.
  const struct {
    std::vector<int> sets;
    std::uint32_t bits;
    int mode;
  } rows[] = {
      {{0}, 0x80, 0}, {{1}, 0x100, 1}, {{1, 0}, 0x180, 0}, {{0, 1}, 0x100, 1}, {{1, 0, 7}, 0, 2}, {{0, 2}, 0, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(tableRow(rows, r));
    // All rows share one view, so both bits are cleared before each sequence.
    view.setClearColor(2);
    for (int mode : r.sets) view.setClearColor(mode);
    EXPECT_EQ(view.viewFlags() & 0x180u, r.bits);
    EXPECT_EQ(view.clearColor(), r.mode);
  }
}

}  // namespace zatest_gsviewimpltest
