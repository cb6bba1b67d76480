// The layout: registration, accessors, naming and the layout dictionary.
#include "ZaDbLayout.h"
#include "ZaDbSysVarEditorHook.h"
#include "ZaDbDatabaseImpl.h"

#include "RxInit.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDictionary.h"
#include "ZaDbFileLiterals.h"
#include "ZaError.h"
#include "ZaResBuf.h"

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbLayout, ZaDbPlotSettings)

ZaRxObjectPtr ZaDbLayout::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbLayout, kZaRxObjAttach); }

// A descriptor that is already set means a second registration, which throws. The descriptor of
// ZaDbPlotSettings is passed as the parent, so that class has to be registered first.
void ZaDbLayout::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbLayoutDesc) throw ZaError(eExtendedError);
  g_pZaDbLayoutDesc = newZaRxClass(ZaDbFileLiterals::kLayoutClassName, ZaDbPlotSettings::desc(), &pseudoConstructor,
                                   ZaDb::kDHL_1500, 42, 0, ZaDbFileLiterals::kLayoutDxfName,
                                   ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 259);
}

// The base class receives the layout's own implementation object. Every static_cast in
// ZaDbLayoutImpl::getImpl relies on this.
ZaDbLayout::ZaDbLayout() : ZaDbPlotSettings(new ZaDbLayoutImpl) {}

ZaDbLayoutImpl* ZaDbLayoutImpl::getImpl(const ZaDbLayout* layout) {
  return static_cast<ZaDbLayoutImpl*>(ZaDbSystemInternals::getImpl(layout));
}

// A database that has no model-space block yet (a drawing whose blocks are
// still being read) cannot answer; the flag bit does, as outside a database.
bool ZaDbLayoutImpl::isModelLayout() const {
  // A layout without a block leaves db null and so modelSpace null, which leads to the same
  // flag-bit answer as a database without model space.
  ZaDbDatabase* db = m_blockRecordId.isNull() ? nullptr : m_blockRecordId.database();
  const ZaDbObjectId modelSpace = db ? ZaDbDatabaseImpl::getImpl(db)->dbIds().modelSpace : ZaDbObjectId();
  if (modelSpace.isNull()) return ZaDbPlotSettingsImpl::isModelLayout();
  return m_blockRecordId == modelSpace;
}

// After this the viewport list is empty, but the activity list holds exactly one null id, so
// m_activity.empty() is false.
void ZaDbLayoutImpl::invalidateLists() {
  m_viewports.clear();
  m_activity.assign(1, ZaDbObjectId());
}

// Passing false skips the access check altogether and does not ask for write access. It suits
// callers that have already checked, such as addToLayoutDict.
ZaDbLayoutImpl* ZaDbLayout::layoutImpl(bool forRead) const {
  if (forRead) assertReadEnabled();
  return ZaDbLayoutImpl::getImpl(this);
}

ZaDbLayoutImpl* ZaDbLayout::layoutWriteImpl() {
  assertWriteEnabled();
  return ZaDbLayoutImpl::getImpl(this);
}

ZaString ZaDbLayout::getLayoutName() const { return layoutImpl(true)->m_layoutName; }
int ZaDbLayout::getTabOrder() const { return layoutImpl(true)->m_tabOrder; }
// Only the low 16 bits are kept and then read as signed: 65536 becomes 0 and 40000 becomes -25536.
void ZaDbLayout::setTabOrder(int order) { layoutWriteImpl()->m_tabOrder = std::int16_t(std::uint16_t(order & 0xFFFF)); }
bool ZaDbLayout::getTabSelected() const { return (layoutImpl(true)->m_state & ZaDbLayoutImpl::kTabSelected) != 0; }

// The state word also holds kTileModeChanged, so only the one bit may change.
void ZaDbLayout::setTabSelected(bool selected) {
  std::uint16_t& state = layoutWriteImpl()->m_state;
  state = selected ? std::uint16_t(state | ZaDbLayoutImpl::kTabSelected)
                   : std::uint16_t(state & ~ZaDbLayoutImpl::kTabSelected);
}

ZaDbObjectId ZaDbLayout::getBlockTableRecordId() const { return layoutImpl(true)->m_blockRecordId; }

void ZaDbLayout::setBlockTableRecordId(const ZaDbObjectId& id) {
  ZaDbLayoutImpl* d = layoutWriteImpl();
  d->m_blockRecordId = id;
  // The listed viewport ids belong to the previous block and would be wrong for the new one.
  d->m_viewports.clear();
  if (d->m_activity.empty()) d->m_viewports.push_back(ZaDbObjectId());
}

ZaGePoint2d ZaDbLayout::getLIMMIN() const { return layoutImpl(true)->m_limMin; }
ZaGePoint2d ZaDbLayout::getLIMMAX() const { return layoutImpl(true)->m_limMax; }
ZaGePoint3d ZaDbLayout::getINSBASE() const { return layoutImpl(true)->m_insBase; }
ZaGePoint3d ZaDbLayout::getEXTMIN() const { return layoutImpl(true)->m_extMin; }
ZaGePoint3d ZaDbLayout::getEXTMAX() const { return layoutImpl(true)->m_extMax; }
bool ZaDbLayout::getLIMCHECK() const { return (layoutImpl(true)->m_layoutFlags & ZaDbLayoutImpl::kLimCheck) != 0; }
bool ZaDbLayout::getPSLTSCALE() const { return (layoutImpl(true)->m_layoutFlags & ZaDbLayoutImpl::kPsLtScale) != 0; }
void ZaDbLayout::setLIMMIN(const ZaGePoint2d& value) { layoutWriteImpl()->m_limMin = value; }
void ZaDbLayout::setLIMMAX(const ZaGePoint2d& value) { layoutWriteImpl()->m_limMax = value; }
void ZaDbLayout::setINSBASE(const ZaGePoint3d& value) { layoutWriteImpl()->m_insBase = value; }
void ZaDbLayout::setEXTMIN(const ZaGePoint3d& value) { layoutWriteImpl()->m_extMin = value; }
void ZaDbLayout::setEXTMAX(const ZaGePoint3d& value) { layoutWriteImpl()->m_extMax = value; }

namespace zadb_layout {
// The operands are promoted to int, so ~bit has its upper bits set; the cast back to 16 bits drops
// them.
void setBit(std::uint16_t& word, std::uint16_t bit, bool on) {
  word = on ? std::uint16_t(word | bit) : std::uint16_t(word & ~bit);
}
}  // namespace zadb_layout

void ZaDbLayout::setLIMCHECK(bool on) { zadb_layout::setBit(layoutWriteImpl()->m_layoutFlags, ZaDbLayoutImpl::kLimCheck, on); }
void ZaDbLayout::setPSLTSCALE(bool on) {
  zadb_layout::setBit(layoutWriteImpl()->m_layoutFlags, ZaDbLayoutImpl::kPsLtScale, on);
}

// This goes straight to the implementation without a write check, so marking the change does not
// need the layout open for write. The bit waits there until subClose turns it into notifications.
void ZaDbLayout::setTileModeChanged(bool on) {
  zadb_layout::setBit(ZaDbLayoutImpl::getImpl(this)->m_state, ZaDbLayoutImpl::kTileModeChanged, on);
}

// Delivers the TILEMODE notifications that setTileModeChanged left pending, once the base class
// has closed. Without a database there is nobody to notify, and the bit stays set.
void ZaDbLayout::subClose() {
  ZaDbPlotSettings::subClose();
  ZaDbLayoutImpl* d = ZaDbLayoutImpl::getImpl(this);
  ZaDbDatabase* db = database();
  if (!(d->m_state & ZaDbLayoutImpl::kTileModeChanged) || !db) return;
  // The bit is cleared before the reactors are called, so a reactor that opens and closes this
  // layout again does not set off a second round.
  zadb_layout::setBit(d->m_state, ZaDbLayoutImpl::kTileModeChanged, false);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  impl->fire_headerSysVarChanged(db, L"TILEMODE");
  impl->fire_headerSysVar_TILEMODE_Changed(db);
  zaDbFireEditorSysVarChanged(db, L"TILEMODE");
}

namespace zadb_layout {

// Looks only for forbidden characters: "A/B" is refused because the slash is found at position 1,
// while an empty name passes.
bool isValidName(const ZaString& name) {
  return name.findOneOf(L"<>/\\\":;?*|,=`") < 0;
}

// The layout dictionary when it owns the layout; null otherwise.
ZaSmartPtr<ZaDbDictionary> owningDictionary(ZaDbLayout* layout) {
  ZaDbDatabase* db = layout->database();
  ZaDbObjectId dictId = db ? db->getLayoutDictionaryId(false) : ZaDbObjectId();
  if (dictId.isNull() || dictId != layout->ownerId()) return {};
  return ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
}

// Returns quietly when there is no entry to rename: the layout has no name yet, is not owned by
// the layout dictionary, or is not listed in it. A refused rename is reported as a name that
// already exists.
void renameEntry(ZaDbLayout* layout, const ZaString& oldName, const ZaString& newName) {
  if (oldName.isEmpty()) return;
  ZaSmartPtr<ZaDbDictionary> dict = owningDictionary(layout);
  if (!dict || !dict->has(layout->objectId())) return;
  if (!dict->setName(oldName, newName)) throw ZaError(eRenameLayoutAlreadyExists);
}

}  // namespace zadb_layout

// The dictionary entry is renamed before the stored name changes, so a name clash throws while
// m_layoutName still matches the old key. Outside a database neither the characters nor the
// uniqueness of the name are checked.
void ZaDbLayout::setLayoutName(const ZaString& name) {
  ZaDbLayoutImpl* d = layoutImpl(true);
  // This test comes first and does not depend on database(), so a model layout keeps its name in
  // either case.
  if (d->isModelLayout()) throw ZaError(eRenameIsModelSpace);
  if (database()) {
    if (!zadb_layout::isValidName(name)) throw ZaError(eRenameInvalidLayoutName);
    zadb_layout::renameEntry(this, d->m_layoutName, name);
  }
  layoutWriteImpl()->m_layoutName = name;
}

// The numbering starts from the entry count, not from 1. With Model, Layout1 and Layout2 present,
// a new layout also called Layout1 starts at n = 3 and becomes Layout3. If that were taken too, n
// would go on to 4.
void zaDbAddToLayoutDict(ZaDbLayout* layout, ZaDbDictionary* dictionary) {
  int n = int(dictionary->numEntries());
  while (dictionary->has(layout->getLayoutName())) {
    ZaString next;
    next.format(L"Layout%d", n++);
    layout->setLayoutName(next);
  }
  dictionary->setAt(layout->getLayoutName(), layout);
  // The count now includes the new entry, so the layout goes last: four entries give tab order 3.
  layout->setTabOrder(int(dictionary->numEntries()) - 1);
}

// Links layout, dictionary and block. The layout must have an object id before the dictionary
// entry and the block's back link can refer to it, so adding it to the database comes first.
void ZaDbLayout::addToLayoutDict(ZaDbDatabase* db, const ZaDbObjectId& blockRecordId) {
  assertWriteEnabled();
  ZaDbObjectId dictId = db->getLayoutDictionaryId(true);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  // A layout that already has an id is not added to the database again, only entered in the
  // dictionary.
  if (objectId().isNull()) db->addZaDbObject(this, dictId);
  zaDbAddToLayoutDict(this, dict.get());
  layoutImpl(false)->m_blockRecordId = blockRecordId;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(blockRecordId.safeOpenObject(ZaDb::kForWrite).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  // With m_blockRecordId set above, layout and block now point at each other.
  block->setLayoutId(objectId());
}

// The chain starts with the application name, so the value is the second item. A missing chain, a
// missing value or a value other than 1 all read as false.
bool ZaDbLayout::annoAllVisible() const {
  ZaSmartPtr<ZaResBuf> chain = xData(ZaDbFileLiterals::kAnnoAllVisibleApp);
  ZaSmartPtr<ZaResBuf> value = chain ? chain->next() : ZaSmartPtr<ZaResBuf>();
  return value && value->getInt16() == 1;
}

void ZaDbLayout::setAnnoAllVisible(bool on) {
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(ZaDbFileLiterals::kAnnoAllVisibleApp);
  // When switched off, the chain is the application name alone, so annoAllVisible finds no second
  // item and reads false.
  if (on) {
    ZaDbDatabase* db = database();
    // The application name has to be registered in a database before data is stored under it, so
    // switching on does nothing outside one.
    if (!db) return;
    db->addRegApp(ZaDbFileLiterals::kAnnoAllVisibleApp);
    ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(1070);
    value->setInt16(1);
    chain->setNext(value.get());
  }
  setXData(chain.get());
}
