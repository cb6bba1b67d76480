// Compound object ids: empty and simple ids, paths of block references
// with their transform, remapping, and the DWG and DXF forms.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/entity/ZaDbCompoundObjectId.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/entity/ZaDbParentTransformOfChildPE.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zatest_ZaDbCompoundObjectIdTest {

struct CompoundRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbCompoundObjectId> id;
  ScopedRxClass<ZaDbCompoundObjectIdImpl> impl;
  ScopedRxClass<ZaDbImpBlockRefPathObjectId> path;
  ScopedRxClass<ZaDbParentTransformOfChildPE> pe;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ZaStaticRxObject<ZaDbParentTransformOfChildPEForBlkRef> blkRefPE;
  CompoundRuntime() { ZaDbBlockReference::desc()->addX(ZaDbParentTransformOfChildPE::desc(), &blkRefPE); }
  ~CompoundRuntime() { ZaDbBlockReference::desc()->delX(ZaDbParentTransformOfChildPE::desc()); }
};

ZaDbObjectId placedReference(EntityFixture& f, const ZaDbObjectId& block, const ZaDbObjectId& owner,
                             const ZaGePoint3d& at, double scale) {
  ZaDbBlockReference* ref = new ZaDbBlockReference;
  ref->setBlockTableRecord(block);
  ref->setPosition(at);
  ref->setScaleFactors(ZaGeScale3d(scale));
  return f.db->append(owner, ref);
}

// An empty id writes one false flag; a null leaf stays empty; a simple id
// writes its one record.
TEST(ZaDbCompoundObjectId, EmptyAndSimple) {
  CompoundRuntime rt;
  ZaStaticRxObject<ZaDbCompoundObjectId> id;
  EXPECT_TRUE(id.isEmpty());
  EXPECT_TRUE(id.isSimpleObjectId());
  ZaGeMatrix3d m = ZaGeMatrix3d::scaling(2.0);
  id.getTransform(m);
  EXPECT_TRUE(m.isEqualTo(ZaGeMatrix3d()));
  TestDxfFiler empty;
  id.dxfOutFields(&empty);
  EXPECT_EQ(empty.codes(), std::vector<int>{290});
  id.set(ZaDbObjectId());
  EXPECT_TRUE(id.isEmpty());
  ZaDbObjectId layer = rt.f.db->layerIdOf(L"0");
  id.set(layer);
  EXPECT_FALSE(id.isEmpty());
  EXPECT_EQ(id.leafId(), layer);
  ZaArray<ZaDbObjectId> path;
  id.getPath(path);
  EXPECT_TRUE(path.isEmpty());
}

// A path A, B, L of nested references: top, leaf, path and the product of
// the block transforms; DWG and DXF forms read back equal; remapping moves
// the top.
TEST(ZaDbCompoundObjectId, PathsTransformsAndFiling) {
  CompoundRuntime rt;
  EntityFixture& f = rt.f;
  ZaDbObjectId outer = f.db->addBlock(L"Outer"), inner = f.db->addBlock(L"Inner");
  ZaDbObjectId leaf = f.db->append(inner, new EntTestLine);
  ZaDbObjectId b = placedReference(f, inner, outer, ZaGePoint3d(1, 0, 0), 1.0);
  ZaDbObjectId a = placedReference(f, outer, f.db->modelSpaceId(), ZaGePoint3d(0, 10, 0), 2.0);
  ZaStaticRxObject<ZaDbCompoundObjectId> id;
  ZaArray<ZaDbObjectId> path;
  path.append(a);
  path.append(b);
  id.set(leaf, path);
  EXPECT_EQ(id.topId(), a);
  EXPECT_EQ(id.leafId(), leaf);
  ZaGeMatrix3d m;
  id.getTransform(m);
  // (0,0,0) in the inner block: (1,0,0) in the outer one, (2,10,0) in the world.
  EXPECT_TRUE((m * ZaGePoint3d::kOrigin).isEqualTo(ZaGePoint3d(2, 10, 0)));

  TestController ctrl;
  ctrl.db = f.db.get();
  TestDwgFiler dwg;
  dwg.ctrl = &ctrl;
  id.dwgOutFields(&dwg);
  dwg.pos = 0;
  ZaStaticRxObject<ZaDbCompoundObjectId> fromDwg;
  ASSERT_EQ(fromDwg.dwgInFields(&dwg, 0), eOk);
  EXPECT_TRUE(fromDwg == id);
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  id.dxfOutFields(&dxf);
  ZaStaticRxObject<ZaDbCompoundObjectId> fromDxf;
  ASSERT_EQ(fromDxf.dxfInFields(&dxf, f.db.get(), 0), eOk);
  EXPECT_TRUE(fromDxf == id);

  ZaSmartPtr<ZaDbIdMapping> map = ZaDbIdMapping::createObject(ZaDb::kCloneObjects);
  EXPECT_FALSE(id.remap(*map));
  ZaDbObjectId moved = f.db->addLayer(L"Moved");
  map->assign(ZaDbIdPair(a, moved, true));
  EXPECT_TRUE(id.remap(*map));
  EXPECT_EQ(id.topId(), moved);
}

// Damaged or foreign input: a DXF id that does not start with 290 is left
// to a proxy; a stored class that is no path implementation is refused.
TEST(ZaDbCompoundObjectId, DamagedInput) {
  CompoundRuntime rt;
  ZaStaticRxObject<ZaDbCompoundObjectId> id;
  TestDxfFiler wrong;
  wrong.add(330).setHandle(ZaDbHandle(1u));
  EXPECT_EQ(id.dxfInFields(&wrong, rt.f.db.get(), 0), eMakeMeProxy);
  TestDwgFiler foreign;
  foreign.wrBool(true);
  foreign.wrString(L"EntTestLine");
  EXPECT_ZA_ERROR(id.dwgInFields(&foreign, 0), eDwgObjectImproperlyRead);
  TestDwgFiler proxy;
  EXPECT_EQ(id.dwgInFields(&proxy, -1), eMakeMeProxy);
}

}  // namespace zatest_ZaDbCompoundObjectIdTest
