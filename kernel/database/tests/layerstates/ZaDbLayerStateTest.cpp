// Layer state records: the states dictionary under the layer table, the
// header getters and setters, and a snapshot written to and read from an
// xrecord (ids) and the exchange file's form (names).
#include <gtest/gtest.h>

#include <string>

#include "database/database/ZaDbHostAppServices.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayerStateTest {

struct Fixture {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  // Only the name is set, so the layer keeps the properties of a new record until a test changes
  // them.
  void addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbObject> object = db->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    ZaDbSymbolTable::cast(object.get())->add(layer.get());
  }
  /// A snapshot of two layers, the second with a true colour.
  LayerStateData sample() {
    // The record form stores layers by id, so the names in the snapshot need real layers in the
    // drawing before it is written.
    addLayer(L"Walls");
    addLayer(L"Doors");
    LayerStateData data;
    data.mask = 0x21;
    data.description = L"plan";
    data.currentLayer = L"Walls";
    LayerStateData::LayerState walls;
    walls.name = L"Walls";
    walls.flags = LayerStateData::kLayerOff;
    walls.color.setColorIndex(1);
    walls.lineWeight = 25;
    walls.linetype = L"Continuous";
    walls.plotStyle = L"Normal";
    // Doors starts as a copy of Walls, so it is off too and shares line weight, linetype and plot
    // style; only name, colour and transparency differ.
    LayerStateData::LayerState doors = walls;
    doors.name = L"Doors";
    doors.color.setRGB(10, 20, 30);
    doors.transparency = ZaCmTransparency(std::uint8_t(128));
    data.layers.append(walls);
    data.layers.append(doors);
    return data;
  }
};

// Follows the linked chain from its head and keeps only the group codes, so tests can check order
// and presence apart from the values. A record without items gives an empty vector.
std::vector<int> codes(const ZaDbXrecord* xrec, ZaDbDatabase* db) {
  std::vector<int> out;
  for (ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(db); rb; rb = rb->next()) out.push_back(rb->restype());
  return out;
}

}  // namespace zatest_ZaDbLayerStateTest
namespace zatest_ZaDbLayerStateTest {

TEST(ZaDbLayerState, DictionaryIsMadeOnceAndNamesIgnoreCase) {
  Fixture f;
  EXPECT_FALSE(ZaDbLayerState::has(f.db.get(), L"Plan"));
  ZaSmartPtr<ZaDbObject> table = f.db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  // The has query above must not create anything: the layer table still lacks the extension
  // dictionary that would hold the states.
  EXPECT_TRUE(table->extensionDictionary().isNull());
  // Lets go of the table before dictionaryId is asked to create the dictionary beneath it.
  table.release();
  const ZaDbObjectId dict = ZaDbLayerState::dictionaryId(f.db.get(), true);
  EXPECT_FALSE(dict.isNull());
  EXPECT_EQ(ZaDbLayerState::dictionaryId(f.db.get(), true), dict);
  // The dictionary exists by now but holds no Plan, so the error is about the key. Once the empty
  // record has been made, the same call fails again for want of a header.
  EXPECT_THROW(ZaDbLayerState::mask(f.db.get(), L"Plan"), ZaError_InvalidKey);
  ASSERT_TRUE(layerState(f.db.get(), L"Plan", true));
  EXPECT_TRUE(ZaDbLayerState::has(f.db.get(), L"plan"));
  EXPECT_TRUE(ZaDbLayerState::has(f.db.get(), L"PLAN"));
  // A record without a header: the mask getter refuses, the plain one says 0.
  EXPECT_THROW(ZaDbLayerState::mask(f.db.get(), L"Plan"), ZaError);
  EXPECT_EQ(getXrecordLayerStateMask(f.db.get(), layerState(f.db.get(), L"Plan", false).get()), 0);
}

TEST(ZaDbLayerState, SnapshotRoundTripsThroughItsRecord) {
  Fixture f;
  const LayerStateData data = f.sample();
  {
    ZaSmartPtr<ZaDbXrecord> xrec = layerState(f.db.get(), L"Plan", true);
    // The attach flag makes hold take over the reference that new created, so the filer is freed
    // at the end of the block and must not be deleted by hand. The raw pointer is kept for the
    // calls below.
    ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), f.db.get());
    ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
    data.dxfOut(filer);
    // Must follow dxfOut and come before the record is read, since it passes the written items on
    // to the record.
    filer->push();
    // Four header items come first, then seven for Walls and eight for Doors. The extra 92 belongs
    // to the true colour of Doors, which is written in addition to the 62.
    const std::vector<int> expected = {91, 301, 290, 302, 330, 90, 62, 370, 331, 1, 440,
                                       330, 90, 62, 370, 331, 1, 92, 440};
    EXPECT_EQ(codes(xrec.get(), f.db.get()), expected);
  }
  EXPECT_EQ(ZaDbLayerState::mask(f.db.get(), L"Plan"), 0x21);
  // Header edits work on the stored record in place. Changing the description must leave the mask
  // at 0x21, and the read below shows that both layer entries survive this and the mask change.
  ZaDbLayerState::setDescription(f.db.get(), L"Plan", L"changed");
  EXPECT_EQ(ZaDbLayerState::description(f.db.get(), L"Plan"), ZaString(L"changed"));
  EXPECT_EQ(ZaDbLayerState::mask(f.db.get(), L"Plan"), 0x21);
  ZaDbLayerState::setMask(f.db.get(), L"Plan", 7);
  EXPECT_EQ(ZaDbLayerState::mask(f.db.get(), L"Plan"), 7);
  EXPECT_FALSE(ZaDbLayerState::hasViewportData(f.db.get(), L"Plan"));

  ZaSmartPtr<ZaDbXrecord> xrec = layerState(f.db.get(), L"plan", false);
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), f.db.get());
  ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
  LayerStateData back;
  back.dxfIn(filer);
  EXPECT_EQ(back.currentLayer, ZaString(L"Walls"));
  ASSERT_EQ(back.layers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back.layers[i].name, data.layers[i].name);
    EXPECT_TRUE(back.layers[i] == data.layers[i]) << i;
  }
  // An RGB colour must come back as one, and not shrink to the index stored under 62.
  EXPECT_EQ(back.layers[1].color.colorMethod(), ZaCmEntityColor::kByColor);
}

// The exchange file's form names layers and linetypes; entry flags 0x200
// become the viewport bit; colour codes -1, -2 and -5; an id naming no
// layer drops its entry.
TEST(ZaDbLayerState, FileFormAndEntryReading) {
  Fixture f;
  const LayerStateData data = f.sample();
  TestController ctrl;
  ctrl.db = f.db.get();
  TestDxfFiler file;
  file.ctrl = &ctrl;
  // This filer type selects the form with names. Against the record form, 330 becomes 8, 331
  // becomes 6 and 1 becomes 2, while the other codes and the order stay the same.
  file.type = ZaDb::kLayerStateFileFiler;
  data.dxfOut(&file);
  std::vector<int> got;
  for (const ZaSmartPtr<ZaResBuf>& rb : file.items) got.push_back(rb->restype());
  const std::vector<int> expected = {91, 301, 290, 302, 8, 90, 62, 370, 6, 2, 440,
                                     8, 90, 62, 370, 6, 2, 92, 440};
  EXPECT_EQ(got, expected);

  // Reads one entry made of a name, flags and a colour code. The colour is preset to index 5, so a
  // ByLayer or ByBlock result can only come from the code that was read.
  auto entry = [&](int flags, int color) {
    TestDxfFiler in;
    in.ctrl = &ctrl;
    in.items.push_back(ZaResBuf::newRb(8));
    in.items.back()->setString(L"X");
    in.items.push_back(ZaResBuf::newRb(90));
    in.items.back()->setInt32(flags);
    in.items.push_back(ZaResBuf::newRb(62));
    in.items.back()->setInt16(std::int16_t(color));
    LayerStateData::LayerState e;
    e.color.setColorIndex(5);
    e.dxfIn(&in);
    return e;
  };
  // In 0x201 the 0x200 bit is taken out and 0x20 put in, while bit 1 stays, which gives 0x21. In
  // 0x220 the 0x20 bit is already set, so only 0x200 goes.
  EXPECT_EQ(entry(0x201, 1).flags, 0x21u);
  EXPECT_EQ(entry(0x220, 1).flags, 0x20u);
  EXPECT_EQ(entry(0, -1).color.colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_EQ(entry(0, -2).color.colorMethod(), ZaCmEntityColor::kByBlock);
  EXPECT_EQ(entry(0, -5).color.colorIndex(), 5);

  TestDxfFiler bad;
  bad.ctrl = &ctrl;
  // An entry has to open with its layer, as a name or an id; one that opens with the flags is
  // refused by an exception.
  bad.items.push_back(ZaResBuf::newRb(90));
  LayerStateData::LayerState e;
  EXPECT_THROW(e.dxfIn(&bad), ZaError);

  TestDxfFiler orphan;
  orphan.ctrl = &ctrl;
  orphan.items.push_back(ZaResBuf::newRb(330));
  // The null id costs only its own entry, and reading goes on with the next. "Kept" survives
  // although the drawing has no such layer, because a name needs no lookup. The data also has no
  // header items, and that is accepted.
  orphan.items.back()->setObjectId(ZaDbObjectId());
  orphan.items.push_back(ZaResBuf::newRb(8));
  orphan.items.back()->setString(L"Kept");
  LayerStateData read;
  read.dxfIn(&orphan);
  ASSERT_EQ(read.layers.size(), 1u);
  EXPECT_EQ(read.layers[0].name, ZaString(L"Kept"));
}

// Returns the layer open for write, and the caller's pointer decides how long. The table itself is
// released on return.
ZaSmartPtr<ZaDbLayerTableRecord> layerNamed(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbObject> table = db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  const ZaDbObjectId id = ZaDbSymbolTable::cast(table.get())->getAt(name);
  return ZaDbLayerTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
}

// A snapshot saved in its record and read back restores the layers it was
// taken from; mask 0 restores only the current layer; restore flag 1 turns
// off the layers the snapshot does not name; a lost linetype restores as
// "Continuous".
TEST(ZaDbLayerState, CaptureSaveAndRestoreGiveThePropertiesBack) {
  Fixture f;
  f.addLayer(L"Walls");
  f.addLayer(L"Doors");
  ZaDbDatabase* db = f.db.get();
  {
    ZaSmartPtr<ZaDbLayerTableRecord> walls = layerNamed(db, L"Walls");
    walls->setColorIndex(3);
    walls->setIsLocked(true);
    walls->setLineWeight(ZaDb::kLnWt050);
    // Walls is made current while its pointer is still held; the block then ends, so the layer is
    // closed before the snapshot reads it.
    db->setCLAYER(walls->objectId());
  }
  LayerStateData taken;
  taken.from(db, -1, L"before", nullptr);
  EXPECT_EQ(taken.currentLayer, ZaString(L"Walls"));
  ASSERT_EQ(taken.layers.size(), 3u);  // "0" too
  {
    ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, L"Before", true);
    ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), db);
    ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
    taken.dxfOut(filer);
    filer->push();
  }
  {
    // Changes colour, lock, line weight and on/off state, and below them the current layer, so
    // that the restore has a difference to undo in each of these.
    ZaSmartPtr<ZaDbLayerTableRecord> walls = layerNamed(db, L"Walls");
    walls->setColorIndex(5);
    walls->setIsLocked(false);
    walls->setLineWeight(ZaDb::kLnWt013);
    walls->setIsOff(true);
    db->setCLAYER(layerNamed(db, L"Doors")->objectId());
  }
  // Added after the snapshot was taken, so the stored state doesn't name it; this is the layer
  // that the turn-off flag must act on.
  f.addLayer(L"Later");
  LayerStateData stored;
  {
    ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, L"before", false);
    ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), db);
    ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
    stored.dxfIn(filer);
  }
  LayerStateData now;
  now.from(db, -1, L"", nullptr);
  // Makes sure the two differ before the restore; without this the equality checked after it would
  // prove little.
  EXPECT_FALSE(stored == now);

  stored.to(db, 0, nullptr, 0);
  EXPECT_EQ(db->getCLAYER(), layerNamed(db, L"Walls")->objectId());
  // Colour 5 is the changed value, not the saved 3, so mask 0 left the layer properties alone.
  EXPECT_EQ(layerNamed(db, L"Walls")->colorIndex(), 5);

  stored.to(db, -1, nullptr, LayerStateData::kRestoreTurnOffOthers);
  ZaSmartPtr<ZaDbLayerTableRecord> walls = layerNamed(db, L"Walls");
  EXPECT_EQ(walls->colorIndex(), 3);
  EXPECT_TRUE(walls->isLocked());
  EXPECT_FALSE(walls->isOff());
  EXPECT_EQ(walls->lineWeight(), ZaDb::kLnWt050);
  // Gives up the write access to Walls before the calls below open the layers again.
  walls.release();
  EXPECT_TRUE(layerNamed(db, L"Later")->isOff());
  EXPECT_FALSE(layerNamed(db, L"Doors")->isOff());
  now.from(db, -1, L"", nullptr);
  // The drawing now has four layers and the stored state names three, yet the two must compare
  // equal with Later turned off. The text passed to from also differs, "before" against an empty
  // one, and doesn't count.
  EXPECT_TRUE(now == stored);

  LayerStateData lost = stored;
  lost.layers[1].linetype = L"Gone";
  // The mask limits this restore to linetypes, so the other properties stay as the full restore
  // left them.
  lost.to(db, ZaDbLayerStateManager::kStateLinetype, nullptr, 0);
  EXPECT_EQ(layerNamed(db, lost.layers[1].name.c_str())->linetypeObjectId(), db->getLinetypeContinuousId());

  LayerStateData extra;
  extra.layers.append(LayerStateData::LayerState());
  extra.layers[0].name = L"New";
  // The entry has nothing but a name, which is enough for the layer to be made.
  extra.createMissingLayersIn(db);
  EXPECT_TRUE(layerNamed(db, L"New"));
}

// A group snapshot forces the flag bits within the mask by membership.
TEST(ZaDbLayerState, GroupSnapshotForcesFlags) {
  Fixture f;
  f.addLayer(L"A");
  f.addLayer(L"B");
  ZaDbObjectIdArray ids;
  ids.append(layerNamed(f.db.get(), L"A")->objectId());
  LayerStateData group;
  // Only A is in the group. Within the on/off bit, members get 0 and all others get kLayerOff, so
  // A is recorded as on, and B and the drawing's own "0" as off.
  group.fromGroup(f.db.get(), ids, ZaDbLayerStateManager::kStateOnOff, 0, LayerStateData::kLayerOff);
  // Checks the flags inside the snapshot, not the layers of the drawing.
  for (const LayerStateData::LayerState& e : group.layers)
    EXPECT_EQ((e.flags & LayerStateData::kLayerOff) != 0, e.name != ZaString(L"A"));
}

}  // namespace zatest_ZaDbLayerStateTest
