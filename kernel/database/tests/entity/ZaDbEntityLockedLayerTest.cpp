// Entities on locked layers: opened for write only while the host does not
// honour locked layers; reading always works.
#include <gtest/gtest.h>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbEntityLockedLayerTest {
using namespace zatest_sysvar_support;
}  // namespace zatest_ZaDbEntityLockedLayerTest
namespace zatest_ZaDbEntityLockedLayerTest {

// Catches a lock that is ignored when the host honours it, one that refuses
// reading, and one that holds when the host does not honour locks.
TEST(ZaDbEntityLockedLayer, WriteRefusedOnlyWhenHonoured) {
  SysVarRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"Locked");
  layer->setIsLocked(true);
  ZaSmartPtr<ZaDbSymbolTable> layers =
      ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId layerId = layers->add(layer.get());
  layer = nullptr;
  layers = nullptr;
  ZaSmartPtr<ZaDbEntity> entity(new ZaDbEntity, kZaRxObjAttach);
  entity->setLayer(layerId);
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId id = model->appendZaDbEntity(entity.get());
  entity = nullptr;
  model = nullptr;

  ZaSmartPtr<ZaDbObject> opened;
  EXPECT_EQ(id.openObject(opened, ZaDb::kForWrite), eOk);
  opened = nullptr;
  rt.host.setHonourLockedLayer(true);
  EXPECT_EQ(id.openObject(opened, ZaDb::kForWrite), eOnLockedLayer);
  EXPECT_EQ(id.openObject(opened, ZaDb::kForRead), eOk);
  opened = nullptr;
  rt.host.setHonourLockedLayer(false);
  db = nullptr;
}

}  // namespace zatest_ZaDbEntityLockedLayerTest
