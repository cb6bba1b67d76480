// The spatial filter as the orthogonal clipper embeds it.
#pragma once

#include <functional>

#include "gi/nodes/GiExtAccum.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/clip/GiSpatialFilter.h"
#include "geometry/basics/ZaGeExtents2d.h"

class ZaGeExtents3d;

/// Measures each primitive with its own extents accumulator and hands it to
/// the output its box selects.
class ZaGiSpatialFilterImpl : public ZaGiSpatialFilter, public ZaGiConveyorInput, public ZaGiGeometrySimplifier {
 public:
  /// The sorting outcomes of `intersectExts`.
  enum Where : int { kInside = 1, kIntersects = 2, kDisjoint = 3 };

  /// Throws ZaError(eNotInitializedYet) when "ZaGiExtAccum" is not registered.
  ZaGiSpatialFilterImpl();
  /// Points the remaining sources at the empty geometry.
  ~ZaGiSpatialFilterImpl() override;

  ZaGiConveyorInput& input() override { return *this; }
  ZaGiConveyorOutput& insideOutput() override { return m_insideOutput; }
  ZaGiConveyorOutput& intersectsOutput() override { return m_intersectsOutput; }
  ZaGiConveyorOutput& disjointOutput() override { return m_disjointOutput; }
  void set(const ZaGeExtents2d& extents, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ, double dUpperZ) override;
  void get(ZaGeExtents2d& extents, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
           double& dUpperZ) const override;
  bool isSimplifyOpt(std::uint32_t flag) const override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  void setDeviation(const ZaGeDoubleArray& deviations) override;
  void setDeviation(const ZaGiDeviation* pDeviation) override;

  void addSourceNode(ZaGiConveyorOutput& sourceNode) override;
  void removeSourceNode(ZaGiConveyorOutput& sourceNode) override;
  /// The filter's own geometry while active, else null.
  ZaGiConveyorGeometry* optionalGeometry();
  /// Where a box lies against the region; exact comparisons.
  int intersectExts(const ZaGeExtents3d& extents) const;

#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  using ZaGiGeometrySimplifier::ellipArcProc;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  std::int32_t ttfCharProcFlags() const override { return 0; }
  bool ttfCharProc(wchar_t, bool, const ZaGePoint3d&, const ZaGeBoundBlock3d*) override { return false; }
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;

 protected:
  const ZaGiConveyorOutput* fedOutput() const override { return nullptr; }
  const ZaGiConveyorOutputPtrArray& sourceList() const override { return m_sources; }
  void forgetSource(ZaGiConveyorOutput& sourceNode) override { eraseAll(m_sources, &sourceNode); }

 private:
  /// An output bound to one destination slot of the filter.
  class ConveyorOutputImpl : public ZaGiConveyorOutput {
   public:
    ConveyorOutputImpl(ZaGiConveyorGeometry** ppDestGeom, ZaGiSpatialFilterImpl* pFilter)
        : m_ppDestGeom(ppDestGeom), m_pFilter(pFilter) {}
    void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override { *m_ppDestGeom = &destGeometry; }
    ZaGiConveyorGeometry& destGeometry() const override { return **m_ppDestGeom; }
    ZaGiConveyorInput* feedingInput() const override { return m_pFilter; }

   private:
    ZaGiConveyorGeometry** m_ppDestGeom;
    ZaGiSpatialFilterImpl* m_pFilter;
  };
  using Replay = std::function<void(ZaGiConveyorGeometry&)>;
  /// Measures the call on the accumulator and makes it on the output the
  /// box selects.
  void routeByExtents(const Replay& call);
  /// Makes the call on one output unless it is disconnected.
  void sendTo(int where, const Replay& call);
  void relinkSources();

  ZaGiConveyorOutputPtrArray m_sources;
  ZaGiConveyorGeometry* m_pInsideGeom;
  ZaGiConveyorGeometry* m_pIntersectsGeom;
  ZaGiConveyorGeometry* m_pDisjointGeom;
  ConveyorOutputImpl m_insideOutput{&m_pInsideGeom, this};
  ConveyorOutputImpl m_intersectsOutput{&m_pIntersectsGeom, this};
  ConveyorOutputImpl m_disjointOutput{&m_pDisjointGeom, this};
  ZaGeExtents2d m_filterExtents{ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20)};
  bool m_clipLowerZ = false;
  bool m_clipUpperZ = false;
  double m_lowerZ = 0.0;
  double m_upperZ = 0.0;
  ZaSmartPtr<ZaGiExtAccum> m_pExtAccum;
  ZaGiConveyorConnector m_extAccumConnector;
};
