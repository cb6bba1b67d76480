// Transforming the hatch: the plane moves with the matrix, the loops, seed
// points and pattern lines follow in plane coordinates.
#include <cmath>

#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "hatch/ZaDbHatchShared.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace ZaDbHatchTransformDetail {
ZaGeMatrix3d planeMatrix(const ZaGeVector3d& normal, double elevation) {
  return ZaGeMatrix3d::planeToWorld(normal) * ZaGeMatrix3d::translation(ZaGeVector3d(0.0, 0.0, elevation));
}

void transformLoop(ZaDbHatchImpl::Loop& loop, const ZaGeMatrix2d& m) {
  if (ZaGeSegmentChain2d* chain = loop.chain()) {
    for (ZaGePoint2d& p : chain->vertices()) p.transformBy(m);
    // A mirroring matrix reverses the sense of every arc, so the bulge signs flip: a half circle
    // with bulge 1 becomes -1. Without the flip arcs would bow to the wrong side.
    if (m.det() < 0.0)
      for (double& b : chain->bulges()) b = -b;
    return;
  }
  if (const ZaArray<ZaGeCurve2d*>* edges = loop.edges())
    for (ZaGeCurve2d* c : *edges)
      if (c) c->transformBy(m);
}

// The base point moves as a point, while offset and direction are vectors and ignore the
// translation. The direction starts at unit length, so its transformed length is the scale along
// the line: under a uniform scale of 2 a dash of 3 becomes 6.
void transformLine(ZaHatchPatternLine& line, const ZaGeMatrix2d& m) {
  ZaGePoint2d base(line.m_basePoint.x, line.m_basePoint.y);
  ZaGeVector2d offset(line.m_patternOffset.x, line.m_patternOffset.y);
  ZaGeVector2d dir(std::cos(line.m_dLineAngle), std::sin(line.m_dLineAngle));
  base.transformBy(m);
  offset.transformBy(m);
  dir.transformBy(m);
  line.m_basePoint = {base.x, base.y};
  line.m_patternOffset = {offset.x, offset.y};
  line.m_dLineAngle = std::atan2(dir.y, dir.x);
  for (double& d : line.m_dashes) d *= dir.length();
}
}  // namespace ZaDbHatchTransformDetail

using namespace ZaDbHatchTransformDetail;

ZaResult ZaDbHatch::subTransformBy(const ZaGeMatrix3d& xform) {
  assertWriteEnabled();
  ZaDbHatchImpl* h = hatchImpl();
  ZaGeVector3d normal = h->m_normal;
  normal.transformBy(xform);
  // A collapsed normal leaves no plane to work in. The test comes before any member is changed, so
  // the hatch is intact on this error.
  if (normal.length() <= ZaGeContext::gTol.equalVector()) return eCannotScaleNonUniformly;
  normal.normalize();
  // Read from right to left: old plane to world, the transformation, world to new plane. It needs
  // the old normal and elevation, so it must be built before both are overwritten.
  const ZaGeMatrix3d full = ZaGeMatrix3d::worldToPlane(normal) * xform * planeMatrix(h->m_normal, h->m_elevation);
  ZaGeMatrix2d m;
  // Plane points have z = 0, so the third column adds nothing and the fourth supplies the 2D
  // translation.
  m.entry[0][0] = full[0][0];
  m.entry[0][1] = full[0][1];
  m.entry[0][2] = full[0][3];
  m.entry[1][0] = full[1][0];
  m.entry[1][1] = full[1][1];
  m.entry[1][2] = full[1][3];
  h->m_normal = normal;
  // This is the height of the old plane's origin over the new plane: elevation 2 moved by 5 along
  // a Z normal gives 7.
  h->m_elevation = full[2][3];
  for (ZaDbHatchImpl::Loop& loop : h->m_loops) transformLoop(loop, m);
  for (ZaGePoint2d& p : h->m_seedPoints) p.transformBy(m);
  for (ZaHatchPatternLine& line : h->m_patternLines) transformLine(line, m);
  // Pattern scale and angle follow the image of the plane's X axis: doubling with a quarter turn
  // doubles the scale and adds pi/2.
  ZaGeVector2d x = ZaGeVector2d::kXAxis;
  x.transformBy(m);
  h->m_patternScale *= x.length();
  h->m_patternAngle += std::atan2(x.y, x.x);
  if (h->m_associative && database()) setAssociative(false);
  h->clearStrokeCache();
  xDataTransformBy(xform);
  return eOk;
}
