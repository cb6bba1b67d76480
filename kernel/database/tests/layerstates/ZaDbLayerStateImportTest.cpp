// A layer state copied from another open drawing: the linetype and plot
// style names it needs come along, its layers are made in the receiving
// drawing, and a state of the same name there is replaced.
#include <gtest/gtest.h>

#include <string>

#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObjectOverrule.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayerStateImportTest {

/// Writes each delete notice as "what(name)".
class Deletes : public ZaDbLayerStateManagerReactor {
 public:
  std::wstring log;
  void layerStateToBeDeleted(const ZaString& n, const ZaDbObjectId&) override { log += L"toDelete(" + n + L") "; }
  void layerStateDeleted(const ZaString& n) override { log += L"deleted(" + n + L") "; }
};

/// Two new drawings. The source has the linetype "Fence", the plot style
/// name "Thick" and the layers Walls (colour 1, linetype Fence) and Doors
/// (colour 2), and a state "Plan" of them with Walls current; the
/// destination has a state "plan" of its own.
struct Fixture {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbDictionaryIterator> dictIterator;
  ScopedRxClass<ZaDbLayerStateManager> managerClass;
  ScopedRxClass<ZaDbLayerStateManagerReactor> reactorClass;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
  ScopedRxClass<ZaDbWblockCloneFiler> wblockFiler;
  ScopedRxClass<ZaDbObjectOverrule> objectOverrule;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> source = host.createDatabase(true);
  ZaSmartPtr<ZaDbDatabase> dest = host.createDatabase(true);
  ZaSmartPtr<Deletes> deletes = ZaRxObjectImpl<Deletes>::createObject();

  Fixture() {
    ZaDbObjectId fence;
    {
      ZaSmartPtr<ZaDbLinetypeTableRecord> lt = ZaDbLinetypeTableRecord::createObject();
      lt->setName(L"Fence");
      lt->setNumDashes(2);
      lt->setDashLengthAt(0, 0.5);
      lt->setDashLengthAt(1, -0.25);
      lt->setPatternLength(0.75);
      fence = table(source.get(), source->getLinetypeTableId())->add(lt.get());
    }
    addLayer(L"Walls", 1, fence);
    addLayer(L"Doors", 2, ZaDbObjectId());
    addPlotStyleName(L"Thick");
    {
      ZaSmartPtr<ZaDbObject> walls = table(source.get(), source->getLayerTableId())->getAt(L"Walls").safeOpenObject();
      source->setCLAYER(walls->objectId());
    }
    ZaDbLayerState::save(source.get(), L"Plan", -1);
    ZaDbLayerState::save(dest.get(), L"plan", -1);
    dest->getLayerStateManager()->addReactor(deletes.get());
  }
  static ZaSmartPtr<ZaDbSymbolTable> table(ZaDbDatabase*, const ZaDbObjectId& id) {
    return ZaDbSymbolTable::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  }
  void addLayer(const wchar_t* name, int color, const ZaDbObjectId& linetype) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setColorIndex(std::int16_t(color));
    if (!linetype.isNull()) layer->setLinetypeObjectId(linetype);
    table(source.get(), source->getLayerTableId())->add(layer.get());
  }
  void addPlotStyleName(const wchar_t* name) {
    ZaSmartPtr<ZaDbObject> object = source->getPlotStyleNameDictionaryId(true).safeOpenObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbPlaceHolder> entry(new ZaDbPlaceHolder, kZaRxObjAttach);
    source->addZaDbObject(entry.get(), object->objectId());
    ZaDbDictionary::cast(object.get())->setAt(name, entry.get());
  }
  static bool hasRecord(const ZaDbObjectId& tableId, const wchar_t* name) {
    return ZaDbSymbolTable::cast(tableId.safeOpenObject().get())->has(name);
  }
};

}  // namespace zatest_ZaDbLayerStateImportTest
namespace zatest_ZaDbLayerStateImportTest {

// Catches: the linetype a state names not copied first (the stored entry
// would lose its linetype), layers of the state not made, the plot style
// names left behind, the old state of that name kept beside the new one
// or replaced without its delete notices, or a restore in the receiving
// drawing not giving the source's properties back.
TEST(ZaDbLayerStateImport, CopiesAStateWithItsLinetypesFromAnotherDrawing) {
  Fixture f;
  ZaDbDatabase* dest = f.dest.get();
  ASSERT_FALSE(Fixture::hasRecord(dest->getLinetypeTableId(), L"Fence"));
  EXPECT_EQ(dest->getLayerStateManager()->importLayerStateFromDb(L"Plan", f.source.get()), eOk);

  EXPECT_TRUE(Fixture::hasRecord(dest->getLinetypeTableId(), L"Fence"));
  EXPECT_TRUE(Fixture::hasRecord(dest->getLayerTableId(), L"Walls"));
  EXPECT_TRUE(Fixture::hasRecord(dest->getLayerTableId(), L"Doors"));
  {
    ZaSmartPtr<ZaDbObject> names = dest->getPlotStyleNameDictionaryId(false).safeOpenObject();
    EXPECT_TRUE(ZaDbDictionary::cast(names.get())->has(L"Thick"));
  }
  EXPECT_EQ(f.deletes->log, L"toDelete(Plan) deleted(Plan) ");
  ZaArray<ZaString> states;
  ASSERT_EQ(dest->getLayerStateManager()->getLayerStateNames(states), eOk);
  ASSERT_EQ(states.length(), 1u);
  EXPECT_EQ(states[0].iCompare(L"Plan"), 0);  // the key of the state it replaced may stay

  ZaDbLayerState::restore(dest, L"Plan", 0);
  ZaSmartPtr<ZaDbObject> object = ZaDbSymbolTable::cast(dest->getLayerTableId().safeOpenObject().get())
                                      ->getAt(L"Walls")
                                      .safeOpenObject();
  ZaSmartPtr<ZaDbLayerTableRecord> walls = ZaDbLayerTableRecord::cast(object.get());
  EXPECT_EQ(walls->colorIndex(), 1);
  ZaSmartPtr<ZaDbObject> linetype = walls->linetypeObjectId().safeOpenObject();
  EXPECT_EQ(ZaDbSymbolTableRecord::cast(linetype.get())->getName(), ZaString(L"Fence"));
  EXPECT_EQ(dest->getCLAYER(), walls->objectId());
}

// Catches: a missing source state imported as an empty one, or a linetype
// the destination has replaced by the source's.
TEST(ZaDbLayerStateImport, MissingStateAndLinetypesAlreadyThere) {
  Fixture f;
  EXPECT_EQ(f.dest->getLayerStateManager()->importLayerStateFromDb(L"Elevation", f.source.get()), eInvalidKey);
  EXPECT_EQ(f.deletes->log, L"");
  EXPECT_FALSE(Fixture::hasRecord(f.dest->getLinetypeTableId(), L"Fence"));

  const ZaDbObjectId continuous =
      ZaDbSymbolTable::cast(f.dest->getLinetypeTableId().safeOpenObject().get())->getAt(L"Continuous");
  ASSERT_EQ(importLinetypeRecordsFromDb(f.source.get(), f.dest.get()), eOk);
  EXPECT_EQ(ZaDbSymbolTable::cast(f.dest->getLinetypeTableId().safeOpenObject().get())->getAt(L"Continuous"),
            continuous);
  EXPECT_TRUE(Fixture::hasRecord(f.dest->getLinetypeTableId(), L"Fence"));
}

}  // namespace zatest_ZaDbLayerStateImportTest
