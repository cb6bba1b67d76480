// The geometry sinks a drawable draws into (ZaGiGeometry and its world and
// viewport kinds), the view queries of viewport drawing, the self-drawing
// interfaces and the point-cloud receiver. A sink that implements only the
// abstract primitives still answers every call: the other operations have
// default bodies that reduce them to those primitives.
#pragma once

#include "runtime/gi/Gi.h"
#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/text/ZaString.h"

class ZaGiPointCloudReceiver;
class ZaGiViewport;
class ZaGiCommonDraw;
class ZaGiSelfGdiDrawable;

// TODO-INTEGRATION: waits for the materials and meshes library; until then
// its point cloud is reduced to the three operations the geometry sink
// calls and the batch record it reads.
/// A cloud of points that delivers its points in batches to a receiver.
class ZaGiPointCloud : public ZaRxObject {
 public:
  /// One batch of raw points. The receiver's format word tells whether
  /// vertices and normals are float or double triples and whether colours
  /// are RGBA bytes.
  struct ComponentsRaw {
    const void* m_pVertices = nullptr;
    const void* m_pColors = nullptr;
    const void* m_pNormals = nullptr;
    const void* m_pTransparencies = nullptr;
    std::uint64_t m_reserved = 0;
    std::uint32_t m_nPoints = 0;
  };

  virtual std::int32_t defaultPointSize() const = 0;
  virtual std::uint32_t componentsMask() const = 0;
  /// Delivers the points to `receiver` through its addPointsImpl; false
  /// when the cloud stopped early.
  virtual bool traverseCloud(ZaGiPointCloudReceiver* receiver, std::uint32_t components, std::uint32_t dataFormat,
                             const ZaGiViewport* pView, const ZaRxObject* pFilter, std::int32_t pointSize,
                             std::int32_t traverseFlags) const = 0;
};

/// Receiver of the point batches a point cloud delivers. It holds a
/// reference to a point filter and the component records of the point-cloud
/// support, both released with it.
class ZaGiPointCloudReceiver : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPointCloudReceiver);

  /// Takes `nComponents` batches whose layout `dataFormat` describes; the
  /// 64-bit value and `bounds` are the caller's. False when refused.
  virtual bool addPointsImpl(const ZaGiPointCloud::ComponentsRaw* pComponents, std::uint32_t nComponents,
                             std::uint32_t dataFormat, std::uint64_t value, const ZaGeBoundBlock3d* bounds) = 0;
  /// Removing points is not supported by default: false.
  virtual bool removePointsImpl(std::uint32_t nComponents, std::uint64_t value);

 protected:
  ZaRxObjectPtr m_pFilter;
  ZaArray<ZaRxObjectPtr> m_components;
};

/// Geometry primitives called by drawables. Counts are 32-bit signed unless
/// stated; a selection marker of -1 means none.
class ZaGiGeometry : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiGeometry);

  virtual ZaGeMatrix3d getModelToWorldTransform() const = 0;
  virtual ZaGeMatrix3d getWorldToModelTransform() const = 0;
  virtual void pushModelTransform(const ZaGeVector3d& normal) = 0;
  virtual void pushModelTransform(const ZaGeMatrix3d& xfm) = 0;
  virtual void popModelTransform() = 0;

  // The primitives, declared from their one list; each entry's comment
  // there says what a default body does.
#define ZA_GI_PRIMITIVE(ret, name, params, args) virtual ret name params = 0;
#define ZA_GI_DECOMPOSED(ret, name, params, args) virtual ret name params;
#define ZA_GI_OVERLOAD ZA_GI_DECOMPOSED
#define ZA_GI_DEFAULT(value) = value
#include "runtime/gi/GiGeometryPrimitives.def"

  /// Null: no path is tracked.
  virtual const ZaGiPathNode* currentGiPath() const;
};

/// World geometry: adds the extents of what is drawn.
class ZaGiWorldGeometry : public ZaGiGeometry {
 public:
  ZA_DECLARE_MEMBERS(ZaGiWorldGeometry);

  /// `newExtents` points to the minimum and maximum corners.
  virtual void setExtents(const ZaGePoint3d* newExtents) = 0;
  /// Does nothing by default.
  virtual void startAttributesSegment();
};

/// Viewport geometry: adds primitives in eye and device coordinates.
class ZaGiViewportGeometry : public ZaGiGeometry {
 public:
  ZA_DECLARE_MEMBERS(ZaGiViewportGeometry);

  virtual void polylineEye(std::uint32_t numVertices, const ZaGePoint3d* vertexList) = 0;
  virtual void polygonEye(std::uint32_t numVertices, const ZaGePoint3d* vertexList) = 0;
  virtual void polylineDc(std::uint32_t numVertices, const ZaGePoint3d* vertexList) = 0;
  virtual void polygonDc(std::uint32_t numVertices, const ZaGePoint3d* vertexList) = 0;
  /// The flag and the three values are passed through to the device.
  virtual void rasterImageDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                             const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                             std::uint32_t numBoundPts, bool flag = false, double value1 = 50.0,
                             double value2 = 50.0, double value3 = 0.0) = 0;
  virtual void metafileDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                          const ZaGiMetafile* pMetafile, bool flag1 = true, bool flag2 = false) = 0;
  /// Does nothing by default.
  virtual void ownerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                           const ZaGiSelfGdiDrawable* pDrawable, bool flag1 = true, bool flag2 = false);
};

/// View and camera queries during viewport drawing.
class ZaGiViewport : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiViewport);

  virtual ZaGeMatrix3d getModelToEyeTransform() const = 0;
  virtual ZaGeMatrix3d getEyeToModelTransform() const = 0;
  virtual ZaGeMatrix3d getWorldToEyeTransform() const = 0;
  virtual ZaGeMatrix3d getEyeToWorldTransform() const = 0;
  virtual bool isPerspective() const = 0;
  virtual bool doPerspective(ZaGePoint3d& point) const = 0;
  virtual bool doInversePerspective(ZaGePoint3d& point) const = 0;
  virtual void getNumPixelsInUnitSquare(const ZaGePoint3d& givenWorldPoint, ZaGePoint2d& pixelArea,
                                        bool includePerspective = true) const = 0;
  virtual ZaGePoint3d getCameraLocation() const = 0;
  virtual ZaGePoint3d getCameraTarget() const = 0;
  virtual ZaGeVector3d getCameraUpVector() const = 0;
  virtual ZaGeVector3d viewDir() const = 0;
  virtual std::uint32_t viewportId() const = 0;
  virtual std::int32_t zevuWindowId() const = 0;
  virtual void getViewportDcCorners(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const = 0;
  virtual bool getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const = 0;
  virtual double linetypeScaleMultiplier() const = 0;
  virtual double linetypeGenerationCriteria() const = 0;
  virtual bool layerVisible(ZaDbStub* layerId) const = 0;
  /// Null by default.
  virtual const ZaRxObject* contextualColors() const;
  /// Null by default.
  virtual ZaDbStub* annotationScaleId() const;
};

/// An object that paints itself into a native device context.
class ZaGiSelfGdiDrawable : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSelfGdiDrawable);

  virtual void draw(ZaGiCommonDraw& drawObj, void* hdc, const ZaGsDCRect& screenRect) const = 0;
};

/// Protocol extension of an object that draws itself straight into a
/// conveyor. Registered by the drawing-database root module.
class ZaGiSelfGiDrawablePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSelfGiDrawablePE);

  virtual void draw(ZaRxObject* pObj, ZaGiConveyorGeometry* pGeom, ZaGiConveyorContext* pCtx,
                    ZaGiRegenType regenType, const ZaGePoint3d& origin, const ZaGeVector3d& u,
                    const ZaGeVector3d& v, const ZaGsDCRect& rect, bool flag) const = 0;
};
