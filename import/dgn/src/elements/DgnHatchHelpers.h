// What the hatches of filled and patterned DGN elements are built from: the
// boundary entities already imported (their loops, normal and a point)
// and the DGN element (the hatch's elevation and the base point of its
// pattern lines).
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "entities/hatch/ZaDbHatch.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaArray.h"

class ZaDgElement;

namespace KV_DGN_IMPORT {

/// A new hatch (in no block) over the boundary entities: normal +Z for a
/// 2D boundary; else `normal` (or the boundary's own) with the elevation
/// of a boundary point; one external loop of all of them tied to them, or
/// one loop per entity when `separateLoops`. Null without ids.
ZaSmartPtr<ZaDbHatch> createHatchEntity(const ZaArray<ZaDbObjectId>& ids, bool separateLoops, bool is3d,
                                        const ZaGeVector3d& normal);
/// The normal of the first boundary circle, ellipse, arc, lightweight
/// polyline or hatch; a normal along Z becomes +Z unless `keepDirection`.
/// False (and `normal` as it was) when none has one.
bool getLoopNormal(const ZaArray<ZaDbObjectId>& ids, ZaGeVector3d& normal, bool keepDirection);
/// The start point of the first boundary curve that gives one; the origin
/// otherwise. An object that is no entity throws ZaError_NotThatKindOfClass.
ZaGePoint3d getHatchPoint(const ZaArray<ZaDbObjectId>& ids);
/// The start point of a 3D DGN curve; eInvalidInput for anything else.
ZaResult getAnyPoint(const ZaDgElement* element, ZaGePoint3d& point);
/// The hatch's elevation from a point of the element, signed along the
/// hatch normal; the hatch as it was without a plane or a point.
void setHatchElevation(ZaDbHatch* hatch, const ZaDgElement* element);
/// The base point of an element's pattern lines: the lower corner of a
/// cell's or complex shape's extents, a shape's first vertex, an
/// ellipse's origin; the origin otherwise.
ZaGePoint3d getHatchSeedPointBase(const ZaDgElement* element);

}  // namespace KV_DGN_IMPORT
