// What the fill of a closed DGN element (an ellipse, a shape, a complex
// shape) becomes beside the entity of its boundary: a solid hatch in the
// fill colour, a wipeout for the background colour, or a gradient hatch.
#pragma once

#include "database/entity/ZaDbEntity.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/hatch/ZaDbHatch.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaArray.h"

class ZaDbBlockTableRecord;
class ZaDgElement;

namespace KV_DGN_IMPORT {

/// Appends the boundary entity (not yet in a block) with the properties of
/// `base` together with the element's fill. A fill colour (when the view
/// shows fills) is a solid hatch in that colour, or a gradient (when it
/// shows patterns) a gradient hatch in the element's colour; either goes
/// in before the boundary, so the outline draws over it, and is tied to
/// it. The background fill colour 255 makes a wipeout of the sampled
/// boundary in place of the boundary entity (a solid hatch when the
/// boundary gives no points). A hatch that fails to build is erased; the
/// boundary stays.
void importClosedElementFill(const ZaDgElement* element, const ZaDgElement* base, ZaDbEntity* boundary,
                             ZaDbBlockTableRecord* block);
/// The drawing colour of the element's fill colour index (the level's
/// override colour when the view shows level symbology); false when the
/// element has no fill colour.
bool importFillColor(const ZaDgElement* element, ZaCmColor& color);
/// Makes the hatch the DGN gradient: its predefined name by type and
/// invert flag, its angle, and the colours of the first and last key (a
/// one-colour gradient against the grey of the white intensity below two
/// keys; the hatch's own colour without any).
void importGradient(ZaDbHatch* hatch, const ZaDgGradientFill& gradient);
/// The chord tolerance of a curve's sampling: its extents' diagonal over
/// 3000 (0 without extents).
double calculateCurveTolerance(const ZaDbCurve& curve);
/// The curve sampled over its whole interval within that tolerance; no
/// points for a null entity or one that is not a curve.
ZaArray<ZaGePoint3d> getWipeoutBoundary(const ZaDbEntity* entity);

}  // namespace KV_DGN_IMPORT
