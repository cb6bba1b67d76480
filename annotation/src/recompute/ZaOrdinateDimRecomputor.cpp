// The ordinate recomputor: its points read from and written to the
// dimension (or one annotation scale), and the measurement.
#include "annotation/recompute/ZaOrdinateDimRecomputor.h"

#include <cmath>

#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_ordinate_recomputor {
const ZaDbOrdinateDimension* ordinate(const ZaDbDimension* dim) {
  const ZaDbOrdinateDimension* o = dynamic_cast<const ZaDbOrdinateDimension*>(dim);
  if (!o) throw ZaError(eNotThatKindOfClass);
  return o;
}

ZaDbOrdinateDimension* ordinate(ZaDbDimension* dim) {
  ZaDbOrdinateDimension* o = dynamic_cast<ZaDbOrdinateDimension*>(dim);
  if (!o) throw ZaError(eNotThatKindOfClass);
  return o;
}
}  // namespace za_ordinate_recomputor

void ZaOrdinateDimRecomputor::getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) {
  ZaDimRecomputor::getDimParams(dim, data);
  const ZaDbOrdinateDimension* o = za_ordinate_recomputor::ordinate(dim);
  m_definingPoint = o->kindImpl()->m_definingPoint;
  ZaSmartPtr<ZaDbOrdinateDimensionObjectContextData> scaleData = ZaDbOrdinateDimensionObjectContextData::cast(data);
  m_leaderEndPoint = scaleData ? scaleData->leaderEndPoint() : o->leaderEndPoint();
  m_usingXAxis = o->dimImpl()->m_ordinateXAxis;
  m_defPoint = scaleData ? scaleData->origin() : o->origin();
}

void ZaOrdinateDimRecomputor::setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const {
  ZaDimRecomputor::setDimParams(dim, data);
  if (!dim) return;
  ZaDbOrdinateDimension* o = za_ordinate_recomputor::ordinate(dim);
  ZaDbOrdinateDimensionImpl* impl = o->kindImpl();
  // The feature point and the datum belong to the dimension, never to a
  // scale; they change only when the recompute changed them.
  if (impl->m_definingPoint != m_definingPoint || impl->m_ordinateXAxis != m_usingXAxis) {
    o->assertWriteEnabled();
    impl->m_definingPoint = m_definingPoint;
    impl->m_ordinateXAxis = m_usingXAxis;
  }
  ZaSmartPtr<ZaDbOrdinateDimensionObjectContextData> scaleData = ZaDbOrdinateDimensionObjectContextData::cast(data);
  if (scaleData) {
    scaleData->setLeaderEndPoint(m_leaderEndPoint);
    scaleData->setOrigin(m_defPoint);
  } else {
    o->setLeaderEndPoint(m_leaderEndPoint);
    o->setOrigin(m_defPoint);
  }
}

void ZaOrdinateDimRecomputor::updateMeasurement(ZaDbDimStyleTableRecord*) {
  const ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(m_normal);
  const ZaGeVector3d v = toPlane * m_definingPoint - toPlane * m_defPoint;
  // Turning both points by the horizontal rotation is measuring along the
  // ordinate axes, which are the plane's axes turned the other way.
  const double c = std::cos(m_horizontalRotation), s = std::sin(m_horizontalRotation);
  const double along = m_usingXAxis ? v.x * c - v.y * s : v.x * s + v.y * c;
  m_measurement = std::fabs(along) * m_dimlfac;
}

ZaSmartPtr<ZaDimRecomputor> ZaDbOrdinateDimRecomputePEImpl::createRecomputor() {
  return ZaRxObjectImpl<ZaOrdinateDimRecomputor, ZaDimRecomputor>::createObject();
}
