// The layer state manager: saving and restoring with the reactors' notices
// in their order, the refusals, renames, listings, comparison with the
// drawing and adding and removing layers of a stored state.
#include <gtest/gtest.h>

#include <string>

#include "database/database/ZaDbHostAppServices.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayerStateManagerTest {

/// Writes each notice as "what(name)" or "what(old>new)", and "#" after a
/// notice that came with a null id.
class Recorder : public ZaDbLayerStateManagerReactor {
 public:
  // Notices pile up here in the order they arrive, each ending in one space, so a test can compare
  // a whole sequence with a single string. Tests that look only at a later step clear it first.
  std::string log;
  // A null pointer in id means the notice has no id at all and gets no mark; only an id that was
  // passed and is null adds "#". Comparing the missing state Roof therefore logs "differs(Roof)#
  // ", while "deleted(floor) " stays unmarked.
  void note(const char* what, const ZaString& name, const ZaDbObjectId* id = nullptr) {
    log += std::string(what) + "(" + narrow(name) + ")" + (id && id->isNull() ? "#" : "") + " ";
  }
  // Each wide character is cut to one char, so the text is faithful only for plain ASCII names
  // such as those used here.
  static std::string narrow(const ZaString& s) {
    std::string out;
    for (const wchar_t* c = s.c_str(); *c; ++c) out += char(*c);
    return out;
  }
  void layerStateCreated(const ZaString& n, const ZaDbObjectId& id) override { note("created", n, &id); }
  void layerStateCompareFailed(const ZaString& n, const ZaDbObjectId& id) override { note("differs", n, &id); }
  void layerStateToBeRestored(const ZaString& n, const ZaDbObjectId& id) override { note("toRestore", n, &id); }
  void layerStateRestored(const ZaString& n, const ZaDbObjectId& id) override { note("restored", n, &id); }
  void layerStateToBeDeleted(const ZaString& n, const ZaDbObjectId& id) override { note("toDelete", n, &id); }
  void layerStateDeleted(const ZaString& n) override { note("deleted", n); }
  void abortLayerStateDelete(const ZaString& n, const ZaDbObjectId& id) override { note("keptDelete", n, &id); }
  // Both names travel as one string joined by ">", without an id, so rename notices can't carry
  // the "#" mark.
  void layerStateToBeRenamed(const ZaString& a, const ZaString& b) override { note("toRename", a + L">" + b); }
  void layerStateRenamed(const ZaString& a, const ZaString& b) override { note("renamed", a + L">" + b); }
  void abortLayerStateRename(const ZaString& a, const ZaString& b) override { note("keptName", a + L">" + b); }
};

struct Fixture {
  // Members are built in this order and destroyed in reverse, so the class objects exist before
  // the drawing is created and last until it has been released. Keep them above host and db.
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbLayerStateManager> managerClass;
  ScopedRxClass<ZaDbLayerStateManagerReactor> reactorClass;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaSmartPtr<Recorder> recorder = ZaRxObjectImpl<Recorder>::createObject();
  // Borrowed from db, which must outlive every use of it; the fixture doesn't free it.
  ZaDbLayerStateManager* m = nullptr;

  // With the layer "0" of a new drawing this makes three layers, the count the listing test relies
  // on. The recorder is not attached here, so each test decides when it starts to listen.
  Fixture() {
    m = db->getLayerStateManager();
    addLayer(L"Walls", 1);
    addLayer(L"Doors", 2);
  }
  void addLayer(const wchar_t* name, int color) {
    ZaSmartPtr<ZaDbObject> table = db->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setColorIndex(std::int16_t(color));
    ZaDbSymbolTable::cast(table.get())->add(layer.get());
  }
  // The record comes back open for write and stays so while the returned pointer lives. The tests
  // use it as a temporary, which lets go of the layer at the end of the statement, before the
  // manager works on it.
  ZaSmartPtr<ZaDbLayerTableRecord> layer(const wchar_t* name) const {
    ZaSmartPtr<ZaDbObject> table = db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
    const ZaDbObjectId id = ZaDbSymbolTable::cast(table.get())->getAt(name);
    return ZaDbLayerTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  }
  // The result code is dropped, so a caller sees only the names, each followed by a space.
  std::string names(bool hidden = true) const {
    ZaArray<ZaString> out;
    m->getLayerStateNames(out, hidden, true);
    std::string text;
    for (const ZaString& n : out) text += Recorder::narrow(n) + " ";
    return text;
  }
};

}  // namespace zatest_ZaDbLayerStateManagerTest
namespace zatest_ZaDbLayerStateManagerTest {

// Saved as Plan and restored as plan: the layers come back, the reactor
// hears each notice once, the last restored name keeps the caller's case;
// saving over a state keeps its record and clears its description.
TEST(ZaDbLayerStateManager, SaveRestoreAndNotices) {
  Fixture f;
  EXPECT_TRUE(f.m->addReactor(f.recorder.get()));
  // A second registration is refused; were it accepted, every notice below would appear twice in
  // the log.
  EXPECT_FALSE(f.m->addReactor(f.recorder.get()));
  EXPECT_FALSE(f.m->addReactor(nullptr));
  EXPECT_EQ(f.db->getLayerStateManager(), f.m);
  EXPECT_EQ(f.m->getDatabase(), f.db.get());
  ASSERT_EQ(f.m->saveLayerState(L"Plan", -1), eOk);
  ZaString text;
  // Gives the state a description so that the later save over it has something to clear.
  f.m->setLayerStateDescription(L"Plan", L"first");
  f.layer(L"Walls")->setColorIndex(5);
  EXPECT_EQ(f.m->restoreLayerState(L"plan"), eOk);
  EXPECT_EQ(f.layer(L"Walls")->colorIndex(), 1);
  // The missing "#" marks show that all three notices came with a real id. Setting the description
  // sent no notice.
  EXPECT_EQ(f.recorder->log, "created(Plan) toRestore(plan) restored(plan) ");
  ZaString last;
  ZaDbObjectId lastId;
  EXPECT_EQ(f.m->getLastRestoredLayerState(last, lastId), eOk);
  EXPECT_EQ(last, ZaString(L"plan"));
  // The id is taken before the second save, to prove afterwards that the record was reused and not
  // replaced.
  const ZaDbObjectId first = layerState(f.db.get(), L"Plan", false)->objectId();
  EXPECT_EQ(lastId, first);
  // Differs from the first save in case and in mask: the same record must be found, and its mask
  // must change from -1 to kStateColor alone.
  ASSERT_EQ(f.m->saveLayerState(L"PLAN", ZaDbLayerStateManager::kStateColor), eOk);
  EXPECT_EQ(layerState(f.db.get(), L"Plan", false)->objectId(), first);
  EXPECT_EQ(f.m->getLayerStateDescription(L"Plan", text), eOk);
  EXPECT_EQ(text, ZaString());
  std::int32_t mask = 0;
  EXPECT_EQ(f.m->getLayerStateMask(L"Plan", mask), eOk);
  EXPECT_EQ(mask, ZaDbLayerStateManager::kStateColor);
  // Asking a missing state for its mask gives eInvalidKey, whereas restoring or deleting one gives
  // eKeyNotFound.
  EXPECT_EQ(f.m->getLayerStateMask(L"Elevation", mask), eInvalidKey);
  EXPECT_TRUE(f.m->removeReactor(f.recorder.get()));
  EXPECT_FALSE(f.m->removeReactor(f.recorder.get()));
  // The static ZaDbLayerState calls report failure by throwing, the manager's methods by a
  // returned code.
  EXPECT_ZA_ERROR(ZaDbLayerState::save(f.db.get(), L"", -1), eInvalidInput);
}

// Refusals: missing states send nothing; a rename onto a used name or of a
// missing state is told as begun and given up; renaming the last restored
// state loses it.
TEST(ZaDbLayerStateManager, RefusalsAndRenames) {
  Fixture f;
  f.m->addReactor(f.recorder.get());
  EXPECT_EQ(f.m->restoreLayerState(L"Plan"), eKeyNotFound);
  EXPECT_EQ(f.m->deleteLayerState(L"Plan"), eKeyNotFound);
  EXPECT_EQ(f.m->restoreLayerState(L""), eInvalidInput);
  ZaArray<ZaString> none;
  // Before the first state is saved, listing reports this code rather than success with an empty
  // array.
  EXPECT_EQ(f.m->getLayerStateNames(none), eNotInitializedYet);
  EXPECT_EQ(f.recorder->log, "");
  f.m->saveLayerState(L"Plan", -1);
  f.m->saveLayerState(L"Section", -1);
  f.m->restoreLayerState(L"Plan");
  f.recorder->log.clear();
  // The target "section" collides with "Section" because names ignore case. A taken name gives the
  // same code as a missing source, so the code alone doesn't tell the two apart.
  EXPECT_EQ(f.m->renameLayerState(L"Plan", L"section"), eKeyNotFound);
  EXPECT_EQ(f.m->renameLayerState(L"Roof", L"Attic"), eKeyNotFound);
  EXPECT_EQ(f.m->renameLayerState(L"Plan", L"Floor"), eOk);
  EXPECT_EQ(f.recorder->log,
            "toRename(Plan>section) keptName(Plan>section) toRename(Roof>Attic) keptName(Roof>Attic) "
            "toRename(Plan>Floor) renamed(Plan>Floor) ");
  EXPECT_TRUE(f.m->hasLayerState(L"floor"));
  ZaString last;
  ZaDbObjectId id;
  // The manager still remembers "Plan", which no longer exists after the rename to Floor. It hands
  // the old name back together with the error, so a filled name doesn't mean success.
  EXPECT_EQ(f.m->getLastRestoredLayerState(last, id), eKeyNotFound);
  EXPECT_EQ(last, ZaString(L"Plan"));
  f.recorder->log.clear();
  EXPECT_EQ(f.m->deleteLayerState(L"floor"), eOk);
  // "toDelete(floor) " is 16 characters long, so the two checks split the log exactly between the
  // notices. Both carry the caller's "floor", not the stored "Floor".
  EXPECT_EQ(f.recorder->log.substr(0, 16), "toDelete(floor) ");
  EXPECT_EQ(f.recorder->log.substr(16), "deleted(floor) ");
  EXPECT_FALSE(f.m->hasLayerState(L"Floor"));
  EXPECT_ZA_ERROR(ZaDbLayerState::rename(f.db.get(), L"Floor", L"Plan"), eKeyNotFound);
}

// Listing leaves hidden states out on request (a mask of -1 has the hidden
// bit) and appends; the layers of a
// state, or the drawing's others; comparison after a save and after a
// change; layers added (once) and removed by exact name.
TEST(ZaDbLayerStateManager, ListsLayersAndComparison) {
  Fixture f;
  f.m->addReactor(f.recorder.get());
  // Sets bits 0 to 10 and leaves the hidden bit clear, so a state saved with it is listed even
  // when hidden ones are left out.
  constexpr std::int32_t kAll = 0x7ff;
  f.m->saveLayerState(L"Plan", kAll);
  f.m->saveLayerState(L"Quiet", -1);
  EXPECT_EQ(f.names(), "Plan Quiet ");
  EXPECT_EQ(f.names(false), "Plan ");
  // Hiding depends on the stored mask alone: replacing -1 by 0x7ff brings Quiet back into the list
  // without saving it again.
  f.m->setLayerStateMask(L"Quiet", kAll);
  EXPECT_EQ(f.names(false), "Plan Quiet ");
  ZaArray<ZaString> layers;
  EXPECT_EQ(f.m->getLayerStateLayers(layers, L"Plan"), eOk);
  EXPECT_EQ(layers.length(), 3u);  // "0" too
  ZaArray<ZaString> others;
  // With true the call gives the drawing's layers that the state does not hold; Plan holds all
  // three, so none remain.
  EXPECT_EQ(f.m->getLayerStateLayers(others, L"Plan", true), eOk);
  EXPECT_TRUE(others.isEmpty());
  EXPECT_EQ(f.m->getLayerStateLayers(others, L"Roof"), eKeyNotFound);

  f.recorder->log.clear();
  EXPECT_TRUE(f.m->compareLayerStateToDb(L"Plan"));
  f.layer(L"Walls")->setLineWeight(ZaDb::kLnWt050);
  EXPECT_FALSE(f.m->compareLayerStateToDb(L"Plan"));
  EXPECT_FALSE(f.m->compareLayerStateToDb(L"Roof"));
  // A match sends no notice. A changed layer and a missing state both return false and send the
  // same notice, and only the null id, shown as "#", marks the missing one.
  EXPECT_EQ(f.recorder->log, "differs(Plan) differs(Roof)# ");

  ZaArray<ZaString> drop;
  drop.append(L"Walls");
  // No layer is spelled "walls", so this entry removes nothing and is no error: three layers
  // become two.
  drop.append(L"walls");
  EXPECT_EQ(f.m->removeLayerStateLayers(L"Plan", drop), eOk);
  f.m->getLayerStateLayers(layers, L"Plan");
  // The array held three names from the earlier call and now holds two, so this listing replaces
  // its contents, unlike the appending list of state names.
  EXPECT_EQ(layers.length(), 2u);
  f.m->getLayerStateLayers(others, L"Plan", true);
  ASSERT_EQ(others.length(), 1u);
  EXPECT_EQ(others[0], ZaString(L"Walls"));
  ZaArray<ZaDbObjectId> add;
  add.append(f.layer(L"Walls")->objectId());
  // Doors is still in the state and Walls is not, so adding both takes the count from two to
  // three, not four.
  add.append(f.layer(L"Doors")->objectId());
  EXPECT_EQ(f.m->addLayerStateLayers(L"Plan", add), eOk);
  f.m->getLayerStateLayers(layers, L"Plan");
  EXPECT_EQ(layers.length(), 3u);
  EXPECT_EQ(f.m->addLayerStateLayers(L"Roof", add), eInvalidKey);
  // An empty list succeeds even though Roof doesn't exist; the same call with ids fails just
  // above.
  EXPECT_EQ(f.m->addLayerStateLayers(L"Roof", ZaArray<ZaDbObjectId>()), eOk);
  EXPECT_EQ(f.m->removeLayerStateLayers(L"Roof", drop), eInvalidKey);
  EXPECT_FALSE(f.m->isDependentLayerState(L"Plan"));
}

}  // namespace zatest_ZaDbLayerStateManagerTest
