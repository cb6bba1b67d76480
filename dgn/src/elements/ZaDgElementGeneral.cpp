// Header filing, size update and linkage area of the general and complex
// element records.
#include "dgn/elements/ZaDgElementGeneral.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Files the header and linkages of an element record, refreshes its range and sizes, and manages
// the children of complex records. A complex record lists its children in m_ids while it is
// database resident (isDBRO) and in m_nonDbroIds otherwise, and the list operations work on the
// list that applies. When residence changes, makeDbroList or makeNonDbroList has to move the
// children across. On reading, the header comes before the linkages, from which the cached
// thickness, display attributes and material are then derived.
ZaResult CDGElementGeneral::dgnInHeader(ZaDgRecordReader& in) {
  m_header.dgnInFields(in);
  return eOk;
}

void CDGElementGeneral::dgnOutHeader(ZaDgRecordWriter& out) const { m_header.dgnOutFields(out); }

// The stored range stays as it is unless it is marked modified, the record has a display header
// and the element opens as a graphics element.
void CDGElementGeneral::updateRange() {
  if (!isRangeModified() || !m_header.displayData() || elementId().isNull()) return;
  ZaSmartPtr<ZaDgElement> element = elementId().openObject(ZaDg::kForRead, true);
  if (element.isNull() || !ZaDgGraphicsElement::desc() || !element->isKindOf(ZaDgGraphicsElement::desc())) return;
  // The box starts inverted. If getGeomExtents leaves it untouched, its 1e20 corners fail the
  // limit test below and no range is written.
  ZaGeExtents3d extents(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  element->getGeomExtents(extents);
  const ZaGePoint3d& lo = extents.minPoint();
  const ZaGePoint3d& hi = extents.maxPoint();
  // Coordinates at or beyond 9 * 2^60 have no integer range.
  const double limit = 1.0376293541461623e19;
  for (double v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z})
    if (!(std::fabs(v) < limit)) return;
  Dgn8::SIntRange3D range{std::int64_t(std::floor(lo.x)),         std::int64_t(std::floor(lo.y)),
                          std::int64_t(std::floor(lo.z)),         std::int64_t(std::ceil(hi.x - lo.x)),
                          std::int64_t(std::ceil(hi.y - lo.y)), std::int64_t(std::ceil(hi.z - lo.z))};
  m_header.SetRange(range, true);
}

void CDGElementGeneral::updateHeader(std::uint32_t fixedBytes, std::uint32_t totalBytes) {
  updateRange();
  ZaDbStub* owner = elementId().isValid() ? elementId().stub()->owner() : nullptr;
  // An owner still on disk is not loaded just for this; the component flag then keeps its present
  // value.
  if (owner && !owner->hasFlag(ZaDbStub::kStubLeftOnDisk)) {
    ZaSmartPtr<ZaDgElement> ownerElement = ZaDgElementId(owner).openObject(ZaDg::kForRead, true);
    bool complexOwner = !ownerElement.isNull() && dynamic_cast<CDGComplexGeneral*>(ownerElement->impl());
    Dgn8::SElementHeader& h = m_header.header();
    h.flags = complexOwner ? (h.flags | Dgn8::kHdrComplexComponent) : (h.flags & ~Dgn8::kHdrComplexComponent);
  }
  // Both fields count 16-bit words after the first 4 bytes: fixedBytes 100 gives 48, and
  // totalBytes 132 gives 64.
  m_header.header().attributeOffset = std::int32_t((fixedBytes - 4) / 2);
  m_header.header().wordsToFollow = std::int32_t((totalBytes - 4) / 2);
}

ZaResult CDGElementGeneral::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t) {
  // The linkage area takes everything left in the record, so it must be read last. The three reads
  // below look into the linkages loaded here.
  linkages().readData(in.here(), in.remaining());
  in.seek(in.size());
  readThickness();
  readDisplayAttributes();
  readMaterialName();
  return eOk;
}

void CDGElementGeneral::dgnOutLinkages(ZaDgRecordWriter& out) const {
  ZaBinaryData area;
  // Only writing to a file asks for the modified marks to be cleared; copy and undo filing leave
  // them set.
  writeLinkageArea(area, out.filerType() == ZaDg::kFileFiler);
  out.wrBytes(area.getPtr(), area.length());
}

void CDGElementGeneral::setModified(bool modified) { ZaDgElementImpl::setModified(modified); }

void CDGElementGeneral::setLevelEntryId(std::uint32_t level, bool) {
  // These types keep other data of their own in the level field.
  std::int32_t type = m_header.header().type;
  if (type == 5 || type == 95 || type == 96 || type == 97) return;
  m_header.SetElementLevelID(level);
}

bool CDGElementGeneral::Is3D() const {
  const Dgn8::SDisplayHeader* d = m_header.displayData();
  return d && (d->properties & Dgn8::kProp3d);
}

void CDGElementGeneral::Set3D(Dgn8::Bool is3d) {
  Dgn8::SDisplayHeader* d = m_header.displayData();
  if (!d) return;
  // Only the value 1 sets the flag; every other value clears it.
  d->properties = is3d == 1 ? (d->properties | Dgn8::kProp3d) : (d->properties & ~Dgn8::kProp3d);
  // An explicit choice ends taking the 3D state from the owner.
  m_header.setTake3dFromOwner(false);
}

CDGComplexGeneral::CDGComplexGeneral() { m_header.header().flags |= Dgn8::kHdrComplex; }

ZaResult CDGComplexGeneral::dgnInHeader(ZaDgRecordReader& in) {
  CDGElementGeneral::dgnInHeader(in);
  // The child count follows the header only when the complex flag is set, so the flag must have
  // been read by then.
  m_storedCount = (m_header.header().flags & Dgn8::kHdrComplex) ? in.rdInt32() : 0;
  return eOk;
}

void CDGComplexGeneral::dgnOutHeader(ZaDgRecordWriter& out) const {
  CDGElementGeneral::dgnOutHeader(out);
  out.wrInt32(getTotalCount(true));
}

// Counts descendants at all depths: two lines and a nested cell of three lines give 3 + 3 = 6.
// With both lists empty the count read from the file is returned.
std::int32_t CDGComplexGeneral::getTotalCount(bool skipErased) const {
  if (m_ids.isEmpty() && m_nonDbroIds.isEmpty()) return m_storedCount;
  // A child without loaded members answers the count its file stored,
  // which may be anything: the sum is kept within the field's range.
  std::int64_t total = 0;
  for (ZaDgElementIteratorPtr it = createIterator(true, skipErased); !it->done(); it->step(true, skipErased)) {
    ++total;
    ZaSmartPtr<ZaDgElement> child = it->item().openObject(ZaDg::kForRead, !skipErased);
    auto* complexChild = child.isNull() ? nullptr : dynamic_cast<const CDGComplexGeneral*>(child->impl());
    if (complexChild) total += complexChild->getTotalCount(skipErased);
    total = std::clamp<std::int64_t>(total, 0, INT32_MAX);
  }
  return std::int32_t(total);
}

// Takes a child in and makes sure it has an id. A resident parent puts an id-less child into its
// database, and refuses one from another database or with another owner. Otherwise the child gets
// a private stub. With addToList false the caller places the id in the list itself, as insertItem
// and setItem do.
void CDGComplexGeneral::add(ZaDgElement* child, bool addToList) {
  if (!child) return;
  if (!isValidChildClass(child->isA())) throw ZaError(eNotThatKindOfClass);
  ZaDgElementImpl* record = child->impl();
  if (isDBRO()) {
    if (record->elementId().isNull()) {
      ZaDgDatabase* database = zadgDatabaseOf(elementId().database());
      if (!database) throw ZaError(eNotInDatabase);
      database->addZaDgElement(child);
      if (record->elementId().isNull()) throw ZaError(eNotInDatabase);
    }
    if (record->elementId().database() != elementId().database()) throw ZaError(eWrongDatabase);
    ZaDbStub* owner = record->elementId().stub()->owner();
    if (owner && owner != elementId().stub()) throw ZaError(eInvalidOwnerObject);
    // The checks above throw before this point, so a refused child never enters the list.
    if (addToList) m_ids.append(record->elementId());
    record->setOwnerId(elementId());
    return;
  }
  // The database must be set first, as the private stub is made for it.
  if (!record->ownDatabase() && !record->isDBRO()) record->setOwnDatabase(ownDatabase());
  if (!record->isDBRO()) {
    auto* stub = static_cast<ZaDgStub*>(makePrivateStub(record->ownDatabase()));
    stub->bindObject(child);
  }
  if (addToList) m_nonDbroIds.append(record->elementId());
}

namespace {
// Counted by the walks of the list operations: with skipErased, an entry
// whose child does not open or is erased is passed over.
bool countedEntry(const ZaDgElementId& id, bool skipErased) {
  if (!skipErased) return true;
  if (id.isNull() || id.isErased()) return false;
  return !id.openObject(ZaDg::kForRead).isNull();
}

// The child of a removed or replaced entry gives up its owner.
void dropOwner(const ZaDgElementId& id, bool dropPrivateId) {
  ZaSmartPtr<ZaDgElement> child = id.openObject(ZaDg::kForRead);
  if (child.isNull()) return;
  ZaDgElementImpl* record = child->impl();
  // A resident child stays in its database and only loses its owner. A private one loses its id
  // only on request.
  if (record->isDBRO()) record->setOwnerId(ZaDgElementId());
  else if (dropPrivateId) record->setElementId(ZaDgElementId());
}
}  // namespace

// Turns an index among the counted entries into a position in the raw list. With A, an erased B
// and C, index 1 gives raw position 2 when erased entries are skipped. An index past the end gives
// the list length, which insertItem takes as append and setItem and removeItem as nothing to do.
std::uint32_t CDGComplexGeneral::rawPosition(std::uint32_t index, bool skipErased) const {
  const ZaDgElementContainer& ids = list();
  std::uint32_t counted = 0;
  for (std::uint32_t raw = 0; raw < ids.length(); ++raw) {
    if (!countedEntry(ids[raw], skipErased)) continue;
    if (counted++ == index) return raw;
  }
  return ids.length();
}

void CDGComplexGeneral::removeOthers(const ZaDgElementId& id, std::int64_t keep) {
  ZaDgElementContainer& ids = list();
  // Walking down from the end keeps the positions still to be visited valid, and keep itself does
  // not shift until it has been passed. A keep of -1 removes every match.
  for (std::int64_t raw = std::int64_t(ids.length()) - 1; raw >= 0; --raw)
    if (raw != keep && ids[std::uint32_t(raw)] == id) ids.removeAt(std::uint32_t(raw));
}

std::int64_t CDGComplexGeneral::getItemIndex(const ZaDgElementId& id, bool skipErased) const {
  std::int64_t position = 0;
  for (ZaDgElementIteratorPtr it = createIterator(true, skipErased); !it->done(); it->step(true, skipErased), ++position)
    if (it->item() == id) return position;
  return -1;
}

ZaDgElementId CDGComplexGeneral::getItem(std::uint32_t index, bool skipErased) const {
  std::uint32_t position = 0;
  for (ZaDgElementIteratorPtr it = createIterator(true, skipErased); !it->done(); it->step(true, skipErased), ++position)
    if (position == index) return it->item();
  return ZaDgElementId();
}

void CDGComplexGeneral::insertItem(std::uint32_t index, ZaDgElement* element, bool skipErased) {
  if (!element) return;
  std::uint32_t raw = rawPosition(index, skipErased);
  if (raw >= list().length()) {
    // Old entries of the element go before the append, so it ends up listed once.
    if (!element->elementId().isNull()) removeOthers(element->elementId(), -1);
    add(element);
    return;
  }
  // An element without an id gets one here; the list is left alone because the id is inserted at
  // raw below.
  if (element->elementId().isNull()) add(element, false);
  ZaDgElementId id = element->elementId();
  list().insertAt(raw, id);
  // Duplicates go after the insertion, while raw still names the new entry: putting C at 0 in A,
  // B, C gives C, A, B, C and then C, A, B.
  removeOthers(id, raw);
}

void CDGComplexGeneral::setItem(std::uint32_t index, ZaDgElement* element, bool skipErased) {
  if (!element) return;
  std::uint32_t raw = rawPosition(index, skipErased);
  if (raw >= list().length()) return;
  if (element->elementId().isNull()) add(element, false);
  // The old id is saved before being overwritten, so its child can give up its owner, unless the
  // entry is replaced by itself.
  ZaDgElementId replaced = list()[raw];
  ZaDgElementId id = element->elementId();
  list()[raw] = id;
  if (!(replaced == id)) dropOwner(replaced, false);
  removeOthers(id, raw);
}

void CDGComplexGeneral::removeItem(std::uint32_t index, bool skipErased) {
  std::uint32_t raw = rawPosition(index, skipErased);
  if (raw >= list().length()) return;
  ZaDgElementId removed = list()[raw];
  list().removeAt(raw);
  dropOwner(removed, true);
}

void CDGComplexGeneral::removeItem(const ZaDgElementId& id, bool skipErased) {
  ZaDgElementContainer& ids = list();
  for (std::uint32_t raw = 0; raw < ids.length(); ++raw) {
    if (skipErased && !countedEntry(ids[raw], true)) continue;
    if (!(ids[raw] == id)) continue;
    ids.removeAt(raw);
    // A child still on disk is not loaded merely to clear its owner.
    if (!id.isNull() && !id.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk)) dropOwner(id, false);
    return;
  }
}

// keepStubs matters only for a record outside the database, where it decides between forgetting
// the ids and releasing them.
void CDGComplexGeneral::removeAll(bool keepStubs) {
  if (isDBRO()) m_ids.clear();
  else if (keepStubs) m_nonDbroIds.clear();
  else releaseNonDbroIds();
}

namespace {
// The child of an id opened for write; null when it does not open.
ZaSmartPtr<ZaDgElement> childForWrite(const ZaDgElementId& id) {
  return id.isNull() ? ZaSmartPtr<ZaDgElement>() : id.openObject(ZaDg::kForWrite);
}

void ownBy(ZaDgElement* child, const ZaDgElementId& owner) {
  if (!child->impl()->elementId().isNull()) child->impl()->setOwnerId(owner);
}
}  // namespace

void CDGComplexGeneral::setLevelEntryId(std::uint32_t level, bool propagate) {
  CDGElementGeneral::setLevelEntryId(level, true);
  if (!propagate) return;
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgElement> child = childForWrite(it->item());
    if (child.isNull() || ZaDgGraphicsElement::cast(child.get()).isNull()) continue;
    // Propagation is off for the children, so a nested complex record sets its own level but does
    // not pass it to its members.
    child->impl()->setLevelEntryId(level, false);
  }
}

// Call it once the record is resident, because add then files the children in m_ids. The loops run
// over copies of the lists.
void CDGComplexGeneral::makeDbroList() {
  for (const ZaDgElementId& id : ZaDgElementContainer(m_ids))
    if (ZaSmartPtr<ZaDgElement> child = childForWrite(id); !child.isNull()) ownBy(child.get(), elementId());
  ZaDgElementContainer others(m_nonDbroIds);
  for (const ZaDgElementId& id : others) {
    if (id.isErased()) continue;
    ZaSmartPtr<ZaDgElement> child = childForWrite(id);
    if (child.isNull()) continue;
    ZaDgElementImpl* record = child->impl();
    // A child already in this database keeps its id and gets this owner, which add then accepts.
    // Any other child loses its id, so that add enters it in this database under a new one.
    if (record->isDBRO() && record->elementId().database() == elementId().database()) ownBy(child.get(), elementId());
    else record->setElementId(ZaDgElementId());
    add(child.get());
  }
  clearNonDbroIds();
}

// The reverse move, for a record no longer resident: add now files into m_nonDbroIds. The resident
// ids are copied before m_ids is cleared.
void CDGComplexGeneral::makeNonDbroList() {
  for (const ZaDgElementId& id : ZaDgElementContainer(m_nonDbroIds))
    if (ZaSmartPtr<ZaDgElement> child = childForWrite(id); !child.isNull()) ownBy(child.get(), elementId());
  ZaDgElementContainer resident(m_ids);
  m_ids.clear();
  for (const ZaDgElementId& id : resident) {
    ZaSmartPtr<ZaDgElement> child = childForWrite(id);
    if (child.isNull()) continue;
    ownBy(child.get(), elementId());
    add(child.get());
  }
}

// Writes a 4-byte count and 8 bytes per handle, so three children take 28 bytes.
// restoreIdListForUndo has the same filer and residence conditions, and both must stay in step.
void CDGComplexGeneral::saveIdListForUndo(ZaDgRecordWriter& out) const {
  if (out.filerType() != ZaDg::kUndoFiler || !isDBRO()) return;
  out.wrUInt32(m_ids.length());
  for (const ZaDgElementId& id : m_ids) out.wrUInt64(std::uint64_t(id.getHandle()));
}

void CDGComplexGeneral::restoreIdListForUndo(ZaDgRecordReader& in) {
  if (in.filerType() != ZaDg::kUndoFiler || !isDBRO()) return;
  ZaDgDatabase* database = zadgDatabaseOf(elementId().database());
  m_ids.clear();
  // The check below widens the count to 64 bits; in 32 bits, 0x20000000 * 8 would wrap to 0 and
  // pass.
  std::uint32_t count = in.rdUInt32();
  // Every entry is 8 bytes: a count past the bytes left ends there.
  if (std::uint64_t(count) * 8 > in.remaining()) throw ZaError(eEndOfFile);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZaDbHandle handle(in.rdUInt64());
    // Without a database a null id takes the place, so the list keeps its length and order.
    m_ids.append(database ? database->getElementId(handle) : ZaDgElementId());
  }
}

// The counting, lookup and copying walks all come through here, so each sees the list that matches
// the record's residence.
ZaDgElementIteratorPtr CDGComplexGeneral::createIterator(bool atBeginning, bool skipErased) const {
  return (isDBRO() ? m_ids : m_nonDbroIds).createIterator(atBeginning, skipErased);
}
