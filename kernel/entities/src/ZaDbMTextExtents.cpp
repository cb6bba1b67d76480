// MText bounding points and geometric extents: the text box placed by the
// attachment around the location, from the laid-out or defined sizes.
#include <cmath>

#include "ZaDbMText.h"
#include "ZaDbMTextLayout.h"
#include "ZaGeExtents3d.h"

namespace ZaDbMTextExtentsDetail {
constexpr double kTol = 1e-10;
bool isZero(double v) { return std::fabs(v) <= kTol; }

/// Width and height of the box: vertical text swaps the roles of the
/// defined width and height; horizontal text takes the defined height
/// when there is one, and the laid-out width when no width is defined or
/// the text ran into columns.
void boxSize(const ZaMTextRendererData& r, double ownHeight, double& w, double& h) {
  if (r.vertical) {
    if (isZero(r.definedWidth)) w = std::max(r.actualWidth, r.definedHeight), h = r.actualHeight;
    else w = isZero(r.definedHeight) ? r.actualWidth : r.definedHeight, h = r.definedWidth;
    return;
  }
  if (isZero(r.definedWidth)) h = std::max(r.actualHeight, r.definedHeight);
  else h = isZero(r.definedHeight) ? r.actualHeight : r.definedHeight;
  if (isZero(h)) h = ownHeight;
  w = r.definedWidth;
  if (isZero(w) || r.lastColumn > 1) w = r.actualWidth;
}
}  // namespace ZaDbMTextExtentsDetail

void ZaDbMTextImpl::calcBoundingPoints(double w, double h, const ZaMTextRendererData& r, ZaGePoint3d* points) {
  const int a = r.attachment >= 2 && r.attachment <= 9 ? r.attachment : 1;
  const double left = -w * ((a - 1) % 3) / 2.0;
  const double top = h * ((a - 1) / 3) / 2.0;
  const ZaGePoint3d& p = r.location;
  points[0].set(p.x + left, p.y + top, p.z);
  points[1].set(p.x + left + w, p.y + top, p.z);
  points[2].set(p.x + left, p.y + top - h, p.z);
  points[3].set(p.x + left + w, p.y + top - h, p.z);
}

void ZaDbMTextImpl::getBoundingPoints(ZaGePoint3d* points, const ZaMTextRendererData& r) const {
  double w = 0.0, h = 0.0;
  ZaDbMTextExtentsDetail::boxSize(r, renderData.textHeight, w, h);
  calcBoundingPoints(w, h, r, points);
}

ZaResult ZaDbMText::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  ZaDbMTextImpl* r = mtextImpl();
  r->makeFragments(database());
  const ZaMTextRendererData& d = r->renderData;
  ZaGePoint3d points[4];
  r->getBoundingPoints(points, d);
  ZaGeVector3d x, y, z;
  d.getUnitVectors(x, y, z);
  extents = ZaGeExtents3d();
  for (const ZaGePoint3d& p : points) {
    const ZaGeVector3d v = p - d.location;
    extents.addPoint(d.location + x * v.x + y * v.y + z * v.z);
  }
  return eOk;
}
