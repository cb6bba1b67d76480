// Ellipses and arcs of 3D models brought into 2D: their projection onto
// the XY plane, an ellipse or arc where it has two axes, else the line
// (or point) the projection is.
#include <cmath>

#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr double kTurn = 2 * 3.141592653589793;

ZaGeEllipArc3d zadgProjected(const ZaGeEllipArc3d& g) {
  ZaGeEllipArc3d p(g);
  p.transformBy(ZaGeMatrix3d::projection(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis), ZaGeVector3d::kZAxis));
  return p;
}

bool zadgHasTwoAxes(const ZaGeEllipArc3d& p, double least, double tol) {
  const double big = std::fabs(p.majorRadius()), small = std::fabs(p.minorRadius());
  return big > least && small > least && big <= 1e25 && small <= 1e25 &&
         !p.majorAxis().isParallelTo(p.minorAxis(), ZaGeTol(tol, tol));
}

/// The direction of the projected primary axis as the negated
/// counterclockwise angle from it to +X, in (−2π, 0].
double zadgPlanarAngle(const ZaGeEllipArc3d& p) {
  ZaGeVector3d axis = std::fabs(p.majorRadius()) > 1e-10 ? p.majorAxis() : p.minorAxis();
  double theta = std::atan2(axis.y, axis.x);
  if (std::fabs(p.majorRadius()) <= 1e-10) theta -= kTurn / 4;
  double toX = std::fmod(kTurn - theta, kTurn);
  if (toX < 0) toX += kTurn;
  if (toX >= kTurn) toX -= kTurn;
  return -toX;
}

/// The line of a projection without two axes over the box corners, or
/// the point of the centre.
ZaDgElementPtr zadgProjectedLine(const ZaDgCurveElement3d& source, const ZaGeEllipArc3d& projected,
                                 const ZaGeExtents3d& box, const ZaGePoint3d& origin) {
  ZaSmartPtr<ZaDgLine2d> line = ZaDgLine2d::createObject();
  if (line.isNull()) throw ZaError(eNotInitializedYet);
  const CDGDispHeader& own = source.general()->getElementHeader();
  CDGDispHeader& h = line->general()->getElementHeader();
  h.SetColor(own.GetColor());
  h.SetLineWeight(own.GetLineWeight());
  h.SetLineStyle(own.GetLineStyle());
  h.SetElementLevelID(own.header().level);
  h.SetProperties(std::uint16_t((h.GetProperties() & ~Dgn8::kPropClassMask) | own.GetClass()));
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint(), centre(origin.x, origin.y, 0.0);
  ZaGePoint3d s = centre, e = centre;
  const double big = std::fabs(projected.majorRadius()), small = std::fabs(projected.minorRadius());
  const ZaGeVector3d* axis = nullptr;
  const ZaGeVector3d major = projected.majorAxis(), minor = projected.minorAxis();
  if (big > 1e-10 && big < 1e25) axis = &major;
  else if (small > 1e-10 && small < 1e25) axis = &minor;
  if (lo.distanceTo(hi) > 1e-10 && axis) {
    ZaGeVector3d v(hi.x - origin.x, hi.y - origin.y, 0.0);
    if (v.length() <= 1e-10) v.set(lo.x - origin.x, lo.y - origin.y, 0.0);
    const bool along = axis->isParallelTo(v);
    s.set(hi.x, along ? hi.y : lo.y, 0.0);
    e.set(lo.x, along ? lo.y : hi.y, 0.0);
  }
  line->setStartPoint(s);
  line->setEndPoint(e);
  // The linkages but the pattern, thickness and fill colour ones.
  for (const auto& [id, item] : source.impl()->linkages().items()) {
    if (id == 0x7D28 || id == 0x56D4) continue;
    if (id == 0x0041 && item.data.length() >= 6 && zadgLoad16(item.data.getPtr() + 4) == 8) continue;
    line->impl()->linkages().addItem(item.data.getPtr(), item.data.length());
  }
  line->impl()->updateLinkageBasedData(0x0041, true);
  ZaArray<ZaRxObjectPtr> xAttributes;
  source.getXAttributes(xAttributes);
  if (const ZaDgXAttributeSet* set = source.impl()->xAttributeSet())
    for (std::uint32_t i = 0; i < xAttributes.length(); ++i)
      line->addXAttribute(set->blocks()[i].m_handlerId, xAttributes[i]);
  return ZaDgElementPtr(line.get());
}

ZaGeExtents3d zadgBox(const ZaGeEllipArc3d& g) {
  ZaGeInterval range;
  g.getInterval(range);
  return static_cast<const ZaGeCurve3d&>(g).getGeomExtents(range);
}
}  // namespace

ZaDgElementPtr zadgEllipseTo2d(const ZaDgEllipse3d& ellipse) {
  const ZaGeEllipArc3d projected = zadgProjected(ellipse.getEllipArc());
  const ZaGePoint3d origin = ellipse.getOrigin();
  if (!zadgHasTwoAxes(projected, 1e-10, 1e-6)) return zadgProjectedLine(ellipse, projected, zadgBox(projected), origin);
  ZaGeEllipArc3d flat(projected);
  flat.orthogonalizeAxes();
  ZaDgElementPtr made = zadgConvertDimension(&ellipse, ZaDgEllipse2d::desc(), ZaDg::kTo2dFiler);
  auto* target = static_cast<ZaDgEllipse2d*>(made.get());
  ZaDgConicPlacement<2>& c = target->ellipse()->m_placement;
  c.primary = flat.majorRadius();
  c.secondary = flat.minorRadius();
  c.angle = zadgPlanarAngle(flat);
  return made;
}

ZaDgElementPtr zadgArcTo2d(const ZaDgArc3d& arc) {
  const ZaGeEllipArc3d geometry = arc.getEllipArc();
  const ZaGeEllipArc3d projected = zadgProjected(geometry);
  const ZaGePoint3d origin = arc.getOrigin();
  if (!zadgHasTwoAxes(projected, 1e-5, 1e-5)) return zadgProjectedLine(arc, projected, zadgBox(geometry), origin);
  ZaGeEllipArc3d flat(projected);
  flat.orthogonalizeAxes();
  double start = flat.startAng(), sweep = flat.endAng() - flat.startAng();
  if (flat.normal().z < 0) {
    start = -start;
    sweep = -std::fabs(arc.getSweepAngle());
  }
  // Into [0, 2π) in one step: a file's angle may be far out of any turn.
  start = std::fmod(start, kTurn);
  if (start < 0) start += kTurn;
  if (start >= kTurn) start -= kTurn;
  if (std::fabs(start) <= 1e-10 && sweep < 0) start += kTurn;
  ZaDgElementPtr made = zadgConvertDimension(&arc, ZaDgArc2d::desc(), ZaDg::kTo2dFiler);
  EArc2D* target = static_cast<ZaDgArc2d*>(made.get())->arc();
  target->m_placement.primary = flat.majorRadius();
  target->m_placement.secondary = flat.minorRadius();
  target->m_placement.angle = zadgPlanarAngle(flat);
  target->m_start = start;
  target->m_sweep = sweep;
  return made;
}
