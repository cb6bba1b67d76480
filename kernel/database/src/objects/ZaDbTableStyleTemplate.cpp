// The table template a table style owns: setting, removing and finding it,
// and parking it in the style's extension dictionary for DXF files, which
// have no place for it in the style's own record. The template's class
// lives in a higher library, which installs the hooks that know it.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tstemplate {
ZaDbTableStyle::TemplateMerger g_merger = nullptr;
ZaDbTableStyle::TemplateTest g_test = nullptr;

/// Erases the object of the id when it opens.
void eraseObject(const ZaDbObjectId& id) {
  if (id.isNull()) return;
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite);
  if (object) object->erase(true);
}
}  // namespace zadb_tstemplate

void ZaDbTableStyle::setTemplateHooks(TemplateMerger merger, TemplateTest test) {
  zadb_tstemplate::g_merger = merger;
  zadb_tstemplate::g_test = test;
}

ZaDbObjectId ZaDbTableStyle::getTemplate() const {
  assertReadEnabled();
  return styleImpl()->templateId;
}

ZaDbObjectId ZaDbTableStyle::removeTemplate() {
  assertWriteEnabled();
  const ZaDbObjectId old = styleImpl()->templateId;
  if (old.isNull()) return old;
  zadb_tstemplate::eraseObject(old);
  styleImpl()->templateId = ZaDbObjectId();
  return old;
}

void ZaDbTableStyle::setTemplate(const ZaDbObjectId& templateId, int option) {
  if (templateId.isNull()) return;
  assertWriteEnabled();
  if (!zadb_tstemplate::g_merger) throw ZaError(eNotInitializedYet);
  if (!styleImpl()->templateId.isNull()) {
    zadb_tstemplate::eraseObject(styleImpl()->templateId);
    styleImpl()->templateId = ZaDbObjectId();
  }
  ZaSmartPtr<ZaDbObject> tableTemplate = templateId.safeOpenObject(ZaDb::kForWrite);
  zadb_tstemplate::g_merger(this, tableTemplate.get(), option);
  tableTemplate->setOwnerId(objectId());
  styleImpl()->templateId = templateId;
}

void ZaDbTableStyle::parkTemplate(ZaDbObject* style, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  const ZaDbObjectId id = static_cast<ZaDbTableStyleImpl*>(ZaDbSystemInternals::getImpl(style))->templateId;
  ZaDbDatabase* db = style->database();
  if (id.isNull() || !db || saveType != ZaDb::kDxf || version <= ZaDb::kDHL_1500) return;
  ZaSmartPtr<ZaDbObject> tableTemplate = id.openObject(ZaDb::kForWrite);
  if (!tableTemplate) return;
  style->createExtensionDictionary();
  const ZaDbObjectId dictId = style->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  if (!dict) return;
  dict->setAt(ZaDbFileLiterals::TableStyleRecords::kTemplateKey, tableTemplate.get());
  ZaDbDatabaseImpl::getImpl(db)->addToRecompose(id);
}

bool ZaDbTableStyle::takeTemplateBack(ZaDbObject* style, ZaDbDictionary* dict) {
  const ZaDbObjectId id = dict->getAt(ZaDbFileLiterals::TableStyleRecords::kTemplateKey);
  ZaSmartPtr<ZaDbObject> tableTemplate = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForWrite);
  if (!tableTemplate || !zadb_tstemplate::g_test || !zadb_tstemplate::g_test(tableTemplate.get())) return false;
  dict->remove(ZaDbFileLiterals::TableStyleRecords::kTemplateKey);
  tableTemplate->setOwnerId(style->objectId());
  static_cast<ZaDbTableStyleImpl*>(ZaDbSystemInternals::getImpl(style))->templateId = id;
  return true;
}
