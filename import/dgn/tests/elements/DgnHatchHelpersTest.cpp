// The helpers imported hatches are built with: loops over boundary
// entities, their normal and elevation, and the base point of the pattern
// lines of a DGN element.
#include <cmath>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "elements/DgnHatchHelpers.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"

namespace zatest_dgnimport {

namespace ki = KV_DGN_IMPORT;

class DgnHatchHelpers : public ImportFixture {
 protected:
  DgnHatchHelpers() : db(host.createDatabase(true, ZaDb::kEnglish)) {}
  ZaDbObjectId add(ZaDbEntity* entity) {
    auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(entity);
  }
  ZaDbObjectId circle(const ZaGeVector3d& normal) {
    ZaSmartPtr<ZaDbCircle> c = ZaDbCircle::createObject();
    c->setCenter(ZaGePoint3d(0, 0, 0));
    c->setRadius(2);
    c->setNormal(normal);
    return add(c.get());
  }
  /// A closed square in the plane z = `z` seen from `normal` (+Z or -Z).
  ZaDbObjectId square(double z, const ZaGeVector3d& normal) {
    ZaSmartPtr<ZaDbPolyline> p = ZaDbPolyline::createObject();
    for (unsigned i = 0; i < 4; ++i) p->addVertexAt(i, ZaGePoint2d(i == 1 || i == 2 ? 4 : 0, i >= 2 ? 4 : 0));
    p->setClosed(true);
    p->setNormal(normal);
    p->setElevation(z * normal.z);
    return add(p.get());
  }
  ZaSmartPtr<ZaDbDatabase> db;
};

// Catches separate loops tied to their entities, one loop not tied, and a
// 2D boundary that takes its curves' normal.
TEST_F(DgnHatchHelpers, LoopsNormalsAndElevations) {
  ZaArray<ZaDbObjectId> two;
  two.append(square(0, ZaGeVector3d::kZAxis));
  two.append(circle(ZaGeVector3d::kZAxis));
  ZaSmartPtr<ZaDbHatch> separate = ki::createHatchEntity(two, true, true, ZaGeVector3d());
  ASSERT_TRUE(separate);
  EXPECT_EQ(separate->numLoops(), 2);
  EXPECT_FALSE(separate->associative());
  ZaSmartPtr<ZaDbHatch> joined = ki::createHatchEntity(two, false, true, ZaGeVector3d());
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->numLoops(), 1);
  EXPECT_TRUE(joined->associative());
  ZaArray<ZaDbObjectId> sources;
  joined->getAssocObjIdsAt(0, sources);
  EXPECT_EQ(sources.length(), 2u);
  EXPECT_FALSE(ki::createHatchEntity(ZaArray<ZaDbObjectId>(), false, true, ZaGeVector3d()));

  ZaArray<ZaDbObjectId> flipped;
  flipped.append(circle(-ZaGeVector3d::kZAxis));
  ZaSmartPtr<ZaDbHatch> flat = ki::createHatchEntity(flipped, false, false, ZaGeVector3d());
  EXPECT_TRUE(flat->normal().isEqualTo(ZaGeVector3d::kZAxis));
  EXPECT_EQ(flat->elevation(), 0.0);

  struct Row {
    double z;
    ZaGeVector3d normal;
    double elevation;
  };
  const Row rows[] = {{5, ZaGeVector3d::kZAxis, 5}, {5, -ZaGeVector3d::kZAxis, -5}, {-2, ZaGeVector3d::kZAxis, -2}};
  for (const Row& r : rows) {
    ZaArray<ZaDbObjectId> one;
    one.append(square(r.z, r.normal));
    ZaSmartPtr<ZaDbHatch> hatch = ki::createHatchEntity(one, false, true, ZaGeVector3d());
    EXPECT_TRUE(hatch->normal().isEqualTo(r.normal)) << r.z;
    EXPECT_NEAR(hatch->elevation(), r.elevation, 1e-12) << r.z;
  }
}

// Catches a normal taken from an entity that has none, a normal along -Z
// kept when the direction does not count, and a point that is not the
// first curve's start.
TEST_F(DgnHatchHelpers, NormalAndPointOfTheFirstThatHasThem) {
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  line->setStartPoint(ZaGePoint3d(1, 2, 3));
  line->setEndPoint(ZaGePoint3d(4, 5, 6));
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::createObject();
  arc->setRadius(1);
  arc->setEndAngle(1);
  arc->setNormal(ZaGeVector3d(0, 1, 0));
  ZaArray<ZaDbObjectId> ids;
  ids.append(add(line.get()));
  ids.append(add(arc.get()));
  ZaGeVector3d n(7, 7, 7);
  ASSERT_TRUE(ki::getLoopNormal(ids, n, true));
  EXPECT_TRUE(n.isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_TRUE(ki::getHatchPoint(ids).isEqualTo(ZaGePoint3d(1, 2, 3)));

  ZaArray<ZaDbObjectId> down;
  down.append(circle(-ZaGeVector3d::kZAxis));
  ASSERT_TRUE(ki::getLoopNormal(down, n, false));
  EXPECT_TRUE(n.isEqualTo(ZaGeVector3d::kZAxis));
  ASSERT_TRUE(ki::getLoopNormal(down, n, true));
  EXPECT_TRUE(n.isEqualTo(-ZaGeVector3d::kZAxis));

  ZaArray<ZaDbObjectId> lines;
  lines.append(ids[0]);
  n = ZaGeVector3d(7, 7, 7);
  EXPECT_FALSE(ki::getLoopNormal(lines, n, true));
  EXPECT_TRUE(n.isEqualTo(ZaGeVector3d(7, 7, 7)));
}

// Catches an elevation read from a 2D element, one that forgets the
// hatch's own elevation, and seed points off the element's first vertex
// or origin.
TEST_F(DgnHatchHelpers, ElevationAndSeedFromTheDgnElement) {
  ZaSmartPtr<ZaDgLine3d> line = ZaDgLine3d::createObject();
  line->setStartPoint(ZaGePoint3d(1, 1, 7));
  line->setEndPoint(ZaGePoint3d(2, 1, 7));
  ZaGePoint3d p;
  ASSERT_EQ(ki::getAnyPoint(line.get(), p), eOk);
  EXPECT_TRUE(p.isEqualTo(ZaGePoint3d(1, 1, 7)));
  ZaSmartPtr<ZaDgEllipse2d> flat = ZaDgEllipse2d::createObject();
  EXPECT_EQ(ki::getAnyPoint(flat.get(), p), eInvalidInput);

  ZaArray<ZaDbObjectId> one;
  one.append(square(2, ZaGeVector3d::kZAxis));
  ZaSmartPtr<ZaDbHatch> hatch = ki::createHatchEntity(one, false, true, ZaGeVector3d());
  ki::setHatchElevation(hatch.get(), line.get());
  EXPECT_NEAR(hatch->elevation(), 7.0, 1e-12);
  ki::setHatchElevation(hatch.get(), flat.get());
  EXPECT_NEAR(hatch->elevation(), 7.0, 1e-12);

  ZaSmartPtr<ZaDgEllipse3d> ellipse = ZaDgEllipse3d::createObject();
  ellipse->setOrigin(ZaGePoint3d(3, 4, 5));
  EXPECT_TRUE(ki::getHatchSeedPointBase(ellipse.get()).isEqualTo(ZaGePoint3d(3, 4, 5)));
  EXPECT_TRUE(ki::getHatchSeedPointBase(line.get()).isEqualTo(ZaGePoint3d::kOrigin));
  EXPECT_TRUE(ki::getHatchSeedPointBase(nullptr).isEqualTo(ZaGePoint3d::kOrigin));
}

}  // namespace zatest_dgnimport
