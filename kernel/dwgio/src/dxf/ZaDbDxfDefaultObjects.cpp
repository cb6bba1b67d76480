// The default records a drawing needs, restored by the DXF reader for its
// callers.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadxf_defaults {

namespace FL = ZaDbFileLiterals;

// Gives null when the opened object is not a symbol table, so each caller tests the result before
// using it.
ZaSmartPtr<ZaDbSymbolTable> tableForWrite(const ZaDbObjectId& id) {
  return ZaDbSymbolTable::cast(id.openObject(ZaDb::kForWrite).get());
}

/// A new record of the class, ZaError naming the class when it is not
/// registered.
template <class Record>
ZaSmartPtr<Record> newRecord(const wchar_t* notLoaded) {
  // The class description is tested before the constructor runs, so an unregistered class ends in
  // an error that names it.
  if (!Record::desc()) throw ZaError(ZaString(notLoaded));
  // Attaching hands the reference that `new` made to the smart pointer, which then releases the
  // record if the caller never adds it to a table.
  return ZaSmartPtr<Record>(new Record, kZaRxObjAttach);
}

/// The record of that name in the table, added by `make` when missing;
/// the null id when the table cannot be opened.
template <class Make>
ZaDbObjectId ensureRecord(const ZaDbObjectId& tableId, const wchar_t* name, Make make) {
  ZaSmartPtr<ZaDbSymbolTable> table = tableForWrite(tableId);
  if (!table) return ZaDbObjectId();
  // A record already in the table is returned untouched and `make` is not run, so restoring twice
  // adds nothing.
  const ZaDbObjectId found = table->getAt(ZaString(name));
  if (!found.isNull()) return found;
  auto record = make();
  // The name has to be set before the add, since the table is searched by name on the next call.
  record->setName(ZaString(name));
  return table->add(record.get());
}

// Gives the null id for an empty table, which the caller takes as "nothing to fall back on".
ZaDbObjectId firstRecord(ZaDbSymbolTable& table) {
  ZaSmartPtr<ZaDbSymbolTableIterator> it = table.newIterator();
  return it && !it->done() ? it->getRecordId() : ZaDbObjectId();
}

/// "Standard", else the table's first style, else a new "Standard".
ZaDbObjectId currentDimStyle(const ZaDbObjectId& tableId, const ZaDbObjectId& textStyle) {
  ZaSmartPtr<ZaDbSymbolTable> table = tableForWrite(tableId);
  if (!table) return ZaDbObjectId();
  ZaDbObjectId id = table->getAt(ZaString(FL::kDimStyleStandard));
  // A table that holds only "ISO-25", say, gives that style and gains no "Standard".
  if (id.isNull()) id = firstRecord(*table);
  if (!id.isNull()) return id;
  auto style = newRecord<ZaDbDimStyleTableRecord>(L"ZaDbZaDbDimStyleTableRecordis not loaded");
  ZaDimensionInfo vars;
  vars.setDefaultVar(ZaDb::kEnglish);
  // `textStyle` is the null id when the text style table could not be opened, and it is passed on
  // as it is.
  vars.setDimtxsty(textStyle);
  style->setDimensionInfo(vars);
  style->setName(ZaString(FL::kDimStyleStandard));
  return table->add(style.get());
}

}  // namespace zadxf_defaults

// The text style comes before the dimension style because a newly made dimension style refers to
// it by id. A table that cannot be opened is passed over without an error, while a missing
// database or an unregistered record class throws.
void ZaDbDxfLoader::restoreDefaultObjects() {
  using namespace zadxf_defaults;
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaDbDatabaseIds& ids = impl->dbIds();
  ensureRecord(ids.layerTable, FL::kLayerZero,
               [] { return newRecord<ZaDbLayerTableRecord>(L"ZaDbZaDbLayerTableRecordis not loaded"); });
  const ZaDbObjectId textStyle = ensureRecord(ids.textStyleTable, FL::kTextStyleStandard, [] {
    auto style = newRecord<ZaDbTextStyleTableRecord>(L"ZaDbZaDbTextStyleTableRecordis not loaded");
    style->setFileName(ZaString(FL::DxfDefaultRecords::kStandardFontFile));
    return style;
  });
  if (!ids.regAppTable.isNull()) db->addRegApp(ZaString(FL::kRegAppAcad));
  const ZaDbObjectId continuous = ensureRecord(ids.linetypeTable, FL::kLinetypeContinuous, [] {
    auto linetype = newRecord<ZaDbLinetypeTableRecord>(L"ZaDbZaDbLinetypeTableRecordis not loaded");
    linetype->setComments(ZaString(FL::DxfDefaultRecords::kContinuousComments));
    return linetype;
  });
  // A null result must not overwrite the id the database already holds.
  if (!continuous.isNull()) ids.linetypeContinuous = continuous;
  const ZaDbObjectId dimStyle = currentDimStyle(ids.dimStyleTable, textStyle);
  // This replaces whatever DIMSTYLE held, without looking at it first.
  if (!dimStyle.isNull()) impl->setDIMSTYLE(dimStyle);
}
