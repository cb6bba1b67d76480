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

/// The template a DXF save parked in the style's extension dictionary: it
/// stays there from the save until the next load takes it back (a style
/// the save did not list keeps it there). Null when there is none.
ZaDbObjectId parkedTemplate(const ZaDbObject* style) {
  const ZaDbObjectId dictId = style->extensionDictionary();
  if (dictId.isNull() || !g_test) return ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  const ZaDbObjectId id = dict ? dict->getAt(ZaDbFileLiterals::TableStyleRecords::kTemplateKey) : ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
  return object && g_test(object.get()) ? id : ZaDbObjectId();
}

/// Erases the style's template, its own or the parked one.
void eraseTemplate(ZaDbTableStyle* style, ZaDbTableStyleImpl* s) {
  eraseObject(s->templateId.isNull() ? parkedTemplate(style) : s->templateId);
  s->templateId = ZaDbObjectId();
}
}  // namespace zadb_tstemplate

void ZaDbTableStyle::setTemplateHooks(TemplateMerger merger, TemplateTest test) {
  zadb_tstemplate::g_merger = merger;
  zadb_tstemplate::g_test = test;
}

ZaDbObjectId ZaDbTableStyle::getTemplate() const {
  assertReadEnabled();
  const ZaDbObjectId own = styleImpl()->templateId;
  return own.isNull() ? zadb_tstemplate::parkedTemplate(this) : own;
}

ZaDbObjectId ZaDbTableStyle::removeTemplate() {
  assertWriteEnabled();
  const ZaDbObjectId old = getTemplate();
  if (!old.isNull()) zadb_tstemplate::eraseTemplate(this, styleImpl());
  return old;
}

void ZaDbTableStyle::setTemplate(const ZaDbObjectId& templateId, int option) {
  if (templateId.isNull()) return;
  assertWriteEnabled();
  if (!zadb_tstemplate::g_merger) throw ZaError(eNotInitializedYet);
  zadb_tstemplate::eraseTemplate(this, styleImpl());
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
  // The style too: only a style composed after the load takes its
  // template back.
  ZaDbDatabaseImpl::getImpl(db)->addToRecompose(id);
  ZaDbDatabaseImpl::getImpl(db)->addToRecompose(style->objectId());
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
