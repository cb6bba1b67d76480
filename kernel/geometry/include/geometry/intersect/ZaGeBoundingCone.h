// A circular cone of directions around an axis: the bound of the tangents,
// normals or chords of a piece of geometry that subdivision searches use to
// prove that a piece cannot turn back on itself or meet another piece
// tangentially.
#pragma once

#include "geometry/basics/ZaGeArrayView.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGePoint3d;

/// A plain value: axis `direction`, sine and cosine of the half opening
/// angle. Full (every direction) when the cosine is at most -1 (the
/// default); reset (no direction yet, all zero) after `reset`; convex when
/// the half angle is below pi/2. Every test answers true for a full cone.
class ZaGeBoundingCone {
 public:
  ZaGeBoundingCone() = default;
  ZaGeBoundingCone(const ZaGeVector3d& direction, double cosHalf, double sinHalf)
      : m_direction(direction), m_sin(sinHalf), m_cos(cosHalf) {}
  void set(const ZaGeVector3d& direction, double cosHalf, double sinHalf);

  const ZaGeVector3d& direction() const { return m_direction; }
  double halfAngleSin() const { return m_sin; }
  double halfAngleCos() const { return m_cos; }
  double halfAngle() const;

  void reset();
  /// The cone of the one direction of v; reset when v is shorter than tol.
  void assign(const ZaGeVector3d& v, double tol);
  void assign(const ZaGeVector3d& v, double angle, double tol);
  /// Widens the cone to the smallest one holding it and v's direction.
  void add(const ZaGeVector3d& v, double tol);

  bool contains(const ZaGeVector3d& v, double tol) const;
  bool containsOrthogonal(const ZaGeVector3d& v, double tol) const;
  bool containsCollinear(const ZaGeVector3d& v, double tol) const;
  bool hasOrthogonalTo(const ZaGeBoundingCone& other, double tol) const;
  bool hasCommonWith(const ZaGeBoundingCone& other, double tol) const;
  bool hasCollinearTo(const ZaGeBoundingCone& other, double tol) const;

  bool isFull() const { return m_cos <= -1.0; }
  bool isConvex() const { return m_cos > 0.0; }
  ZaGeBoundingCone getReversed() const { return ZaGeBoundingCone(-m_direction, m_cos, m_sin); }
  /// A cone holding every cross product of a direction of this cone with
  /// one of the other.
  ZaGeBoundingCone cross(const ZaGeBoundingCone& other, double tol) const;

  /// The cone of the vectors (reset when there are none).
  ZaGeBoundingCone& boundOf(ZaGeArrayView<const ZaGeVector3d> vectors, double tol);
  /// The cone of the chords between consecutive points; with `skipEqual`
  /// the chords of points equal within tol are left out.
  ZaGeBoundingCone& boundOf(ZaGeArrayView<const ZaGePoint3d> points, double tol, bool skipEqual);

 private:
  void makeFull();
  void widen(const ZaGeVector3d& u, double dot, double sinA, double s1, double s2, double tol);

  ZaGeVector3d m_direction;
  double m_sin = 0.0;
  double m_cos = -1.0;
};
