// What layer, linetype and application records of a drawing guard and
// give: erase and rename rules of the standard records, the layer's colour
// checks, its references with the drawing's defaults, its transparency and
// description in extended data, and the application record's own byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLinetypeTable.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbRecordRulesTest {
struct RulesRuntime : DrawingRuntimeClasses {
  ScopedRxClass<ZaFlatFiler> flatFiler;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

struct RulesFixture {
  RulesRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());

  template <class R>
  ZaSmartPtr<R> add(const ZaDbObjectId& tableId, const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<R> rec = R::createObject();
    rec->setName(name);
    table->add(rec.get());
    return rec;
  }
  ZaSmartPtr<ZaDbObject> open(const ZaDbObjectId& id) { return id.safeOpenObject(ZaDb::kForWrite); }
};

// The drawing's standard and current records refuse erasing and stay; other
// records of their tables erase.
TEST(ZaDbRecordRules, StandardAndCurrentRecordsStay) {
  RulesFixture f;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Walls");
  ZaSmartPtr<ZaDbLinetypeTableRecord> dashed = f.add<ZaDbLinetypeTableRecord>(f.db->getLinetypeTableId(), L"Dashed");
  ZaSmartPtr<ZaDbRegAppTableRecord> app = f.add<ZaDbRegAppTableRecord>(f.db->getRegAppTableId(), L"MYAPP");
  ZaSmartPtr<ZaDbLayerTableRecord> current = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Current");
  ZaSmartPtr<ZaDbLinetypeTableRecord> currentLt =
      f.add<ZaDbLinetypeTableRecord>(f.db->getLinetypeTableId(), L"Center");
  f.impl->setCLAYER(current->objectId());
  f.impl->setCELTYPE(currentLt->objectId());
  const ZaDbDatabaseIds& ids = f.impl->dbIds();
  const ZaDbObjectId refused[] = {f.db->layerIdOf(L"0"), current->objectId(), ids.linetypeContinuous,
                                  ids.linetypeByLayer, ids.linetypeByBlock, currentLt->objectId(),
                                  f.db->getRegAppZevuId()};
  for (const ZaDbObjectId& id : refused) {
    SCOPED_TRACE(tableRow(refused, id));
    ZaSmartPtr<ZaDbObject> object = f.open(id);
    EXPECT_EQ(object->erase(), eCannotBeErasedByCaller);
    EXPECT_FALSE(object->isErased());
  }
  EXPECT_EQ(layer->erase(), eOk);
  EXPECT_EQ(dashed->erase(), eOk);
  EXPECT_EQ(app->erase(), eOk);
}

// Layer "0" and the standard linetypes keep their names (a change of
// letter case only passes); other records rename.
TEST(ZaDbRecordRules, StandardNamesStay) {
  RulesFixture f;
  const ZaDbDatabaseIds& ids = f.impl->dbIds();
  ZaSmartPtr<ZaDbLayerTableRecord> zero = ZaDbLayerTableRecord::cast(f.open(f.db->layerIdOf(L"0")).get());
  EXPECT_ZA_ERROR(zero->setName(L"Zero"), eInvalidInput);
  EXPECT_ZA_ERROR(zero->setIsHidden(true), eInvalidInput);
  EXPECT_EQ(zero->getName(), ZaString(L"0"));
  struct Row {
    ZaDbObjectId id;
    const wchar_t* caseOnly;
  };
  const Row cases[] = {{ids.linetypeContinuous, L"CONTINUOUS"}, {ids.linetypeByLayer, L"BYLAYER"},
                       {ids.linetypeByBlock, L"byblock"}};
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaSmartPtr<ZaDbSymbolTableRecord> rec = ZaDbSymbolTableRecord::cast(f.open(c.id).get());
    EXPECT_ZA_ERROR(rec->setName(L"Solid"), eInvalidInput);
    rec->setName(c.caseOnly);
    EXPECT_EQ(rec->getName(), ZaString(c.caseOnly));
  }
  ZaSmartPtr<ZaDbLayerTableRecord> walls = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Walls");
  walls->setName(L"Doors");
  EXPECT_EQ(walls->getName(), ZaString(L"Doors"));
}

// Colours a layer may have, by method and index, through both setters.
TEST(ZaDbRecordRules, LayerColours) {
  RulesFixture f;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Walls");
  for (int index : {0, 256, -1}) {
    SCOPED_TRACE(index);
    EXPECT_ZA_ERROR(layer->setColorIndex(std::int16_t(index)), eInvalidInput);
  }
  layer->setColorIndex(255);
  EXPECT_EQ(layer->colorIndex(), 255);
  // Colour words: method in the top byte.
  struct Row {
    std::uint32_t word;
    bool refused;
  };
  const Row cases[] = {{0xC0000000u, true},  {0xC1000000u, true},  {0xC4000003u, true},  {0xC7000003u, true},
                       {0xC3000000u, true},  {0xC30000FFu, false}, {0xC2FF8000u, false}, {0xC5000007u, false},
                       {0xC8000000u, false}};
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaCmColor color;
    color.setColor(c.word);
    if (c.refused) {
      EXPECT_ZA_ERROR(layer->setColor(color), eInvalidInput);
      EXPECT_ZA_ERROR(layer->setColor(color, ZaDbObjectId()), eInvalidInput);
    } else {
      layer->setColor(color);
      EXPECT_EQ(layer->color().color(), color.color());
    }
  }
  layer->setColorIndex(5);
  layer->setIsOff(true);
  EXPECT_EQ(layer->layerImpl()->getLayerColorIndex(true), -5);
  EXPECT_EQ(layer->layerImpl()->getLayerColorIndex(false), 5);
}

// A new layer of a drawing reads Continuous and the plot style dictionary's
// default entry, is in use, and stores what it read; set ids stay.
TEST(ZaDbRecordRules, LayerReferencesAndDefaults) {
  RulesFixture f;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Walls");
  ZaDbLayerTableRecordImpl* impl = layer->layerImpl();
  EXPECT_TRUE(layer->isInUse());
  impl->setInUse(false);
  EXPECT_FALSE(layer->isInUse());
  EXPECT_EQ(layer->linetypeObjectId(), f.impl->dbIds().linetypeContinuous);
  EXPECT_EQ(impl->m_linetypeId, f.impl->dbIds().linetypeContinuous);
  ZaSmartPtr<ZaDbObject> styles = f.db->getPlotStyleNameDictionaryId(false).openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionaryWithDefault> dict = ZaDbDictionaryWithDefault::cast(styles.get());
  if (dict) {
    EXPECT_EQ(layer->plotStyleNameId(), dict->defaultId());
  }
  const ZaDbObjectId dashed = f.add<ZaDbLinetypeTableRecord>(f.db->getLinetypeTableId(), L"Dashed")->objectId();
  layer->setLinetypeObjectId(dashed);
  layer->setMaterialId(dashed);
  EXPECT_EQ(layer->linetypeObjectId(), dashed);
  EXPECT_EQ(layer->materialId(), dashed);
  // Outside a drawing nothing is filled in.
  ZaSmartPtr<ZaDbLayerTableRecord> loose = ZaDbLayerTableRecord::createObject();
  EXPECT_TRUE(loose->linetypeObjectId().isNull());
  EXPECT_TRUE(loose->materialId().isNull());
  EXPECT_TRUE(loose->plotStyleNameId().isNull());
  // Given a linetype, a loose layer belongs to the linetype's drawing, and
  // that drawing's table still takes it; a layer already in a drawing
  // keeps its own.
  loose->setLinetypeObjectId(dashed);
  EXPECT_EQ(loose->database(), f.db.get());
  loose->setName(L"Loose");
  ZaSmartPtr<ZaDbSymbolTable> layers =
      ZaDbSymbolTable::cast(f.db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  EXPECT_FALSE(layers->add(loose.get()).isNull());
  EXPECT_EQ(loose->linetypeObjectId(), dashed);
  ZaSmartPtr<ZaDbDatabase> other(new ZaDbDatabase, kZaRxObjAttach);
  layer->setLinetypeObjectId(other->addZaDbObject(ZaDbLinetypeTableRecord::createObject().get()));
  EXPECT_EQ(layer->database(), f.db.get());
}

/// The layer's data of `app` after the application item: code and text or
/// number of each item.
std::vector<std::wstring> appData(const ZaDbObject* object, const wchar_t* app) {
  std::vector<std::wstring> out;
  ZaSmartPtr<ZaResBuf> rb = object->xData(app);
  for (rb = rb ? rb->next() : rb; rb; rb = rb->next())
    out.push_back(std::to_wstring(rb->restype()) + L" " +
                  (rb->restype() == 1071 ? std::to_wstring(rb->getInt32()) : std::wstring(rb->getString().c_str())));
  return out;
}

// Transparency and description live in extended data; the cached
// transparency follows the data that is set.
TEST(ZaDbRecordRules, LayerTransparencyAndDescription) {
  RulesFixture f;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Glass");
  EXPECT_TRUE(layer->transparency().isByLayer());
  ZaCmTransparency half(0.5);
  EXPECT_EQ(layer->setTransparency(half), eOk);
  EXPECT_EQ(layer->transparency(), half);
  EXPECT_EQ(appData(layer.get(), L"AcCmTransparency"),
            (std::vector<std::wstring>{L"1071 " + std::to_wstring(std::int32_t(half.serializeOut()))}));
  // Data set from outside replaces what the cache held.
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(L"AcCmTransparency");
  chain->setNext(ZaResBuf::newRb(1071).get())->setInt32(std::int32_t(ZaCmTransparency(0.25).serializeOut()));
  layer->setXData(chain.get());
  EXPECT_EQ(layer->transparency(), ZaCmTransparency(0.25));

  EXPECT_TRUE(layer->description().isEmpty());
  layer->setDescription(L"Curtain walls");
  EXPECT_EQ(layer->description(), ZaString(L"Curtain walls"));
  EXPECT_EQ(appData(layer.get(), L"AcAecLayerStandard"), (std::vector<std::wstring>{L"1000 ", L"1000 Curtain walls"}));

  ZaSmartPtr<ZaDbLayerTableRecord> loose = ZaDbLayerTableRecord::createObject();
  EXPECT_EQ(loose->setTransparency(half), eNoDatabase);
  EXPECT_FALSE(loose->hasXData(L"AcCmTransparency"));
  EXPECT_ZA_ERROR(loose->setDescription(L"x"), eNoDatabase);
}

// The application record's byte: DXF group 71 (low 8 bits) read, not
// written; every DWG filer keeps it. Missing groups 2 and 70 are errors.
TEST(ZaDbRecordRules, RegAppByteAndDxfGroups) {
  RulesRuntime rt;
  ZaSmartPtr<ZaDbRegAppTableRecord> app = ZaDbRegAppTableRecord::createObject();
  app->setName(L"MYAPP");
  TestController ctrl;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(app->dxfOutFields(&out), eOk);
  ASSERT_EQ(out.codes(), (std::vector<int>{100, 100, 2, 70}));
  struct Row {
    std::vector<int> drop;
    bool with71;
    ZaResult result;
    int extra;
  };
  const Row cases[] = {{{}, false, eOk, 0}, {{}, true, eOk, 44}, {{2}, false, eInvalidSymbolTableName, 0},
                       {{70}, false, eInvalidSymTableFlag, 0}, {{2, 70}, false, eInvalidSymbolTableName, 0}};
  for (const Row& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    TestDxfFiler in;
    in.ctrl = &ctrl;
    for (const auto& item : out.items)
      if (std::find(c.drop.begin(), c.drop.end(), item->restype()) == c.drop.end()) in.items.push_back(item);
    if (c.with71) in.wrInt16(71, 300);
    ZaSmartPtr<ZaDbRegAppTableRecord> back = ZaDbRegAppTableRecord::createObject();
    EXPECT_EQ(back->dxfInFields(&in), c.result);
    EXPECT_EQ(back->regAppImpl()->m_extraByte, c.extra);
  }
  app->regAppImpl()->m_extraByte = 44;
  TestDxfFiler again;
  again.ctrl = &ctrl;
  ASSERT_EQ(app->dxfOutFields(&again), eOk);
  EXPECT_EQ(again.codes(), (std::vector<int>{100, 100, 2, 70}));
  auto filer = zadbCreateCopyFiler(nullptr);
  ASSERT_EQ(app->dwgOutFields(filer.get()), eOk);
  filer->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbRegAppTableRecord> copy = ZaDbRegAppTableRecord::createObject();
  ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(copy->regAppImpl()->m_extraByte, 44);
  EXPECT_EQ(copy->getName(), ZaString(L"MYAPP"));
}

// A DXF file's record count: erased records never, records dependent on an
// external reference only when kept.
TEST(ZaDbRecordRules, RecordsADxfFileGets) {
  RulesFixture f;
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(f.open(f.db->getLayerTableId()).get());
  const int before = layers->getOwnRecordsNumber(false);
  ZaSmartPtr<ZaDbLayerTableRecord> dependent = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"X|Walls");
  dependent->setXrefBlockId(f.db->modelSpaceId());
  ZaSmartPtr<ZaDbLayerTableRecord> gone = f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Gone");
  ASSERT_EQ(gone->erase(), eOk);
  f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Kept");
  dependent = nullptr;
  gone = nullptr;
  EXPECT_EQ(layers->getOwnRecordsNumber(false), before + 1);
  EXPECT_EQ(layers->getOwnRecordsNumber(true), before + 2);
}

// A range loop over a table's records visits the live ones in insertion
// order; begin iterators of one view share its position, and the end
// stays the end.
TEST(ZaDbRecordRules, RecordsInARangeLoop) {
  RulesFixture f;
  f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"A");
  ASSERT_EQ(f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"Gone")->erase(), eOk);
  f.add<ZaDbLayerTableRecord>(f.db->getLayerTableId(), L"B");
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(f.open(f.db->getLayerTableId()).get());
  std::vector<std::wstring> walked, expected;
  for (ZaSmartPtr<ZaDbSymbolTableRecord> record : layers->records()) walked.push_back(record->getName().c_str());
  for (auto it = layers->newIterator(); !it->done(); it->step())
    expected.push_back(it->getRecord()->getName().c_str());
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(walked.back(), L"B");
  EXPECT_EQ(std::count(walked.begin(), walked.end(), L"Gone"), 0);

  ZaDbRecordCollectionView view = layers->records();
  ZaDbRecordCollectionView::Iterator first = view.begin(), second = view.begin();
  ++first;
  EXPECT_EQ((*second)->getName(), (*first)->getName());
  ZaDbRecordCollectionView::Iterator end = view.end();
  ++end;
  EXPECT_TRUE(end == view.end());
  // An iterator that is done at once is the end.
  ZaSmartPtr<ZaDbSymbolTableIterator> done = layers->newIterator(false, true);
  while (!done->done()) done->step(false, true);
  EXPECT_TRUE(ZaDbRecordCollectionView(done).begin() == ZaDbRecordCollectionView(done).end());
}

/// Each printed problem as "value | validation | default".
class RulesAuditLog : public ZaAuditInfo {
 public:
  std::vector<std::wstring> rows;
  void printError(const ZaString&, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    rows.push_back(std::wstring(value.c_str()) + L" | " + validation.c_str() + L" | " + fix.c_str());
  }
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& fix) override {
    printError(ZaString(), value, validation, fix);
  }
};

// "ACAD" must be the first application: moved there from item 3, and made
// (at the end, then moved) when a drawing lost it.
TEST(ZaDbRecordRules, AcadIsTheFirstApplication) {
  RulesFixture f;
  ZaDbObjectId third;
  for (const wchar_t* name : {L"A", L"B", L"C"})
    third = f.add<ZaDbRegAppTableRecord>(f.db->getRegAppTableId(), name)->objectId();
  ZaSmartPtr<ZaDbSymbolTable> apps = ZaDbSymbolTable::cast(f.open(f.db->getRegAppTableId()).get());
  apps->tableImpl()->makeRecordFirst(third);
  apps = nullptr;
  auto firstName = [&] {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(f.db->getRegAppTableId().safeOpenObject().get());
    return std::wstring(table->newIterator()->getRecord()->getName().c_str());
  };
  EXPECT_EQ(firstName(), L"C");
  RulesAuditLog log;
  log.setFixErrors(true);
  f.impl->auditDefaultSymbolTables(f.db.get(), &log, true);
  EXPECT_EQ(log.rows, (std::vector<std::wstring>{L"RegApp ACAD has invalid index 3 | Not 0 | Set to 0"}));
  EXPECT_EQ(firstName(), L"ACAD");

  {
    ZaSmartPtr<ZaDbObject> acad = f.open(f.db->getRegAppZevuId());
    ZaDbSystemInternals::getImpl(acad.get())->setErased(true);
  }
  RulesAuditLog lost;
  lost.setFixErrors(true);
  f.impl->auditDefaultSymbolTables(f.db.get(), &lost, true);
  ASSERT_EQ(lost.rows.size(), 2u);
  EXPECT_EQ(lost.rows[0], L"RegApp ACAD missing | Invalid | Created");
  EXPECT_EQ(lost.rows[1].rfind(L"RegApp ACAD has invalid index ", 0), 0u);
  EXPECT_EQ(lost.numFixes(), 2);
  EXPECT_EQ(firstName(), L"ACAD");
}
}  // namespace zatest_ZaDbRecordRulesTest
