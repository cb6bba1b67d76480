// Selection by geometry: a point, box, window, crossing, fence or polygon
// in one viewport becomes a selection on a view; each hit comes back
// through a reactor that decides what enters the set.
#include "database/selection/ZaDbGeometrySelection.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaResBuf.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "database/selection/ZaDbVisualSelectionImpl.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

using Mode = ZaDbVisualSelection::Mode;

namespace zadb_geomselect {

constexpr const wchar_t* kEntitiesModuleName = L"KV_DbEntities";

/// The graphics selection kind of a mode; box mode decides by the eye x of
/// its two corners (window when the second lies right of the first).
ZaGsSelectionMode graphicsMode(Mode mode, int n, const ZaGePoint3d* points, const ZaDbSelectionView& view) {
  switch (mode) {
    case ZaDbVisualSelection::kPoint: return ZaGsSelectionMode::kPoint;
    case ZaDbVisualSelection::kBox: {
      if (n != 2) throw ZaError(eInvalidInput);
      const ZaGeMatrix3d eye = view.viewingMatrix();
      return (eye * points[1]).x > (eye * points[0]).x ? ZaGsSelectionMode::kWindow : ZaGsSelectionMode::kCrossing;
    }
    case ZaDbVisualSelection::kWindow: return ZaGsSelectionMode::kWindow;
    case ZaDbVisualSelection::kCrossing: return ZaGsSelectionMode::kCrossing;
    case ZaDbVisualSelection::kFence: return ZaGsSelectionMode::kFence;
    case ZaDbVisualSelection::kWindowPolygon: return ZaGsSelectionMode::kWPoly;
    case ZaDbVisualSelection::kCrossingPolygon: return ZaGsSelectionMode::kCPoly;
  }
  return ZaGsSelectionMode::kCrossing;
}

/// The pick-box half size, "PICKBOX" of the drawing (3 when it has none).
int pickBox(ZaDbDatabase* db) {
  ZaSmartPtr<ZaResBuf> rb;
  try {
    rb = db->getSysVar(L"PICKBOX");
  } catch (const ZaError&) {
    return 3;
  }
  return rb ? int(rb->getInt16()) : 3;
}

/// The device points of the request; `pick` becomes the last point in
/// device coordinates.
std::vector<ZaGePoint2d> devicePoints(ZaDbDatabase* db, int n, const ZaGePoint3d* points, Mode mode,
                                      const ZaGeMatrix3d& toDevice, ZaGePoint3d& pick) {
  std::vector<ZaGePoint2d> out;
  if (n > 2 || mode > ZaDbVisualSelection::kCrossing) {
    for (int i = 0; i < n; ++i) {
      pick = toDevice * points[i];
      out.emplace_back(pick.x, pick.y);
    }
  } else if (n == 1) {
    pick = toDevice * points[0];
    const double p = pickBox(db);
    out.emplace_back(pick.x - p, pick.y - p);
    out.emplace_back(pick.x + p, pick.y + p);
  } else if (n == 2) {
    for (int i = 0; i < 2; ++i) {
      pick = toDevice * points[i];
      out.emplace_back(pick.x, pick.y);
    }
  }
  return out;
}

/// Fence with fewer than 2 points and polygons with fewer than 3 select
/// nothing.
bool tooFewPoints(Mode mode, int n) {
  return (mode > ZaDbVisualSelection::kCrossing && n < 2) || (mode > ZaDbVisualSelection::kFence && n < 3);
}

/// Clip entity to viewport, for the viewports of the current layout that
/// clip with an entity.
std::map<ZaDbObjectId, ZaDbObjectId> clipMap(ZaDbDatabase* db) {
  std::map<ZaDbObjectId, ZaDbObjectId> map;
  ZaSmartPtr<ZaDbObject> object;
  if (db->currentLayoutId().openObject(object, ZaDb::kForRead) != eOk) return map;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
  if (!layout) return map;
  for (const ZaDbObjectId& id : layout->getViewportArray()) {
    ZaSmartPtr<ZaDbObject> vpObject;
    if (id.openObject(vpObject, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(vpObject.get());
    if (vp && vp->isNonRectClipOn() && vp->nonRectClipEntityId().isValid()) map[vp->nonRectClipEntityId()] = id;
  }
  return map;
}

/// The view of a viewport object: its live graphics view while the object
/// is as that view shows it, else a view made for this selection.
std::unique_ptr<ZaDbSelectionView> viewOf(ZaDbDatabase* db, const ZaDbObject* object, const ZaDbObjectId& block) {
  ZaSmartPtr<ZaDbAbstractViewportData> data = ZaDbAbstractViewportData::cast(object);
  if (data && !object->isModified())
    if (ZaGsView* live = data->gsView(object)) return MemoryGsView::overView(live, block);
  return MemoryGsView::createView(db, object);
}

/// Carries a model-space selection through the viewports under the
/// request into `set`, each path starting with the viewport.
void lookThroughViewports(ZaDbSelectionSet* set, ZaDbSelectionView& view, const ZaDbObjectId& block,
                          const std::vector<ZaGePoint2d>& device, int n, const ZaGePoint3d* points, Mode mode,
                          unsigned flags, ZaRxObject* filter) {
  ZaDbLookupViewport lookup;
  if (!lookup.findViewport(&view, block, view.worldToDeviceMatrix(), device)) return;
  // The entities module places model space on the sheet; it is loaded
  // with the drawing services, and its absence is an error.
  const ZaRxModulePtr module = zarxSafeLoadApp(kEntitiesModuleName);
  ZaDbEntitiesServices* services = dynamic_cast<ZaDbEntitiesServices*>(module.get());
  for (int v = 0; v < lookup.numViewports(); ++v) {
    const ZaDbObjectId vpId = lookup.getViewport(v);
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(vpId.safeOpenObject(ZaDb::kForRead).get());
    if (!vp) continue;
    const ZaGeMatrix3d toPaper = services ? services->MsWcsToPsWcs(vp.get()) : vp->msWcsToPsWcs();
    const ZaGeMatrix3d toModel = toPaper.inverse();
    std::vector<ZaGePoint3d> modelPoints;
    for (int i = 0; i < n; ++i) modelPoints.push_back(toModel * points[i]);
    vp = nullptr;
    ZaSmartPtr<ZaDbSelectionSet> nested =
        ZaDbSelectionSet::select(vpId, n, modelPoints.data(), mode, flags, filter);
    if (nested->numEntities() == 0) continue;
    carryOver(set, nested.get(), vpId);
    return;
  }
}

}  // namespace zadb_geomselect

using namespace zadb_geomselect;

ZaGeMatrix3d ZaDbEntitiesServices::MsWcsToPsWcs(const ZaDbViewport* viewport) { return viewport->msWcsToPsWcs(); }

void zadb_geomselect::carryOver(ZaDbSelectionSet* set, const ZaDbSelectionSet* nested, const ZaDbObjectId& vpId) {
  for (const ZaDbObjectId& id : nested->objectIdArray()) {
    bool any = false;
    ZaDbFullSubentPath path;
    for (std::uint32_t i = 0; nested->getSubentity(id, i, path); ++i) {
      any = true;
      path.objectIds().insertAt(0, vpId);
      set->append(path, nullptr);
    }
    if (any) continue;
    ZaDbFullSubentPath whole;
    whole.objectIds().append(vpId);
    whole.objectIds().append(id);
    set->append(whole, nullptr);
  }
}

ZaDbObjectId blockToSearch(const ZaDbObjectId& viewportId) {
  ZaSmartPtr<ZaDbObject> object = viewportId.safeOpenObject(ZaDb::kForRead);
  ZaDbDatabase* db = object->database();
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object.get());
  if (vp && vp->number() == 1) return db->paperSpaceId();
  return db->modelSpaceId();
}

void prependNesting(ZaDbFullSubentPath& path, const ZaArray<ZaDbObjectId>& nesting) {
  ZaArray<ZaDbObjectId>::size_type start = 0;
  if (!path.objectIds().isEmpty()) {
    if (!nesting.find(path.objectIds().first(), start)) return;
    ++start;
  }
  for (auto i = start; i < nesting.length(); ++i) {
    ZaSmartPtr<ZaDbObject> object;
    if (nesting[i].openObject(object, ZaDb::kForRead) == eOk && ZaDbBlockTableRecord::cast(object.get())) continue;
    path.objectIds().insertAt(0, nesting[i]);
  }
}

ZaSmartPtr<ZaDbSelectionSet> ZaDbSelectionSet::select(const ZaDbObjectId& viewportId, int n, const ZaGePoint3d* points,
                                                      ZaDbVisualSelection::Mode mode, unsigned subentFlags,
                                                      ZaRxObject* filter) {
  ZaSmartPtr<ZaDbObject> object = viewportId.safeOpenObject(ZaDb::kForRead);
  ZaDbDatabase* db = object->database();
  const ZaDbObjectId block = blockToSearch(viewportId);
  std::unique_ptr<ZaDbSelectionView> view = viewOf(db, object.get(), block);
  object = nullptr;
  return selectInView(*view, viewportId, block, n, points, mode, subentFlags, filter);
}

ZaSmartPtr<ZaDbSelectionSet> ZaDbSelectionSet::selectInView(ZaDbSelectionView& view, const ZaDbObjectId& viewportId,
                                                            const ZaDbObjectId& block, int n,
                                                            const ZaGePoint3d* points, ZaDbVisualSelection::Mode mode,
                                                            unsigned flags, ZaRxObject* filter) {
  ZaDbDatabase* db = viewportId.database() ? viewportId.database() : block.database();
  const ZaGeMatrix3d toDevice = view.worldToDeviceMatrix();
  const ZaGsSelectionMode gsMode = graphicsMode(mode, n, points, view);
  ZaGePoint3d pick;
  const std::vector<ZaGePoint2d> device = devicePoints(db, n, points, mode, toDevice, pick);
  ZaSmartPtr<ZaDbSelectionSet> set = createObject(db);
  if (tooFewPoints(mode, n)) return set;
  SelectionContext context;
  context.filter = selectionFilter(db, filter);
  context.block = block;
  context.set = set.get();
  context.mode = mode;
  context.flags = flags;
  context.pick = pick;
  if (flags == 0 && block == db->paperSpaceId()) context.clips = clipMap(db);
  ZaArray<ZaGePoint3d> given;
  for (int i = 0; i < n; ++i) given.append(points[i]);
  context.method = ZaDbSelectionMethodPtr(ZaRxObjectImpl<ZaDbVisualSelectionImpl>::createObject(mode, given, viewportId).get());
  std::unique_ptr<ZaGsSelectionReactor> reactor = makeSelectionReactor(context);
  MemoryGsView::select(&view, device.data(), int(device.size()), reactor.get(), gsMode);
  if ((flags & kLookThroughViewports) && set->numEntities() == 0 && block == db->paperSpaceId())
    lookThroughViewports(set.get(), view, block, device, n, points, mode, flags, filter);
  return set;
}
