// The points of the dimension kinds that each annotation scale keeps:
// read from the current scale's data unless it is the default, written to
// that data and, under the default scale or without data, to the
// dimension's own field.
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "text/ZaDbTextAnnotation.h"

namespace ZaDbDimensionScalePointsDetail {
/// The current scale's data of class `Data`; `own` tells whether the
/// dimension's own field goes along (no data, or the default).
template <class Data>
ZaSmartPtr<Data> currentOf(const ZaDbDimension* dim, bool& own) {
  // Looked up anew on each call, so a change of the current annotation scale takes effect with the
  // next read or write of a point.
  ZaSmartPtr<ZaDbObjectContextData> found = ZaDbTextAnnotation::currentContextData(dim);
  // Gives null when there is no data for the scale, or when it belongs to another kind of
  // dimension; both macro bodies test for that before using it.
  ZaSmartPtr<Data> data = Data::cast(found.get());
  own = !found || found->isDefaultContextData();
  return data;
}
}  // namespace ZaDbDimensionScalePointsDetail

// Generates a getter and setter pair that share currentOf. The getter reads the scale's data only
// when it is there and not the default, and otherwise the field. The setter mirrors this: under
// the default scale it writes both places, so that data and field agree, and under another scale
// it writes just the data, so that the field keeps the default scale's point. `Data` must have
// methods named like those of the dimension class.
#define ZA_DB_DIM_SCALE_POINT_IMPL(Cls, Data, name, setter, field)                        \
  ZaGePoint3d Cls::name() const {                                                           \
    assertReadEnabled();                                                                    \
    bool own = true;                                                                        \
    ZaSmartPtr<Data> data = ZaDbDimensionScalePointsDetail::currentOf<Data>(this, own);     \
    return !own && data ? data->name() : kindImpl()->field;                                 \
  }                                                                                         \
  void Cls::setter(const ZaGePoint3d& point) {                                              \
    assertWriteEnabled();                                                                   \
    bool own = true;                                                                        \
    if (ZaSmartPtr<Data> data = ZaDbDimensionScalePointsDetail::currentOf<Data>(this, own)) \
      data->setter(point);                                                                  \
    if (own) kindImpl()->field = point;                                                     \
  }

// The last argument needs care, because the same field means different points in different kinds.
// m_defPoint is the dimension line point of aligned and rotated dimensions, the arc point of
// three-point angular and arc dimensions, the far chord point of a diametric and the origin of an
// ordinate one. The two-line angular dimension keeps its arc point in m_arcPoint instead. Related
// kinds share a data class: aligned with rotated, and the three angular ones among themselves.
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbAlignedDimension, ZaDbAlignedDimensionObjectContextData, dimLinePoint, setDimLinePoint,
                           m_defPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbRotatedDimension, ZaDbAlignedDimensionObjectContextData, dimLinePoint, setDimLinePoint,
                           m_defPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDb3PointAngularDimension, ZaDbAngularDimensionObjectContextData, arcPoint, setArcPoint,
                           m_defPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDb2LineAngularDimension, ZaDbAngularDimensionObjectContextData, arcPoint, setArcPoint,
                           m_arcPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbArcDimension, ZaDbAngularDimensionObjectContextData, arcPoint, setArcPoint, m_defPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbRadialDimension, ZaDbRadialDimensionObjectContextData, chordPoint, setChordPoint,
                           m_chordPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbDiametricDimension, ZaDbDiametricDimensionObjectContextData, chordPoint, setChordPoint,
                           m_chordPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbDiametricDimension, ZaDbDiametricDimensionObjectContextData, farChordPoint,
                           setFarChordPoint, m_defPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbOrdinateDimension, ZaDbOrdinateDimensionObjectContextData, origin, setOrigin,
                           m_defPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbOrdinateDimension, ZaDbOrdinateDimensionObjectContextData, leaderEndPoint,
                           setLeaderEndPoint, m_leaderEndPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbRadialDimensionLarge, ZaDbRadialDimensionLargeObjectContextData, chordPoint,
                           setChordPoint, m_chordPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbRadialDimensionLarge, ZaDbRadialDimensionLargeObjectContextData, jogPoint, setJogPoint,
                           m_jogPoint)
ZA_DB_DIM_SCALE_POINT_IMPL(ZaDbRadialDimensionLarge, ZaDbRadialDimensionLargeObjectContextData, overrideCenter,
                           setOverrideCenter, m_overrideCenter)

#undef ZA_DB_DIM_SCALE_POINT_IMPL
