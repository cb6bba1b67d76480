// A graphics view for the selection tests that stands for a viewport's
// live view: a fixed world-to-device matrix and a fixed answer about its
// viewport; the rest of the view interface does nothing.
#pragma once

#include "runtime/gi/RxRootInterfaces.h"

class FixedGsView : public ZaGsView {
 public:
  ZaGeMatrix3d toDevice;
  bool holdsPoints = true;
  int clipRegionsSet = 0;

  ZaGeMatrix3d worldToDeviceMatrix() const override { return toDevice; }
  ZaGeMatrix3d viewingMatrix() const override { return {}; }
  bool pointInViewport(const ZaGePoint2d&) const override { return holdsPoints; }
  void setViewportClipRegion(int, const int*, const ZaGePoint2d*) override { ++clipRegionsSet; }

  void setViewport(const ZaGsDCRect&) override {}
  void getViewport(ZaGsDCRect&) const override {}
  void setViewport(const ZaGePoint2d&, const ZaGePoint2d&) override {}
  void getViewport(ZaGePoint2d&, ZaGePoint2d&) const override {}
  void setView(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGeVector3d&, double, double, Projection) override {}
  const ZaGePoint3d& position() const override { return ZaGePoint3d::kOrigin; }
  const ZaGePoint3d& target() const override { return ZaGePoint3d::kOrigin; }
  const ZaGeVector3d& upVector() const override { return ZaGeVector3d::kYAxis; }
  double fieldWidth() const override { return 1; }
  double fieldHeight() const override { return 1; }
  bool isPerspective() const override { return false; }
  void zoom(double) override {}
  void zoomExtents(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  ZaGeMatrix3d projectionMatrix() const override { return {}; }
  ZaGeMatrix3d screenMatrix() const override { return {}; }
  double getDeviation(int, const ZaGePoint3d&, bool) const override { return 0; }
  void invalidate() override {}
  bool isValid() const override { return true; }
  void freezeLayer(ZaDbStub*) override {}
  void thawLayer(ZaDbStub*) override {}
  void clearFrozenLayers() override {}
  void setViewportBorderVisibility(bool) override {}
  void setViewportBorderProperties(std::uint32_t, int) override {}
  void setLineweightToDcScale(double) override {}
  void setLineweightEnum(int, const std::uint8_t*, const std::uint16_t*) override {}
  void setRenderMode(int) override {}
  ZaDbStub* viewportObjectId() const override { return nullptr; }
  void setViewportObjectId(ZaDbStub*) override {}
  std::uint32_t clientViewportFlags() const override { return 0; }
  void setClientViewportFlags(std::uint32_t) override {}
};
