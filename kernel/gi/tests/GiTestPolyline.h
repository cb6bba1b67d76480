// A lightweight polyline for tests: vertices with bulges and widths in the
// XY plane (or the plane of `normal_` at `elevation_`).
#pragma once

#include <vector>

#include "gi/simplifier/GiPolyline.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector3d.h"

// Tests set the public fields directly and the overrides read them on each call, so a change takes
// effect at once. The indexed getters reach vertices through at(), which throws eInvalidIndex for
// an index past the end.
class GiTestPolyline : public ZaStaticRxObject<ZaGiPolyline> {
 public:
  // Bulge and widths belong to the segment that starts at this vertex and runs to the next one.
  struct V {
    double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
  };
  std::vector<V> verts;
  bool closed_ = false;
  bool plinegen_ = false;
  double constantWidth_ = 0.0;
  double thickness_ = 0.0;
  double elevation_ = 0.0;
  ZaGeVector3d normal_{0, 0, 1};

  std::uint32_t numVerts() const override { return std::uint32_t(verts.size()); }
  bool isClosed() const override { return closed_; }
  ZaGeVector3d normal() const override { return normal_; }
  double thickness() const override { return thickness_; }
  double getConstantWidth() const override { return constantWidth_; }
  // Looks at the vertex widths alone; a nonzero constantWidth_ does not make this true.
  bool hasWidth() const override {
    for (const V& v : verts)
      if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
    return false;
  }
  bool hasPlinegen() const override { return plinegen_; }
  double elevation() const override { return elevation_; }
  SegType segType(std::uint32_t i) const override {
    // Reading vertex i first matters: on an empty polyline at() throws here, before the modulo
    // below could divide by zero.
    const V& a = at(i);
    const V& b = at((i + 1) % numVerts());
    // The last vertex of an open polyline starts no segment. With three vertices, index 2 gives
    // kPoint when open and is compared with vertex 0 when closed.
    if (!closed_ && i + 1 == numVerts()) return kPoint;
    // Tested before the bulge, so two equal points are coincident even when a bulge is set. The
    // comparison is exact, without a tolerance.
    if (a.x == b.x && a.y == b.y) return kCoincident;
    return a.bulge != 0.0 ? kArc : kLine;
  }
  // The end point wraps to vertex 0 after the last vertex. closed_ is not consulted, so that index
  // yields the closing segment on an open polyline too.
  void getLineSegAt(std::uint32_t i, ZaGeLineSeg2d& line) const override { line.set(pt(i), pt(next(i))); }
  void getLineSegAt(std::uint32_t i, ZaGeLineSeg3d& line) const override { line.set(pt3(i), pt3(next(i))); }
  // The bulge is the tangent of a quarter of the swept angle, so 1 stands for a half circle, and
  // its sign gives the direction.
  void getArcSegAt(std::uint32_t i, ZaGeCircArc2d& arc) const override {
    arc.set(pt(i), pt(next(i)), at(i).bulge, false);
  }
  void getArcSegAt(std::uint32_t i, ZaGeCircArc3d& arc) const override {
    ZaGeCircArc2d a;
    getArcSegAt(i, a);
    // A clockwise arc gets the opposite normal, because a 3D arc has no direction flag and its
    // sweep is taken around its normal.
    const ZaGeVector3d n = a.isClockWise() ? -normal_ : normal_;
    arc.set(ZaGePoint3d(a.center().x, a.center().y, elevation_), n, ZaGeVector3d(a.refVec().x, a.refVec().y, 0),
            a.radius(), a.startAng(), a.endAng());
  }
  void getPointAt(std::uint32_t i, ZaGePoint2d& p) const override { p = pt(i); }
  double getBulgeAt(std::uint32_t i) const override { return at(i).bulge; }
  void getWidthsAt(std::uint32_t i, double& s, double& e) const override {
    s = at(i).startWidth;
    e = at(i).endWidth;
  }
  // Returns a null pointer, as no database object stands behind this polyline.
  ZaRxObjectPtr getDbPolyline() const override { return ZaRxObjectPtr(); }

 private:
  const V& at(std::uint32_t i) const {
    if (i >= verts.size()) throw ZaError(eInvalidIndex);
    return verts[i];
  }
  // Wraps to 0 after the last vertex. It does no range check itself; at() does that when the
  // result is used.
  std::uint32_t next(std::uint32_t i) const { return i + 1 < numVerts() ? i + 1 : 0; }
  ZaGePoint2d pt(std::uint32_t i) const { return ZaGePoint2d(at(i).x, at(i).y); }
  ZaGePoint3d pt3(std::uint32_t i) const { return ZaGePoint3d(at(i).x, at(i).y, elevation_); }
};
