// Point references in the candidate modes: the crossing nearest to the
// reference point, the paths that cannot be resolved, a crossing of two
// lines inside a block reference brought out through its transform, and
// the snaps an entity's osnap overrule offers.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/entity/ZaDbBlockReference.h"
#include "entities/curves/ZaDbCurveIntersectionPE.h"
#include "entities/dimensions/ZaDbDimAssoc.h"
#include "database/entity/ZaDbEntityOverrule.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaDbOsnapPointRefEvalTest {

struct SnapFixture : CurveFixture {
  ScopedRxClass<ZaDbPointRef> pointRef;
  ScopedRxClass<ZaDbOsnapPointRef> osnapRef;
  ScopedRxClass<ZaDbEntityIntersectionPE> intersectionPE;
  ScopedRxClass<ZaDbGripPointsPE> gripPE;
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

/// Circle snaps as a client's overrule gives them: the centre for mode 3,
/// the quadrants for mode 5, the last point for mode 8, and for mode 7 the
/// pick point moved by (1,0,0) and a far point.
class CircleSnaps : public ZaStaticRxObject<ZaDbOsnapOverrule> {
 public:
  bool isApplicable(const ZaRxObject*) const override { return true; }
  ZaResult getOsnapPoints(const ZaDbEntity* entity, ZaDb::OsnapMode mode, ZaGsMarker, const ZaGePoint3d& pick,
                          const ZaGePoint3d& last, const ZaGeMatrix3d&, ZaGePoint3dArray& points) override {
    const ZaDbCircle* circle = ZaDbCircle::cast(entity).get();
    const ZaGePoint3d c = circle->center();
    const double r = circle->radius();
    switch (mode) {
      case ZaDb::kOsModeCen: points.append(c); break;
      case ZaDb::kOsModeQuad:
        for (const ZaGeVector3d& v : {ZaGeVector3d(r, 0, 0), ZaGeVector3d(0, r, 0), ZaGeVector3d(-r, 0, 0),
                                      ZaGeVector3d(0, -r, 0)})
          points.append(c + v);
        break;
      case ZaDb::kOsModePerp: points.append(last); break;
      case ZaDb::kOsModeIns:
        points.append(ZaGePoint3d(9, 9, 0));
        points.append(pick + ZaGeVector3d(1, 0, 0));
        break;
      default: return eInvalidInput;
    }
    return eOk;
  }
  using ZaDbOsnapOverrule::getOsnapPoints;
};

/// Switches overruling on for its scope.
struct SnapOverruling {
  SnapOverruling() { ZaRxOverrule::setIsOverruling(true); }
  ~SnapOverruling() { ZaRxOverrule::setIsOverruling(false); }
};

struct SnapRow {
  const char* name;
  ZaDb::OsnapMode mode;
  int on;  // 0 the circle, 1 the line (0,0,0)-(10,0,0), 2 a face (no snaps)
  double param;
  ZaResult result;
  ZaGePoint3d expected;
};

// The circle about (6,0,0) of radius 2. Catches: the snap list measured
// from anything but the near point (quadrant rows), the pick point of a
// point snap not being the stored point (1,2,3), the last point not
// passed, an error of the entity's snaps dropped, a curve without such
// a snap moving the point, and a class without snaps reported as success.
TEST(ZaDbOsnapPointRefEval, SnapModesAskTheEntitysSnaps) {
  SnapFixture f;
  ScopedRxClass<ZaDbOsnapOverrule> osnapOverrule;
  CircleSnaps snaps;
  ZaRxOverrule::addOverrule(ZaDbCircle::desc(), &snaps);
  SnapOverruling on;
  const ZaDbObjectId circle = f.add(new ZaDbCircle(ZaGePoint3d(6, 0, 0), ZaGeVector3d::kZAxis, 2.0));
  const ZaDbObjectId line = f.add(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0)));
  ZaSmartPtr<ZaDbFace> face = makeEnt<ZaDbFace>();
  const ZaDbObjectId faceId = f.add(face.detach());
  const ZaDbObjectId targets[] = {circle, line, faceId};
  const ZaGePoint3d untouched(7, 7, 7);
  const SnapRow rows[] = {
      {"centre", ZaDb::kOsModeCen, 0, 0.0, eOk, {6, 0, 0}},
      {"quadrant near pi/2", ZaDb::kOsModeQuad, 0, kTestPi / 2, eOk, {6, 2, 0}},
      {"quadrant near 3", ZaDb::kOsModeQuad, 0, 3.0, eOk, {4, 0, 0}},
      {"perpendicular from the last point", ZaDb::kOsModePerp, 0, 0.0, eOk, {3, 3, 0}},
      {"insertion around the pick point", ZaDb::kOsModeIns, 0, 0.0, eOk, {2, 2, 3}},
      {"snap error passed on", ZaDb::kOsModeTan, 0, 0.0, eInvalidInput, untouched},
      {"no centre on a line", ZaDb::kOsModeCen, 1, 0.0, eOk, untouched},
      {"no point snaps on the class", ZaDb::kOsModeNode, 2, 0.0, eNotImplementedYet, untouched},
  };
  for (const SnapRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbOsnapPointRefPtr ref = crossing(row.mode, {targets[row.on]}, {}, row.param);
    ref->setPoint(ZaGePoint3d(1, 2, 3));
    ZaDbOsnapPointRefPtr last = ZaDbOsnapPointRef::createObject();
    last->setPoint(ZaGePoint3d(3, 3, 0));
    ref->setLastPointRef(last);
    ZaGePoint3d p = untouched;
    EXPECT_EQ(ref->evalPoint(p), row.result);
    EXPECT_PT_NEAR(p, row.expected, 1e-9);
  }
  ZaRxOverrule::removeOverrule(ZaDbCircle::desc(), &snaps);
}

}  // namespace zatest_ZaDbOsnapPointRefEvalTest
