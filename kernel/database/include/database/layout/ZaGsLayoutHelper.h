// Layout helpers: a graphics device standing for one layout of a drawing
// database over an underlying device whose views draw it, and the static
// set-up that builds a helper with its views for the model layout or a
// paper layout.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/rx/RxDictionary.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxVariant.h"
#include "database/object/ZaDbObjectId.h"

class ZaGePoint2d;
class ZaStreamBuf;
class ZaGiContextForDbDatabase;
class ZaDbEntity;
class ZaDbViewport;

/// Every device operation that is not the helper's own goes to the
/// underlying device.
class ZaGsLayoutHelper : public ZaGsDevice {
 public:
  ZA_DECLARE_MEMBERS(ZaGsLayoutHelper);
  virtual ZaDbObjectId layoutId() const = 0;
  /// The device's view at the active view index; null without views.
  virtual ZaSmartPtr<ZaGsView> activeView() const = 0;
  /// ZaError(eInvalidInput) for a view that is not one of the device's.
  virtual void makeViewActive(ZaGsView* view) = 0;
  /// The graphics model share; null while graphics models are off.
  virtual ZaGsModel* gsModel() = 0;
  virtual ZaSmartPtr<ZaGsDevice> underlyingDevice() const = 0;
  /// Activates the last visible view containing a device point.
  virtual bool setActiveViewport(const ZaGePoint2d& screenPoint) = 0;
  /// Activates the first view showing that viewport object; false, and no
  /// change, when none does.
  virtual bool setActiveViewport(const ZaDbObjectId& viewportId) = 0;
  /// Links every view to its database object again.
  virtual void restoreGsViewDbLinkState() = 0;
  /// Writes the layout's graphics state (the helper's section, then the
  /// device's) through the filer the device class makes; false without
  /// one. The flags are not used.
  virtual bool storeLayoutGsState(ZaStreamBuf* stream, unsigned flags = 0) const = 0;
  /// Reads it back: false when the stream does not start with the
  /// helper's section of this drawing.
  virtual bool restoreLayoutGsState(ZaStreamBuf* stream, unsigned flags = 0) = 0;
  /// Whether the underlying device can save its state.
  virtual bool supportLayoutGsStateSaving() const = 0;
  /// The layout of a saved state; the stream is put back where it was.
  static bool extractLayoutIdForGsState(ZaStreamBuf* stream, ZaDbDatabase* db, ZaDbObjectId& layoutId,
                                        unsigned flags = 0);
};

/// The model layout's helper: one view per active tiled viewport.
class ZaGsModelLayoutHelper : public ZaGsLayoutHelper {
 public:
  ZA_DECLARE_MEMBERS(ZaGsModelLayoutHelper);
};

/// A paper layout's helper: the overall view of the sheet and one view per
/// floating viewport.
class ZaGsPaperLayoutHelper : public ZaGsLayoutHelper {
 public:
  ZA_DECLARE_MEMBERS(ZaGsPaperLayoutHelper);
  enum ViewportFilter { kScreenAreaFilter = 1, kSizeFilter = 2, kActiveCountFilter = 4 };
  enum ViewportFilterBranch { kDisplayBranch = 1, kPlotBranch = 2, kBothBranches = 3 };
  enum ViewportFilterMode { kFilterDisabled = 0, kFilterMark = 1, kFilterHide = 3 };
  virtual ZaSmartPtr<ZaGsView> overallView() const = 0;
  /// ZaError(eInvalidInput) for a view that is not one of the device's.
  virtual void makeViewOverall(ZaGsView* view) = 0;
  /// Sets the view up from a viewport entity: its whole view (camera, lens,
  /// clipping, render mode, visual style, background, lighting) through
  /// the view protocol, its frozen layers and its sheet rectangle. Nothing
  /// for null; ZaError(eInvalidInput) for a view that is not one of the
  /// device's.
  virtual void initGsView(ZaGsView* view, const ZaDbViewport* viewport) = 0;
  /// insertViewport (-1, viewport).
  virtual ZaSmartPtr<ZaGsView> addViewport(const ZaDbViewport* viewport);
  /// Creates the view of a viewport entity, inserts it (a negative index
  /// appends), initialises it, gives it the model-space block and makes it
  /// active.
  virtual ZaSmartPtr<ZaGsView> insertViewport(int index, const ZaDbViewport* viewport) = 0;
  /// Switches a filter of the named branches on (marking, or hiding with
  /// kFilterHide) or off; `value` is the size filter's limit in device units.
  /// Nothing here.
  virtual void setViewportFilter(ViewportFilter filter, ViewportFilterBranch branch, ViewportFilterMode mode,
                                 std::uint32_t value);
};

/// Builds layout helpers with their views. Stateless.
class ZaDbGsManager {
 public:
  /// The model layout with TILEMODE on, else the paper-space block's
  /// layout; without a paper-space block the device itself as a helper
  /// (null for null, ZaError(eNotThatKindOfClass) for another device).
  static ZaSmartPtr<ZaGsLayoutHelper> setupActiveLayoutViews(ZaGsDevice* device, ZaGiContextForDbDatabase* context);
  /// The model path when the layout's block is model space, else the paper
  /// path. Open failures throw.
  static ZaSmartPtr<ZaGsLayoutHelper> setupLayoutViews(const ZaDbObjectId& layoutId, ZaGsDevice* device,
                                                       ZaGiContextForDbDatabase* context);
  /// Background (top byte 0: white for paper, black for model), the
  /// standard palette with entry 0 as the background, and the device
  /// background (grey 0xADAEAD for paper).
  static void setupPalette(ZaGsDevice* device, ZaGiContextForDbDatabase* context, const ZaDbObjectId& layoutId,
                           std::uint32_t background);
  /// The 24-entry pixel table of the standard lineweights for a scale.
  static void modelLWeights(std::vector<std::uint8_t>& table, double scale);
};

/// The module class of a lights provider ("KV_Ave"): the set-up of the
/// model views hands the lights it collects to every view. No module of
/// this system provides it.
class ZaAveModule : public ZaRxModule {
 public:
  ZA_DECLARE_MEMBERS(ZaAveModule);
  /// Appends the light objects of the database.
  virtual void collectLights(ZaDbDatabase* db, ZaRxObjectPtrArray& lights) = 0;
};

/// Walks its own copy of an array of objects.
class ZaRxArrayIterator : public ZaRxIterator {
 public:
  /// A new iterator at the first element of a copy of `objects`.
  static ZaSmartPtr<ZaRxIterator> createObject(const ZaRxObjectPtrArray& objects);
  void start() { m_position = 0; }
  bool done() const override { return m_position >= m_objects.length(); }
  /// False without moving once done.
  bool next() override;
  /// Null once done.
  ZaRxObjectPtr object() const override;

 private:
  ZaRxObjectPtrArray m_objects;
  unsigned m_position = 0;
};

/// Whether any of red, green and blue of a 0x00BBGGRR colour is 128 or more.
bool zacmIsBackgroundLight(std::uint32_t color);
