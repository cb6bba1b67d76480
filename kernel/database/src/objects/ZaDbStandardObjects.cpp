// The standard dictionaries of a database: cached ids refreshed when stale,
// created on request; and the initialization of a new database.
#include "filing/ZaDbCodePage.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/annotation/ZaDbScale.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbDictionary.h"
#include "symtab/ZaDbStandardTables.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutUpdater.h"
#include "database/layout/ZaDbLayouts.h"
#include "runtime/rx/ZaError.h"

namespace zadb_std {

namespace L = ZaDbFileLiterals;

// What makes a found entry of the named-objects dictionary count as missing.
enum CreationTest { kErasedOrAbsent, kAbsentOnly, kEmptyOrNotDictionary };

struct DictionarySpec {
  const wchar_t* key;
  ZaDbObjectId ZaDbDatabaseIds::*slot;
  CreationTest test;
  bool recordUndo;
  bool quietOpen;  // a named-objects dictionary that does not open gives null
  bool withDefault;  // a dictionary with a default entry "Normal"
};

const DictionarySpec kGroup{L::kDictGroup, &ZaDbDatabaseIds::groupDict, kErasedOrAbsent, true, false, false};
const DictionarySpec kMlineStyle{L::kDictMlineStyle, &ZaDbDatabaseIds::mlineStyleDict, kErasedOrAbsent, true, false,
                                 false};
const DictionarySpec kLayout{L::kDictLayout, &ZaDbDatabaseIds::layoutDict, kErasedOrAbsent, false, false, false};
const DictionarySpec kPlotSettings{L::kDictPlotSettings, &ZaDbDatabaseIds::plotSettingsDict, kErasedOrAbsent, false,
                                   false, false};
const DictionarySpec kColor{L::kDictColor, &ZaDbDatabaseIds::colorDict, kErasedOrAbsent, false, false, false};
const DictionarySpec kTableStyle{L::kDictTableStyle, &ZaDbDatabaseIds::tableStyleDict, kAbsentOnly, false, false,
                                 false};
const DictionarySpec kMleaderStyle{L::kDictMleaderStyle, &ZaDbDatabaseIds::mleaderStyleDict, kAbsentOnly, false,
                                   false, false};
const DictionarySpec kDetailViewStyle{L::kDictDetailViewStyle, &ZaDbDatabaseIds::detailViewStyleDict, kAbsentOnly,
                                      false, false, false};
const DictionarySpec kSectionViewStyle{L::kDictSectionViewStyle, &ZaDbDatabaseIds::sectionViewStyleDict, kAbsentOnly,
                                       false, false, false};
const DictionarySpec kPlotStyleName{L::kDictPlotStyleName, &ZaDbDatabaseIds::plotStyleNameDict, kErasedOrAbsent,
                                    false, true, true};
const DictionarySpec kScaleList{L::kDictScaleList, &ZaDbDatabaseIds::scaleListDict, kEmptyOrNotDictionary, false, false, false};
const DictionarySpec kMaterial{L::kDictMaterial, &ZaDbDatabaseIds::materialDict, kErasedOrAbsent, false, false, false};
const DictionarySpec kVisualStyle{L::kDictVisualStyle, &ZaDbDatabaseIds::visualStyleDict, kErasedOrAbsent, false, false,
                                  false};
const DictionarySpec kPointCloud{L::kDictPointCloud, &ZaDbDatabaseIds::pointCloudDict, kErasedOrAbsent, false, true,
                                 false};

bool isDictionary(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  return id.openObject(object, ZaDb::kForRead) == eOk && ZaDbDictionary::cast(object.get());
}

bool isMissing(const ZaDbObjectId& id, CreationTest test) {
  if (test == kAbsentOnly) return id.isNull();
  if (test == kErasedOrAbsent) return id.isErased();
  ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
  ZaDbDictionary* dict = object ? ZaDbDictionary::cast(object.get()).get() : nullptr;
  return !dict || dict->numEntries() == 0;
}

// A new resident dictionary owned by `owner`; with `withDefault` it holds
// a place holder "Normal" that is also its default.
ZaSmartPtr<ZaDbDictionary> newDictionary(ZaDbDatabase* db, const ZaDbObjectId& owner, bool withDefault) {
  ZaSmartPtr<ZaDbDictionary> dict = withDefault ? ZaSmartPtr<ZaDbDictionary>(ZaDbDictionaryWithDefault::createObject())
                                                : ZaDbDictionary::createObject();
  db->addZaDbObject(dict.get(), owner);
  if (!withDefault) return dict;
  ZaSmartPtr<ZaDbPlaceHolder> normal = ZaDbPlaceHolder::createObject();
  db->addZaDbObject(normal.get(), dict->objectId());
  static_cast<ZaDbDictionaryWithDefault*>(dict.get())->setDefaultId(dict->setAt(L"Normal", normal.get()));
  return dict;
}

/// "Standard" into a new multiline style dictionary, made current (while
/// the class is registered).
void addDefaultMlineStyle(ZaDbDatabase* db, ZaDbDictionary* dict) {
  if (!ZaDbMlineStyle::desc()) return;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaSmartPtr<ZaDbMlineStyle> style = ZaDbUtils::createDefaultMlineStyle(impl->dbIds().linetypeByLayer);
  db->addZaDbObject(style.get(), dict->objectId());
  impl->setCMLSTYLE(dict->setAt(ZaDbFileLiterals::kMlineStyleStandard, style.get()));
}

void create(ZaDbDatabase* db, ZaDbDictionary* nod, const DictionarySpec& spec, ZaDbObjectId& cached) {
  if (!spec.recordUndo) db->disableUndoRecording(true);
  try {
    nod->upgradeOpen();
    ZaSmartPtr<ZaDbDictionary> dict = newDictionary(db, nod->objectId(), spec.withDefault);
    cached = nod->setAt(spec.key, dict.get());
    if (spec.slot == &ZaDbDatabaseIds::mlineStyleDict) addDefaultMlineStyle(db, dict.get());
  } catch (...) {
    if (!spec.recordUndo) db->disableUndoRecording(false);
    throw;
  }
  if (!spec.recordUndo) db->disableUndoRecording(false);
}

ZaDbObjectId dictionaryId(ZaDbDatabase* db, const DictionarySpec& spec, bool createIt) {
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  ZaDbObjectId& cached = ids.*spec.slot;
  if (!cached.isErased() && spec.test != kEmptyOrNotDictionary) return cached;
  ZaSmartPtr<ZaDbObject> object;
  if (spec.quietOpen) {
    if (ids.namedObjectsDict.isNull() || ids.namedObjectsDict.openObject(object, ZaDb::kForRead) != eOk) return {};
  } else {
    object = ids.namedObjectsDict.safeOpenObject(ZaDb::kForRead);
  }
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(object.get());
  if (nod.isNull()) throw ZaError(eNotThatKindOfClass);
  cached = nod->getAt(spec.key);
  if (createIt && isMissing(cached, spec.test)) create(db, nod.get(), spec, cached);
  return cached;
}

}  // namespace zadb_std

ZaDbObjectId ZaDbDatabase::getBlockTableId() const { return m_pImpl->dbIds().blockTable; }
ZaDbObjectId ZaDbDatabase::getLayerTableId() const { return m_pImpl->dbIds().layerTable; }
ZaDbObjectId ZaDbDatabase::getTextStyleTableId() const { return m_pImpl->dbIds().textStyleTable; }
ZaDbObjectId ZaDbDatabase::getLinetypeTableId() const { return m_pImpl->dbIds().linetypeTable; }
ZaDbObjectId ZaDbDatabase::getViewTableId() const { return m_pImpl->dbIds().viewTable; }
ZaDbObjectId ZaDbDatabase::getUCSTableId() const { return m_pImpl->dbIds().ucsTable; }
ZaDbObjectId ZaDbDatabase::getViewportTableId() const { return m_pImpl->dbIds().viewportTable; }
ZaDbObjectId ZaDbDatabase::getRegAppTableId() const { return m_pImpl->dbIds().regAppTable; }
ZaDbObjectId ZaDbDatabase::getDimStyleTableId() const { return m_pImpl->dbIds().dimStyleTable; }
ZaDbObjectId ZaDbDatabase::getNamedObjectsDictionaryId() const { return m_pImpl->dbIds().namedObjectsDict; }

ZaDbObjectId ZaDbDatabase::getGroupDictionaryId(bool create) { return zadb_std::dictionaryId(this, zadb_std::kGroup, create); }
ZaDbObjectId ZaDbDatabase::getMLStyleDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kMlineStyle, create);
}
ZaDbObjectId ZaDbDatabase::getLayoutDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kLayout, create);
}
ZaDbObjectId ZaDbDatabase::getPlotSettingsDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kPlotSettings, create);
}
ZaDbObjectId ZaDbDatabase::getColorDictionaryId(bool create) { return zadb_std::dictionaryId(this, zadb_std::kColor, create); }
ZaDbObjectId ZaDbDatabase::getTableStyleDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kTableStyle, create);
}
ZaDbObjectId ZaDbDatabase::getMLeaderStyleDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kMleaderStyle, create);
}
ZaDbObjectId ZaDbDatabase::getDetailViewStyleDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kDetailViewStyle, create);
}
ZaDbObjectId ZaDbDatabase::getSectionViewStyleDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kSectionViewStyle, create);
}
ZaDbObjectId ZaDbDatabase::getPlotStyleNameDictionaryId(bool create) {
  return zadb_std::dictionaryId(this, zadb_std::kPlotStyleName, create);
}
// A new (or emptied) scale list gets the default scales, which no undo
// takes away again.
ZaDbObjectId ZaDbDatabase::getScaleListDictionaryId(bool create) {
  ZaDbObjectId id = zadb_std::dictionaryId(this, zadb_std::kScaleList, false);
  if (!create || !zadb_std::isMissing(id, zadb_std::kEmptyOrNotDictionary)) return id;
  // An empty dictionary is filled in place; anything else is replaced.
  if (!id.isNull() && !zadb_std::isDictionary(id))
    id = zadb_std::dictionaryId(this, zadb_std::kScaleList, true);
  disableUndoRecording(true);
  try {
    zadbInitializeAnnotationScales(this);
  } catch (...) {
    disableUndoRecording(false);
    throw;
  }
  disableUndoRecording(false);
  return m_pImpl->dbIds().scaleListDict;
}
// A missing or erased dictionary is made with the default materials, which
// no undo takes away again.
ZaDbObjectId ZaDbDatabase::getMaterialDictionaryId(bool create) {
  const ZaDbObjectId id = zadb_std::dictionaryId(this, zadb_std::kMaterial, false);
  if (!create || !id.isErased()) return id;
  if (!ZaDbMaterial::desc()) return zadb_std::dictionaryId(this, zadb_std::kMaterial, true);
  disableUndoRecording(true);
  try {
    zadbCreateDefMaterials(this);
  } catch (...) {
    disableUndoRecording(false);
    throw;
  }
  disableUndoRecording(false);
  return m_pImpl->dbIds().materialDict;
}

namespace zadb_std {
ZaDbObjectId defaultMaterial(ZaDbDatabase* db, ZaDbObjectId ZaDbDatabaseIds::*slot) {
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  if ((ids.*slot).isNull() || (ids.*slot).isErased()) zadbVerifyDefMaterials(db);
  return ids.*slot;
}
}  // namespace zadb_std

ZaDbObjectId ZaDbDatabase::byLayerMaterialId() { return zadb_std::defaultMaterial(this, &ZaDbDatabaseIds::materialByLayer); }
ZaDbObjectId ZaDbDatabase::byBlockMaterialId() { return zadb_std::defaultMaterial(this, &ZaDbDatabaseIds::materialByBlock); }
ZaDbObjectId ZaDbDatabase::globalMaterialId() { return zadb_std::defaultMaterial(this, &ZaDbDatabaseIds::materialGlobal); }
// A missing or erased dictionary is made with the default styles, which no
// undo takes away again.
ZaDbObjectId ZaDbDatabase::getVisualStyleDictionaryId(bool create) {
  const ZaDbObjectId id = zadb_std::dictionaryId(this, zadb_std::kVisualStyle, false);
  if (!create || !id.isErased()) return id;
  if (!ZaDbVisualStyle::desc()) return zadb_std::dictionaryId(this, zadb_std::kVisualStyle, true);
  disableUndoRecording(true);
  try {
    zadbVerifyDefVisualStyles(this);
  } catch (...) {
    disableUndoRecording(false);
    throw;
  }
  disableUndoRecording(false);
  return m_pImpl->dbIds().visualStyleDict;
}
ZaDbObjectId ZaDbDatabase::getPointCloudDictionaryId() { return zadb_std::dictionaryId(this, zadb_std::kPointCloud, true); }

namespace zadb_std {

// The handles that the standard objects take in a new drawing, kept free
// until they are made here. Tables and symbol records: ZaDbStandardTables.
void skipTo(ZaDbDatabaseImpl* impl, std::uint64_t handle) { impl->raiseHandleSeed(ZaDbHandle(handle)); }

void resetTimes(ZaDbDatabaseImpl* impl) {
  ZaDbDate created(ZaDbDate::kInitUniversalTime);
  impl->setTDUCREATE(created);
  ZaTimeStamp updated = created.timeStamp(), oneMsec;
  oneMsec.setJulianDate(0, 1);
  updated += oneMsec;
  impl->setTDUUPDATE(ZaDbDate(updated));
  impl->setTDINDWG(ZaDbDate(oneMsec));
  impl->setTDUSRTIMER(ZaDbDate(oneMsec));
}

ZaDbObjectId addDictionary(ZaDbDatabase* db, ZaDbDictionary* nod, const wchar_t* key, bool withDefault) {
  ZaSmartPtr<ZaDbDictionary> dict = newDictionary(db, nod->objectId(), withDefault);
  return nod->setAt(key, dict.get());
}

/// "*Active" is made before the visual styles: it takes "2dWireframe" once
/// they exist.
void giveActiveVisualStyle(ZaDbDatabase* db, const ZaDbObjectId& active) {
  ZaSmartPtr<ZaDbDictionary> styles =
      ZaDbDictionary::cast(db->getVisualStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbAbstractViewTableRecord> record =
      ZaDbAbstractViewTableRecord::cast(active.isNull() ? nullptr : active.openObject(ZaDb::kForWrite).get());
  if (styles && record && record->visualStyle().isNull())
    record->setVisualStyle(styles->getAt(ZaDbFileLiterals::kVisualStyle2dWireframe));
}

}  // namespace zadb_std

void ZaDbDatabase::initialize(ZaDb::MeasurementValue measurement) {
  ZaDbDatabaseImpl* impl = m_pImpl;
  ZaDbDatabaseIds& ids = impl->dbIds();
  const bool loading = impl->isDatabaseLoading();
  impl->initializePaging();
  if (!loading) {
    impl->setDefaultVar(measurement);
    impl->setFileName(ZaString());
  } else {
    impl->setINSUNITS(ZaDb::kUnitsUndefined);
  }
  impl->setDWGCODEPAGE(std::int32_t(zaDbSystemCodePage()));
  zaDbMakeStandardTables(this, impl);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::createObject();
  ids.namedObjectsDict = addZaDbObject(nod.get());
  ids.groupDict = zadb_std::addDictionary(this, nod.get(), ZaDbFileLiterals::kDictGroup, false);
  ids.plotStyleNameDict = zadb_std::addDictionary(this, nod.get(), ZaDbFileLiterals::kDictPlotStyleName, true);
  zaDbMakeStandardRecords(impl);
  zadb_std::skipTo(impl, 0x17);
  ids.mlineStyleDict = zadb_std::addDictionary(this, nod.get(), ZaDbFileLiterals::kDictMlineStyle, false);
  zadb_std::addDefaultMlineStyle(this, ZaDbDictionary::cast(ids.mlineStyleDict.openObject(ZaDb::kForWrite).get()).get());
  zadb_std::skipTo(impl, 0x19);
  ids.plotSettingsDict = zadb_std::addDictionary(this, nod.get(), ZaDbFileLiterals::kDictPlotSettings, false);
  ids.layoutDict = zadb_std::addDictionary(this, nod.get(), ZaDbFileLiterals::kDictLayout, false);
  nod.release();
  zaDbMakeStandardBlocks(this, impl, measurement);
  zadbAttachLayoutUpdater(this);
  impl->setHandseed(ZaDbHandle(std::uint64_t(impl->getNextAvailableHandle()) + 1));
  const ZaDbObjectId active = loading ? ZaDbObjectId() : zaDbMakeActiveViewport(impl);
  if (!loading && ZaDbVisualStyle::desc()) {
    zadbVerifyDefVisualStyles(this);
    zadb_std::giveActiveVisualStyle(this, active);
  }
  if (!loading && ZaDbMaterial::desc()) zadbCreateDefMaterials(this);
  if (!loading && ZaDbScale::desc()) getScaleListDictionaryId(true);
  if (!loading && ZaDbTableStyle::desc()) zadbVerifyDefTableStyle(this);
  if (!loading && ZaDbMLeaderStyle::desc()) zadbVerifyDefMLeaderStyle(this);
  zadb_std::resetTimes(impl);
  disableUndoRecording(false);
}
