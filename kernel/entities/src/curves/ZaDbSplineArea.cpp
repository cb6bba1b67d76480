// The spline's area, its query extension and splines made from geometry
// curves after a pattern spline.
#include <algorithm>
#include <memory>

#include "common/ZaDbEntRx.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbSpline.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

// Area queries go first to an extension object attached to the spline, and without one to the
// NURBS curve's own area calculation under a tolerance scaled to its size. The creation path
// converts a geometry curve to an entity, insists that it is a spline, and then dresses it with
// the pattern's properties and type.
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbSplinePE, ZaRxObject, ZaDbFileLiterals::kSplinePEClassName)

ZaResult ZaDbSpline::getArea(double& area) const {
  assertReadEnabled();
  if (ZaDbSplinePE::desc())
    if (ZaSmartPtr<ZaDbSplinePE> pe = ZaDbSplinePE::cast(this)) return pe->getArea(this, area);
  const ZaGeNurbCurve3d& c = splineImpl()->m_curve;
  ZaGeExtents3d box;
  for (int i = 0; i < c.numControlPoints(); ++i) box.addPoint(c.controlPointAt(i));
  const double diagonal = c.numControlPoints() ? box.maxPoint().distanceTo(box.minPoint()) : 0.0;
  // The tolerance follows the control points' box: a diagonal of 50 gives 0.005, while a missing
  // or point-sized box falls back to 1e-10.
  const double tol = std::max(1e-4 * diagonal, 1e-10);
  return c.area(0.0, 0.0, area, ZaGeTol(tol, tol)) ? eOk : eNotApplicable;
}

ZaSmartPtr<ZaDbSpline> ZaDbSpline::createSplineFromGeCurve(const ZaGeCurve3d& curve, const ZaDbSpline* pattern) {
  ZaSmartPtr<ZaDbCurve> made;
  ZaDbCurve::createFromZaGeCurve(curve, made, nullptr, ZaGeContext::gTol.equalPoint());
  ZaSmartPtr<ZaDbSpline> spline = ZaDbSpline::cast(made.get());
  // A conversion that yields another curve class ends here, before the pattern is read.
  if (!spline) throw ZaError(eNotThatKindOfClass);
  spline->setPropertiesFrom(pattern, true);
  spline->setType(pattern->type());
  return spline;
}
