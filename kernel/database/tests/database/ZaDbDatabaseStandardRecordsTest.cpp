// The standard records a database hands out: each getter against the
// record of its name, the caches once their record is erased, and the
// layers made on request without undo.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbUtils.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbDatabaseStandardRecordsTest {
using namespace zatest_sysvar_support;

struct RecordsRuntime : SysVarRuntime {
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
};

ZaString nameOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.safeOpenObject().get());
  return record ? record->getName() : ZaString();
}

}  // namespace zatest_ZaDbDatabaseStandardRecordsTest
namespace zatest_ZaDbDatabaseStandardRecordsTest {

// Catches a getter that answers another record than its name's, or a slot
// getter that reads the ordinary list.
TEST(ZaDbDatabaseStandardRecords, GettersNameTheirRecords) {
  RecordsRuntime rt;
  ZaDbDatabase* db = rt.db.get();
  const struct {
    const char* getter;
    ZaDbObjectId id;
    const wchar_t* name;
  } rows[] = {
      {"getLayerZeroId", db->getLayerZeroId(), L"0"},
      {"getRegAppZevuId", db->getRegAppZevuId(), L"ACAD"},
      {"getLinetypeContinuousId", db->getLinetypeContinuousId(), L"Continuous"},
      {"getLinetypeByLayerId", db->getLinetypeByLayerId(), L"ByLayer"},
      {"getLinetypeByBlockId", db->getLinetypeByBlockId(), L"ByBlock"},
      {"getTextStyleStandardId", db->getTextStyleStandardId(), L"Standard"},
      {"getModelSpaceId", db->getModelSpaceId(), L"*Model_Space"},
      {"getPaperSpaceId", db->getPaperSpaceId(), L"*Paper_Space"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.getter);
    ASSERT_FALSE(row.id.isNull());
    EXPECT_EQ(nameOf(row.id), ZaString(row.name));
  }
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db)->getLOFTNORMALS(), ZaDb::kLoftSmooth);
}

// An erased layer "0" is looked up again (null while none lives); a new
// one is found after it.
TEST(ZaDbDatabaseStandardRecords, ErasedLayerZeroIsLookedUpAgain) {
  RecordsRuntime rt;
  const ZaDbObjectId zero = rt.db->getLayerZeroId();
  zaTestLoseStandardRecord(zero);
  EXPECT_TRUE(rt.db->getLayerZeroId().isNull());
  ZaSmartPtr<ZaDbSymbolTable> layers =
      ZaDbSymbolTable::cast(rt.db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> again(new ZaDbLayerTableRecord, kZaRxObjAttach);
  again->setName(L"0");
  const ZaDbObjectId added = layers->add(again.get());
  layers = ZaSmartPtr<ZaDbSymbolTable>();
  EXPECT_EQ(rt.db->getLayerZeroId(), added);
}

// "Defpoints" and the drawing's own layers are made only when asked, and
// not undone; a kind of no layer is refused.
TEST(ZaDbDatabaseStandardRecords, LayersMadeOnRequestWithoutUndo) {
  RecordsRuntime rt;
  EXPECT_TRUE(rt.db->getLayerDefpointsId(false).isNull());
  EXPECT_TRUE(rt.db->layerIdOf(L"Defpoints").isNull());
  rt.db->startUndoRecord();
  const ZaDbObjectId defpoints = rt.db->getLayerDefpointsId(true);
  const ZaDbObjectId lights = rt.db->getLayerZodeId(ZaDb::kLayerZodeSystemLights, true);
  const ZaDbObjectId constraints = rt.db->getLayerZodeId(ZaDb::kLayerZodeConstraints, true);
  EXPECT_EQ(nameOf(defpoints), ZaString(L"Defpoints"));
  EXPECT_EQ(nameOf(lights), ZaString(L"*ADSK_SYSTEM_LIGHTS"));
  EXPECT_EQ(nameOf(constraints), ZaString(L"*ADSK_CONSTRAINTS"));
  EXPECT_EQ(rt.db->getLayerDefpointsId(false), defpoints);
  EXPECT_EQ(rt.db->getLayerZodeId(ZaDb::kLayerZodeConstraints, true), constraints);
  rt.db->undo();
  for (const ZaDbObjectId& id : {defpoints, lights, constraints}) EXPECT_FALSE(id.isErased());
  EXPECT_EQ(thrownCode([&] { rt.db->getLayerZodeId(ZaDb::LayerZodeType(2), true); }), eInvalidInput);
}

// The section manager is what the named-objects dictionary holds under its
// key; nothing is made when it holds none.
TEST(ZaDbDatabaseStandardRecords, SectionManagerIsOnlyFound) {
  RecordsRuntime rt;
  EXPECT_TRUE(rt.db->getSectionManager().isNull());
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(rt.db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
  EXPECT_TRUE(nod->getAt(L"ACAD_SECTION_MANAGER").isNull());
  ZaSmartPtr<ZaDbDictionary> manager(new ZaDbDictionary, kZaRxObjAttach);
  rt.db->addZaDbObject(manager.get());
  const ZaDbObjectId id = nod->setAt(L"ACAD_SECTION_MANAGER", manager.get());
  nod = ZaSmartPtr<ZaDbDictionary>();
  EXPECT_EQ(rt.db->getSectionManager(), id);
}

// Catches a read that makes the dictionary, a write that makes it under
// another key or with soft-owned elements, and a second write that makes
// another one.
TEST(ZaDbDatabaseStandardRecords, DataLinkDictionaryMadeOnlyForWrite) {
  RecordsRuntime rt;
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(rt.db->getNamedObjectsDictionaryId().safeOpenObject().get());
  const std::uint32_t entries = nod->numEntries();
  nod = ZaSmartPtr<ZaDbDictionary>();
  EXPECT_TRUE(rt.db->dataLinkDictionaryId().isNull());
  EXPECT_TRUE(rt.db->dataLinkDictionary(ZaDb::kForRead).isNull());
  ZaDbObjectId made;
  {
    ZaSmartPtr<ZaDbDictionary> dict = rt.db->dataLinkDictionary(ZaDb::kForWrite);
    ASSERT_FALSE(dict.isNull());
    EXPECT_TRUE(dict->isWriteEnabled());
    EXPECT_TRUE(dict->isTreatElementsAsHard());
    made = dict->objectId();
    EXPECT_EQ(dict->ownerId(), rt.db->getNamedObjectsDictionaryId());
  }
  nod = ZaDbDictionary::cast(rt.db->getNamedObjectsDictionaryId().safeOpenObject().get());
  EXPECT_EQ(nod->numEntries(), entries + 1);
  EXPECT_EQ(nod->getAt(L"ACAD_DATALINK"), made);
  nod = ZaSmartPtr<ZaDbDictionary>();
  EXPECT_EQ(rt.db->dataLinkDictionaryId(), made);
  ZaSmartPtr<ZaDbDictionary> again = rt.db->dataLinkDictionary(ZaDb::kForWrite);
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(again->objectId(), made);
  again = ZaSmartPtr<ZaDbDictionary>();
  EXPECT_EQ(rt.db->dataLinkDictionary(ZaDb::kForRead)->objectId(), made);
}

// Catches an entry of another class handed out as the dictionary.
TEST(ZaDbDatabaseStandardRecords, DataLinkEntryOfAnotherClassIsRefused) {
  RecordsRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(rt.db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbXrecord> other(new ZaDbXrecord, kZaRxObjAttach);
    rt.db->addZaDbObject(other.get(), nod->objectId());
    nod->setAt(L"ACAD_DATALINK", other.get());
  }
  EXPECT_FALSE(rt.db->dataLinkDictionaryId().isNull());
  EXPECT_THROW(rt.db->dataLinkDictionary(ZaDb::kForRead), ZaError);
}

// A registered application is added once; a second request adds nothing.
// The attach mapping's block becomes the drawing's external-reference
// block, and no mapping takes it away again.
TEST(ZaDbDatabaseStandardRecords, RegAppsAndTheAttachMapping) {
  RecordsRuntime rt;
  ScopedRxClass<ZaDbIdMapping> mappingClass;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImplClass;
  EXPECT_TRUE(rt.db->newRegApp(L"MYAPP"));
  const ZaDbObjectId app = rt.db->regAppIdOf(L"MYAPP");
  ASSERT_FALSE(app.isNull());
  EXPECT_FALSE(rt.db->newRegApp(L"MYAPP"));
  EXPECT_FALSE(rt.db->newRegApp(L"ACAD"));
  EXPECT_EQ(rt.db->regAppIdOf(L"MYAPP"), app);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(rt.db.get());
  EXPECT_TRUE(rt.db->xrefBlockId().isNull());
  ZaSmartPtr<ZaDbIdMapping> mapping = ZaDbIdMapping::createObject(ZaDb::kCloneXrefBind);
  static_cast<ZaDbIdMappingImpl*>(mapping.get())->setInsertingXrefBlockId(rt.db->getModelSpaceId());
  impl->setXrefIdMapping(rt.db.get(), mapping.get());
  EXPECT_EQ(rt.db->xrefBlockId(), rt.db->getModelSpaceId());
  EXPECT_EQ(impl->xrefIdMapping(), mapping.get());
  impl->setXrefIdMapping(rt.db.get(), nullptr);
  EXPECT_TRUE(rt.db->xrefBlockId().isNull());
  EXPECT_EQ(impl->xrefIdMapping(), nullptr);
}

// The arrow names an R14 header leaves become the arrow blocks; "." and an
// empty name keep what the variable held.
TEST(ZaDbDatabaseStandardRecords, R14ArrowNamesBecomeBlocks) {
  RecordsRuntime rt;
  ZaSmartPtr<ZaDbSymbolTable> blocks =
      ZaDbSymbolTable::cast(rt.db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbBlockTableRecord> arrow(new ZaDbBlockTableRecord, kZaRxObjAttach);
  arrow->setName(L"MYARROW");
  const ZaDbObjectId arrowId = blocks->add(arrow.get());
  blocks = ZaSmartPtr<ZaDbSymbolTable>();
  arrow = ZaSmartPtr<ZaDbBlockTableRecord>();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(rt.db.get());
  const ZaDbObjectId kept = rt.db->getModelSpaceId();
  impl->setDimblk(kept);
  impl->setDimblk2(kept);
  ZaDbHeaderLoadInfo info;
  info.dimblk = L".";
  info.dimblk1 = L"MYARROW";
  info.loadR14Dimblk(rt.db.get());
  EXPECT_EQ(impl->dimblk(), kept);
  EXPECT_EQ(impl->dimblk1(), arrowId);
  EXPECT_EQ(impl->dimblk2(), kept);
}

/// An entities module that leaves the style checks to the services' defaults.
class StyleServices : public ZaDbEntitiesServices {
 public:
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
};

// The module's style checks give a drawing that lost its current table and
// multileader styles the ones its dictionaries hold.
TEST(ZaDbDatabaseStandardRecords, StyleChecksOfTheModuleServices) {
  RecordsRuntime rt;
  ScopedRxClass<ZaDbTableStyle> tableStyle;
  ScopedRxClass<ZaDbMLeaderStyle> mleaderStyle;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  const ZaDbObjectId table = impl->getCTABLESTYLE(), mleader = impl->getCMLEADERSTYLE();
  ASSERT_FALSE(table.isNull());
  ASSERT_FALSE(mleader.isNull());
  impl->setCTABLESTYLE(ZaDbObjectId());
  impl->setCMLEADERSTYLE(ZaDbObjectId());
  StyleServices services;
  services.VerifyDefTableStyle(db.get());
  services.VerifyDefMLeaderStyle(db.get(), nullptr);
  EXPECT_EQ(impl->getCTABLESTYLE(), table);
  EXPECT_EQ(impl->getCMLEADERSTYLE(), mleader);
}

// The header's dimension variables by group code: DIMASZ (41) read and
// stored as a real; a code of no variable gives nothing and stores nothing.
TEST(ZaDbDatabaseStandardRecords, DimensionVariablesByGroupCode) {
  RecordsRuntime rt;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(rt.db.get());
  impl->setDimasz(0.25);
  ZaSmartPtr<ZaResBuf> read = impl->getByDxfCode(41);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->restype(), 1040);
  EXPECT_EQ(read->getDouble(), 0.25);
  EXPECT_TRUE(impl->setByDxfCode(41, rbReal(1040, 0.5).get(), rt.db.get()));
  EXPECT_EQ(impl->dimasz(), 0.5);
  EXPECT_FALSE(impl->getByDxfCode(9));
  EXPECT_FALSE(impl->setByDxfCode(9, rbReal(1040, 0.75).get(), rt.db.get()));
  EXPECT_EQ(impl->dimasz(), 0.5);
  EXPECT_THROW(impl->setByDxfCode(41, nullptr, rt.db.get()), ZaError);
  EXPECT_EQ(impl->dimasz(), 0.5);
}

// Older files give the arrow blocks by name under 5, 6 and 7; the empty
// name is the default arrowhead (the null id).
TEST(ZaDbDatabaseStandardRecords, ArrowBlocksByName) {
  RecordsRuntime rt;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(rt.db.get());
  ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1);
  name->setString(L"*Model_Space");
  EXPECT_TRUE(impl->setByDxfCode(6, name.get(), rt.db.get()));
  EXPECT_EQ(impl->dimblk1(), rt.db->getModelSpaceId());
  EXPECT_TRUE(impl->dimblk().isNull());
  EXPECT_TRUE(impl->setByDxfCode(5, name.get(), rt.db.get()));
  EXPECT_EQ(impl->dimblk(), rt.db->getModelSpaceId());
  name->setString(L"");
  EXPECT_TRUE(impl->setByDxfCode(5, name.get(), rt.db.get()));
  EXPECT_TRUE(impl->dimblk().isNull());
  EXPECT_THROW(impl->setByDxfCode(7, rbReal(1040, 1.0).get(), rt.db.get()), ZaError);
}

// Records by item number: layer "0" is the first item, a new layer the
// next one; numbers outside the items give the default, an error, or
// 0xFFFF as each form says.
TEST(ZaDbDatabaseStandardRecords, RecordsByIndex) {
  RecordsRuntime rt;
  ZaDbDatabase* db = rt.db.get();
  const ZaDbObjectId walls = ZaDbSymUtil::getLayerId(db, ZaString(L"Walls"));
  ASSERT_FALSE(walls.isNull());
  const ZaDbObjectId zero = ZaDbSymUtil::getLayerId(ZaString(L"0"), db);
  EXPECT_EQ(ZaDbUtils::layerIdByIndex(0, db, ZaDbObjectId()), zero);
  EXPECT_EQ(ZaDbUtils::layerIndexById(zero, db), 0);
  const std::uint16_t wallsIndex = ZaDbUtils::layerIndexById(walls, db);
  EXPECT_NE(wallsIndex, 0xFFFF);
  EXPECT_EQ(ZaDbUtils::layerIdByIndex(std::int16_t(wallsIndex), db, ZaDbObjectId()), walls);
  EXPECT_EQ(ZaDbUtils::layerIdByIndex(std::int16_t(wallsIndex + 1), db, zero), zero);
  EXPECT_EQ(ZaDbUtils::layerIdByIndex(-1, db, zero), zero);
  EXPECT_EQ(ZaDbUtils::layerIndexById(db->getLinetypeTableId(), db), 0xFFFF);
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject().get());
  ASSERT_TRUE(layers);
  EXPECT_EQ(ZaDbUtils::symbolTableRecordIndex(layers.get(), ZaString(L"WALLS")), int(wallsIndex));
  EXPECT_EQ(ZaDbUtils::symbolTableRecordIndex(layers.get(), walls), int(wallsIndex));
  EXPECT_EQ(ZaDbUtils::symbolTableRecordNameByIndex(layers.get(), wallsIndex), ZaString(L"Walls"));
  EXPECT_THROW(ZaDbUtils::symbolTableRecordIndex(layers.get(), ZaString(L"Doors")), ZaError_InvalidKey);
  EXPECT_THROW(ZaDbUtils::symbolTableRecordIndex(layers.get(), db->getLinetypeTableId()), ZaError_InvalidKey);
  EXPECT_THROW(ZaDbUtils::symbolTableRecordIdByIndex(layers.get(), wallsIndex + 1), ZaError_InvalidIndex);
  EXPECT_THROW(ZaDbUtils::symbolTableRecordNameByIndex(layers.get(), -1), ZaError_InvalidIndex);
  const ZaDbObjectId continuous = ZaDbSymUtil::getLinetypeId(ZaString(L"Continuous"), db);
  const std::uint16_t ltIndex = ZaDbUtils::linetypeIndexById(continuous, db);
  EXPECT_EQ(ZaDbUtils::linetypeIdByIndex(std::int16_t(ltIndex), db, ZaDbObjectId()), continuous);
}

// Plot-style names by position: the entries in stored order, the default
// beyond them.
TEST(ZaDbDatabaseStandardRecords, PlotStyleNamesByIndex) {
  RecordsRuntime rt;
  ZaDbDatabase* db = rt.db.get();
  ZaSmartPtr<ZaDbDictionaryWithDefault> dict =
      ZaDbDictionaryWithDefault::cast(db->getPlotStyleNameDictionaryId(true).safeOpenObject().get());
  ASSERT_TRUE(dict);
  ASSERT_GT(dict->numEntries(), 0u);
  ZaSmartPtr<ZaDbDictionaryIterator> first = dict->newIterator(ZaRx::kDictIdOrder);
  EXPECT_EQ(ZaDbUtils::plotstyleIdByIndex(0, db), first->objectId());
  EXPECT_EQ(ZaDbUtils::plotstyleIdByIndex(std::uint16_t(dict->numEntries()), db), dict->defaultId());
}

}  // namespace zatest_ZaDbDatabaseStandardRecordsTest
