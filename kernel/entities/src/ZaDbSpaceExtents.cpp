/*
 * Finds the box that a space's entities fill when drawn: each goes through an extents calculator
 * whose context measures text by its fonts' advances, and the finite boxes are merged. While a
 * ZaDbDrawnExtentsScope lives, a result is kept by database and space id and handed to later
 * calls, even if entities have changed since. The last scope to end clears the results; without a
 * scope each call measures anew.
 */
#include "ZaDbSpaceExtents.h"

#include <cmath>
#include <cwchar>
#include <map>
#include <mutex>
#include <utility>

#include "GiExtCalc.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbMTextLayout.h"
#include "ZaDbViewport.h"
#include "ZaError.h"
#include "ZaGiContextForDbDatabase.h"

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

/// Adds the drawn extents of an entity when they are finite.
void addExtents(ZaGiExtCalc& calc, const ZaDbEntity& entity, ZaGeExtents3d& extents) {
  ZaGeExtents3d e;
  try {
    calc.resetExtents();
    calc.draw(&entity);
    calc.getExtents(e);
    // A drawing that yields no box falls back on the entity's own geometric extents; with neither,
    // the entity adds nothing.
    if (!e.isValidExtents() && entity.getGeomExtents(e) != eOk) return;
  } catch (const ZaError&) {
    return;
  }
  const ZaGePoint3d& a = e.minPoint();
  const ZaGePoint3d& b = e.maxPoint();
  // One NaN or infinite coordinate makes the whole sum non-finite, so a single test covers all
  // four; z is not tested.
  if (!e.isValidExtents() || !std::isfinite(a.x + a.y + b.x + b.y)) return;
  // Keeps far-off boxes from swamping the rest: (0, 0) to (1e15, 1) sums to 1e15 + 1 and is left
  // out.
  if (std::fabs(a.x) + std::fabs(b.x) + std::fabs(a.y) + std::fabs(b.y) > 1e15) return;
  extents.addExt(e);
}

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

ZaGeExtents3d measure(ZaDbDatabase* db, const ZaDbBlockTableRecord& space) {
  ZaGeExtents3d extents;
  ZaStaticRxObject<MeasureContext> context;
  context.setDatabase(db, false);
  context.setPlotGeneration(true);
  ZaStaticRxObject<ZaGiExtCalc> calc;
  calc.setContext(&context);
  for (auto it = space.newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity();
    auto* vp = entity ? dynamic_cast<ZaDbViewport*>(entity.get()) : nullptr;
    if (entity && !(vp && vp->number() == 1)) addExtents(calc, *entity, extents);
  }
  return extents;
}

}  // namespace zadb_space_extents

ZaGeExtents3d zaDbSpaceDrawnExtents(ZaDbDatabase* db, const ZaDbBlockTableRecord& space) {
  using namespace zadb_space_extents;
  Memo& m = memo();
  const auto key = std::make_pair(static_cast<const void*>(db), static_cast<const void*>(space.objectId()));
  {
    std::lock_guard<std::mutex> hold(m.lock);
    // A null id can't tell one record from another, so such a space is measured but not kept.
    if (m.scopes == 0 || space.objectId().isNull()) return measure(db, space);
    if (auto it = m.measured.find(key); it != m.measured.end()) return it->second;
  }
  const ZaGeExtents3d extents = measure(db, space);
  std::lock_guard<std::mutex> hold(m.lock);
  // The lock was free while measuring, so the last scope may have ended meanwhile; storing then
  // would leave a result that outlives it.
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
  // Scopes nest: going from 2 to 1 keeps the results, from 1 to 0 drops them.
  if (--m.scopes == 0) m.measured.clear();
}
