// The recomputor of rotated (horizontal, vertical and turned) linear
// dimensions.
#pragma once

#include "annotation/recompute/ZaAlignedDimRecomputor.h"

/// Measures the origins' distance along the rotation `m_rotation`.
/// Example: origins (0,0,0) and (10,5,0), dimension-line point (3,8,0),
/// rotation 0: the point becomes (10,8,0) and the measurement 10; with
/// rotation pi/2 the point becomes (3,5,0) and the measurement 5.
class ZaRotatedDimRecomputor : public ZaAlignedDimRecomputor {
 public:
  /// ZaError(eNotThatKindOfClass) when the dimension is not rotated.
  void getDimParams(const ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) override;
  void setDimParams(ZaDbDimension* dim, ZaDbDimensionObjectContextData* data) const override;
  void preprocessDimPoints(ZaDbDimStyleTableRecord* style) override;
  void updateMeasurement(ZaDbDimStyleTableRecord* style) override;
  int getDimTypeFlag() const override { return 0; }
  void calculateExtLinePoints(ZaGePoint3d& s1, ZaGePoint3d& e1, ZaGePoint3d& s2, ZaGePoint3d& e2,
                              const ZaGePoint3d& d, const ZaGePoint3d& o1, const ZaGePoint3d& o2) override;

  double m_rotation = 0.0;

 protected:
  bool rotationOf(double& rotation) const override {
    rotation = m_rotation;
    return true;
  }
};
