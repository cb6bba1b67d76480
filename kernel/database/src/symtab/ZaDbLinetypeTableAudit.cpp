// The linetype table's own audit: the ByBlock and ByLayer slots hold
// records of those names (a slot record of the other name swaps over, a
// namesake in the ordinary list moves into its slot), and "Continuous"
// exists as the first record of the list.
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLinetypeTable.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltypeaudit {
namespace L = ZaDbFileLiterals;

/// One slot under audit: its name, its report texts and the record that
/// fills it again once it has been emptied.
struct Slot {
  bool byBlock;
  const wchar_t* name;
  ZaDbObjectId candidate;
  bool emptied = false;
};

struct Context : ZaDbAuditReporter {
  ZaDbLinetypeTableImpl* impl;
  ZaDbLinetypeTable* table;
  bool fix;

  ZaDbObjectId& slotId(const Slot& s) const { return s.byBlock ? impl->m_byBlock : impl->m_byLayer; }
};

ZaString invalidNameText(const Slot& s, const ZaString& found) {
  // The ByBlock text quotes the name it found, the ByLayer text does not.
  ZaString out = ZaString(L"LineType ") + s.name + L" has invalid name ";
  return s.byBlock ? out + L"\"" + found + L"\"" : out + found;
}

/// The slot record's name; empty for an object that is no linetype record
/// (a damaged file's slot).
ZaString slotRecordName(const ZaSmartPtr<ZaDbObject>& object) {
  ZaSmartPtr<ZaDbLinetypeTableRecord> record = ZaDbLinetypeTableRecord::cast(object.get());
  return record ? record->getName() : ZaString();
}

/// A slot record of another name leaves the slot: a record of the other
/// slot's name becomes that slot's candidate, any other joins the list.
void moveOutOfSlot(Context& c, Slot& own, Slot& other, ZaSmartPtr<ZaDbObject>& object, const ZaString& name) {
  const ZaDbObjectId id = object->objectId();
  if (name.iCompare(other.name) == 0) {
    if (other.candidate.isNull()) other.candidate = id;
  } else if (!name.isEmpty() && c.impl->getRecordAt(name, false).isNull()) {
    object->upgradeOpen();
    c.table->add(ZaDbSymbolTableRecord::cast(object.get()).get());
  }
  c.slotId(own) = ZaDbObjectId();
  own.emptied = true;
}

/// Throws the open error of a slot that holds no openable record.
void auditSlot(Context& c, Slot& own, Slot& other) {
  ZaSmartPtr<ZaDbObject> object = c.slotId(own).safeOpenObject(ZaDb::kForRead);
  const ZaString name = slotRecordName(object);
  if (!name.isEmpty() && name.iCompare(own.name) == 0) return;
  c.report(invalidNameText(own, name), own.name, own.name);
  const ZaDbObjectId listed = c.impl->getRecordAt(own.name, false);
  if (!listed.isNull()) {
    c.report(ZaString(L"LineType ") + own.name + L" placed in ordinary list", c.text(563), c.text(582));
    own.candidate = listed;
  }
  if (c.fix) moveOutOfSlot(c, own, other, object, name);
}

/// Fills an emptied slot with its candidate or a new record.
void refillSlot(Context& c, Slot& s) {
  if (!s.emptied) return;
  ZaDbObjectId id = s.candidate;
  if (id.isNull()) {
    ZaSmartPtr<ZaDbLinetypeTableRecord> made = ZaDbLinetypeTableRecord::createObject();
    made->setName(s.name);
    id = c.table->add(made.get());
  }
  c.slotId(s) = id;
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(c.table->database())->dbIds();
  (s.byBlock ? ids.linetypeByBlock : ids.linetypeByLayer) = id;
}

void auditContinuous(Context& c) {
  ZaDbObjectId continuous = c.impl->getRecordAt(L::kLinetypeContinuous, false);
  if (continuous.isNull()) {
    c.report(c.text(524, L::kLinetypeContinuous), c.text(563), c.text(581));
    if (!c.fix) return;
    ZaSmartPtr<ZaDbLinetypeTableRecord> made = ZaDbLinetypeTableRecord::createObject();
    made->setName(L::kLinetypeContinuous);
    continuous = c.table->add(made.get());
  }
  const int position = c.impl->ZaDbSymbolTableImpl::getIndexById(continuous);
  if (position == 0) return;
  c.report(c.text(525, position), c.text(552, 0), c.text(569, 0));
  if (c.fix) c.impl->makeRecordFirst(continuous);
}
}  // namespace zadb_ltypeaudit

void ZaDbLinetypeTableImpl::audit(ZaAuditInfo* info) {
  ZaDbSymbolTableImpl::audit(info);
  if (!info) return;
  auto* table = dynamic_cast<ZaDbLinetypeTable*>(getObject());
  ZaDbDatabase* db = database();
  if (!table || !db) return;
  zadb_ltypeaudit::Context c{{table, info, db->appServices()}, this, table, info->fixErrors()};
  zadb_ltypeaudit::Slot byBlock{true, ZaDbFileLiterals::kLinetypeByBlock, ZaDbObjectId()};
  zadb_ltypeaudit::Slot byLayer{false, ZaDbFileLiterals::kLinetypeByLayer, ZaDbObjectId()};
  zadb_ltypeaudit::auditSlot(c, byBlock, byLayer);
  zadb_ltypeaudit::auditSlot(c, byLayer, byBlock);
  if (c.fix) {
    zadb_ltypeaudit::refillSlot(c, byBlock);
    zadb_ltypeaudit::refillSlot(c, byLayer);
    for (const ZaDbObjectId& moved : {byBlock.candidate, byLayer.candidate})
      if (!moved.isNull()) removeRecord(moved);
  }
  zadb_ltypeaudit::auditContinuous(c);
  c.close(c.fix);
}
