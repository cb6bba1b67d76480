// The display style table: record identity, entry ids and lookups.
#include "dgn/views/ZaDgDisplayStyleTable.h"

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Keeps display styles as a list of element ids, each made from a stub that the table's factory
// creates and clearContainer gives back. The public methods hand over to the implementation
// object, and add asserts write access first. Lookups by name and by entry id share one search
// over the records; add uses them to refuse a taken name and to settle the entry id before it
// creates the stub. The table's own fields in the file are one value and a record count, not the
// records themselves.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDisplayStyleTable, ZaDgElement, 107, 2,
                             (&zadgNewObjectWithImpl<ZaDgDisplayStyleTable, ZaDgDisplayStyleTableImpl>))

ZaDgDisplayStyleTable::ZaDgDisplayStyleTable() : ZaDgElement(new ZaDgDisplayStyleTableImpl()) {}

namespace {
// Gives null when the id opens nothing, which callers treat as a record to pass over or stop at.
// An element of another class is an error and throws.
ZaSmartPtr<ZaDgDisplayStyleTableRecord> dsOpenRecord(const ZaDgElementId& id) {
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  if (element.isNull()) return ZaSmartPtr<ZaDgDisplayStyleTableRecord>();
  ZaSmartPtr<ZaDgDisplayStyleTableRecord> record = ZaDgDisplayStyleTableRecord::cast(element.get());
  if (record.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgDisplayStyleTableRecord::desc());
  return record;
}
}  // namespace

ZaResult ZaDgDisplayStyleTableImpl::dgnInFields(ZaDgRecordReader& in) {
  m_payloadValue = in.rdInt32();
  // The stored count is read only to move past it, because count() works the number out from the
  // ids. The read has to stay to match the two fields dgnOutFields writes.
  in.rdInt32();
  return eOk;
}

void ZaDgDisplayStyleTableImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt32(m_payloadValue);
  out.wrUInt32(count());
}

// Walks the list on each call; no counter is kept that add or clearContainer would have to update.
std::uint32_t ZaDgDisplayStyleTableImpl::count() const {
  std::uint32_t n = 0;
  for (ZaDgElementIteratorPtr it = m_recordIds.createIterator(true, true); !it->done(); it->step()) ++n;
  return n;
}

// Every step passes over erased records; `getErased` only decides whether
// the first one may be erased.
template <class Match>
ZaDgElementId ZaDgDisplayStyleTableImpl::find(bool getErased, Match match) const {
  ZaDgElementIteratorPtr it = m_recordIds.createIterator(true, !getErased);
  for (; !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDgDisplayStyleTableRecord> record = dsOpenRecord(it->item());
    if (!record.isNull() && match(*record)) return it->item();
  }
  return ZaDgElementId();
}

// Names match only when they are equal character by character, case included: "Smooth" does not
// find "smooth".
ZaDgElementId ZaDgDisplayStyleTableImpl::getAt(const ZaString& name, bool getErased) const {
  const std::wstring wanted(name.c_str());
  return find(getErased, [&](const ZaDgDisplayStyleTableRecord& r) { return wanted == r.getName().c_str(); });
}

ZaDgElementId ZaDgDisplayStyleTableImpl::getAt(std::uint32_t entryId, bool getErased) const {
  return find(getErased, [&](const ZaDgDisplayStyleTableRecord& r) { return r.getEntryId() == entryId; });
}

// Compares ids without opening a record, so unlike getAt it takes no account of whether the record
// is erased.
bool ZaDgDisplayStyleTableImpl::has(const ZaDgElementId& id) const {
  for (const ZaDgElementId& own : m_recordIds)
    if (own == id) return true;
  return false;
}

// A taken id becomes the number after the run of consecutive entry ids that
// starts at the first record.
std::uint32_t ZaDgDisplayStyleTableImpl::freeEntryId(std::uint32_t requested) const {
  // An id that no live record uses is kept as requested.
  if (getAt(requested, false).isNull()) return requested;
  ZaDgElementIteratorPtr it = m_recordIds.createIterator(true, false);
  ZaSmartPtr<ZaDgDisplayStyleTableRecord> first = it->done() ? nullptr : dsOpenRecord(it->item());
  // Without a first record to start the run from (erased or unreadable),
  // the number after the largest live entry id is free for certain.
  if (first.isNull()) return largestEntryId() + 1;
  // With records 1, 2, 3, 7 and a request for 2, the run starts at e = 2, the second and third
  // records raise it to 4, and 7 ends it: the result is 4. The records are taken in list order,
  // not sorted.
  std::uint32_t e = first->getEntryId() + 1;
  for (it->step(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDgDisplayStyleTableRecord> record = dsOpenRecord(it->item());
    if (record.isNull() || record->getEntryId() != e) break;
    ++e;
  }
  return e;
}

std::uint32_t ZaDgDisplayStyleTableImpl::largestEntryId() const {
  // Stays 0 for a table without readable live records, so the caller's next number is then 1.
  std::uint32_t largest = 0;
  for (ZaDgElementIteratorPtr it = m_recordIds.createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgDisplayStyleTableRecord> record = dsOpenRecord(it->item());
    if (!record.isNull() && record->getEntryId() > largest) largest = record->getEntryId();
  }
  return largest;
}

ZaRxObject* ZaDgDisplayStyleTableImpl::tableDatabase() const {
  // The id's database counts only if the id also has a handle; a table not yet placed in a
  // database falls back to the one it was given.
  if (!elementId().isNull() && elementId().database() && !elementId().getHandle().isNull())
    return elementId().database();
  return ownDatabase();
}

// All refusals come before the stub is created, so a rejected record leaves the table as it was.
// Turning checking off skips the two name tests, but not the null test or the choice of entry id.
void ZaDgDisplayStyleTableImpl::add(ZaDgDisplayStyleTableRecord* record, bool checking) {
  if (!record) throw ZaError(eNullObjectPointer);
  if (checking && record->getName().isEmpty()) throw ZaError(eEmptyRecordName);
  if (checking && !getAt(record->getName(), false).isNull()) throw ZaError(eDuplicateRecordName);
  auto* impl = static_cast<ZaDgDisplayStyleTableRecordImpl*>(record->impl());
  const std::uint32_t e = freeEntryId(impl->m_entryId);
  // The handle is derived from the entry id: entry id 5 gives 0xF00005. That is why the id must be
  // settled first.
  auto* stub = static_cast<ZaDgStub*>(m_factory.createStub(tableDatabase(), ZaDbHandle(0xF00000ull + e)));
  stub->bindObject(record);
  m_recordStubs.append(stub);
  m_recordIds.append(ZaDgElementId(stub));
  impl->setOwnerId(elementId());
  impl->m_entryId = e;
}

ZaDgElementIteratorPtr ZaDgDisplayStyleTableImpl::createIterator(bool atBeginning, bool skipDeleted) const {
  // During a save there is no iterator at all, so callers have to test for null before using the
  // result.
  if (m_elementSaving) return ZaDgElementIteratorPtr();
  return m_recordIds.createIterator(atBeginning, skipDeleted);
}

void ZaDgDisplayStyleTableImpl::clearContainer() {
  // The ids are built on the stubs, so they are dropped before the stubs are freed and none is
  // left pointing at a released one.
  m_recordIds.clear();
  for (ZaDbStub* stub : m_recordStubs)
    if (stub) m_factory.freeStub(stub);
  m_recordStubs.clear();
}

ZaDgElementId ZaDgDisplayStyleTable::getAt(const ZaString& name, bool getErased) const {
  return tableImpl()->getAt(name, getErased);
}

ZaDgElementId ZaDgDisplayStyleTable::getAt(std::uint32_t entryId, bool getErased) const {
  return tableImpl()->getAt(entryId, getErased);
}

bool ZaDgDisplayStyleTable::has(const ZaDgElementId& id) const { return tableImpl()->has(id); }

void ZaDgDisplayStyleTable::add(const ZaSmartPtr<ZaDgDisplayStyleTableRecord>& record, bool checking) {
  assertWriteEnabled(true, true);
  tableImpl()->add(record.get(), checking);
}

ZaDgElementIteratorPtr ZaDgDisplayStyleTable::createIterator(bool atBeginning, bool skipDeleted) const {
  return tableImpl()->createIterator(atBeginning, skipDeleted);
}

void zadgInitDisplayStyleTableClass() { ZaDgDisplayStyleTable::rxInit(); }

void zadgUninitDisplayStyleTableClass() { ZaDgDisplayStyleTable::rxUninit(); }
