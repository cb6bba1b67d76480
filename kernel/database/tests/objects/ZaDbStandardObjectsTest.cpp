// A new database: the handles of its standard dictionaries, the dictionary
// accessors that refresh and create, and a database without contents.
#include <gtest/gtest.h>

#include <tuple>

#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/undo/ZaDbTransactionReactor.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ZaDbStandardObjectsTest {

struct StdRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaSmartPtr<ZaDbDictionary> openDict(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbDictionary::cast(id.safeOpenObject(mode, true).get());
}

// Catches a dictionary made at another handle than a new drawing gives it,
// a handle of the reserved gaps in use, or a plot style name dictionary
// without its default.
TEST(ZaDbStandardObjects, NewDatabaseHandlesAndDictionaries) {
  StdRuntime rt;
  for (ZaDb::MeasurementValue m : {ZaDb::kEnglish, ZaDb::kMetric}) {
    SCOPED_TRACE(int(m));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, m);
    EXPECT_EQ(db->appServices(), &rt.host);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getMEASUREMENT(), m);
    const std::pair<std::uint64_t, ZaDbObjectId> rows[] = {
        {0xC, db->getNamedObjectsDictionaryId()},  {0xD, db->getGroupDictionaryId(false)},
        {0xE, db->getPlotStyleNameDictionaryId(false)}, {0x17, db->getMLStyleDictionaryId(false)},
        {0x19, db->getPlotSettingsDictionaryId(false)}, {0x1A, db->getLayoutDictionaryId(false)},
    };
    for (auto& [handle, id] : rows) EXPECT_EQ(std::uint64_t(id.getHandle()), handle);
    EXPECT_TRUE(db->getZaDbObjectId(ZaDbHandle(4)).isNull());
    EXPECT_TRUE(db->getZaDbObjectId(ZaDbHandle(0x13)).isNull());
    ZaSmartPtr<ZaDbObject> styles = db->getPlotStyleNameDictionaryId(false).safeOpenObject();
    auto* withDefault = static_cast<ZaDbDictionaryWithDefault*>(styles.get());
    EXPECT_EQ(std::uint64_t(withDefault->defaultId().getHandle()), 0xFu);
    EXPECT_EQ(withDefault->getAt(L"Normal"), withDefault->defaultId());
    EXPECT_TRUE(openDict(db->getNamedObjectsDictionaryId())->has(L"ACAD_LAYOUT"));
    // The header's creation time is set; undo recording is on.
    EXPECT_NE(ZaDbDatabaseImpl::getImpl(db.get())->getTDUCREATE().timeStamp().julianDay(), 0u);
    EXPECT_FALSE(ZaDbSystemInternals::getImpl(db.get())->isUndoRecordingDisabled());
  }
  ZaSmartPtr<ZaDbDatabase> empty = rt.host.createDatabase(false);
  EXPECT_TRUE(empty->getNamedObjectsDictionaryId().isNull());
  EXPECT_NE(ZaDbDatabaseImpl::getImpl(empty.get())->getDWGCODEPAGE(), 0);
}

// Erased entries: most dictionaries are made again on request; the style
// dictionaries only when absent; without `create` the found id comes back.
TEST(ZaDbStandardObjects, AccessorsRefreshAndCreate) {
  StdRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId layout = db->getLayoutDictionaryId();
  layout.safeOpenObject(ZaDb::kForWrite)->erase();
  EXPECT_EQ(db->getLayoutDictionaryId(false), layout);
  const ZaDbObjectId fresh = db->getLayoutDictionaryId(true);
  EXPECT_NE(fresh, layout);
  EXPECT_FALSE(fresh.isErased());
  EXPECT_EQ(openDict(db->getNamedObjectsDictionaryId())->getAt(L"ACAD_LAYOUT"), fresh);

  EXPECT_TRUE(db->getTableStyleDictionaryId(false).isNull());
  const ZaDbObjectId tables = db->getTableStyleDictionaryId(true);
  ASSERT_FALSE(tables.isNull());
  tables.safeOpenObject(ZaDb::kForWrite)->erase();
  EXPECT_EQ(db->getTableStyleDictionaryId(true), tables);

  // Without a named-objects dictionary the plot style names answer null.
  ZaSmartPtr<ZaDbDatabase> empty = rt.host.createDatabase(false);
  EXPECT_TRUE(empty->getPlotStyleNameDictionaryId(true).isNull());
  EXPECT_NE(thrownCode([&] { empty->getLayoutDictionaryId(true); }), eOk);
}

// Making the group dictionary is recorded for undo; making the layout
// dictionary is not.
TEST(ZaDbStandardObjects, GroupDictionaryCreationIsUndone) {
  StdRuntime rt;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId nodId = db->getNamedObjectsDictionaryId();
  // The new group dictionary and its entry are undone; the layout
  // dictionary is made without undo.
  const ZaDbObjectId oldGroup = db->getGroupDictionaryId(), oldLayout = db->getLayoutDictionaryId();
  oldGroup.safeOpenObject(ZaDb::kForWrite)->erase();
  oldLayout.safeOpenObject(ZaDb::kForWrite)->erase();
  db->startUndoRecord();
  const ZaDbObjectId layout = db->getLayoutDictionaryId(true);
  const ZaDbObjectId group = db->getGroupDictionaryId(true);
  ASSERT_NE(group, oldGroup);
  db->undo();
  EXPECT_TRUE(group.isErased());
  EXPECT_FALSE(layout.isErased());
  EXPECT_EQ(openDict(nodId)->getAt(L"ACAD_LAYOUT"), layout);
}

// A drawing that lost its named-objects dictionary gets a new one with the
// standard dictionaries when fixing; a report without fixing counts the
// problem and makes nothing.
TEST(ZaDbStandardObjects, RequiredDictionariesAreRepaired) {
  StdRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  EXPECT_EQ(thrownCode([&] { impl->auditDefaultObjects(db.get(), nullptr, true); }), eOk);
  ZaSmartPtr<ZaDbDatabase> bare = rt.host.createDatabase(false);
  EXPECT_EQ(thrownCode([&] { ZaDbDatabaseImpl::getImpl(bare.get())->auditDefaultObjects(bare.get(), nullptr, true); }),
            eMissingSymbolTable);
  impl->dbIds() = ZaDbDatabaseIds();
  ZaAuditInfo audit;
  audit.setFixErrors(false);
  EXPECT_NE(thrownCode([&] { impl->auditDefaultDictionaries(db.get(), &audit, true); }), eOk);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_TRUE(db->getNamedObjectsDictionaryId().isNull());

  impl->auditDefaultDictionaries(db.get(), nullptr, true);
  ZaSmartPtr<ZaDbDictionary> nod = openDict(db->getNamedObjectsDictionaryId());
  for (const wchar_t* key : {L"ACAD_GROUP", L"ACAD_MLINESTYLE", L"ACAD_PLOTSETTINGS", L"ACAD_PLOTSTYLENAME"})
    EXPECT_TRUE(nod->has(key)) << std::wstring(key);
  EXPECT_EQ(db->getGroupDictionaryId(false), nod->getAt(L"ACAD_GROUP"));
}

/// Keeps the value text of every printed problem.
class ValueLog : public ZaAuditInfo {
 public:
  std::vector<std::wstring> values;
  using ZaAuditInfo::printError;
  void printError(const ZaString&, const ZaString& value, const ZaString&, const ZaString&) override {
    values.push_back(value.c_str());
  }
  void printError(const ZaRxObject*, const ZaString& value, const ZaString&, const ZaString&) override {
    values.push_back(value.c_str());
  }
};

// A new drawing passes the symbol-table checks untouched, in both units.
// Erased standard records come back with their report texts; the header
// points at the new text and dimension styles; "Continuous" made by the
// pass says "Solid line".
TEST(ZaDbStandardObjects, RequiredRecordsAreRepaired) {
  StdRuntime rt;
  for (ZaDb::MeasurementValue m : {ZaDb::kEnglish, ZaDb::kMetric}) {
    ZaSmartPtr<ZaDbDatabase> fresh = rt.host.createDatabase(true, m);
    ValueLog clean;
    ZaDbDatabaseImpl::getImpl(fresh.get())->auditDefaultSymbolTables(fresh.get(), &clean, false);
    for (const auto& v : clean.values) ADD_FAILURE() << int(m) << " " << std::string(v.begin(), v.end());
  }
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, ZaDb::kMetric);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  auto table = [&](const ZaDbObjectId& id) { return ZaDbSymbolTable::cast(id.safeOpenObject().get()); };
  const ZaDbObjectId oldStyle = impl->getTEXTSTYLE(), oldDim = impl->getDIMSTYLE();
  for (ZaDbObjectId id : {oldDim, table(db->getViewportTableId())->getAt(L"*Active")})
    id.safeOpenObject(ZaDb::kForWrite)->erase();
  // "Continuous" and the standard text style refuse to be erased; a drawing
  // that lost them anyway is made by marking them erased behind their back.
  for (ZaDbObjectId id : {table(db->getLinetypeTableId())->getAt(L"Continuous"), oldStyle}) {
    ZaSmartPtr<ZaDbObject> standard = id.safeOpenObject(ZaDb::kForWrite);
    EXPECT_EQ(standard->erase(), eCannotBeErasedByCaller);
    ZaDbSystemInternals::getImpl(standard.get())->setErased(true);
  }
  ValueLog log;
  log.setFixErrors(true);
  impl->auditDefaultSymbolTables(db.get(), &log, true);
  EXPECT_EQ(log.values, (std::vector<std::wstring>{L"LineType Continuous missing", L"TextStyle Standard missing",
                                                   L"DimensionStyle Standard missing", L"Viewport *Active missing"}));
  EXPECT_EQ(log.numErrors(), 4);
  EXPECT_EQ(log.numFixes(), 4);
  const ZaDbObjectId continuous = table(db->getLinetypeTableId())->getAt(L"Continuous");
  ZaSmartPtr<ZaDbLinetypeTableRecord> solid = ZaDbLinetypeTableRecord::cast(continuous.safeOpenObject().get());
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->comments(), ZaString(L"Solid line"));
  EXPECT_EQ(impl->dbIds().linetypeContinuous, continuous);
  EXPECT_EQ(impl->getTEXTSTYLE(), table(db->getTextStyleTableId())->getAt(L"Standard"));
  EXPECT_EQ(impl->getDIMSTYLE(), table(db->getDimStyleTableId())->getAt(L"ISO-25"));
  EXPECT_FALSE(table(db->getViewportTableId())->getAt(L"*Active").isNull());
  ValueLog again;
  impl->auditDefaultSymbolTables(db.get(), &again, false);
  EXPECT_TRUE(again.values.empty());

  // A linetype put first (the table swaps it with its first record):
  // "Continuous" at index 1 is reported and fixing moves it first.
  {
    ZaSmartPtr<ZaDbSymbolTable> linetypes =
        ZaDbSymbolTable::cast(db->getLinetypeTableId().safeOpenObject(ZaDb::kForWrite).get());
    for (const wchar_t* name : {L"A1"}) {
      ZaSmartPtr<ZaDbLinetypeTableRecord> record(new ZaDbLinetypeTableRecord, kZaRxObjAttach);
      record->setName(name);
      linetypes->tableImpl()->makeRecordFirst(linetypes->add(record.get()));
    }
  }
  ValueLog moved;
  moved.setFixErrors(true);
  impl->auditDefaultSymbolTables(db.get(), &moved, true);
  EXPECT_EQ(moved.values, std::vector<std::wstring>{L"LineType Continuous has invalid index 1"});
  ValueLog settled;
  impl->auditDefaultSymbolTables(db.get(), &settled, false);
  EXPECT_TRUE(settled.values.empty());
}

// A database reactor can be added twice; one removal leaves one.
TEST(ZaDbStandardObjects, ReactorAddedTwice) {
  StdRuntime rt;
  ZaStaticRxObject<ZaDbDatabaseReactor> reactor;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  impl->addReactor(&reactor);
  impl->addReactor(&reactor);
  impl->removeReactor(&reactor);
  EXPECT_EQ(impl->reactors().length(), 1u);
  impl->removeReactor(&reactor);
  impl->removeReactor(&reactor);
  EXPECT_TRUE(impl->reactors().isEmpty());
}

// Catches a symbol table or standard record made at another handle than a
// new drawing gives it, a standard name not found in other letter case,
// or layer "0" without the "Continuous" linetype.
TEST(ZaDbStandardObjects, StandardTablesAndRecords) {
  StdRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db.get())->dbIds();
  const std::pair<std::uint64_t, ZaDbObjectId> rows[] = {
      {0x1, ids.blockTable},          {0x2, ids.layerTable},          {0x3, ids.textStyleTable},
      {0x5, ids.linetypeTable},       {0x9, ids.regAppTable},         {0x10, db->layerIdOf(L"0")},
      {0x12, db->regAppIdOf(L"acad")}, {0x14, db->linetypeIdOf(L"BYBLOCK")},
      {0x15, db->linetypeIdOf(L"bylayer")}, {0x16, db->linetypeIdOf(L"CONTINUOUS")},
      {0x1B, db->blockIdOf(L"*PAPER_SPACE")}, {0x1F, db->blockIdOf(L"*model_space")},
      {0xA, ids.dimStyleTable},       {0x27, db->dimStyleIdOf(L"STANDARD")},
  };
  for (auto& [handle, id] : rows) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(std::uint64_t(id.getHandle()), handle);
  }
  EXPECT_EQ(db->modelSpaceId(), db->blockIdOf(L"*Model_Space"));
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getDIMSTYLE(), db->dimStyleIdOf(L"Standard"));
  auto viewports = ZaDbViewportTable::cast(ids.viewportTable.safeOpenObject().get());
  EXPECT_EQ(std::uint64_t(ids.viewportTable.getHandle()), 0x8u);
  EXPECT_TRUE(viewports->has(L"*ACTIVE"));
  viewports.release();
  EXPECT_EQ(db->paperSpaceId(), db->blockIdOf(L"*Paper_Space"));
  auto styles = ZaDbTextStyleTable::cast(ids.textStyleTable.safeOpenObject().get());
  EXPECT_EQ(std::uint64_t(styles->getAt(L"STANDARD").getHandle()), 0x11u);
  styles.release();
  EXPECT_EQ(db->symbolNameOf(db->layerIdOf(L"0")), ZaString(L"0"));
  auto zero = ZaDbLayerTableRecord::cast(db->layerIdOf(L"0").safeOpenObject().get());
  EXPECT_EQ(zero->linetypeObjectId(), ids.linetypeContinuous);
  zero.release();
  const ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  EXPECT_EQ(impl->getCLAYER(), db->layerIdOf(L"0"));
  EXPECT_EQ(impl->getCELTYPE(), ids.linetypeByLayer);
  EXPECT_EQ(std::uint64_t(impl->getTEXTSTYLE().getHandle()), 0x11u);
  // A new application gets the next handle and is found again.
  const ZaDbObjectId app = db->addRegApp(L"MyApp");
  EXPECT_EQ(db->addRegApp(L"MYAPP"), app);
  EXPECT_EQ(db->regAppIdOf(L"myapp"), app);
}

// The default dimension style at 27 is "ISO-25" in a metric drawing,
// "Standard" in an imperial one; the second layout's block "*Paper_Space0"
// comes at 23, after the model-space block, in either.
TEST(ZaDbStandardObjects, DimensionStyleAndSecondPaperSpaceByUnits) {
  StdRuntime rt;
  // The second paper block is made while the block markers are registered.
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  for (const auto& [measurement, name, other] :
       {std::tuple{ZaDb::kMetric, L"ISO-25", L"Standard"}, std::tuple{ZaDb::kEnglish, L"Standard", L"ISO-25"}}) {
    SCOPED_TRACE(int(measurement));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, measurement);
    const ZaDbObjectId style = db->dimStyleIdOf(name);
    EXPECT_EQ(std::uint64_t(style.getHandle()), 0x27u);
    EXPECT_TRUE(db->dimStyleIdOf(other).isNull());
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getDIMSTYLE(), style);
    EXPECT_EQ(std::uint64_t(db->blockIdOf(L"*Paper_Space0").getHandle()), 0x23u);
    // Each space block has its begin and end markers right after it, on
    // layer "0", as the files of new drawings carry them.
    const struct {
      const wchar_t* block;
      std::uint64_t begin, end;
    } frames[] = {{L"*Paper_Space", 0x1C, 0x1D}, {L"*Model_Space", 0x20, 0x21}, {L"*Paper_Space0", 0x24, 0x25}};
    for (const auto& frame : frames) {
      SCOPED_TRACE(frame.begin);
      ZaSmartPtr<ZaDbBlockTableRecord> block =
          ZaDbBlockTableRecord::cast(db->blockIdOf(frame.block).safeOpenObject().get());
      EXPECT_EQ(std::uint64_t(block->blockBeginId().getHandle()), frame.begin);
      EXPECT_EQ(std::uint64_t(block->blockEndId().getHandle()), frame.end);
      ZaSmartPtr<ZaDbEntity> marker = ZaDbEntity::cast(block->blockBeginId().safeOpenObject().get());
      EXPECT_EQ(marker->ownerId(), block->objectId());
      EXPECT_EQ(marker->layerId(), db->layerIdOf(L"0"));
    }
  }
}

// Catches an audit that leaves a drawing without layer "0" or puts it back
// behind the other layers.
TEST(ZaDbStandardObjects, AuditRestoresLayerZero) {
  StdRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  {
    // Layer "0" refuses to be erased; a drawing that lost it anyway is made
    // by marking it erased behind the record's back.
    ZaSmartPtr<ZaDbObject> zero = db->layerIdOf(L"0").safeOpenObject(ZaDb::kForWrite);
    EXPECT_EQ(zero->erase(true), eCannotBeErasedByCaller);
    ZaDbSystemInternals::getImpl(zero.get())->setErased(true);
  }
  ASSERT_TRUE(db->layerIdOf(L"0").isNull());
  ZaAuditInfo audit;
  audit.setFixErrors(true);
  impl->auditDefaultObjects(db.get(), &audit, true);
  const ZaDbObjectId zero = db->layerIdOf(L"0");
  ASSERT_FALSE(zero.isNull());
  EXPECT_GE(audit.numErrors(), 1);
  auto layers = ZaDbLayerTable::cast(impl->dbIds().layerTable.safeOpenObject().get());
  EXPECT_EQ(layers->newIterator()->getRecordId(), zero);
}
}  // namespace zatest_ZaDbStandardObjectsTest
