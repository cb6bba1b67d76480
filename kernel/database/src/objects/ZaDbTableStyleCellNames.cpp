// Cell styles of a table style by name: creation, copies, renames,
// deletion, unique names, and the audit of the standard cell styles' text
// styles.
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"

namespace zadb_cellnames {
ZaDbObjectId standardTextStyleOf(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> styles = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject().get());
  return styles ? styles->getAt(ZaDbFileLiterals::kTextStyleStandard) : ZaDbObjectId();
}

/// Index of an existing style that may be renamed or deleted (not one of
/// the three standard ones); ZaError(eInvalidInput) otherwise.
int removableIndex(const ZaDbTableStyleImpl* s, const ZaString& name) {
  const int i = s->findStyle(name);
  if (i < 3) throw ZaError(eInvalidInput);
  return i;
}

/// Appends a copy of `from` named `name` with a new id.
void appendCopy(ZaDbTableStyleImpl* s, const ZaCellStyle& from, const ZaString& name) {
  ZaCellStyle copy = from;
  copy.name = name;
  copy.cellStyleId = s->getNewCellStyleID();
  s->cellStyles.push_back(copy);
}

/// `to` takes the fields of `from` (made when missing), keeping its own
/// name and id.
void copyOnto(ZaDbTableStyleImpl* s, const ZaCellStyle& from, const ZaString& to) {
  const int i = s->findStyle(to);
  if (i < 0) return appendCopy(s, from, to);
  ZaCellStyle& dst = s->cellStyles[unsigned(i)];
  const ZaString name = dst.name;
  const std::int32_t id = dst.cellStyleId;
  dst = from;
  dst.name = name;
  dst.cellStyleId = id;
}

bool textStyleOpens(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return false;
  return !ZaDbTextStyleTableRecord::cast(object.get()).isNull();
}
}  // namespace zadb_cellnames

std::int32_t ZaDbTableStyleImpl::getNewCellStyleID() const {
  std::int32_t largest = 100;
  for (const ZaCellStyle& style : cellStyles) largest = std::max(largest, style.cellStyleId);
  return largest + 1;
}

void ZaDbTableStyleImpl::addCellStyle(const ZaString& name) {
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  ZaCellStyle style;
  style.textStyleId = zadb_cellnames::standardTextStyleOf(db);
  style.name = name;
  style.cellStyleId = getNewCellStyleID();
  style.cellClass = 2;
  style.hasFormatData = 1;
  style.dataType = 4;
  style.formatKind = 5;
  for (int i = 0; i < 6; ++i) style.gridLines[i].gridLineType = 1 << i, style.gridLines[i].isSet = true;
  style.textHeight = ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() != ZaDb::kEnglish ? 4.5 : 0.18;
  cellStyles.push_back(style);
}

void ZaDbTableStyleImpl::audit(ZaAuditInfo* info) {
  ZaDbObjectImpl::audit(info);
  ZaDbDatabase* db = database();
  if (!db) throw ZaError(eNoDatabase);
  int faults = 0;
  for (unsigned i = 0; i < 3 && i < cellStyles.length(); ++i) {
    ZaCellStyle& style = cellStyles[i];
    if (zadb_cellnames::textStyleOpens(style.textStyleId)) continue;
    ++faults;
    ZaString value;
    info->printError(getObject(), value.format(L"TextStyle (%ls)", style.textStyleId.getHandle().ascii().c_str()),
                     L"Invalid", L"Set to Default");
    if (info->fixErrors()) style.textStyleId = zadb_cellnames::standardTextStyleOf(db);
  }
  if (faults == 0) return;
  info->errorsFound(faults);
  if (info->fixErrors()) info->errorsFixed(faults);
}

ZaString ZaDbTableStyle::createCellStyle() {
  ZaString name;
  getUniqueCellStyleName(ZaDbFileLiterals::TabStyles::kNewCellStyle, name);
  assertWriteEnabled();
  styleImpl()->addCellStyle(name);
  return name;
}

void ZaDbTableStyle::createCellStyle(const ZaString& name) {
  assertWriteEnabled();
  if (styleImpl()->findStyle(name) >= 0) throw ZaError(eInvalidInput);
  styleImpl()->addCellStyle(name);
}

void ZaDbTableStyle::createCellStyle(const ZaString& name, const ZaString& fromName) {
  assertWriteEnabled();
  ZaDbTableStyleImpl* s = styleImpl();
  if (s->findStyle(name) >= 0) throw ZaError(eInvalidInput);
  const int from = s->findStyle(fromName);
  if (from < 0) return;
  const ZaCellStyle source = s->cellStyles[unsigned(from)];
  zadb_cellnames::appendCopy(s, source, name);
}

void ZaDbTableStyle::copyCellStyle(const ZaString& from, const ZaString& to) { copyCellStyle(this, from, to); }

void ZaDbTableStyle::copyCellStyle(const ZaDbTableStyle* source, const ZaString& from, const ZaString& to) {
  assertWriteEnabled();
  if (!source) throw ZaError(eInvalidInput);
  const ZaCellStyle* found = source->cellStyle(from);
  if (!found) throw ZaError(eInvalidInput);
  const ZaCellStyle copy = *found;
  zadb_cellnames::copyOnto(styleImpl(), copy, to);
}

void ZaDbTableStyle::renameCellStyle(const ZaString& oldName, const ZaString& newName) {
  assertWriteEnabled();
  ZaDbTableStyleImpl* s = styleImpl();
  if (s->findStyle(newName) >= 0) throw ZaError(eInvalidInput);
  s->cellStyles[unsigned(zadb_cellnames::removableIndex(s, oldName))].name = newName;
}

void ZaDbTableStyle::deleteCellStyle(const ZaString& name) {
  assertWriteEnabled();
  ZaDbTableStyleImpl* s = styleImpl();
  s->cellStyles.removeAt(unsigned(zadb_cellnames::removableIndex(s, name)));
}

void ZaDbTableStyle::getUniqueCellStyleName(const ZaString& base, ZaString& name) const {
  assertReadEnabled();
  name = base;
  for (int n = 2; styleImpl()->findStyle(name) >= 0; ++n) name.format(L"%ls (%d)", base.c_str(), n);
}

bool ZaDbTableStyle::isCellStyleInUse(const ZaString&) const { return false; }

const ZaCellStyle* ZaDbTableStyle::cellStyle(const ZaString& name) const {
  assertReadEnabled();
  const int i = styleImpl()->findStyle(name);
  return i < 0 ? nullptr : &styleImpl()->cellStyles[unsigned(i)];
}
