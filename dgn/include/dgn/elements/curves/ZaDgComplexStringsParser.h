// The chain of a complex string's or shape's members as one list of
// points: each member's points within a deviation, joined end to end (a
// member turned round where its far end meets the chain), joint points
// once; and any one point of an element, where drawing asks the view for
// its deviation.
#pragma once

#include <vector>

#include "dgn/elements/ZaDgElementIterator.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDgElement;

class ZaDgComplexStringsParser {
 public:
  using Points = std::vector<ZaGePoint3d>;

  /// One point of a line, line string, shape, curve, complex string or
  /// shape (the first of its members that has one), ellipse or arc (the
  /// centre); false for other kinds and for elements without vertices.
  bool findAnyPoint(const ZaDgElement* element, ZaGePoint3d& point) const;

  /// The members' points joined in iterator order: the first member's
  /// points start the chain, the second and later ones are joined to it;
  /// near-duplicates (closer than the smaller of the deviation and 1e-5)
  /// go at the end. True when a point came out. A member that does not
  /// open or is no graphic element throws ZaError.
  bool extractPoints(ZaDgElementIteratorPtr it, double deviation, double joinTolerance, Points& result,
                     bool ordered, bool childFlag) const;

  /// Joins the second member's points: ordered, the chain's last point goes
  /// when the member starts within `joinTolerance` of it; unordered, the
  /// chain and the member turn to meet at their closest ends.
  void addSecondElement(Points& chain, Points& points, bool ordered, double joinTolerance) const;
  /// Joins a later member's points: ordered as the second; unordered the
  /// member alone turns round when its last point is as close to the
  /// chain's end as its first.
  void addOtherElements(Points& chain, Points& points, bool ordered, double joinTolerance) const;

  /// The points of one member within `deviation`: a line's ends, the
  /// usable vertices of a multi-vertex element, the samples of a curve,
  /// ellipse or arc; false when it gives none.
  static bool memberPoints(const ZaDgElement* member, double deviation, Points& points);
};
