// What an element's line style means for its outline: whether the style or
// the weight draws wider than the geometry, and whether the style is
// measured in units of resolution.
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaDgDatabase* lineStyleDatabaseOf(const CDGElementGeneral& record) {
  return zadgDatabaseOf(record.isDBRO() ? record.elementId().database() : record.ownDatabase());
}

// The table's record for `entryId`, opened for read (erased records with
// `erased`); null when the table gives none. An id of another class throws.
ZaDgLineStyleTableRecordPtr lineStyleRecord(ZaDgDatabase* database, std::uint32_t entryId, bool erased) {
  ZaDgLineStyleTablePtr table = database ? database->getLineStyleTable() : ZaDgLineStyleTablePtr();
  const ZaDgElementId id = table.isNull() ? ZaDgElementId() : table->getAt(entryId);
  if (id.isNull()) return ZaDgLineStyleTableRecordPtr();
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead, erased);
  ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::cast(element.get());
  if (!element.isNull() && record.isNull())
    throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLineStyleTableRecord::desc());
  return record;
}

bool inUors(const ZaDgLineStyleTableRecordPtr& record) {
  return !record.isNull() && record->getUnitsType() == ZaDg::kLsUORS;
}

// The level symbology a view shows: the override style and a non-zero
// override weight replace the element's. False when the view ignores line
// styles.
bool applyViewSymbology(const CDGElementGeneral& record, const ZaDgElementId& viewId, std::uint32_t& style,
                        std::uint32_t& weight) {
  ZaDgDatabase* database = lineStyleDatabaseOf(record);
  ZaGiAuxDataForDgDatabasePtr aux = ZaGiAuxDataForDgDatabase::getAuxData(database);
  ZaSmartPtr<ZaDgView> view = ZaDgView::cast(viewId.stub() ? viewId.stub()->object() : nullptr);
  if (ZaDgAuxDataDependantAccessors::getShowLevelSymbologyFlag(aux.get(), view.get())) {
    ZaSmartPtr<ZaDgLevelTableRecord> level = Dgn8::levelOf(database, record.getLevelEntryId());
    if (!level.isNull()) {
      if (level->getUseOverrideLineStyleFlag()) style = level->getOverrideLineStyleEntryId();
      if (level->getOverrideLineWeight() != 0) weight = level->getOverrideLineWeight();
    }
  }
  return !ZaDgAuxDataDependantAccessors::getIgnoreLineStylesFlag(aux.get(), view.get());
}
}  // namespace

bool CDGElementGeneral::hasLineTypeExtents(const ZaDgElementId& viewId) const {
  std::uint32_t style = getLineStyleEntryId();
  std::uint32_t weight = m_header.GetLineWeight();
  if (!viewId.isNull() && !applyViewSymbology(*this, viewId, style, weight)) return false;
  if ((weight >= 16 && weight <= 0xFFFFFFFDu) || style == ZaDgLineStyleTableImpl::kByCell) return true;
  ZaDgDatabase* database = lineStyleDatabaseOf(*this);
  if (style == ZaDgLineStyleTableImpl::kByLevel) {
    ZaSmartPtr<ZaDgLevelTableRecord> level = Dgn8::levelOf(database, getLevelEntryId());
    if (!level.isNull()) style = level->getElementLineStyleEntryId();
  }
  // TODO-INTEGRATION: waits for the line style modifiers of the element's
  // linkages: until they are read, no element widens its style by them.
  if (style <= 10 || !database) return false;
  ZaDgLineStyleTableRecordPtr record = lineStyleRecord(database, style, false);
  return !record.isNull() && record->rec().hasLineTypeExtents();
}

bool CDGElementGeneral::isLineStyleInUORs() const {
  const std::uint32_t style = getLineStyleEntryId();
  ZaDgDatabase* database = lineStyleDatabaseOf(*this);
  if (style > 7 && style != ZaDgLineStyleTableImpl::kByCell && style != ZaDgLineStyleTableImpl::kByLevel)
    return inUors(lineStyleRecord(database, style, true));
  if (style != ZaDgLineStyleTableImpl::kByLevel) return false;
  ZaSmartPtr<ZaDgLevelTableRecord> level = Dgn8::levelOf(database, getLevelEntryId());
  const std::uint32_t levelStyle = level.isNull() ? 0 : level->getElementLineStyleEntryId();
  return levelStyle > 7 && database && inUors(lineStyleRecord(database, levelStyle, true));
}
