// Forwarding wrappers of draw contexts, geometry sinks and sub-entity traits,
// and the two stubs that bundle one of each so that a caller can intercept
// single calls of a drawable and pass the rest on unchanged. Include the
// geometry headers before instantiating these templates: forwarding of
// calls that return matrices, points or vectors needs the complete types.
#pragma once

#include "runtime/gi/GiCommonDraw.h"

/// `X`, named through a template parameter so that a wrapper's forwarding
/// body that returns a geometry value by value is only checked where the
/// wrapper is used, by code that includes the geometry headers.
template <class X, class>
struct ZaGiDeferredType {
  using type = X;
};

/// Forwards the ten common draw operations to a wrapped draw context. The
/// wrapped pointer is not counted and is null until setDraw.
template <class T>
class ZaGiWrapperCommonDraw : public T {
 public:
  void setDraw(const ZaGiCommonDraw* pDraw) { m_pDraw = pDraw; }
  const ZaGiCommonDraw* getDraw() const { return m_pDraw; }

  ZaGiRegenType regenType() const override { return m_pDraw->regenType(); }
  bool regenAbort() const override { return m_pDraw->regenAbort(); }
  ZaGiSubEntityTraits& subEntityTraits() const override { return m_pDraw->subEntityTraits(); }
  ZaGiGeometry& rawGeometry() const override { return m_pDraw->rawGeometry(); }
  bool isDragging() const override { return m_pDraw->isDragging(); }
  double deviation(const ZaGiDeviationType type, const ZaGePoint3d& point) const override {
    return m_pDraw->deviation(type, point);
  }
  std::uint32_t numberOfIsolines() const override { return m_pDraw->numberOfIsolines(); }
  ZaGiContext* context() const override { return m_pDraw->context(); }
  const ZaGiPathNode* currentGiPath() const override { return m_pDraw->currentGiPath(); }
  bool displayModelerSilhouettes() const override { return m_pDraw->displayModelerSilhouettes(); }

 protected:
  const T* draw() const { return static_cast<const T*>(m_pDraw); }

 private:
  const ZaGiCommonDraw* m_pDraw = nullptr;
};

/// Adds the world draw context's geometry.
template <class T>
class ZaGiWrapperWorldDraw : public ZaGiWrapperCommonDraw<T> {
 public:
  ZaGiWorldGeometry& geometry() const override { return this->draw()->geometry(); }
};

/// Adds the viewport draw context's operations.
template <class T>
class ZaGiWrapperViewportDraw : public ZaGiWrapperCommonDraw<T> {
 public:
  ZaGiViewport& viewport() const override { return this->draw()->viewport(); }
  ZaGiViewportGeometry& geometry() const override { return this->draw()->geometry(); }
  std::uint32_t sequenceNumber() const override { return this->draw()->sequenceNumber(); }
  bool isValidId(const std::uint32_t viewportId) const override { return this->draw()->isValidId(viewportId); }
  ZaDbStub* viewportObjectId() const override { return this->draw()->viewportObjectId(); }
};

/// Forwards every geometry operation to a wrapped sink, except
/// currentGiPath, the two-argument pushClipBoundary and the five- and
/// four-argument polypoint, which keep their defaults (and so reach the
/// sink through the forwarded primitives). The pointer is not counted.
template <class T>
class ZaGiWrapperGeometry : public T {
 public:
  using T::polygon;
  using T::polypoint;
  using T::pushClipBoundary;

  void setGeom(ZaGiGeometry* pGeom) { m_pGeom = pGeom; }
  ZaGiGeometry* getGeom() const { return m_pGeom; }

  using Matrix = typename ZaGiDeferredType<ZaGeMatrix3d, T>::type;
  Matrix getModelToWorldTransform() const override { return deferred()->getModelToWorldTransform(); }
  Matrix getWorldToModelTransform() const override { return deferred()->getWorldToModelTransform(); }
  void pushModelTransform(const ZaGeVector3d& normal) override { m_pGeom->pushModelTransform(normal); }
  void pushModelTransform(const ZaGeMatrix3d& xfm) override { m_pGeom->pushModelTransform(xfm); }
  void popModelTransform() override { m_pGeom->popModelTransform(); }
#define ZA_GI_PRIMITIVE(ret, name, params, args) ret name params override { return m_pGeom->name args; }
#define ZA_GI_DECOMPOSED ZA_GI_PRIMITIVE
#include "runtime/gi/GiGeometryPrimitives.def"

 private:
  // The wrapped sink, seen through a dependent type for the same reason.
  typename ZaGiDeferredType<ZaGiGeometry, T>::type* deferred() const { return m_pGeom; }

  ZaGiGeometry* m_pGeom = nullptr;
};

/// Adds the world geometry's operations.
template <class T>
class ZaGiWrapperWorldGeometry : public ZaGiWrapperGeometry<T> {
 public:
  void setExtents(const ZaGePoint3d* newExtents) override { world()->setExtents(newExtents); }
  void startAttributesSegment() override { world()->startAttributesSegment(); }

 private:
  ZaGiWorldGeometry* world() const { return static_cast<ZaGiWorldGeometry*>(this->getGeom()); }
};

/// Adds the viewport geometry's operations.
template <class T>
class ZaGiWrapperViewportGeometry : public ZaGiWrapperGeometry<T> {
 public:
  void polylineEye(std::uint32_t n, const ZaGePoint3d* points) override { vp()->polylineEye(n, points); }
  void polygonEye(std::uint32_t n, const ZaGePoint3d* points) override { vp()->polygonEye(n, points); }
  void polylineDc(std::uint32_t n, const ZaGePoint3d* points) override { vp()->polylineDc(n, points); }
  void polygonDc(std::uint32_t n, const ZaGePoint3d* points) override { vp()->polygonDc(n, points); }
  void rasterImageDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                     const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                     bool flag, double value1, double value2, double value3) override {
    vp()->rasterImageDc(origin, u, v, pImage, uvBoundary, numBoundPts, flag, value1, value2, value3);
  }
  void metafileDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                  const ZaGiMetafile* pMetafile, bool flag1, bool flag2) override {
    vp()->metafileDc(origin, u, v, pMetafile, flag1, flag2);
  }
  void ownerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                   const ZaGiSelfGdiDrawable* pDrawable, bool flag1, bool flag2) override {
    vp()->ownerDrawDc(origin, u, v, pDrawable, flag1, flag2);
  }

 private:
  ZaGiViewportGeometry* vp() const { return static_cast<ZaGiViewportGeometry*>(this->getGeom()); }
};

/// Forwards the sub-entity traits to a wrapped U (a traits interface or a
/// traits data holder with the same setters and getters). The selection
/// marker and fill plane are not forwarded here (ignored; fillPlane is
/// false); the overrides, setupForEntity and addLight keep their defaults.
template <class T, class U>
class ZaGiSubEntityTraitsToDataWrapper : public T {
 public:
  void setColor(std::uint16_t color) override { m_pTraits->setColor(color); }
  void setTrueColor(const ZaCmEntityColor& color) override { m_pTraits->setTrueColor(color); }
  void setLayer(ZaDbStub* layerId) override { m_pTraits->setLayer(layerId); }
  void setLineType(ZaDbStub* lineTypeId) override { m_pTraits->setLineType(lineTypeId); }
  void setSelectionMarker(std::int64_t) override {}
  void setFillType(ZaGiFillType fillType) override { m_pTraits->setFillType(fillType); }
  void setFillPlane(const ZaGeVector3d*) override {}
  void setLineWeight(ZaDb::LineWeight lineWeight) override { m_pTraits->setLineWeight(lineWeight); }
  void setLineTypeScale(double scale) override { m_pTraits->setLineTypeScale(scale); }
  void setThickness(double thickness) override { m_pTraits->setThickness(thickness); }
  void setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id) override { m_pTraits->setPlotStyleName(type, id); }
  void setMaterial(ZaDbStub* materialId) override { m_pTraits->setMaterial(materialId); }
  void setMapper(const ZaGiMapper* pMapper) override { m_pTraits->setMapper(pMapper); }
  void setVisualStyle(ZaDbStub* visualStyleId) override { m_pTraits->setVisualStyle(visualStyleId); }
  void setTransparency(const ZaCmTransparency& transparency) override { m_pTraits->setTransparency(transparency); }
  void setDrawFlags(std::uint32_t flags) override { m_pTraits->setDrawFlags(flags); }
  void setLockFlags(std::uint32_t flags) override { m_pTraits->setLockFlags(flags); }
  void setSelectionGeom(bool on) override { m_pTraits->setSelectionGeom(on); }
  void setShadowFlags(ZaGiSubEntityTraits::ShadowFlags flags) override { m_pTraits->setShadowFlags(flags); }
  void setSectionable(bool on) override { m_pTraits->setSectionable(on); }
  void setSelectionFlags(ZaGiSubEntityTraits::SelectionFlags flags) override { m_pTraits->setSelectionFlags(flags); }

  std::uint16_t color() const override { return m_pTraits->color(); }
  ZaCmEntityColor trueColor() const override { return m_pTraits->trueColor(); }
  ZaDbStub* layer() const override { return m_pTraits->layer(); }
  ZaDbStub* lineType() const override { return m_pTraits->lineType(); }
  ZaGiFillType fillType() const override { return m_pTraits->fillType(); }
  bool fillPlane(ZaGeVector3d&) override { return false; }
  ZaDb::LineWeight lineWeight() const override { return m_pTraits->lineWeight(); }
  double lineTypeScale() const override { return m_pTraits->lineTypeScale(); }
  double thickness() const override { return m_pTraits->thickness(); }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return m_pTraits->plotStyleNameType(); }
  ZaDbStub* plotStyleNameId() const override { return m_pTraits->plotStyleNameId(); }
  ZaDbStub* material() const override { return m_pTraits->material(); }
  const ZaGiMapper* mapper() const override { return m_pTraits->mapper(); }
  ZaDbStub* visualStyle() const override { return m_pTraits->visualStyle(); }
  ZaCmTransparency transparency() const override { return m_pTraits->transparency(); }
  std::uint32_t drawFlags() const override { return m_pTraits->drawFlags(); }
  std::uint32_t lockFlags() const override { return m_pTraits->lockFlags(); }
  bool selectionGeom() const override { return m_pTraits->selectionGeom(); }
  ZaGiSubEntityTraits::ShadowFlags shadowFlags() const override { return m_pTraits->shadowFlags(); }
  bool sectionable() const override { return m_pTraits->sectionable(); }
  ZaGiSubEntityTraits::SelectionFlags selectionFlags() const override { return m_pTraits->selectionFlags(); }

  void setSecondaryTrueColor(const ZaCmEntityColor& color) override { m_pTraits->setSecondaryTrueColor(color); }
  ZaCmEntityColor secondaryTrueColor() const override { return m_pTraits->secondaryTrueColor(); }
  void setLineStyleModifiers(const ZaGiDgLinetypeModifiers* p) override { m_pTraits->setLineStyleModifiers(p); }
  const ZaGiDgLinetypeModifiers* lineStyleModifiers() const override { return m_pTraits->lineStyleModifiers(); }
  void setFill(const ZaGiFill* pFill) override { m_pTraits->setFill(pFill); }
  const ZaGiFill* fill() const override { return m_pTraits->fill(); }
  void setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& pAuxData) override { m_pTraits->setAuxData(pAuxData); }
  ZaSmartPtr<ZaGiAuxiliaryData> auxData() const override { return m_pTraits->auxData(); }

 protected:
  U* m_pTraits = nullptr;
};

/// Wraps another sub-entity traits object completely, selection marker and
/// fill plane included. The pointer is not counted.
template <class T>
class ZaGiSubEntityTraitsWrapper : public ZaGiSubEntityTraitsToDataWrapper<T, T> {
 public:
  void setTraits(T* pTraits) { this->m_pTraits = pTraits; }
  void setSelectionMarker(std::int64_t marker) override { this->m_pTraits->setSelectionMarker(marker); }
  void setFillPlane(const ZaGeVector3d* pNormal) override { this->m_pTraits->setFillPlane(pNormal); }
  bool fillPlane(ZaGeVector3d& normal) override { return this->m_pTraits->fillPlane(normal); }
};

/// A world draw context, its geometry and its traits bundled on the
/// caller's stack: geometry and traits the drawable uses pass through the
/// stub's own parts, which derived classes may override call by call. Not
/// counted; the wrapped objects must outlive it. Use it as
/// ZaGiWorldDraw_Stub; the template parameter only defers instantiation to
/// code that includes the geometry headers.
template <class TGeometry = ZaGiWorldGeometry>
class ZaGiWorldDraw_StubT : public ZaGiWrapperWorldDraw<ZaGiWorldDraw>,
                            public ZaGiWrapperWorldGeometry<TGeometry>,
                            public ZaGiSubEntityTraitsWrapper<ZaGiSubEntityTraits> {
 public:
  ZaGiWorldDraw_StubT(ZaGiWorldDraw& draw, TGeometry& geometry, ZaGiSubEntityTraits& traits) {
    this->setDraw(&draw);
    this->setGeom(&geometry);
    this->setTraits(&traits);
  }
  ZaGiGeometry& rawGeometry() const override { return self(); }
  ZaGiWorldGeometry& geometry() const override { return self(); }
  ZaGiSubEntityTraits& subEntityTraits() const override { return self(); }
  void addRef() override {}
  void release() override {}

 private:
  ZaGiWorldDraw_StubT& self() const { return const_cast<ZaGiWorldDraw_StubT&>(*this); }
};
using ZaGiWorldDraw_Stub = ZaGiWorldDraw_StubT<>;

/// The viewport counterpart of ZaGiWorldDraw_Stub.
template <class TGeometry = ZaGiViewportGeometry>
class ZaGiViewportDraw_StubT : public ZaGiWrapperViewportDraw<ZaGiViewportDraw>,
                               public ZaGiWrapperViewportGeometry<TGeometry>,
                               public ZaGiSubEntityTraitsWrapper<ZaGiSubEntityTraits> {
 public:
  ZaGiViewportDraw_StubT(ZaGiViewportDraw& draw, TGeometry& geometry, ZaGiSubEntityTraits& traits) {
    this->setDraw(&draw);
    this->setGeom(&geometry);
    this->setTraits(&traits);
  }
  ZaGiGeometry& rawGeometry() const override { return self(); }
  ZaGiViewportGeometry& geometry() const override { return self(); }
  ZaGiSubEntityTraits& subEntityTraits() const override { return self(); }
  void addRef() override {}
  void release() override {}

 private:
  ZaGiViewportDraw_StubT& self() const { return const_cast<ZaGiViewportDraw_StubT&>(*this); }
};
using ZaGiViewportDraw_Stub = ZaGiViewportDraw_StubT<>;
