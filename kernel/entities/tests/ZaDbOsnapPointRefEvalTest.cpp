// Point references in the intersection modes: the crossing nearest to the
// reference point, the paths that cannot be resolved, and a crossing of
// two lines inside a block reference brought out through its transform.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "ZaDbBlockReference.h"
#include "ZaDbCurveIntersectionPE.h"
#include "ZaDbDimAssoc.h"
#include "ZaGeScale3d.h"

namespace zatest_ZaDbOsnapPointRefEvalTest {

struct SnapFixture : CurveFixture {
  ScopedRxClass<ZaDbPointRef> pointRef;
  ScopedRxClass<ZaDbOsnapPointRef> osnapRef;
  ScopedRxClass<ZaDbEntityIntersectionPE> intersectionPE;
  SnapFixture() { ZaDbCurveIntersectionPEAttachment::rxInit(); }
  ~SnapFixture() {
    ZaDbCurveIntersectionPEAttachment::rxUninit();
    db = nullptr;
  }
  ZaDbObjectId add(ZaDbEntity* ent, ZaDbObjectId owner = ZaDbObjectId()) {
    return db->append(owner.isNull() ? db->modelSpaceId() : owner, ent);
  }
};

ZaDbFullSubentPath pathOf(std::initializer_list<ZaDbObjectId> ids) {
  ZaDbFullSubentPath path;
  for (const ZaDbObjectId& id : ids) path.objectIds().append(id);
  return path;
}

ZaDbOsnapPointRefPtr crossing(ZaDb::OsnapMode mode, std::initializer_list<ZaDbObjectId> main,
                              std::initializer_list<ZaDbObjectId> second, double param = 0.0) {
  ZaDbOsnapPointRefPtr ref = ZaDbOsnapPointRef::createObject();
  ref->setOsnapType(mode);
  ref->setIdPath(pathOf(main));
  ref->setIntIdPath(pathOf(second));
  ref->setNearPointParam(param);
  return ref;
}

struct CrossRow {
  const char* name;
  ZaDb::OsnapMode mode;
  int main, second;  // indexes into the fixture's entities below
  double param;
  ZaResult result;
  ZaGePoint3d expected;
};

// Entities: 0 the line (0,0,0)-(10,0,0); 1 the line (2,-5,0)-(2,5,0);
// 2 the circle about (6,0,0) of radius 2 (crossing line 0 at x = 4 and 8);
// 3 the line (0,5,0)-(10,5,0), parallel to line 0.
// Catches: a crossing not taken nearest to the origin (mode 6) or to the
// near point (mode 11), a reference point measured on the second entity,
// a point moved when nothing crosses, and a missing second path reported
// as success.
TEST(ZaDbOsnapPointRefEval, IntersectionModesTakeTheNearestCrossing) {
  SnapFixture f;
  const ZaDbObjectId ids[] = {
      f.add(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0))),
      f.add(new ZaDbLine(ZaGePoint3d(2, -5, 0), ZaGePoint3d(2, 5, 0))),
      f.add(new ZaDbCircle(ZaGePoint3d(6, 0, 0), ZaGeVector3d::kZAxis, 2.0)),
      f.add(new ZaDbLine(ZaGePoint3d(0, 5, 0), ZaGePoint3d(10, 5, 0))),
  };
  const ZaGePoint3d untouched(7, 7, 7);
  const CrossRow rows[] = {
      {"two lines", ZaDb::kOsModeIntersec, 0, 1, 0.0, eOk, {2, 0, 0}},
      {"line and circle, nearest the origin", ZaDb::kOsModeIntersec, 0, 2, 0.0, eOk, {4, 0, 0}},
      {"circle and line, nearest the origin", ZaDb::kOsModeIntersec, 2, 0, 0.0, eOk, {4, 0, 0}},
      {"apparent, nearest the near point at 0.9", ZaDb::kOsModeApint, 0, 2, 0.9, eOk, {8, 0, 0}},
      {"apparent, nearest the near point at 0.1", ZaDb::kOsModeApint, 0, 2, 0.1, eOk, {4, 0, 0}},
      {"parallel lines keep the point", ZaDb::kOsModeIntersec, 0, 3, 0.0, eOk, untouched},
      {"no second path", ZaDb::kOsModeIntersec, 0, -1, 0.0, eWasErased, untouched},
  };
  for (const CrossRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZaGePoint3d p = untouched;
    ZaDbOsnapPointRefPtr ref = row.second < 0 ? crossing(row.mode, {ids[row.main]}, {})
                                              : crossing(row.mode, {ids[row.main]}, {ids[row.second]}, row.param);
    EXPECT_EQ(ref->evalPoint(p), row.result);
    EXPECT_PT_NEAR(p, row.expected, 1e-9);
  }
  // A second entity erased since the pick no longer resolves.
  f.write<ZaDbLine>(ids[1])->erase();
  ZaGePoint3d p = untouched;
  EXPECT_EQ(crossing(ZaDb::kOsModeIntersec, {ids[0]}, {ids[1]})->evalPoint(p), eWasErased);
  EXPECT_PT_NEAR(p, untouched, 0.0);
}

// Block "B" holds the lines (0,0,0)-(4,0,0) and (1,-1,0)-(1,1,0), crossing
// at (1,0,0); inserted at (10,20,0), turned a quarter anticlockwise and
// scaled by 2, that crossing lies at (10,22,0).
TEST(ZaDbOsnapPointRefEval, IntersectionInsideABlockReference) {
  SnapFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"B");
  const ZaDbObjectId a = f.add(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0)), block);
  const ZaDbObjectId b = f.add(new ZaDbLine(ZaGePoint3d(1, -1, 0), ZaGePoint3d(1, 1, 0)), block);
  ZaSmartPtr<ZaDbBlockReference> insert = makeEnt<ZaDbBlockReference>();
  insert->setBlockTableRecord(block);
  insert->setPosition(ZaGePoint3d(10, 20, 0));
  insert->setRotation(kTestPi / 2);
  insert->setScaleFactors(ZaGeScale3d(2, 2, 2));
  const ZaDbObjectId refId = f.add(insert.detach());
  ZaGePoint3d p;
  ASSERT_EQ(crossing(ZaDb::kOsModeIntersec, {refId, a}, {refId, b})->evalPoint(p), eOk);
  EXPECT_PT_NEAR(p, ZaGePoint3d(10, 22, 0), 1e-9);
}

}  // namespace zatest_ZaDbOsnapPointRefEvalTest
