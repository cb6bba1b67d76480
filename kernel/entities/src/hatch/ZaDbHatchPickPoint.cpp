// Pick-point loops of a hatch: candidate curves from the boundary tools,
// loops from the loops builder, the loops chosen (outer loop only, or with
// islands and text boxes), typed and appended to the hatch with their
// source ids when it is associative.
#include "entities/hatch/ZaDbHatchPickPoint.h"

#include <utility>
#include <vector>

#include "entities/hatch/ZaBoundaryTools.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/intersect/ZaGeCurveCurveInt2d.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/polylines/ZaGePolyline2d.h"

namespace HatchPP {
// Fills a hatch with the closed loops found around a picked point. The first entry point gathers
// entities from the view and hands them to the second, which makes 2D curves of them, has loops
// built around the seed point, trims or extends the loop list, and appends each loop with a type
// made of the flags below. Loop 0 is treated as the outer loop throughout. The positions of
// text-box loops travel beside the list in ascending order and are used up during appending, so
// the list must not be reordered in between. The hatch receives copies of the curves, never the
// candidates themselves.
constexpr std::int32_t kLoopExternal = 0x1, kLoopDerived = 0x4, kLoopTextBox = 0x8, kLoopOutermost = 0x10,
                       kLoopTextIsland = 0x80;

ZaGeExtents2d curveBox(const ZaGeCurve2d& c) { return c.getGeomExtents(ZaGeInterval(1e-12)); }

ZaGeExtents2d pickLoopBox(const ZaGeCurve2d2DbCurveArray& loop) {
  // Starts inverted, with its minimum above its maximum, so that the first curve added sets both
  // corners.
  ZaGeExtents2d box(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));
  for (const ZaGeCurve2d2DbCurve& item : loop) box.addExt(curveBox(*item.geCurve2d()));
  return box;
}

/// Appends the text-box loops whose box is not apart from the outer box.
void mergeTextLoopIntoCurveArr(ZaGeCurve2d2DbCurveLoops& loops, std::vector<unsigned>& textPositions,
                               const ZaGeCurve2d2DbCurveLoops& textLoops, const ZaGeExtents2d& outerBox) {
  for (const ZaGeCurve2d2DbCurveArray& text : textLoops) {
    if (pickLoopBox(text).isDisjoint(outerBox, ZaGeContext::gTol)) continue;
    // The length before the append is the index the text loop is about to get: with 3 loops
    // present it is 3. Positions therefore ascend, as isTextBoxLoop needs.
    textPositions.push_back(loops.length());
    loops.append(text);
  }
}

void formattingLoopsArray(bool detectIslands, const ZaGeCurve2d2DbCurveLoops& textLoops,
                          ZaGeCurve2d2DbCurveLoops& loops, std::vector<unsigned>& textPositions) {
  // A single loop is already the outer one, so nothing has to be chosen.
  const bool onlyOuter = !detectIslands && loops.length() > 1;
  ZaGeExtents2d outerBox;
  int outer = 0;
  // The outer loop is searched for only when it is to be kept alone or its box is needed to judge
  // text boxes.
  if (onlyOuter || !textLoops.isEmpty()) outer = ZaBoundaryTools::findOuterLoop(loops, outerBox);
  if (onlyOuter) {
    // The kept loop is copied out first because it lives in the very array that is replaced.
    ZaGeCurve2d2DbCurveLoops kept;
    kept.append(loops[outer]);
    loops = kept;
  } else if (detectIslands) {
    mergeTextLoopIntoCurveArr(loops, textPositions, textLoops, outerBox);
  }
}

// Removes the position it matches, so it has to be called once per loop in ascending order. With
// positions 3 and 4, indexes 0 to 2 give false, and 3 gives true and leaves 4 in front.
bool isTextBoxLoop(std::vector<unsigned>& textPositions, unsigned index) {
  if (textPositions.empty() || textPositions.front() != index) return false;
  textPositions.erase(textPositions.begin());
  return true;
}

bool isTextBoxIntersectOuterLoop(const ZaGeExtents2d& box, const ZaGeCurve2d2DbCurveArray& first) {
  ZaGePoint2dArray pts;
  pts.append(box.minPoint());
  pts.append(ZaGePoint2d(box.minPoint().x, box.maxPoint().y));
  pts.append(box.maxPoint());
  pts.append(ZaGePoint2d(box.maxPoint().x, box.minPoint().y));
  // The first corner is repeated to close the frame; without it the bottom side would not be
  // tested.
  pts.append(box.minPoint());
  const ZaGePolyline2d frame(pts);
  // Only crossings count, so a text box lying wholly inside the outer loop gives false.
  for (const ZaGeCurve2d2DbCurve& item : first)
    if (ZaGeCurveCurveInt2d(frame, *item.geCurve2d(), ZaGeContext::gTol).numIntPoints() > 0) return true;
  return false;
}

/// Each 2D polyline replaced in place by its segments, closing one included.
ZaArray<ZaGeCurve2d*> polylineToLines(ZaArray<ZaGeCurve2d*> curves, const std::vector<int>& polylinePositions) {
  // Takes over the curves passed in: others move to the result as they are, while polylines are
  // deleted after being split. The caller must go on with the returned array, and the positions
  // must ascend and point at real polylines.
  ZaArray<ZaGeCurve2d*> out;
  std::size_t next = 0;
  for (int k = 0; k < int(curves.length()); ++k) {
    if (next >= polylinePositions.size() || polylinePositions[next] != k) {
      out.append(curves[k]);
      continue;
    }
    ++next;
    const auto* pl = static_cast<const ZaGePolyline2d*>(curves[k]);
    const int n = pl->numFitPoints();
    // The remainder leads the last point back to the first, so 4 points give the segments 0-1,
    // 1-2, 2-3 and 3-0.
    for (int i = 0; i < n; ++i) out.append(new ZaGeLineSeg2d(pl->fitPointAt(i), pl->fitPointAt((i + 1) % n)));
    delete curves[k];
  }
  return out;
}

int formatLoopType(const std::vector<ZaGeExtents2d>& boxes, const ZaGeExtents2d& box, unsigned index, bool isText,
                   bool textCrossesOuter) {
  int type = kLoopDerived | (isText ? kLoopTextBox : 0);
  // The first loop gives 4 + 1 = 5, and a text box crossing the outer loop gives 4 + 8 + 1 = 13.
  if (index == 0 || textCrossesOuter)
    type |= kLoopExternal;
  else if (index == 1)
    type |= kLoopOutermost;
  if (textCrossesOuter || index == 0) return type;
  int around = 0;
  // Counts the earlier loops whose boxes enclose this one. The outer loop is not among them, so 0
  // means that nothing but the outer loop can be around it.
  for (const ZaGeExtents2d& b : boxes)
    if (b.contains(box, ZaGeContext::gTol)) ++around;
  if (around == 0) type |= kLoopOutermost;
  // An odd count puts the text directly inside an island. A text box within one island gets 4 + 8
  // + 0x80 = 0x8C.
  if (isText && !(type & kLoopOutermost) && around % 2 == 1) type |= kLoopTextIsland;
  return type;
}

/// Appends one loop; the hatch takes the curves, which are freed here when
/// it refuses them.
void appendOneLoop(ZaDbHatch* hatch, int type, ZaArray<ZaGeCurve2d*>& curves) {
  try {
    hatch->appendLoop(type, curves);
  } catch (...) {
    for (ZaGeCurve2d* c : curves) delete c;
    // The error is passed on after the curves are freed; loops appended before this one stay in
    // the hatch.
    throw;
  }
}

void appendLoopsFromPickPoint(ZaDbDatabase* db, ZaDbHatch* hatch, std::vector<unsigned>& textPositions,
                              const ZaGeCurve2d2DbCurveLoops& loops) {
  // The hatch may already have loops, so the ids of loop i belong at base + i.
  const int base = hatch->numLoops();
  std::vector<ZaGeExtents2d> boxes;
  for (unsigned i = 0; i < loops.length(); ++i) {
    const bool isText = isTextBoxLoop(textPositions, i);
    ZaArray<ZaGeCurve2d*> curves;
    ZaArray<ZaDbObjectId> ids;
    std::vector<int> polylines;
    ZaGeExtents2d box(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));
    // One curve without a handle, or whose handle leads to no object, is enough to leave the whole
    // loop without source ids.
    bool allIds = true;
    for (const ZaGeCurve2d2DbCurve& item : loops[i]) {
      const ZaGeCurve2d& c = *item.geCurve2d();
      // Noted before the append, so the number is the index the copy is about to take.
      if (c.type() == ZaGe::kPolyline2d) polylines.push_back(int(curves.length()));
      curves.append(static_cast<ZaGeCurve2d*>(c.copy()));
      const ZaDbObjectId id = item.handle().isNull() ? ZaDbObjectId() : db->getZaDbObjectId(item.handle(), false);
      allIds = allIds && !id.isNull();
      ids.append(id);
      box.addExt(curveBox(c));
    }
    const bool crosses = isText && isTextBoxIntersectOuterLoop(box, loops[0]);
    // Splitting changes only the curves: ids keeps one entry for each source curve, not for each
    // segment.
    if (!polylines.empty()) curves = polylineToLines(curves, polylines);
    const int type = formatLoopType(boxes, box, i, isText, crosses);
    // The outer loop's box is left out, or every loop inside it would count one level too deep in
    // formatLoopType.
    if (i != 0) boxes.push_back(box);
    appendOneLoop(hatch, type, curves);
    if (hatch->associative() && allIds) hatch->setAssocObjIdsAt(base + int(i), ids);
  }
}

/// The pick point in the plane's 2D coordinates, as the candidate curves.
ZaGePoint2d seedPoint(const ZaGePoint3d& pickPoint, const ZaGePlane& plane) {
  ZaGePoint3d p = pickPoint;
  p.transformBy(ZaGeMatrix3d::worldToPlane(plane));
  // Dropping z projects the point onto the plane, so a pick point off the plane still gives a
  // seed.
  return ZaGePoint2d(p.x, p.y);
}

/// Checks that the hatch may take loops of the database; a hatch outside
/// any database takes the database's defaults.
ZaResult prepareHatch(ZaDbDatabase* database, ZaDbHatch* hatch) {
  // A hatch in another database is refused, as its source ids are looked up in this one.
  if (hatch->database() && hatch->database() != database) return eNotCurrentDatabase;
  if (!hatch->database()) hatch->setDatabaseDefaults(database, false);
  return eOk;
}

/// A filter that keeps the hatch being filled out of its own candidates
/// (a hatch is never a boundary, and the one the caller holds open for
/// write need not be opened again) and asks the caller's filter about the
/// rest.
class NotTheHatchFilter : public ZaDbSelectionFilter {
 public:
  NotTheHatchFilter(const ZaDbObjectId& hatch, const ZaDbSelectionFilter* next) : m_hatch(hatch), m_next(next) {}
  bool accept(const ZaDbObjectId& id) const override {
    // Without a caller's filter everything but the hatch passes. That filter is only pointed to,
    // not owned, so it has to outlive this object.
    return id != m_hatch && (!m_next || m_next->accept(id));
  }

 private:
  ZaDbObjectId m_hatch;
  const ZaDbSelectionFilter* m_next;
};
}  // namespace HatchPP

ZaResult zadbAppendLoopFromPickPoint(ZaDbDatabase* database, ZaDbHatch* hatch, const ZaGePoint3d& pickPoint,
                                     const ZaGePlane& plane, bool detectIslands, bool skipPlaneCheck,
                                     const ZaDbSelectionFilter* filter) {
  if (!database || !hatch) return eInvalidInput;
  const ZaResult ready = HatchPP::prepareHatch(database, hatch);
  if (ready != eOk) return ready;
  ZaStaticRxObject<HatchPP::NotTheHatchFilter> judge(hatch->objectId(), filter);
  ZaSmartPtr<ZaDbSelectionSet> set;
  const ZaResult found = ZaBoundaryTools::getEntitiesInViewWindow(database, set, &judge);
  if (found != eOk) return found;
  ZaArray<ZaSmartPtr<ZaDbEntity>> entities = ZaBoundaryTools::getEntityArr(set.get());
  const ZaResult r =
      zadbAppendLoopFromPickPoint(database, hatch, pickPoint, plane, std::move(entities), detectIslands, skipPlaneCheck);
  // The other overload reports an empty entity list as eInvalidInput. The pointers were checked
  // above, so here the code is turned into eEmptySet.
  return r == eInvalidInput ? eEmptySet : r;
}

ZaResult zadbAppendLoopFromPickPoint(ZaDbDatabase* database, ZaDbHatch* hatch, const ZaGePoint3d& pickPoint,
                                     const ZaGePlane& plane, ZaArray<ZaSmartPtr<ZaDbEntity>> entities,
                                     bool detectIslands, bool skipPlaneCheck) {
  if (!database || !hatch || entities.isEmpty()) return eInvalidInput;
  const ZaResult ready = HatchPP::prepareHatch(database, hatch);
  if (ready != eOk) return ready;
  ZaGeCurve2d2DbCurveLoops textLoops;
  const ZaGeCurve2d2DbCurveArray candidates =
      ZaBoundaryTools::getGeCurved2d2DbCurve(textLoops, entities, pickPoint, &plane, skipPlaneCheck, false);
  // The services object may be of another type; the cast then gives null and no gap is allowed.
  auto* host = dynamic_cast<ZaDbHostAppServices*>(database->appServices());
  const double gap = host ? host->getHPGAPTOL() : 0.0;
  ZaGeCurve2d2DbCurveLoops loops;
  const ZaResult r = ZaGeLoopBuildingUtils::makeClosedLoops(candidates, HatchPP::seedPoint(pickPoint, plane),
                                                            ZaGeContext::gTol, gap, detectIslands, loops);
  // Success depends on the loops found: the builder's result is returned only when there are none,
  // and otherwise it is dropped in favour of eOk.
  if (loops.isEmpty()) return r;
  std::vector<unsigned> textPositions;
  // Has to run before the append, as it settles which loops remain and at which positions the text
  // boxes stand.
  HatchPP::formattingLoopsArray(detectIslands, textLoops, loops, textPositions);
  HatchPP::appendLoopsFromPickPoint(database, hatch, textPositions, loops);
  return eOk;
}
