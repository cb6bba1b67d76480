// A complex string's chain as the geometry interface's polyline: the
// vertices in the plane of its normal, one bulge per segment, the plane's
// elevation. Made for one draw call from the chain's polyline with bulges.
#pragma once

#include <vector>

#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "gi/simplifier/GiPolyline.h"

class ZaGiPolylineImplForDgComplexString : public ZaStaticRxObject<ZaGiPolyline> {
 public:
  /// The chain's points taken into the plane of its normal.
  explicit ZaGiPolylineImplForDgComplexString(const ZaDgBulgePolyline& chain);

  std::uint32_t numVerts() const override { return std::uint32_t(m_points.size()); }
  bool isClosed() const override { return false; }
  ZaGeVector3d normal() const override { return m_normal; }
  double thickness() const override { return 0.0; }
  double getConstantWidth() const override { return 0.0; }
  bool hasWidth() const override { return false; }
  bool hasPlinegen() const override { return true; }
  double elevation() const override { return m_elevation; }
  SegType segType(std::uint32_t index) const override;
  void getLineSegAt(std::uint32_t index, ZaGeLineSeg2d& line) const override;
  void getLineSegAt(std::uint32_t index, ZaGeLineSeg3d& line) const override;
  void getArcSegAt(std::uint32_t index, ZaGeCircArc2d& arc) const override;
  void getArcSegAt(std::uint32_t index, ZaGeCircArc3d& arc) const override;
  /// Index past the vertices: ZaError(eInvalidIndex).
  void getPointAt(std::uint32_t index, ZaGePoint2d& point) const override;
  double getBulgeAt(std::uint32_t index) const override;
  void getWidthsAt(std::uint32_t, double& startWidth, double& endWidth) const override {
    startWidth = endWidth = 0.0;
  }
  ZaRxObjectPtr getDbPolyline() const override { return ZaRxObjectPtr(); }
  bool hasBulges() const;

 private:
  ZaGePoint3d toWorld(const ZaGePoint2d& p) const;

  ZaGeVector3d m_normal;
  ZaGeMatrix3d m_planeToWorld;
  std::vector<ZaGePoint2d> m_points;
  std::vector<double> m_bulges;
  double m_elevation = 0.0;
};
