// The model section: clipping in the boundary's own plane, placement under
// a model transform and the enabled flag.
#include <gtest/gtest.h>

#include "gi/clip/GiClipBoundary.h"
#include "gi/clip/GiModelSection.h"
#include "gi/clip/GiOrthoClipper.h"
#include "gi/clip/GiOrthoPrismIntersector.h"
#include "gi/clip/GiSpatialFilter.h"
#include "gi/nodes/GiExtAccum.h"
#include "gi/testsupport/GiTestSupport.h"
#include "gi/nodes/GiXform.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_gimodelsection {
class GiModelSectionTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiXform> xform;
  ScopedRxClass<ZaGiXformOptimizer> optimizer;
  ScopedRxClass<ZaGiTranslationXform> translation;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiSpatialFilter> filter;
  ScopedRxClass<ZaGiOrthoPrismIntersector> prism;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiModelSection> sectionClass;
  ZaSmartPtr<ZaGiModelSection> section;
  ZaGiConveyorEntryPoint entry;
  GiCallLog out;

  void SetUp() override {
    section = ZaGiModelSection::createObject();
    ASSERT_FALSE(section.isNull());
    section->output().setDestGeometry(out);
    section->input().addSourceNode(entry);
  }
  void TearDown() override { section->input().removeSourceNode(entry); }
  void line(const ZaGePoint3d& a, const ZaGePoint3d& b) {
    const ZaGePoint3d pts[2] = {a, b};
    entry.destGeometry().polylineProc(2, pts, nullptr, nullptr, -1);
  }
};
}  // namespace zatest_gimodelsection
namespace zatest_gimodelsection {

// Catches a section cut in model coordinates instead of its own plane, or
// results left in the plane's coordinates.
TEST_F(GiModelSectionTest, CutsInTheBoundaryPlane) {
  ZaGiClipBoundary b;
  b.m_Points.append(ZaGePoint2d(0, 0));
  b.m_Points.append(ZaGePoint2d(10, 10));
  section->set(&b);
  EXPECT_TRUE(section->enabled());
  line(ZaGePoint3d(-5, 5, 3), ZaGePoint3d(5, 5, 3));
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (0,5,3)(5,5,3) n- e- m-1");
  out.calls.clear();
  // The plane with normal X: the boundary lies in the model's YZ plane.
  b.m_vNormal = ZaGeVector3d::kXAxis;
  section->set(&b);
  line(ZaGePoint3d(7, 5, -5), ZaGePoint3d(7, 5, 20));
  ASSERT_EQ(out.calls.size(), 1u);
  ASSERT_EQ(out.lastPoints.size(), 2u);
  EXPECT_NEAR(out.lastPoints[0].x, 7, 1e-9);
  EXPECT_NEAR(std::fabs(out.lastPoints[1].z - out.lastPoints[0].z), 10, 1e-9);
  section->set(nullptr);
  EXPECT_FALSE(section->enabled());
}

// Catches a model transform not undone after the cut.
TEST_F(GiModelSectionTest, ModelTransformIsUndone) {
  ZaGiClipBoundary b;
  b.m_Points.append(ZaGePoint2d(0, 0));
  b.m_Points.append(ZaGePoint2d(10, 10));
  section->set(&b);
  section->setModelToWorld(ZaGeMatrix3d::translation(ZaGeVector3d(5, 0, 0)));
  line(ZaGePoint3d(-20, 5, 0), ZaGePoint3d(20, 5, 0));
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (-5,5,0)(5,5,0) n- e- m-1");
}

}  // namespace zatest_gimodelsection
