// Axis-aligned 2D bounding boxes with an explicit empty ("invalid") state.
#pragma once

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGeMatrix2d;

/// A 2D box from a minimum to a maximum corner. Valid when max >= min on
/// both axes; the default box and kInvalid are (1e20, 1e20) to (-1e20, -1e20).
/// No operation raises errors.
class ZaGeExtents2d {
 public:
  /// Result of intersectWith; the same values as ZaGeExtents3d::ExtentsOverlap.
  enum ExtentsOverlap {
    kOverlapEmpty = 0,
    kOverlapDisjoint = 1,
    kOverlapContainsOther = 2,
    kOverlapInsideOther = 3,
    kOverlapPartial = 4
  };

  constexpr ZaGeExtents2d() = default;
  constexpr ZaGeExtents2d(const ZaGePoint2d& minPt, const ZaGePoint2d& maxPt) : m_min(minPt), m_max(maxPt) {}

  static const ZaGeExtents2d kInvalid;

  const ZaGePoint2d& minPoint() const { return m_min; }
  const ZaGePoint2d& maxPoint() const { return m_max; }
  /// Stores the corners unchanged.
  ZaGeExtents2d& set(const ZaGePoint2d& minPt, const ZaGePoint2d& maxPt);
  bool isValidExtents() const { return m_max.x >= m_min.x && m_max.y >= m_min.y; }
  ZaGePoint2d center() const { return m_min + (m_max - m_min) / 2.0; }

  /// Grows a valid box to include `p`; an invalid box becomes the point.
  ZaGeExtents2d& addPoint(const ZaGePoint2d& p);
  ZaGeExtents2d& addPoints(const ZaGePoint2dArray& points);
  /// Adds the corners of a valid `other`; an invalid one changes nothing.
  ZaGeExtents2d& addExt(const ZaGeExtents2d& other);
  /// Adds both corners moved by `v`; an invalid box stays unchanged.
  ZaGeExtents2d& expandBy(const ZaGeVector2d& v);
  bool contains(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool contains(const ZaGeExtents2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isDisjoint(const ZaGeExtents2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// With `result`: the common box and kOverlapPartial, or kOverlapEmpty.
  /// Without: the relation of the two boxes within gTol.equalPoint.
  ExtentsOverlap intersectWith(const ZaGeExtents2d& other, ZaGeExtents2d* result = nullptr) const;
  /// Two invalid boxes are equal; otherwise both corners within tol.
  bool isEqualTo(const ZaGeExtents2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The box enclosing the image of this box; an invalid box stays unchanged.
  ZaGeExtents2d& transformBy(const ZaGeMatrix2d& m);

 private:
  ZaGePoint2d m_min{1e20, 1e20};
  ZaGePoint2d m_max{-1e20, -1e20};
};

inline constexpr ZaGeExtents2d ZaGeExtents2d::kInvalid{};
