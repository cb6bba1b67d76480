// The dimension break engine: the lines and arcs of a freshly built block
// cut into pieces where the objects of the dimension's break data cross
// them (a gap of fixed size at each crossing) or between two static
// points; the other entities pass through as they are. Multileaders run
// the same engine on their leader-line segments.
#pragma once

#include <cstdint>

#include "annotation/recompute/ZaDimRecomputor.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeCurve3d;
class ZaGeLine3d;
class ZaGeLinearEnt3d;
class ZaGeLineSeg3d;
class ZaGeCircArc3d;
class ZaDbPolyline;

/// One gap to cut, in block coordinates once added: on a line from
/// m_startPoint to m_endPoint (m_distance from the line's start), on an
/// arc between the parameters m_startParam <= m_endParam.
struct BreakPointData {
  enum Type : std::int32_t { kPointBreak = 1, kSpanBreak = 2, kStaticBreak = 3 };
  std::int32_t m_type = kPointBreak;
  ZaGePoint3d m_startPoint;
  ZaGePoint3d m_endPoint;
  double m_distance = 0.0;
  double m_startParam = 0.0;
  double m_endParam = 0.0;
};

/// A local object of one break run: set the half gap, hand it the
/// entities and their block transform (setDimensionEnts), run
/// breakDimension, take m_resultEnts.
///
/// Example: a line from (0,0) to (10,0) crossed by a line through (5,-1)
/// and (5,1), with a half gap of 0.5, becomes (0,0)-(4.5,0) and
/// (5.5,0)-(10,0).
class ZaBreakDimEngine {
 public:
  void setDimensionEnts(ZaDimEntityArray& ents, ZaGeMatrix3d blockTransform);
  void breakDimension(const ZaSmartPtr<ZaDbBreakData>& data);
  void collectBreakPoints(const ZaDbEntity* line, const ZaDbBreakPointRefArray& refs);
  void addBreakPoint(BreakPointData rec);
  /// The angle under a chord of m_halfBreakSize on a circle of `radius`.
  double breakAngle(double radius) const;
  void breakBy2StaticPoint(const ZaDbEntity* line, ZaGePoint3d p1, ZaGePoint3d p2, int lineIndex);
  /// Cuts m_dimLine at m_breakPoints into m_resultEnts; false (nothing
  /// appended) without records.
  bool breakDimensionLine();

  // The crossing objects, each against the current line or arc `c` in
  // world coordinates.
  void intersectWithGeLine(const ZaGeLineSeg3d* g, const ZaGeCurve3d* c);
  void intersectWithLine(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithArc(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithText(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithPolyline(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWith2DPolyline(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithEllipse(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithSpline(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithLeader(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithDimension(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithBlock(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  void intersectWithMLeader(const ZaDbEntity* ent, const ZaGeCurve3d* c);
  /// Where a line or a circular arc crosses the box of four corners (sides
  /// P0-P1, P0-P2, P2-P3, P3-P1): 0, 1 or 2 crossings in a (and b).
  int getIntersectionPoints(const ZaGeLinearEnt3d* line, const ZaGePoint3dArray& corners, ZaGePoint3d& a,
                            ZaGePoint3d& b) const;
  int getIntersectionPoints(const ZaGeCircArc3d* arc, const ZaGePoint3dArray& corners, ZaGePoint3d& a,
                            ZaGePoint3d& b) const;

  double m_halfBreakSize = 0.0;
  ZaGeMatrix3d m_blockTransform;
  ZaGeTol m_tol{1e-10, 1e-10};
  ZaSmartPtr<ZaDbEntity> m_dimLine;
  ZaArray<BreakPointData> m_breakPoints;
  ZaDimEntityArray m_dimEnts;
  ZaDimEntityArray m_resultEnts;

 private:
  void dispatch(const ZaDbEntity* ent, const ZaGeCurve3d* c, bool inBlock);
  void addPoint(const ZaGePoint3d& p);
  void crossLinear(const ZaGeLinearEnt3d& other, const ZaGeCurve3d* c);
  void crossArc(const ZaGeCircArc3d& other, const ZaGeCurve3d* c);
  void crossSamples(const ZaGePoint3dArray& points, const ZaGeCurve3d* c);
  void crossPolyline(const ZaDbPolyline* pline, const ZaGeCurve3d* c);
  void looserFarFromOrigin();
  bool breakLine();
  bool breakArc();
};
