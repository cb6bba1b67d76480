// Closing a section: the drawing's section manager hears of every change
// (it is made in the named objects dictionary on the first one), and a new
// section gets its settings object and indicator style.
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/section/ZaDbSection.h"
#include "entities/section/ZaDbSectionManager.h"

namespace zadb_section_close {
/// The drawing's manager open for write, made when missing; throws when
/// the dictionary or the manager cannot be opened for write.
ZaSmartPtr<ZaDbSectionManager> managerOf(ZaDbDatabase* db) {
  const ZaDbObjectId id = db->getSectionManager();
  if (!id.isNull()) return ZaDbSectionManager::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbSectionManager> manager = ZaDbSectionManager::createObject();
  db->addZaDbObject(manager.get(), nod->objectId());
  nod->setAt(ZaDbFileLiterals::kDictSectionManager, manager.get());
  return manager;
}
}  // namespace zadb_section_close

void ZaDbSection::subClose() {
  ZaDbEntity::subClose();
  ZaDbDatabase* db = database();
  if (!db || db->isDatabaseLoading() || !isWriteEnabled()) return;
  if (!isModified() && !isNewObject() && !isEraseStatusToggled()) return;
  ZaSmartPtr<ZaDbSectionManager> manager = zadb_section_close::managerOf(db);
  if (manager) ZaDbSectionManagerImpl::onSectionModified(manager.get(), this);
  if (!isNewObject()) return;
  sectionImpl()->getSettingsId();
  sectionImpl()->getVisualStyle(true);
}
