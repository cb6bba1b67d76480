// Boundaries that encode several loops in one contour: splitting them at
// edges walked once in each direction, and joining loops back into one
// contour by such bridges.
#pragma once

#include <vector>

#include "geometry/basics/ZaGePoint2d.h"

namespace ZaGiClipLoops {

using Loop = std::vector<ZaGePoint2d>;

/// Cuts `loop` apart at every edge that a later edge walks back (a spike
/// is removed, a bridge separates two loops), in time about linear in the
/// number of points. Loops left with fewer than three points are dropped
/// once something was split.
std::vector<Loop> uncombine(const Loop& loop, double tol);

/// Joins every loop to another by a bridge between the nearest pair of
/// vertices that see each other, until one loop is left. Answers false
/// when some loop found no bridge (the loops merged so far stay merged),
/// also when the search ran out of its work budget: hostile boundaries of
/// many loops are left partly joined in bounded time.
bool combine(std::vector<Loop>& loops, double tol);

/// Whether loop `index` lies inside an odd number of the other loops.
bool isHole(const std::vector<Loop>& loops, std::size_t index);

/// `isHole` for every loop at once, each loop tried only against the loops
/// whose box holds its probe point.
std::vector<bool> holes(const std::vector<Loop>& loops);

/// The area of a loop, positive when it turns counter-clockwise.
double signedArea(const Loop& loop);

/// The unsigned area of a loop.
double area(const Loop& loop);

}  // namespace ZaGiClipLoops
