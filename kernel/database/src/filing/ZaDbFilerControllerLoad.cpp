// The load side of a filer controller: the class table of the file, the end
// of a read (closeInput) and the conversion of names to the system code
// page.
#include <string>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbClassList.h"
#include "database/objects/ZaDbColor.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/root/ZaDbFileLiterals.h"
#include "filing/ZaDbFilerControllerDetail.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "runtime/rx/ZaError.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxDictionary.h"

namespace zadb_filer_controller_load {
/// The module name an application name of the class section gives: the
/// part before the first '|', without surrounding quotes and blanks.
ZaString moduleOfAppName(const ZaString& appName) {
  std::wstring name(appName.c_str());
  if (!name.empty() && name.front() == L'"') name.erase(0, 1);
  name = name.substr(0, name.find(L'|'));
  if (!name.empty() && name.back() == L'"') name.pop_back();
  const auto first = name.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return ZaString();
  const auto last = name.find_last_not_of(L" \t\r\n");
  return ZaString(name.substr(first, last - first + 1).c_str());
}

/// The registered run-time class of that name, or null.
ZaRxClass* registeredClass(const ZaString& name) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.isNull() || name.isEmpty()) return nullptr;
  return ZaRxClass::cast(classes->getAt(name).get()).get();
}

/// The class of a fixed type number: the one registered in its slot, else
/// the registered class of the slot's name.
ZaRxClass* fixedClass(std::uint16_t slot) {
  if (ZaRxClass* cls = *zadbDwgClassMapDesc(slot)) return cls;
  const ZaDbDwgClassRow* row = ZaDbDwgClassMap::row(slot);
  return row && row->className ? registeredClass(row->className) : nullptr;
}

/// True when the host asks for applications of custom classes (bit 1 of DEMANDLOAD).
bool hostDemandLoads(ZaDbDatabase* db) {
  auto* host = dynamic_cast<ZaDbHostAppServices*>(db ? db->appServices() : nullptr);
  return host && (host->getDEMANDLOAD() & 1) != 0;
}

/// Lets go of the database's load controller when it is `controller`.
class LoadControllerRelease {
 public:
  LoadControllerRelease(ZaDbDatabase* db, ZaDbFilerController* controller) : m_db(db), m_controller(controller) {}
  ~LoadControllerRelease() {
    // A drawing opened partially keeps reading its objects as they are
    // first opened: it keeps its load controller.
    if (m_controller->isPartiallyOpened()) return;
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(m_db);
    if (impl->filerController() == m_controller) impl->setFilerController(nullptr);
  }
  LoadControllerRelease(const LoadControllerRelease&) = delete;
  LoadControllerRelease& operator=(const LoadControllerRelease&) = delete;

 private:
  ZaDbDatabase* m_db;
  ZaDbFilerController* m_controller;
};

}  // namespace zadb_filer_controller_load

using namespace zadb_filer_controller_load;

std::uint32_t ZaDbFilerController::fileObjectCount(const ZaRxClass*) const { return 1; }

void ZaDbFilerController::addClass(ZaRxClass* fileClass, int position) {
  if (!fileClass) return;
  ZaRxClass* registered = registeredClass(fileClass->name());
  if (!registered && hostDemandLoads(m_pDb) && fileObjectCount(fileClass) != 0) {
    const ZaString module = moduleOfAppName(fileClass->appName());
    if (!module.isEmpty()) zarxLoadApp(module);
  }
  if (position >= 0)
    zaDbAppendClass(m_pDb, ZaDbClassList::kFirstClassNumber + position, fileClass);
  else
    zaDbAppendClass(m_pDb, fileClass, true);
}

ZaRxClass* ZaDbFilerController::getClass(int number) const {
  if (!m_pDb || number < ZaDbClassList::kFirstClassNumber) return nullptr;
  return zaDbClassAt(m_pDb, number).get();
}

ZaRxClass* ZaDbFilerController::getClass(const ZaString& name) const {
  return m_pDb ? zaDbGetClassAt(m_pDb, name).get() : nullptr;
}

int ZaDbFilerController::getClassId(const ZaRxClass* cls) const {
  const int number = cls && m_pDb ? ZaDbDatabaseImpl::getImpl(m_pDb)->classList().classNumber(cls->name()) : 0;
  if (number == 0) throw ZaError(eInvalidKey);
  return number;
}

ZaRxClass* ZaDbFilerController::getObjectClass(int type) const {
  ZaRxClass* cls = nullptr;
  if (type == 0) throw ZaError(eInvalidInput);
  if (type > 0 && type <= ZaDbDwgClassMap::kLastTypeNumber) cls = fixedClass(std::uint16_t(type));
  else if (type >= ZaDbClassList::kFirstClassNumber) cls = getClass(type);
  else if (type == 498) cls = *zadbDwgClassMapDesc(84);
  else if (type == 499) cls = *zadbDwgClassMapDesc(83);
  else if (type == 83 && m_version == ZaDb::kDHL_1800 && m_maint == 0) cls = ZaDbColor::desc();
  if (!cls) throw ZaError(eDwgNeedsRecovery);
  return cls;
}

ZaSmartPtr<ZaDbDatabase> ZaDbFilerController::loadDbHeader(ZaDbHostAppServices*) { return {}; }

void ZaDbFilerController::closeInput() {
  if (m_inputClosed || !m_pDb || ZaDbDatabaseImpl::getImpl(m_pDb)->filerController() != this) return;
  m_inputClosed = true;
  ZaDbUndoRecordingOff undoOff(m_pDb);
  // A meter the caller gave serves the load only; the caller may let it go.
  try {
    LoadControllerRelease release(m_pDb, this);
    endDbLoading();
    updateAnonymousBlocks();
  } catch (...) {
    forgetCallersMeter();
    throw;
  }
  forgetCallersMeter();
  // The entity lists of a partially opened drawing are joined when first
  // used, which reads their entities then.
  if (!m_partiallyOpened) completeBlockTable();
  if (m_partiallyOpened) dropDecomposedData();
}

// Anonymous and layout blocks whose file gave them no number take the
// names of their record numbers; the numbers files gave stay, as the
// readers need not keep the blocks in the file's order (a DWG read puts
// the layout blocks last). Unreferenced anonymous blocks are kept: by the
// end of a read the blocks of dimensions carry no mark of their use, so
// the lack of one is no sign of disuse.
void ZaDbFilerController::updateAnonymousBlocks() {
  ZaSmartPtr<ZaDbObject> object;
  if (m_pDb->getBlockTableId().isNull() || m_pDb->getBlockTableId().openObject(object, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::cast(object.get());
  if (table) table->blockTableImpl()->updateAnonymousBlocks(false, true);
}

void ZaDbFilerController::completeBlockTable() {
  if (m_version > ZaDb::kDHL_1015) return;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(m_pDb->getBlockTableId().openObject(ZaDb::kForRead).get());
  if (!table) return;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> record = it->getRecordId().openObject(ZaDb::kForRead);
    auto* list = record ? dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(record.get())) : nullptr;
    if (list) list->verifyContent(m_pAuditInfo);
  }
}

void ZaDbFilerController::dropDecomposedData() {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(m_pDb);
  impl->clearRecomposeSet();
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(m_pDb->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
  if (nod && nod->has(ZaDbFileLiterals::kDsDecomposeData)) nod->remove(ZaString(ZaDbFileLiterals::kDsDecomposeData));
  impl->setDataStorageRecords(nullptr);
}

void ZaDbFilerController::convertToSysCodePage() {
  if (!m_pDb || m_pDb->dwgCodePage() == ZaCharMapper::systemCodePage()) return;
  const ZaDbObjectId tables[] = {m_pDb->getBlockTableId(),     m_pDb->getLayerTableId(),
                                 m_pDb->getTextStyleTableId(), m_pDb->getLinetypeTableId(),
                                 m_pDb->getViewTableId(),      m_pDb->getUCSTableId(),
                                 m_pDb->getViewportTableId(),  m_pDb->getRegAppTableId(),
                                 m_pDb->getDimStyleTableId()};
  for (const ZaDbObjectId& id : tables) {
    ZaSmartPtr<ZaDbObject> table = id.openObject(ZaDb::kForWrite);
    if (table) ZaDbSystemInternals::getImpl(table.get())->convertToSysCodePage();
  }
}
