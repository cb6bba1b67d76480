// The parameter rectangle of a surface: an interval in u and one in v.
#pragma once

#include "geometry/basics/ZaGeInterval.h"

class ZaGeExtents2d;
class ZaGePoint2d;

/// Two parameter intervals, u first, then v.
class ZaGeUvBox {
 public:
  ZaGeUvBox() = default;
  ZaGeUvBox(const ZaGeInterval& uInterval, const ZaGeInterval& vInterval) : u(uInterval), v(vInterval) {}

  /// u = [p1.x, p2.x], v = [p1.y, p2.y], bounded; tolerances kept, no reordering.
  ZaGeUvBox& set(const ZaGePoint2d& p1, const ZaGePoint2d& p2);
  /// Within every bounded side widened by that interval's tolerance.
  bool contains(double uParam, double vParam) const;
  bool contains(const ZaGePoint2d& uv) const;
  bool isBounded() const { return u.isBounded() && v.isBounded(); }
  /// The finite common part of both intervals (tolerances 1e-12); false, with
  /// `result` untouched, when either has none.
  bool finiteIntersectWith(const ZaGeUvBox& other, ZaGeUvBox& result) const;
  /// Both ends of u and of v equal within the intervals' tolerances.
  bool isEqualTo(const ZaGeUvBox& other) const;
  bool operator==(const ZaGeUvBox& other) const { return u == other.u && v == other.v; }
  bool operator!=(const ZaGeUvBox& other) const { return !(*this == other); }
  /// Unbounded sides become -1e100 or 1e100.
  operator ZaGeExtents2d() const;

  ZaGeInterval u;
  ZaGeInterval v;
};
