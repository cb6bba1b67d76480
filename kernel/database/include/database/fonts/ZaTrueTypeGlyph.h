// The glyph record of a TrueType character with the geometry helpers that
// build it: contour starting, Bezier evaluation, contour repair and the
// point-in-contour test.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "database/fonts/ZaShxFont.h"

/// Contours with their quadratic segments: `curveStarts` lists, ascending,
/// the index of every point that starts a segment (start, control, end).
struct ZaPolyCurve3d : ZaPolyPolygon3d {
  std::vector<int> curveStarts;
};

/// One character of a TrueType font as built once and cached: the glyph
/// polygon (straight segments), its face list and triangles for filling,
/// its box and advance in the font's scaled units.
struct ZaTtfInfo {
  double deviation = 0.0;
  ZaPolyCurve3d smooth;
  ZaPolyPolygon3d polygon;
  std::vector<std::int32_t> faceList;
  std::vector<std::int32_t> triangles;
  std::vector<std::uint8_t> edgeFlags;
  std::int32_t vertexCount = 0;
  ZaGeBoundBlock3d box;
  ZaGePoint2d advance;
  bool hasOutline = true;
  bool degenerateContour = false;
};

/// Appends `point` to the last contour. Throws ZaError_InvalidIndex when
/// no contour is started (an empty count array).
void addToCurrentContour(ZaPolyPolygon3d& polygon, const ZaGePoint3d& point);

/// The point at `t` of the Bezier curve of degree `n` over `points[0..n]`;
/// `n` is at most 49 (throws ZaError_InvalidIndex otherwise).
ZaGePoint2d PointOnBez(const ZaGePoint2d* points, int n, double t);

/// Cuts every self-crossing contour into simple loops that keep the
/// contour's orientation. Contours that do not cross are left unchanged.
void fixPolygonSelfIntersectionsAndOverlaps(ZaPolyPolygon3d& polygon);

/// Crossing test of `p` against the closed point run `points[0..n)`; a
/// point on the boundary (within 1e-10) is inside.
bool isPointInContour(int n, const ZaGePoint3d* points, const ZaGePoint3d& p);

namespace SrfTess {
/// Splits one contour at its crossings; false (pieces untouched) when it
/// does not cross itself.
bool splitContourIntersections(const std::vector<ZaGePoint2d>& contour, std::vector<std::vector<ZaGePoint2d>>& pieces);
}  // namespace SrfTess

/// Triangulates the faces (outer loops with holes) of a shell face list
/// over `points`; appends 3 and three indices per triangle to `triangles`.
/// A malformed face list (index or count out of range) is skipped.
void triangulateFaceList(const std::vector<ZaGePoint3d>& points, const std::vector<std::int32_t>& faceList,
                         std::vector<std::int32_t>& triangles);
