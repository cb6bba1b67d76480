// The layout: registration, accessors, naming and the layout dictionary.
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutUpdater.h"

#include <type_traits>
#include <utility>
#include "database/editor/ZaEditorImpl.h"
#include "database/database/ZaDbDatabaseImpl.h"

#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

// Registers the layout class and keeps a layout in step with the database header, the layout
// dictionary and its space block. Setters for limits, insertion base, extents and flags share one
// router: the value goes to the header for the model layout or the current paper layout, otherwise
// to the layout's own fields. Getters read those fields, so the updater has to copy header changes
// back into them. A rename reaches the dictionary before the object. A tile mode change is only
// marked as a bit; its notices wait until the object closes.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbLayout, ZaDbPlotSettings)

ZaRxObjectPtr ZaDbLayout::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbLayout, kZaRxObjAttach); }

void ZaDbLayout::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbLayoutDesc) throw ZaError(eExtendedError);
  g_pZaDbLayoutDesc = newZaRxClass(ZaDbFileLiterals::kLayoutClassName, ZaDbPlotSettings::desc(), &pseudoConstructor,
                                   ZaDb::kDHL_1500, 42, 0, ZaDbFileLiterals::kLayoutDxfName,
                                   ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 259);
}

// The base class receives the impl object, so plot settings and layout share one ZaDbLayoutImpl.
// The unchecked cast in getImpl relies on this.
ZaDbLayout::ZaDbLayout() : ZaDbPlotSettings(new ZaDbLayoutImpl) {}

ZaDbLayoutImpl* ZaDbLayoutImpl::getImpl(const ZaDbLayout* layout) {
  return static_cast<ZaDbLayoutImpl*>(ZaDbSystemInternals::getImpl(layout));
}

// A database that has no model-space block yet (a drawing whose blocks are
// still being read) cannot answer; the flag bit does, as outside a database.
bool ZaDbLayoutImpl::isModelLayout() const {
  ZaDbDatabase* db = m_blockRecordId.isNull() ? nullptr : m_blockRecordId.database();
  const ZaDbObjectId modelSpace = db ? ZaDbDatabaseImpl::getImpl(db)->dbIds().modelSpace : ZaDbObjectId();
  if (modelSpace.isNull()) return ZaDbPlotSettingsImpl::isModelLayout();
  return m_blockRecordId == modelSpace;
}

// The lists are reset differently: the viewports become empty, while the activity list keeps one
// null id, which code walking it must expect.
void ZaDbLayoutImpl::invalidateLists() {
  m_viewports.clear();
  m_activity.assign(1, ZaDbObjectId());
}

// With `forRead` false no open state is checked, so the caller must have done it, as
// addToLayoutDict does with assertWriteEnabled.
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
// Only the low 16 bits are kept and read as signed: 65537 is stored as 1, 40000 as -25536.
void ZaDbLayout::setTabOrder(int order) { layoutWriteImpl()->m_tabOrder = std::int16_t(std::uint16_t(order & 0xFFFF)); }
bool ZaDbLayout::getTabSelected() const { return (layoutImpl(true)->m_state & ZaDbLayoutImpl::kTabSelected) != 0; }

void ZaDbLayout::setTabSelected(bool selected) {
  std::uint16_t& state = layoutWriteImpl()->m_state;
  state = selected ? std::uint16_t(state | ZaDbLayoutImpl::kTabSelected)
                   : std::uint16_t(state & ~ZaDbLayoutImpl::kTabSelected);
}

ZaDbObjectId ZaDbLayout::getBlockTableRecordId() const { return layoutImpl(true)->m_blockRecordId; }

void ZaDbLayout::setBlockTableRecordId(const ZaDbObjectId& id) {
  ZaDbLayoutImpl* d = layoutWriteImpl();
  d->m_blockRecordId = id;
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
namespace zadb_layout {
void setBit(std::uint16_t& word, std::uint16_t bit, bool on) {
  word = on ? std::uint16_t(word | bit) : std::uint16_t(word & ~bit);
}

// Which header variables the layout mirrors: those of model space for the
// layout of the model-space block, the paper-space ones for the layout of
// the current paper-space block; none outside a database.
enum class Mirror { kNone, kModel, kPaper };

// The result can change while the layout does not: when another block becomes ids.paperSpace, the
// former paper layout turns from kPaper to kNone and its setters store locally.
Mirror mirrorOf(const ZaDbLayout* layout) {
  ZaDbDatabase* db = layout->database();
  const ZaDbObjectId block = ZaDbLayoutImpl::getImpl(layout)->m_blockRecordId;
  if (!db || block.isNull()) return Mirror::kNone;
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  if (block == ids.modelSpace) return Mirror::kModel;
  return block == ids.paperSpace ? Mirror::kPaper : Mirror::kNone;
}

// A mirrored value goes to the header variable, whose change the updater
// copies back; the copy is made here too, since an unchanged header value
// tells no one. Any other layout stores the value itself.
template <class Value, class ModelSet, class PaperSet, class Copy, class Store>
void route(ZaDbLayout* layout, const Value& value, ModelSet modelSet, PaperSet paperSet, Copy copy, Store store) {
  // May be null, but mirrorOf then answers kNone, and that case does not use it.
  ZaDbDatabase* db = layout->database();
  switch (mirrorOf(layout)) {
    case Mirror::kModel:
      // A null `modelSet` marks a value that model space lacks. The test is made at compile time
      // because `db->*nullptr` would not compile; nothing is stored then.
      if constexpr (!std::is_same_v<ModelSet, std::nullptr_t>) {
        (db->*modelSet)(value);
        (dbLayoutUpdater()->*copy.first)(db);
      }
      return;
    case Mirror::kPaper:
      (db->*paperSet)(value);
      (dbLayoutUpdater()->*copy.second)(db);
      return;
    case Mirror::kNone:
      // Only this case checks write access on the layout itself; the mirrored ones write to the
      // database and leave the layout's fields to the updater.
      layout->assertWriteEnabled();
      store(*ZaDbLayoutImpl::getImpl(layout));
      return;
  }
}

using Notice = void (ZaDbLayoutUpdater::*)(const ZaDbDatabase*);
using Notices = std::pair<Notice, Notice>;
}  // namespace zadb_layout

// Pairs the model notice with the paper one, in the order route reads `first` and `second`. Each
// must match the setter passed beside it.
#define ZA_LAYOUT_NOTICES(M, P) \
  zadb_layout::Notices(&ZaDbLayoutUpdater::headerSysVar_##M##_Changed, &ZaDbLayoutUpdater::headerSysVar_##P##_Changed)

// On the current paper layout (5, 5) goes to PLIMMIN, and headerSysVar_PLIMMIN_Changed brings it
// back. On a paper layout that is not current, m_limMin changes and the header does not.
void ZaDbLayout::setLIMMIN(const ZaGePoint2d& value) {
  zadb_layout::route(this, value, &ZaDbDatabase::setLIMMIN, &ZaDbDatabase::setPLIMMIN, ZA_LAYOUT_NOTICES(LIMMIN, PLIMMIN),
                     [&](ZaDbLayoutImpl& d) { d.m_limMin = value; });
}

void ZaDbLayout::setLIMMAX(const ZaGePoint2d& value) {
  zadb_layout::route(this, value, &ZaDbDatabase::setLIMMAX, &ZaDbDatabase::setPLIMMAX, ZA_LAYOUT_NOTICES(LIMMAX, PLIMMAX),
                     [&](ZaDbLayoutImpl& d) { d.m_limMax = value; });
}

void ZaDbLayout::setINSBASE(const ZaGePoint3d& value) {
  zadb_layout::route(this, value, &ZaDbDatabase::setINSBASE, &ZaDbDatabase::setPINSBASE,
                     ZA_LAYOUT_NOTICES(INSBASE, PINSBASE), [&](ZaDbLayoutImpl& d) { d.m_insBase = value; });
}

void ZaDbLayout::setEXTMIN(const ZaGePoint3d& value) {
  zadb_layout::route(this, value, &ZaDbDatabase::setEXTMIN, &ZaDbDatabase::setPEXTMIN, ZA_LAYOUT_NOTICES(EXTMIN, PEXTMIN),
                     [&](ZaDbLayoutImpl& d) { d.m_extMin = value; });
}

void ZaDbLayout::setEXTMAX(const ZaGePoint3d& value) {
  zadb_layout::route(this, value, &ZaDbDatabase::setEXTMAX, &ZaDbDatabase::setPEXTMAX, ZA_LAYOUT_NOTICES(EXTMAX, PEXTMAX),
                     [&](ZaDbLayoutImpl& d) { d.m_extMax = value; });
}

void ZaDbLayout::setLIMCHECK(bool on) {
  zadb_layout::route(this, on, &ZaDbDatabase::setLIMCHECK, &ZaDbDatabase::setPLIMCHECK,
                     ZA_LAYOUT_NOTICES(LIMCHECK, PLIMCHECK),
                     [&](ZaDbLayoutImpl& d) { zadb_layout::setBit(d.m_layoutFlags, ZaDbLayoutImpl::kLimCheck, on); });
}

// The model layout has no PSLTSCALE of its own: setting it does nothing.
void ZaDbLayout::setPSLTSCALE(bool on) {
  // The pair needs a model entry, so PSLTSCALE is given twice; with a null model setter the first
  // is never called.
  zadb_layout::route(this, on, nullptr, &ZaDbDatabase::setPSLTSCALE, ZA_LAYOUT_NOTICES(PSLTSCALE, PSLTSCALE),
                     [&](ZaDbLayoutImpl& d) { zadb_layout::setBit(d.m_layoutFlags, ZaDbLayoutImpl::kPsLtScale, on); });
}
#undef ZA_LAYOUT_NOTICES

void ZaDbLayout::setTileModeChanged(bool on) {
  zadb_layout::setBit(ZaDbLayoutImpl::getImpl(this)->m_state, ZaDbLayoutImpl::kTileModeChanged, on);
}

void ZaDbLayout::subClose() {
  ZaDbPlotSettings::subClose();
  ZaDbLayoutImpl* d = ZaDbLayoutImpl::getImpl(this);
  ZaDbDatabase* db = database();
  if (!(d->m_state & ZaDbLayoutImpl::kTileModeChanged) || !db) return;
  // Cleared before the notices go out, so a listener that closes this layout again does not set
  // off a second round.
  zadb_layout::setBit(d->m_state, ZaDbLayoutImpl::kTileModeChanged, false);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  impl->fire_headerSysVarChanged(db, L"TILEMODE");
  impl->fire_headerSysVar_TILEMODE_Changed(db);
  zaDbFireEditorSysVarChanged(db, L"TILEMODE");
}

namespace zadb_layout {

// The layout dictionary when it owns the layout; null otherwise.
ZaSmartPtr<ZaDbDictionary> owningDictionary(ZaDbLayout* layout) {
  ZaDbDatabase* db = layout->database();
  ZaDbObjectId dictId = db ? db->getLayoutDictionaryId(false) : ZaDbObjectId();
  if (dictId.isNull() || dictId != layout->ownerId()) return {};
  return ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
}

void renameEntry(ZaDbLayout* layout, const ZaString& oldName, const ZaString& newName) {
  // Without an old name, an owning dictionary or an entry for this id, as for a layout about to be
  // added, only the stored name changes.
  if (oldName.isEmpty()) return;
  ZaSmartPtr<ZaDbDictionary> dict = owningDictionary(layout);
  if (!dict || !dict->has(layout->objectId())) return;
  if (!dict->setName(oldName, newName)) throw ZaError(eRenameLayoutAlreadyExists);
}

}  // namespace zadb_layout

// The name is validated only when there is a database; outside one, whatever is passed is stored.
// The dictionary entry is renamed before the field is written, so a refused rename leaves the
// stored name as it was.
void ZaDbLayout::setLayoutName(const ZaString& name) {
  ZaDbLayoutImpl* d = layoutImpl(true);
  if (d->isModelLayout()) throw ZaError(eRenameIsModelSpace);
  if (database()) {
    if (!ZaDbLayoutImpl::isValidLayoutName(name, database())) throw ZaError(eRenameInvalidLayoutName);
    zadb_layout::renameEntry(this, d->m_layoutName, name);
  }
  layoutWriteImpl()->m_layoutName = name;
}

void zaDbAddToLayoutDict(ZaDbLayout* layout, ZaDbDictionary* dictionary) {
  // Numbering starts at the entry count: with three entries and a taken name, Layout3 is tried
  // first, then Layout4, until one is free.
  int n = int(dictionary->numEntries());
  while (dictionary->has(layout->getLayoutName())) {
    ZaString next;
    next.format(L"Layout%d", n++);
    layout->setLayoutName(next);
  }
  dictionary->setAt(layout->getLayoutName(), layout);
  // Counted after the insertion, so a fourth entry gets tab order 3, the last place.
  layout->setTabOrder(int(dictionary->numEntries()) - 1);
}

void ZaDbLayout::addToLayoutDict(ZaDbDatabase* db, const ZaDbObjectId& blockRecordId) {
  assertWriteEnabled();
  ZaDbObjectId dictId = db->getLayoutDictionaryId(true);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.safeOpenObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  if (objectId().isNull()) db->addZaDbObject(this, dictId);
  zaDbAddToLayoutDict(this, dict.get());
  // Set after the naming: while the block id of a new layout is null, isModelLayout in
  // setLayoutName goes by the flag bit.
  layoutImpl(false)->m_blockRecordId = blockRecordId;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(blockRecordId.safeOpenObject(ZaDb::kForWrite).get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  block->setLayoutId(objectId());
}

bool ZaDbLayout::annoAllVisible() const {
  ZaSmartPtr<ZaResBuf> chain = xData(ZaDbFileLiterals::kAnnoAllVisibleApp);
  // The chain starts with the application name, so the value is the item after it. No data, or the
  // name alone, reads as false.
  ZaSmartPtr<ZaResBuf> value = chain ? chain->next() : ZaSmartPtr<ZaResBuf>();
  return value && value->getInt16() == 1;
}

// Switching off passes a chain with just the application name. Switching on needs a database,
// where the name is registered before the data is attached; without one the call returns and
// changes nothing.
void ZaDbLayout::setAnnoAllVisible(bool on) {
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(ZaDbFileLiterals::kAnnoAllVisibleApp);
  if (on) {
    ZaDbDatabase* db = database();
    if (!db) return;
    db->addRegApp(ZaDbFileLiterals::kAnnoAllVisibleApp);
    ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(1070);
    value->setInt16(1);
    chain->setNext(value.get());
  }
  setXData(chain.get());
}

// Raw bytes and raster image share the one m_preview, so neither pair of accessors has storage of
// its own.
const void* ZaDbLayout::thumbnailBitmap(std::size_t& size) const { return layoutImpl(true)->m_preview.getImageData(size); }

void ZaDbLayout::setThumbnailBitmap(const void* data, std::size_t size) {
  layoutWriteImpl()->m_preview.setImageData(static_cast<const std::uint8_t*>(data), size);
}

ZaSmartPtr<ZaGiRasterImage> ZaDbLayout::getPreviewImage() const { return layoutImpl(true)->m_preview.getRasterImage(); }

bool ZaDbLayout::setPreviewImage(const ZaGiRasterImage* image) {
  return layoutWriteImpl()->m_preview.setRasterImage(image);
}
