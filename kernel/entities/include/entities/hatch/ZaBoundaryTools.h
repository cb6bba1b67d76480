// Boundary tools behind hatching the area around a picked point: drawing
// entities turned into tagged 2D boundary curves, the closed loops around a
// point built from them, the outer loop of a loop list, and loops turned
// back into entities.
#pragma once

#include "runtime/base/ZaArray.h"
#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbEntity;
class ZaDbSelectionFilter;
class ZaDbSelectionSet;
class ZaGeCurve2d;
class ZaGeExtents2d;
class ZaGePlane;
class ZaGePoint2d;
class ZaGePoint3d;
class ZaGeTol;

/// One boundary curve with the handle of the entity it came from (0 when
/// none) and whether it was made or changed on the way. Copies share the
/// curve, which goes with the last copy.
class ZaGeCurve2d2DbCurve {
 public:
  ZaGeCurve2d2DbCurve() = default;
  ZaGeCurve2d2DbCurve(ZaSharedPtr<ZaGeCurve2d> curve, ZaDbHandle handle, bool replaced = false)
      : m_curve(std::move(curve)), m_handle(handle), m_replaced(replaced) {}

  ZaSharedPtr<ZaGeCurve2d> geCurve2d() const { return m_curve; }
  ZaDbHandle handle() const { return m_handle; }
  bool isReplaced() const { return m_replaced; }

 private:
  ZaSharedPtr<ZaGeCurve2d> m_curve;
  ZaDbHandle m_handle;
  bool m_replaced = false;
};

using ZaGeCurve2d2DbCurveArray = ZaArray<ZaGeCurve2d2DbCurve>;
using ZaGeCurve2d2DbCurveLoops = ZaArray<ZaGeCurve2d2DbCurveArray>;

namespace ZaBoundaryTools {
/// The curves of `entities` in the 2D coordinates of `plane` (world x and
/// y without one), nearest entity to `pickPoint` first. Block references
/// are exploded level by level; hatches are skipped; with a plane, and
/// unless `skipPlaneTest`, entities whose plane is not parallel to it are
/// skipped. Text-like entities (texts, attributes, MTexts, tolerance
/// frames) become loops appended to `textLoops` instead. With
/// `inheritHandle`, exploded parts without a handle carry the reference's.
/// Curves of at most 10000 entities are returned.
ZaGeCurve2d2DbCurveArray getGeCurved2d2DbCurve(ZaGeCurve2d2DbCurveLoops& textLoops,
                                               const ZaArray<ZaSmartPtr<ZaDbEntity>>& entities,
                                               const ZaGePoint3d& pickPoint, const ZaGePlane* plane,
                                               bool skipPlaneTest, bool inheritHandle);
/// The last loop whose box holds the box of the winner so far, starting
/// with loop 0; -1 for no loop. `extents` gets the winner's box.
int findOuterLoop(const ZaGeCurve2d2DbCurveLoops& loops, ZaGeExtents2d& extents);
/// Appends the parts of a block reference (attribute definitions left
/// out) and then its attributes; anything else appends nothing.
void explodeDbBlockReference(const ZaDbEntity* entity, ZaArray<ZaSmartPtr<ZaDbEntity>>& entities);

/// The block that editing goes to: the active layout's, or model space in
/// a paper layout whose active viewport is a floating one. ZaError_NotThat-
/// KindOfClass when that viewport is not a viewport entity.
ZaDbObjectId activeBlockTableRecord(ZaDbDatabase* db);
/// The normal of the current UCS: that of the active viewport when editing
/// goes to model space (z when the viewport does not open), else z.
ZaGeVector3d ucsNormal(ZaDbDatabase* db);

/// The entities that the active view shows: a crossing window over the
/// whole view, inset by the pick box ("PICKBOX" + 1 device units on each
/// side), judged by `filter` (null: every entity). The view is that of the
/// active viewport, else that of the active layout's active viewport;
/// without one eInvalidView and `set` is left as it was. Objects that must
/// open and do not throw; a viewport that keeps no view raises
/// ZaError_NotThatKindOfClass.
ZaResult getEntitiesInViewWindow(ZaDbDatabase* db, ZaSmartPtr<ZaDbSelectionSet>& set,
                                 const ZaDbSelectionFilter* filter);
/// The members of `set` in its order, each open for read. An id that does
/// not open throws; one that is not an entity raises
/// ZaError_NotThatKindOfClass.
ZaArray<ZaSmartPtr<ZaDbEntity>> getEntityArr(const ZaDbSelectionSet* set);

/// True unless a loop holds an elliptical arc or a spline.
bool checkCompatibilityToPolyline(const ZaGeCurve2d2DbCurveLoops& loops);
/// One closed lightweight polyline per loop; ZaError with the polyline's
/// result (eIllegalEntityType for ellipses and splines) when one cannot be
/// made.
ZaArray<ZaSmartPtr<ZaDbEntity>> createZaDbPolylines(const ZaGeCurve2d2DbCurveLoops& loops);
/// The curve entity of a 2D curve (circle, arc, ellipse, line, spline,
/// polyline); null for other kinds.
ZaSmartPtr<ZaDbEntity> dbEntityFromGeCurve(const ZaGeCurve2d& curve);
}  // namespace ZaBoundaryTools

namespace ZaGeLoopBuildingUtils {
/// The closed loops around `point` among the curves: the loop around it
/// first, then its islands (and with `getInnerRegions` what lies nested in
/// them). Each curve keeps the handle of the record it comes from; curves
/// the builder made or trimmed are marked replaced. The builder's failure
/// code is returned with no loops.
ZaResult makeClosedLoops(const ZaGeCurve2d2DbCurveArray& curves, const ZaGePoint2d& point, const ZaGeTol& tol,
                         double gapTolerance, bool getInnerRegions, bool useCurveMovements, bool forceGapClosing,
                         ZaGeCurve2d2DbCurveLoops& loops);
ZaResult makeClosedLoops(const ZaGeCurve2d2DbCurveArray& curves, const ZaGePoint2d& point, const ZaGeTol& tol,
                         double gapTolerance, bool getInnerRegions, ZaGeCurve2d2DbCurveLoops& loops);
}  // namespace ZaGeLoopBuildingUtils
