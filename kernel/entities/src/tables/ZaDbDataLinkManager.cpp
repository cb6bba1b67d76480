// The data link dictionary of a drawing, its manager, and the making of a
// spreadsheet link together with a table bound to it.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbDataLink.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// --- The dictionary --------------------------------------------------------------------

ZaDbObjectId zaDbDataLinkDictionaryId(const ZaDbDatabase* db) { return db->dataLinkDictionaryId(); }

ZaSmartPtr<ZaDbDictionary> zaDbDataLinkDictionary(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  return db->dataLinkDictionary(mode);
}

// --- The manager ------------------------------------------------------------------------

ZA_CONS_DEFINE_MEMBERS(ZaDbDataLinkManager, ZaRxObject)

ZaDbDataLinkManager::ZaDbDataLinkManager() : m_pImpl(std::make_unique<ZaDbDataLinkManagerImpl>()) {}
ZaDbDataLinkManager::~ZaDbDataLinkManager() = default;

void ZaDbDataLinkManager::setDatabase(ZaDbDatabase* db) { m_pImpl->database = db; }

ZaSmartPtr<ZaDbDictionary> ZaDbDataLinkManager::dictionary() const {
  if (!m_pImpl->database) throw ZaError(eNoDatabase);
  return zaDbDataLinkDictionary(m_pImpl->database, ZaDb::kForWrite);
}

ZaDbObjectId ZaDbDataLinkManager::createDataLink(const ZaString& adapterId, const ZaString& name,
                                                 const ZaString& description, const ZaString& connection) {
  const ZaSmartPtr<ZaDbDictionary> dict = dictionary();
  ZaRxClass* cls = ZaDbDataLink::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  const ZaRxObjectPtr made = cls->create();
  const ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::cast(made.get());
  if (!link) zaRxThrowNotThatKindOfClass(made.get(), ZaDbDataLink::desc());
  m_pImpl->database->addZaDbObject(link.get(), dict->objectId());
  const ZaDbObjectId id = dict->setAt(name, link.get());
  link->setDataAdapterId(adapterId);
  link->setName(name);
  link->setDescription(description);
  link->setConnectionString(connection);
  return id;
}

ZaDbObjectId ZaDbDataLinkManager::getDataLink(const ZaString& name) const { return dictionary()->getAt(name); }

ZaSmartPtr<ZaDbDataLink> ZaDbDataLinkManager::getDataLink(const ZaString& name, ZaDb::OpenMode mode) const {
  const ZaDbObjectId id = dictionary()->getAt(name);
  if (id.isNull()) return ZaSmartPtr<ZaDbDataLink>();
  const ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(mode);
  ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::cast(object.get());
  if (!link) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDataLink::desc());
  return link;
}

int ZaDbDataLinkManager::dataLinkCount() const { return int(dictionary()->numEntries()); }

int ZaDbDataLinkManager::getDataLink(ZaArray<ZaDbObjectId>& ids) const {
  ids.setLogicalLength(0);
  const ZaSmartPtr<ZaDbDictionary> dict = dictionary();
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next())
    ids.append(it->objectId());
  return int(ids.length());
}

ZaDbObjectId ZaDbDataLinkManager::addDataLink(ZaDbDataLink* link) {
  const ZaSmartPtr<ZaDbDictionary> dict = dictionary();
  const ZaString name = link->name();
  if (dict->has(name)) return ZaDbObjectId();
  return dict->setAt(name, link);
}

void ZaDbDataLinkManager::removeDataLink(const ZaString& name, ZaDbObjectId& id) {
  const ZaSmartPtr<ZaDbDictionary> dict = dictionary();
  id = dict->has(name) ? dict->remove(name) : ZaDbObjectId();
}

void ZaDbDataLinkManager::removeDataLink(const ZaDbObjectId& id) { dictionary()->remove(id); }

void ZaDbDataLinkManager::update(const ZaArray<ZaDbObjectId>& ids, ZaDb::UpdateDirection direction,
                                 ZaDb::UpdateOption options) {
  for (const ZaDbObjectId& id : ids) {
    try {
      const ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
      const ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::cast(object.get());
      if (!link) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDataLink::desc());
      link->update(direction, options);
    } catch (const ZaError&) {
      // One link that cannot be updated does not stop the others.
    }
  }
}

void ZaDbDataLinkManager::update(ZaDb::UpdateDirection direction, ZaDb::UpdateOption options) {
  ZaArray<ZaDbObjectId> ids;
  getDataLink(ids);
  update(ids, direction, options);
}

ZaDbDataLinkManager* zaDbGetDataLinkManager(ZaDbDatabase* db) {
  if (!db) throw ZaError(eNoDatabase);
  ZaRxObjectPtr& slot = ZaDbDatabaseImpl::getImpl(db)->dataLinkManagerSlot();
  if (!slot) {
    ZaRxClass* cls = ZaDbDataLinkManager::desc();
    if (!cls) throw ZaError(eNotInitializedYet);
    const ZaRxObjectPtr made = cls->create();
    ZaSmartPtr<ZaDbDataLinkManager> manager = ZaDbDataLinkManager::cast(made.get());
    if (!manager) throw ZaError(eNotInitializedYet);
    manager->setDatabase(db);
    slot = manager.get();
  }
  return static_cast<ZaDbDataLinkManager*>(slot.get());
}

// --- A table bound to a new spreadsheet link -------------------------------------------

namespace zadb_datalink_manager {
/// The name of the module that would bring the spreadsheet adapter.
constexpr const wchar_t* kAdapterModuleName = L"KV_DbDataLinkWin";
/// Source to drawing, with row heights and column widths, for an update
/// followed by more work.
constexpr std::int32_t kCreateUpdateOptions = ZaDb::kUpdateOptionUpdateRowHeight |
                                              ZaDb::kUpdateOptionUpdateColumnWidth |
                                              ZaDb::kUpdateOptionForPostUpdateOperation;

/// Asks for the adapter module; no module is no error (the link's status
/// tells that no adapter read the source).
void loadAdapterModule() {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) return;
  try {
    linker->loadModule(ZaString(kAdapterModuleName), true);
  } catch (const ZaError&) {
  }
}

ZaSmartPtr<ZaDbTable> newTable() {
  ZaRxClass* cls = ZaDbTable::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  const ZaRxObjectPtr made = cls->create();
  ZaSmartPtr<ZaDbTable> table = ZaDbTable::cast(made.get());
  if (!table) zaRxThrowNotThatKindOfClass(made.get(), ZaDbTable::desc());
  return table;
}
}  // namespace zadb_datalink_manager

ZaSmartPtr<ZaDbTable> zaDbCreateDataLinkAndTable(ZaDbDatabase* db, const ZaString& name,
                                                  const ZaString& description, const ZaString& connection) {
  using namespace zadb_datalink_manager;
  loadAdapterModule();
  ZaDbDataLinkManager* manager = zaDbGetDataLinkManager(db);
  manager->dataLinkCount();
  const ZaDbObjectId linkId =
      manager->createDataLink(ZaDbFileLiterals::DataLink::kExcelAdapterId, name, description, connection);
  ZaDbObjectId contentId;
  if (const ZaSmartPtr<ZaDbDataLink> link = manager->getDataLink(name, ZaDb::kForWrite)) {
    link->update(ZaDb::kUpdateDirectionSourceToData, ZaDb::UpdateOption(kCreateUpdateOptions));
    contentId = link->contentId();
  }
  ZaSmartPtr<ZaDbTable> table = newTable();
  if (!contentId.isNull() && !ZaDbTableContent::cast(contentId.safeOpenObject(ZaDb::kForRead).get()))
    throw ZaError(eNotThatKindOfClass);
  table->setSize(1, 1);
  table->setDatabaseDefaults(db, false);
  table->setTableStyle(db->tablestyle());
  table->setDataLink(0, 0, linkId, true);
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  for (int i = 0; i < content->numRows(); ++i)
    content->setCellStyle(i, -1, ZaDbFileLiterals::kCellStyleData);
  return table;
}
