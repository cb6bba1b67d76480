// A convex query shape of the spatial index bounded by up to six planes: a
// pyramid from an eye point with optional near and far planes, as view
// tests and clip-volume queries use it.
#pragma once

#include "database/indexes/ZaSiShape.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace ZaSi {

/// Slots 0 to 3 are the sides, 4 the near plane, 5 the far plane. The side
/// a plane's normal points to is inside: p is inside when
/// normal . p + d >= 0.
///
/// For example an eye at the origin looking along -z (zAxis (0, 0, 1))
/// with both fields of view pi/2 has the side normals (0, -r, -r),
/// (r, 0, -r), (0, r, -r) and (-r, 0, -r), r = sqrt(1/2), all with d = 0:
/// (0, 0, -1) is inside, (0, 0, 1) is not.
class Volume : public ZaSiShape {
 public:
  struct PlaneImpl {
    ZaGePoint3d point;
    ZaGeVector3d normal;
    double d = 0.0;
    /// Stores both (the normal as given) and d = -(normal . point).
    void set(const ZaGePoint3d& p, const ZaGeVector3d& n);
    /// Moves the plane by `m`; the normal is made unit length again.
    void transformBy(const ZaGeMatrix3d& m);
    void getCoefficients(double& a, double& b, double& c, double& dd) const;
  };

  /// The pyramid with its apex at `origin`, opening along -zAxis, its
  /// rectangle set by the fields of view at max(nearDist, 1) from the apex.
  /// A field flagged as an aspect is a ratio to the other field's size.
  /// The near and far planes lie nearDist and farDist from the apex along
  /// -zAxis.
  Volume(const ZaGePoint3d& origin, const ZaGeVector3d& zAxis, const ZaGeVector3d& yAxis, const ZaGeVector3d& xAxis,
         double fovX, double fovY, bool fovXIsAspect, bool fovYIsAspect, bool nearClip, double nearDist,
         bool farClip, double farDist);
  Volume(const Volume& other);
  Volume& operator=(const Volume&) = delete;

  /// The whole box inside every enabled plane (`planar` has no effect).
  bool contains(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const override;
  /// The box not wholly outside any enabled plane; conservative near the
  /// pyramid's edges (`planar` has no effect).
  bool intersects(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const override;
  ZaSiShape* clone() const override { return new Volume(*this); }
  void transform(const ZaGeMatrix3d& m) override;

  /// The plane through three points, normal (p1 - p0) x (p2 - p0); false,
  /// the plane unchanged, when two of the points coincide.
  static bool planeFromTri(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGePoint3d& p2, PlaneImpl& plane);
  /// The corner taking b's coordinate where the normal is positive and a's
  /// elsewhere, tested against the plane: with a the box minimum the
  /// farthest corner along the normal (some of the box inside), with the
  /// two swapped the nearest (all of it inside).
  static bool aabbInsidePlane(const ZaGePoint3d& a, const ZaGePoint3d& b, const PlaneImpl& plane,
                              const ZaGeTol& tol);
  /// The width an angle covers at a distance, and back.
  static double fovToPlane(double fov, double distance);
  static double fovFromPlane(double size, double distance);

  unsigned planeCount() const { return m_count; }
  const PlaneImpl& plane(unsigned slot) const { return m_planes[slot]; }
  bool isPlaneEnabled(unsigned slot) const { return m_enabled[slot]; }

 private:
  unsigned m_count = 4;
  PlaneImpl m_planes[6];
  bool m_enabled[6] = {};
};

}  // namespace ZaSi
