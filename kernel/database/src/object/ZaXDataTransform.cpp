// Extended-data values that move with their object.
#include <cmath>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXData.h"

namespace {
/// The uniform factor and the axis turn of a transform.
struct TransformParts {
  // The cube root of the product of the three axis lengths, so lengths 2, 2 and 2 give 8 and then
  // 2.
  double scale = 1.0;
  // Set when an axis, brought to unit length, differs from its world axis. A mirrored axis counts
  // too.
  bool rotates = false;
};

TransformParts partsOf(const ZaGeMatrix3d& m) {
  ZaGePoint3d origin;
  ZaGeVector3d axes[3];
  m.getCoordSystem(origin, axes[0], axes[1], axes[2]);
  const ZaGeVector3d units[3] = {ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis};
  TransformParts parts;
  double product = 1.0;
  for (int i = 0; i < 3; ++i) {
    double length = axes[i].length();
    product *= length;
    // Taking out the length keeps plain scaling from counting as a turn. A near-zero axis is left
    // alone to avoid dividing by zero.
    if (length > ZaGeContext::gTol.equalVector()) axes[i] *= 1.0 / length;
    if (!axes[i].isEqualTo(units[i])) parts.rotates = true;
  }
  parts.scale = std::cbrt(product);
  if (m.det() < -1e-10) parts.scale = -parts.scale;
  return parts;
}

void transformValue(ZaXDataIterator& it, const ZaGeMatrix3d& m, const TransformParts& parts) {
  int code = it.curRestype();
  ZaGePoint3d p;
  switch (code) {
    case 1011:
      it.getPoint3d(p);
      return it.setPoint3d(code, m * p);
    case 1012:
    case 1013:
      // A plain scaling by 2 doubles a 1012 displacement but leaves a 1013 direction as it was.
      // Both go through as vectors, so translation does not touch them.
      if (code == 1013 && !parts.rotates) return;
      it.getPoint3d(p);
      return it.setPoint3d(code, (m * p.asVector()).asPoint());
    case 1041:
    case 1042:
      return it.setDouble(code, it.getDouble() * parts.scale);
    default:
      return;
  }
}
}  // namespace

void zaXDataTransformBy(ZaXData* holder, const ZaGeMatrix3d& m) {
  if (!holder) return;
  TransformParts parts = partsOf(m);
  unsigned pos = ZaXData::firstItemPos();
  ZaXData::Item item;
  while (holder->nextItem(pos, item)) {
    ZaSmartPtr<ZaXDataIterator> it = item.getReadIterator(false);
    for (; !it->atEndOfApp(); it->next()) {
      // An item without a kind has no known size to step over, so the rest of this application's
      // data is left as it is.
      if (ZaDxfCode::_getType(it->curRestype()) == ZaDxfCode::kKindNone) break;
      transformValue(*it, m, parts);
    }
  }
}
