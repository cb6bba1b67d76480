// What cell, shared cell and block imports share: a cell transformation
// made acceptable as a block reference transform, a block definition
// scaled as a whole, and the scale from a model's master units to the
// drawing's insertion units.
#pragma once

#include "geometry/basics/ZaGeMatrix3d.h"

class ZaDbBlockTableRecord;
class ZaDbDatabase;
class ZaDgModel;

namespace KV_DGN_IMPORT {

/// True when the matrix is, or is made, a scaled orthogonal one: its Y and
/// Z axes are put square to X (Y in the plane of X and Y) and keep their
/// lengths, or, with `uniform`, all take the length of X when the matrix
/// is not uniformly scaled already. False, the matrix as it was, for an X
/// or Y axis of no length or X and Y along one line.
bool prepareMatrixToBlockTransform(ZaGeMatrix3d& matrix, bool uniform);
/// Scales every entity of the block about the origin (nothing for a null
/// block or a scale of 1); an entity that refuses is passed over.
void scaleBlockDefinition(ZaDbBlockTableRecord* block, double scale);
/// Drawing units per master unit of the model: 1 without a model or with
/// unitless insertion units.
double getUnitConversionScale(const ZaDgModel* model, ZaDbDatabase* database);

}  // namespace KV_DGN_IMPORT
