// The members of the 2D value types that mirror in a line: the reflection
// matrix and the reflected point.
#include <cmath>

#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGePoint2d.h"

// A line that is not parallel to the x axis is turned onto it about its
// crossing with the x axis, reflected there and turned back; a parallel line
// is moved onto the x axis instead.
ZaGeMatrix2d& ZaGeMatrix2d::setToMirroring(const ZaGeLine2d& line) {
  const ZaGeVector2d d = line.direction();
  if (!(d.length() > 0.5)) {
    GE_ERROR(eInvalidInput);
    return setToIdentity();
  }
  ZaGeMatrix2d flip;
  flip.entry[1][1] = -1.0;
  if (std::fabs(d.y) > 1e-10) {
    ZaGePoint2d onXAxis = ZaGePoint2d::kOrigin;
    line.intersectWith(ZaGeLine2d::kXAxis, onXAxis, ZaGeContext::gTol);
    const ZaGeMatrix2d turn = rotation(-std::atan2(d.y, d.x), onXAxis);
    return *this = turn.inverse() * flip * turn;
  }
  const ZaGeVector2d shift = line.pointOnLine().asVector();
  return *this = translation(shift) * flip * translation(-shift);
}

ZaGeMatrix2d ZaGeMatrix2d::mirroring(const ZaGeLine2d& line) { return ZaGeMatrix2d().setToMirroring(line); }

// The foot of the perpendicular is the crossing of the line with its
// perpendicular through this point.
ZaGePoint2d& ZaGePoint2d::mirror(const ZaGeLine2d& line) {
  const auto& impl = static_cast<const ZaGeLinearEnt2dImpl&>(*ZaGeEntity2dImpl::getImpl(&line));
  ZaGeLine2dImpl perp;
  impl.getPerpLine(*this, perp);
  ZaGePoint2d foot;
  if (!impl.intersectWith(perp, foot, ZaGeContext::gTol)) {
    GE_ERROR(eInvalidInput);
    return *this;
  }
  return *this += (foot - *this) * 2.0;
}
