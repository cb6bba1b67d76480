// Boundary loops turned back into entities: one closed lightweight
// polyline per loop, or one curve entity per 2D curve. The entities are new
// and belong to no database.
#include <string>

#include "entities/hatch/ZaBoundaryTools.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbSpline.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/curves/ZaGeCurve3d.h"

namespace ZaBoundaryToolsEntitiesDetail {
/// A new curve entity of class T; ZaError naming the class when it is not
/// registered.
template <class T>
ZaSmartPtr<ZaDbCurve> newCurveOf(const char* name) {
  // The descriptor is tested before createObject, so a class that is not registered is reported by
  // name instead of failing inside the creation.
  if (T::desc() == nullptr)
    throw ZaErrorByCodeAndMessage(eNotInitializedYet, ("ZaDb" + std::string(name) + "is not loaded").c_str());
  ZaSmartPtr<ZaDbCurve> curve = ZaDbCurve::cast(T::createObject().get());
  // A null cast means the created object is no curve; the error keeps a null pointer from reaching
  // the callers, which use the result without a test.
  if (!curve) throw ZaError(eNotThatKindOfClass);
  return curve;
}

ZaSharedPtr<ZaGeCurve3d> to3d(const ZaGeCurve2d& c) {
  // convertTo3d hands over a raw pointer and the shared pointer takes ownership of it. The result
  // can be null, which dbEntityFromGeCurve tests for before use.
  return ZaSharedPtr<ZaGeCurve3d>(static_cast<ZaGeCurve3d*>(c.convertTo3d()));
}

// An arc counts as a full circle only when closed. The type is tested here, so callers may cast
// the curve to ZaGeCircArc2d after a true result.
bool isFullCircle(const ZaGeCurve2d& c) { return c.type() == ZaGe::kCircArc2d && c.isClosed(); }

/// The 3D curves of a loop, full circles as two counter-clockwise halves.
ZaArray<ZaSharedPtr<ZaGeCurve3d>> loopCurves3d(const ZaGeCurve2d2DbCurveArray& loop) {
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> out;
  for (const ZaGeCurve2d2DbCurve& item : loop) {
    const ZaGeCurve2d& c = *item.geCurve2d();
    if (!isFullCircle(c)) {
      out.append(to3d(c));
      continue;
    }
    const auto& circle = static_cast<const ZaGeCircArc2d&>(c);
    // A polyline segment stores its arc as a bulge, the tangent of a quarter of the swept angle. A
    // full circle has no such value (tan 90°) and its ends coincide, while each half sweeps 180°
    // and gets tan 45° = 1. Hence the split at the middle point.
    const ZaGePoint2d mid = circle.midPoint(0.5);
    out.append(to3d(ZaGeCircArc2d(circle.startPoint(), mid, circle.radius(), true)));
    out.append(to3d(ZaGeCircArc2d(mid, circle.endPoint(), circle.radius(), true)));
  }
  return out;
}
}  // namespace ZaBoundaryToolsEntitiesDetail

using namespace ZaBoundaryToolsEntitiesDetail;

// Polyline segments are straight or circular, so the first elliptic or spline curve in any loop
// gives false. No loops at all give true. createZaDbPolylines does not run this test itself, so
// callers ask first.
bool ZaBoundaryTools::checkCompatibilityToPolyline(const ZaGeCurve2d2DbCurveLoops& loops) {
  for (const ZaGeCurve2d2DbCurveArray& loop : loops)
    for (const ZaGeCurve2d2DbCurve& item : loop) {
      const ZaGe::EntityId t = item.geCurve2d()->type();
      if (t == ZaGe::kEllipArc2d || t == ZaGe::kSplineEnt2d || t == ZaGe::kNurbCurve2d) return false;
    }
  return true;
}

ZaSmartPtr<ZaDbEntity> ZaBoundaryTools::dbEntityFromGeCurve(const ZaGeCurve2d& curve) {
  ZaSmartPtr<ZaDbCurve> entity;
  switch (curve.type()) {
    case ZaGe::kCircArc2d:
      // One geometry type covers two entity classes, and closedness decides between them.
      entity = isFullCircle(curve) ? newCurveOf<ZaDbCircle>("ZaDbCircle") : newCurveOf<ZaDbArc>("ZaDbArc");
      break;
    case ZaGe::kEllipArc2d:
      entity = newCurveOf<ZaDbEllipse>("ZaDbEllipse");
      break;
    case ZaGe::kLine2d:
    case ZaGe::kLineSeg2d:
      entity = newCurveOf<ZaDbLine>("ZaDbLine");
      break;
    case ZaGe::kSplineEnt2d:
    case ZaGe::kNurbCurve2d:
      entity = newCurveOf<ZaDbSpline>("ZaDbSpline");
      break;
    case ZaGe::kPolyline2d:
      entity = newCurveOf<ZaDbPolyline>("ZaDbPolyline");
      break;
    default:
      // An unlisted curve type is no error here: the caller gets a null pointer and has to test
      // for it.
      return ZaSmartPtr<ZaDbEntity>();
  }
  // An entity that cannot take the curve is returned as it was made.
  if (ZaSharedPtr<ZaGeCurve3d> c3 = to3d(curve); c3.get()) entity->setFromZaGeCurve(*c3, nullptr, ZaGeContext::gTol.equalPoint());
  return ZaSmartPtr<ZaDbEntity>(entity.get());
}

// Loops are converted in order, and the first one the polyline refuses ends the call with an
// error, so the caller gets either an entity for each loop or none.
ZaArray<ZaSmartPtr<ZaDbEntity>> ZaBoundaryTools::createZaDbPolylines(const ZaGeCurve2d2DbCurveLoops& loops) {
  ZaArray<ZaSmartPtr<ZaDbEntity>> out;
  for (const ZaGeCurve2d2DbCurveArray& loop : loops) {
    const ZaGeCompositeCurve3d composite(loopCurves3d(loop));
    ZaSmartPtr<ZaDbCurve> pline = newCurveOf<ZaDbPolyline>("ZaDbPolyline");
    // Unlike in dbEntityFromGeCurve, the result is checked: a polyline left as it was made would
    // stand for a loop without its boundary.
    if (const ZaResult r = pline->setFromZaGeCurve(composite, nullptr, ZaGeContext::gTol.equalPoint()); r != eOk) throw ZaError(r);
    out.append(ZaSmartPtr<ZaDbEntity>(pline.get()));
  }
  return out;
}
