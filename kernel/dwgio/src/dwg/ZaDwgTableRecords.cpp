// The block table in drawing files: the two records it keeps apart from
// its list (model and paper space) follow the list. The linetype table
// files its ByBlock and ByLayer slots itself.
#include <array>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"

namespace zadwg_tables {

/// The two records `table` keeps apart in a file; none for other tables.
bool keptApart(const ZaDbSymbolTable* table, std::array<ZaDbObjectId, 2>& apart) {
  ZaDbDatabase* db = table->database();
  if (!db) return false;
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  if (dynamic_cast<const ZaDbBlockTable*>(table)) apart = {ids.modelSpace, ids.paperSpace};
  else return false;
  return !apart[0].isNull() && !apart[1].isNull();
}

void writeTable(const ZaDbSymbolTable* table, const std::array<ZaDbObjectId, 2>& apart, ZaDbDwgFiler* filer) {
  table->ZaDbObject::dwgOutFields(filer);
  ZaDbDatabase* db = table->database();
  const ZaDbSymbolTableCore::ItemArray& items = table->tableImpl()->items();
  std::vector<ZaDbObjectId> listed;
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    ZaDbObjectId id = items[i].getVal();
    if (id == apart[0] || id == apart[1]) continue;
    listed.push_back(!id.isNull() && id.database() != db ? ZaDbObjectId() : id);
  }
  filer->wrInt32(std::int32_t(listed.size()));
  for (const ZaDbObjectId& id : listed) filer->wrSoftOwnershipId(id);
  for (const ZaDbObjectId& id : apart) filer->wrHardOwnershipId(id);
}

}  // namespace zadwg_tables

void zadwgWriteRecordFields(const ZaDbObject* object, ZaDbDwgFiler* filer) {
  std::array<ZaDbObjectId, 2> apart;
  const auto* table = dynamic_cast<const ZaDbSymbolTable*>(object);
  if (table && zadwg_tables::keptApart(table, apart)) zadwg_tables::writeTable(table, apart, filer);
  else object->dwgOutFields(filer);
}
