// The two forms of the dictionaries of a database: the tree under the root
// dictionary that applications use, and the flat dictionary tables a file
// stores. Every dictionary takes the place (and the handle) of the record
// that stood for it, and a dictionary with children remembers the table
// that held them, so a split after a merge reuses the same tables.
#include <set>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/linkage/ZaDgDependencyLinkage.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr std::uint16_t kDictionaryAppId = 9994;
/// Dictionaries nest a few levels deep in practice.
constexpr std::uint32_t kMaxDictionaryDepth = 256;

/// Makes an element of `T` through its run-time class.
template <class T>
ZaSmartPtr<T> createElement() {
  if (!T::desc()) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr made = T::desc()->create();
  ZaSmartPtr<T> element = T::cast(made.get());
  if (element.isNull()) throw ZaError_NotThatKindOfClass(made.isNull() ? nullptr : made->isA(), T::desc());
  return element;
}

/// Opens `id` for write, erased too, and casts; null when it does not open
/// or is of another class.
template <class T>
ZaSmartPtr<T> openAs(const ZaDgElementId& id) {
  if (id.isNull()) return ZaSmartPtr<T>();
  ZaDgElementPtr element = id.openObject(ZaDg::kForWrite, true);
  return element.isNull() ? ZaSmartPtr<T>() : T::cast(element.get());
}

/// As openAs; an element of another class throws.
template <class T>
ZaSmartPtr<T> openExactly(const ZaDgElementId& id) {
  ZaDgElementPtr element = id.openObject(ZaDg::kForWrite, true);
  if (element.isNull()) return ZaSmartPtr<T>();
  ZaSmartPtr<T> typed = T::cast(element.get());
  if (typed.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), T::desc());
  return typed;
}

ZaArray<ZaDgElementId> childIds(const ZaDgElementImpl* record) {
  ZaArray<ZaDgElementId> ids;
  for (ZaDgElementIteratorPtr it = record->createIterator(true, false); !it->done(); it->step(true, false))
    ids.append(it->item());
  return ids;
}

/// The linkages (attribute linkages only) and XAttributes of `from` onto
/// `to`, without the linkage at `skip` of `linkages` (from's own).
void copyLinkagesAndXAttributes(const ZaDgElement* from, const ZaArray<ZaRxObjectPtr>& linkages, ZaDgElement* to,
                                std::int64_t skip = -1) {
  for (std::uint32_t i = 0; i < linkages.length(); ++i) {
    if (std::int64_t(i) == skip) continue;
    const ZaRxObjectPtr& object = linkages[i];
    ZaDgAttributeLinkagePtr linkage = ZaDgAttributeLinkage::cast(object.get());
    if (linkage.isNull()) throw ZaError_NotThatKindOfClass(object->isA(), ZaDgAttributeLinkage::desc());
    to->addLinkage(linkage->getPrimaryId(), object);
  }
  ZaArray<ZaRxObjectPtr> xAttributes;
  from->getXAttributes(xAttributes);
  for (const ZaRxObjectPtr& object : xAttributes) {
    ZaDgXAttributePtr xAttribute = ZaDgXAttribute::cast(object.get());
    if (xAttribute.isNull()) throw ZaError_NotThatKindOfClass(object->isA(), ZaDgXAttribute::desc());
    to->addXAttribute(xAttribute->getHandlerId(), object);
  }
}

ZaArray<ZaRxObjectPtr> linkagesOf(const ZaDgElement* element) {
  ZaArray<ZaRxObjectPtr> linkages;
  element->getLinkages(linkages);
  return linkages;
}

/// The position in `linkages` of the first element-id dependency linkage
/// one of whose roots is a dictionary table (that table goes to `table`);
/// -1 without one.
std::int64_t childTableLinkage(const ZaArray<ZaRxObjectPtr>& linkages, ZaDgDatabase* database,
                               ZaSmartPtr<ZaDgDictionaryTable>& table) {
  for (std::uint32_t i = 0; i < linkages.length(); ++i) {
    ZaDgDepLinkageElementIdPtr dependency = ZaDgDepLinkageElementId::cast(linkages[i].get());
    if (dependency.isNull()) continue;
    for (std::uint32_t root = 0; root < dependency->getCount(); ++root) {
      ZaDgElementId id = ZaDgDatabaseImpl::getElementId(database, ZaDbHandle(dependency->getAt(root)), false);
      table = openAs<ZaDgDictionaryTable>(id);
      if (!table.isNull()) return i;
    }
  }
  return -1;
}

/// Marks an element erased or live the way a file read leaves it: the
/// conversions move data between two forms, so nothing is erased for good.
void markErased(ZaDgElement* element, bool erased) {
  if (ZaDbStub* stub = element->elementId().stub()) stub->setFlag(ZaDbStub::kStubErased, erased);
}

/// Sets the flag for the lifetime of the guard, also when a conversion
/// throws half way.
class SkipTransactionRules {
 public:
  explicit SkipTransactionRules(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = true; }
  ~SkipTransactionRules() { m_flag = m_saved; }
  SkipTransactionRules(const SkipTransactionRules&) = delete;
  SkipTransactionRules& operator=(const SkipTransactionRules&) = delete;

 private:
  bool& m_flag;
  bool m_saved;
};
}  // namespace

void ZaDgDatabaseImpl::createRootDictionary() {
  ZaDgDictionaryPtr root = createElement<ZaDgDictionary>();
  m_dictionaryCollection->collection()->add(root.get());
  if (ZaSmartPtr<ZaDgDesignFileHeader> header = getFileHeader(ZaDg::kForWrite); !header.isNull())
    header->setRootDictionaryId(std::uint64_t(root->elementId().getHandle()));
  m_rootDictionaryId = root->elementId();
}

// Merge.

void ZaDgDatabaseImpl::mergeDictionaryTablesToTree(ZaDgDatabase* database) {
  SkipTransactionRules skip(m_skipTransactionRules);
  std::set<ZaDgElementId> consumed;
  ZaSmartPtr<ZaDgDesignFileHeader> header = getFileHeader(ZaDg::kForRead);
  const std::uint64_t rootHandle = header.isNull() ? 0 : header->getRootDictionaryId();
  ZaDgElementId rootId = rootHandle ? getElementId(database, ZaDbHandle(rootHandle), false) : ZaDgElementId();
  if (ZaSmartPtr<ZaDgDictionaryTable> table = openAs<ZaDgDictionaryTable>(rootId); !table.isNull()) {
    consumed.insert(table->elementId());
    ZaArray<ZaDgElementId> records = childIds(table->impl());
    ZaDgDictionaryPtr root = createElement<ZaDgDictionary>();
    table->handOverTo(root.get());
    m_rootDictionaryId = root->elementId();
    appendDictionariesToRoot(root.get(), records, database, consumed);
  }
  // The shells of the tables used stay; everything else is a plain
  // non-model element.
  ZaArray<ZaDgElementId> others;
  const ZaArray<ZaDgElementId> listed = dictionaryElements();
  for (const ZaDgElementId& id : listed) {
    if (consumed.count(id)) {
      if (ZaSmartPtr<ZaDgDictionaryTable> shell = openAs<ZaDgDictionaryTable>(id); !shell.isNull())
        shell->rec()->clearRecords();
      continue;
    }
    others.append(id);
    if (ZaDgElementPtr element = id.openObject(ZaDg::kForRead, true); !element.isNull())
      m_nonModelCollection->collection()->add(element.get());
  }
  for (const ZaDgElementId& id : others) dictionaryElements().remove(id);
}

ZaDgDictionaryPtr ZaDgDatabaseImpl::dictionaryFromRecord(const ZaDgElementId& recordId, ZaDgDatabase* database,
                                                         ZaSmartPtr<ZaDgDictionaryTable>& childTable) {
  ZaDgDictionaryTableRecordPtr record = openAs<ZaDgDictionaryTableRecord>(recordId);
  if (record.isNull()) return ZaDgDictionaryPtr();
  ZaDgDictionaryPtr dictionary = createElement<ZaDgDictionary>();
  dictionary->rec()->setName(record->getName());
  dictionary->rec()->setItemId(record->rec()->getItemHandle());
  const ZaArray<ZaRxObjectPtr> linkages = linkagesOf(record.get());
  const std::int64_t link = childTableLinkage(linkages, database, childTable);
  record->handOverTo(dictionary.get());
  copyLinkagesAndXAttributes(record.get(), linkages, dictionary.get(), link);
  return dictionary;
}

void ZaDgDatabaseImpl::appendDictionary(ZaDgDictionary* parent, const ZaDgElementId& recordId, ZaDgDatabase* database,
                                        std::set<ZaDgElementId>& consumed, bool belowRoot) {
  ZaSmartPtr<ZaDgDictionaryTable> childTable;
  ZaDgDictionaryPtr dictionary = dictionaryFromRecord(recordId, database, childTable);
  if (dictionary.isNull()) return;
  // Below the root the record's owner was its table.
  if (belowRoot) dictionary->setOwnerId(ZaDgElementId());
  parent->add(dictionary, true);
  // A table met before (a cycle among the tables) is not entered again,
  // nor one nested past any real use (the stack stays bounded): the
  // dictionary then has no children.
  if (childTable.isNull() || m_dictionaryDepth >= kMaxDictionaryDepth) return;
  if (!consumed.insert(childTable->elementId()).second) return;
  dictionary->rec()->setDefaultId(childTable->rec()->getDefaultHandle());
  dictionary->rec()->setTableId(childTable->elementId());
  dictionary->rec()->setOwnerFlags(childTable->getOwnerFlags());
  dictionary->rec()->setCloneFlags(childTable->getCloneFlags());
  appendNodesToDictionary(dictionary.get(), childTable.get(), database, consumed);
}

void ZaDgDatabaseImpl::appendDictionariesToRoot(ZaDgDictionary* root, const ZaArray<ZaDgElementId>& recordIds,
                                                ZaDgDatabase* database, std::set<ZaDgElementId>& consumed) {
  for (const ZaDgElementId& id : recordIds) appendDictionary(root, id, database, consumed, false);
}

void ZaDgDatabaseImpl::appendNodesToDictionary(ZaDgDictionary* dictionary, ZaDgDictionaryTable* table,
                                               ZaDgDatabase* database, std::set<ZaDgElementId>& consumed) {
  ZaArray<ZaDgElementId> live;
  for (ZaDgElementIteratorPtr it = table->impl()->createIterator(true, true); !it->done(); it->step(true, true))
    live.append(it->item());
  ++m_dictionaryDepth;
  try {
    for (const ZaDgElementId& id : live) appendDictionary(dictionary, id, database, consumed, true);
  } catch (...) {
    --m_dictionaryDepth;
    throw;
  }
  --m_dictionaryDepth;
}

// Split.

void ZaDgDatabaseImpl::splitDictionaryTreeToTables(ZaDgDatabase* database) {
  std::map<ZaDgElementId, bool> eraseFlags;
  for (const ZaDgElementId& id : dictionaryElements()) eraseFlags[id] = true;
  if (m_rootDictionaryId.isNull()) return;
  ZaDgDictionaryPtr root = openExactly<ZaDgDictionary>(m_rootDictionaryId);
  if (root.isNull()) return;
  const bool rootErased = root->isErased();
  eraseFlags[root->elementId()] = rootErased;
  ZaArray<ZaDgElementId> children = childIds(root->impl());
  ZaDgDictionaryTablePtr table = createElement<ZaDgDictionaryTable>();
  root->handOverTo(table.get());
  for (const ZaDgElementId& id : children) recordFromDictionary(id, table.get(), database, eraseFlags, rootErased);
  // Every table names itself and its records by their handles; tables of
  // an earlier split no longer used stay erased.
  const ZaArray<ZaDgElementId> listed = dictionaryElements();
  for (const ZaDgElementId& id : listed) {
    ZaDgDictionaryTablePtr each = openExactly<ZaDgDictionaryTable>(id);
    if (each.isNull()) continue;
    each->impl()->setUniqueId(std::uint64_t(id.getHandle()));
    for (const ZaDgElementId& recordId : childIds(each->impl()))
      if (ZaDgElementPtr record = recordId.openObject(ZaDg::kForWrite, true); !record.isNull())
        record->impl()->setUniqueId(std::uint64_t(recordId.getHandle()));
    auto flag = eraseFlags.find(id);
    if (flag != eraseFlags.end()) markErased(each.get(), flag->second);
  }
}

void ZaDgDatabaseImpl::recordFromDictionary(const ZaDgElementId& childId, ZaDgTable* table, ZaDgDatabase* database,
                                            std::map<ZaDgElementId, bool>& eraseFlags, bool parentErased) {
  ZaDgDictionaryPtr child = openExactly<ZaDgDictionary>(childId);
  if (child.isNull()) return;
  ZaDgDictionaryTableRecordPtr record = createElement<ZaDgDictionaryTableRecord>();
  copyLinkagesAndXAttributes(child.get(), linkagesOf(child.get()), record.get());
  record->setName(child->getName());
  record->rec()->setItemHandle(child->rec()->getItemId());
  const bool erase = parentErased || child->isErased();
  if (!child->rec()->createIterator(true, false)->done())
    splitComplexDictionary(child.get(), record.get(), database, eraseFlags, erase);
  child->setOwnerId(ZaDgElementId());
  child->handOverTo(record.get());
  record->setOwnerId(ZaDgElementId());
  table->add(ZaDgTableRecordPtr(record.get()), true);
  if (erase) markErased(record.get(), true);
}

void ZaDgDatabaseImpl::splitComplexDictionary(ZaDgDictionary* dictionary, ZaDgDictionaryTableRecord* record,
                                              ZaDgDatabase* database, std::map<ZaDgElementId, bool>& eraseFlags,
                                              bool erase) {
  ZaDgDictionaryTablePtr table = openAs<ZaDgDictionaryTable>(dictionary->rec()->getTableId());
  if (table.isNull()) {
    table = createElement<ZaDgDictionaryTable>();
    m_dictionaryCollection->collection()->add(table.get());
  }
  table->rec()->setOwnerFlags(dictionary->getOwnerFlags());
  table->rec()->setCloneFlags(dictionary->getCloneFlags());
  table->rec()->setDefaultHandle(dictionary->rec()->getDefaultId());
  for (const ZaDgElementId& id : childIds(dictionary->impl()))
    recordFromDictionary(id, table.get(), database, eraseFlags, erase);
  dictionary->rec()->removeAll(true);
  ZaSmartPtr<ZaDgDepLinkageElementId> link = ZaDgDepLinkageElementId::cast(
      ZaDgDepLinkageElementId::desc() ? ZaDgDepLinkageElementId::desc()->create().get() : nullptr);
  if (link.isNull()) throw ZaError(eNotInitializedYet);
  link->setAppId(kDictionaryAppId);
  link->setAppValue(0);
  link->add(std::uint64_t(table->elementId().getHandle()));
  record->addLinkage(link->getPrimaryId(), ZaRxObjectPtr(link.get()));
  eraseFlags[table->elementId()] = erase;
  markErased(table.get(), erase);
}
