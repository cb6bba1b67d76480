// The layer filter manager: the tree's build from the drawing (standard
// filters, the stored "ACLYDICTIONARY" tree, converted older filters), its
// cache and its storage under the layer table's extension dictionary.
#include "database/layerfilters/ZaLyLayerFilterManager.h"

#include <set>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace L = ZaDbFileLiterals;

// Builds the filter tree of one drawing, caches it and writes it back. getFilters starts from the
// standard filters, adds those derived from xrefs, loads the stored tree and merges older flat
// filters into it; later calls return the cached root and current filter. A reactor placed on the
// stored objects clears that cache when one is erased, so the next call builds afresh. setFilters
// replaces both cache and storage, where the children of a filter hang in a dictionary under the
// extension dictionary of its own xrecord. The classes must be registered before stored filters
// can be created by name.
ZA_NO_CONS_DEFINE_MEMBERS(ZaLyLayerFilterManager, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaLyLayerFilterManagerImpl, ZaLyLayerFilterManager)

namespace zaly_manager {
ZaSmartPtr<ZaDbDictionary> extDict(const ZaDbObject* object, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = object->extensionDictionary();
  if (id.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbObject> opened = id.openObject(mode);
  return ZaDbDictionary::cast(opened.get());
}

ZaSmartPtr<ZaDbObject> layerTable(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  return db->getLayerTableId().safeOpenObject(mode);
}

/// A new layer filter of the class named `name`; null when no class has
/// that name or it makes no object. Another kind of object is refused.
ZaSmartPtr<ZaLyLayerFilter> createFilter(const ZaString& name) {
  ZaRxClass* cls = ZaRxClass::cast(zarxClassDictionary()->getAt(name).get()).get();
  if (!cls) return ZaSmartPtr<ZaLyLayerFilter>();
  ZaRxObjectPtr object = cls->create();
  if (!object) return ZaSmartPtr<ZaLyLayerFilter>();
  ZaSmartPtr<ZaLyLayerFilter> filter = ZaLyLayerFilter::cast(object.get());
  if (!filter) throw ZaError(eNotThatKindOfClass);
  return filter;
}

/// Reads one stored filter from its xrecord; null when it is to be skipped.
ZaSmartPtr<ZaLyLayerFilter> readFilter(ZaDbXrecord* xrec, ZaDbDatabase* db, bool& isCurrent) {
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec, db);
  // The holder takes over the reference from new, so the filer is released on each return path and
  // when an exception passes through.
  ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
  isCurrent = false;
  if (!filer->atEOF()) {
    // The current mark is optional and comes first. When the first item is something else it is
    // pushed back, so that the next step can read it as the class name. Both 290, 1, fields and 1,
    // fields are therefore accepted.
    if (filer->nextItem() == 290)
      isCurrent = filer->rdBool();
    else
      filer->pushBackItem();
  }
  if (filer->atEOF() || filer->nextItem() != 1) return ZaSmartPtr<ZaLyLayerFilter>();
  ZaString className;
  filer->rdString(className);
  ZaSmartPtr<ZaLyLayerFilter> filter = createFilter(className);
  // The filer now stands just behind the class name, and the filter reads the remaining items as
  // its own fields.
  if (!filter || filter->readFrom(filer) != eOk) return ZaSmartPtr<ZaLyLayerFilter>();
  return filter;
}

ZaSmartPtr<ZaDbXrecord> asXrecord(const ZaSmartPtr<ZaDbObject>& object) {
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(object.get());
  if (!xrec) throw ZaError(eNotThatKindOfClass);
  return xrec;
}
}  // namespace zaly_manager

void ZaLyLayerFilterManagerReactor::erased(const ZaDbObject*, bool) {
  // The flag is ignored, so any erase notice drops the cache. A null manager means that it has
  // already been destroyed.
  if (m_manager) m_manager->reset();
}

ZaLyLayerFilterManagerImpl::ZaLyLayerFilterManagerImpl()
    : m_reactor(ZaRxObjectImpl<ZaLyLayerFilterManagerReactor>::createObject()) {
  m_reactor->m_manager = this;
}

// Database objects may still notify the reactor after the manager is gone. Clearing the back
// pointer turns such notices into no-ops.
ZaLyLayerFilterManagerImpl::~ZaLyLayerFilterManagerImpl() { m_reactor->m_manager = nullptr; }

void ZaLyLayerFilterManagerImpl::reset() {
  m_root = nullptr;
  m_current = nullptr;
}

ZaResult ZaLyLayerFilterManagerImpl::getFilters(ZaSmartPtr<ZaLyLayerFilter>& root,
                                                ZaSmartPtr<ZaLyLayerFilter>& current) {
  // A non-null root is the sign of a valid cache; the comma expression fills both results before
  // returning eOk.
  if (m_root) return root = m_root, current = m_current, eOk;
  m_root = ZaLyRootFilter::createObject();
  m_root->addNested(ZaLyInUseFilter::createObject().get());
  // The root is the default current filter and stays so unless a stored record carries the current
  // mark. m_root has to be set by now because generateXrefFilters and mergeLegacy add to it
  // directly.
  root = current = m_root;
  generateXrefFilters();
  ZaSmartPtr<ZaDbObject> table = zaly_manager::layerTable(m_database, ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> ext = zaly_manager::extDict(table.get(), ZaDb::kForRead);
  if (!ext) return m_current = m_root, eOk;
  ZaResult result = eOk;
  if (ext->has(L::kLayerFilterDictKey)) result = loadNestedFilters(table.get(), root.get(), current, m_reactor.get());
  if (result == eOk && ext->has(L::kLegacyLayerFiltersKey)) mergeLegacy(ext.get());
  if (result == eOk) m_root = root, m_current = current;
  else reset();
  return result;
}

void ZaLyLayerFilterManagerImpl::mergeLegacy(const ZaDbDictionary* ext) {
  ZaSmartPtr<ZaLyLayerFilter> converted = ZaLyRootFilter::createObject();
  loadLegacyFilters(ext, converted.get(), m_reactor.get());
  // Both lists are copied. The loop below changes the nested lists of converted and m_root, which
  // would disturb a walk over the live arrays, and the copy also keeps each filter alive between
  // its removal and its new insertion.
  const ZaArray<ZaSmartPtr<ZaLyLayerFilter>> legacy = converted->getNestedFilters();
  const ZaArray<ZaSmartPtr<ZaLyLayerFilter>> existing = m_root->getNestedFilters();
  for (const ZaSmartPtr<ZaLyLayerFilter>& l : legacy) {
    bool consumed = false;
    for (const ZaSmartPtr<ZaLyLayerFilter>& e : existing)
      if (!consumed && e->name().iCompare(l->name()) == 0) {
        e->setFilterExpression(l->filterExpression());
        consumed = true;
      }
    if (consumed) continue;
    // Removal has to come before insertion, because removeNested clears the parent link that
    // addNested sets.
    converted->removeNested(l.get());
    m_root->addNested(l.get());
  }
}

void ZaLyLayerFilterManagerImpl::generateXrefFilters() {
  // The set keeps each xref block once, so three layers that come from the same xref lead to a
  // single filter.
  std::set<ZaDbObjectId> blocks;
  ZaSmartPtr<ZaDbObject> object = zaly_manager::layerTable(m_database, ZaDb::kForRead);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(object.get());
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord();
    if (record && !record->xrefBlockId().isNull()) blocks.insert(record->xrefBlockId());
  }
  // A drawing without xref layers gets none of the xref filters, not even the non-xref one.
  if (blocks.empty()) return;
  m_root->addNested(ZaLyNonXrefFilter::createObject().get());
  ZaSmartPtr<ZaLyLayerFilter> xrefRoot = ZaLyXrefRootFilter::createObject();
  m_root->addNested(xrefRoot.get());
  for (const ZaDbObjectId& id : blocks) {
    ZaSmartPtr<ZaDbObject> opened;
    // A block that cannot be opened is passed over, and the remaining blocks still get their
    // filters.
    if (id.openObject(opened, ZaDb::kForRead) != eOk || !opened) continue;
    ZaSmartPtr<ZaDbSymbolTableRecord> block = ZaDbSymbolTableRecord::cast(opened.get());
    if (!block) continue;
    ZaSmartPtr<ZaLyXrefFilter> filter = ZaLyXrefFilter::createObject();
    filter->setXrefId(id);
    filter->setName(block->getName());
    xrefRoot->addNested(filter.get());
  }
}

// Loads the filters stored under one object and then calls itself with each filter's xrecord,
// whose own extension dictionary holds the next level. An object without such a dictionary ends
// the descent with eOk.
ZaResult ZaLyLayerFilterManagerImpl::loadNestedFilters(const ZaDbObject* object, ZaLyLayerFilter* parent,
                                                       ZaSmartPtr<ZaLyLayerFilter>& current,
                                                       ZaDbObjectReactor* reactor) {
  ZaSmartPtr<ZaDbDictionary> ext = zaly_manager::extDict(object, ZaDb::kForRead);
  if (!ext) return eOk;
  ZaSmartPtr<ZaDbObject> entry = ext->getAt(L::kLayerFilterDictKey, ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(entry.get());
  if (!dict) return eOk;
  dict->addReactor(reactor);
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbXrecord> xrec = zaly_manager::asXrecord(it->getObject(ZaDb::kForRead));
    // The reactor is attached before the record is read, so the erasing of a record that is
    // skipped below also resets the cache.
    xrec->addReactor(reactor);
    bool isCurrent = false;
    ZaSmartPtr<ZaLyLayerFilter> filter = zaly_manager::readFilter(xrec.get(), object->database(), isCurrent);
    // Skipping a record skips its whole subtree, since the descent happens further down.
    if (!filter) continue;
    parent->addNested(filter.get());
    // The walk goes depth first, so if several records carry the mark, the last one visited wins.
    if (isCurrent) current = filter;
    const ZaResult result = loadNestedFilters(xrec.get(), filter.get(), current, reactor);
    if (result != eOk) return result;
  }
  return eOk;
}

void ZaLyLayerFilterManagerImpl::setFilters(ZaLyLayerFilter* root, ZaLyLayerFilter* current) {
  m_root = root;
  m_current = current;
  ZaSmartPtr<ZaDbObject> table = zaly_manager::layerTable(m_database, ZaDb::kForWrite);
  saveNestedFilters(m_database, table.get(), root, current);
}

void ZaLyLayerFilterManagerImpl::saveNestedFilters(ZaDbDatabase* db, ZaDbObject* object, ZaLyLayerFilter* filter,
                                                   const ZaLyLayerFilter* current) {
  // The old stored tree goes as a whole, and the older flat filters go with it; left in place,
  // they would be merged again at the next build. A newly made xrecord has no extension dictionary
  // yet, so this step matters for the layer table at the top of the recursion.
  if (ZaSmartPtr<ZaDbDictionary> ext = zaly_manager::extDict(object, ZaDb::kForWrite)) {
    ext->remove(ZaString(L::kLayerFilterDictKey));
    ext->remove(ZaString(L::kLegacyLayerFiltersKey));
  }
  ZaSmartPtr<ZaDbDictionary> dict;
  for (const ZaSmartPtr<ZaLyLayerFilter>& f : filter->getNestedFilters()) {
    // Generated filters are not stored, nor is anything nested in them, because the recursive call
    // is not reached.
    if (f->dynamicallyGenerated()) continue;
    // The dictionary is made only when the first filter to be stored turns up, so a filter without
    // such children leaves no empty dictionary behind.
    if (!dict) {
      if (object->extensionDictionary().isNull()) object->createExtensionDictionary();
      ZaSmartPtr<ZaDbDictionary> ext = zaly_manager::extDict(object, ZaDb::kForWrite);
      dict = ZaDbDictionary::createObject();
      // The dictionary must belong to the database before it can serve as an owner, because the
      // records below are added under its object id.
      db->addZaDbObject(dict.get(), ext->objectId());
      ext->setAt(L::kLayerFilterDictKey, dict.get());
    }
    ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::createObject();
    db->addZaDbObject(xrec.get(), dict->objectId());
    ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), db);
    ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
    // The order written here has to match readFilter: mark, class name, fields. If current is the
    // root or a generated filter, no record gets the mark, and a later build falls back to the
    // root.
    if (f.get() == current) filer->wrBool(290, true);
    filer->wrString(1, f->isA()->name());
    f->writeTo(filer);
    filer->push();
    dict->setAt(L::kLayerFilterAnonKey, xrec.get());
    saveNestedFilters(db, xrec.get(), f.get(), current);
  }
  object->releaseExtensionDictionary();
}

ZaSmartPtr<ZaLyLayerFilterManager> zalyGetLayerFilterManager(ZaDbDatabase* db) {
  ZaRxObjectPtr& slot = ZaDbDatabaseImpl::getImpl(db)->layerFilterManagerSlot();
  // One manager is made per database on first use and kept in the database's slot, so all callers
  // share its cache.
  if (!slot) {
    ZaSmartPtr<ZaLyLayerFilterManagerImpl> manager = ZaLyLayerFilterManagerImpl::createObject();
    manager->setDatabase(db);
    slot = manager;
  }
  return ZaLyLayerFilterManager::cast(slot.get());
}

// Base classes are registered before the classes derived from them, and zaLyUnregisterLayerFilters
// runs in exactly the reverse order. A new filter class has to be placed in both lists
// accordingly.
void zaLyRegisterLayerFilters() {
  ZaLyLayerFilter::rxInit();
  ZaLyLayerGroup::rxInit();
  ZaLyRootFilter::rxInit();
  ZaLyInUseFilter::rxInit();
  ZaLyXrefRootFilter::rxInit();
  ZaLyXrefFilter::rxInit();
  ZaLyNonXrefFilter::rxInit();
  ZaLyLayerFilterManager::rxInit();
  ZaLyLayerFilterManagerImpl::rxInit();
}

void zaLyUnregisterLayerFilters() {
  ZaLyLayerFilterManagerImpl::rxUninit();
  ZaLyLayerFilterManager::rxUninit();
  ZaLyNonXrefFilter::rxUninit();
  ZaLyXrefFilter::rxUninit();
  ZaLyXrefRootFilter::rxUninit();
  ZaLyInUseFilter::rxUninit();
  ZaLyRootFilter::rxUninit();
  ZaLyLayerGroup::rxUninit();
  ZaLyLayerFilter::rxUninit();
}
