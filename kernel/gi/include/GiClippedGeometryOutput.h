// TODO-INTEGRATION: MINIMAL VERSION of the section and cut-away geometry
// outputs of the graphics views: what the clipped-geometry connectors bind
// and query. Their drawing behaviour (traits, section hatching) comes with
// the views; until then an output passes geometry on unchanged.
#pragma once

#include <cstdint>

#include "GiConveyorPassing.h"
#include "RxClass.h"
#include "ZaGePoint3d.h"

class ZaGiConveyorContext;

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

  /// Flag values.
  enum : std::uint32_t {
    kDrawableWanted = 0x1,
    kNotAuxiliary = 0x2,
    kClosedSections = 0x4,
    kOpenedSections = 0x8,
    kTolOverride = 0x20
  };

  /// Asked per drawable whether the output processes its geometry.
  class DrawableFilter : public ZaRxObject {
   public:
    virtual bool isDrawableProcessed(ZaGiClippedGeometryOutput& output, ZaGiConveyorContext* pContext) = 0;
  };

  void setClippedGeometryOutputInterface(ClippedGeometryOutputInterface* pInterface) { m_pInterface = pInterface; }
  ClippedGeometryOutputInterface* clippedGeometryOutputInterface() const { return m_pInterface; }
  std::uint32_t flags() const { return m_flags; }
  void setFlags(std::uint32_t flags) { m_flags = flags; }
  /// The bound interface's context. Throws ZaError(eInvalidContext) when
  /// the output is not bound.
  ZaGiConveyorContext* drawContext() const;

  /// The bound interface's destination; the empty geometry when unbound.
  ZaGiConveyorGeometry& passGeometry();

  void setDrawableFilter(DrawableFilter* pFilter) { m_pFilter = pFilter; }
  DrawableFilter* drawableFilter() const { return m_pFilter.get(); }
  /// Asks the drawable filter, when one is set, whether the current
  /// drawable is processed and keeps the answer in `kDrawableWanted`.
  /// Throws ZaError(eInvalidContext) with a filter but no bound interface.
  virtual void setupDrawableProcessing();
  /// Takes the filter, the flags and the traits of another output of
  /// this kind. Throws ZaError(eInvalidInput) for anything else.
  void copyFrom(const ZaRxObject* pSource) override;

 protected:
  ClippedGeometryOutputInterface* m_pInterface = nullptr;
  ZaSmartPtr<DrawableFilter> m_pFilter;
  std::uint32_t m_flags = kDrawableWanted | kNotAuxiliary;
};

/// The section kind: closed sections are output by default.
class ZaGiSectionGeometryOutput : public ZaGiClippedGeometryOutput {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSectionGeometryOutput);
  ZaGiSectionGeometryOutput() { m_flags |= kClosedSections; }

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
