// The layout's DWG and DXF forms, after those of its page setup.
//
// DXF: 100 AcDbLayout / 1 Layout1 / 70 1 / 71 1 / 10 limmin / 11 limmax
//   12 insbase / 14,15 extents / 146 elevation / 13,16,17 UCS / 76 ortho type
//   330 block record / 331 last active viewport / 345, 346 named and base UCS
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layout_filing {

void readPlacement(ZaDbLayoutImpl& d, ZaDbDwgFiler* filer) {
  d.m_insBase = filer->rdPoint3d();
  d.m_limMin = filer->rdPoint2d();
  d.m_limMax = filer->rdPoint2d();
  d.m_ucsOrigin = filer->rdPoint3d();
  d.m_ucsXAxis = filer->rdVector3d();
  d.m_ucsYAxis = filer->rdVector3d();
  d.m_elevation = filer->rdDouble();
  d.m_orthoUcs = filer->rdInt16();
  d.m_extMin = filer->rdPoint3d();
  d.m_extMax = filer->rdPoint3d();
  d.m_baseUcsId = filer->rdHardPointerId();
  d.m_namedUcsId = filer->rdHardPointerId();
}

void writePlacement(const ZaDbLayoutImpl& d, ZaDbDwgFiler* filer) {
  filer->wrPoint3d(d.m_insBase);
  filer->wrPoint2d(d.m_limMin);
  filer->wrPoint2d(d.m_limMax);
  filer->wrPoint3d(d.m_ucsOrigin);
  filer->wrVector3d(d.m_ucsXAxis);
  filer->wrVector3d(d.m_ucsYAxis);
  filer->wrDouble(d.m_elevation);
  filer->wrInt16(std::int16_t(d.m_orthoUcs));
  filer->wrPoint3d(d.m_extMin);
  filer->wrPoint3d(d.m_extMax);
  filer->wrHardPointerId(d.m_baseUcsId);
  filer->wrHardPointerId(d.m_namedUcsId);
}

// A count of ids read from a stream, checked against the bytes left.
std::vector<ZaDbObjectId> readIds(ZaDbDwgFiler* filer, bool keepErased) {
  std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, 1);
  std::vector<ZaDbObjectId> ids;
  ids.reserve(std::size_t(std::max(count, 0)));
  for (std::int32_t i = 0; i < count; ++i) {
    ZaDbObjectId id = filer->rdSoftPointerId();
    if (keepErased || !id.isErased() || id.isNull()) ids.push_back(id);
  }
  return ids;
}

void writeIds(ZaDbDwgFiler* filer, const std::vector<ZaDbObjectId>& ids) {
  filer->wrInt32(std::int32_t(ids.size()));
  for (const ZaDbObjectId& id : ids) filer->wrSoftPointerId(id);
}

// The file form: ids that are not erased, the count written after them (the
// file keeps ids in a stream of their own, so this reads back count first).
void writeFileIds(ZaDbDwgFiler* filer, const std::vector<ZaDbObjectId>& ids) {
  std::int32_t written = 0;
  for (const ZaDbObjectId& id : ids) {
    if (id.isNull() || id.isErased()) continue;
    filer->wrSoftPointerId(id);
    ++written;
  }
  filer->wrInt32(written);
}

// Lists left invalid are rebuilt from the block's viewports, ordered by
// their stored numbers and statuses, on their next use.
void rebuildFromBlock(ZaDbLayoutImpl& d) {
  d.invalidateLists();
  d.m_listsFromDxf = true;
}

// The last active viewport filed with the model layout names the model
// viewport record that was current; files from R2007 on make it current
// again. The model layout keeps no such id.
ZaDbObjectId takeLastActive(ZaDbLayoutImpl& d, const ZaDbFiler* filer, const ZaDbObjectId& id) {
  if (id.isNull() || !d.isModelLayout()) return id;
  ZaDbDatabase* db = d.database();
  if (!db || filer->filerType() != ZaDb::kFileFiler || filer->dwgVersion() < ZaDb::kDHL_1021) return ZaDbObjectId();
  try {
    ZaSmartPtr<ZaDbViewportTable> table =
        ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get());
    if (table) table->SetActiveViewport(id);
  } catch (const ZaError&) {
    // A record that is gone or of another kind leaves the current one.
  }
  return ZaDbObjectId();
}

// The activity list of a file: the stored viewports with the last active one
// moved to the front. While a file loads, the viewports it names are not
// read yet and look erased: only a null id is passed over then.
void orderActivity(ZaDbLayoutImpl& d, const ZaDbObjectId& lastActive) {
  d.m_activity = d.m_viewports;
  bool usable = !lastActive.isNull();
  if (d.m_activity.empty()) {
    if (usable) d.m_activity.push_back(lastActive);
    else if (!d.isModelLayout()) rebuildFromBlock(d);
    return;
  }
  if (!usable || d.m_activity.front() == lastActive) return;
  auto found = std::find(d.m_activity.begin(), d.m_activity.end(), lastActive);
  if (found == d.m_activity.end()) return;
  d.m_activity.erase(found);
  d.m_activity.insert(d.m_activity.begin(), lastActive);
}

void readLists(ZaDbLayoutImpl& d, ZaDbDwgFiler* filer, const ZaDbObjectId& lastActive) {
  d.m_viewports.clear();
  if (filer->dwgVersion() < ZaDb::kDHL_1800a) {
    d.m_activity.assign(1, lastActive);
    return;
  }
  if (filer->filerType() == ZaDb::kFileFiler) {
    d.m_viewports = readIds(filer, true);
    orderActivity(d, lastActive);
    return;
  }
  bool keep = filer->filerType() == ZaDb::kUndoFiler;
  d.m_viewports = readIds(filer, keep);
  d.m_activity = readIds(filer, keep);
}

}  // namespace zadb_layout_filing

ZaResult ZaDbLayout::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbPlotSettings::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbLayoutImpl* d = layoutImpl(false);
  d->m_layoutName = filer->rdString();
  d->m_blockRecordId = filer->rdSoftPointerId();
  d->m_tabOrder = filer->rdInt32();
  d->m_layoutFlags = std::uint16_t(filer->rdInt16());
  d->m_activity.clear();
  ZaDbObjectId lastActive;
  if (filer->filerType() == ZaDb::kFileFiler) lastActive = filer->rdSoftPointerId();
  lastActive = zadb_layout_filing::takeLastActive(*d, filer, lastActive);
  zadb_layout_filing::readPlacement(*d, filer);
  zadb_layout_filing::readLists(*d, filer, lastActive);
  return eOk;
}

ZaResult ZaDbLayout::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbPlotSettings::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbLayoutImpl* d = layoutImpl(false);
  filer->wrString(d->m_layoutName);
  if (filer->filerType() == ZaDb::kPurgeFiler) {
    filer->wrHardPointerId(d->m_blockRecordId);
  } else {
    filer->wrSoftPointerId(d->m_blockRecordId);
  }
  filer->wrInt32(d->m_tabOrder);
  filer->wrInt16(std::int16_t(d->m_layoutFlags));
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  if (file) filer->wrSoftPointerId(activeViewportId());
  zadb_layout_filing::writePlacement(*d, filer);
  if (filer->dwgVersion() < ZaDb::kDHL_1800a) return eOk;
  if (file) {
    zadb_layout_filing::writeFileIds(filer, d->m_viewports);
    return eOk;
  }
  zadb_layout_filing::writeIds(filer, d->m_viewports);
  zadb_layout_filing::writeIds(filer, d->m_activity);
  return eOk;
}

ZaResult ZaDbLayout::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbPlotSettings::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbLayoutImpl* d = layoutImpl(false);
  filer->wrSubclassMarker(ZaDbFileLiterals::kLayoutClassName);
  filer->wrString(1, d->m_layoutName);
  filer->wrInt16(70, std::int16_t(d->m_layoutFlags));
  filer->wrInt16(71, std::int16_t(d->m_tabOrder));
  filer->wrPoint2d(10, d->m_limMin);
  filer->wrPoint2d(11, d->m_limMax);
  filer->wrPoint3d(12, d->m_insBase);
  filer->wrPoint3d(14, d->m_extMin);
  filer->wrPoint3d(15, d->m_extMax);
  filer->wrDouble(146, d->m_elevation);
  filer->wrPoint3d(13, d->m_ucsOrigin);
  filer->wrVector3d(16, d->m_ucsXAxis);
  filer->wrVector3d(17, d->m_ucsYAxis);
  filer->wrInt16(76, std::int16_t(d->m_orthoUcs));
  filer->wrObjectId(330, d->m_blockRecordId);
  filer->wrObjectIdOpt(331, activeViewportId());
  filer->wrObjectIdOpt(345, d->m_namedUcsId);
  filer->wrObjectIdOpt(346, d->m_baseUcsId);
  return eOk;
}

namespace zadb_layout_filing {

bool readPoint(ZaDbLayoutImpl& d, ZaDbDxfFiler* filer, int code) {
  switch (code) {
    case 10: filer->rdPoint2d(d.m_limMin); return true;
    case 11: filer->rdPoint2d(d.m_limMax); return true;
    case 12: filer->rdPoint3d(d.m_insBase); return true;
    case 13: filer->rdPoint3d(d.m_ucsOrigin); return true;
    case 14: filer->rdPoint3d(d.m_extMin); return true;
    case 15: filer->rdPoint3d(d.m_extMax); return true;
    case 16: filer->rdVector3d(d.m_ucsXAxis); return true;
    case 17: filer->rdVector3d(d.m_ucsYAxis); return true;
    default: return false;
  }
}

bool readValue(ZaDbLayoutImpl& d, ZaDbDxfFiler* filer, int code) {
  switch (code) {
    case 1: d.m_layoutName = filer->rdString(); return true;
    case 70: d.m_layoutFlags = filer->rdUInt16(); return true;
    case 71: d.m_tabOrder = filer->rdInt16(); return true;
    case 72: d.m_paperUnits = filer->rdInt16(); return true;
    case 76: d.m_orthoUcs = filer->rdInt16(); return true;
    case 146: d.m_elevation = filer->rdDouble(); return true;
    case 330: d.m_blockRecordId = filer->rdObjectId(); return true;
    case 331: d.m_activity.assign(1, filer->rdObjectId()); return true;
    case 345: d.m_namedUcsId = filer->rdObjectId(); return true;
    case 346: d.m_baseUcsId = filer->rdObjectId(); return true;
    default: return false;
  }
}

}  // namespace zadb_layout_filing

void ZaDbLayout::readLayoutDxf(ZaDbDxfFiler* filer) {
  ZaDbLayoutImpl* d = layoutImpl(false);
  d->invalidateLists();
  d->m_listsFromDxf = true;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    if (!zadb_layout_filing::readPoint(*d, filer, code)) zadb_layout_filing::readValue(*d, filer, code);
  }
  if (d->m_activity.size() == 1 && !d->m_activity.front().isNull())
    d->m_activity.front() = zadb_layout_filing::takeLastActive(*d, filer, d->m_activity.front());
  if (d->isModelLayout()) d->m_activity.assign(1, ZaDbObjectId());
}

ZaResult ZaDbLayout::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbPlotSettings::dxfInFields(filer);
  if (result != eOk) return result;
  if (filer->atSubclassData(ZaDbFileLiterals::kLayoutClassName)) readLayoutDxf(filer);
  return eOk;
}
