// Wide polylines with line end and join styles turned into filled pieces:
// one quadrilateral per segment, caps at open ends and a piece at each
// inner corner, handed to the raster output that fills them.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace ZaPs {
/// Line ends; 4 stands for the default style.
enum LineEndStyle : std::int32_t { kLesButt = 0, kLesSquare = 1, kLesRound = 2, kLesDiamond = 3, kLesUseObject = 4 };
/// Line joins; 5 stands for the default style.
enum LineJoinStyle : std::int32_t { kLjsMiter = 0, kLjsBevel = 1, kLjsRound = 2, kLjsDiamond = 3, kLjsUseObject = 5 };
}  // namespace ZaPs

/// The pieces of one wide polyline. The caller sets the plane's unit
/// normal, the half lineweight and the styles, then calls `process`; each
/// piece reaches `elsPolygonOut` (3 or 4 of `m_outPoints`, with the input
/// vertex each was built from in `m_outIndices`) or `elsCircleOut` (a disc,
/// its vertex in `m_outIndices[0]`). Directions are flattened into the
/// plane, the points are not. End styles other than 0 to 3 act as butt,
/// join styles other than 0 to 3 draw no corner piece; the miter has no
/// limit.
///
/// Example: (0,0), (10,0), (10,10) with half width 1 and a miter join give
/// the body (0,1) (10,1) (10,-1) (0,-1), then at (10,0) the corner
/// (10,0) (10,-1) (11,-1) (11,0), then the second body.
class ZaExExtendedLineWeightStyleClient {
 public:
  ZaGeVector3d m_normal{0.0, 0.0, 1.0};
  double m_lineweight = 0.0;
  double m_halfLineweight = 0.0;
  ZaPs::LineEndStyle m_endStyle = ZaPs::kLesButt;
  ZaPs::LineJoinStyle m_joinStyle = ZaPs::kLjsMiter;
  ZaGePoint3d m_outPoints[4];
  std::uint32_t m_outIndices[4] = {0, 0, 0, 0};

  /// False for no points or fewer than two, or when a callback refused a
  /// piece (the pieces before it stay emitted); true otherwise.
  bool process(const ZaGePoint3d* points, std::uint32_t numPoints);

  /// Fills the triangle or quadrilateral of the first `numPoints` output
  /// points; false stops the polyline.
  virtual bool elsPolygonOut(const ZaGePoint3d* points, std::uint32_t numPoints) = 0;
  /// Fills a disc; false stops the polyline.
  virtual bool elsCircleOut(const ZaGePoint3d& centre, const ZaGeVector3d& normal, double radius) = 0;

 protected:
  ~ZaExExtendedLineWeightStyleClient() = default;

 private:
  bool direction(const ZaGePoint3d& from, const ZaGePoint3d& to, ZaGeVector3d& d) const;
  ZaGeVector3d side(const ZaGeVector3d& d) const { return m_normal.crossProduct(d); }
  bool polygon(std::uint32_t count, std::uint32_t index);
  bool cap(const ZaGePoint3d* points, std::uint32_t n, bool atStart);
  bool join(const ZaGePoint3d& a, std::uint32_t index, const ZaGeVector3d& prev, const ZaGeVector3d& d);
};
