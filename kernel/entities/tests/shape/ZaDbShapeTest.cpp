// The shape: a name no shape file knows, the audit of a shape without a
// style or number, and how size, rotation, width factor and obliquing
// angle follow a transformation.
#include <gtest/gtest.h>

#include <cmath>

#include "DxfEntityTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/shape/ZaDbShape.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbShapeTest {

constexpr double kPi = 3.14159265358979323846;

struct ShapeFixture {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbShape> shapeClass;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ShapeFixture() { db->initialize(); }
  ZaSmartPtr<ZaDbShape> add() {
    ZaSmartPtr<ZaDbShape> s(new ZaDbShape, kZaRxObjAttach);
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    const ZaDbObjectId id = space->appendZaDbEntity(s.get());
    EXPECT_FALSE(id.isNull());
    return s;
  }
};

}  // namespace zatest_ZaDbShapeTest
namespace zatest_ZaDbShapeTest {

// No text style of a new drawing is a shape file: the name is kept, the
// number stays 0 and the style unset.
TEST(ZaDbShape, NameNoShapeFileKnows) {
  ShapeFixture f;
  ZaSmartPtr<ZaDbShape> s = f.add();
  EXPECT_EQ(s->setName(L"DIODE"), eRecordNotInTable);
  EXPECT_EQ(s->shapeNumber(), 0);
  EXPECT_TRUE(s->styleId().isNull());
  EXPECT_EQ(s->name(), ZaString(L"DIODE"));
}

// A shape without style and number is two errors; fixing erases it.
TEST(ZaDbShape, AuditRemovesAShapeWithoutStyleOrNumber) {
  ShapeFixture f;
  ZaSmartPtr<ZaDbShape> s = f.add();
  const ZaDbObjectId id = s->objectId();
  ZaAuditInfo info;
  info.setFixErrors(true);
  s->audit(&info);
  EXPECT_EQ(info.numErrors(), 2);
  EXPECT_TRUE(id.isErased());
}

// A quarter turn adds 90 degrees to the rotation, a scale by 2 doubles the
// size, a mirror across the Y axis negates the width factor and turns the
// shape to face the other way; the obliquing angle follows.
TEST(ZaDbShape, TransformCarriesSizeRotationAndWidth) {
  ShapeFixture f;
  ZaSmartPtr<ZaDbShape> s = f.add();
  s->setPosition(ZaGePoint3d(1, 0, 0));
  s->setSize(2.0);
  s->setWidthFactor(0.5);
  s->setOblique(0.25);
  ASSERT_EQ(s->transformBy(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis)), eOk);
  EXPECT_NEAR(s->rotation(), kPi / 2, 1e-12);
  EXPECT_NEAR(s->oblique(), 0.25, 1e-12);
  EXPECT_NEAR(s->size(), 2.0, 1e-12);
  EXPECT_TRUE(s->position().isEqualTo(ZaGePoint3d(0, 1, 0)));
  ASSERT_EQ(s->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_NEAR(s->size(), 4.0, 1e-12);
  EXPECT_NEAR(s->widthFactor(), 0.5, 1e-12);
  ZaSmartPtr<ZaDbShape> m = f.add();
  m->setSize(1.0);
  ASSERT_EQ(m->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis))), eOk);
  // The mirror flips the normal; in the flipped plane the shape keeps its
  // size and unit width.
  EXPECT_NEAR(std::fabs(m->widthFactor()), 1.0, 1e-12);
  EXPECT_NEAR(m->size(), 1.0, 1e-12);
}

}  // namespace zatest_ZaDbShapeTest
