// A view that draws its drawables: the drawable list, visibility and the
// per-view update that isolates the errors of single drawables.
#pragma once

#include <vector>

#include "runtime/gi/GiDrawable.h"
#include "gs/GsViewImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"

class ZaGiDrawable;
class ZaGiPathNode;
class ZaGeBoundBlock3d;
class ZaGsBaseVectorizeDevice;
class ZaGsBaseVectorizer;

/// The extents a drawable covers in a view and the largest lineweight it
/// draws with.
struct ZaGsUpdateExtents {
  ZaGeExtents3d extents{ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)};
  std::int32_t lineweight = 0;
  /// Maximum not below minimum on every axis.
  bool isValid() const;
  static const ZaGsUpdateExtents kInvalid;
};

class ZaGsBaseVectorizeView : public ZaGsViewImpl {
 public:
  /// Leaves its device.
  ~ZaGsBaseVectorizeView() override;
  ZaGsDevice* device() const override;
  ZaGsBaseVectorizeDevice* vectorizeDevice() const { return m_device; }
  /// Called by the device when the view is added or removed.
  void setDevice(ZaGsBaseVectorizeDevice* device) { m_device = device; }
  bool deviceUsesCullingVolumes() const override;
  const ZaGsViewImpl* deviceRootView() const override;

  /// One attached drawable: a persistent drawable by its id (opened on
  /// demand through the drawing context), a transient one by reference.
  struct DrawableHolder {
    ZaDbStub* drawableId = nullptr;
    ZaSmartPtr<ZaGiDrawable> drawable;
    /// Cache model; none while the graphics cache is off.
    ZaRxObjectPtr model;
    ZaRxObjectPtr pendingMetafile;
    ZaGsUpdateExtents knownExtents;
  };

  /// Appends a drawable; false for null.
  bool add(ZaGiDrawable* drawable);
  /// The model is not kept: the graphics cache is off.
  bool add(ZaGiDrawable* drawable, ZaGsModel*) override { return add(drawable); }
  /// Takes the last holder of the drawable out; the area it covered, or the
  /// whole view when that is not known, is redrawn.
  bool erase(ZaGiDrawable* drawable) override;
  void eraseAll() override;
  int numRootDrawables() const { return int(m_drawables.size()); }
  /// The transient drawable of holder i (null for a persistent one, which
  /// `rootDrawable` opens); ZaError_InvalidIndex outside the list.
  ZaGiDrawable* rootDrawableAt(int i) const;
  /// The drawable of holder i, opened when it is persistent.
  ZaSmartPtr<ZaGiDrawable> rootDrawable(int i) const;
  ZaDbStub* rootDrawableIdAt(int i) const;
  std::vector<DrawableHolder>& drawableHolders() { return m_drawables; }
  const std::vector<DrawableHolder>& drawableHolders() const { return m_drawables; }
  /// The holder's drawable; a persistent one is opened through the view's
  /// drawing context (null when it can not be opened).
  ZaSmartPtr<ZaGiDrawable> drawableAt(const DrawableHolder& holder) const;

  // Vectorizers lent for each operation; the joins of GsBaseVectorizeViewJoin.h
  // lend theirs. A view that lends none draws nothing and answers no
  // extents.
  virtual int numVectorizers() const { return 0; }
  virtual ZaGsBaseVectorizer* getVectorizer(bool forDisplay);
  virtual void releaseVectorizer(ZaGsBaseVectorizer* vectorizer);
  /// Numbers a lent vectorizer for the thread that uses it: with `acquire`,
  /// `index`, or for a negative index the device's counter before it is
  /// advanced (0 without a device); on release 0, and the device's counter
  /// goes back to 0 unless a parallel display is running.
  void setVectThreadIndex(ZaGsBaseVectorizer* vectorizer, bool acquire, int index);
  /// The device's geometry pass (nothing without a device): what a query
  /// runs first when the device updates in parts.
  virtual void updateGeometryByDevice();
  /// The extents pass: every holder's extents are computed anew.
  virtual void updateGeometry();
  /// The screen pass: the drawables are shown as the last extents pass
  /// found them.
  virtual void updateScreen();
  /// The view's extents in eye coordinates; false when they have no size.
  /// An invalid device that updates in parts regenerates its geometry first.
  bool viewExtents(ZaGeBoundBlock3d& extents);
  /// Front and back depths of an overlay's extents in output coordinates;
  /// false when the overlay has no extents.
  bool sceneDept(double& front, double& back, std::uint32_t overlay = 0);
  // Invalidation. The whole view: once it is invalid, nothing narrower is
  // recorded until it is drawn again.
  /// A new drawing context makes the view invalid (what it draws depends on
  /// the context), except a helper view whose device has nothing to redraw.
  void setUserGiContext(ZaGiContext* context) override;
  void invalidate() override;
  /// A device rectangle, clipped to the view.
  void invalidate(const ZaGsDCRect& rect);
  /// Marks the device area a world box covers, widened for a lineweight;
  /// the whole view for an invalid box.
  void invalidate(const ZaGeExtents3d& extents, int lineweight);
  /// Redraws the area of one drawn entity: nothing while the whole view is
  /// invalid. The area is known only from cached graphics of the entity's
  /// holder; while the graphics cache is off no holder has any, and the
  /// entity is redrawn with the next invalidation of its area.
  void invalidateRegion(const ZaGiPathNode& path);
  /// Keeps a rectangle of an overlay for the device to collect; a rectangle
  /// covering the whole view, or a device without partial updates, goes to
  /// the device at once.
  void addInvalidRectThisView(std::uint32_t overlay, const ZaGsDCRect& rect, const ZaGsDCRect& screenRect);
  /// The device's rectangles of the overlay clipped to this view; those
  /// that miss it are left out.
  std::vector<ZaGsDCRect> invalidRects(std::uint32_t overlay) const;
  /// False also while the view or the device holds invalid rectangles over
  /// the view's area, or the device is invalid as a whole.
  bool isValid() const override;
  /// Registers (or unregisters) the overlay of every held drawable with the
  /// device; the device calls it when it takes the view on or lets it go.
  void registerHolderOverlays(bool on);
  /// Reports the failure of one drawable through the device's host.
  void reportDrawableFailure(const ZaString& message) const;

  bool isVisible() const override { return m_visible; }
  void show() override;
  void hide() override;
  /// False when the view's device rectangle has no area or lies off the
  /// output rectangle.
  bool isViewportOnScreen() const;

  /// Regenerates and draws the view through a vectorizer it lends (the
  /// vectorizer's `updateViewport`: drawables on layers frozen in this view
  /// are left out), and records the view's screen rectangle as invalid on
  /// the device. A drawable that fails is reported through the device's
  /// host services and the others are still drawn; an allocation failure
  /// is passed on. The view stays invalid when the drawing context aborted.
  virtual void update();

 private:
  void reportFailure(const ZaString& message) const;
  void updateWithVectorizer(ZaGsBaseVectorizer& vectorizer);

  ZaGsBaseVectorizeDevice* m_device = nullptr;
  std::vector<DrawableHolder> m_drawables;
  bool m_visible = true;
};
