// Geographic data seen from the layout helpers: whether the marker shows,
// whether a view shows map data, and the marker and map drawables they
// keep in their views.
#include "database/layout/ZaGsLayoutHelperImpl.h"

#include <algorithm>

#include "runtime/gi/RxRootInterfaces.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_gs_geo {

// Gives an empty pointer when the id is null, when the object does not open or when it is no
// dictionary, so callers have a single result to test.
ZaSmartPtr<ZaDbDictionary> openDictionary(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaDbDictionary::cast(object.get());
}

}  // namespace zadb_gs_geo

// A null database counts as a hidden marker.
bool zaGsGeoMarkerVisible(const ZaDbDatabase* db) {
  return db && ZaDbDatabaseImpl::getImpl(db)->getGEOMARKERVISIBILITY() != 0;
}

// The setting hangs off the viewport object: its extension dictionary holds a variable dictionary,
// which holds the map mode variable. A missing link at any step, or a stored value of 0, means the
// map is off. The view itself must not be null.
bool zaGsGeoMapModeOn(const ZaGsView* view) {
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId viewportId(view->viewportObjectId());
  if (viewportId.isNull() || viewportId.openObject(object, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDictionary> ext = zadb_gs_geo::openDictionary(object->extensionDictionary());
  ZaSmartPtr<ZaDbDictionary> vars = ext ? zadb_gs_geo::openDictionary(ext->getAt(ZaDbFileLiterals::kVariableDictionary))
                                        : ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbObject> var;
  if (!vars || vars->getAt(ZaDbFileLiterals::kGeoMapModeVar).openObject(var, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDictionaryVar> mode = ZaDbDictionaryVar::cast(var.get());
  int value = 0;
  return mode && mode->valueAs(value) && value != 0;
}

// Takes the snapshot that isUpToDate later compares. A value added here must be added there too,
// or its changes go unnoticed. The 2D-optimised flag is left out on purpose of both, since it
// records which chunks the view holds and not how the view looks.
void ZaGsViewUpdateParameters::set(const ZaGsView& view) {
  m_position = view.position();
  m_target = view.target();
  m_upVector = view.upVector();
  m_fieldWidth = view.fieldWidth();
  m_fieldHeight = view.fieldHeight();
  m_perspective = view.isPerspective();
}

namespace zadb_gs_geo {
// Coordinate by coordinate, with no tolerance at all (a squared distance
// would lose the smallest moves).
template <class T>
bool sameCoordinates(const T& a, const T& b) {
  // Exact comparison means that a NaN coordinate differs even from itself, so such a view counts
  // as changed on every update.
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace zadb_gs_geo

bool ZaGsViewUpdateParameters::isUpToDate(const ZaGsView& view) const {
  using zadb_gs_geo::sameCoordinates;
  return sameCoordinates(m_position, view.position()) && sameCoordinates(m_target, view.target()) &&
         sameCoordinates(m_upVector, view.upVector()) && m_fieldWidth == view.fieldWidth() &&
         m_fieldHeight == view.fieldHeight() && m_perspective == view.isPerspective();
}

// ----- The geographic drawables of a helper -----

ZaGsGeoDrawables::ZaGsGeoDrawables()
    : m_marker(ZaDbGeoDataMarker::createObject()),
      m_chunks2D(ZaDbGeoDataChunks::createObject()),
      m_chunks(ZaDbGeoDataChunks::createObject()),
      m_providers(ZaDbGeoDataProvidersString::createObject()) {}

// The switch takes the same numbers that updateMapViews passes as render types. Any other number
// gives null, and so does an overlay that has not been created yet.
ZaGsModel* ZaGsGeoDrawables::overlay(int renderType) const {
  switch (renderType) {
    case 0: return m_overlay0.get();
    case 2: return m_overlay2.get();
    case -3: return m_overlayMinus3.get();
    default: return nullptr;
  }
}

// Null means that the view holds no map drawables. The pointer leads into m_views, so it must not
// be kept across a call that removes the entry.
const ZaGsViewUpdateParameters* ZaGsGeoDrawables::viewParameters(const ZaGsView* view) const {
  auto it = m_views.find(view);
  return it == m_views.end() ? nullptr : &it->second.parameters;
}

// TODO-INTEGRATION: waits for the graphics cache, whose drawable nodes
// offer their model (that model's onModified with no parent); until then no
// drawable has a node and the views draw their drawables afresh.
void invalidateDrawable(ZaGiDrawable*, ZaGsView*) {}

// The marker goes first because it judges the active view by the parameters stored in m_views.
// updateMapViews overwrites those with the current ones, after which a moved view would already
// look up to date to the marker.
void ZaGsGeoDrawables::update(ZaGsGeoHost& host) {
  ZaDbObjectId id;
  const bool hasGeoData = zadbGetGeoDataObjId(host.geoDatabase(), id) == eOk && !id.isNull();
  updateMarker(host, hasGeoData);
  // The map needs its extension, and never goes into a plot.
  if (hasGeoData && !host.geoPlotGeneration() && zadbGeoDataChunksPE()) updateMapViews(host);
  else clearAllViews();
}

// The marker sits in at most one view, the active one. Without geographic data, with the marker
// switched off or with no active view it leaves its view.
void ZaGsGeoDrawables::updateMarker(ZaGsGeoHost& host, bool hasGeoData) {
  ZaGsView* active = hasGeoData && host.geoMarkerVisible() ? host.geoActiveView() : nullptr;
  if (!active) return m_marker->clearView();
  if (m_marker->getView().get() != active) return m_marker->setView(active, host.geoModel());
  // An active view that shows no map has no stored parameters, so nothing proves the marker
  // current and it is treated as stale each time.
  const ZaGsViewUpdateParameters* seen = viewParameters(active);
  if (!seen || !seen->isUpToDate(*active)) invalidateDrawable(m_marker.get(), active);
}

// Fills a slot once and then leaves it alone. If the host returns no model the slot stays empty,
// and the next update tries again.
void ZaGsGeoDrawables::createOverlay(ZaGsGeoHost& host, ZaSmartPtr<ZaGsModel>& slot, ZaGsModel::RenderType type) {
  if (slot) return;
  slot = host.geoCreateModel();
  if (!slot) return;
  slot->setRenderType(type);
  slot->setSelectable(false);
}

void ZaGsGeoDrawables::updateMapViews(ZaGsGeoHost& host) {
  createOverlay(host, m_overlay0, ZaGsModel::RenderType(0));
  createOverlay(host, m_overlay2, ZaGsModel::RenderType(2));
  createOverlay(host, m_overlayMinus3, ZaGsModel::RenderType(-3));
  // The held views are copied first because updateMapView adds to and removes from m_views during
  // the loop. Views the host still has are struck off, and the rest are cleaned up at the end.
  // With A and B held and a host that now has B and C, only A remains in the list.
  std::vector<const ZaGsView*> gone;
  for (const auto& held : m_views) gone.push_back(held.first);
  for (int i = 0; i < host.geoNumViews(); ++i) {
    ZaGsView* view = host.geoViewAt(i);
    if (!view) continue;
    gone.erase(std::remove(gone.begin(), gone.end(), view), gone.end());
    updateMapView(*view, host.geoMapVisible(view));
  }
  for (const ZaGsView* view : gone) {
    auto it = m_views.find(view);
    if (it == m_views.end()) continue;
    clearViewWithGeo(it->second.view.get(), it->second.parameters.is2DOptimized());
    m_views.erase(it);
  }
}

// A view in render mode 0 gets the 2D chunks in overlay -3, and any other mode gets the ordinary
// chunks in overlay 0. The providers string goes to overlay 2 in both cases. The stored flag is
// what later tells which chunks to erase.
void ZaGsGeoDrawables::enterView(ZaGsView& view) {
  HeldView& held = m_views[&view];
  held.view = &view;
  const bool optimized2D = view.renderMode() == 0;
  held.parameters.set2DOptimized(optimized2D);
  held.parameters.set(view);
  if (optimized2D) view.add(m_chunks2D.get(), m_overlayMinus3.get());
  else view.add(m_chunks.get(), m_overlay0.get());
  view.add(m_providers.get(), m_overlay2.get());
}

// Call this only when the render mode no longer matches the stored flag, as it simply flips that
// flag. The old chunks are erased before the others are added, so the view never holds both.
void ZaGsGeoDrawables::switchView(ZaGsView& view, ZaGsViewUpdateParameters& parameters) {
  const bool optimized2D = !parameters.is2DOptimized();
  view.erase(chunks(!optimized2D));
  view.add(chunks(optimized2D), optimized2D ? m_overlayMinus3.get() : m_overlay0.get());
  parameters.set2DOptimized(optimized2D);
  // The chunks have just been added, but the providers string stayed in the view, so it alone
  // needs attention when the camera or field has changed too.
  if (parameters.isUpToDate(view)) return;
  parameters.set(view);
  invalidateDrawable(m_providers.get(), &view);
}

// A view whose render mode left or entered the 2D-optimised mode since it
// entered moves to the other chunks: a 2D view switched to any 3D mode
// leaves the overlay under the drawing.
void ZaGsGeoDrawables::updateMapView(ZaGsView& view, bool visible) {
  auto it = m_views.find(&view);
  if (it == m_views.end()) {
    if (visible) enterView(view);
    return;
  }
  ZaGsViewUpdateParameters& parameters = it->second.parameters;
  // This is the state in which the view was entered, which may differ from its present render
  // mode. Erasing must go by it, or the wrong chunks would be addressed.
  const bool optimized2D = parameters.is2DOptimized();
  if (!visible) {
    clearViewWithGeo(&view, optimized2D);
    m_views.erase(it);
    return;
  }
  // Only crossing between mode 0 and the others counts: going from 0 to 3 switches the chunks,
  // while going from 3 to 5 does not.
  if ((view.renderMode() == 0) != optimized2D) return switchView(view, parameters);
  if (parameters.isUpToDate(view)) return;
  parameters.set(view);
  invalidateDrawable(chunks(optimized2D), &view);
  invalidateDrawable(m_providers.get(), &view);
}

// The flag must be the one stored for the view, since only that set of chunks is erased.
void ZaGsGeoDrawables::clearViewWithGeo(ZaGsView* view, bool optimized2D) const {
  if (!view) return;
  view->erase(chunks(optimized2D));
  view->erase(m_providers.get());
}

void ZaGsGeoDrawables::clearAllViews() {
  for (const auto& held : m_views) clearViewWithGeo(held.second.view.get(), held.second.parameters.is2DOptimized());
  m_views.clear();
}

// Takes the marker and the map out of their views but keeps the drawables and overlays, so a later
// update can put them back.
void ZaGsGeoDrawables::erase() {
  m_marker->clearView();
  clearAllViews();
}
