// The concrete base of every view of a vectorize device: camera, viewport
// rectangle, the world-to-device matrices, pixel sizes, deviations,
// lineweight conversion and the layers frozen in this view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gi/vectorizer/GiContextualColors.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbStub;
class ZaGiAbstractClipBoundary;
class ZaGiClipBoundary;
class ZaGiClipBoundaryWithAbstractData;
class ZaGiContext;
class ZaGsFiler;
class ZaGsBaseModule;
class ZaGsCullingPrimitive;
class ZaGsCullingVolume;
class ZaGsProperties;
class ZaGsTransientViewportDrawable;
class ZaGiVisualStyle;

/// A point in whole device pixels.
struct ZaGsDCPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

/// What a view's client tells it about itself: the client's viewport id
/// (the view's own number when the client supplies it, viewport flag 0x8),
/// its window, the viewport object shown, the contextual colours and the
/// viewport flags (0x1 dependent, 0x2 root, 0x4 helper view).
struct ZaGsClientViewInfo {
  std::int64_t viewportId = -1;
  std::int64_t windowId = 0;
  ZaDbStub* viewportObjectId = nullptr;
  ZaSmartPtr<ZaGiContextualColors> contextualColors;
  std::uint32_t viewportFlags = 0;
};

/// Rounds to the nearest integer, halves away from zero, saturating at the
/// limits of a signed 64-bit integer.
std::int64_t zaGsRoundToDc(double v);

class ZaGsViewImpl : public ZaGsView {
 public:
  /// Projection flags: scene depth, front/back clipping, perspective,
  /// viewport rotation.
  enum ProjectionFlags : std::uint32_t { kUseSceneDepth = 1, kUseClipping = 2, kUsePerspective = 4, kUseRotation = 8, kAll = 15 };
  enum ViewFlags : std::uint32_t {
    kInvalid = 0x1,
    kDrawablesInvalid = 0x2,
    kFrontClip = 0x8,
    kBackClip = 0x10,
    kPerspectiveBit = 0x20,
    kEyeToWorldValid = 0x200,
    kWorldToEyeValid = 0x400,
    /// The culling volume needs no further narrowing to the view's
    /// rectangle (or the view has none).
    kCullingVolumeFits = 0x2000,
    kClearColor0 = 0x80,
    kClearColor1 = 0x100,
    kPlotTransparency = 0x10000,
    kDefaultLighting = 0x40000,
    kSSAO = 0x80000,
  };

  /// The run-time class "ZaGsViewImpl" under ZaGsView; until it is
  /// registered a view answers ZaGsView's class. Made by name, it is a
  /// single-vectorizer view without a device (ZaGsBaseViewVectorizer).
  ZA_DECLARE_MEMBERS(ZaGsViewImpl);

  ZaGsViewImpl();
  /// Tells its module's reactors that it goes.
  ~ZaGsViewImpl() override;

  /// The module that made the view; told before and after camera changes.
  ZaGsBaseModule* module() const { return m_module; }
  void setModule(ZaGsBaseModule* module);

  // Drawing context, used for circle zoom and plot generation.
  ZaGiContext* userGiContext() const override { return m_context; }
  void setUserGiContext(ZaGiContext* context) override {
    if (context != m_context) forgetAnnotationScale();
    m_context = context;
  }
  /// Whether the view is in a device that rounds with half-pixel care.
  void setAttachedToDevice(bool attached) { m_attached = attached; }
  std::uint32_t viewFlags() const { return m_viewFlags; }
  bool isValid() const override { return (m_viewFlags & (kInvalid | kDrawablesInvalid)) == 0; }
  void invalidate() override;
  /// Marks the view valid after an update that was not aborted.
  void setValid() { m_viewFlags &= ~std::uint32_t(kInvalid | kDrawablesInvalid); }

  // Camera.
  void setView(const ZaGePoint3d& position, const ZaGePoint3d& target, const ZaGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel) override;
  // Navigation. Each operation tells the module's reactors before and
  // after (also when it changes nothing or throws) and ends with new eye
  // matrices, a new culling volume and the view invalidated. Angles are in
  // radians.
  /// Turns the camera about its position: x about the x vector (the up
  /// vector turns too), then y about the up vector; the target moves.
  void pan(double x, double y);
  /// As `pan`, but the camera turns about the target and the position moves.
  void orbit(double x, double y);
  /// Turns the up and x vectors about the eye vector.
  void roll(double angle);
  /// Moves position and target by x, y and z times the x, up and eye vectors.
  void dolly(double x, double y, double z);
  void dolly(const ZaGeVector3d& v) { dolly(v.x, v.y, v.z); }
  /// A parallel field shrinks by the factor. A perspective camera moves
  /// toward the target by the focal length times (factor - 1) when the scene
  /// is more than 20 field heights tall, else the field shrinks and the
  /// position nears the target by the factor. Nothing for a factor not
  /// above 0.
  void zoom(double factor) override;
  /// Shows the window between two corners given in device coordinates (the
  /// screen and projection matrices are undone). A parallel view takes the
  /// window's size as its field and moves to its centre; nothing happens,
  /// and no one is told, when that changes neither. A perspective view
  /// zooms to the world box of the window's corners.
  void zoomWindow(const ZaGePoint2d& p1, const ZaGePoint2d& p2);
  void zoomExtents(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt) override;
  const ZaGePoint3d& position() const override { return m_position; }
  const ZaGePoint3d& target() const override { return m_target; }
  const ZaGeVector3d& upVector() const override { return m_upVector; }
  const ZaGeVector3d& eyeVector() const { return m_eyeVector; }
  const ZaGeVector3d& xVector() const { return m_xVector; }
  bool isPerspective() const override { return (m_viewFlags & kPerspectiveBit) != 0; }
  double lensLength() const { return m_lensLength; }
  void setLensLength(double lens);
  const ZaGePoint2d& center() const { return m_center; }
  void setCenter(const ZaGePoint2d& c) { m_center = c; }
  void setInversion(bool invertX, bool invertY);
  bool isFrontClipped() const { return (m_viewFlags & kFrontClip) != 0; }
  bool isBackClipped() const { return (m_viewFlags & kBackClip) != 0; }
  double frontClip() const { return m_frontClip; }
  double backClip() const { return m_backClip; }
  void setFrontClip(double d);
  void setBackClip(double d);
  void setEnableFrontClip(bool on);
  void setEnableBackClip(bool on);

  // Interactivity: while it lasts, drawing a frame may take 1 / frame rate
  // seconds on devices that time frames.
  void beginInteractivity(double frameRate) { m_inInteractivity = true, m_frameRate = frameRate < 1e-6 ? 1.0 : frameRate; }
  void endInteractivity() { m_inInteractivity = false; }
  bool isInInteractivity() const { return m_inInteractivity; }
  double interactivityFrameRate() const { return m_frameRate; }

  // Viewport rectangle.
  void setViewport(const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) override;
  void getViewport(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const override;
  void setViewport(const ZaGsDCRect& screenRect) override;
  void setViewport(const ZaGsDCRectDouble& screenRect) override;
  void getViewport(ZaGsDCRect& screenRect) const override;
  void getViewport(ZaGsDCRectDouble& screenRect) const override;

  // Viewport clip region: polygons in device coordinates.
  void setViewportClipRegion(int contours, const int* counts, const ZaGePoint2d* points) override;
  void setViewportClipRegion(int contours, const int* counts, const ZaGsDCPoint* points);
  void viewportClipRegion(std::vector<int>& counts, std::vector<ZaGePoint2d>& points) const;
  /// Rounded to whole pixels; eArithmeticOverflow beyond the 64-bit range.
  void viewportClipRegion(std::vector<int>& counts, std::vector<ZaGsDCPoint>& points) const;
  /// Inside the clip region (odd crossings over all polygons), or without
  /// one inside the view's screen rectangle, edges included.
  bool pointInViewport(const ZaGePoint2d& p) const override;
  /// Keeps a copy of a 3D clip boundary that never clips at the back, with
  /// a copy of the extra boundary beside it when one is given; null drops
  /// both. The view is not invalidated.
  void setViewport3dClipping(const ZaGiClipBoundary* boundary,
                             const ZaGiAbstractClipBoundary* abstractBoundary = nullptr);
  /// The stored boundary, or null; `abstractOut` receives the stored extra
  /// boundary (null when none).
  const ZaGiClipBoundary* viewport3dClipping(const ZaGiAbstractClipBoundary** abstractOut = nullptr) const;

  // Culling volume: the region of the world the view can show, rebuilt
  // from the camera on devices that use culling volumes.
  void setCullingVolume(const ZaSmartPtr<ZaGsCullingVolume>& volume);
  ZaSmartPtr<ZaGsCullingVolume> cullingVolume() const;
  bool isCullingVolumeInitialized() const { return !m_cullingVolume.isNull(); }
  /// True without a volume.
  bool cullingVolumeIntersectWithOpt(const ZaGsCullingPrimitive& prim) const;
  /// 2 (wholly inside) without a volume.
  int cullingVolumeIntersectWith(const ZaGsCullingPrimitive& prim) const;
  void cullingVolumeTransformBy(const ZaGeMatrix3d& m);
  /// Whether the view's device builds culling volumes; none here.
  virtual bool deviceUsesCullingVolumes() const { return false; }
  /// The first root view of the view's device; none here.
  virtual const ZaGsViewImpl* deviceRootView() const { return nullptr; }

  // Field, aspect, rotation and lens.
  std::uint16_t viewportRotation() const;
  const ZaGeMatrix3d& rotationMatrix() const;
  double windowAspect() const;
  void getUnrotatedFieldSize(double& w, double& h) const;
  double unrotatedFieldWidth() const;
  double unrotatedFieldHeight() const;
  double fieldWidth() const override;
  double fieldHeight() const override;
  double focalLength() const;
  static double lensLengthToFOV(double lens);
  static double lensLengthFromFOV(double fov);

  // Matrices.
  ZaGeMatrix3d viewingMatrix() const override;
  const ZaGeMatrix3d& eyeToWorldMatrix() const;
  /// Depth range of a depth-buffered device; none in this base class.
  virtual bool usesDept(double* minDepth, double* maxDepth) const;
  void getClippingPlanes(double& front, double& back) const;
  ZaGeMatrix3d projectionMatrix(double front, double back, std::uint32_t flags) const;
  ZaGeMatrix3d projectionMatrix() const override;
  ZaGeMatrix3d perspectiveMatrix() const;
  ZaGeMatrix3d screenMatrix() const override;
  ZaGeMatrix3d eyeToScreenMatrix() const;
  ZaGeMatrix3d worldToDeviceMatrix() const override;
  /// Whether a world point, or some of a world box, lies in the view
  /// volume (front and back clipping and the field, or the frustum).
  bool pointInView(const ZaGePoint3d& p) const;
  bool extentsInView(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt) const;
  bool doPerspectivePt(ZaGePoint3d& p) const;
  /// The field around the target in eye coordinates.
  void viewportDcCorners(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const;
  bool doInversePerspectivePt(ZaGePoint3d& p) const;

  // Screen rectangles, pixel sizes and deviations.
  void screenRect(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const;
  void screenRect(ZaGsDCPoint& lowerLeft, ZaGsDCPoint& upperRight) const;
  void screenRectNorm(ZaGsDCRect& rect) const;
  void getNumPixelsInUnitSquare(const ZaGePoint3d& p, ZaGePoint2d& pixels, bool usePerspective) const;
  /// Deviation types: 0 circles, 1..3 curves and surfaces, 4 fine.
  double calcDeviation(int type, const ZaGePoint3d& p) const;
  void initDeviation();
  double getDeviation(int type, const ZaGePoint3d& p, bool recompute) const override;
  double getLinetypeGenerationCriteria() const;

  /// The device rectangle covered by a world box drawn with a lineweight,
  /// widened by a pixel; the overlay of the box, or 0xFFFFFFFF when the box
  /// lies too near the camera of a perspective view (rect untouched).
  std::uint32_t extentsToPixels(ZaGsDCRect& rect, const ZaGeExtents3d& box, int lineweight) const;
  /// Pixels by which every invalidated rectangle is widened; none here.
  virtual double partialUpdateExtentsEnlargement() const { return 0.0; }

  // Lineweights.
  double lineweightToDcScale() const { return m_lineweightToDcScale; }
  /// Puts a lineweight scale and tables in place without invalidating the
  /// view: what is drawn lends them for one primitive and gives them back.
  void lendLineweightMapping(double scale, const std::vector<std::uint8_t>& table8,
                             const std::vector<std::uint16_t>& table16) {
    m_lineweightToDcScale = scale, m_lineweightPixels8 = table8, m_lineweightPixels16 = table16;
  }
  void setLineweightToDcScale(double scale) override;
  void setLineweightEnum(int n, const std::uint8_t* table8, const std::uint16_t* table16) override;
  std::int64_t lineweightToPixels(int lineweight) const;
  double lineweightToPixels(double mm) const;

  // Visual style, background and default lighting of the view. Changing
  // one invalidates the view.
  ZaDbStub* visualStyle() const { return m_visualStyleId; }
  void setVisualStyle(ZaDbStub* id);
  ZaDbStub* background() const { return m_backgroundId; }
  void setBackground(ZaDbStub* id);
  enum DefaultLightingType { kOneDistantLight = 0, kTwoDistantLights = 1, kBackLighting = 2 };
  bool isDefaultLightingOn() const { return (m_viewFlags & kDefaultLighting) != 0; }
  DefaultLightingType defaultLightingType() const { return m_defaultLightingType; }
  void enableDefaultLighting(bool on, DefaultLightingType type = kTwoDistantLights);
  /// The view's anti-aliasing: bit 0 lets thin lines be smoothed (both
  /// bits are on by default). A different mode invalidates the view.
  void enableAntiAliasing(std::uint32_t mode);
  std::uint32_t antiAliasingMode() const { return m_antiAliasingMode; }
  /// A visual style by value, kept in the view's transient viewport
  /// drawable (made on first use); a different one invalidates the view.
  void setVisualStyle(const ZaGiVisualStyle& style);
  /// The style by value, else the one the visual style id's drawable
  /// reports through visual-style traits; false when there is none.
  bool visualStyle(ZaGiVisualStyle& style) const;
  /// The drawable that stands for the view's viewport (null until needed).
  ZaGsTransientViewportDrawable* transientViewportDrawable() const;

  // Viewport properties: the root made on first use, refreshed from the
  // viewport object (or the transient drawable when the view has a
  // background or visual style of its own).
  /// Whether the view has a properties root.
  bool updateViewportProperties(std::uint32_t flags);
  ZaSmartPtr<ZaGsProperties> getViewportPropertiesRoot() const;
  ZaSmartPtr<ZaGsProperties> getViewportPropertiesForType(std::uint32_t type) const;

  // Layers frozen in this view.
  bool isLayerVisible(ZaDbStub* layer) const;
  void freezeLayer(ZaDbStub* layer) override;
  void thawLayer(ZaDbStub* layer) override;
  void clearFrozenLayers() override;
  const std::vector<ZaDbStub*>& frozenLayers() const { return m_frozenLayers; }
  /// Whether layers frozen in the drawing are drawn all the same (a plot
  /// that includes hidden layers); a change makes the drawables invalid.
  bool isShowFrozenLayers() const { return m_showFrozenLayers; }
  void setShowFrozenLayers(bool show);

  // Stereo viewing is not supported: the setters do nothing, the getter
  // leaves its arguments as they are.
  void enableStereo(bool) {}
  bool isStereoEnabled() const { return false; }
  void setStereoParameters(double, double) {}
  void getStereoParameters(double&, double&) const {}
  bool exceededBounds() const { return false; }
  void flush() {}
  /// Screen-space ambient occlusion (on at first); a change invalidates.
  void enableSSAO(bool on);
  bool ssaoMode() const { return (m_viewFlags & kSSAO) != 0; }

  // View state in a state filer (ZaGsFilerGSS): the camera, viewport,
  // clipping, modes, scales, lineweight tables and frozen layers. False for
  // another kind of filer; reading throws what the filer throws on damaged
  // data and leaves the view as it was. The client's own state is none here.
  virtual bool saveViewState(ZaGsFiler* filer) const;
  virtual bool loadViewState(ZaGsFiler* filer);
  virtual bool saveClientViewState(ZaGsFiler*) const { return true; }
  virtual bool loadClientViewState(ZaGsFiler*) { return true; }

  // Overlays: 0 the main one, up to 12. Overlay 0 is active from the
  // start; models activate the others while their drawables are attached.
  static constexpr std::uint32_t kMaxOverlays = 13;
  static constexpr std::uint32_t kAllOverlays = 0x1FFF;
  std::uint32_t activeOverlays() const { return m_activeOverlays; }
  /// ZaError_InvalidIndex for an id above 12.
  void activateOverlay(std::uint32_t overlay);
  void releaseOverlay(std::uint32_t overlay);
  /// Sets (or, with `add`, unites into) the extents of an active overlay,
  /// or of every active overlay for an id above 12.
  void setExtents(std::uint32_t overlay, const ZaGeExtents3d& extents, bool add, bool alsoSecondary);
  /// An overlay's extents (invalid when it is not active); for an id above
  /// 12 the union of the valid extents of the active overlays.
  void getExtents(std::uint32_t overlay, ZaGeExtents3d& extents, bool secondary = false) const;
  static ZaGeExtents3d invalidExtents();
  /// Device rectangles of an active overlay that this view waits to have
  /// redrawn; null for an overlay that is not active.
  std::vector<ZaGsDCRect>* overlayInvalidRects(std::uint32_t overlay);
  void clearInvalidRects(std::uint32_t overlayMask);
  bool hasInvalidRects(std::uint32_t overlayMask) const;

  // Viewport border.
  bool isViewportBorderVisible() const { return m_borderVisible; }
  void setViewportBorderVisibility(bool visible) override;
  /// Colour as 0x00BBGGRR and width in pixels.
  void getViewportBorderProperties(std::uint32_t& color, int& width) const;
  void setViewportBorderProperties(std::uint32_t color, int width) override;
  const std::vector<std::uint8_t>& lineweightPixels8() const { return m_lineweightPixels8; }
  const std::vector<std::uint16_t>& lineweightPixels16() const { return m_lineweightPixels16; }

  // Render mode and the settings a vectorizer reads from its view.
  /// 0 is the 2D mode; above 0 the view is 3D, above 1 hidden or shaded.
  int renderMode() const override { return m_renderMode; }
  /// The regeneration type of the render mode: 3 hidden, 4 shaded (3..6),
  /// 7 for mode -1, else 2 (standard display).
  int getRegenType() const { return m_regenType; }
  /// `setModeOverride`, and the view invalidated when the mode changed.
  void setRenderMode(int mode) override;
  /// Sets the render mode and its regeneration type without invalidating;
  /// false when the mode stays. A wireframe view (1) plots as 2D (0) unless
  /// it is in legacy wireframe mode; any mode but hidden (2) ends the legacy
  /// hidden mode, any but wireframe the legacy wireframe mode.
  bool setModeOverride(int mode);
  bool isLegacyWireframeMode() const { return m_legacyWireframe; }
  bool isLegacyHiddenMode() const { return m_legacyHidden; }
  /// On: the legacy mode, then render mode 1 (wireframe) or 2 (hidden);
  /// off only clears the legacy mode.
  void setLegacyWireframeMode(bool on) override;
  void setLegacyHiddenMode(bool on) override;
  /// The plotted view's transparency (flag 0x10000); nothing is invalidated.
  void setPlotTransparency(bool on) override {
    m_viewFlags = on ? (m_viewFlags | kPlotTransparency) : (m_viewFlags & ~std::uint32_t(kPlotTransparency));
  }
  bool isPlotTransparency() const override { return (m_viewFlags & kPlotTransparency) != 0; }
  /// Mode 0 sets flag 0x80 (0x100 stays as it was), 1 clears 0x80 and sets
  /// 0x100, any other clears both; nothing is invalidated.
  void setClearColor(int mode) override;
  /// 0 while 0x80 is set, else 1 while 0x100 is, else 2.
  int clearColor() const override;
  double getLinetypeScaleMultiplier() const { return m_linetypeScaleMultiplier; }
  void setAlternateLinetypeScaleMultiplier(double multiplier) {
    setLinetypeScaleMultipliers(m_linetypeScaleMultiplier, multiplier);
  }
  double linetypeAlternateScaleMultiplier() const { return m_linetypeAlternateScaleMultiplier; }
  void setLinetypeScaleMultipliers(double multiplier, double alternate);
  void setLinetypeScaleMultiplier(double multiplier) override {
    setLinetypeScaleMultipliers(multiplier, m_linetypeAlternateScaleMultiplier);
  }
  /// The annotation scale of the viewport object the view shows, asked of
  /// the object's view protocol; null without a viewport object or protocol.
  /// Asked once and kept until the next update pass, an invalidation or a
  /// change of the viewport object or context.
  ZaDbStub* annotationScaleId() const;
  /// The next `annotationScaleId` asks the viewport object again.
  void forgetAnnotationScale() { m_annotationScaleKnown = false; }
  /// The view's number among the views of its device.
  std::uint32_t localViewportId() const { return m_localViewportId; }
  void setLocalViewportId(std::uint32_t id) { m_localViewportId = id; }
  bool isValidViewportId(std::uint32_t id) const { return id == m_localViewportId; }
  /// Drawables kept with cached graphics; none while the cache is off.
  std::uint32_t cachedDrawableCount() const { return 0; }

  /// The client's view information, with the view's own number as viewport id.
  void clientViewInfo(ZaGsClientViewInfo& info) const;
  /// Takes all five fields; a client that supplies the id (flag 0x8) gives
  /// the view its number in the low 32 bits of the viewport id.
  void setClientViewInfo(const ZaGsClientViewInfo& info);
  /// Viewport flags of the client's view: 0x4 marks a helper view.
  std::uint32_t clientViewportFlags() const override { return m_clientViewportFlags; }
  void setClientViewportFlags(std::uint32_t flags) override { m_clientViewportFlags = flags; }

  /// The viewport object this view shows (null for none).
  ZaDbStub* viewportObjectId() const override { return m_viewportObjectId; }
  /// The drawing context's drawable filter for this view's viewport; 0
  /// (no filter) without a context.
  std::int64_t drawablesFilterFunction() const;
  void setViewportObjectId(ZaDbStub* id) override {
    if (id != m_viewportObjectId) forgetAnnotationScale();
    m_viewportObjectId = id;
  }
  /// The contextual colours given by the client; the view holds them.
  ZaGiContextualColors* contextualColors() const override { return m_contextualColors.get(); }
  void setContextualColors(ZaGiContextualColors* colors) override {
    m_contextualColors = ZaSmartPtr<ZaGiContextualColors>(colors);
  }

 protected:
  virtual void onWorldToEyeChanged();
  /// Builds, reuses or drops the culling volume for the current camera.
  void initCullingVolume();

 private:
  void ensureEyeMatrices() const;
  double deviceWidth() const { return m_dcRect.m_maxX - m_dcRect.m_minX; }
  double deviceHeight() const { return m_dcRect.m_maxY - m_dcRect.m_minY; }
  bool initDependentCullingVolume();
  /// The camera arm from the target to the position (the eye vector times
  /// the eye distance when they meet), turned about an axis.
  ZaGeVector3d turnedArm(double angle, const ZaGeVector3d& axis) const;
  void setArm(const ZaGeVector3d& arm);
  bool sceneTallerThan(double height) const;
  bool sameCamera(const ZaGePoint3d& position, const ZaGePoint3d& target, const ZaGeVector3d& up, double w,
                  double h, Projection projection) const;

  ZaRxObjectPtr m_moduleRef;
  ZaGsBaseModule* m_module = nullptr;
  ZaGiContext* m_context = nullptr;
  ZaDbStub* m_viewportObjectId = nullptr;
  mutable ZaDbStub* m_annotationScaleId = nullptr;
  mutable bool m_annotationScaleKnown = false;
  bool m_attached = false;
  std::uint32_t m_viewFlags = kInvalid | kDefaultLighting | kSSAO;
  double m_frontClip = 1.0;
  double m_backClip = 0.0;
  bool m_invertX = false;
  bool m_invertY = true;
  ZaGsDCRectDouble m_dcRect{0.0, 0.0, 1.0, 1.0};
  ZaGePoint2d m_viewportLowerLeft{0.0, 0.0};
  ZaGePoint2d m_viewportUpperRight{1.0, 1.0};
  double m_fieldWidth = 1.0;
  double m_fieldHeight = 1.0;
  double m_lensLength = 50.0;
  double m_eyeDistance = 1.0;
  ZaGePoint3d m_position{0.0, 0.0, 1.0};
  ZaGePoint3d m_target{0.0, 0.0, 0.0};
  ZaGeVector3d m_upVector{0.0, 1.0, 0.0};
  ZaGeVector3d m_eyeVector{0.0, 0.0, 1.0};
  ZaGeVector3d m_xVector{1.0, 0.0, 0.0};
  ZaGePoint2d m_center{0.0, 0.0};
  mutable ZaGeMatrix3d m_eyeToWorld;
  mutable ZaGeMatrix3d m_worldToEye;
  mutable std::uint32_t m_eyeFlags = 0;
  std::vector<int> m_clipCounts;
  std::shared_ptr<const ZaGiClipBoundaryWithAbstractData> m_viewport3dClipping;
  ZaSmartPtr<ZaGsCullingVolume> m_cullingVolume;
  std::vector<ZaGePoint2d> m_clipPoints;
  double m_lineweightToDcScale = 1.0;
  std::vector<std::uint8_t> m_lineweightPixels8;
  std::vector<std::uint16_t> m_lineweightPixels16;
  double m_deviations[5] = {0, 0, 0, 0, 0};
  std::vector<ZaDbStub*> m_frozenLayers;
  int m_renderMode = 0;
  int m_regenType = 2;
  ZaDbStub* m_visualStyleId = nullptr;
  ZaDbStub* m_backgroundId = nullptr;
  ZaSmartPtr<ZaGsTransientViewportDrawable> m_transientViewportDrawable;
  ZaSmartPtr<ZaGsProperties> m_viewportProperties;
  DefaultLightingType m_defaultLightingType = kTwoDistantLights;
  std::uint32_t m_antiAliasingMode = 3;
  bool m_legacyWireframe = false;
  bool m_legacyHidden = false;
  double m_linetypeScaleMultiplier = 1.0;
  double m_linetypeAlternateScaleMultiplier = 1.0;
  std::uint32_t m_localViewportId = 0;
  std::uint32_t m_clientViewportFlags = 0;
  std::int64_t m_clientViewportId = -1;
  std::int64_t m_clientWindowId = 0;
  bool m_showFrozenLayers = false;
  ZaSmartPtr<ZaGiContextualColors> m_contextualColors;
  struct OverlayExtents {
    std::uint32_t activations = 0;
    ZaGeExtents3d extents = invalidExtents();
    ZaGeExtents3d secondary = invalidExtents();
    std::vector<ZaGsDCRect> invalidRects;
  };
  std::array<OverlayExtents, kMaxOverlays> m_overlays;
  std::uint32_t m_activeOverlays = 0;
  bool m_borderVisible = false;
  bool m_inInteractivity = false;
  double m_frameRate = 1.0;
  std::uint32_t m_borderColor = 0;
  int m_borderWidth = 1;
};
