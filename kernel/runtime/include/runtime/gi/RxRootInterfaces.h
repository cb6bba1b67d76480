// The root interfaces whose run-time classes the runtime registers at
// start-up for subsystems that implement them later: fonts, graphics-system
// objects, plot styles, the thread-pool service, crypto services,
// asynchronous I/O and PDF rasterising. Their operations are declared with
// the subsystems that implement them.
#pragma once

#include <cstdint>

#include "runtime/gi/GsModel.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/gi/ZaFont.h"

/// A device rectangle in whole pixels: minimum x and y, maximum x and y.
struct ZaGsDCRect {
  std::int64_t m_minX = 0;
  std::int64_t m_minY = 0;
  std::int64_t m_maxX = 0;
  std::int64_t m_maxY = 0;
};

/// A device rectangle in fractional pixels, in the same order.
struct ZaGsDCRectDouble {
  double m_minX = 0.0;
  double m_minY = 0.0;
  double m_maxX = 0.0;
  double m_maxY = 0.0;
};

/// One plot style's settings; kDefault is the default plot style.
struct ZaPsPlotStyleData {
  ZaCmEntityColor m_color;
  std::int16_t m_colorPolicy = 0;
  bool m_adaptiveLinetype = false;
  std::int16_t m_screening = 0;
  std::int16_t m_physicalPenNumber = 0;
  std::int16_t m_virtualPenNumber = 0;
  std::int16_t m_linetype = 0;
  std::int16_t m_fillStyle = 0;
  std::int16_t m_endStyle = 0;
  std::int16_t m_joinStyle = 0;
  double m_linePatternSize = 0.0;
  double m_lineweight = 0.0;

  /// White by colour, policy 1, screening 100, pens -1, linetype 31, fill
  /// 73, end 4, join 5, pattern size 0, lineweight -1.
  static const ZaPsPlotStyleData kDefault;
};

// Declares an abstract root interface `Name` deriving from `Parent`.
#define ZA_ROOT_INTERFACE(Name, Parent) \
  class Name : public Parent {          \
   public:                              \
    ZA_DECLARE_MEMBERS(Name);           \
  }

class ZaGiTextStyle;
class ZaGiContextualColors;
class ZaRxIterator;

/// The font services, found in the system registry under strFONTSERV. The
/// font library implements them; text styles load their fonts through them.
class ZaFontServices : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaFontServices);
  /// The default font with a reference; null when there is none.
  virtual ZaSmartPtr<ZaFont> defaultFont() const = 0;
  /// Loads the style's font and big font and leaves them in the style
  /// (through its font caches); `pDb` is the database drawn.
  virtual void loadStyleRec(const ZaGiTextStyle& style, ZaRxObject* pDb) const = 0;
  /// The resolved path of the style's font file.
  virtual ZaString getFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const = 0;
  /// The resolved path of the style's big font file.
  virtual ZaString getBigFontFilePath(const ZaGiTextStyle& style, ZaRxObject* pDb) const = 0;
};
/// Graphics-system objects.
ZA_ROOT_INTERFACE(ZaGsCache, ZaRxObject);
ZA_ROOT_INTERFACE(ZaGsSimpleParam, ZaRxObject);
ZA_ROOT_INTERFACE(ZaGsLight, ZaRxObject);
class ZaGiContext;
class ZaGiDrawable;
class ZaDbStub;
class ZaGePoint2d;
class ZaGePoint3d;
class ZaGeVector3d;
class ZaGeMatrix3d;
class ZaGsView;
class ZaGsFiler;
class ZaGsDevice;
class ZaGiRasterImage;

/// A graphics-device module.
class ZaGsModule : public ZaRxModule {
 public:
  ZA_DECLARE_MEMBERS(ZaGsModule);
  /// A new device that draws into pixels; none for a module without one.
  virtual ZaSmartPtr<ZaGsDevice> createBitmapDevice();
};

/// A graphics device. The rectangle operations in fractional pixels round
/// to whole pixels (halves away from zero, clamped to the 64-bit range) and
/// call the whole-pixel forms; the double forms of the getters convert.
/// The view list, drawing, palette and context operations default to a
/// device without views: queries answer empty, view changes throw
/// ZaError(eNotImplementedYet), the rest do nothing.
class ZaGsDevice : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsDevice);
  /// Null: no properties.
  virtual ZaRxObjectPtr properties();
  virtual ZaGiContext* userGiContext() const;
  virtual void setUserGiContext(ZaGiContext* context);
  virtual void invalidate();
  virtual void invalidate(const ZaGsDCRect& rect);
  /// True.
  virtual bool isValid() const;
  virtual void update(ZaGsDCRect* updatedRect = nullptr);
  virtual void onSize(const ZaGsDCRect& outputRect) = 0;
  virtual void onSize(const ZaGsDCRectDouble& outputRect);
  virtual void getSize(ZaGsDCRect& outputRect) const = 0;
  virtual void getSize(ZaGsDCRectDouble& outputRect) const;
  /// A new view of this device. Adding it is the caller's step; a device
  /// that appends it already ignores the second addView.
  virtual ZaSmartPtr<ZaGsView> createView();
  virtual void addView(ZaGsView* view);
  /// A negative or too large index appends.
  virtual void insertView(int index, ZaGsView* view);
  /// False when the view is not one of the device's views.
  virtual bool eraseView(ZaGsView* view);
  virtual bool eraseView(int index);
  virtual void eraseAllViews();
  virtual int numViews() const;
  /// Null here; a device with views throws ZaError(eInvalidIndex) outside
  /// 0 .. numViews() - 1.
  virtual ZaGsView* viewAt(int index) const;
  /// False.
  virtual bool isModelCompatible() const;
  /// A new graphics model for this device's views; null here (the device
  /// draws without models).
  virtual ZaSmartPtr<ZaGsModel> createModel();
  /// Colours are 0x00BBGGRR.
  virtual void setBackgroundColor(std::uint32_t color);
  virtual std::uint32_t getBackgroundColor() const;
  virtual void setLogicalPalette(const std::uint32_t* colors, int count);
  /// The first colour (null when empty) and the length in `count`.
  virtual const std::uint32_t* getLogicalPalette(int& count) const;
  /// Writes the device's state with the filer (a null filer asks whether
  /// the device can); false here.
  virtual bool saveDeviceState(ZaGsFiler* filer) const;
  /// Reads it back; false here.
  virtual bool loadDeviceState(ZaGsFiler* filer);
  /// The pixels of `region` as a raster image; a device that draws no
  /// pixels leaves `image` as it is.
  virtual void getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& region) const;
};

/// A view of a graphics device, with the same rounding rules as the device.
/// The camera, matrix, layer and lineweight operations are the graphics
/// system's; drawables, visibility and the viewport object default to an
/// empty, always visible view.
class ZaGsView : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsView);
  enum Projection { kParallel = 0, kPerspective = 1 };

  virtual void setViewport(const ZaGsDCRect& screenRect) = 0;
  virtual void setViewport(const ZaGsDCRectDouble& screenRect);
  virtual void getViewport(ZaGsDCRect& screenRect) const = 0;
  virtual void getViewport(ZaGsDCRectDouble& screenRect) const;
  /// The view's part of the device as fractions of it: (0, 0)-(1, 1) is
  /// the whole device.
  virtual void setViewport(const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) = 0;
  virtual void getViewport(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const = 0;

  virtual void setView(const ZaGePoint3d& position, const ZaGePoint3d& target, const ZaGeVector3d& upVector,
                       double fieldWidth, double fieldHeight, Projection projection = kParallel) = 0;
  virtual const ZaGePoint3d& position() const = 0;
  virtual const ZaGePoint3d& target() const = 0;
  virtual const ZaGeVector3d& upVector() const = 0;
  virtual double fieldWidth() const = 0;
  virtual double fieldHeight() const = 0;
  virtual bool isPerspective() const = 0;
  /// Scales the field about the target: a factor above 1 shows less.
  virtual void zoom(double factor) = 0;
  /// Centres the view on a world box and fits the field to it, keeping the
  /// viewport's aspect.
  virtual void zoomExtents(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt) = 0;
  virtual ZaGeMatrix3d viewingMatrix() const = 0;
  virtual ZaGeMatrix3d projectionMatrix() const = 0;
  virtual ZaGeMatrix3d screenMatrix() const = 0;
  virtual ZaGeMatrix3d worldToDeviceMatrix() const = 0;
  /// Inside the view's clip region (or screen rectangle); device point.
  virtual bool pointInViewport(const ZaGePoint2d& point) const = 0;
  virtual void setViewportClipRegion(int contours, const int* counts, const ZaGePoint2d* points) = 0;
  /// The deviation of a type (0 circles .. 4 fine) at a world point, in
  /// world units; `recompute` takes the one kept for the view instead.
  virtual double getDeviation(int type, const ZaGePoint3d& point, bool recompute) const = 0;

  virtual void invalidate() = 0;
  virtual bool isValid() const = 0;
  /// True.
  virtual bool isVisible() const;
  virtual void show();
  virtual void hide();

  /// The drawing context the view's drawables draw in (the database's);
  /// none kept here.
  virtual ZaGiContext* userGiContext() const;
  virtual void setUserGiContext(ZaGiContext* context);
  /// Attaches a root drawable; the model is the graphics cache's (none
  /// here). False: this view draws nothing.
  virtual bool add(ZaGiDrawable* drawable, ZaGsModel* model);
  virtual bool erase(ZaGiDrawable* drawable);
  virtual void eraseAll();

  virtual void freezeLayer(ZaDbStub* layer) = 0;
  virtual void thawLayer(ZaDbStub* layer) = 0;
  virtual void clearFrozenLayers() = 0;
  virtual void setViewportBorderVisibility(bool visible) = 0;
  /// The lights of the drawing, for a view that renders them; ignored here.
  virtual void initLights(ZaRxIterator* lights);
  /// Colour as 0x00BBGGRR and width in pixels.
  virtual void setViewportBorderProperties(std::uint32_t color, int width) = 0;
  virtual void setLineweightToDcScale(double scale) = 0;
  /// Linetype patterns drawn at this many times their scale (1 by
  /// default); a view that cannot scale them ignores it.
  virtual void setLinetypeScaleMultiplier(double multiplier);
  virtual void setLineweightEnum(int count, const std::uint8_t* table8, const std::uint16_t* table16) = 0;
  /// 0 is the 2D mode; above 0 the view is 3D, above 1 hidden or shaded.
  virtual void setRenderMode(int mode) = 0;
  /// The render mode set last; 0 here.
  virtual int renderMode() const;

  /// What the view records of its client: the viewport object it shows
  /// and the client's viewport flags (2 marks the overall paper view).
  virtual ZaDbStub* viewportObjectId() const = 0;
  virtual void setViewportObjectId(ZaDbStub* id) = 0;
  virtual std::uint32_t clientViewportFlags() const = 0;
  virtual void setClientViewportFlags(std::uint32_t flags) = 0;
  /// The contextual colours the client gave the view; none here.
  virtual ZaGiContextualColors* contextualColors() const;
  virtual void setContextualColors(ZaGiContextualColors* colors);
  /// Whether a plotted view plots transparency; not kept here.
  virtual void setPlotTransparency(bool on);
  virtual bool isPlotTransparency() const;
  /// How the view's rectangle is cleared before it is drawn: 0 views drawn
  /// over the sheet, 1 the sheet view, 2 otherwise; not kept here (2).
  virtual void setClearColor(int mode);
  virtual int clearColor() const;
  /// The legacy wireframe and hidden plot modes; a view without them
  /// ignores the setters.
  virtual bool isSupportLegacyWireframeMode() const;
  virtual bool isSupportLegacyHiddenMode() const;
  virtual void setLegacyWireframeMode(bool on);
  virtual void setLegacyHiddenMode(bool on);
  /// The device the view belongs to; null here.
  virtual ZaGsDevice* device() const;
};
/// Plot styles.
ZA_ROOT_INTERFACE(ZaPsPlotStyleServices, ZaRxModule);
ZA_ROOT_INTERFACE(ZaPsPlotStyleTable, ZaRxObject);
ZA_ROOT_INTERFACE(ZaPsPlotStyle, ZaRxObject);
/// The thread-pool service; provided only by a "ThreadPool" module, which
/// this system does not have.
ZA_ROOT_INTERFACE(ZaRxThreadPoolService, ZaRxModule);
/// Crypto, point-cloud and asynchronous I/O services.
ZA_ROOT_INTERFACE(ZaCryptoServices, ZaRxObject);
ZA_ROOT_INTERFACE(ZaPointCloudDatabaseReceiver, ZaRxObject);
ZA_ROOT_INTERFACE(ZaAsyncIOResponseReceiver, ZaRxObject);
ZA_ROOT_INTERFACE(ZaAsyncIORequestHandler, ZaRxObject);
ZA_ROOT_INTERFACE(ZaAsyncIOService, ZaRxObject);
/// PDF rasterising.
ZA_ROOT_INTERFACE(ZaRxPdfToRasterServices, ZaRxModule);
ZA_ROOT_INTERFACE(ZaPdf2ImageConverter, ZaRxObject);

// TODO-INTEGRATION: waits for the reflection and small-services library;
// until then these stand in for two of its service implementation classes:
// start-up registers them and publishes the crypto class.
ZA_ROOT_INTERFACE(ZaCryptoServicesImpl, ZaCryptoServices);
ZA_ROOT_INTERFACE(ZaAsyncIOServiceImpl, ZaAsyncIOService);
