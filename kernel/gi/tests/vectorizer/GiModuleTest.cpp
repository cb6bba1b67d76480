/*
 * Exercises the Gi module's start and stop, and the two helpers that validate and clear clip
 * boundaries. The life cycle tests each bring up their own runtime, then use class descriptors,
 * the module pointer and the linetype dashes as evidence of what is registered. The clip boundary
 * tests need neither runtime nor module.
 */
#include <gtest/gtest.h>

#include "gi/clip/GiClipBoundary.h"
#include "gi/conveyor/GiConveyorNode.h"
#include "gi/linetype/GiLinetypeApplier.h"
#include "gi/vectorizer/GiModule.h"
#include "gi/simplifier/GiPolyline.h"
#include "gi/nodes/GiPostTransform.h"
#include "gi/nodes/GiXform.h"
#include "runtime/testsupport/RxTestRuntime.h"

// Catches a reference count that unloads early or never, and classes left
// registered (or not registered) around the module's life.
TEST(GiModuleObject, InitializeCountsReferencesAndRegistersClasses) {
  ScopedRxRuntime runtime;
  ASSERT_EQ(ZaGiXform::desc(), nullptr);
  zagiInitialize();
  zagiInitialize();
  ASSERT_NE(zagiModule(), nullptr);
  EXPECT_NE(ZaGiConveyorNode::desc(), nullptr);
  EXPECT_NE(ZaGiPostTransform::desc(), nullptr);
  EXPECT_NE(ZaGiLinetypeApplierImpl::const_dashes, nullptr);
  // Transform nodes create their translation node through the registry.
  EXPECT_NE(ZaGiXform::desc()->create().get(), nullptr);
  // Two initializations are outstanding, so this one drops the count from 2 to 1 and everything
  // must stay registered; the next takes it to 0.
  zagiUninitialize();
  EXPECT_NE(zagiModule(), nullptr);
  EXPECT_NE(ZaGiXform::desc(), nullptr);
  zagiUninitialize();
  EXPECT_EQ(zagiModule(), nullptr);
  EXPECT_EQ(ZaGiXform::desc(), nullptr);
  EXPECT_EQ(ZaGiConveyorNode::desc(), nullptr);
  EXPECT_EQ(ZaGiLinetypeApplierImpl::const_dashes, nullptr);
  EXPECT_ZA_ERROR(zagiUninitialize(), eNotInitializedYet);
}

// Catches a registration failure that leaves earlier classes registered.
TEST(GiModuleObject, FailedRegistrationTakesBackEarlierClasses) {
  ScopedRxRuntime runtime;
  // Holding this class beforehand makes the module's own registration of it collide, so
  // zagiInitialize fails partway.
  ScopedRxClass<ZaGiPolyline> already;  // registered twice by the module
  EXPECT_ZA_ERROR(zagiInitialize(), eExtendedError);
  EXPECT_EQ(ZaGiConveyorNode::desc(), nullptr);
  EXPECT_EQ(ZaGiXform::desc(), nullptr);
  EXPECT_EQ(zagiModule(), nullptr);
}

TEST(GiModuleObject, ClipBoundaryValidity) {
  struct Row {
    const char* name;
    std::vector<ZaGePoint2d> points;
    bool valid;
  };
  // A closing point equal to the first adds no corner: the second row has three entries but two
  // corners, the closed square five entries and four. The bow-tie fails because its first and
  // third edges cross at (0.5, 0.5).
  const Row rows[] = {
      {"empty", {}, false},
      {"two distinct points closed", {{0, 0}, {1, 0}, {0, 0}}, false},
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
      {"closed square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true},
      {"bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGePoint2dArray points;
    for (const ZaGePoint2d& p : row.points) points.append(p);
    EXPECT_EQ(zagiIsValidClipBoundary(points), row.valid);
  }
}

TEST(GiModuleObject, EmptyClipBoundary) {
  ZaGiClipBoundary boundary;
  // Every field checked below first gets a non-default value, so a field the reset skipped would
  // show.
  boundary.m_Points.append(ZaGePoint2d(1, 2));
  boundary.m_xToClipSpace.setToScaling(2.0);
  boundary.m_bClippingFront = true;
  boundary.m_dFrontClipZ = 3.0;
  zagiEmptyClipBoundary(boundary);
  EXPECT_TRUE(boundary.m_Points.isEmpty());
  EXPECT_TRUE(boundary.m_xToClipSpace.isEqualTo(ZaGeMatrix3d::kIdentity));
  EXPECT_FALSE(boundary.m_bClippingFront);
  EXPECT_EQ(boundary.m_dFrontClipZ, 0.0);
}
