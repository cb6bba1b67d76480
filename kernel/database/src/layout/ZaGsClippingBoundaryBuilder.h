// Turns a viewport's clip entity into closed contours: the entity is drawn
// through a small vectorizer whose output keeps each polyline as a contour
// and joins polylines that continue one another.
#pragma once

#include <vector>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGsView;

class ZaGsClippingBoundaryBuilder : public ZaStaticRxObject<ZaGiBaseVectorizer> {
 public:
  /// The contours collected: their count, vertex count each, and the
  /// vertices one contour after another.
  class Loops : public ZaGiGeometrySimplifier {
   public:
    void polylineOut(std::int32_t numPoints, const ZaGePoint3d* points) override;
    using ZaGiGeometrySimplifier::polylineOut;
    void polylineProc(std::int32_t numPoints, const ZaGePoint3d* points, const ZaGeVector3d*, const ZaGeVector3d*,
                      std::int64_t) override {
      polylineOut(numPoints, points);
    }
    int loops = 0;
    std::vector<int> counts;
    std::vector<ZaGePoint3d> points;
  };

  ZaGsClippingBoundaryBuilder();
  ~ZaGsClippingBoundaryBuilder() override;
  /// Curves are tessellated as the view draws them; null: the vectorizer's
  /// own deviation.
  void setDeviation(const ZaGsView* view) { m_view = view; }
  double deviation(const ZaGiDeviationType type, const ZaGePoint3d& point) const override;
  /// True when the entity gave at least one contour.
  bool buildBoundary(const ZaDbObjectId& clipEntityId);
  const Loops& result() const { return m_loops; }

 private:
  Loops m_loops;
  const ZaGsView* m_view = nullptr;
};
