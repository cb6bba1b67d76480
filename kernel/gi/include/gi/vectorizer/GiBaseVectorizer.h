// The base vectorizer: runs the draw cycle of drawables, resolves their
// traits (by layer, by block, layer visibility and plottability) and sends
// their geometry into a conveyor whose output a device attaches to.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "runtime/gi/GiCommonDraw.h"
#include "gi/conveyor/GiConveyorContext.h"
#include "gi/conveyor/GiConveyorNode.h"
#include "gi/conveyor/GiDeviation.h"
#include "gi/vectorizer/GiDgLinetypeModifiers.h"
#include "gi/vectorizer/GiLayerTraitsData.h"
#include "gi/materials/GiMapper.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/GiTraits.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiModelToViewProc;
class ZaGiMaterialTraitsCache;
class ZaGiMaterialTraitsData;
class ZaGiXform;
class ZaGiBaseVectorizer;

/// Takes a layer's traits while the layer draws itself: colour, lineweight,
/// linetype, plot style, material and transparency; geometry a layer emits
/// is ignored. Always a member of a vectorizer: reference counting does nothing.
class ZaGiLayerTraitsTaker : public ZaGiLayerTraits, public ZaGiWorldDraw {
 public:
  ZaGiLayerTraitsTaker();
  ~ZaGiLayerTraitsTaker() override;

  void addRef() override {}
  void release() override {}
  ZaRxObject* queryX(const ZaRxClass* c) const override;
  ZaRxClass* isA() const override;

  ZaGiLayerTraitsData data;
  /// The vectorizer that asked; not owned.
  ZaGiBaseVectorizer* refVectorizer = nullptr;

  ZaCmEntityColor color() const override { return data.color; }
  ZaDb::LineWeight lineweight() const override { return data.lineweight; }
  ZaDbStub* linetype() const override { return data.linetype; }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return data.plotStyleNameType; }
  ZaDbStub* plotStyleNameId() const override { return data.plotStyleNameId; }
  ZaDbStub* materialId() const override { return data.material; }
  ZaCmTransparency transparency() const override { return data.transparency; }
  void setColor(const ZaCmEntityColor& color) override { data.color = color; }
  void setLineweight(ZaDb::LineWeight lineweight) override { data.lineweight = lineweight; }
  void setLinetype(ZaDbStub* linetypeId) override { data.linetype = linetypeId; }
  void setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id = nullptr) override;
  void setMaterial(ZaDbStub* materialId) override { data.material = materialId; }
  void setTransparency(const ZaCmTransparency& transparency) override { data.transparency = transparency; }

  ZaGiRegenType regenType() const override;
  bool regenAbort() const override { return false; }
  ZaGiSubEntityTraits& subEntityTraits() const override;
  ZaGiGeometry& rawGeometry() const override;
  bool isDragging() const override { return false; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 0.0; }
  /// The vectorizer's, or 4 without one.
  std::uint32_t numberOfIsolines() const override;
  /// The vectorizer's, or null without one.
  ZaGiContext* context() const override;
  ZaGiWorldGeometry& geometry() const override;

  /// The auxiliary data of the entity whose layer is being taken: a new reference.
  ZaSmartPtr<ZaGiAuxiliaryData> auxData() const { return m_auxData; }
  void setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& pAuxData) { m_auxData = pAuxData; }

 private:
  class Traits;
  class Geometry;
  std::unique_ptr<Traits> m_pTraits;
  std::unique_ptr<Geometry> m_pGeometry;
  ZaSmartPtr<ZaGiAuxiliaryData> m_auxData;
};

/// Entering the contents of a block reference: the current entity traits
/// become the by-block traits of the contents (resolved against the
/// enclosing ones); entity traits, effective traits and the by-block link
/// are put back when the state goes away. Lives on the stack of draw, or
/// on the heap through ZaGiBaseVectorizer::saveByBlockTraits.
class ZaGiByBlockSaveState {
 public:
  explicit ZaGiByBlockSaveState(ZaGiBaseVectorizer& vectorizer);
  ~ZaGiByBlockSaveState();
  ZaGiByBlockSaveState(const ZaGiByBlockSaveState&) = delete;
  ZaGiByBlockSaveState& operator=(const ZaGiByBlockSaveState&) = delete;

 private:
  ZaGiBaseVectorizer& m_vectorizer;
  ZaGiSubEntityTraitsData m_byBlock;
  ZaGiSubEntityTraitsData m_savedEntity;
  ZaGiSubEntityTraitsData m_savedEffective;
  const ZaGiSubEntityTraitsData* m_pPrevious;
  /// The mapper store the contents write to, so that the by-block traits
  /// keep pointing at the enclosing one's copy.
  ZaGiMapper m_mapperStore;
  ZaGiMapper* m_pPreviousMapperStore;
  /// The same for the line style modifiers.
  ZaGiDgLinetypeModifiers m_linetypeModifiersStore;
  ZaGiDgLinetypeModifiers* m_pPreviousLinetypeModifiersStore;
};

/// The vectorizer core. Geometry enters at the model entry, passes the
/// model-to-view node and leaves through `output()`. Reference counting is
/// the concrete class's.
class ZaGiBaseVectorizer : public ZaGiWorldDraw,
                           public ZaGiWorldGeometry,
                           public ZaGiSubEntityTraits,
                           public ZaGiConveyorContext,
                           public ZaGiDeviation {
 public:
  enum VectorizerFlags : std::uint32_t {
    kWorldDrawOnly = 0x1,
    kDrawInvisible = 0x2,
    kDrawLayerOff = 0x4,
    kDrawLayerFrozen = 0x8,
    kNestedCompoundDraw = 0x10,
    kCompoundLayerOffRule = 0x20,
    kAttributesSegment = 0x40,
    kXrefPropertiesOverride = 0x80,
    kDrawNonPlottable = 0x100
  };
  enum DrawableFlags : std::uint32_t {
    kDrawableIsEntity = 0x1,
    kDrawableUsesNesting = 0x2,
    kDrawableIsCompound = 0x4,
    kDrawableIsInvisible = 0x10,
    kDrawableMarkParent = 0x100,
    kDrawableIsXref = 0x2000
  };
  enum LockFlags : std::uint32_t {
    kLockColor = 0x1,
    kLockLineweight = 0x2,
    kLockLayer = 0x10,
    kNoLayerZeroInherit = 0x20,
    kKeepAuxData = 0x40
  };
  /// Changed-traits bits.
  enum ChangedTraits : std::uint32_t {
    kColorChanged = 0x1, kLayerChanged = 0x2, kLineTypeChanged = 0x4, kFillTypeChanged = 0x8,
    kLineWeightChanged = 0x10, kLineTypeScaleChanged = 0x20, kThicknessChanged = 0x40,
    kPlotStyleChanged = 0x80, kMaterialChanged = 0x100, kMapperChanged = 0x200,
    kVisualStyleChanged = 0x400, kTransparencyChanged = 0x800, kDrawFlagsChanged = 0x1000,
    kSelectionGeomChanged = 0x2000, kShadowFlagsChanged = 0x4000, kSectionableChanged = 0x8000,
    kSelectionFlagsChanged = 0x10000, kSecondaryColorChanged = 0x20000,
    kLineStyleModifiersChanged = 0x40000, kFillChanged = 0x80000, kLockFlagsChanged = 0x200000,
    kAuxDataChanged = 0x400000, kAllChanged = 0x7FFFFF
  };

  /// Builds the conveyor; throws ZaError(eNotInitializedYet) when the
  /// model-to-view class is not registered.
  ZaGiBaseVectorizer();
  ~ZaGiBaseVectorizer() override;
  ZaGiBaseVectorizer(const ZaGiBaseVectorizer&) = delete;
  ZaGiBaseVectorizer& operator=(const ZaGiBaseVectorizer&) = delete;

  ZaRxObject* queryX(const ZaRxClass* c) const override;
  ZaRxClass* isA() const override;

  // ----- view life and wiring -----
  ZaGiConveyorOutput& output() { return m_outputConnector; }
  ZaGiModelToViewProc& modelToView() const { return *m_pModelToView; }
  virtual void beginViewVectorization();
  virtual void endViewVectorization();
  /// Null stores the shared dummy context.
  virtual void setContext(ZaGiContext* context);
  std::uint32_t vectorizerFlags() const { return m_vectorizerFlags; }
  void setVectorizerFlags(std::uint32_t flags, bool set);
  void setDrawContextFlags(std::uint32_t flags, bool set);

  // ----- coordinate systems: 0 world, 1 eye, 2 normalized device, 3 screen -----
  /// Sets the eye-to-output transform of the eye node and of the model-to-view node.
  void setEyeToOutputTransform(const ZaGeMatrix3d& xfm);
  const ZaGeMatrix3d& eyeToOutputTransform() const;
  /// Brings the transform of coordinate system `cs` up to date from the
  /// view (nothing is computed without one); returns `cs`.
  int updateDcXform(int cs);
  bool isClipping() const;
  /// Geometry in eye coordinates (or the context's replacement system).
  void polylineEye(std::uint32_t numVertices, const ZaGePoint3d* vertexList);
  void polygonEye(std::uint32_t numVertices, const ZaGePoint3d* vertexList);
  /// Geometry in normalized device coordinates (or the context's replacement system).
  void polylineDc(std::uint32_t numVertices, const ZaGePoint3d* vertexList);
  void polygonDc(std::uint32_t numVertices, const ZaGePoint3d* vertexList);
  /// An image or a metafile as given, into the model entry.
  void rasterImageDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                     const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                     bool transparency, double brightness, double contrast, double fade);
  void metafileDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                  const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping);
  /// The vectorizer's viewport draw: its traits and geometry, the
  /// coordinate-system calls above, and the shared dummy viewport.
  ZaGiViewportDraw& viewportDraw() const;

  // ----- the draw cycle (draw itself is declared with the primitives) -----
  virtual std::uint32_t setAttributes(const ZaGiDrawable* pDrawable);
  virtual bool needDraw(std::uint32_t attributeFlags);
  virtual bool doDraw(std::uint32_t attributeFlags, const ZaGiDrawable* pDrawable);
  virtual bool updateExtentsOnly() const { return false; }
  std::int64_t selectionMarker() const { return m_selectionMarker; }
  std::int64_t previousSelectionMarker() const { return m_previousSelectionMarker; }
  void startAttributesSegment() override;
  bool isAttributesSegmentEnabled() const { return (m_vectorizerFlags & kAttributesSegment) != 0; }

  // ----- traits -----
  virtual ZaDbStub* switchLayer(ZaDbStub* layerId);
  const ZaGiLayerTraitsData& effectiveLayerTraits() const { return m_layerTaker.data; }
  /// True in the base class.
  virtual bool layerVisible(ZaDbStub* layerId) const;
  void setEntityTraitsDataChanged() { m_traitsChangedFlags = kAllChanged; }
  void setEntityTraitsDataChanged(std::uint32_t bits, bool set = true);
  std::uint32_t traitsChangedFlags() const { return m_traitsChangedFlags; }
  /// Resolves `traits` in place against `pByBlock` (null outside block
  /// contents) and the layer of `traits`.
  virtual void affectTraits(const ZaGiSubEntityTraitsData* pByBlock, ZaGiSubEntityTraitsData& traits);
  virtual void selectionMarkerOnChange(std::int64_t marker);
  /// Classifies a material id: 0x20000 the by-block pseudo-material,
  /// 0x40000 the by-layer one, else 0 (see materialAttributes).
  void actualizeMaterialAttributes(ZaDbStub* materialId);
  std::uint32_t materialAttributes() const { return m_materialAttributes; }
  /// The material traits of the effective traits' material: from the
  /// view's cache, else by opening the material once per id change.
  const ZaGiMaterialTraitsData& effectiveMaterialTraitsData() const;
  void effectiveMaterialTraitsData(ZaGiMaterialTraitsData& data) const;
  /// Makes `data` the current traits of `materialId` when the id changes
  /// or `force` is set.
  void setEffectiveMaterialTraitsData(ZaDbStub* materialId, const ZaGiMaterialTraitsData& data, bool force = false);
  /// The view's material traits cache.
  ZaGiMaterialTraitsCache& materialTraitsCache() const { return *m_pMaterialCache; }
  const ZaGiSubEntityTraitsData& entityTraits() const { return m_entityTraits; }
  /// Installs a by-block save state for the current entity traits; the
  /// release of the last reference restores what it saved.
  ZaRxObjectPtr saveByBlockTraits();

  // ----- common draw -----
  ZaGiRegenType regenType() const override;
  bool regenAbort() const override;
  ZaGiSubEntityTraits& subEntityTraits() const override;
  ZaGiGeometry& rawGeometry() const override;
  bool isDragging() const override { return false; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 0.0; }
  std::uint32_t numberOfIsolines() const override;
  ZaGiContext* context() const override { return m_pContext; }
  ZaGiWorldGeometry& geometry() const override;

  // ----- conveyor context -----
  ZaGiContext& giContext() const override { return *m_pContext; }
  const ZaGiSubEntityTraitsData& effectiveTraits() const override;
  void setEffectiveTraits(const ZaGiSubEntityTraitsData& traits, const ZaGeVector3d* fillNormal = nullptr) override;
  bool effectivelyVisible() const override;
  const ZaGiDrawableDesc* currentDrawableDesc() const override { return m_pCurrentDrawableDesc; }
  /// Puts `desc` in place as the current drawable and returns the one
  /// before it, for geometry the vectorizer draws of its own accord (a
  /// viewport frame); the caller puts the previous one back.
  ZaGiDrawableDesc* exchangeCurrentDrawableDesc(ZaGiDrawableDesc* desc) {
    ZaGiDrawableDesc* previous = m_pCurrentDrawableDesc;
    m_pCurrentDrawableDesc = desc;
    return previous;
  }
  const ZaGiDrawable* currentDrawable() const override;
  /// The shared dummy viewport.
  const ZaGiViewport* giViewport() const override;
  /// The viewport entity or record the drawing is for: none in the base
  /// class; a view-bound vectorizer gives its view's.
  virtual ZaDbStub* viewportObjectId() const { return nullptr; }
  const ZaGsView* gsView() const override { return nullptr; }
  /// Does nothing in the base class; subclasses pick the destination here.
  void onTraitsModified() override {}
  /// The current descriptor as a path node (null outside `draw`), with the
  /// current selection marker stored into it.
  const ZaGiPathNode* currentGiPath() const override;
  const ZaGiDeviation& worldDeviation() const override { return *this; }
  const ZaGiDeviation& modelDeviation() const override;
  const ZaGiDeviation& eyeDeviation() const override;
  ZaGeMatrix3d getModelToWorldTransform() const override;
  ZaGeMatrix3d getWorldToModelTransform() const override;
  std::uint32_t drawContextFlags() const override { return m_drawContextFlags; }

  // ----- traits interface -----
  void setColor(std::uint16_t color) override;
  void setTrueColor(const ZaCmEntityColor& color) override;
  void setLayer(ZaDbStub* layerId) override;
  void setLineType(ZaDbStub* lineTypeId) override;
  void setSelectionMarker(std::int64_t marker) override;
  void setFillType(ZaGiFillType fillType) override;
  void setLineWeight(ZaDb::LineWeight lineWeight) override;
  void setLineTypeScale(double lineTypeScale = 1.0) override;
  void setThickness(double thickness) override;
  void setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id = nullptr) override;
  void setMaterial(ZaDbStub* materialId) override;
  void setMapper(const ZaGiMapper* pMapper) override;
  void setVisualStyle(ZaDbStub* visualStyleId) override;
  void setTransparency(const ZaCmTransparency& transparency) override;
  void setDrawFlags(std::uint32_t drawFlags) override;
  void setLockFlags(std::uint32_t lockFlags) override;
  void setSelectionGeom(bool selectionFlag) override;
  void setShadowFlags(ShadowFlags shadowFlags) override;
  void setSectionable(bool sectionableFlag) override;
  void setSelectionFlags(SelectionFlags selectionFlags) override;
  void setSecondaryTrueColor(const ZaCmEntityColor& color) override;
  void setLineStyleModifiers(const ZaGiDgLinetypeModifiers* pLSMod) override;
  /// Layers set from now on go through the data's layer overrides.
  void setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& pAuxData) override;
  void setFill(const ZaGiFill* pFill) override;

  std::uint16_t color() const override;
  ZaCmEntityColor trueColor() const override { return m_entityTraits.trueColor(); }
  ZaDbStub* layer() const override { return m_entityTraits.layer(); }
  ZaDbStub* lineType() const override { return m_entityTraits.lineType(); }
  ZaGiFillType fillType() const override { return m_entityTraits.fillType(); }
  ZaDb::LineWeight lineWeight() const override { return m_entityTraits.lineWeight(); }
  double lineTypeScale() const override { return m_entityTraits.lineTypeScale(); }
  double thickness() const override { return m_entityTraits.thickness(); }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return m_entityTraits.plotStyleNameType(); }
  ZaDbStub* plotStyleNameId() const override { return m_entityTraits.plotStyleNameId(); }
  ZaDbStub* material() const override { return m_entityTraits.material(); }
  const ZaGiMapper* mapper() const override { return m_entityTraits.mapper(); }
  ZaDbStub* visualStyle() const override { return m_entityTraits.visualStyle(); }
  ZaCmTransparency transparency() const override { return m_entityTraits.transparency(); }
  std::uint32_t drawFlags() const override { return m_entityTraits.drawFlags(); }
  std::uint32_t lockFlags() const override { return m_entityTraits.lockFlags(); }
  bool selectionGeom() const override { return (m_entityTraits.selectionBits() & 0x100) != 0; }
  ShadowFlags shadowFlags() const override { return ShadowFlags(m_entityTraits.shadowFlags()); }
  bool sectionable() const override { return (m_entityTraits.selectionBits() & 0x200) != 0; }
  SelectionFlags selectionFlags() const override { return SelectionFlags(m_entityTraits.selectionBits() & 0xFF); }
  ZaCmEntityColor secondaryTrueColor() const override { return m_entityTraits.secondaryTrueColor(); }
  const ZaGiDgLinetypeModifiers* lineStyleModifiers() const override { return m_entityTraits.lineStyleModifiers(); }
  ZaSmartPtr<ZaGiAuxiliaryData> auxData() const override { return m_entityTraits.auxData(); }
  const ZaGiFill* fill() const override { return m_entityTraits.fill(); }

  // ----- geometry -----
  void pushModelTransform(const ZaGeVector3d& normal) override;
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  void popModelTransform() override;
#define ZA_GI_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_DEFAULT(value) = value
#include "runtime/gi/GiGeometryPrimitives.def"
  void polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal) override;
  void pushClipBoundary(ZaGiClipBoundary* pBoundary, ZaGiAbstractClipBoundary* pClipInfo) override;
  /// Does nothing in the base class.
  void setExtents(const ZaGePoint3d* newExtents) override;

 protected:
  friend class ZaGiLayerTraitsTaker;
  /// The connector the geometry calls send to; the model entry by default.
  void setCurrentDestination(ZaGiConveyorConnector& connector) { m_pCurrentDestination = &connector; }
  ZaGiConveyorConnector& modelEntry() { return m_modelEntry; }
  ZaGiConveyorGeometry& destination() const { return m_pCurrentDestination->destGeometry(); }
  ZaGiConveyorGeometry& modelDestination() const { return m_modelEntry.destGeometry(); }
  /// The common prologue of every geometry call: visibility, abort, then onTraitsModified.
  bool beginGeometry();
  const ZaGeVector3d* extrusion(const ZaGeVector3d& normal);
  const ZaGeVector3d* extrusion(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3);
  /// The entity traits back to their defaults, marked changed.
  void resetEntityTraits();

  ZaGiSubEntityTraitsData m_entityTraits;
  mutable ZaGiSubEntityTraitsData m_effectiveTraits;
  const ZaGiSubEntityTraitsData* m_pByBlock = nullptr;
  ZaGiContext* m_pContext;

 private:
  friend class ZaGiBaseVectorizerDrawCycle;
  friend class ZaGiByBlockSaveState;
  struct LayerTraitsCache {
    ZaGiLayerTraitsData traits;
    ZaDbStub* id = nullptr;
  };
  void connectModelToView(bool connect);
  void buildCoordinateXforms();
  void sendToCoordinateSystem(int cs, std::uint32_t n, const ZaGePoint3d* points, bool polygon);
  /// The boundary's outline, edge by edge, when it asks to be drawn.
  void drawClipBoundary(const ZaGiClipBoundary& boundary, const ZaGiAbstractClipBoundary* pClipInfo);
  void prepareTraits();
  void updateLayerTraits(ZaGiSubEntityTraitsData& traits);
  void takeBlockLayer(const ZaGiSubEntityTraitsData& byBlock, ZaGiSubEntityTraitsData& traits);
  void resolveByBlock(const ZaGiSubEntityTraitsData* pByBlock, ZaGiSubEntityTraitsData& traits);
  void resolveByLayer(ZaGiSubEntityTraitsData& traits);
  void copyCheapTraits(std::uint32_t changed) const;
  void drawPlain(ZaGiDrawableDesc& desc, const ZaGiDrawable* pDrawable);
  void drawByBlock(ZaGiDrawableDesc& desc, const ZaGiDrawable* pDrawable);

  ZaRxObjectPtr m_modelToViewRef;
  ZaGiModelToViewProc* m_pModelToView = nullptr;
  ZaGiConveyorConnector m_modelEntry;
  ZaGiConveyorConnector m_eyeEntry;
  ZaGiConveyorConnector m_outputConnector;
  ZaGiConveyorConnector* m_pCurrentDestination;
  ZaRxObjectPtr m_xformRefs[4];
  ZaGiXform* m_pXforms[4] = {};
  ZaGiConveyorEntryPoint m_entryPoints[4];
  bool m_xformValid[4] = {};
  ZaGiLayerTraitsTaker m_layerTaker;
  class ViewportDraw;
  std::unique_ptr<ViewportDraw> m_pViewportDraw;
  std::map<ZaDbStub*, LayerTraitsCache> m_layerTraitsCache;
  ZaDbStub* m_lastLayer = nullptr;
  ZaDbStub* m_lastMaterial = nullptr;
  /// The copy of the mapper the traits point at, and where it is kept now
  /// (here, or in the innermost by-block save state).
  ZaGiMapper m_mapperStore;
  ZaGiMapper* m_pMapperStore = &m_mapperStore;
  ZaGiDgLinetypeModifiers m_linetypeModifiersStore;
  ZaGiDgLinetypeModifiers* m_pLinetypeModifiersStore = &m_linetypeModifiersStore;
  std::unique_ptr<ZaGiMaterialTraitsCache> m_pMaterialCache;
  mutable ZaDbStub* m_lastTraitsMaterial = nullptr;
  ZaDbStub* m_byLayerMaterial = nullptr;
  ZaDbStub* m_byBlockMaterial = nullptr;
  std::uint32_t m_materialAttributes = 0;
  ZaDbStub* m_layerDrawableId = nullptr;
  ZaGiDrawableDesc* m_pCurrentDrawableDesc = nullptr;
  std::int64_t m_selectionMarker = 0;
  std::int64_t m_previousSelectionMarker = 0;
  std::uint32_t m_lastAttributeFlags = 0;
  std::uint32_t m_vectorizerFlags = kWorldDrawOnly;
  std::uint32_t m_drawContextFlags = 0;
  mutable std::uint32_t m_traitsChangedFlags = kAllChanged;
  bool m_traitsResetPending = true;
  ZaGeVector3d m_extrusionVector;
  ZaGiTextStyle m_textStyle;
};
