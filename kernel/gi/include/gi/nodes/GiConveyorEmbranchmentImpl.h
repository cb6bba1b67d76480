// The embranchment as views and linetypers embed it.
#pragma once

#include "gi/nodes/GiConveyorEmbranchment.h"
#include "gi/simplifier/GiGeometrySimplifier.h"

/// The second output of an embranchment: setting its destination re-points
/// the embranchment's sources.
class ZaGiConveyorSecondOutputImpl : public ZaGiConveyorOutput {
 public:
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override {
    m_pSecondDest = &destGeometry;
    redirect();
  }
  ZaGiConveyorGeometry& destGeometry() const override { return *m_pSecondDest; }
  virtual void redirect() = 0;

 protected:
  ZaGiConveyorGeometry* m_pSecondDest = &ZaGiEmptyGeometry::kVoid;
};

/// In the stream exactly while both destinations differ from `kVoid`;
/// then every call goes to the main destination first and the second one
/// after, with unchanged arguments.
class ZaGiConveyorEmbranchmentImpl
    : public ZaGiConveyorNodeImpl<ZaGiConveyorEmbranchmentImpl, ZaGiConveyorEmbranchment>,
      public ZaGiConveyorSecondOutputImpl,
      public ZaGiGeometrySimplifier {
 public:
  ZaGiConveyorOutput& secondOutput() override { return static_cast<ZaGiConveyorSecondOutputImpl&>(*this); }
  bool isSimplifyOpt(std::uint32_t option) const override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override {
    ZaGiGeometrySimplifier::setDrawContext(pDrawContext);
  }
  void setDeviation(const ZaGeDoubleArray& deviations) override { ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  ZaGiConveyorInput* feedingInput() const override {
    return const_cast<ZaGiConveyorEmbranchmentImpl*>(this);
  }

  /// Null while the second output is unconnected, the second destination
  /// while only it is connected, the node's own geometry otherwise.
  ZaGiConveyorGeometry* optionalGeometry();
  void redirect() override;

#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) ret name params override;
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  using ZaGiGeometrySimplifier::ellipArcProc;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;

 private:
  /// Applies `call` to the main destination, then to the second one.
  template <class Call>
  void toBoth(const Call& call) {
    call(*m_pDestGeom);
    call(*m_pSecondDest);
  }
};
