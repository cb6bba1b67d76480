// Where a line meets the drawn geometry of a block: the block reference
// draws into a private vectorizer whose output goes to a node that
// intersects every primitive with the line and keeps the farthest hit.
#pragma once

#include "database/entity/ZaDbBlockReference.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "gi/conveyor/GiConveyorNode.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/vectorizer/GiBaseVectorizer.h"

class ZaGiDrawEntityForIntersection;

/// Intersects what reaches it with the infinite line through `point` along
/// `direction` and keeps the hit farthest along the direction (the first
/// of equal ones); wipeouts and raster images never stop the line. Passes
/// nothing on.
class LineIntersectCalculator : public ZaGiConveyorNodeImpl<LineIntersectCalculator, ZaGiConveyorNode>,
                                public ZaGiGeometrySimplifier {
 public:
  LineIntersectCalculator(const ZaGePoint3d& point, const ZaGeVector3d& direction);
  ~LineIntersectCalculator() override;

  ZaGiConveyorGeometry* optionalGeometry() { return this; }
  void setDrawContext(ZaGiConveyorContext* context) override;
  /// The drawer whose innermost drawable decides what is skipped.
  void setDrawer(const ZaGiDrawEntityForIntersection* drawer) { m_drawer = drawer; }
  /// The line point while nothing was hit.
  const ZaGePoint3d& getIntersection() const { return m_intersection; }

  void circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                  const ZaGeVector3d* pExtrusion) override;
  void circleProc(const ZaGePoint3d& first, const ZaGePoint3d& second, const ZaGePoint3d& third,
                  const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                       const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                       const ZaGeVector3d* pExtrusion) override;
  void circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) override;
  void ellipArcProc(const ZaGeEllipArc3d& arc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::ellipArcProc;
  /// The closing edge of a polygon is not tested.
  void polygonOut(std::int32_t numPoints, const ZaGePoint3d* points, const ZaGeVector3d* pNormal) override;
  /// One point is a candidate as it stands; each segment is intersected.
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* points) override;
  using ZaGiGeometrySimplifier::polylineOut;

 private:
  void processPoint(const ZaGePoint3d& candidate);
  void processCurve(const ZaGeCircArc3d& arc);
  void processCurve(const ZaGeEllipArc3d& arc);
  void processHits(bool hit, int count, const ZaGePoint3d& first, const ZaGePoint3d& second);

  ZaGePoint3d m_point;
  ZaGeVector3d m_direction;
  ZaGePoint3d m_intersection;
  double m_bestParameter;
  const ZaGiDrawEntityForIntersection* m_drawer = nullptr;
};

/// The vectorizer the block reference draws into: world draw only, under
/// the explode regeneration type, with traits taken as set.
class ZaGiDrawEntityForIntersection : public ZaGiBaseVectorizer {
 public:
  ZaGiDrawEntityForIntersection();
  ~ZaGiDrawEntityForIntersection() override;

  ZaGiRegenType regenType() const override { return ZaGiRegenType(5); }
  void affectTraits(const ZaGiSubEntityTraitsData*, ZaGiSubEntityTraitsData&) override {}
  const ZaGiSubEntityTraitsData& effectiveTraits() const override { return entityTraits(); }
  /// Nested drawables come through here too: the one remembered is the
  /// innermost being drawn.
  void draw(const ZaGiDrawable* pDrawable) override;

  /// Makes the vectorizer's output a source of `node`'s input.
  void attachOutputNode(ZaGiConveyorNode& node) { node.input().addSourceNode(output()); }
  void setDatabase(ZaDbDatabase* db) { m_context.setDatabase(db, false); }
  /// The drawable being drawn, null outside a draw.
  const ZaGiDrawable* drawable() const { return m_drawable; }

 private:
  ZaStaticRxObject<ZaGiContextForDbDatabase> m_context;
  const ZaGiDrawable* m_drawable = nullptr;
};

namespace ZaDbMLeaderGeometry {
/// Where the line through `point` along `direction` meets the drawn
/// geometry of `reference` farthest along `direction`; `point` when it
/// meets nothing.
ZaGePoint3d getBlockIntersectionPoint(const ZaDbBlockReference* reference, const ZaGePoint3d& point,
                                      const ZaGeVector3d& direction);
}  // namespace ZaDbMLeaderGeometry
