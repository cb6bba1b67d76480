// The layout manager and the layout operations of a database: switching
// with its notices and undo, making, renaming, deleting and copying
// layouts, and the manager's reactor list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutManager.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScale.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaRxEvent.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayoutManagerTest {

struct ManagerRuntime : CoreRuntime {
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbPlotSettingsValidator> validator;
  ScopedRxClass<ZaDbLayoutManagerReactor> managerReactor;
  ScopedRxClass<ZaDbLayoutManager> manager;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbVXTableRecord> vx;
  ScopedRxClass<ZaDbVXTable> vxTable;
  ScopedEventSource events;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

std::string lmNarrow(const ZaString& text) {
  std::string out;
  for (const wchar_t* c = text.c_str(); *c; ++c) out += char(*c);
  return out;
}

// Writes every notice as "kind:name" (renames "kind:old>new").
class LogReactor : public ZaDbLayoutManagerReactor {
 public:
  std::vector<std::string> log;
  void add(const char* kind, const ZaString& name) { log.push_back(std::string(kind) + ":" + lmNarrow(name)); }
  void layoutCreated(const ZaString& n, const ZaDbObjectId&) override { add("created", n); }
  void layoutToBeRemoved(const ZaString& n, const ZaDbObjectId&) override { add("toBeRemoved", n); }
  void layoutRemoved(const ZaString& n, const ZaDbObjectId&) override { add("removed", n); }
  void abortLayoutRemoved(const ZaString& n, const ZaDbObjectId&) override { add("abortRemoved", n); }
  void layoutToBeCopied(const ZaString& n, const ZaDbObjectId&) override { add("toBeCopied", n); }
  void layoutCopied(const ZaString& o, const ZaDbObjectId&, const ZaString& n, const ZaDbObjectId&) override {
    add("copied", o + L">" + n);
  }
  void abortLayoutCopied(const ZaString& n, const ZaDbObjectId&) override { add("abortCopied", n); }
  void layoutToBeRenamed(const ZaString& o, const ZaString& n, const ZaDbObjectId&) override {
    add("toBeRenamed", o + L">" + n);
  }
  void layoutRenamed(const ZaString& o, const ZaString& n, const ZaDbObjectId&) override {
    add("renamed", o + L">" + n);
  }
  void abortLayoutRename(const ZaString& o, const ZaString& n, const ZaDbObjectId&) override {
    add("abortRename", o + L">" + n);
  }
  void layoutSwitched(const ZaString& n, const ZaDbObjectId&) override { add("switched", n); }
  void layoutToBeDeactivated(const ZaString& n, const ZaDbObjectId&) override { add("deactivated", n); }
};

class TileModeReactor : public ZaDbDatabaseReactor {
 public:
  std::vector<std::string> log;
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& n) override { log.push_back("will:" + lmNarrow(n)); }
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& n) override { log.push_back("changed:" + lmNarrow(n)); }
};

struct ManagerFixture {
  ManagerRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaSmartPtr<ZaDbLayoutManager> manager = rt.host.layoutManager();
  ZaStaticRxObject<LogReactor> reactor;
  ManagerFixture() {
    db->disableUndoRecording(false);
    manager->addReactor(&reactor);
  }
  ~ManagerFixture() { manager->removeReactor(&reactor); }
  ZaDbObjectId id(const wchar_t* name) { return db->findLayoutNamed(name); }
  ZaDbObjectId blockOf(const wchar_t* name) {
    return ZaDbLayout::cast(id(name).safeOpenObject().get())->getBlockTableRecordId();
  }
  ZaString blockName(const ZaDbObjectId& block) {
    return ZaDbBlockTableRecord::cast(block.safeOpenObject().get())->getName();
  }
  int tab(const wchar_t* name) { return ZaDbLayout::cast(id(name).safeOpenObject().get())->getTabOrder(); }
  bool tileMode() { return ZaDbDatabaseImpl::getImpl(db.get())->getTILEMODE(); }
};

}  // namespace zatest_ZaDbLayoutManagerTest
namespace zatest_ZaDbLayoutManagerTest {

// A paper layout whose block is not the paper-space block becomes current:
// the blocks trade places and names, the notices come in order, and undo
// and redo replay the switch with its paper-space block.
TEST(ZaDbLayoutManager, SwitchBetweenPaperLayoutsWithUndo) {
  ManagerFixture f;
  ZaDbObjectId block2;
  f.manager->createLayout(f.db.get(), L"Layout2", &block2);
  const ZaDbObjectId block1 = f.db->paperSpaceId();
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"created:Layout2"}));
  f.db->setCurrentLayout(L"Layout1");
  f.reactor.log.clear();
  f.db->startUndoRecord();
  f.manager->setCurrentLayout(f.db.get(), f.id(L"Layout2"));
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"deactivated:Layout1", "switched:Layout2"}));
  EXPECT_FALSE(f.tileMode());
  EXPECT_EQ(f.db->paperSpaceId(), block2);
  EXPECT_EQ(f.blockName(block2), ZaString(L"*Paper_Space"));
  EXPECT_NE(f.blockName(block1), ZaString(L"*Paper_Space"));
  EXPECT_EQ(f.db->currentLayoutId(), f.id(L"Layout2"));
  f.reactor.log.clear();
  f.db->undo();
  EXPECT_EQ(f.db->currentLayoutId(), f.id(L"Layout1"));
  EXPECT_EQ(f.db->paperSpaceId(), block1);
  EXPECT_EQ(f.reactor.log.back(), "switched:Layout1");
  f.db->redo();
  EXPECT_EQ(f.db->currentLayoutId(), f.id(L"Layout2"));
  EXPECT_EQ(f.db->paperSpaceId(), block2);
}

// Model space to the paper-space layout: no block changes, TILEMODE goes
// to 0 with its will-change notice now and its changed notice on close;
// undo goes back to model space. Switching to the current layout or with
// TRACEMODE 2 does nothing.
TEST(ZaDbLayoutManager, SwitchFromModelTellsTileMode) {
  ManagerFixture f;
  ZaStaticRxObject<TileModeReactor> dbReactor;
  ZaDbDatabaseImpl::getImpl(f.db.get())->addReactor(&dbReactor);
  const ZaDbObjectId paper = f.db->paperSpaceId();
  f.db->startUndoRecord();
  f.db->setCurrentLayout(L"Layout1");
  ZaDbDatabaseImpl::getImpl(f.db.get())->removeReactor(&dbReactor);
  // The first activation then fills the default page's paper limits and
  // the sheet's extents.
  EXPECT_EQ(dbReactor.log, (std::vector<std::string>{"will:TILEMODE", "changed:TILEMODE", "will:PLIMMIN",
                                                     "changed:PLIMMIN", "will:PLIMMAX", "changed:PLIMMAX",
                                                     "will:PEXTMIN", "changed:PEXTMIN", "will:PEXTMAX",
                                                     "changed:PEXTMAX"}));
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"deactivated:Model", "switched:Layout1"}));
  EXPECT_FALSE(f.tileMode());
  EXPECT_EQ(f.db->paperSpaceId(), paper);
  f.reactor.log.clear();
  f.db->setCurrentLayout(L"Layout1");
  EXPECT_TRUE(f.reactor.log.empty());
  f.db->undo();
  EXPECT_TRUE(f.tileMode());
  EXPECT_EQ(f.db->currentLayoutId(), f.id(L"Model"));
  ZaDbDatabaseImpl::getImpl(f.db.get())->setTRACEMODE(2);
  f.db->setCurrentLayout(L"Layout1");
  EXPECT_TRUE(f.tileMode());
}

// With Layout1 current among Layout1..3, deleting Layout1 hands over to
// Layout3 (the last other one added), erases its block and closes the tab
// order gap; a layout that is not current goes without a switch.
TEST(ZaDbLayoutManager, DeleteCurrentHandsOverToLastAdded) {
  ManagerFixture f;
  f.db->createLayout(L"Layout2");
  f.db->createLayout(L"Layout3");
  f.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId gone = f.blockOf(L"Layout1");
  EXPECT_EQ(f.tab(L"Layout3"), 3);
  f.reactor.log.clear();
  f.manager->deleteLayout(f.db.get(), L"Layout1");
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeRemoved:Layout1", "deactivated:Layout1", "switched:Layout3",
                                                      "removed:Layout1"}));
  EXPECT_TRUE(f.id(L"Layout1").isNull());
  EXPECT_TRUE(gone.isErased());
  EXPECT_EQ(f.db->currentLayoutId(), f.id(L"Layout3"));
  EXPECT_EQ(f.db->paperSpaceId(), f.blockOf(L"Layout3"));
  EXPECT_EQ(f.tab(L"Layout2"), 1);
  EXPECT_EQ(f.tab(L"Layout3"), 2);
  f.reactor.log.clear();
  f.db->deleteLayout(L"Layout2");
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeRemoved:Layout2", "removed:Layout2"}));
  EXPECT_FALSE(f.tileMode());
  EXPECT_EQ(f.tab(L"Layout3"), 1);
}

// The refusals of deleting, each with its code and notices.
TEST(ZaDbLayoutManager, DeleteRefusals) {
  ManagerFixture f;
  EXPECT_ZA_ERROR(f.db->deleteLayout(L"Nowhere"), eInvalidKey);
  EXPECT_TRUE(f.reactor.log.empty());
  EXPECT_ZA_ERROR(f.db->deleteLayout(L"Model"), eDelIsModelSpace);
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeRemoved:Model", "abortRemoved:Model"}));
  f.reactor.log.clear();
  EXPECT_ZA_ERROR(f.db->deleteLayout(L"Layout1"), eDelLastLayout);
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeRemoved:Layout1", "abortRemoved:Layout1"}));
  EXPECT_FALSE(f.id(L"Layout1").isNull());
  EXPECT_ZA_ERROR(f.db->createLayout(L"Bad|Name"), eRenameInvalidLayoutName);
  EXPECT_ZA_ERROR(f.manager->isVpnumClipped(f.db.get(), 1), eNotImplementedYet);
}
// Catches a layout name rule that lets a character through which the
// layout tabs and plot file names cannot take, or refuses ordinary text.
TEST(ZaDbLayoutManager, ValidLayoutNames) {
  for (const wchar_t* bad : {L"a<b", L"a>b", L"a/b", L"a\\b", L"a\"b", L"a:b", L"a;b", L"a?b", L"a*b", L"a|b",
                             L"a,b", L"a=b", L"a`b"}) {
    SCOPED_TRACE(std::wstring(bad));
    EXPECT_FALSE(ZaDbLayoutImpl::isValidLayoutName(bad, nullptr));
  }
  for (const wchar_t* good : {L"Layout1", L"Sheet A-1 (rev. 2)", L"Plan_\u00c9tage", L"#1 & 2"})
    EXPECT_TRUE(ZaDbLayoutImpl::isValidLayoutName(good, nullptr));
}


// A rename is told, recorded, undone and redone; a refused one is told as
// aborted and thrown again.
TEST(ZaDbLayoutManager, RenameWithUndoAndRefusal) {
  ManagerFixture f;
  const ZaDbObjectId layout = f.id(L"Layout1");
  f.db->startUndoRecord();
  f.manager->renameLayout(f.db.get(), L"Layout1", L"Sheet");
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeRenamed:Layout1>Sheet", "renamed:Layout1>Sheet"}));
  EXPECT_EQ(f.id(L"Sheet"), layout);
  f.db->undo();
  EXPECT_EQ(f.id(L"Layout1"), layout);
  EXPECT_TRUE(f.id(L"Sheet").isNull());
  f.db->redo();
  EXPECT_EQ(f.id(L"Sheet"), layout);
  f.reactor.log.clear();
  EXPECT_ZA_ERROR(f.db->renameLayout(L"Sheet", L"Model"), eRenameLayoutAlreadyExists);
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeRenamed:Sheet>Model", "abortRename:Sheet>Model"}));
}

// Copies inside the drawing and into another one; a null layout copies
// nothing and tells nothing.
TEST(ZaDbLayoutManager, CloneLayoutInsideAndAcross) {
  ManagerFixture f;
  EXPECT_TRUE(f.manager->cloneLayout(f.db.get(), nullptr, L"X").isNull());
  EXPECT_TRUE(f.reactor.log.empty());
  ZaSmartPtr<ZaDbLayout> source = ZaDbLayout::cast(f.id(L"Layout1").safeOpenObject().get());
  const ZaDbObjectId copy = f.manager->cloneLayout(f.db.get(), source.get(), L"Copy", 3);
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(f.id(L"Copy"), copy);
  EXPECT_EQ(f.tab(L"Copy"), 3);
  EXPECT_NE(f.blockOf(L"Copy"), f.blockOf(L"Layout1"));
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeCopied:Layout1", "copied:Layout1>Copy"}));

  ZaSmartPtr<ZaDbDatabase> other = f.rt.host.createDatabase(true, ZaDb::kEnglish);
  f.reactor.log.clear();
  const ZaDbObjectId across = f.manager->cloneLayout(other.get(), source.get(), L"Across", 0);
  ASSERT_FALSE(across.isNull());
  EXPECT_EQ(other->findLayoutNamed(L"Across"), across);
  ZaSmartPtr<ZaDbLayout> copied = ZaDbLayout::cast(across.safeOpenObject().get());
  const ZaDbObjectId block = copied->getBlockTableRecordId();
  EXPECT_EQ(block.database(), other.get());
  EXPECT_EQ(ZaDbBlockTableRecord::cast(block.safeOpenObject().get())->getLayoutId(), across);
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeCopied:Layout1", "copied:Layout1>Across"}));
}

// The copy's tab order: 0 keeps the cloned one, a negative one is still
// given by the reactor. A copy whose clone fails is told as aborted and
// gives a null id without an error.
TEST(ZaDbLayoutManager, CloneLayoutTabOrdersAndFailure) {
  struct Failing : ZaRxEventReactor {
    void beginDeepCloneXlation(ZaDbIdMapping&) override { throw ZaError(eInvalidInput); }
  };
  ManagerFixture f;
  ZaSmartPtr<ZaDbLayout> source = ZaDbLayout::cast(f.id(L"Layout1").safeOpenObject().get());
  const int sourceTab = source->getTabOrder();
  EXPECT_EQ(f.tab(L"Layout1"), sourceTab);
  ASSERT_FALSE(f.manager->cloneLayout(f.db.get(), source.get(), L"Kept", 0).isNull());
  EXPECT_EQ(f.tab(L"Kept"), sourceTab);
  ASSERT_FALSE(f.manager->cloneLayout(f.db.get(), source.get(), L"Negative", -2).isNull());
  EXPECT_EQ(f.tab(L"Negative"), -2);
  ZaStaticRxObject<Failing> failing;
  zarxEvent()->addReactor(&failing);
  f.reactor.log.clear();
  EXPECT_TRUE(f.manager->cloneLayout(f.db.get(), source.get(), L"Lost", 4).isNull());
  zarxEvent()->removeReactor(&failing);
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"toBeCopied:Layout1", "abortCopied:Layout1"}));
  EXPECT_TRUE(f.id(L"Lost").isNull());
}

// A reactor added twice is kept once; one that removes itself during a
// notice is not told again, and later reactors of the same notice still are.
TEST(ZaDbLayoutManager, ReactorListDuringNotices) {
  struct SelfRemover : ZaDbLayoutManagerReactor {
    ZaDbLayoutManager* manager = nullptr;
    int calls = 0;
    void layoutCreated(const ZaString&, const ZaDbObjectId&) override {
      ++calls;
      manager->removeReactor(this);
    }
  };
  ManagerFixture f;
  ZaStaticRxObject<SelfRemover> remover;
  remover.manager = f.manager.get();
  f.manager->removeReactor(&f.reactor);
  f.manager->addReactor(&remover);
  f.manager->addReactor(&remover);
  f.manager->addReactor(&f.reactor);
  f.db->createLayout(L"A");
  f.db->createLayout(L"B");
  EXPECT_EQ(remover.calls, 1);
  EXPECT_EQ(f.reactor.log, (std::vector<std::string>{"created:A", "created:B"}));
  EXPECT_TRUE(f.manager->getNonRectVPIdFromClipId(ZaDbObjectId()).isNull());
}


// A VX table of a blank first record and three records for the viewports
// a, b, c; `links` gives each record's previous-active record by index.
struct VxFixture : ManagerFixture {
  std::vector<ZaDbObjectId> records, viewports;
  explicit VxFixture(const int (&links)[3]) {
    auto table = ZaDbSymbolTable::cast(
        ZaDbDatabaseImpl::getImpl(db.get())->dbIds().vxTable.safeOpenObject(ZaDb::kForWrite).get());
    for (int i = 0; i < 4; ++i) {
      auto record = ZaDbVXTableRecord::createObject();
      record->setName(ZaString(L"vx") + ZaString(std::to_wstring(i).c_str()));
      records.push_back(table->add(record.get()));
    }
    for (int i = 0; i < 3; ++i) viewports.push_back(id(i == 0 ? L"Model" : L"Layout1"));
    viewports[2] = f_block();
    for (int i = 0; i < 3; ++i) {
      auto record = ZaDbVXTableRecord::cast(records[i + 1].safeOpenObject(ZaDb::kForWrite).get());
      record->setViewportEntityId(viewports[i]);
      record->setPrevActiveRecordId(records[links[i] + 1]);
    }
  }
  ZaDbObjectId f_block() { return db->paperSpaceId(); }
};


// The activity chain runs from the head record along the previous-active
// links and ends at a record linked to itself, the unreached viewports
// after it; a chain that loops leaves the lists invalid.
TEST(ZaDbLayoutVxLists, ActivityChainFromHeadRecord) {
  {
    const int links[3] = {0, 1, 0};  // c -> a -> a
    VxFixture f(links);
    ZaDbLayoutImpl impl;
    impl.buildListsFromVXTAB(f.db.get(), f.records[3]);
    EXPECT_EQ(impl.m_viewports, f.viewports);
    EXPECT_EQ(impl.m_activity, (std::vector<ZaDbObjectId>{f.viewports[2], f.viewports[0], f.viewports[1]}));
    impl.buildListsFromVXTAB(f.db.get(), ZaDbObjectId());
    EXPECT_EQ(impl.m_activity, f.viewports);
  }
  {
    const int links[3] = {2, 1, 0};  // c -> a -> c -> ...
    VxFixture f(links);
    ZaDbLayoutImpl impl;
    impl.buildListsFromVXTAB(f.db.get(), f.records[3]);
    EXPECT_TRUE(impl.m_viewports.empty());
    EXPECT_EQ(impl.m_activity, std::vector<ZaDbObjectId>{ZaDbObjectId()});
  }
}

// Catches an R2000-and-older DWG load that leaves the current paper
// layout's lists to the block (the activity order of the file is lost) or
// does not start the chain at the header's current record, and a rebuild
// for later versions, for DXF or for a layout of another block.
TEST(ZaDbLayoutVxLists, OlderDwgLoadRebuildsTheCurrentPaperLayout) {
  const int links[3] = {0, 1, 0};  // c -> a -> a
  VxFixture f(links);
  ZaDbDatabaseImpl::getImpl(f.db.get())->headerKept().activeVxRecordId = f.records[3];
  const std::vector<ZaDbObjectId> chain{f.viewports[2], f.viewports[0], f.viewports[1]};
  struct Row {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    const wchar_t* layout;
    bool rebuilt;
  };
  const Row rows[] = {{ZaDb::kDwg, ZaDb::kDHL_1015, L"Layout1", true},
                      {ZaDb::kDwg, ZaDb::kDHL_1014, L"Layout1", true},
                      {ZaDb::kDwg, ZaDb::kDHL_1800, L"Layout1", false},
                      {ZaDb::kDxf, ZaDb::kDHL_1015, L"Layout1", false},
                      {ZaDb::kDwg, ZaDb::kDHL_1015, L"Model", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.type) << " " << int(row.version) << " " << row.layout);
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(f.id(row.layout).safeOpenObject(ZaDb::kForWrite).get());
    ZaDbLayoutImpl* impl = ZaDbLayoutImpl::getImpl(layout.get());
    impl->m_viewports.clear();
    impl->m_activity.clear();
    // Objects made in memory count as composed already.
    static_cast<ZaDbStub*>(layout->objectId())->setFlag(ZaDbStub::kStubComposed, false);
    layout->composeForLoad(row.type, row.version, nullptr);
    EXPECT_EQ(impl->m_viewports, row.rebuilt ? f.viewports : std::vector<ZaDbObjectId>());
    EXPECT_EQ(impl->m_activity, row.rebuilt ? chain : std::vector<ZaDbObjectId>());
  }
}


struct AnnoLayerRuntime {
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annoScale;
  ScopedRxClass<ZaDbObjectContextCollection> collection;
  ScopedRxClass<ZaDbObjectContextCollectionIterator> collectionIterator;
  ScopedRxClass<ZaDbAnnotationScaleCollection> scaleCollection;
  ScopedRxClass<ZaDbAnnotationScaleCollectionIterator> scaleIterator;
};

ZaSmartPtr<ZaDbAnnotationScale> annoContext(const ZaString& name, double paper, double drawing) {
  ZaSmartPtr<ZaDbAnnotationScale> c = ZaDbAnnotationScale::createObject();
  c->setName(name);
  c->setPaperUnits(paper);
  c->setDrawingUnits(drawing);
  return c;
}

// A layer bound to the scale list entry `scaleId` through its xrecord.
ZaDbObjectId scaleLayer(ZaDbDatabase* db, const wchar_t* name, const ZaDbObjectId& scaleId) {
  auto table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  auto layer = ZaDbLayerTableRecord::createObject();
  layer->setName(name);
  const ZaDbObjectId id = table->add(layer.get());
  layer->createExtensionDictionary();
  auto dict = ZaDbDictionary::cast(layer->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
  auto rec = ZaDbXrecord::createObject();
  db->addZaDbObject(rec.get(), dict->objectId());
  dict->setAt(ZaDbFileLiterals::kLayerAnnoScaleInfo, rec.get());
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(90), second = ZaResBuf::newRb(340), third = ZaResBuf::newRb(340);
  chain->setInt32(1);
  second->setObjectId(scaleId);
  third->setObjectId(ZaDbObjectId());
  chain->setNext(second.get());
  second->setNext(third.get());
  rec->setFromRbChain(chain.get(), db);
  return id;
}


// Saved for R2000, a viewport at 1:1 freezes the layer of the 7:3 scale,
// not its own scale's layer nor a plain layer; a DXF save of R14 and a
// save of the newest version leave the list alone.
TEST(ZaDbViewportAnnoLayers, FreezesLayersOfOtherScales) {
  ManagerFixture f;
  AnnoLayerRuntime classes;
  zadbInitializeAnnotationScales(f.db.get());
  ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
  f.db->addZaDbObject(vp.get(), f.db->paperSpaceId());
  ASSERT_EQ(vp->setAnnotationScale(annoContext(L"1:1", 1, 1).get()), eOk);
  const ZaDbObjectId own(reinterpret_cast<ZaDbStub*>(vp->annotationScale()->uniqueIdentifier()));
  auto other = annoContext(L"7:3", 7, 3);
  ASSERT_EQ(ZaDbAnnotationScaleCollection::createObject(f.db.get())->addContext(other.get()), eOk);
  const ZaDbObjectId otherId(reinterpret_cast<ZaDbStub*>(other->uniqueIdentifier()));
  ASSERT_NE(own, otherId);
  const ZaDbObjectId ownLayer = scaleLayer(f.db.get(), L"own", own);
  const ZaDbObjectId otherLayer = scaleLayer(f.db.get(), L"other", otherId);
  zaDbFreezeAnnoScaleLayers(vp.get(), ZaDb::kDxf, ZaDb::kDHL_1014);
  zaDbFreezeAnnoScaleLayers(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1027);
  EXPECT_FALSE(vp->isLayerFrozenInViewport(otherLayer));
  zaDbFreezeAnnoScaleLayers(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  zaDbFreezeAnnoScaleLayers(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  ZaDbObjectIdArray frozen;
  vp->getFrozenLayerList(frozen);
  EXPECT_EQ(frozen.length(), 1);
  EXPECT_TRUE(vp->isLayerFrozenInViewport(otherLayer));
  EXPECT_FALSE(vp->isLayerFrozenInViewport(ownLayer));
}

}  // namespace zatest_ZaDbLayoutManagerTest
