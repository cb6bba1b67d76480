// Hatch fills drawn by the geometry simplifier: an evaluated fill hatch
// sent on as filled shell triangles or as numbered two-point dashes.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGeMatrix3d;
class ZaGeShellData;
class ZaGiConveyorContext;
class ZaGiConveyorGeometry;
class ZaGiFillHatch;
class ZaGiGeometrySimplifier;

/// Draws `shell` (moved by `pXform` when given) as an always-filled shell
/// with its edge visibilities, and marks the hatch's flags with 0x10. The
/// fill type of the simplifier's traits is restored afterwards.
void hatchShellProc(ZaGiGeometrySimplifier& simplifier, ZaGiFillHatch& hatch, ZaGeShellData shell,
                    const ZaGeMatrix3d* pXform);
/// Draws dash i (from 1) from starts[i - 1] to ends[i - 1] at z 0 as a
/// two-point polyline with selection marker i. Nothing is drawn without a
/// context.
void hatchPolylineProc(ZaGiConveyorGeometry& geometry, ZaGiConveyorContext* pContext,
                       const ZaArray<ZaGePoint2d>& starts, const ZaArray<ZaGePoint2d>& ends,
                       const ZaGeMatrix3d* pXform);
