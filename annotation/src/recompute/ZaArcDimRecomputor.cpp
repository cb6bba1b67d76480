// The arc-length recomputor: its points read from and written to the
// dimension (or one annotation scale), and the measurement.
#include "annotation/recompute/ZaArcDimRecomputor.h"

#include "annotation/recompute/ZaArcLenRecomputorEngine.h"
#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_arc_recomputor {
/// The code of "DIMARCSYM" among the dimension variables.
constexpr int kDimarcsym = 90;

// Throws for a dimension of another kind, and for null too, since a dynamic_cast of null gives
// null.
template <class D, class T>
D* arcDimension(T* dim) {
  D* a = dynamic_cast<D*>(dim);
  if (!a) throw ZaError(eNotThatKindOfClass);
  return a;
}
}  // namespace za_arc_recomputor

void ZaArcDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  namespace a = za_arc_recomputor;
  ZaDimRecomputor::getDimParams(dim, data);
  const ZaDbArcDimension* arc = a::arcDimension<const ZaDbArcDimension>(dim);
  ZaSmartPtr<ZaDbAngularDimensionObjectContextData> scaleData = ZaDbAngularDimensionObjectContextData::cast(data);
  // The arc point is the only value read here that an annotation scale can override. The other
  // points, the leader flag and the symbol type come from the dimension itself.
  m_arcPoint = scaleData ? scaleData->arcPoint() : arc->arcPoint();
  const ZaDbArcDimensionImpl* impl = arc->kindImpl();
  m_xLine1Point = impl->m_xLine1;
  m_xLine2Point = impl->m_xLine2;
  m_centerPoint = impl->m_center;
  m_hasLeader = impl->m_hasLeader != 0;
  m_arcSymbolType = std::int16_t(dim->dimVar(a::kDimarcsym).i);
}

void ZaArcDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  namespace a = za_arc_recomputor;
  ZaDimRecomputor::setDimParams(dim, data);
  // Tested after the base call and before the cast, which would throw on null.
  if (!dim) return;
  ZaDbArcDimension* arc = a::arcDimension<ZaDbArcDimension>(dim);
  ZaSmartPtr<ZaDbAngularDimensionObjectContextData> scaleData = ZaDbAngularDimensionObjectContextData::cast(data);
  // The arc point goes to one place only: with scale data present, the dimension keeps its own.
  if (scaleData) scaleData->setArcPoint(m_arcPoint);
  else arc->setArcPoint(m_arcPoint);
}

void ZaArcDimRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  ZaArcLenRecomputorEngine engine;
  // Type 2 makes applyArcParam return at once, so no symbol plays a part in measuring.
  engine.m_arcSymbolType = 2;
  engine.m_centerPoint = m_centerPoint;
  engine.m_arcPoint = m_arcPoint;
  engine.m_defPoint1 = m_xLine1Point;
  engine.m_defPoint2 = m_xLine2Point;
  engine.transformBy(ZaGeMatrix3d::worldToPlane(m_normal));
  // Arc length times the linear factor: a quarter circle of radius 10 measures about 15.708, and a
  // factor of 2 makes it about 31.416.
  m_measurement = engine.measurement() * m_dimlfac;
}

ZaSmartPtr<ZaDimRecomputor> ZaDbArcDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<ZaArcDimRecomputor, ZaDimRecomputor>::createObject();
}
