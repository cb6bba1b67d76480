// The audit of a dictionary: merge style, entries naming one object twice
// and entries whose objects do not open.
#include <vector>

#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbStub.h"

namespace {
/// Clears the item into a hole and drops its index element.
void zaDbDictAuditDrop(ZaDbDictionaryImpl* d, std::uint32_t itemPos) {
  // The item stays as a hole, so positions in items() remain valid for the caller's loops. With
  // index 2, 0, 1, dropping item 0 clears items()[0] and leaves index 2, 1. No undo is written.
  d->items()[itemPos] = ZaDbDictItem();
  auto& index = d->index();
  for (std::uint32_t i = 0; i < index.size(); ++i)
    if (index[i] == itemPos) {
      index.removeAt(i);
      return;
    }
}

// Tries a real open for read. An error code and a thrown ZaError both count as a failure, so one
// bad entry does not stop the audit.
bool zaDbDictAuditOpens(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  try {
    return id.openObject(obj, ZaDb::kForRead) == eOk;
  } catch (const ZaError&) {
    return false;
  }
}
}  // namespace

void ZaDbDictionaryImpl::audit(ZaAuditInfo* info) {
  ZaDbObject* self = static_cast<ZaDbObject*>(getObject());
  ZaDbBaseHostAppServices* services = database() ? database()->appServices() : nullptr;
  ZaDbObjectImpl::audit(info);
  bool fix = info->fixErrors();
  int errors = 0;
  // Counts and prints in one step, so the totals at the end match the messages.
  auto report = [&](const ZaString& value, const ZaString& validation, const ZaString& fixText) {
    ++errors;
    info->printError(self, value, validation, fixText);
  };
  if (m_mergeStyle < 0 || m_mergeStyle > 5) {
    report(zadbHostMessage(services, 614, int(m_mergeStyle)), zadbHostMessage(services, 558, 0, 5),
           zadbHostMessage(services, 569, 1));
    // Reported in either mode, but changed just when repairs are on; the entry checks below work
    // the same way.
    if (fix) m_mergeStyle = ZaDb::kDrcIgnore;
  }
  // The first entry of an object (in item order) stays; later ones go.
  auto& list = items();
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    ZaDbStub* stub = list[i].getVal();
    if (list[i].isErased() || !stub) continue;
    // The mark sits on the object's stub, which entries with the same ID share, so one pass finds
    // repeats without comparing pairs. For objects A, B, A the third entry is reported.
    if (!stub->hasFlag(ZaDbStub::kStubAuditMark)) {
      stub->setFlag(ZaDbStub::kStubAuditMark, true);
      continue;
    }
    report(zadbHostMessage(services, 759, zaDbGetObjectIdName(stub).c_str()), zadbHostMessage(services, 563),
           zadbHostMessage(services, 582));
    if (fix) zaDbDictAuditDrop(this, i);
  }
  // The marks must go before the method ends, or the next audit would take first entries for
  // repeats. A dropped repeat is no gap, as the entry that was kept still leads to the stub.
  for (std::uint32_t i = 0; i < list.size(); ++i)
    if (ZaDbStub* stub = list[i].getVal()) stub->setFlag(ZaDbStub::kStubAuditMark, false);
  // Item positions are collected first because dropping an entry shortens the index, which must
  // not happen while it is being walked.
  std::vector<std::uint32_t> broken;
  for (std::uint32_t pos : index())
    if (!zaDbDictAuditOpens(list[pos].getVal())) broken.push_back(pos);
  for (std::uint32_t pos : broken) {
    ZaDbObjectId id = list[pos].getVal();
    ZaSmartPtr<ZaDbObject> obj;
    // Opened once more with erased objects allowed, just to give the message a proper name;
    // failing that, the ID is printed.
    bool named = !id.isNull() && id.openObject(obj, ZaDb::kForRead, true) == eOk;
    ZaString name = named ? zaDbGetObjectName(obj.get()) : zaDbGetObjectIdName(id);
    report(zadbHostMessage(services, 757, name.c_str()), zadbHostMessage(services, 563),
           zadbHostMessage(services, 582));
    if (fix) zaDbDictAuditDrop(this, pos);
  }
  if (errors == 0) return;
  info->errorsFound(errors);
  // With repairs on, each reported error has been dealt with on the spot, so the same count serves
  // for both totals.
  if (fix) info->errorsFixed(errors);
}
