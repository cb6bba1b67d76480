// The table's working records: the cell corner cache (the four corners and
// the sub-table of each cell found since the table last changed), the
// break settings, and the table style the record's users work with.
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"

void ZaDbTableImpl::CellExtentsItem::set(std::int32_t index, const ZaGePoint3dArray& points) {
  if (points.length() < 4) throw ZaError(eInvalidInput);
  for (unsigned i = 0; i < 4; ++i) corners[i] = ZaGePoint2d(points[i].x, points[i].y);
  subTableIndex = index;
}

void ZaDbTableImpl::CellExtentsItem::get(std::int32_t& index, ZaGePoint3dArray& points) const {
  index = subTableIndex;
  points.setLogicalLength(4);
  for (unsigned i = 0; i < 4; ++i) points[i] = ZaGePoint3d(corners[i].x, corners[i].y, 0.0);
}

void ZaDbTableImpl::CellExtentsCache::setData(std::int32_t key, std::int32_t index, const ZaGePoint3dArray& points) {
  CellExtentsItem item;
  item.set(index, points);
  items[key] = item;
}

bool ZaDbTableImpl::CellExtentsCache::getData(std::int32_t key, std::int32_t& index, ZaGePoint3dArray& points) const {
  const auto found = items.find(key);
  if (found == items.end()) return false;
  found->second.get(index, points);
  return true;
}

void ZaBreakData::clear() {
  ZaSmartPtr<ZaDbTable> kept = firstSubTable;
  *this = ZaBreakData();
  firstSubTable = kept;
}

ZaSmartPtr<ZaDbTableStyle> ZaDbTableImpl::getTableStylePtr() {
  ZaSmartPtr<ZaDbObject> opened;
  if (!tableStyleId.isNull() && tableStyleId.openObject(opened, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(opened.get())) return style;
  ZaDbDatabase* db = database();
  if (!db) return ZaSmartPtr<ZaDbTableStyle>();
  setDefaultTableStyle(db);
  return ZaDbTableStyle::cast(tableStyleId.safeOpenObject(ZaDb::kForRead).get());
}
