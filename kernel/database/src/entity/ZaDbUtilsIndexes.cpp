// Symbol-table records by item number, and plot-style names by position.
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbUtils.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace {

// Opens the table for reading. An id that leads to no symbol table throws here, so callers can use
// the result without a null test.
ZaSmartPtr<ZaDbSymbolTable> openTable(const ZaDbObjectId& tableId) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.safeOpenObject(ZaDb::kForRead).get());
  if (table.isNull()) throw ZaError(eNotThatKindOfClass);
  return table;
}

// Turns the table's negative "not found" into 0xFFFF, the unsigned value the callers return for a
// record that the table lacks.
std::uint16_t indexOrNone(const ZaDbObjectId& id, const ZaDbObjectId& tableId) {
  const int index = openTable(tableId)->tableImpl()->getIndexById(id);
  return index < 0 ? std::uint16_t(0xFFFF) : std::uint16_t(index);
}

}  // namespace

// Only an invalid index leads to the default id; any other error still reaches the caller.
ZaDbObjectId ZaDbUtils::symbolTableRecordIdByIndex(const ZaDbSymbolTable* table, int index,
                                                   const ZaDbObjectId& defaultId) {
  table->assertReadEnabled();
  try {
    return table->tableImpl()->getByIndex(index);
  } catch (const ZaError_InvalidIndex&) {
    return defaultId;
  }
}

// Without a default, the table's invalid index error passes through to the caller.
ZaDbObjectId ZaDbUtils::symbolTableRecordIdByIndex(const ZaDbSymbolTable* table, int index) {
  table->assertReadEnabled();
  return table->tableImpl()->getByIndex(index);
}

// Unlike the lookups that answer 0xFFFF, an id missing from the table throws an invalid key error.
int ZaDbUtils::symbolTableRecordIndex(const ZaDbSymbolTable* table, const ZaDbObjectId& id) {
  table->assertReadEnabled();
  const int index = table->tableImpl()->getIndexById(id);
  if (index < 0) throw ZaError_InvalidKey();
  return index;
}

// The name is first turned into an id, so an unknown name throws before the index search starts.
int ZaDbUtils::symbolTableRecordIndex(const ZaDbSymbolTable* table, const ZaString& name) {
  table->assertReadEnabled();
  const ZaDbObjectId id = table->getAt(name, false);
  if (id.isNull()) throw ZaError_InvalidKey();
  return symbolTableRecordIndex(table, id);
}

ZaString ZaDbUtils::symbolTableRecordNameByIndex(const ZaDbSymbolTable* table, int index) {
  return ZaDbSymUtil::getSymbolName(symbolTableRecordIdByIndex(table, index));
}

// The default covers a bad index only: when the id does not open as a symbol table, openTable
// still throws.
ZaDbObjectId ZaDbUtils::linetypeIdByIndex(std::int16_t index, ZaDbDatabase* db, const ZaDbObjectId& defaultId) {
  return symbolTableRecordIdByIndex(openTable(db->getLinetypeTableId()).get(), index, defaultId);
}

ZaDbObjectId ZaDbUtils::layerIdByIndex(std::int16_t index, ZaDbDatabase* db, const ZaDbObjectId& defaultId) {
  return symbolTableRecordIdByIndex(openTable(db->getLayerTableId()).get(), index, defaultId);
}

std::uint16_t ZaDbUtils::linetypeIndexById(const ZaDbObjectId& id, ZaDbDatabase* db) {
  return indexOrNone(id, db->getLinetypeTableId());
}

std::uint16_t ZaDbUtils::layerIndexById(const ZaDbObjectId& id, ZaDbDatabase* db) {
  return indexOrNone(id, db->getLayerTableId());
}

// Counts through the dictionary in id order. With three styles, indexes 0 to 2 give their ids and
// index 3 gives the dictionary's default; a drawing without the dictionary gives a null id.
ZaDbObjectId ZaDbUtils::plotstyleIdByIndex(std::uint16_t index, ZaDbDatabase* db) {
  const ZaDbObjectId dictId = db->getPlotStyleNameDictionaryId(false);
  if (dictId.isNull()) return ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionaryWithDefault> dict =
      ZaDbDictionaryWithDefault::cast(dictId.safeOpenObject(ZaDb::kForRead).get());
  if (dict.isNull()) throw ZaError(eNotThatKindOfClass);
  std::uint32_t position = 0;
  // The id order keeps positions independent of the names; another iteration order would change
  // which style an index means.
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next())
    if (position++ == index) return it->objectId();
  // The walk ended before reaching the index, so it lies past the last style.
  return dict->defaultId();
}
