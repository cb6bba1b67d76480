// The hatch's dash collector (from the geometry library) and the values an
// evaluation hands it.
#pragma once

#include <cstdint>

#include "runtime/gi/GiFill.h"
#include "runtime/base/ZaArray.h"
#include "geometry/hatch/ZaGeHatchDashCollector.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaGeExtents2d;
class ZaGeShellData;

/// The shortest drawn dash (a dot counts, 0) of the pattern lines; 0 when
/// no line has a drawn dash.
double zaDbHatchFindSmallerDash(const ZaArray<ZaHatchPatternLine>& lines);
/// The deviation below which the collector leaves dashes out: none (0)
/// when the drawing deviation is coarse against the boundary (above 0.005
/// of its diagonal); else the smaller of the deviation and the boundary's
/// smaller side, a tenth of that when it exceeds 1.
double zaDbHatchDashDeviation(double drawingDeviation, const ZaGeExtents2d& boundary);
