// Working records of the 2D chain offset builder: the geometry of one offset
// piece, the offset edges and the chain that joins, trims and groups them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGe.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeTol.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaGeCurve2d;
class ZaGeNurbCurve2d;

namespace ZaGeCurveChainOffsetBuilder2dNamespace {

/// The shape of an offset piece. A line is P(t) = p0 + t dir; an arc is
/// P(t) = c + r cos(t) x + r sin(t) y, y the x axis turned left
/// (counter-clockwise) or right (clockwise); a cubic piece evaluates its
/// NURBS curve. Pieces of one split curve share one geometry.
struct OffsetGeom {
  enum Kind { kLine, kArc, kCubic };
  Kind kind = kLine;
  ZaGePoint2d p0;
  ZaGeVector2d dir;
  ZaGePoint2d c;
  double r = 0;
  ZaGeVector2d x{1, 0};
  bool cw = false;
  std::shared_ptr<ZaGeNurbCurve2d> cubic;

  ZaGePoint2d eval(double t) const;
  /// First derivative.
  ZaGeVector2d deriv(double t) const;
  /// Parameter of a point on the line or circle (nearest to `near` among
  /// the arc's turns); the projection for a cubic piece.
  double paramOf(const ZaGePoint2d& p, double near) const;
  /// A new curve of this shape over [lo, hi].
  ZaGeCurve2d* makeCurve(double lo, double hi) const;
  /// Upper bound of the distance between the piece over [lo, hi] and its
  /// chord.
  double sagitta(double lo, double hi) const;
  ZaGeVector2d yAxis() const;
};

struct OffsetEdge {
  std::shared_ptr<OffsetGeom> m_geom;  // null for a dead edge
  double m_lo = 0, m_hi = 0;           // the part of the geometry covered
  const ZaGeCurve2d* m_baseCurve = nullptr;
  double m_baseLo = 1e100, m_baseHi = -1e100;
  bool m_baseReversed = false;
  // Base parameter of offset parameter t: m_mapA + m_mapB t.
  double m_mapA = 0, m_mapB = 1;
  int m_source = -1;  // input piece the geometry came from
  bool m_connected = false;
  bool m_alive = true;
  int m_componentIndex = -1;
  bool m_backward = false;
  bool m_connector = false;

  ZaGePoint2d point(int index) const { return m_geom->eval(index == 0 ? m_lo : m_hi); }
  /// Unit tangent at the start (0) or end (1).
  ZaGeVector2d tangent(int index) const;
  /// The base curve's end point in travel direction (0 start, 1 end) with
  /// its first derivative (not turned for a reversed input).
  ZaGePoint2d basePoint(int index, ZaGeVector2d& deriv) const;
  /// The offset runs against the direction it should have at t.
  bool isNormalChanged(double t) const;
  double length() const;
};

/// Point and first derivative of a curve to approximate at a parameter;
/// false where it has none.
using ZaGeOffsetEvaluator = std::function<bool(double, ZaGePoint2d&, ZaGeVector2d&)>;
/// A C1 cubic NURBS in the evaluator's parameter over [a, b], its Hermite
/// spans halved until three inner points lie within `tol` (at most
/// `maxSpans` spans); null where the evaluator fails.
std::shared_ptr<ZaGeNurbCurve2d> zaGeOffsetApproximate(const ZaGeOffsetEvaluator& f, double a, double b, double tol,
                                                       int maxSpans);

class OffsetEdgeChain {
 public:
  OffsetEdgeChain(double distance, bool isPositiveDirectionLeft, const ZaGeTol& tol);
  ~OffsetEdgeChain();

  bool addOffsetEdge(const ZaGeCurve2d* curve, double lo, double hi, bool reversed);
  /// Number of components, or -1.
  int buildOffset(ZaGe::OffsetCrvExtType type, double minAngle, bool evalOrientation);

  const std::vector<std::vector<OffsetEdge*>>& components() const { return m_components; }
  void getInputData(ZaArray<const ZaGeCurve2d*>& curves, ZaArray<ZaGeInterval>& intervals,
                    ZaArray<bool>& reversed) const;
  /// The component's curves, made on the first request and owned by the
  /// chain until released.
  ZaArray<ZaGeCurve2d*> compCurves(unsigned index);
  ZaArray<ZaGeCurve2d*> releaseCompCurves(unsigned index);

  // The joining and trimming steps work on the records directly.
  std::shared_ptr<OffsetGeom> offsetCurve(const ZaGeCurve2d& base, double lo, double hi, bool reversed,
                                          double& outLo, double& outHi) const;
  bool takePiece(const ZaGeCurve2d* curve, double lo, double hi, bool reversed);
  bool isInputContourClosed() const;
  bool evalOrientation();
  OffsetEdge* nextEdge(size_t index) const;
  void insertConnector(size_t afterIndex, std::unique_ptr<OffsetEdge> connector);
  void removeDeadEdges();
  void addToExtents(const OffsetEdge& edge);

  std::vector<std::unique_ptr<OffsetEdge>> m_offsetEdges;
  std::vector<std::unique_ptr<ZaGeCurve2d>> m_ownedBases;  // segments of polyline inputs
  std::vector<std::vector<OffsetEdge*>> m_components;
  std::vector<std::vector<std::unique_ptr<ZaGeCurve2d>>> m_resultCurves;
  double m_offsetDist;
  bool m_isPositiveDirectionLeft;
  bool m_inputClosed = true;
  bool m_orientation;
  ZaGeTol m_tol;
  ZaGeTol m_geomTol;
  ZaGePoint2d m_extMin{1e20, 1e20}, m_extMax{-1e20, -1e20};
  int m_sources = 0;
  ZaGe::OffsetCrvExtType m_type = ZaGe::kExtend;
};

}  // namespace ZaGeCurveChainOffsetBuilder2dNamespace
