// The drawn extents of a space as a plot shows them: entities on layers
// that do not plot are left out, inside blocks too, point figures counted.
#include "entities/module/ZaDbSpaceExtents.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "gi/vectorizer/GiExtCalc.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

namespace zadb_space_extents {

/// The drawing context of the measure: text by its fonts' advances.
class MeasureContext : public ZaGiContextForDbDatabase {
 public:
  void textExtentsBox(const ZaGiTextStyle& style, const wchar_t* msg, std::int32_t length, std::uint32_t flags,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* pEndPos = nullptr) override {
    if (!msg) return;
    const int n = length < 0 ? int(std::wcslen(msg)) : int(length);
    ZaGePoint3d end;
    if (zaDbTextFontExtents(style, ZaString(msg, n), (flags & 4) != 0, min, max, end) && pEndPos) *pEndPos = end;
  }
};

/// The measures kept while a ZaDbDrawnExtentsScope lives, by drawing and
/// space record.
struct Memo {
  std::mutex lock;
  int scopes = 0;
  std::map<std::pair<const void*, const void*>, ZaGeExtents3d> measured;
};
Memo& memo() {
  static Memo m;
  return m;
}
/// Whether the entity's layer is on, thawed and plotted (unknown layers
/// count as plotted), remembered per layer.
bool plotted(const ZaDbEntity& entity, std::map<ZaDbObjectId, bool>& layers) {
  if (entity.visibility() != ZaDb::kVisible) return false;
  const ZaDbObjectId id = entity.layerId();
  auto found = layers.find(id);
  if (found != layers.end()) return found->second;
  ZaSmartPtr<ZaDbObject> object;
  bool shown = true;
  if (!id.isNull() && id.openObject(object, ZaDb::kForRead) == eOk) {
    if (auto* layer = dynamic_cast<ZaDbLayerTableRecord*>(object.get()))
      shown = !layer->isOff() && !layer->isFrozen() && layer->isPlottable();
  }
  return layers[id] = shown;
}

/// The extents calculator of the measure: an entity inside a block counts
/// only when its own layer plots, as the page draws it; one on layer "0"
/// takes the layer of the reference that holds it, which plots.
class PlottedExtCalc : public ZaGiExtCalc {
 public:
  void setLayers(std::map<ZaDbObjectId, bool>* layers, const ZaDbObjectId& layerZero) {
    m_layers = layers;
    m_layerZero = layerZero;
  }
  void draw(const ZaGiDrawable* drawable) override {
    const auto* entity = dynamic_cast<const ZaDbEntity*>(drawable);
    if (entity && m_layers && entity->layerId() != m_layerZero && !plotted(*entity, *m_layers)) {
      m_leftOut = true;
      return;
    }
    ZaGiExtCalc::draw(drawable);
  }
  /// Whether something was left out since the last call: an entity that
  /// drew nothing then has no extents, not those of its geometry.
  bool takeLeftOut() { return std::exchange(m_leftOut, false); }

 private:
  std::map<ZaDbObjectId, bool>* m_layers = nullptr;
  ZaDbObjectId m_layerZero;
  bool m_leftOut = false;
};

/// Adds the drawn extents of an entity when they are finite.
void addExtents(PlottedExtCalc& calc, const ZaDbEntity& entity, const ZaGeMatrix3d* toEye, ZaGeExtents3d& extents) {
  ZaGeExtents3d e;
  try {
    calc.resetExtents();
    calc.takeLeftOut();
    calc.draw(&entity);
    calc.getExtents(e);
    const bool leftOut = calc.takeLeftOut();
    if (!e.isValidExtents()) {
      if (leftOut || entity.getGeomExtents(e) != eOk) return;
      if (toEye) e.transformBy(*toEye);
    }
  } catch (const ZaError&) {
    return;
  }
  const ZaGePoint3d& a = e.minPoint();
  const ZaGePoint3d& b = e.maxPoint();
  if (!e.isValidExtents() || !std::isfinite(a.x + a.y + b.x + b.y)) return;
  if (std::fabs(a.x) + std::fabs(b.x) + std::fabs(a.y) + std::fabs(b.y) > 1e15) return;
  extents.addExt(e);
}

/// How far the point figure of a PDMODE reaches from its point, for a
/// figure size `s`: a cross reaches the size, an x, square or circle less.
double figureReach(int mode, double s) {
  double reach = (mode & 64) ? s * std::sqrt(2.0) / 2 : 0.0;
  if (mode & 32) reach = std::max(reach, s / 2);
  switch (mode & 31) {
    case 2: return std::max(reach, s);
    case 3: return std::max(reach, s * std::sqrt(2.0) / 2);
    case 4: return std::max(reach, s / 2);
    default: return reach;
  }
}

/// Grows the extents by the point figures around `points`. A size of 0 or
/// less is a share of the view's height, here that of the extents.
void addPointFigures(ZaDbDatabase* db, const std::vector<ZaGePoint3d>& points, ZaGeExtents3d& extents) {
  if (points.empty() || !extents.isValidExtents()) return;
  const int mode = ZaDbDatabaseImpl::getImpl(db)->getPDMODE();
  double size = ZaDbDatabaseImpl::getImpl(db)->getPDSIZE();
  if (!(size > 0.0)) size = std::fabs(size == 0.0 ? 5.0 : size) * (extents.maxPoint().y - extents.minPoint().y) / 200.0;
  const double reach = figureReach(mode, size);
  if (!(reach > 0.0) || !std::isfinite(reach)) return;
  const ZaGeVector3d r(reach, reach, 0.0);
  for (const ZaGePoint3d& p : points) extents.addExt(ZaGeExtents3d(p - r, p + r));
}

/// The drawing's layer "0"; none for a drawing without its layer table.
ZaDbObjectId layerZero(ZaDbDatabase* db) {
  try {
    return db ? db->getLayerZeroId() : ZaDbObjectId();
  } catch (const ZaError&) {
    return ZaDbObjectId();
  }
}

ZaGeExtents3d measure(ZaDbDatabase* db, const ZaDbBlockTableRecord& space, const ZaGeMatrix3d* toEye = nullptr) {
  ZaGeExtents3d extents;
  ZaStaticRxObject<MeasureContext> context;
  context.setDatabase(db, false);
  context.setPlotGeneration(true);
  ZaStaticRxObject<PlottedExtCalc> calc;
  calc.setContext(&context);
  std::map<ZaDbObjectId, bool> layers;
  calc.setLayers(&layers, layerZero(db));
  std::vector<ZaGePoint3d> points;
  if (toEye) calc.pushModelTransform(*toEye);
  for (auto it = space.newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity();
    auto* vp = entity ? dynamic_cast<ZaDbViewport*>(entity.get()) : nullptr;
    if (!entity || (vp && vp->number() == 1) || !plotted(*entity, layers)) continue;
    addExtents(calc, *entity, toEye, extents);
    if (auto* point = dynamic_cast<ZaDbPoint*>(entity.get()))
      points.push_back(toEye ? *toEye * point->position() : point->position());
  }
  if (toEye) calc.popModelTransform();
  if (db) addPointFigures(db, points, extents);
  return extents;
}

}  // namespace zadb_space_extents

ZaGeExtents3d zaDbSpaceDrawnExtents(ZaDbDatabase* db, const ZaDbBlockTableRecord& space) {
  using namespace zadb_space_extents;
  Memo& m = memo();
  const auto key = std::make_pair(static_cast<const void*>(db), static_cast<const void*>(space.objectId()));
  {
    std::lock_guard<std::mutex> hold(m.lock);
    if (m.scopes == 0 || space.objectId().isNull()) return measure(db, space);
    if (auto it = m.measured.find(key); it != m.measured.end()) return it->second;
  }
  const ZaGeExtents3d extents = measure(db, space);
  std::lock_guard<std::mutex> hold(m.lock);
  if (m.scopes > 0) m.measured[key] = extents;
  return extents;
}

ZaDbDrawnExtentsScope::ZaDbDrawnExtentsScope() {
  std::lock_guard<std::mutex> hold(zadb_space_extents::memo().lock);
  ++zadb_space_extents::memo().scopes;
}

ZaDbDrawnExtentsScope::~ZaDbDrawnExtentsScope() {
  zadb_space_extents::Memo& m = zadb_space_extents::memo();
  std::lock_guard<std::mutex> hold(m.lock);
  if (--m.scopes == 0) m.measured.clear();
}

ZaGeExtents3d zaDbSpaceDrawnExtents(ZaDbDatabase* db, const ZaDbBlockTableRecord& space,
                                    const ZaGeMatrix3d& worldToEye) {
  return zadb_space_extents::measure(db, space, &worldToEye);
}
