// Segment tests shared by the section's outline and line editing.
#pragma once

#include "geometry/basics/ZaGePoint3d.h"

namespace zadb_section_segments {
/// Whether the segments p0-p1 and q0-q1 come within the point tolerance
/// of each other.
bool segmentsMeet(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGePoint3d& q0, const ZaGePoint3d& q1);
/// Whether `p` lies on the segment a-b within the point tolerance.
bool onSegment(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b);
/// The point of the line through `a` in direction `d` closest to `p`.
ZaGePoint3d closestOnLine(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGeVector3d& d);
}  // namespace zadb_section_segments
