// The symbol-table half of the required-objects pass: every table of its
// class, the standard linetypes with "Continuous" first, text style
// "Standard", the standard dimension style, viewport "*Active", layer "0"
// and application "ACAD" first; the cached ids and header references kept
// pointing at them.
#include <algorithm>
#include <cstdarg>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_reqtables {
namespace L = ZaDbFileLiterals;

// What the checks of one run share. audit may be null; fix then comes from the caller and not from
// the audit.
struct Pass {
  ZaDbDatabase* db;
  ZaDbDatabaseImpl* impl;
  ZaAuditInfo* audit;
  bool fix;
};

// The extra arguments travel as C varargs, so pass plain ints and wchar_t pointers, as in
// expected->name().c_str(), and no string objects. Without host services the text is empty.
ZaString text(const Pass& p, unsigned number, ...) {
  ZaDbBaseHostAppServices* host = p.db->appServices();
  if (!host) return ZaString();
  va_list args;
  va_start(args, number);
  ZaString out = host->formatMessage(number, &args);
  va_end(args);
  return out;
}

/// One problem: counted and printed on `object` ("Database" when null)
/// with a report; counted fixed when fixing.
void report(const Pass& p, const ZaDbObject* object, const ZaString& value, const ZaString& validation,
            const ZaString& defaultText) {
  // Without an audit nothing is counted or printed, yet the callers still repair when p.fix is
  // set.
  if (!p.audit) return;
  p.audit->errorsFound(1);
  if (object)
    p.audit->printError(object, value, validation, defaultText);
  else
    p.audit->printError(text(p, 516), value, validation, defaultText);
  // The count goes up before the repair is made, so a caller that reports must go on to repair
  // when p.fix is set.
  if (p.fix) p.audit->errorsFixed(1);
}

/// The table of `tableId` open for write; one of `expected` made and
/// recorded in its place when it is missing or of another class (throws
/// eMissingSymbolTable when not fixing). Null while the class is not
/// registered and no table exists.
ZaSmartPtr<ZaDbSymbolTable> verifySymbolTable(const Pass& p, ZaDbObjectId& tableId, ZaRxClass* expected) {
  // tableId is a reference to the cached id in dbIds, so the id of a replacement table is recorded
  // simply by assigning to it.
  ZaSmartPtr<ZaDbObject> object;
  if (!tableId.isNull()) tableId.openObject(object, ZaDb::kForWrite);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  if (!expected) return table;
  if (table && table->isKindOf(expected)) return table;
  report(p, nullptr, text(p, 526, expected->name().c_str()), ZaString(), text(p, 581));
  if (!p.fix) throw ZaError(eMissingSymbolTable);
  ZaSmartPtr<ZaDbObject> made = ZaDbObject::cast(expected->create().get());
  if (!made) throw ZaError(eNotThatKindOfClass);
  tableId = p.db->addZaDbObject(made.get());
  // The database has the table by now; this pointer is dropped before the table is opened again
  // through its id.
  made = nullptr;
  return ZaDbSymbolTable::cast(tableId.safeOpenObject(ZaDb::kForWrite).get());
}

// Takes over the single reference of a record fresh from new, so callers must not release it
// themselves.
ZaDbObjectId addRecord(ZaDbSymbolTable* table, ZaDbSymbolTableRecord* record, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTableRecord> owned(record, kZaRxObjAttach);
  record->setName(name);
  return table->add(record);
}

// Gives a null id when not fixing, so callers must be ready to store or return one.
ZaDbObjectId missingLineType(const Pass& p, ZaDbSymbolTable* table, const wchar_t* name, const ZaString& comments) {
  report(p, table, text(p, 524, name), ZaString(), text(p, 581));
  if (!p.fix) return ZaDbObjectId();
  auto* linetype = new ZaDbLinetypeTableRecord;
  linetype->setComments(comments);
  return addRecord(table, linetype, name);
}

/// The linetypes other than "ByBlock" and "ByLayer", in table order.
std::vector<ZaDbObjectId> ordinaryLinetypes(const Pass& p, ZaDbSymbolTable* table) {
  // Relies on the cached ids of "ByBlock" and "ByLayer", which auditLinetypes therefore settles
  // before it calls continuousFirst.
  const ZaDbDatabaseIds& ids = p.impl->dbIds();
  std::vector<ZaDbObjectId> out;
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) {
    const ZaDbObjectId id = it->getRecordId();
    if (id != ids.linetypeByBlock && id != ids.linetypeByLayer) out.push_back(id);
  }
  return out;
}

/// "Continuous" must be the first ordinary linetype.
ZaDbObjectId continuousFirst(const Pass& p, ZaDbSymbolTable* table) {
  // There are three outcomes: "Continuous" leads already and is returned without a report, it
  // stands further back and is moved when fixing, or it is missing and is made when fixing.
  const std::vector<ZaDbObjectId> ordinary = ordinaryLinetypes(p, table);
  if (!ordinary.empty()) {
    ZaSmartPtr<ZaDbObject> first = ordinary.front().openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbLinetypeTableRecord> linetype = ZaDbLinetypeTableRecord::cast(first.get());
    // Compared without regard to case, so "CONTINUOUS" in front is accepted as it is.
    if (linetype && linetype->getName().iCompare(L::kLinetypeContinuous) == 0) return ordinary.front();
  }
  const ZaDbObjectId found = table->getAt(L::kLinetypeContinuous);
  if (found.isNull()) return missingLineType(p, table, L::kLinetypeContinuous, text(p, 851));
  // The place among the ordinary linetypes only: in "Dashed", "Continuous" it is 1. An id that is
  // not in the list gives the size of the list.
  const int position = int(std::find(ordinary.begin(), ordinary.end(), found) - ordinary.begin());
  report(p, table, text(p, 525, position), text(p, 552, 0), text(p, 569, 0));
  if (p.fix) table->tableImpl()->makeRecordFirst(found);
  return found;
}

void auditLinetypes(const Pass& p) {
  ZaDbDatabaseIds& ids = p.impl->dbIds();
  ZaSmartPtr<ZaDbSymbolTable> table = verifySymbolTable(p, ids.linetypeTable, ZaDbLinetypeTable::desc());
  if (!table) return;
  // A damaged file's slot may name another kind of object.
  for (ZaDbObjectId* slot : {&ids.linetypeByBlock, &ids.linetypeByLayer})
    if (!slot->isNull() && !slot->objectClass()->isDerivedFrom(ZaDbLinetypeTableRecord::desc())) *slot = ZaDbObjectId();
  // When not fixing, the report is made but the slot stays null.
  if (ids.linetypeByBlock.isNull()) ids.linetypeByBlock = missingLineType(p, table.get(), L::kLinetypeByBlock, L"");
  if (ids.linetypeByLayer.isNull()) ids.linetypeByLayer = missingLineType(p, table.get(), L::kLinetypeByLayer, L"");
  // A live record found by name in the table wins over the cached id.
  if (const ZaDbObjectId b = table->getAt(L::kLinetypeByBlock); !b.isErased()) ids.linetypeByBlock = b;
  if (const ZaDbObjectId l = table->getAt(L::kLinetypeByLayer); !l.isErased()) ids.linetypeByLayer = l;
  const ZaDbObjectId continuous = continuousFirst(p, table.get());
  // continuousFirst returns the linetype it found even when not fixing, but the cached id changes
  // only in a fixing run.
  if (p.fix && ids.linetypeContinuous != continuous) ids.linetypeContinuous = continuous;
}

void auditTextStyles(const Pass& p) {
  ZaSmartPtr<ZaDbSymbolTable> table = verifySymbolTable(p, p.impl->dbIds().textStyleTable, ZaDbTextStyleTable::desc());
  if (!table) return;
  ZaDbObjectId standard = table->getAt(L::kTextStyleStandard);
  if (standard.isNull()) {
    report(p, nullptr, text(p, 529), ZaString(), text(p, 581));
    if (!p.fix) return;
    auto* style = new ZaDbTextStyleTableRecord;
    // The same font file that zaDbMakeStandardRecords gives the style in a new drawing.
    style->setFileName(L"txt");
    standard = addRecord(table.get(), style, L::kTextStyleStandard);
  }
  if (!p.fix) return;
  // Only erased references are pointed at "Standard"; a live reference to some other style is
  // kept.
  if (p.impl->getTEXTSTYLE().isErased()) p.impl->setTEXTSTYLE(standard);
  if (p.impl->dimtxsty().isErased()) p.impl->setDimtxsty(standard);
}

void auditDimStyles(const Pass& p) {
  // Leaves before verifySymbolTable, so such a host gets no report about the table and no new one.
  if (p.db->usingCoreOnly() || !ZaDbDimStyleTableRecord::desc()) return;
  ZaSmartPtr<ZaDbSymbolTable> table = verifySymbolTable(p, p.impl->dbIds().dimStyleTable, ZaDbDimStyleTable::desc());
  if (!table) return;
  const bool metric = p.impl->getMEASUREMENT() == ZaDb::kMetric;
  const wchar_t* name = metric ? L::kDimStyleIso25 : L::kDimStyleStandard;
  ZaDbObjectId standard = table->getAt(name);
  // Any style will do: without the standard name the first record in the table is taken, and a new
  // style is made only when the iterator yields none.
  if (standard.isNull())
    if (auto it = table->newIterator(true, true); !it->done()) standard = it->getRecordId();
  if (standard.isNull()) {
    report(p, table.get(), text(p, 530), ZaString(), text(p, 581));
    if (!p.fix) return;
    auto* style = new ZaDbDimStyleTableRecord;
    style->dimStyleImpl()->m_vars.setDefaultVar(metric ? ZaDb::kMetric : ZaDb::kEnglish);
    // Copies TEXTSTYLE, which auditTextStyles has just repaired, so the text styles must be
    // checked first.
    style->dimStyleImpl()->m_vars.setDimtxsty(p.impl->getTEXTSTYLE());
    standard = addRecord(table.get(), style, name);
  }
  if (p.fix && p.impl->getDIMSTYLE().isErased()) p.impl->setDIMSTYLE(standard);
}

void auditViewports(const Pass& p) {
  ZaSmartPtr<ZaDbSymbolTable> table = verifySymbolTable(p, p.impl->dbIds().viewportTable, ZaDbViewportTable::desc());
  ZaSmartPtr<ZaDbViewportTable> viewports = ZaDbViewportTable::cast(table.get());
  // One active viewport is enough; the other records of the table are not looked at.
  if (!viewports || !viewports->getActiveViewportId().isNull()) return;
  report(p, table.get(), text(p, 532), ZaString(), text(p, 581));
  if (!p.fix) return;
  auto* active = new ZaDbViewportTableRecord;
  active->vportImpl()->setDefaultVar(p.impl->getMEASUREMENT() == ZaDb::kMetric);
  addRecord(table.get(), active, L::kViewportActive);
}

/// "ACAD" is the first registered application.
void auditRegApps(const Pass& p) {
  ZaSmartPtr<ZaDbSymbolTable> table = verifySymbolTable(p, p.impl->dbIds().regAppTable, ZaDbRegAppTable::desc());
  if (!table) return;
  ZaDbObjectId acad = table->getAt(L::kRegAppAcad);
  if (acad.isNull()) {
    report(p, table.get(), text(p, 527), text(p, 563), text(p, 581));
    if (!p.fix) return;
    acad = addRecord(table.get(), new ZaDbRegAppTableRecord, L::kRegAppAcad);
  }
  // Counts the records ahead of "ACAD", so 0 means it leads. An "ACAD" added just above is checked
  // too, as it need not have landed in front.
  int position = 0;
  for (auto it = table->newIterator(true, false); !it->done() && it->getRecordId() != acad; it->step(true, false))
    ++position;
  if (position == 0) return;
  report(p, table.get(), text(p, 528, position), text(p, 552, 0), text(p, 569, 0));
  if (p.fix) table->tableImpl()->makeRecordFirst(acad);
}
}  // namespace zadb_reqtables

// Runs the checks one after another on the cached ids. When not fixing, a missing table throws
// eMissingSymbolTable out of verifySymbolTable, and the tables after it are not checked.
void ZaDbDatabaseImpl::auditDefaultSymbolTables(ZaDbDatabase* db, ZaAuditInfo* audit, bool fix) {
  // The audit's own setting replaces the argument, which counts only when there is no audit.
  if (audit) fix = audit->fixErrors();
  const zadb_reqtables::Pass p{db, this, audit, fix};
  zadb_reqtables::auditLinetypes(p);
  zadb_reqtables::auditTextStyles(p);
  zadb_reqtables::auditDimStyles(p);
  zadb_reqtables::auditViewports(p);
  // Layer "0" is checked with the dictionaries (auditDefaultObjects).
  zadb_reqtables::verifySymbolTable(p, dbIds().layerTable, ZaDbLayerTable::desc());
  zadb_reqtables::auditRegApps(p);
  zadb_reqtables::verifySymbolTable(p, dbIds().viewTable, ZaDbViewTable::desc());
  zadb_reqtables::verifySymbolTable(p, dbIds().ucsTable, ZaDbUCSTable::desc());
}
