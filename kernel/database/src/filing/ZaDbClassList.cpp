// The class list of a database and the operations of readers and of adding
// objects on it.
#include "database/filing/ZaDbClassList.h"

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/entity/ZaDbEntity.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "runtime/rx/ZaError.h"

ZaRxObjectPtr ZaDbClassList::getAt(std::uint32_t position) const {
  return position < m_entries.size() ? m_entries[position].record : ZaRxObjectPtr();
}

ZaRxObjectPtr ZaDbClassList::getAt(const ZaString& name) const {
  auto it = m_index.find(name);
  return it == m_index.end() ? ZaRxObjectPtr() : m_entries[it->second].record;
}

int ZaDbClassList::classNumber(const ZaString& name) const {
  auto it = m_index.find(name);
  return it == m_index.end() ? 0 : kFirstClassNumber + int(it->second);
}

void ZaDbClassList::append(const ZaString& name, ZaRxObject* record) {
  m_entries.push_back({name, ZaRxObjectPtr(record)});
  m_index[name] = std::uint32_t(m_entries.size() - 1);
}

void ZaDbClassList::appendFiller() {
  m_entries.push_back(m_entries.empty() ? Entry{} : m_entries.front());
}

ZaRxObjectPtr ZaDbClassList::remove(const ZaString& name) {
  auto it = m_index.find(name);
  if (it == m_index.end()) return ZaRxObjectPtr();
  const std::uint32_t position = it->second;
  m_index.erase(it);
  ZaRxObjectPtr record = m_entries[position].record;
  if (position + 1 == m_entries.size()) {
    m_entries.pop_back();
  } else {
    m_entries[position].record = ZaRxObjectPtr();
  }
  return record;
}

void ZaDbClassList::clear() {
  m_entries.clear();
  m_index.clear();
}

namespace {
ZaDbClassList& classesOf(ZaDbDatabase* db) { return ZaDbDatabaseImpl::getImpl(db)->classList(); }
}  // namespace

void zaDbTrackClass(ZaDbDatabase* db, const ZaDbObject* object) {
  ZaRxClass* cls = object->isA();
  if (!cls || cls == ZaDbObject::desc()) throw ZaError(eNoClassId);
  // A proxy is filed under the class it stands for, which the drawing must
  // list (a proxy cloned in from another drawing brings it along).
  if (ZaRxClass* original = ZaDbSystemInternals::getImpl(object)->proxyOriginalClass()) cls = original;
  // Built-in classes have fixed numbers of their own.
  if (zaDbDwgClassMap()->dwgType(cls) != 0) return;
  ZaDbClassList& list = classesOf(db);
  if (!list.has(cls->name())) list.append(cls->name(), cls);
}

void zaDbAppendClass(ZaDbDatabase* db, int classNumber, ZaRxClass* record) {
  ZaDbClassList& list = classesOf(db);
  while (classNumber > ZaDbClassList::kFirstClassNumber + int(list.numEntries())) list.appendFiller();
  const ZaString name = record->name();
  ZaRxObjectPtr found = list.getAt(name);
  list.append(name, found.isNull() ? record : found.get());
}

void zaDbAppendClass(ZaDbDatabase* db, ZaRxClass* cls, bool moveToEnd) {
  ZaDbClassList& list = classesOf(db);
  ZaRxObjectPtr found = list.getAt(cls->name());
  if (found.isNull()) {
    list.append(cls->name(), cls);
  } else if (moveToEnd) {
    list.append(cls->name(), found.get());
  }
}

ZaSmartPtr<ZaRxClass> zaDbGetClassAt(ZaDbDatabase* db, const ZaString& name) {
  return ZaRxClass::cast(classesOf(db).getAt(name).get());
}

void zaDbRemoveAllClasses(ZaDbDatabase* db) { classesOf(db).clear(); }

ZaSmartPtr<ZaRxClass> zaDbClassAt(ZaDbDatabase* db, int classNumber) {
  if (classNumber < ZaDbClassList::kFirstClassNumber) return {};
  ZaRxObjectPtr record = classesOf(db).getAt(std::uint32_t(classNumber - ZaDbClassList::kFirstClassNumber));
  return ZaRxClass::cast(record.get());
}

std::uint32_t zaDbClassCount(ZaDbDatabase* db) { return classesOf(db).numEntries(); }

bool wasAProxy(const ZaRxClass* cls) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  return !cls || !classes || classes->getAt(cls->name()).isNull();
}

std::uint16_t getItemClassId(const ZaRxClass* cls) {
  return cls && ZaDbEntity::desc() && cls->isDerivedFrom(ZaDbEntity::desc()) ? 0x1F2 : 0x1F3;
}
