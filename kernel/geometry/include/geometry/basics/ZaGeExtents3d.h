// Axis-aligned 3D bounding boxes with an explicit empty ("invalid") state.
#pragma once

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaGeExtents2d;
class ZaGeMatrix3d;

/// A 3D box from a minimum to a maximum corner. Valid when max >= min on
/// every axis; the default box and kInvalid are (1e20, 1e20, 1e20) to
/// (-1e20, -1e20, -1e20). No operation raises errors.
class ZaGeExtents3d {
 public:
  /// Which two axes become the 2D axes: bits 0-1 hold the index of the axis
  /// that becomes x, bits 2-3 the one that becomes y.
  enum Convert2dPlane { kXYPlane = 4, kXZPlane = 8, kYZPlane = 9 };

  /// Result of intersectWith.
  enum ExtentsOverlap {
    kOverlapEmpty = 0,
    kOverlapDisjoint = 1,
    kOverlapContainsOther = 2,
    kOverlapInsideOther = 3,
    kOverlapPartial = 4
  };

  constexpr ZaGeExtents3d() = default;
  constexpr ZaGeExtents3d(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt) : m_min(minPt), m_max(maxPt) {}

  static const ZaGeExtents3d kInvalid;

  const ZaGePoint3d& minPoint() const { return m_min; }
  const ZaGePoint3d& maxPoint() const { return m_max; }
  /// Stores the corners unchanged.
  ZaGeExtents3d& set(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt);
  /// Per axis the smaller coordinate to the minimum, the larger to the maximum.
  ZaGeExtents3d& comparingSet(const ZaGePoint3d& p1, const ZaGePoint3d& p2);
  bool isValidExtents() const { return m_max.x >= m_min.x && m_max.y >= m_min.y && m_max.z >= m_min.z; }
  ZaGePoint3d center() const { return m_min + (m_max - m_min) / 2.0; }
  ZaGeVector3d diagonal() const { return m_max - m_min; }

  /// Grows a valid box to include `p`; an invalid box becomes the point.
  ZaGeExtents3d& addPoint(const ZaGePoint3d& p);
  /// Merges the bounding box of `points`; an empty array changes nothing.
  ZaGeExtents3d& addPoints(const ZaGePoint3dArray& points);
  /// A valid box takes in a valid `other`; an invalid box becomes a copy.
  ZaGeExtents3d& addExt(const ZaGeExtents3d& other);
  /// Adds both corners moved by `v`; an invalid box stays unchanged.
  ZaGeExtents3d& expandBy(const ZaGeVector3d& v);
  bool contains(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool contains(const ZaGeExtents3d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isDisjoint(const ZaGeExtents3d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The Euclidean gap between the boxes exceeds tol.equalPoint.
  bool isDisjointEuclidean(const ZaGeExtents3d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The point lies within `range` of the box.
  bool isWithinRange(const ZaGePoint3d& p, double range) const;
  /// With `result`: the common box and kOverlapPartial, or kOverlapEmpty.
  /// Without: the relation of the two boxes within gTol.equalPoint.
  ExtentsOverlap intersectWith(const ZaGeExtents3d& other, ZaGeExtents3d* result = nullptr) const;
  double distanceTo(const ZaGePoint3d& p) const;
  double distanceTo(const ZaGeExtents3d& other) const;
  /// Two invalid boxes are equal; otherwise both corners within tol.
  bool isEqualTo(const ZaGeExtents3d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The box enclosing the image of this box (the parallelepiped of the
  /// three edge images); an invalid box stays unchanged.
  ZaGeExtents3d& transformBy(const ZaGeMatrix3d& m);
  /// The two axes named by `plane` of this box into `ext2d`.
  void convert2d(ZaGeExtents2d& ext2d, Convert2dPlane plane = kXYPlane) const;
  /// Both corners (0, 0, 0), then the axes named by `plane` from `ext2d`.
  ZaGeExtents3d& setFrom2d(const ZaGeExtents2d& ext2d, Convert2dPlane plane = kXYPlane);

 private:
  ZaGePoint3d m_min{1e20, 1e20, 1e20};
  ZaGePoint3d m_max{-1e20, -1e20, -1e20};
};

inline constexpr ZaGeExtents3d ZaGeExtents3d::kInvalid{};
