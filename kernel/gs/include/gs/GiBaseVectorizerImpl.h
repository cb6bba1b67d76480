// The vectorizer bound to one view of a vectorize device: it answers the
// viewport queries of drawables from the view and records which of them
// make a drawable's graphics depend on the view; it adds the linetype path,
// the clipping of infinite lines and an output embranchment to the
// conveyor; it resolves linetypes, plot styles, lineweight and palette
// overrides as the view shows them.
#pragma once

#include <array>
#include <cstdint>
#include <forward_list>
#include <vector>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeMatrix3d.h"

class ZaGsViewImpl;
class ZaGiOrthoClipper;
class ZaGiLinetypeRedir;
class ZaGiPostTransform;
class ZaGiConveyorEmbranchment;
class ZaGiPalette;
class ZaGiSelfGdiDrawable;

/// A lineweight scale and line end and join styles for the geometry that
/// follows its push.
class ZaGiLineweightOverride {
 public:
  enum Flags : std::uint32_t { kHasScale = 0x1, kHasStyles = 0x2 };
  std::uint32_t flags = 0;
  double lineweightScale = 1.0;
  /// Lineweight scale times pixels per drawing unit, computed when pushed.
  double pixelScale = 1.0;
  std::int32_t endStyle = 2;
  std::int32_t joinStyle = 2;
};

/// A plot style as it is drawn over `background`: the style's colour (or the
/// entity's for "use object colour") through the standard colour table or
/// `palette` (0x00BBGGRR, `paletteSize` entries), screened toward the
/// background and greyed by the colour policy; the entity's lineweight (mm)
/// where the style takes the object's; the fill style by the traits' fill.
ZaPsPlotStyleData zaGiEffectivePlotStyle(ZaPsPlotStyleData style, const ZaGiSubEntityTraitsData& traits,
                                         const ZaCmEntityColor& background, const std::uint32_t* palette,
                                         int paletteSize);

class ZaGiBaseVectorizerImpl : public ZaGiViewport, public ZaGiBaseVectorizer {
 public:
  /// View-awareness bits: which queries made the drawn geometry depend on
  /// the view.
  enum Awareness : std::uint32_t {
    kAwareViewportObject = 0x1,
    kAwareRegenType = 0x2,
    kAwareRenderMode = 0x4,
    kAwareWorldToEye = 0x8,
    kAwarePerspective = 0x10,
    kAwareDeviation = 0x40,
    kAwareCameraLocation = 0x800,
    kAwareCameraTarget = 0x1000,
    kAwareCameraUpVector = 0x2000,
    kAwareViewDirection = 0x4000,
    kAwareViewportPixels = 0x8000,
    kAwareClipPlanes = 0x10000,
    kAwareFrozenLayers = 0x20000,
    kAwareLinetypeScale = 0x40000,
    kAwareModelTransform = 0x200000,
    kAwareInfiniteLines = 0x400000,
    kAwareSectioning = 0x800000,
    kAwareAnnotationScale = 0x2000000,
    kAwareVisualStyle = 0x8000000,
    kTraitsInProgress = 0x80000000
  };
  /// Bits of the shared vectorizer flag word read and written here.
  enum ImplFlags : std::uint32_t {
    kSuppressViewportDraw = 0x1,
    kFillPlaneIgnored = 0x10,
    kLinetypeFromLayer = 0x80,
    kFillPlaneSet = 0x200,
    kLinetypeContinuous = 0x400,
    kCachedDeviations = 0x800,
    kPlotStylesInUse = 0x4000,
    kObjectToDeviceValid = 0x40000,
    kViewsScaleLinetypes = 0x1000000,
    kViewsFilterDrawables = 0x2000000,
    kLineweightScaleOverride = 0x4000000,
    kLineStyleOverride = 0x8000000
  };

  /// Builds the linetype path, the infinite-line clipper and the output
  /// embranchment; ZaError(eNotInitializedYet) while a node class is not
  /// registered.
  ZaGiBaseVectorizerImpl();
  ~ZaGiBaseVectorizerImpl() override;

  ZaRxObject* queryX(const ZaRxClass* c) const override;
  ZaRxClass* isA() const override;

  // ----- binding and passes -----
  virtual void setUp(ZaGsViewImpl& view);
  ZaGsViewImpl& view() const { return *m_pView; }
  bool hasView() const { return m_pView != nullptr; }
  void beginViewVectorization() override;
  void endViewVectorization() override;
  const ZaGsView* gsView() const override;
  /// World draw, then, unless viewport drawing is suppressed, viewport draw
  /// for what the drawable left to the view.
  bool doDraw(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable) override;
  /// An object that paints itself over the parallelogram of `origin`, `u`
  /// and `v`, met by the viewport geometry. Views that can hand such
  /// objects a surface override it; here nothing is drawn.
  virtual void ownerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                           const ZaGiSelfGdiDrawable* object, bool aligned, bool allowClipping);
  const ZaGiViewport* giViewport() const override { return this; }
  ZaGiViewport& viewport() const { return const_cast<ZaGiBaseVectorizerImpl&>(*this); }
  std::uint32_t sequenceNumber() const { return 0; }
  bool isValidId(std::uint32_t viewportId) const;
  std::uint32_t setupForEntity() override { return m_setupForEntity; }
  /// The embranchment's outputs are where the vectorizer's geometry leaves.
  ZaGiConveyorEmbranchment& outputEmbranchment() const { return *m_pEmbranchment; }

  // ----- view awareness -----
  std::uint32_t awareFlags() const { return m_flagsA; }
  void setAwareFlags(std::uint32_t flags) { m_flagsA = flags; }
  void raiseAware(std::uint32_t bits) const { m_flagsA |= bits; }
  std::uint32_t flagsB() const { return m_flagsB; }
  void setFlagsB(std::uint32_t bits, bool set) { m_flagsB = set ? (m_flagsB | bits) : (m_flagsB & ~bits); }
  /// Switches sectioning of the model-to-view node off when the traits of
  /// the drawable just drawn switched it on.
  void endSectioning();
  std::uint32_t passFlags() const { return m_flagsC; }
  void setPassFlags(std::uint32_t flags) { m_flagsC = flags; }

  // ----- ZaGiViewport -----
  ZaGeMatrix3d getModelToEyeTransform() const override;
  ZaGeMatrix3d getEyeToModelTransform() const override;
  ZaGeMatrix3d getWorldToEyeTransform() const override;
  ZaGeMatrix3d getEyeToWorldTransform() const override;
  bool isPerspective() const override;
  bool doPerspective(ZaGePoint3d& point) const override;
  bool doInversePerspective(ZaGePoint3d& point) const override;
  void getNumPixelsInUnitSquare(const ZaGePoint3d& point, ZaGePoint2d& pixelArea,
                                bool includePerspective = true) const override;
  ZaGePoint3d getCameraLocation() const override;
  ZaGePoint3d getCameraTarget() const override;
  ZaGeVector3d getCameraUpVector() const override;
  ZaGeVector3d viewDir() const override;
  std::uint32_t viewportId() const override;
  std::int32_t zevuWindowId() const override { return -1; }
  void getViewportDcCorners(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const override;
  bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const override;
  double linetypeScaleMultiplier() const override;
  double linetypeGenerationCriteria() const override;
  bool layerVisible(ZaDbStub* layerId) const override;
  ZaDbStub* annotationScaleId() const override;

  // ----- further view queries -----
  ZaGiRegenType regenType() const override;
  int getRenderMode() const;
  double deviation(const ZaGiDeviationType type, const ZaGePoint3d& point) const override;
  ZaDbStub* viewportObjectId() const override;
  ZaDbStub* visualStyle() const override;
  double annotationScale() const override;
  ZaGeMatrix3d modelToWorldTransform() const;
  ZaGeMatrix3d worldToModelTransform() const;
  virtual const ZaGeMatrix3d& objectToDeviceMatrix() const;
  /// The identity here; the Gs vectorizer keeps a stack of them.
  virtual ZaGeMatrix3d metafileTransform() const { return ZaGeMatrix3d(); }

  // ----- model transforms and geometry -----
  void pushModelTransform(const ZaGeVector3d& normal) override;
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  void popModelTransform() override;
  void xline(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint) override;
  void ray(const ZaGePoint3d& basePoint, const ZaGePoint3d& throughPoint) override;
  void shell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
             const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData = nullptr,
             const ZaGiFaceData* pFaceData = nullptr, const ZaGiVertexData* pVertexData = nullptr) override;
  void mesh(std::int32_t numRows, std::int32_t numColumns, const ZaGePoint3d* vertexList,
            const ZaGiEdgeData* pEdgeData = nullptr, const ZaGiFaceData* pFaceData = nullptr,
            const ZaGiVertexData* pVertexData = nullptr) override;
  void setExtents(const ZaGePoint3d* newExtents) override;
  void setFillPlane(const ZaGeVector3d* normal = nullptr) override;
  bool useFillPlane() const;
  void setFillType(ZaGiFillType fillType) override;
  void clearLinetypeCache();

  // ----- traits and plot styles -----
  void onTraitsModified() override;
  const ZaGiSubEntityTraitsData& effectiveTraits() const override;
  void affectTraits(const ZaGiSubEntityTraitsData* from, ZaGiSubEntityTraitsData& to) override;
  virtual void affect2dTraits(const ZaGiSubEntityTraitsData* from, ZaGiSubEntityTraitsData& to) const;
  bool isEffectiveLinetypeContinuous() const;
  std::int32_t plotStyleType() const { return m_plotStyleType; }
  const ZaPsPlotStyleData& plotStyle() const;
  const ZaPsPlotStyleData& effectivePlotStyle() const;
  /// The lineweight of the current plot style in millimetres (negative:
  /// the object's); the viewport frame lends it the border width.
  double plotStyleLineweight() const { return m_plotStyle.m_lineweight; }
  void setPlotStyleLineweight(double millimetres) { m_plotStyle.m_lineweight = millimetres; }
  /// The plot style that no plot style table gives: colour policy 0, else
  /// as the default plot style.
  static const ZaPsPlotStyleData& defaultPlotStyleRecord();
  /// The 256 pen colours as 0x00BBGGRR, indexed by pen number.
  static const std::array<std::uint32_t, 256>& penColorTable();
  /// What a colour by pen resolves to in this view.
  ZaCmEntityColor penColor(std::uint16_t pen) const;

  // ----- lineweight and palette overrides -----
  bool pushLineweightOverride(const ZaGiLineweightOverride* pOverride) override;
  void popLineweightOverride() override;
  const ZaGiLineweightOverride* currentLineweightOverride() const override;
  virtual void updateLineweightOverride(const ZaGiLineweightOverride& current);
  double lineweightToPixelsOverride(double lineweight, bool useLineweightScale) const;
  std::int64_t lineweightToPixelsOverrideInt(ZaDb::LineWeight lineweight) const;
  bool pushPaletteOverride(const ZaGiPalette* pOverride) override;
  void popPaletteOverride() override;
  virtual bool hasPaletteOverrides() const { return !m_paletteOverrides.empty(); }
  virtual void updatePaletteOverride(const ZaGiPalette* current);
  /// 0x00BBGGRR of an index colour, from the innermost palette override or
  /// the device palette (ZaError_InvalidIndex outside it).
  std::uint32_t paletteColor(std::uint16_t index) const;
  const std::uint32_t* getPalette(int* count) const;

 protected:
  void onModelToEyeChanged();
  void updateXlineNRayClipper();
  /// Takes xlines and rays out of the conveyor (extents passes) or puts
  /// them back.
  void detachInfiniteLines(bool detach);
  std::uint32_t computeSetupForEntity() const;
  void initWorldDeviation();

 private:
  void sendInfiniteLine(const ZaGePoint3d& p1, const ZaGePoint3d& p2, bool isRay);
  bool beginSurfaceGeometry();
  void switchSectioning();
  void applyFillPlaneRule(ZaGiSubEntityTraitsData& to) const;
  void resolveFinalColor(ZaGiSubEntityTraitsData& to) const;
  void resolveLinetype(const ZaGiSubEntityTraitsData* from, ZaGiSubEntityTraitsData& to) const;
  std::uint32_t setLinetype(ZaDbStub* linetype, double scale) const;
  bool lockedLinetype(const ZaGiSubEntityTraitsData& from, ZaGiSubEntityTraitsData& to, double& u) const;
  bool namedPlotStyle(const ZaGiSubEntityTraitsData& t, bool& changed) const;
  void resetPlotStyle() const;
  std::uint32_t backgroundColor() const;
  void completeLineweightOverride(ZaGiLineweightOverride& o) const;

  mutable std::uint32_t m_flagsA = 0;
  mutable std::uint32_t m_traitsAwareness = 0;
  std::uint32_t m_flagsB = 0;
  ZaGeVector3d m_fillPlaneNormal{0.0, 0.0, 0.0};
  std::int32_t m_plotStyleType = 0;
  mutable ZaPsPlotStyleData m_plotStyle;
  std::uint32_t m_setupForEntity = 3;
  std::uint32_t m_flagsC = 0;
  ZaRxObjectPtr m_clipperRef;
  ZaGiOrthoClipper* m_pClipper = nullptr;
  ZaGiConveyorEntryPoint m_infiniteLineEntry;
  ZaRxObjectPtr m_redirRef;
  ZaGiLinetypeRedir* m_pRedir = nullptr;
  ZaRxObjectPtr m_postRef;
  ZaGiPostTransform* m_pPost = nullptr;
  ZaRxObjectPtr m_embranchmentRef;
  ZaGiConveyorEmbranchment* m_pEmbranchment = nullptr;
  ZaRxObjectPtr m_modelToEyeRef;
  ZaGiXform* m_pModelToEye = nullptr;
  ZaGsViewImpl* m_pView = nullptr;
  ZaGiConveyorConnector m_linetypedEntry;
  mutable std::int32_t m_lastColorIndex = -1;
  mutable ZaDbStub* m_lastPlotStyleNameId = nullptr;
  mutable ZaPsPlotStyleData m_effectivePlotStyle;
  std::vector<ZaGiLineweightOverride> m_lineweightOverrides;
  std::forward_list<ZaSmartPtr<ZaGiPalette>> m_paletteOverrides;
  mutable ZaGeMatrix3d m_objectToDevice;
  ZaGeDoubleArray m_worldDeviations;
};
