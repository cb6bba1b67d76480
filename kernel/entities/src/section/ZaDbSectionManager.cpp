// The section manager: registration, the scan that builds the list of
// sections, lookups by name and live state, the update as a section
// closes, its iterator and its filing.
#include "entities/section/ZaDbSectionManager.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/section/ZaDbSection.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace slit = ZaDbFileLiterals::Section;

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbSectionManager, ZaDbObject)
ZaRxObjectPtr ZaDbSectionManager::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbSectionManager, kZaRxObjAttach);
}
void ZaDbSectionManager::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbSectionManagerDesc) throw ZaError(eExtendedError);
  g_pZaDbSectionManagerDesc =
      newZaRxClass(slit::kManagerClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_2100a, 0, 0x400,
                   slit::kManagerDxfName, ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSectionManagerIterator, ZaRxObject)

ZaDbSectionManager::ZaDbSectionManager() : ZaDbObject(new ZaDbSectionManagerImpl) {}

ZaDbSectionManagerImpl* ZaDbSectionManagerImpl::getImpl(const ZaDbSectionManager* manager) {
  return manager->managerImpl();
}

namespace zadb_section_manager {
/// The section an opened listed object is; throws for any other class.
ZaSmartPtr<ZaDbSection> asSection(const ZaSmartPtr<ZaDbObject>& object) {
  if (!object) return ZaSmartPtr<ZaDbSection>();
  ZaSmartPtr<ZaDbSection> section = ZaDbSection::cast(object.get());
  if (!section) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbSection::desc());
  return section;
}

void scanBlock(const ZaDbObjectId& blockId, ZaArray<ZaDbObjectId>& out) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  if (!block) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true, false); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity(ZaDb::kForRead, false);
    if (entity && entity->isKindOf(ZaDbSection::desc())) out.push_back(it->objectId());
  }
}
}  // namespace zadb_section_manager

void ZaDbSectionManagerImpl::initialize() {
  if (!m_needsScan) return;
  // Cleared first: a scan that throws is not tried again.
  m_needsScan = false;
  ZaDbDatabase* db = database();
  if (!db) return;
  ZaSmartPtr<ZaDbSymbolTable> blocks =
      ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  if (!blocks) throw ZaError(eNotThatKindOfClass);
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = blocks->newIterator(true, true); !it->done(); it->step())
    zadb_section_manager::scanBlock(it->getRecordId(), m_sections);
}

template <class Match>
ZaSmartPtr<ZaDbSection> ZaDbSectionManager::find(ZaDb::OpenMode mode, Match&& match) const {
  assertReadEnabled();
  ZaDbSectionManagerImpl* m = managerImpl();
  m->initialize();
  for (const ZaDbObjectId& id : m->m_sections) {
    ZaSmartPtr<ZaDbSection> section = zadb_section_manager::asSection(id.openObject(mode));
    if (section && match(section.get())) return section;
  }
  return ZaSmartPtr<ZaDbSection>();
}

ZaDbObjectId ZaDbSectionManager::getSection(const ZaString& name) const {
  const ZaSmartPtr<ZaDbSection> section = getSection(name, ZaDb::kForRead);
  return section ? section->objectId() : ZaDbObjectId::kNull;
}
ZaSmartPtr<ZaDbSection> ZaDbSectionManager::getSection(const ZaString& name, ZaDb::OpenMode mode) const {
  return find(mode, [&](const ZaDbSection* s) { return s->getName() == name; });
}
ZaDbObjectId ZaDbSectionManager::getLiveSection() const {
  const ZaSmartPtr<ZaDbSection> section = getLiveSection(ZaDb::kForRead);
  return section ? section->objectId() : ZaDbObjectId::kNull;
}
ZaSmartPtr<ZaDbSection> ZaDbSectionManager::getLiveSection(ZaDb::OpenMode mode) const {
  return find(mode, [](const ZaDbSection* s) { return s->isLiveSectionEnabled(); });
}

int ZaDbSectionManager::numSections() const {
  assertReadEnabled();
  managerImpl()->initialize();
  return int(managerImpl()->m_sections.size());
}

ZaResult ZaDbSectionManager::getUniqueSectionName(const ZaString& baseName, ZaString& uniqueName) const {
  assertReadEnabled();
  managerImpl()->initialize();
  uniqueName = baseName;
  return eOk;
}

ZaSmartPtr<ZaDbSectionManagerIterator> ZaDbSectionManager::newIterator() const {
  return ZaRxObjectImpl<ZaDbSectionManagerIterator>::createObject(managerImpl());
}

// ----- Keeping the list -----

namespace zadb_section_manager {
void makeWritable(ZaDbSectionManager* manager) {
  if (!manager->isWriteEnabled()) manager->upgradeOpen();
  manager->assertWriteEnabled();
}

/// Turns the live section off on every other listed section.
void switchOthersOff(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& keep) {
  for (const ZaDbObjectId& id : ids) {
    if (id == keep) continue;
    ZaSmartPtr<ZaDbSection> other = ZaDbSection::cast(id.openObject(ZaDb::kForRead).get());
    if (!other || !other->isLiveSectionEnabled()) continue;
    other->upgradeOpen();
    other->enableLiveSection(false);
  }
}
}  // namespace zadb_section_manager

void ZaDbSectionManagerImpl::onSectionModified(ZaDbSectionManager* manager, ZaDbSection* section) {
  ZaDbSectionManagerImpl* m = getImpl(manager);
  const ZaDbObjectId id = section->objectId();
  const bool toggledOff = section->isEraseStatusToggled() && section->isErased();
  if (section->isNewObject() || (section->isModified() && !toggledOff)) {
    zadb_section_manager::makeWritable(manager);
    m->initialize();
    if (!m->m_sections.contains(id)) m->m_sections.push_back(id);
    if (section->isLiveSectionEnabled()) zadb_section_manager::switchOthersOff(m->m_sections, id);
    return;
  }
  if (!toggledOff) return;
  zadb_section_manager::makeWritable(manager);
  if (!m->m_needsScan) m->m_sections.remove(id);
}

// ----- Iterator -----

void ZaDbSectionManagerIterator::step() {
  if (!done()) ++m_index;
}
bool ZaDbSectionManagerIterator::done() const { return !m_manager || m_index >= m_manager->m_sections.size(); }
ZaDbObjectId ZaDbSectionManagerIterator::getSection() const {
  return done() ? ZaDbObjectId::kNull : m_manager->m_sections[m_index];
}
ZaSmartPtr<ZaDbSection> ZaDbSectionManagerIterator::getSection(ZaDb::OpenMode mode) const {
  if (done()) return ZaSmartPtr<ZaDbSection>();
  return zadb_section_manager::asSection(m_manager->m_sections[m_index].openObject(mode));
}

// ----- Filing -----

ZaResult ZaDbSectionManager::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbSectionManagerImpl* m = managerImpl();
  m->m_needsScan = filer->rdBool();
  const std::int32_t count = filer->rdInt32();
  if (count < 0 || std::uint64_t(count) > filer->bytesLeft()) throw ZaError(eInvalidInput);
  m->m_sections.clear();
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  for (std::int32_t i = 0; i < count; ++i) {
    const ZaDbObjectId id = filer->rdSoftPointerId();
    if (!file || !id.isNull()) m->m_sections.push_back(id);
  }
  return eOk;
}

ZaResult ZaDbSectionManager::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbSectionManagerImpl* m = managerImpl();
  m->initialize();
  filer->wrBool(m->m_needsScan);
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  ZaArray<ZaDbObjectId> written;
  for (const ZaDbObjectId& id : m->m_sections)
    if (!file || !id.isErased()) written.push_back(id);
  filer->wrInt32(std::int32_t(written.size()));
  for (const ZaDbObjectId& id : written) filer->wrSoftPointerId(id);
  return eOk;
}

ZaResult ZaDbSectionManager::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(slit::kManagerClassName)) return eOk;
  ZaDbSectionManagerImpl* m = managerImpl();
  m->m_sections.clear();
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    switch (filer->nextItem()) {
      // The count only hints at the room the ids take: they fill the list.
      case 90: filer->rdInt32(); break;
      case 330: m->m_sections.push_back(filer->rdObjectId()); break;
      case 70: m->m_needsScan = filer->rdInt16() == 1; break;
      default: break;
    }
  }
  return eOk;
}

ZaResult ZaDbSectionManager::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbSectionManagerImpl* m = managerImpl();
  filer->wrSubclassMarker(slit::kManagerClassName);
  filer->wrInt16(70, m->m_needsScan ? 1 : 0);
  filer->wrInt32(90, std::int32_t(m->m_sections.size()));
  for (const ZaDbObjectId& id : m->m_sections) filer->wrObjectId(330, id);
  return eOk;
}
