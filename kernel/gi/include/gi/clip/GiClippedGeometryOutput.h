// The section and cut-away geometry outputs: sinks that pass what a
// clipper cuts on to a destination the clipper names, imposing their own
// traits on each primitive while it passes.
#pragma once

#include <cstdint>
#include <memory>

#include "gi/conveyor/GiConveyorPassing.h"
#include "runtime/rx/RxClass.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGiConveyorContext;
class ZaGiSubEntityTraits;

/// A run-time object that is also a pass-through geometry towards the
/// destination its bound interface names.
class ZaGiClippedGeometryOutput : public ZaRxObject,
                                  public ZaGiConveyorPassingImpl<ZaGiClippedGeometryOutput> {
 public:
  /// Implemented by whoever binds an output: where it passes geometry and
  /// whose traits it adjusts.
  class ClippedGeometryOutputInterface {
   public:
    virtual ~ClippedGeometryOutputInterface() = default;
    virtual ZaGiConveyorGeometry& destinationGeometry() = 0;
    virtual ZaGiConveyorContext* conveyorContext() = 0;
  };

  /// Asked per drawable whether the output processes its geometry.
  class DrawableFilter : public ZaRxObject {
   public:
    virtual bool isDrawableProcessed(ZaGiClippedGeometryOutput& output, ZaGiConveyorContext* pContext) = 0;
  };

  /// The traits an output imposes (`outputTraits`) and those it saves
  /// meanwhile; defined in the implementation.
  struct Traits;

  /// Flag values.
  enum : std::uint32_t {
    kDrawableWanted = 0x1,
    kNotAuxiliary = 0x2,
    kClosedSections = 0x4,
    kOpenedSections = 0x8,
    kShellsAsPolylines = 0x10,
    kTolOverride = 0x20
  };

  /// Traits mask bits: which traits the output imposes.
  enum : std::uint32_t {
    kTrueColor = 0x1, kLayer = 0x2, kLineType = 0x4, kFillType = 0x8, kLineWeight = 0x10,
    kLineTypeScale = 0x20, kThickness = 0x40, kPlotStyleName = 0x80, kMaterial = 0x100, kMapper = 0x200,
    kVisualStyle = 0x400, kTransparency = 0x800, kDrawFlags = 0x1000, kSelectionGeom = 0x2000,
    kShadowFlags = 0x4000, kSectionable = 0x8000, kSelectionFlags = 0x10000, kSecondaryTrueColor = 0x20000,
    kLineStyleModifiers = 0x40000, kFill = 0x80000, kLockFlags = 0x200000
  };

  ZaGiClippedGeometryOutput();
  ~ZaGiClippedGeometryOutput() override;

  void setClippedGeometryOutputInterface(ClippedGeometryOutputInterface* pInterface) { m_pInterface = pInterface; }
  ClippedGeometryOutputInterface* clippedGeometryOutputInterface() const { return m_pInterface; }
  std::uint32_t flags() const { return m_flags; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }
  std::uint32_t traitsMask() const { return m_traitsMask; }
  void setTraitsMask(std::uint32_t mask) { m_traitsMask = mask; }
  /// Takes the values to impose, for the bits of the traits mask, from a
  /// traits object.
  void setOutputTraits(const ZaGiSubEntityTraits& from);
  void setDrawableFilter(DrawableFilter* pFilter) { m_pFilter = pFilter; }
  DrawableFilter* drawableFilter() const { return m_pFilter.get(); }

  /// The bound interface's context. Throws ZaError(eInvalidContext) when
  /// the output is not bound.
  ZaGiConveyorContext* drawContext() const;
  /// The bound interface's destination. Throws ZaError(eInvalidContext)
  /// when the output is not bound.
  ZaGiConveyorGeometry& destGeometry() const;
  /// The sink of each passing primitive: the destination.
  ZaGiConveyorGeometry& passGeometry() { return destGeometry(); }

  /// Asks the drawable filter, when one is set, whether the current
  /// drawable is processed and keeps the answer in `kDrawableWanted`.
  virtual void setupDrawableProcessing();
  /// Saves the masked traits of the context and imposes the output's.
  virtual void setupTraits(ZaGiConveyorContext& context);
  /// Puts the saved traits back.
  virtual void releaseTraits(ZaGiConveyorContext& context);
  /// Takes the filter, the flags, the mask and the traits of another
  /// output of this kind. Throws ZaError(eInvalidInput) for anything else.
  void copyFrom(const ZaRxObject* pSource) override;

  /// Imposes the output's traits for as long as it lives.
  class WrapTraitsProc {
   public:
    explicit WrapTraitsProc(ZaGiClippedGeometryOutput* pOutput);
    ~WrapTraitsProc();
    WrapTraitsProc(const WrapTraitsProc&) = delete;
    WrapTraitsProc& operator=(const WrapTraitsProc&) = delete;

   private:
    ZaGiClippedGeometryOutput* m_pOutput;
    ZaGiConveyorContext* m_pContext;
  };
  WrapTraitsProc passScope() { return WrapTraitsProc(this); }

  /// Copies the traits of `mask` from one traits object to another.
  static void copyTraits(const ZaGiSubEntityTraits& from, ZaGiSubEntityTraits& to, std::uint32_t mask);

 protected:
  ClippedGeometryOutputInterface* m_pInterface = nullptr;
  ZaSmartPtr<DrawableFilter> m_pFilter;
  std::uint32_t m_flags = kDrawableWanted | kNotAuxiliary;
  std::uint32_t m_traitsMask = 0;
  std::unique_ptr<Traits> m_pOutputTraits;
  std::unique_ptr<Traits> m_pSavedTraits;
};

/// The section kind: closed sections are output by default; with
/// `kShellsAsPolylines` section shells leave as closed polylines.
class ZaGiSectionGeometryOutput : public ZaGiClippedGeometryOutput {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSectionGeometryOutput);
  ZaGiSectionGeometryOutput() { m_flags |= kClosedSections; }

  void shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                 const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                 const ZaGiVertexData* pVertexData) override;
  /// Sends each face and each hole of a section shell on as a closed
  /// polyline with the normal of its face, extruded by the traits'
  /// thickness.
  void shellProcAsPolylineProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                               const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                               const ZaGiFaceData* pFaceData, const ZaGiVertexData* pVertexData);
  /// Also takes the tolerance; the source must be a section output.
  void copyFrom(const ZaRxObject* pSource) override;

  double m_tolerance = 1e-10;
  ZaGePoint3dArray m_points;
};

/// The cut-away kind.
class ZaGiCuttedGeometryOutput : public ZaGiClippedGeometryOutput {
 public:
  ZA_DECLARE_MEMBERS(ZaGiCuttedGeometryOutput);
  /// The source must be a cut-away output.
  void copyFrom(const ZaRxObject* pSource) override;
};
