// The vectorize device: an ordered list of views over one output rectangle,
// the invalid rectangles they record, and the update cycle that redraws the
// invalid views.
#pragma once

#include <cstdint>
#include <vector>

#include "RxRootInterfaces.h"

class ZaGiContext;
class ZaDbBaseHostAppServices;
class ZaGsBaseVectorizeView;
class ZaGsBaseModule;

class ZaGsBaseVectorizeDevice : public ZaGsDevice {
 public:
  ZaGsBaseVectorizeDevice();
  ~ZaGsBaseVectorizeDevice() override;

  void onSize(const ZaGsDCRect& outputRect) override;
  void getSize(ZaGsDCRect& outputRect) const override;
  using ZaGsDevice::getSize;
  using ZaGsDevice::onSize;

  ZaGsBaseModule* module() const { return m_module; }
  void setModule(ZaGsBaseModule* module);
  /// A view made by the device's module and appended to its views;
  /// eNullObjectPointer without a module.
  ZaSmartPtr<ZaGsView> createView();

  ZaGiContext* userGiContext() const { return m_context; }
  void setUserGiContext(ZaGiContext* context);
  /// Where the errors of single drawables are reported.
  ZaDbBaseHostAppServices* hostServices() const { return m_host; }
  void setHostServices(ZaDbBaseHostAppServices* host) { m_host = host; }

  /// The logical palette: 0x00BBGGRR colours by index. Setting it
  /// invalidates the device when it changes.
  void setLogicalPalette(const std::uint32_t* colors, int count);
  /// The palette's first colour (null when empty) and its length in `count`.
  const std::uint32_t* getLogicalPalette(int& count) const;
  int logicalPaletteSize() const { return int(m_palette.size()); }
  /// The background as 0x00BBGGRR; black by default.
  std::uint32_t getPaletteBackground() const { return m_background; }
  void setBackgroundColor(std::uint32_t color);

  /// Appends a view (it takes the device's context and is invalidated).
  void addView(ZaGsBaseVectorizeView* view);
  bool eraseView(ZaGsBaseVectorizeView* view);
  int numViews() const { return int(m_views.size()); }
  ZaGsBaseVectorizeView* viewAt(int i) const;

  /// The whole device and every view become invalid.
  void invalidate();
  /// Records a rectangle to redraw.
  void invalidate(const ZaGsDCRect& rect);
  bool isValid() const { return m_valid; }

  /// Redraws the invalid, visible views on screen. The updated rectangle is
  /// the union of the invalid rectangles, or the normalised output rectangle
  /// when none was recorded. An error leaves the device marked valid, except
  /// an allocation failure, which is passed on. A regeneration abort leaves
  /// the device invalid for the next update.
  virtual void update(ZaGsDCRect* updatedRect = nullptr);

 protected:
  virtual void updateViews();

 private:
  void gatherInvalidRects(ZaGsDCRect* updatedRect) const;
  bool regenAbort() const;

  ZaRxObjectPtr m_moduleRef;
  ZaGsBaseModule* m_module = nullptr;
  std::vector<ZaGsBaseVectorizeView*> m_views;
  std::vector<ZaGsDCRect> m_invalidRects;
  ZaGsDCRect m_outputRect;
  ZaGiContext* m_context = nullptr;
  ZaDbBaseHostAppServices* m_host = nullptr;
  bool m_valid = false;
  std::vector<std::uint32_t> m_palette;
  std::uint32_t m_background = 0;
};
