// Selection sets: the member map and list, the entries of sub-entity
// paths under their methods, removal, queries and the iterator.
#include "database/selection/ZaDbSelectionSet.h"

#include <algorithm>

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSelectionSet, ZaSelectionSet)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSelectionSetIterator, ZaSelectionSetIterator)

namespace zadb_selectionset {
ZaDbFullSubentPath fullPath(const ZaDbBaseFullSubentPath& base) {
  ZaDbFullSubentPath path;
  for (ZaDbStub* stub : base.objectIds()) path.objectIds().append(ZaDbObjectId(stub));
  path.subentId() = base.subentId();
  return path;
}

ZaDbBaseFullSubentPath basePath(const ZaDbFullSubentPath& path) {
  ZaArray<ZaDbStub*> stubs;
  for (const ZaDbObjectId& id : path.objectIds()) stubs.append(id);
  return ZaDbBaseFullSubentPath(stubs, path.subentId());
}
}  // namespace zadb_selectionset

bool ZaDbFullSubentPathLess::operator()(const ZaDbFullSubentPath& a, const ZaDbFullSubentPath& b) const {
  if (a.subentId().index() != b.subentId().index()) return a.subentId().index() < b.subentId().index();
  if (a.subentId().type() != b.subentId().type()) return a.subentId().type() < b.subentId().type();
  if (a.objectIds().length() != b.objectIds().length()) return a.objectIds().length() < b.objectIds().length();
  for (ZaArray<ZaDbObjectId>::size_type i = 0; i < a.objectIds().length(); ++i)
    if (a.objectIds()[i] != b.objectIds()[i]) return a.objectIds()[i] < b.objectIds()[i];
  return false;
}

// ----- Entries -----
ZaDbSelectionInfo::ZaDbSelectionInfo(ZaDbSelectionMethod* method, const ZaArray<ZaDbFullSubentPath>& paths)
    : m_method(method), m_paths(paths) {
  if (paths.isEmpty()) return;
  allocSet();
  m_index->insert(paths.begin(), paths.end());
}

ZaDbSelectionInfo::ZaDbSelectionInfo(const ZaDbSelectionInfo& other) : m_method(other.m_method), m_paths(other.m_paths) {
  assignSet(other.m_index.get());
}

ZaDbSelectionInfo& ZaDbSelectionInfo::operator=(const ZaDbSelectionInfo& other) {
  if (this == &other) return *this;
  m_method = other.m_method;
  m_paths = other.m_paths;
  assignSet(other.m_index.get());
  return *this;
}

void ZaDbSelectionInfo::allocSet() {
  if (!m_index) m_index = std::make_unique<std::set<ZaDbFullSubentPath, ZaDbFullSubentPathLess>>();
}

void ZaDbSelectionInfo::assignSet(const std::set<ZaDbFullSubentPath, ZaDbFullSubentPathLess>* index) {
  if (m_index) m_index->clear();
  if (!index || index->empty()) return;
  allocSet();
  *m_index = *index;
}

void ZaDbSelectionInfo::appendFsp(const ZaDbFullSubentPath& path) {
  allocSet();
  m_index->insert(path);
  m_paths.append(path);
}

void ZaDbSelectionInfo::removeFsp(const ZaDbFullSubentPath& path) {
  if (m_index) m_index->erase(path);
  for (ZaArray<ZaDbFullSubentPath>::size_type i = 0; i < m_paths.length(); ++i)
    if (m_paths[i] == path) {
      m_paths.removeAt(i);
      return;
    }
}

bool ZaDbSelectionInfo::containsFsp(const ZaDbFullSubentPath& path) const { return m_index && m_index->count(path); }

// ----- The set -----
ZaSmartPtr<ZaDbSelectionSet> ZaDbSelectionSet::createObject(ZaDbDatabase* db) {
  if (!db) throw ZaError(eNoDatabase);
  return ZaSmartPtr<ZaDbSelectionSet>(ZaRxObjectImpl<ZaDbSelectionSetImpl>::createObject(db).get());
}

void ZaDbSelectionSet::append(const ZaSelectionSet* other) {
  ZaSmartPtr<ZaDbSelectionSet> from = ZaDbSelectionSet::cast(other);
  if (!from) return;
  for (const ZaDbObjectId& id : from->objectIdArray()) {
    append(id, from->method(id).get());
    const std::uint32_t n = from->subentCount(id);
    ZaDbFullSubentPath path;
    for (std::uint32_t i = 0; i < n; ++i)
      if (from->getSubentity(id, i, path)) append(path, from->method(path).get());
  }
}

void ZaDbSelectionSet::remove(const ZaSelectionSet* other) {
  ZaSmartPtr<ZaDbSelectionSet> from = ZaDbSelectionSet::cast(other);
  if (!from) return;
  for (const ZaDbObjectId& id : from->objectIdArray()) {
    const std::uint32_t n = from->subentCount(id);
    ZaDbFullSubentPath path;
    for (std::uint32_t i = 0; i < n; ++i)
      if (from->getSubentity(id, i, path)) remove(path);
    if (isMember(id) && subentCount(id) == 0) remove(id);
  }
}

void ZaDbSelectionSet::append(const ZaArray<ZaDbObjectId>& ids, ZaDbSelectionMethod* method) {
  for (const ZaDbObjectId& id : ids) append(id, method);
}

void ZaDbSelectionSet::remove(const ZaArray<ZaDbObjectId>& ids) {
  for (const ZaDbObjectId& id : ids) remove(id);
}

ZaRxObject* ZaDbSelectionSetImpl::baseDatabase() const { return m_db; }

ZaSmartPtr<ZaSelectionSetIterator> ZaDbSelectionSetImpl::newIterator() const {
  return ZaSmartPtr<ZaSelectionSetIterator>(ZaRxObjectImpl<ZaDbSelectionSetIteratorImpl>::createObject(this).get());
}

void ZaDbSelectionSetImpl::clear() {
  m_members.clear();
  m_list.setLogicalLength(0);
}

void ZaDbSelectionSetImpl::append(const ZaDbObjectId& id, ZaDbSelectionMethod* method) {
  if (id.isNull() || m_members.count(id)) return;
  m_members.emplace(id, ZaDbSelectionInfo(method));
  m_list.append(id);
}

void ZaDbSelectionSetImpl::append(const ZaArray<ZaDbObjectId>& ids, ZaDbSelectionMethod* method) {
  if (!m_members.empty() || !m_list.isEmpty()) return ZaDbSelectionSet::append(ids, method);
  m_list = ids;
  ZaArray<ZaDbObjectId>::size_type at = 0;
  for (const ZaDbObjectId& id : ids) {
    if (m_members.count(id)) {
      m_list.removeAt(at);
      continue;
    }
    m_members.emplace(id, ZaDbSelectionInfo(method));
    ++at;
  }
}

void ZaDbSelectionSetImpl::append(const ZaDbFullSubentPath& path, ZaDbSelectionMethod* method) {
  if (path.objectIds().isEmpty()) return;
  const ZaDbObjectId key = path.objectIds().first();
  auto [first, last] = m_members.equal_range(key);
  if (first == last) {
    ZaArray<ZaDbFullSubentPath> one;
    one.append(path);
    m_members.emplace(key, ZaDbSelectionInfo(method, one));
    m_list.append(key);
    return;
  }
  for (auto it = first; it != last; ++it)
    if (it->second.containsFsp(path)) return;
  for (auto it = first; it != last; ++it)
    if (it->second.m_method.get() == method) return it->second.appendFsp(path);
  ZaArray<ZaDbFullSubentPath> one;
  one.append(path);
  m_members.emplace_hint(last, key, ZaDbSelectionInfo(method, one));
}

void ZaDbSelectionSetImpl::append(const ZaDbBaseFullSubentPath& path, ZaDbSelectionMethod* method) {
  append(zadb_selectionset::fullPath(path), method);
}

void ZaDbSelectionSetImpl::append(const ZaSelectionSet* other) {
  const auto* same = dynamic_cast<const ZaDbSelectionSetImpl*>(other);
  if (same && m_members.empty() && m_list.isEmpty()) {
    m_members = same->m_members;
    m_list = same->m_list;
    return;
  }
  ZaDbSelectionSet::append(other);
}

void ZaDbSelectionSetImpl::remove(const ZaDbObjectId& id) {
  if (!m_members.erase(id)) return;
  ZaArray<ZaDbObjectId>::size_type at = 0;
  if (m_list.find(id, at)) m_list.removeAt(at);
}

void ZaDbSelectionSetImpl::remove(const ZaDbFullSubentPath& path) {
  if (path.objectIds().isEmpty()) return;
  const ZaDbObjectId key = path.objectIds().first();
  auto [it, last] = m_members.equal_range(key);
  if (it == last) return;
  int kept = 0;
  while (it != last) {
    if (it->second.containsFsp(path)) {
      it->second.removeFsp(path);
      if (it->second.m_paths.isEmpty()) {
        it = m_members.erase(it);
        continue;
      }
    }
    ++kept;
    ++it;
  }
  ZaArray<ZaDbObjectId>::size_type at = 0;
  if (kept == 0 && m_list.find(key, at)) m_list.removeAt(at);
}

void ZaDbSelectionSetImpl::remove(const ZaDbBaseFullSubentPath& path) { remove(zadb_selectionset::fullPath(path)); }

bool ZaDbSelectionSetImpl::isMember(const ZaDbFullSubentPath& path) const {
  if (path.objectIds().isEmpty()) return false;
  auto [first, last] = m_members.equal_range(path.objectIds().first());
  return std::any_of(first, last, [&](const auto& entry) { return entry.second.containsFsp(path); });
}

bool ZaDbSelectionSetImpl::isMember(const ZaDbBaseFullSubentPath& path) const {
  return isMember(zadb_selectionset::fullPath(path));
}

ZaDbSelectionMethodPtr ZaDbSelectionSetImpl::method(const ZaDbObjectId& id) const {
  auto it = m_members.find(id);
  return it == m_members.end() ? ZaDbSelectionMethodPtr() : it->second.m_method;
}

ZaDbSelectionMethodPtr ZaDbSelectionSetImpl::method(const ZaDbFullSubentPath& path) const {
  if (path.objectIds().isEmpty()) return ZaDbSelectionMethodPtr();
  auto [first, last] = m_members.equal_range(path.objectIds().first());
  for (auto it = first; it != last; ++it)
    if (it->second.containsFsp(path)) return it->second.m_method;
  return ZaDbSelectionMethodPtr();
}

std::uint32_t ZaDbSelectionSetImpl::subentCount(ZaDbStub* stub) {
  if (!stub) return std::uint32_t(m_members.size());
  auto [first, last] = m_members.equal_range(ZaDbObjectId(stub));
  std::uint32_t count = 0;
  for (auto it = first; it != last; ++it) count += it->second.m_paths.length();
  return count;
}

bool ZaDbSelectionSetImpl::getSubentity(const ZaDbObjectId& id, std::uint32_t index, ZaDbFullSubentPath& path) const {
  auto [first, last] = m_members.equal_range(id);
  for (auto it = first; it != last; ++it) {
    const ZaArray<ZaDbFullSubentPath>& paths = it->second.m_paths;
    if (index < paths.length()) {
      path = paths[index];
      return true;
    }
    index -= paths.length();
  }
  return false;
}

// ----- Iterator -----
ZaDbSelectionSetIteratorImpl::ZaDbSelectionSetIteratorImpl(const ZaDbSelectionSetImpl* set)
    : m_set(const_cast<ZaDbSelectionSetImpl*>(set)), m_end(set->numEntities()) {}

bool ZaDbSelectionSetIteratorImpl::next() {
  if (done()) return false;
  ++m_pos;
  return !done();
}

ZaDbObjectId ZaDbSelectionSetIteratorImpl::objectId() const {
  return done() ? ZaDbObjectId() : m_set->objectIdArray()[m_pos];
}

ZaDbSelectionMethodPtr ZaDbSelectionSetIteratorImpl::method() const { return m_set->method(objectId()); }

std::uint32_t ZaDbSelectionSetIteratorImpl::subentCount() const {
  return done() ? 0 : m_set->subentCount(objectId());
}

bool ZaDbSelectionSetIteratorImpl::getSubentity(std::uint32_t index, ZaDbBaseFullSubentPath& path) const {
  ZaDbFullSubentPath full;
  if (done() || !m_set->getSubentity(objectId(), index, full)) return false;
  path = zadb_selectionset::basePath(full);
  return true;
}
