// The reference checks of the header variables' audit: whether an id names
// a record of its table or an entry of its dictionary of the right class,
// and the records a fix points the variable at instead.
#include "database/database/ZaDbDatabase.h"
#include "database/editor/ZaDbUnitsFormatter.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/sysvars/ZaDbSysVarAuditor.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zadb_sysvaraudit {
namespace {

using zadb_sysvarcheck::IdDict;
using zadb_sysvarcheck::IdTable;

/// Throws ZaError(eNotThatKindOfClass) unless the object is of the class
/// registered under `name` or one derived from it.
void requireClassNamed(const ZaDbObject* object, const wchar_t* name) {
  ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(zarxClassDictionary()->getAt(name).get());
  if (!cls || !object->isKindOf(cls.get())) throw ZaError(eNotThatKindOfClass);
}

template <class C>
void requireClass(const ZaDbObject* object) {
  if (!C::cast(object)) throw ZaError(eNotThatKindOfClass);
}

/// The validator's membership rule of the reference, and its class.
void checkReference(ZaDbDatabase* db, const wchar_t* name, IdRule rule, const ZaDbObjectId& id) {
  ZaSysVarValidator<ZaDbObjectId> v(db, name, id);
  switch (rule) {
    case IdRule::kLayer: v.ValidateLayer(false); break;
    case IdRule::kDimStyle: v.ValidateDimStyle(); break;
    case IdRule::kUcs: v.ValidateUcsRec(); break;
    case IdRule::kMLStyle: v.ValidateMLStyle(); break;
    case IdRule::kTableStyle: v.ValidateTableStyle(); break;
    case IdRule::kMLeaderStyle: v.ValidateMLeaderStyle(); break;
    case IdRule::kVisualStyle: v.ValidateVisualStyle(); break;
    case IdRule::kMaterial: v.ValidateMaterial(); break;
    case IdRule::kDetailView: v.ValidateViewDetailStyle(); break;
    case IdRule::kSectionView: v.ValidateViewSectionStyle(); break;
  }
  const ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  const ZaDbObject* o = object.get();
  switch (rule) {
    case IdRule::kLayer: requireClass<ZaDbLayerTableRecord>(o); break;
    case IdRule::kDimStyle: requireClass<ZaDbDimStyleTableRecord>(o); break;
    case IdRule::kUcs: requireClass<ZaDbUCSTableRecord>(o); break;
    case IdRule::kMLStyle: requireClass<ZaDbMlineStyle>(o); break;
    case IdRule::kTableStyle: requireClassNamed(o, ZaDbFileLiterals::kTableStyleClassName); break;
    case IdRule::kMLeaderStyle: break;
    case IdRule::kVisualStyle: requireClass<ZaDbVisualStyle>(o); break;
    case IdRule::kMaterial: requireClass<ZaDbMaterial>(o); break;
    case IdRule::kDetailView: requireClassNamed(o, ZaDbFileLiterals::ViewStyle::kDetailClassName); break;
    case IdRule::kSectionView: requireClassNamed(o, ZaDbFileLiterals::ViewStyle::kSectionClassName); break;
  }
}

/// "Standard" of the multiline style dictionary, made when missing; null
/// when the dictionary does not open or the host has no multiline styles.
ZaDbObjectId standardMlineStyle(ZaDbDatabase* db) {
  if (!ZaDbMlineStyle::desc()) return ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> opened;
  if (db->getMLStyleDictionaryId(true).openObject(opened, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  if (!dict) return ZaDbObjectId();
  const ZaString standard = ZaDbSymUtil::MLineStyleStandardName();
  ZaDbObjectId id = dict->getAt(standard);
  if (!id.isNull()) return id;
  dict->upgradeOpen();
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbUtils::createDefaultMlineStyle(byLayerLinetype(db));
  db->addZaDbObject(style.get());
  return dict->setAt(standard, style.get());
}

ZaRxClass* classNamed(const wchar_t* name) { return ZaRxClass::cast(zarxClassDictionary()->getAt(name).get()).get(); }

/// The class the rule's objects must be of; null when the host has not
/// registered it.
ZaRxClass* ruleClass(IdRule rule) {
  switch (rule) {
    case IdRule::kLayer: return ZaDbLayerTableRecord::desc();
    case IdRule::kDimStyle: return ZaDbDimStyleTableRecord::desc();
    case IdRule::kUcs: return ZaDbUCSTableRecord::desc();
    case IdRule::kMLStyle: return ZaDbMlineStyle::desc();
    case IdRule::kTableStyle: return classNamed(ZaDbFileLiterals::kTableStyleClassName);
    case IdRule::kMLeaderStyle: return ZaDbMLeaderStyle::desc();
    case IdRule::kVisualStyle: return ZaDbVisualStyle::desc();
    case IdRule::kMaterial: return ZaDbMaterial::desc();
    case IdRule::kDetailView: return classNamed(ZaDbFileLiterals::ViewStyle::kDetailClassName);
    case IdRule::kSectionView: return classNamed(ZaDbFileLiterals::ViewStyle::kSectionClassName);
  }
  return nullptr;
}

}  // namespace

bool nullPasses(IdRule rule) {
  return rule != IdRule::kLayer && rule != IdRule::kDimStyle && rule != IdRule::kMLStyle;
}

// A host that has not registered the rule's class cannot tell its objects
// (they load as proxies, or not at all) and has no record to fall back
// on: the reference is left as it is rather than reported on every audit.
bool referenceOk(ZaDbDatabase* db, const wchar_t* name, IdRule rule, const ZaDbObjectId& id) {
  if (id.isNull() && nullPasses(rule)) return true;
  if (!ruleClass(rule)) return true;
  try {
    checkReference(db, name, rule, id);
  } catch (const ZaError&) {
    return false;
  }
  return true;
}

ZaDbObjectId referenceFallback(ZaDbDatabase* db, IdRule rule, const ZaDbObjectId& given) {
  switch (rule) {
    case IdRule::kLayer: return db->getLayerZeroId();
    case IdRule::kDimStyle: return ZaDbSymUtil::dimStyleStandardId(db);
    case IdRule::kMLStyle: return standardMlineStyle(db);
    default: return given;
  }
}

ZaString referenceFixText(ZaDbDatabase* db, IdRule rule) {
  switch (rule) {
    case IdRule::kLayer: return ZaString(L"0");
    case IdRule::kDimStyle: return ZaDbSymUtil::dimStyleStandardName(db ? int(db->getMEASUREMENT()) : 0);
    case IdRule::kMLStyle: return ZaDbSymUtil::MLineStyleStandardName();
    case IdRule::kMaterial: return hostText(db, 618, L"Set to ByLayer");
    default: return zadbHostMessage(db, 579);
  }
}

ZaString hostText(ZaDbDatabase* db, unsigned number, const wchar_t* text) {
  ZaString found = zadbHostMessage(db, number);
  return found.isEmpty() ? ZaString(text) : found;
}

ZaString colorText(const ZaCmColor& color) { return ZaDbUnitsFormatter::formatColor(color); }

}  // namespace zadb_sysvaraudit
