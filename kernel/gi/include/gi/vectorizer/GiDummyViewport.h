// A viewport for drawing outside any view: identity transforms, a camera
// at the origin looking along +Z, every layer visible.
#pragma once

#include "runtime/gi/GiGeometry.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Not reference counted: keep it inside its owner.
class ZaGiDummyViewport : public ZaGiViewport {
 public:
  void addRef() override {}
  void release() override {}
  // All four transforms are identity, so model, world and eye coordinates coincide; changing one
  // means changing its inverse too.
  ZaGeMatrix3d getModelToEyeTransform() const override { return ZaGeMatrix3d::kIdentity; }
  ZaGeMatrix3d getEyeToModelTransform() const override { return ZaGeMatrix3d::kIdentity; }
  ZaGeMatrix3d getWorldToEyeTransform() const override { return ZaGeMatrix3d::kIdentity; }
  ZaGeMatrix3d getEyeToWorldTransform() const override { return ZaGeMatrix3d::kIdentity; }
  bool isPerspective() const override { return false; }
  // False here and in the inverse means no perspective was applied; the point keeps its
  // coordinates.
  bool doPerspective(ZaGePoint3d&) const override { return false; }
  bool doInversePerspective(ZaGePoint3d&) const override { return false; }
  // Writes nothing, so the caller's output point keeps the value it came in with.
  void getNumPixelsInUnitSquare(const ZaGePoint3d&, ZaGePoint2d&, bool) const override {}
  ZaGePoint3d getCameraLocation() const override { return ZaGePoint3d(0, 0, 0); }
  ZaGePoint3d getCameraTarget() const override { return ZaGePoint3d(0, 0, 1); }
  ZaGeVector3d getCameraUpVector() const override { return ZaGeVector3d(0, 1, 0); }
  // Derived from target minus location: (0,0,1) - (0,0,0) = (0,0,1), of unit length only because
  // the two points lie 1 apart.
  ZaGeVector3d viewDir() const override { return getCameraTarget() - getCameraLocation(); }
  // The conversion wraps to 0xFFFFFFFF.
  std::uint32_t viewportId() const override { return std::uint32_t(-1); }
  std::int32_t zevuWindowId() const override { return -1; }
  // A fixed square, 100 by 100, so the aspect ratio is 1.
  void getViewportDcCorners(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const override {
    lowerLeft.set(0, 0);
    upperRight.set(100, 100);
  }
  // Both distances stay unwritten, so they mean nothing to the caller while the flags are false.
  bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double&, double&) const override {
    clipFront = clipBack = false;
    return false;
  }
  double linetypeScaleMultiplier() const override { return 1.0; }
  double linetypeGenerationCriteria() const override { return 1.0; }
  // The layer id is ignored, so null is accepted as well.
  bool layerVisible(ZaDbStub*) const override { return true; }
};
