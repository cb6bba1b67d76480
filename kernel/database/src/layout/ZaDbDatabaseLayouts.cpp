// The layouts of a database: finding, counting and making them, and their
// order after a read.
#include <algorithm>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutManager.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/editor/ZaEditorImpl.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layouts {

// A null id, a failed open and an object of another class all come back as a null pointer, so
// callers have one test to make and choose for themselves whether that is an error.
ZaSmartPtr<ZaDbDictionary> openDictionary(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaDbObjectId id = db->getLayoutDictionaryId(true);
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return {};
  return ZaDbDictionary::cast(object.get());
}

ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode, true) != eOk) return {};
  return ZaDbBlockTableRecord::cast(object.get());
}

// The host's validator; null without a drawing host.
ZaDbPlotSettingsValidator* validatorOf(ZaDbDatabase* db) {
  ZaDbHostAppServices* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices());
  return host ? host->plotSettingsValidator() : nullptr;
}

void fireSwitched(ZaDbDatabase* db, const ZaDbObjectId& layoutId);

}  // namespace zadb_layouts

// TILEMODE on means the model-space block is active, off means the paper-space block. Which paper
// layout that is depends on the block last swapped into the paperSpace id.
ZaDbObjectId ZaDbDatabase::getActiveLayoutBTRId() {
  const ZaDbDatabaseIds& ids = m_pImpl->dbIds();
  return m_pImpl->getTILEMODE() ? ids.modelSpace : ids.paperSpace;
}

// The current layout is not looked up as a value of its own but derived: TILEMODE picks the block,
// and the block names its layout. Swapping the paper-space block or changing TILEMODE therefore
// changes the answer.
ZaDbObjectId ZaDbDatabase::currentLayoutId() {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(getActiveLayoutBTRId().safeOpenObject().get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  return block->getLayoutId();
}

// Gives a null id when the dictionary cannot be opened, so callers have to test the id before they
// use it.
ZaDbObjectId ZaDbDatabase::findLayoutNamed(const ZaString& name) {
  ZaSmartPtr<ZaDbDictionary> dict = zadb_layouts::openDictionary(this, ZaDb::kForRead);
  return dict ? dict->getAt(name) : ZaDbObjectId();
}

// With allowModel false the answer is the layout of the paper-space block even while the model is
// on display. An empty string means that the block, the dictionary or the entry was not found.
ZaString ZaDbDatabase::findActiveLayout(bool allowModel) {
  ZaDbObjectId blockId = allowModel ? getActiveLayoutBTRId() : m_pImpl->dbIds().paperSpace;
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_layouts::openBlock(blockId, ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> dict = zadb_layouts::openDictionary(this, ZaDb::kForRead);
  if (!block || !dict) return ZaString();
  // The dictionary is keyed by name, so finding a name from an id means placing an iterator on the
  // entry with that id and reading its key.
  ZaSmartPtr<ZaDbDictionaryIterator> it = dict->newIterator(ZaRx::kDictIdOrder);
  return it && it->setPosition(block->getLayoutId()) ? it->name() : ZaString();
}

// The number includes the model layout, which is an entry of the same dictionary. It is 0 when the
// dictionary cannot be opened.
std::uint32_t ZaDbDatabase::countLayouts() {
  ZaSmartPtr<ZaDbDictionary> dict = zadb_layouts::openDictionary(this, ZaDb::kForRead);
  return dict ? dict->numEntries() : 0;
}

// A negative index means none of the listed characters occurs. "Plan=A" is refused for its equals
// sign, while "Plan-A" passes. The database argument has no part in the decision.
bool ZaDbLayoutImpl::isValidLayoutName(const ZaString& name, const ZaDbDatabase*) {
  return name.findOneOf(L"<>/\\\":;?*|,=`") < 0;
}

// The name is checked and the paper units are set before the layout is filed; the created notice
// comes last, when listeners can already find the layout by its id. The layout is returned open,
// so callers go on setting values on it.
ZaSmartPtr<ZaDbLayout> createLayout(ZaDbDatabase* db, const ZaString& name, const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::createObject();
  if (!layout) throw ZaError(eNotThatKindOfClass);
  if (!ZaDbLayoutImpl::isValidLayoutName(name, db)) throw ZaError(eRenameInvalidLayoutName);
  layout->setLayoutName(name);
  ZaDbPlotSettingsValidator* validator = zadb_layouts::validatorOf(db);
  // Only a metric drawing with a drawing host gets millimetres here; otherwise the new layout
  // keeps the units it was created with.
  if (validator && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() == ZaDb::kMetric)
    validator->setPlotPaperUnits(layout.get(), ZaDbPlotSettings::kMillimeters);
  layout->addToLayoutDict(db, blockId);
  if (ZaDbLayoutManagerImpl* manager = zaDbLayoutManagerImplOf(db))
    manager->fire_layoutCreated(layout->getLayoutName(), layout->objectId());
  return layout;
}

// Builds on createLayout, so the created notice has already gone out when the tab, model flag,
// plot settings and header values below are set.
ZaSmartPtr<ZaDbLayout> createModelLayout(ZaDbDatabase* db, const ZaDbObjectId& modelSpaceId) {
  ZaSmartPtr<ZaDbLayout> layout = createLayout(db, ZaDbFileLiterals::kModelLayoutName, modelSpaceId);
  layout->setTabOrder(0);
  layout->setModelType(true);
  if (ZaDbPlotSettingsValidator* validator = zadb_layouts::validatorOf(db)) {
    validator->setStdScaleType(layout.get(), ZaDbPlotSettings::kScaleToFit);
    validator->setPlotType(layout.get(), ZaDbPlotSettings::kDisplay);
    validator->setPlotCfgName(layout.get(), L"None", ZaString());
  }
  // The drawing's own model-space variables seed the layout, so its limits, extents and base point
  // agree with the header from the start.
  const ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(db);
  layout->setLIMMAX(header->getLIMMAX());
  layout->setEXTMIN(header->getEXTMIN());
  layout->setEXTMAX(header->getEXTMAX());
  layout->setINSBASE(header->getINSBASE());
  layout->setLIMCHECK(header->getLIMCHECK());
  return layout;
}

// The number gives both the name and the tab: 2 makes "Layout2" at tab 2. Tab 0 belongs to the
// model layout, so paper layouts count from 1.
ZaSmartPtr<ZaDbLayout> createPaperLayout(ZaDbDatabase* db, const ZaDbObjectId& blockId, int n) {
  ZaString name;
  name.format(L"Layout%d", n);
  ZaSmartPtr<ZaDbLayout> layout = createLayout(db, name, blockId);
  layout->setTabOrder(n);
  // The header holds a single set of paper-space values, and they go to the first paper layout.
  // Later ones are returned without them.
  if (n != 1) return layout;
  const ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(db);
  layout->setLIMMAX(header->getPLIMMAX());
  layout->setEXTMIN(header->getPEXTMIN());
  layout->setEXTMAX(header->getPEXTMAX());
  layout->setINSBASE(header->getPINSBASE());
  layout->setPSLTSCALE(header->getPSLTSCALE());
  layout->setLIMCHECK(header->getPLIMCHECK());
  return layout;
}

void ZaDbDatabase::setCurrentLayout(const ZaString& name) {
  ZaDbObjectId id = findLayoutNamed(name);
  if (id.isNull()) throw ZaError(eSetFailed);
  setCurrentLayout(id);
}

// Wraps the switch in an opening and a closing undo mark and tells listeners only after the
// closing one. Choosing the layout that is already current returns early, with no marks and no
// notices.
void ZaDbDatabase::setCurrentLayout(const ZaDbObjectId& layoutId) {
  // A TRACEMODE of 2 turns the call into a silent no-op, so a caller cannot take a normal return
  // as proof that the layout changed.
  if (m_pImpl->getTRACEMODE() == 2) return;
  ZaDbObjectId current = currentLayoutId();
  if (current == layoutId) return;
  zaDbWriteSwitchLayoutUndoMark(this, true, current, layoutId);
  zaSetCurrentLayout(this, layoutId, current);
  zaDbWriteSwitchLayoutUndoMark(this, false, current, layoutId);
  zadb_layouts::fireSwitched(this, layoutId);
}

namespace zadb_layouts {

void fireSwitched(ZaDbDatabase* db, const ZaDbObjectId& layoutId) {
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutId.safeOpenObject().get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  if (ZaDbLayoutManagerImpl* manager = zaDbLayoutManagerImplOf(db))
    manager->fire_layoutSwitched(layout->getLayoutName(), layoutId);
}

// Unlike fireSwitched, this does not throw: a null id or a layout that will not open just means
// there is nobody to announce as leaving.
void fireDeactivated(ZaDbDatabase* db, const ZaDbObjectId& oldLayoutId) {
  ZaSmartPtr<ZaDbObject> old;
  if (oldLayoutId.isNull() || oldLayoutId.openObject(old, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(old.get());
  ZaDbLayoutManagerImpl* manager = zaDbLayoutManagerImplOf(db);
  if (layout && manager) manager->fire_layoutToBeDeactivated(layout->getLayoutName(), oldLayoutId);
}

// TILEMODE follows the new layout: the will-change notices now, the
// changed notices when the layout closes.
void switchTileMode(ZaDbDatabase* db, ZaDbLayout* layout, bool model) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // Going from one paper layout to another leaves TILEMODE off both times, so no notices are sent.
  // Only a move between model and paper gets past this test.
  if (impl->getTILEMODE() == model) return;
  // These notices must precede setTILEMODE so that listeners can still read the old value.
  impl->fire_headerSysVarWillChange(db, L"TILEMODE");
  impl->fire_headerSysVar_TILEMODE_WillChange(db);
  zaDbFireEditorSysVarWillChange(db, L"TILEMODE");
  impl->setTILEMODE(model);
  layout->setTileModeChanged(true);
}

// The database's PSLTSCALE is stored back into the layout being left, so that it keeps the value
// that was in force. Nothing is written while undo runs, and the layout is opened for write only
// when the two values differ.
void alignOldPsltscale(ZaDbDatabase* db, const ZaDbObjectId& oldLayoutId) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaSmartPtr<ZaDbObject> old;
  if (oldLayoutId.isNull() || impl->isPerformingDatabaseUndo()) return;
  if (oldLayoutId.openObject(old, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbLayout> oldLayout = ZaDbLayout::cast(old.get());
  if (oldLayout && oldLayout->getPSLTSCALE() != impl->getPSLTSCALE()) {
    oldLayout->upgradeOpen();
    oldLayout->setPSLTSCALE(impl->getPSLTSCALE());
  }
}

}  // namespace zadb_layouts

// Does the switch itself, without the switch marks or the switched notice, which are left to the
// callers. The leaving layout is announced first, while it is still the current one.
void zaSetCurrentLayout(ZaDbDatabase* db, const ZaDbObjectId& newLayoutId, const ZaDbObjectId& oldLayoutId) {
  zadb_layouts::fireDeactivated(db, oldLayoutId);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(newLayoutId.safeOpenObject().get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  ZaDbLayoutImpl::getImpl(layout.get())->validateLists();
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  const ZaDbObjectId block = layout->getBlockTableRecordId();
  const ZaDbObjectId paper = ids.paperSpace;
  // Three cases follow. The model layout needs no swap; a layout whose block is already the paper
  // space needs none either; any other paper layout has its block swapped in.
  const bool model = block == ids.modelSpace;
  const bool swap = !model && block != paper;
  // Written before the swap because it records the paper-space block in place until now. When the
  // new layout already owns that block a null id is passed instead.
  zaDbWriteSwitchLayoutUndo(db, oldLayoutId, block != paper ? paper : ZaDbObjectId());
  if (swap) zaDbSwapPaperSpaceId(db, block);
  zadb_layouts::switchTileMode(db, layout.get(), model);
  ZaDbLayoutImpl* activated = ZaDbLayoutImpl::getImpl(layout.get());
  // The layout is closed here, ahead of the last two steps, and with that the pending TILEMODE
  // changed notices are due. The impl pointer is taken beforehand because the smart pointer is
  // empty afterwards.
  layout.release();
  zadb_layouts::alignOldPsltscale(db, oldLayoutId);
  activated->activated();
}

// Strictly less, as std::sort requires: two layouts with equal tab numbers compare false both
// ways, and their order after the sort is not fixed.
bool tab_order_less(const ZaDbLayoutImpl* a, const ZaDbLayoutImpl* b) { return a->m_tabOrder < b->m_tabOrder; }

namespace zadb_layouts {

// What the walk over the dictionary collects. The layouts are held open for write so that the
// final numbering can set their tabs directly.
struct Survey {
  std::vector<ZaSmartPtr<ZaDbLayout>> layouts;
  bool model = false;
  bool paper = false;
};

// One dictionary entry: kept when it is a layout whose block opens, else
// removed.
void adjustEntry(ZaDbDatabase* db, ZaDbDictionary* dict, const ZaString& name, const ZaDbObjectId& id, Survey& s) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk || !ZaDbLayout::cast(object.get())) {
    dict->remove(name);
    return;
  }
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
  const ZaDbObjectId blockId = ZaDbLayoutImpl::getImpl(layout.get())->m_blockRecordId;
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  s.model = s.model || blockId == ids.modelSpace;
  s.paper = s.paper || (blockId == ids.paperSpace && blockId != ids.modelSpace);
  ZaSmartPtr<ZaDbBlockTableRecord> block = openBlock(blockId, ZaDb::kForWrite);
  if (!block) {
    // Its name goes with it: the layout made anew for the space takes it.
    dict->remove(name);
    layout->erase();
    return;
  }
  // The link from block to layout is brought into line with the dictionary, since currentLayoutId
  // and findActiveLayout rely on it. A block that already agrees is left alone.
  if (block->getLayoutId() != id) block->setLayoutId(id);
  s.layouts.push_back(layout);
}

}  // namespace zadb_layouts

// Runs in stages: check every entry, make a layout for a space that has none, then sort by tab and
// renumber. The outcome is a gapless row of tabs starting at 0.
void zaAdjustLayouts(ZaDbDatabase* db) {
  // Without the layout and dictionary classes no layout can be read or made.
  if (!ZaDbLayout::desc() || !ZaDbDictionary::desc()) return;
  // A drawing read without a named objects dictionary (a DXF of tables
  // alone) has nowhere to keep layouts.
  if (db->getNamedObjectsDictionaryId().isNull()) return;
  ZaSmartPtr<ZaDbDictionary> dict = zadb_layouts::openDictionary(db, ZaDb::kForWrite);
  if (!dict) return;
  // The entries are copied out first because adjustEntry may remove some from the dictionary,
  // which must not happen under a running iterator.
  std::vector<std::pair<ZaString, ZaDbObjectId>> entries;
  for (auto it = dict->newIterator(ZaRx::kDictKeyOrder); it && !it->done(); it->next())
    entries.emplace_back(it->name(), it->objectId());
  zadb_layouts::Survey s;
  for (const auto& [name, id] : entries) zadb_layouts::adjustEntry(db, dict.get(), name, id, s);
  // Released before the creation calls below, which file new layouts in this same dictionary.
  dict.release();
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  if (!s.model && !ids.modelSpace.isNull()) s.layouts.push_back(createModelLayout(db, ids.modelSpace));
  if (!s.paper && !ids.paperSpace.isNull()) {
    s.layouts.push_back(createPaperLayout(db, ids.paperSpace, 1));
    // For files up to this version with a VX table, the viewport lists of the newly made paper
    // layout are filled from that table. A layout that was read from the file does not come
    // through here.
    if (db->originalFileVersion() <= ZaDb::kDHL_1015 && !ids.vxTable.isNull())
      ZaDbLayoutImpl::getImpl(s.layouts.back().get())
          ->buildListsFromVXTAB(db, ZaDbDatabaseImpl::getImpl(db)->headerKept().activeVxRecordId);
  }
  std::sort(s.layouts.begin(), s.layouts.end(), [](const ZaSmartPtr<ZaDbLayout>& a, const ZaSmartPtr<ZaDbLayout>& b) {
    return tab_order_less(ZaDbLayoutImpl::getImpl(a.get()), ZaDbLayoutImpl::getImpl(b.get()));
  });
  // The position becomes the tab, which closes gaps: tabs 0, 3 and 7 become 0, 1 and 2.
  for (std::size_t i = 0; i < s.layouts.size(); ++i) s.layouts[i]->setTabOrder(int(i));
}
