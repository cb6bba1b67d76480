// Cell transformations as block transforms, block scaling and the master
// unit scale of a model.
#include "DgnBlockTransforms.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbUnitsConversion.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/models/ZaDgModel.h"

namespace KV_DGN_IMPORT {

namespace dgnblocks {

/// The axes square to X, Y in the plane of X and Y, with the lengths given;
/// false for axes that span no plane.
bool squareAxes(ZaGeMatrix3d& matrix, double sx, double sy, double sz) {
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  matrix.getCoordSystem(origin, x, y, z);
  if (x.isZeroLength() || y.isZeroLength()) return false;
  x.normalize();
  y.normalize();
  z = x.crossProduct(y);
  if (z.isZeroLength()) return false;
  z.normalize();
  matrix.setCoordSystem(origin, x * sx, z.crossProduct(x) * sy, z * sz);
  return true;
}

}  // namespace dgnblocks

bool prepareMatrixToBlockTransform(ZaGeMatrix3d& matrix, bool uniform) {
  ZaGePoint3d origin;
  ZaGeVector3d x, y, z;
  matrix.getCoordSystem(origin, x, y, z);
  // No axis of no length passes, whatever the matrix tests say of it.
  if (x.isZeroLength() || y.isZeroLength()) return false;
  if (uniform && !matrix.isUniScaledOrtho()) {
    const double s = x.length();
    ZaGeMatrix3d squared = matrix;
    if (!dgnblocks::squareAxes(squared, s, s, s)) return false;
    matrix = squared;
  }
  if (matrix.isScaledOrtho()) return true;
  matrix.getCoordSystem(origin, x, y, z);
  const double sx = x.length(), sy = y.length(), sz = z.length();
  if (sx <= 1e-10 || sy <= 1e-10) return false;
  ZaGeMatrix3d squared = matrix;
  if (!dgnblocks::squareAxes(squared, sx, sy, sz)) return false;
  matrix = squared;
  return true;
}

void scaleBlockDefinition(ZaDbBlockTableRecord* block, double scale) {
  if (!block || std::fabs(scale - 1.0) <= 1e-10) return;
  const ZaGeMatrix3d scaling = ZaGeMatrix3d::scaling(scale);
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    try {
      if (ZaSmartPtr<ZaDbEntity> entity = it->entity(ZaDb::kForWrite, false)) entity->transformBy(scaling);
    } catch (...) {
      // One entity that cannot be scaled leaves the others scaled.
    }
  }
}

double getUnitConversionScale(const ZaDgModel* model, ZaDbDatabase* database) {
  if (!model || !database || database->getINSUNITS() == ZaDb::kUnitsUndefined) return 1.0;
  const Dgn8::MeasureUnit master = model->getMasterUnit();
  const double toMeters = zadbGetUnitsConversion(database->getINSUNITS(), ZaDb::kUnitsMeters);
  if (!(std::fabs(master.numerator) > 1e-10) || !(std::fabs(toMeters) > 1e-300) || !std::isfinite(toMeters))
    return 1.0;
  return master.denominator / master.numerator / toMeters;
}

}  // namespace KV_DGN_IMPORT
