// The audit of a symbol table: items that are no records of the table,
// repeated items and repeated names.
#include <set>
#include <string>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tabaudit {
// A message of the host with its "%ls" filled with `arg`.
ZaString text(ZaDbBaseHostAppServices* services, unsigned number, const ZaString& arg = ZaString()) {
  // Without host services the message is empty, but the finding is still reported and counted.
  if (!services) return ZaString();
  std::wstring message = services->formatMessage(number).c_str();
  const std::size_t at = message.find(L"%ls");
  // Only the first "%ls" is filled; the 3 is its length. A message without one is returned as it
  // came.
  if (at != std::wstring::npos) message.replace(at, 3, arg.c_str());
  return ZaString(message.c_str());
}

ZaString handleText(const ZaDbObjectId& id) { return ZaString(L"(") + id.getHandle().ascii() + L")"; }

// Carries what a report needs through both passes and counts the errors of the table itself.
// Errors that a record finds in its own name or dependence go straight to `info` and are not in
// `errors`.
struct Context {
  ZaAuditInfo* info;
  ZaDbBaseHostAppServices* services;
  const ZaRxObject* table;
  int errors = 0;
  void report(const ZaRxObject* object, const ZaString& value, const ZaString& fix) {
    // A finding with no record to point at is reported on the table.
    info->printError(object ? object : table, value, text(services, 563), fix);
    ++errors;
  }
};

// Nulls the item at `itemPos` and drops its index entry.
void dropItem(ZaDbSymbolTableImpl* table, std::uint32_t itemPos) {
  // The slot is nulled, not removed, because the index holds item positions: taking out slot 2
  // would shift slot 3 under every later entry.
  table->items()[itemPos].setVal(ZaDbObjectId());
  auto& index = table->index();
  for (std::uint32_t i = 0; i < index.size(); ++i) {
    if (index[i] == itemPos) {
      index.removeAt(i);
      break;
    }
  }
}

ZaSmartPtr<ZaDbSymbolTableRecord> openRecord(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  // A null id and a failed open both give a null pointer, so callers need just one test.
  if (id.isNull() || id.openObject(object, mode, false) != eOk) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  return ZaDbSymbolTableRecord::cast(object.get());
}

/// A record's own checks of its dependence and its name, which count
/// their own errors.
void auditRecord(ZaDbObject* object, ZaAuditInfo* info) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object);
  if (!record) return;
  record->recordImpl()->verifyXrefDependence(info);
  record->recordImpl()->verifyName(info);
}

void auditItems(ZaDbSymbolTableImpl* table, Context& c) {
  std::set<ZaDbStub*> seen;
  const bool fix = c.info->fixErrors();
  for (std::uint32_t i = 0; i < table->items().size(); ++i) {
    const ZaDbObjectId id = table->items()[i].getVal();
    if (id.isErased()) continue;
    // The first occurrence stays and later ones are repeats: with items A, B, A the one at
    // position 2 is reported and, when fixing, dropped.
    if (!seen.insert(static_cast<ZaDbStub*>(id)).second) {
      c.report(nullptr, text(c.services, 759, handleText(id)), text(c.services, 582));
      if (fix) dropItem(table, i);
      continue;
    }
    ZaSmartPtr<ZaDbObject> object;
    const bool opened = id.openObject(object, ZaDb::kForRead, false) == eOk && object;
    // The record checks itself before its class is tested against the table, so a record of the
    // wrong class has its name and dependence audited too.
    if (opened) auditRecord(object.get(), c.info);
    if (opened && table->isValidRecordClass(object->isA())) continue;
    // An item that did not open has no name to show, so its handle identifies it.
    c.report(nullptr, text(c.services, 757, opened ? zaDbGetObjectName(object.get()) : handleText(id)),
             text(c.services, 582));
    if (fix) dropItem(table, i);
  }
}

void auditNames(ZaDbSymbolTableImpl* table, Context& c) {
  if (!table->needNameUnicity(nullptr)) return;
  // The loop compares each name just with the one kept before it, so equal names must lie side by
  // side in the index.
  table->sort();
  ZaString previous;
  std::int64_t previousPos = -1;
  bool renamed = false;
  for (std::uint32_t p = 0; p < table->index().size(); ++p) {
    const std::uint32_t itemPos = table->index()[p];
    const ZaDbObjectId id = table->items()[itemPos].getVal();
    ZaSmartPtr<ZaDbSymbolTableRecord> record = openRecord(id, ZaDb::kForRead);
    if (!record || !table->needNameUnicity(record.get())) continue;
    const ZaString name = record->recordImpl()->name();
    // Empty names and names starting with "*" may repeat. Such a record becomes the new `previous`
    // without a report, as does the first record and one with a different name. Case is ignored in
    // the comparison.
    if (previousPos < 0 || name.isEmpty() || name.c_str()[0] == L'*' || name.iCompare(previous) != 0) {
      previous = name;
      previousPos = itemPos;
      continue;
    }
    // The later item loses the name.
    const std::uint32_t loserPos = std::max<std::uint32_t>(itemPos, std::uint32_t(previousPos));
    // The lowest position keeps the name. For equal names at positions 5, 2, 7 the record at 5
    // loses to 2, `previousPos` becomes 2, and then 7 loses to 2.
    if (loserPos != itemPos) previousPos = itemPos;
    const ZaDbObjectId loser = table->items()[loserPos].getVal();
    const ZaString generated = zaDbGenerateName(loser, c.services);
    ZaSmartPtr<ZaDbSymbolTableRecord> reported = openRecord(loser, ZaDb::kForRead);
    c.report(reported.get(), text(c.services, 688, name), generated);
    if (!c.info->fixErrors()) continue;
    reported.release();
    if (ZaSmartPtr<ZaDbSymbolTableRecord> w = openRecord(loser, ZaDb::kForWrite))
      w->recordImpl()->setKeyName(generated);
    renamed = true;
  }
  // Marked after the walk, since the loop depends on the order the index had when it began.
  if (renamed) table->needSorting();
}
}  // namespace zadb_tabaudit

void ZaDbSymbolTableImpl::audit(ZaAuditInfo* info) {
  ZaDbObjectImpl::audit(info);
  if (!info) return;
  ZaDbDatabase* db = database();
  zadb_tabaudit::Context c{info, db ? db->appServices() : nullptr, getObject()};
  // Compared after auditItems to notice errors that records counted on `info` themselves, which
  // c.errors does not show.
  const int before = info->numErrors();
  zadb_tabaudit::auditItems(this, c);
  // Repairs of items or of record names leave the index out of order.
  if (info->fixErrors() && (c.errors || info->numErrors() != before)) needSorting();
  zadb_tabaudit::auditNames(this, c);
  if (c.errors == 0) return;
  info->errorsFound(c.errors);
  if (info->fixErrors()) info->errorsFixed(c.errors);
}
