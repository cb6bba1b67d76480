// The view of a minimal device wrapper: it draws nothing and only keeps
// the parameters set on it (viewport, camera, layers, render mode and the
// like), so a layout can set up its views without a graphics system.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/gi/RxRootInterfaces.h"

// Keeps what is set on a view and gives it back, without computing or drawing anything from it.
// The setters write plain members and the getters read them, so calls may come in any order and
// the last value wins. Queries that would need a real graphics system answer with fixed values:
// default matrices, a deviation of 0, and false for validity and hit tests. The device and context
// are raw pointers that the view does not own, so both must outlive their use through it.
class ZaGsViewWrapperMinimalImpl : public ZaGsView {
 public:
  /// A view of `device` (not held: the device holds its views) drawing
  /// with `context`.
  static ZaSmartPtr<ZaGsViewWrapperMinimalImpl> createObject(ZaGsDevice* device, ZaGiContext* context);

  // Answers the class descriptor of ZaGsView, so run-time class queries cannot tell this view from
  // its base; code that needs the difference has to use dynamic_cast, as the minimal device
  // wrapper does.
  ZaRxClass* isA() const override { return ZaGsView::desc(); }
  ZaRxObject* queryX(const ZaRxClass* c) const override { return ZaGsView::queryX(c); }

  ZaGsDevice* device() const override { return m_device; }
  ZaGiContext* userGiContext() const override { return m_context; }
  void setUserGiContext(ZaGiContext* context) override { m_context = context; }

  // Stores the screen rectangle alone; the corner points kept for the other overload are not
  // recomputed from it.
  void setViewport(const ZaGsDCRect& screenRect) override { m_screenRect = screenRect; }
  void getViewport(ZaGsDCRect& screenRect) const override { screenRect = m_screenRect; }
  void setViewport(const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) override;
  void getViewport(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const override;
  using ZaGsView::getViewport;
  using ZaGsView::setViewport;

  void setView(const ZaGePoint3d& position, const ZaGePoint3d& target, const ZaGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel) override;
  // This and the next two getters return references to members, so a held reference shows later
  // camera changes; copy the value to keep it.
  const ZaGePoint3d& position() const override { return m_position; }
  const ZaGePoint3d& target() const override { return m_target; }
  const ZaGeVector3d& upVector() const override { return m_up; }
  double fieldWidth() const override { return m_fieldWidth; }
  double fieldHeight() const override { return m_fieldHeight; }
  bool isPerspective() const override { return m_projection == kPerspective; }
  /// A factor of 0 or less leaves the field as it is.
  void zoom(double factor) override;
  // Deliberately without effect: the camera stays as setView and zoom left it, whatever extents
  // are passed.
  void zoomExtents(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  // The four matrices are default-constructed on every call and do not reflect the stored camera
  // or viewport, so they must not be used to project points.
  ZaGeMatrix3d viewingMatrix() const override { return ZaGeMatrix3d(); }
  ZaGeMatrix3d projectionMatrix() const override { return ZaGeMatrix3d(); }
  ZaGeMatrix3d screenMatrix() const override { return ZaGeMatrix3d(); }
  ZaGeMatrix3d worldToDeviceMatrix() const override { return ZaGeMatrix3d(); }
  bool pointInViewport(const ZaGePoint2d&) const override { return false; }
  void setViewportClipRegion(int, const int*, const ZaGePoint2d*) override {}
  double getDeviation(int, const ZaGePoint3d&, bool) const override { return 0.0; }

  void invalidate() override {}
  // Stays false even after update calls, so a caller must not loop until the view becomes valid.
  bool isValid() const override { return false; }

  void freezeLayer(ZaDbStub* layer) override;
  void thawLayer(ZaDbStub* layer) override;
  void clearFrozenLayers() override { m_frozen.clear(); }
  // Refers to the live list, which freezeLayer, thawLayer and clearFrozenLayers may change while
  // the reference is held.
  const std::vector<ZaDbStub*>& frozenLayers() const { return m_frozen; }
  void setViewportBorderVisibility(bool visible) override { m_borderVisible = visible; }
  bool isViewportBorderVisible() const { return m_borderVisible; }
  void setViewportBorderProperties(std::uint32_t color, int width) override;
  std::uint32_t viewportBorderColor() const { return m_borderColor; }
  int viewportBorderWidth() const { return m_borderWidth; }
  void setLineweightToDcScale(double scale) override { m_lineweightScale = scale; }
  double lineweightToDcScale() const { return m_lineweightScale; }
  // The lineweight table is dropped, unlike the scale set just above, which can be read back.
  void setLineweightEnum(int, const std::uint8_t*, const std::uint16_t*) override {}
  void setRenderMode(int mode) override { m_renderMode = mode; }
  int renderMode() const override { return m_renderMode; }
  ZaDbStub* viewportObjectId() const override { return m_viewportId; }
  void setViewportObjectId(ZaDbStub* id) override { m_viewportId = id; }
  std::uint32_t clientViewportFlags() const override { return m_clientFlags; }
  void setClientViewportFlags(std::uint32_t flags) override { m_clientFlags = flags; }

 protected:
  // Protected so that outside code obtains views through createObject, which takes the device and
  // context.
  ZaGsViewWrapperMinimalImpl() = default;

 private:
  ZaGsDevice* m_device = nullptr;
  ZaGiContext* m_context = nullptr;
  ZaGsDCRect m_screenRect;
  // Until set otherwise the viewport covers the unit square, from (0, 0) to (1, 1).
  ZaGePoint2d m_lowerLeft{0.0, 0.0}, m_upperRight{1.0, 1.0};
  // The starting camera has the eye at z = 1 and y as the up direction, with a parallel field of 1
  // by 1, so a view that never had setView called still has a nonzero field.
  ZaGePoint3d m_position{0.0, 0.0, 1.0}, m_target;
  ZaGeVector3d m_up{0.0, 1.0, 0.0};
  double m_fieldWidth = 1.0, m_fieldHeight = 1.0;
  Projection m_projection = kParallel;
  std::vector<ZaDbStub*> m_frozen;
  bool m_borderVisible = false;
  std::uint32_t m_borderColor = 0;
  int m_borderWidth = 1;
  double m_lineweightScale = 0.0;
  int m_renderMode = 0;
  ZaDbStub* m_viewportId = nullptr;
  std::uint32_t m_clientFlags = 0;
};
