// Dictionaries, dictionary tables and their records.
#include "dgn/database/ZaDgDictionary.h"

#include <algorithm>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Keeps dictionaries in two forms: objects that hold child dictionaries and find them by name, and
// flat tables whose records refer to items by handle. The public setters check for write access
// and pass the value to the record behind rec(). Item and default handles are stored as raw 64-bit
// numbers and become element ids only when asked for, through idInDatabase. A dictionary's name
// map is rebuilt from its children while m_updateNames is set; otherwise adding, removing and
// renaming children keep it in step.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDictionaryTableRecord, ZaDgTableRecord, 95, 9,
                             (&zadgNewObjectWithImpl<ZaDgDictionaryTableRecord, ZaDgDictionaryTableRecordImpl>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDictionary, ZaDgElement, 95, 250,
                             (&zadgNewObjectWithImpl<ZaDgDictionary, ZaDgDictionaryImpl>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDictionaryTable, ZaDgTable, 96, 9,
                             (&zadgNewObjectWithImpl<ZaDgDictionaryTable, ZaDgDictionaryTableImpl>))
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgDictionaryIterator, ZaRxIterator)

namespace {
constexpr std::uint32_t kDictionarySubtype = 9;

/// The bytes of the fixed part that remain: the fields end where the
/// linkages start.
std::uint32_t fieldBytesLeft(const CDGElementGeneral& record, const ZaDgRecordReader& in) {
  // An attributeOffset of 20 puts the end at 2 * 20 + 4 = 44. A reader at 36 then has 8 bytes
  // left, enough for a record's item handle but not for a table's 12 bytes of fields. The sum is
  // made in 64 bits so that a large offset can't wrap.
  const std::uint64_t fixedEnd = 2ull * std::uint32_t(record.getElementHeader().header().attributeOffset) + 4;
  const std::uint64_t end = std::min<std::uint64_t>(fixedEnd, in.size());
  return end > in.tell() ? std::uint32_t(end - in.tell()) : 0;
}

// Gives a null id for handle 0 and for an object that is not a ZaDgDatabase, which covers elements
// not yet in a database.
ZaDgElementId idInDatabase(ZaRxObject* database, std::uint64_t handle) {
  auto* db = dynamic_cast<ZaDgDatabase*>(database);
  if (!db || !handle) return ZaDgElementId();
  return ZaDgDatabaseImpl::getElementId(db, ZaDbHandle(handle), false);
}
}  // namespace

// Dictionary.

ZaDgDictionaryImpl::ZaDgDictionaryImpl() {
  m_header.header().type = 95;
  m_header.header().level = kDictionarySubtype;
}

// An element without an id has no owner to ask for, so that is tested first. Null also comes back
// when the owner isn't a dictionary, and setName then has no map to update.
ZaDgDictionaryImpl* ZaDgDictionaryImpl::ownerDictionary() const {
  const ZaDgElementId owner = elementId().isNull() ? ZaDgElementId() : ownerId();
  if (owner.isNull()) return nullptr;
  ZaDgDictionaryPtr dictionary = ZaDgDictionary::cast(owner.openObject(ZaDg::kForRead, true).get());
  return dictionary.isNull() ? nullptr : dictionary->rec();
}

// Erased children are entered too, because getByName can be asked for them and filters them
// itself.
void ZaDgDictionaryImpl::updateNameMap() const {
  if (!m_updateNames) return;
  m_nameMap.clear();
  for (ZaDgElementIteratorPtr it = createIterator(true, false); !it->done(); it->step(true, false)) {
    ZaDgDictionaryPtr child = ZaDgDictionary::cast(it->item().openObject(ZaDg::kForRead, true).get());
    // When two children share a name, the later one takes the entry.
    if (!child.isNull()) m_nameMap[child->getName().c_str()] = it->item();
  }
  // Cleared only after the loop, so if opening a child throws, the next lookup builds the map
  // again.
  m_updateNames = false;
}

ZaDgElementId ZaDgDictionaryImpl::getByName(const ZaString& name, bool getErased) const {
  updateNameMap();
  auto it = m_nameMap.find(name.c_str());
  if (it == m_nameMap.end() || (!getErased && it->second.isErased())) return ZaDgElementId();
  return it->second;
}

void ZaDgDictionaryImpl::registerElementAdd(const ZaString& name, const ZaDgElementId& id) {
  updateNameMap();
  // Unlike the rebuild, emplace leaves an existing entry of the same name in place. This also
  // makes the call harmless when the rebuild just above has already found the new child.
  m_nameMap.emplace(name.c_str(), id);
}

// Removes the entry by name alone, whichever child it points to.
void ZaDgDictionaryImpl::registerElementDel(const ZaString& name, const ZaDgElementId&) {
  updateNameMap();
  m_nameMap.erase(name.c_str());
}

// The map holds one child per name, so the old name's entry may belong to a namesake. If children
// 1 and 2 are both "A" and the map has A for 1, renaming 2 to "B" keeps A for 1 and adds B for 2.
void ZaDgDictionaryImpl::registerNameChange(const ZaString& oldName, const ZaString& newName, const ZaDgElementId& id) {
  updateNameMap();
  auto old = m_nameMap.find(oldName.c_str());
  // setName stores the new name before it calls here, so a rebuild made just now may already have
  // dropped the old one.
  if (old == m_nameMap.end()) return;
  if (old->second == id) {
    m_nameMap.erase(old);
    m_nameMap[newName.c_str()] = id;
  } else if (m_nameMap.count(newName.c_str())) {
    // Both names are held by other entries, so the map can't tell which child should win; the next
    // lookup rebuilds it.
    m_updateNames = true;
  } else {
    m_nameMap[newName.c_str()] = id;
  }
}

// Returns false and changes nothing when the name is refused. The owner's map is told only of a
// real change, and only after m_name is set, so that a rebuild there sees the new name.
bool ZaDgDictionaryImpl::setName(const ZaString& name) {
  if (!allowToSetName(name)) return false;
  const ZaString old = m_name;
  m_name = name;
  if (old != name)
    if (ZaDgDictionaryImpl* owner = ownerDictionary()) owner->registerNameChange(old, name, elementId());
  return true;
}

void ZaDgDictionaryImpl::add(ZaDgElement* child, bool addToList) {
  ZaDgDictionaryPtr dictionary = ZaDgDictionary::cast(child);
  if (dictionary.isNull()) return;
  // A dictionary that belongs elsewhere stays there; its copy comes here.
  const ZaDgElementId owner = dictionary->elementId().isNull() ? ZaDgElementId() : dictionary->ownerId();
  // A child with no owner, or one already owned by this dictionary, is added as it is.
  if (!owner.isNull() && owner != elementId()) {
    dictionary = ZaDgDictionary::cast(dictionary->clone().get());
    if (dictionary.isNull()) throw ZaError_NotThatKindOfClass(child->isA(), ZaDgDictionary::desc());
  }
  CDGComplexGeneral::add(dictionary.get(), addToList);
  // Comes after the base class add because the map entry needs the child's element id.
  registerElementAdd(dictionary->getName(), dictionary->elementId());
}

ZaResult ZaDgDictionaryImpl::dgnInFields(ZaDgRecordReader& in) {
  m_itemId = in.rdUInt64();
  m_defaultId = in.rdUInt64();
  m_ownerFlags = in.rdUInt16();
  m_cloneFlags = in.rdUInt16();
  const std::uint32_t bytes = in.rdUInt32();
  // Checked before the loop, so a corrupt length can't drive reads past the record.
  if (bytes > in.remaining()) throw ZaError(eEndOfFile);
  std::wstring name;
  // The length counts bytes, two to a character. A length of 7 gives three characters at 0, 2 and
  // 4, and the odd seventh byte is consumed below so that the next field starts in the right
  // place.
  for (std::uint32_t i = 0; i + 1 < bytes; i += 2) name.push_back(wchar_t(in.rdUInt16()));
  if (bytes % 2) in.rdUInt8();
  m_name = ZaString(name.c_str());
  // The table id is no part of the file format; it travels only through other filers, and data
  // that ends before it is accepted. The same condition on the filer type governs dgnOutFields.
  if (in.filerType() != ZaDg::kFileFiler && in.remaining() >= 8) {
    ZaRxObject* db = ownDatabase();
    m_tableId = idInDatabase(db, in.rdUInt64());
  }
  return eOk;
}

void ZaDgDictionaryImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt64(m_itemId);
  out.wrUInt64(m_defaultId);
  out.wrUInt16(m_ownerFlags);
  out.wrUInt16(m_cloneFlags);
  const std::uint32_t length = std::uint32_t(m_name.getLength());
  // The stored length is in bytes, which is what dgnInFields expects: a name of 5 characters
  // writes 10.
  out.wrUInt32(2 * length);
  for (std::uint32_t i = 0; i < length; ++i) out.wrUInt16(std::uint16_t(m_name.c_str()[i]));
  if (out.filerType() != ZaDg::kFileFiler) out.wrUInt64(std::uint64_t(m_tableId.getHandle()));
}

bool ZaDgDictionaryImpl::isValidChildClass(ZaRxClass* cls) const {
  return cls && ZaDgDictionary::desc() && cls->isDerivedFrom(ZaDgDictionary::desc());
}

void ZaDgDictionary::setName(const ZaString& name) {
  assertWriteEnabled(true, true);
  rec()->setName(name);
}

void ZaDgDictionary::setDefaultId(const ZaDgElementId& id) {
  assertWriteEnabled(true, true);
  rec()->setDefaultId(std::uint64_t(id.getHandle()));
}

void ZaDgDictionary::setOwnerFlags(std::uint16_t flags) {
  assertWriteEnabled(true, true);
  rec()->setOwnerFlags(flags);
}

void ZaDgDictionary::setCloneFlags(std::uint16_t flags) {
  assertWriteEnabled(true, true);
  rec()->setCloneFlags(flags);
}

// Erased children are skipped, so a dictionary whose children are all erased reports false.
bool ZaDgDictionary::hasSubDictionaries() const { return !rec()->createIterator(true, true)->done(); }

bool ZaDgDictionary::isRootDictionary() const {
  auto* db = dynamic_cast<ZaDgDatabase*>(database());
  // The null test matters while the database has no root yet: without it a dictionary with no id
  // would equal the null root id.
  return db && !elementId().isNull() && db->dbImpl()->m_rootDictionaryId == elementId();
}

void ZaDgDictionary::add(const ZaSmartPtr<ZaDgDictionary>& child, bool flag) {
  assertWriteEnabled(false, true);
  if (child.isNull()) return;
  rec()->add(child.get(), flag);
}

ZaDgElementId ZaDgDictionary::idOf(std::uint64_t handle) const { return idInDatabase(database(), handle); }

ZaDgDictionaryIteratorPtr ZaDgDictionary::newIterator(bool, bool) const {
  return ZaDgDictionaryIteratorImpl::createObject(rec()->createIterator(true, true));
}

// The child is opened with erased elements allowed, since removeItem has already run and its name
// is still needed to drop the map entry.
void ZaDgDictionary::remove(const ZaDgElementId& id) {
  assertWriteEnabled(true, true);
  rec()->removeItem(id, false);
  if (id.isNull()) return;
  ZaDgDictionaryPtr child = ZaDgDictionary::cast(id.openObject(ZaDg::kForRead, true).get());
  if (!child.isNull()) rec()->registerElementDel(child->getName(), id);
}

// The base class copy is followed by a separate copy of the children, which go into the new
// element.
ZaRxObjectPtr ZaDgDictionary::clone() const {
  ZaRxObjectPtr copy = ZaDgElement::clone();
  ZaDgElementPtr element = ZaDgElement::cast(copy.get());
  if (!element.isNull()) rec()->cloneSubItems(element);
  return copy;
}

// Dictionary iterator.

ZaDgDictionaryIteratorPtr ZaDgDictionaryIteratorImpl::createObject(const ZaDgElementIteratorPtr& children) {
  ZaSmartPtr<ZaDgDictionaryIteratorImpl> it = ZaRxObjectImpl<ZaDgDictionaryIteratorImpl>::createObject();
  it->m_children = children;
  return ZaDgDictionaryIteratorPtr(it.get());
}

// The iterator already stands on the first child when created, so read the current one before
// calling this. With two children it returns true once and then false.
bool ZaDgDictionaryIteratorImpl::next() {
  m_children->step(true, true);
  return !m_children->done();
}

ZaDgElementId ZaDgDictionaryIteratorImpl::elementId() const {
  return m_children->done() ? ZaDgElementId() : m_children->item();
}

// Returns null at the end of the children instead of opening anything; name and object rely on
// this.
ZaDgElementPtr ZaDgDictionaryIteratorImpl::getElement(ZaDg::OpenMode mode) const {
  return m_children->done() ? ZaDgElementPtr() : m_children->item().openObject(mode, false);
}

ZaRxObjectPtr ZaDgDictionaryIteratorImpl::object() const { return ZaRxObjectPtr(getElement(ZaDg::kForRead).get()); }

ZaString ZaDgDictionaryIteratorImpl::name() const {
  ZaDgDictionaryPtr child = ZaDgDictionary::cast(getElement(ZaDg::kForRead).get());
  return child.isNull() ? ZaString() : child->getName();
}

// Dictionary table.

ZaDgDictionaryTableImpl::ZaDgDictionaryTableImpl() { m_header.header().level = kDictionarySubtype; }

ZaResult ZaDgDictionaryTableImpl::dgnInFields(ZaDgRecordReader& in) {
  // Tables this short keep their defaults.
  if (fieldBytesLeft(*this, in) < 12) return eOk;
  m_ownerFlags = in.rdUInt16();
  m_cloneFlags = in.rdUInt16();
  m_defaultHandle = in.rdUInt64();
  return eOk;
}

// Writes all 12 bytes in the order dgnInFields reads them, also for a table that was read short
// and kept its defaults.
void ZaDgDictionaryTableImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt16(m_ownerFlags);
  out.wrUInt16(m_cloneFlags);
  out.wrUInt64(m_defaultHandle);
}

ZaDgElementId ZaDgDictionaryTable::getDefaultId() const { return idInDatabase(database(), rec()->getDefaultHandle()); }

void ZaDgDictionaryTable::setDefaultId(const ZaDgElementId& id) {
  assertWriteEnabled(true, true);
  rec()->setDefaultHandle(std::uint64_t(id.getHandle()));
}

void ZaDgDictionaryTable::setOwnerFlags(std::uint16_t flags) {
  assertWriteEnabled(true, true);
  rec()->setOwnerFlags(flags);
}

void ZaDgDictionaryTable::setCloneFlags(std::uint16_t flags) {
  assertWriteEnabled(true, true);
  rec()->setCloneFlags(flags);
}

// Dictionary table record.

ZaDgDictionaryTableRecordImpl::ZaDgDictionaryTableRecordImpl() {
  m_header.header().type = 95;
  m_header.header().level = kDictionarySubtype;
}

ZaResult ZaDgDictionaryTableRecordImpl::dgnInFields(ZaDgRecordReader& in) {
  // A record with fewer than 8 field bytes keeps its present handle and still reads as eOk, so
  // linkage bytes are never taken for a handle.
  if (fieldBytesLeft(*this, in) >= 8) m_itemHandle = in.rdUInt64();
  return eOk;
}

void ZaDgDictionaryTableRecordImpl::dgnOutFields(ZaDgRecordWriter& out) const { out.wrUInt64(m_itemHandle); }

// The handle is resolved on each call, so a record read before its item still finds it later.
ZaDgElementId ZaDgDictionaryTableRecord::getItemId() const { return idInDatabase(database(), rec()->getItemHandle()); }
