// The vectorize device: an ordered list of views over one output rectangle,
// the invalid rectangles they record, and the update cycle that redraws the
// invalid views.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "gs/GsBaseVectorizeView.h"
#include "runtime/gi/RxRootInterfaces.h"

/// Overlay numbers: 0 the main overlay, up to 12.
using ZaGsOverlayId = std::uint32_t;

/// Merges a rectangle into a list of invalid rectangles: it is united with
/// every rectangle transitively near it (a gap of at most 9 pixels on
/// either axis); a rectangle near none is appended.
void addInvalidRect(std::vector<ZaGsDCRect>& rects, const ZaGsDCRect& rect);

class ZaGiContext;
class ZaGiPathNode;
class ZaGsFiler;
class ZaGsViewImpl;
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
  /// The output rectangle's extent (positive also when it is stored
  /// inverted) and its smaller x and y; ZaError(eArithmeticOverflow) when the
  /// extent does not fit in 64 bits.
  std::int64_t width() const;
  std::int64_t height() const;
  std::int64_t hOffset() const;
  std::int64_t vOffset() const;

  ZaGsBaseModule* module() const { return m_module; }
  void setModule(ZaGsBaseModule* module);
  /// A view made by the device's module and appended to its views;
  /// eNullObjectPointer without a module.
  ZaSmartPtr<ZaGsView> createView() override;

  ZaGiContext* userGiContext() const override { return m_context; }
  void setUserGiContext(ZaGiContext* context) override;
  /// Where the errors of single drawables are reported.
  ZaDbBaseHostAppServices* hostServices() const { return m_host; }
  void setHostServices(ZaDbBaseHostAppServices* host) { m_host = host; }

  /// The logical palette: 0x00BBGGRR colours by index. Setting it
  /// invalidates the device when it changes.
  void setLogicalPalette(const std::uint32_t* colors, int count) override;
  /// The palette's first colour (null when empty) and its length in `count`.
  const std::uint32_t* getLogicalPalette(int& count) const override;
  int logicalPaletteSize() const { return int(m_palette.size()); }
  /// The background as 0x00BBGGRR; black by default.
  std::uint32_t getPaletteBackground() const { return m_background; }
  void setBackgroundColor(std::uint32_t color) override;
  std::uint32_t getBackgroundColor() const override { return m_background; }

  /// Appends a view (it takes the device's context and is invalidated). A
  /// view whose client does not supply its id (client flag 0x8) is numbered
  /// here: the last id given back, else the next never handed out.
  void addView(ZaGsBaseVectorizeView* view);
  /// The next local viewport id never handed out and the ids given back.
  std::uint32_t nextLocalViewportId() const { return m_nextLocalViewportId; }
  const std::vector<std::uint32_t>& freeLocalViewportIds() const { return m_freeLocalViewportIds; }
  bool eraseView(ZaGsBaseVectorizeView* view);
  /// The same for any view; one that is no vectorize view is refused
  /// (ZaError(eInvalidInput)) or not found.
  void addView(ZaGsView* view) override;
  void insertView(int index, ZaGsView* view) override;
  bool eraseView(ZaGsView* view) override;
  bool eraseView(int index) override;
  void eraseAllViews() override;
  int numViews() const override { return int(m_views.size()); }
  /// Null for an index at or past the end; ZaError_InvalidIndex when negative.
  ZaGsBaseVectorizeView* viewAt(int i) const override;
  /// `viewAt` as the view implementation every view of the device is.
  ZaGsViewImpl* viewImplAt(int i);
  const ZaGsViewImpl* viewImplAt(int i) const;
  /// A view has joined the list: unless it is a helper view (client flag
  /// 0x4) it is invalidated when the device is invalid as a whole, else
  /// given the output rectangle; every view takes the device's context.
  virtual void onViewAdded(ZaGsBaseVectorizeView* view);

  // Palette realisation and display changes of a windowed device; nothing
  // to do for one that draws off screen.
  virtual void onRealizeForegroundPalette() {}
  virtual void onRealizeBackgroundPalette() {}
  virtual void onDisplayChange(int /*bitsPerPixel*/, int /*xPixels*/, int /*yPixels*/) {}

  // Device state. This device keeps none of its own in a state filer (its
  // state is its views' and their cached graphics'); the client and linked
  // hooks have nothing to add and report success.
  virtual bool isSupportDeviceStateSaving() const { return false; }
  virtual bool saveClientDeviceState(ZaGsFiler*) const { return true; }
  virtual bool loadClientDeviceState(ZaGsFiler*) { return true; }
  virtual bool saveLinkedDeviceState(ZaGsFiler*) const { return true; }
  virtual bool loadLinkedDeviceState(ZaGsFiler*) { return true; }

  /// The whole device and every view become invalid.
  void invalidate() override;
  /// Records a rectangle to redraw in every overlay.
  void invalidate(const ZaGsDCRect& rect) override;
  /// Records a rectangle, clipped to the output, for the active overlays of
  /// a mask that are not invalid as a whole; a rectangle covering the whole
  /// output makes those overlays invalid as a whole.
  virtual void invalidate(std::uint32_t overlayMask, const ZaGsDCRect& rect);
  /// The overlays of a mask become invalid as a whole.
  void invalidateOverlays(std::uint32_t overlayMask);
  /// Redraws the area of one drawn entity in every view; nothing while the
  /// device is invalid as a whole.
  void invalidateRegion(const ZaGiPathNode& path);
  /// The rectangle for the overlays the view shows; every overlay for null.
  void invalidate(const ZaGsViewImpl* view, const ZaGsDCRect& rect);
  /// The rectangle for the overlay the model draws into.
  void invalidate(const ZaGsModel* model, const ZaGsDCRect& rect);
  /// Invalid as a whole: every view is drawn anew.
  bool isWholeInvalid() const { return m_wholeInvalid; }
  std::uint32_t invalidOverlays() const { return m_invalidOverlays; }

  // Partial updates: without them every rectangle invalidates its overlays
  // as a whole.
  virtual bool supportPartialUpdate() const { return m_partialUpdate; }
  void setSupportPartialUpdate(bool on) { m_partialUpdate = on; }
  virtual bool supportPartialScreenUpdate() const { return true; }

  // Overlays.
  /// Whether models of different render types draw into different overlays.
  bool supportOverlays() const { return m_supportOverlays; }
  void setSupportOverlays(bool on) { m_supportOverlays = on; }
  /// Views in interactivity have their frames timed and aborted when late.
  bool interactivityTiming() const { return m_interactivityTiming; }
  void setInteractivityTiming(bool on) { m_interactivityTiming = on; }
  /// Whether views build culling volumes from their cameras.
  bool useCullingVolumes() const { return m_useCullingVolumes; }
  void setUseCullingVolumes(bool on) { m_useCullingVolumes = on; }
  /// The first view whose client flags make it a root view (0x2); a view
  /// that is neither root nor dependent (0x1) ends the search.
  ZaGsBaseVectorizeView* rootView() const;
  static int renderTypeWeight(int renderType) { return renderType + 3; }
  virtual ZaGsOverlayId renderTypeOverlay(int renderType) const;
  /// The overlay of a model; models carry no render type while the graphics
  /// cache is off, so every model draws with the null model's type.
  ZaGsOverlayId gsModelOverlay(const ZaGsModel* model) const;
  int nullModelRenderType() const { return m_nullModelRenderType; }
  void registerOverlay(ZaGsViewImpl* view, const ZaGsModel* model);
  void unregisterOverlay(ZaGsViewImpl* view, const ZaGsModel* model);
  std::uint32_t activeOverlays() const { return m_activeOverlays; }
  /// 2 when the overlay is invalid as a whole, 1 when it has invalid
  /// rectangles, else 0.
  std::uint32_t isOverlayRequireUpdate(ZaGsOverlayId id) const;
  /// The invalid rectangles of an overlay; null when it is not active.
  /// The overlay's rectangles, with those its views recorded; null for an
  /// overlay that is not active.
  const std::vector<ZaGsDCRect>* invalidRects(ZaGsOverlayId id = 0);
  /// A view recorded rectangles of its own for the overlay.
  void markViewRectsPending(ZaGsOverlayId id);
  /// Takes the views' rectangles of the overlays of the mask that have some.
  void getInvalidRectsFromVports(std::uint32_t overlayMask);
  /// Whether the view's area needs redrawing for the overlays of the mask;
  /// `noRectsResult` when no overlay has a rectangle and none is invalid.
  bool containsInvalidRects(const ZaGsBaseVectorizeView& view, bool noRectsResult, std::uint32_t overlayMask) const;
  bool hasInvalidRects(std::uint32_t overlayMask) const;
  /// Unites the rectangles of the active overlays of a mask into `rect`
  /// (the first replaces it); false when there are none.
  bool mergeInvalidRects(ZaGsDCRect* rect, std::uint32_t overlayMask) const;
  void clearInvalidRects(std::uint32_t overlayMask);
  /// Hooks for devices: an overlay became active or inactive.
  virtual void onOverlayActivated(ZaGsOverlayId) {}
  virtual void onOverlayDeactivated(ZaGsOverlayId) {}
  // Update flags: multi-threaded regeneration (0x1) and display (0x2)
  // asked for by the device's client.
  enum UpdateFlags : std::uint32_t { kMtRegen = 0x1, kMtDisplay = 0x2 };
  std::uint32_t updateFlags() const { return m_updateFlags; }
  void setUpdateFlags(std::uint32_t flags) { m_updateFlags = flags; }
  /// While a parallel display runs, the vectorizers the views lend are
  /// numbered from the device's counter in the order they are lent.
  bool isParallelDisplayRunning() const { return m_parallelDisplay; }
  void setParallelDisplayRunning(bool on) { m_parallelDisplay = on; }
  std::atomic<std::int32_t>& vectThreadCounter() { return m_vectThreadCounter; }
  /// The geometry pass: every invalid, visible view regenerates its
  /// geometry, in order, until the drawing context asks to abort; then the
  /// rectangles the views recorded are gathered. Errors pass on.
  virtual void updateGeometry();
  bool isValid() const override { return m_valid; }
  /// Marks the device valid again without touching its invalid
  /// rectangles: a query that was no update leaves a valid device valid.
  void restoreValid() { m_valid = true; }

  /// Redraws the invalid, visible views on screen. The updated rectangle is
  /// the union of the invalid rectangles, or the normalised output rectangle
  /// when none was recorded. An error leaves the device marked valid, except
  /// an allocation failure, which is passed on. A regeneration abort leaves
  /// the device invalid for the next update.
  void update(ZaGsDCRect* updatedRect = nullptr) override;

 protected:
  virtual void updateViews();

 private:
  void gatherInvalidRects(ZaGsDCRect* updatedRect) const;
  bool regenAbort() const;

  ZaRxObjectPtr m_moduleRef;
  ZaGsBaseModule* m_module = nullptr;
  std::vector<ZaGsBaseVectorizeView*> m_views;
  struct OverlayData {
    std::uint32_t activations = 0;
    std::vector<ZaGsDCRect> invalidRects;
    bool viewRectsPending = false;
  };
  void collectInvalidRectsFromVports(ZaGsOverlayId id);
  void numberView(ZaGsBaseVectorizeView& view);
  void giveBackViewNumber(const ZaGsBaseVectorizeView& view);
  std::vector<std::uint32_t> m_freeLocalViewportIds;
  std::uint32_t m_nextLocalViewportId = 0;
  void activateOverlay(ZaGsOverlayId id);
  void deactivateOverlay(ZaGsOverlayId id);
  ZaGsDCRect normalizedOutput() const;

  OverlayData m_overlays[13];
  std::uint32_t m_activeOverlays = 0;
  std::uint32_t m_invalidOverlays = 0;
  bool m_wholeInvalid = true;
  bool m_supportOverlays = false;
  bool m_interactivityTiming = false;
  bool m_useCullingVolumes = false;
  bool m_partialUpdate = false;
  int m_nullModelRenderType = 0;
  ZaGsDCRect m_outputRect;
  ZaGiContext* m_context = nullptr;
  ZaDbBaseHostAppServices* m_host = nullptr;
  bool m_valid = false;
  std::vector<std::uint32_t> m_palette;
  std::uint32_t m_background = 0;
  std::uint32_t m_updateFlags = 0;
  bool m_parallelDisplay = false;
  std::atomic<std::int32_t> m_vectThreadCounter{0};
};
