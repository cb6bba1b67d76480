// The clip contours of a paper-space viewport: those of its
// non-rectangular clip entity, else its rectangle.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDbViewport;

/// Fills `counts` (vertices per contour) and `points` (all contours one
/// after another, paper space) with the contours of the viewport's clip
/// entity when its non-rectangular clip is on and the entity gives any;
/// else with its rectangle: lower left, upper left, upper right, lower
/// right. Always true.
bool zadbExtractViewportClippingBoundary(const ZaDbViewport* viewport, ZaArray<int>& counts,
                                         ZaArray<ZaGePoint3d>& points);
