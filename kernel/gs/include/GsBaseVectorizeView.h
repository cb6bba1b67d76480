// A view that draws its drawables: the drawable list, visibility and the
// per-view update that isolates the errors of single drawables.
#pragma once

#include <vector>

#include "GiDrawable.h"
#include "GsViewImpl.h"

class ZaGiDrawable;
class ZaGsBaseVectorizeDevice;

class ZaGsBaseVectorizeView : public ZaGsViewImpl {
 public:
  /// Leaves its device.
  ~ZaGsBaseVectorizeView() override;
  ZaGsBaseVectorizeDevice* device() const { return m_device; }
  /// Called by the device when the view is added or removed.
  void setDevice(ZaGsBaseVectorizeDevice* device) { m_device = device; }

  bool add(ZaGiDrawable* drawable);
  bool erase(ZaGiDrawable* drawable);
  void eraseAll();
  int numRootDrawables() const { return int(m_drawables.size()); }
  ZaGiDrawable* rootDrawableAt(int i) const;

  bool isVisible() const { return m_visible; }
  void show();
  void hide();
  /// False when the view's device rectangle has no area or lies off the
  /// output rectangle.
  bool isViewportOnScreen() const;

  /// Draws every drawable whose layer is not frozen in this view, and records the view's screen rectangle as
  /// invalid on the device. A drawable that fails is reported through the
  /// device's host services and the others are still drawn; an allocation
  /// failure is passed on.
  virtual void update();

 protected:
  // TODO-INTEGRATION: the view-bound vectorizer draws here once it lands;
  // until then derived views draw each drawable themselves.
  virtual void drawDrawable(ZaGiDrawable& drawable) = 0;

 private:
  void reportFailure(const ZaString& message) const;

  ZaGsBaseVectorizeDevice* m_device = nullptr;
  std::vector<ZaSmartPtr<ZaGiDrawable>> m_drawables;
  bool m_visible = true;
};
