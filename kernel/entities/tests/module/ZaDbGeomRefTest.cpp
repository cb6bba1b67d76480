// Geometry references: the curve an edge reference owns, points of vertex
// references through nested block references, entity clones of references,
// and what reset, copy and the path setters keep.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/entity/ZaDbCompoundObjectId.h"
#include "entities/module/ZaDbGeomRef.h"
#include "database/entity/ZaDbParentTransformOfChildPE.h"
#include "entities/curves/ZaDbPoint.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbGeomRefTest {

struct GeomRefFixture : CurveFixture {
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbCompoundObjectId> id;
  ScopedRxClass<ZaDbCompoundObjectIdImpl> idImpl;
  ScopedRxClass<ZaDbImpBlockRefPathObjectId> idPath;
  ScopedRxClass<ZaDbParentTransformOfChildPE> pe;
  ScopedRxClass<ZaDbGeomRef> geomRef;
  ScopedRxClass<ZaDbSubentRef> subentRef;
  ScopedRxClass<ZaDbFaceRef> faceRef;
  ScopedRxClass<ZaDbEdgeRef> edgeRef;
  ScopedRxClass<ZaDbVertexRef> vertexRef;
  ScopedRxClass<ZaDbPathRef> pathRef;
  ScopedRxClass<ZaDbVectorRef> vectorRef;
  ScopedRxClass<ZaDbCoordSystemRef> csRef;
  ZaStaticRxObject<ZaDbParentTransformOfChildPEForBlkRef> blkRefPE;
  GeomRefFixture() { ZaDbBlockReference::desc()->addX(ZaDbParentTransformOfChildPE::desc(), &blkRefPE); }
  ~GeomRefFixture() {
    ZaDbBlockReference::desc()->delX(ZaDbParentTransformOfChildPE::desc());
    db = nullptr;  // before the classes of its entities
  }

  /// A block "B" holding `e`, inserted at (1, 0, 0) scaled 2 in model
  /// space: the compound id of `e` through that insert.
  void placeInBlock(ZaDbEntity* e, ZaDbCompoundObjectId& compound, ZaDbObjectId& leaf, ZaDbObjectId& insert) {
    ZaDbObjectId block = db->addBlock(L"B");
    leaf = db->append(block, e);
    ZaDbBlockReference* ref = new ZaDbBlockReference;
    ref->setBlockTableRecord(block);
    ref->setPosition(ZaGePoint3d(1, 0, 0));
    ref->setScaleFactors(ZaGeScale3d(2.0));
    insert = db->append(db->modelSpaceId(), ref);
    ZaArray<ZaDbObjectId> path;
    path.append(insert);
    compound.set(leaf, path);
  }
};
ZaDbPoint* pointAt(const ZaGePoint3d& p) {
  ZaDbPoint* e = new ZaDbPoint;
  e->setPosition(p);
  return e;
}
}  // namespace zatest_ZaDbGeomRefTest
namespace zatest_ZaDbGeomRefTest {

// The edge curve is the reference's own copy: later changes to the given
// curve do not reach it, copies hold equal but distinct curves.
TEST(ZaDbGeomRef, EdgeRefOwnsItsCurve) {
  GeomRefFixture f;
  ZaStaticRxObject<ZaDbEdgeRef> edge;
  EXPECT_TRUE(edge.isEmpty());
  ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  edge.setCurve(&seg);
  EXPECT_FALSE(edge.isEmpty());
  EXPECT_FALSE(edge.isValid());
  seg.set(ZaGePoint3d(5, 5, 5), ZaGePoint3d(6, 6, 6));
  const ZaGeLineSeg3d* held = static_cast<const ZaGeLineSeg3d*>(edge.curve());
  EXPECT_TRUE(held->startPoint().isEqualTo(ZaGePoint3d(0, 0, 0)));
  ZaStaticRxObject<ZaDbEdgeRef> copy(edge);
  ASSERT_NE(copy.curve(), nullptr);
  EXPECT_NE(copy.curve(), edge.curve());
  EXPECT_TRUE(copy.curve()->isEqualTo(*edge.curve()));
  EXPECT_EQ(edge.evaluateAndCacheGeometry(), eNotImplementedYet);
  edge.setCurve(nullptr);
  EXPECT_TRUE(edge.isEmpty());
}

// Vertex points: a free point; a point entity and a circle inside an
// inserted block give their positions through the insert's transform, a
// line the stored point.
TEST(ZaDbGeomRef, VertexRefPoints) {
  GeomRefFixture f;
  ZaStaticRxObject<ZaDbVertexRef> free(ZaGePoint3d(3, 4, 5));
  EXPECT_TRUE(free.point().isEqualTo(ZaGePoint3d(3, 4, 5)));
  EXPECT_TRUE(free.isEmpty());
  EXPECT_TRUE(free.isValid());

  struct Row {
    const char* name;
    ZaDbEntity* entity;
    ZaGePoint3d expected;
  } rows[] = {
      {"point entity", pointAt(ZaGePoint3d(1, 1, 0)), ZaGePoint3d(3, 2, 0)},
      {"circle", new ZaDbCircle(ZaGePoint3d(0, 2, 0), ZaGeVector3d::kZAxis, 1), ZaGePoint3d(1, 4, 0)},
      {"line", new ZaDbLine(ZaGePoint3d(1, 1, 0), ZaGePoint3d(2, 2, 0)), ZaGePoint3d(7, 8, 9)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaStaticRxObject<ZaDbCompoundObjectId> compound;
    ZaDbObjectId leaf, insert;
    f.placeInBlock(row.entity, compound, leaf, insert);
    ZaStaticRxObject<ZaDbVertexRef> ref(compound, ZaDbSubentId(), ZaGePoint3d(7, 8, 9));
    EXPECT_TRUE(ref.point().isEqualTo(row.expected)) << ref.point().x << "," << ref.point().y;
    ZaSmartPtr<ZaDbPoint> made = ZaDbPoint::cast(ref.createEntity().get());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->position().isEqualTo(row.expected));
  }

  ZaSmartPtr<ZaDbVertexRef> byId =
      ZaDbVertexRef::createObject(ZaDbObjectId(), ZaDbSubentId(ZaDb::kVertexSubentType, 2), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(byId->subentId(), ZaDbSubentId());
  ZaSmartPtr<ZaDbSubentRef> referenced = ZaDbSubentRef::cast(byId->referencedRef());
  ASSERT_TRUE(referenced);
  EXPECT_EQ(referenced->subentId(), ZaDbSubentId(ZaDb::kVertexSubentType, 2));
  EXPECT_TRUE(byId->point().isEqualTo(ZaGePoint3d(1, 2, 3)));
}

// Entity clones: null for an empty id, the whole entity moved by the
// insert for the default subentity, the curve itself for an edge it cannot
// make, and an error for an object that is no entity.
TEST(ZaDbGeomRef, AssocEntityClones) {
  GeomRefFixture f;
  EXPECT_FALSE(createAssocEntityClone(ZaStaticRxObject<ZaDbCompoundObjectId>(), ZaDbSubentId()));
  ZaStaticRxObject<ZaDbCompoundObjectId> compound;
  ZaDbObjectId leaf, insert;
  f.placeInBlock(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)), compound, leaf, insert);
  for (const ZaDbSubentId& subent : {ZaDbSubentId(), ZaDbSubentId(ZaDb::kEdgeSubentType, 1)}) {
    SCOPED_TRACE(subent.type());
    ZaSmartPtr<ZaDbLine> clone = ZaDbLine::cast(createAssocEntityClone(compound, subent).get());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->objectId().isNull());
    EXPECT_TRUE(clone->endPoint().isEqualTo(ZaGePoint3d(3, 0, 0)));
  }
  ZaStaticRxObject<ZaDbEdgeRef> edge(ZaDbFullSubentPath(leaf, ZaDb::kEdgeSubentType, 1));
  EXPECT_TRUE(ZaDbLine::cast(edge.createEntity().get()));
  ZaStaticRxObject<ZaDbCompoundObjectId> layer;
  layer.set(f.db->layerIdOf(L"0"));
  EXPECT_THROW(createAssocEntityClone(layer, ZaDbSubentId()), ZaError);
  ZaSmartPtr<ZaDbEdgeRef> fromEntity = ZaDbEdgeRef::createObject(f.read<ZaDbLine>(leaf).get());
  ASSERT_NE(fromEntity->curve(), nullptr);
  EXPECT_EQ(fromEntity->entity().leafId(), leaf);
}

// What the setters and reset keep, and copies from another class ignored.
TEST(ZaDbGeomRef, ResetAndPaths) {
  GeomRefFixture f;
  ZaDbObjectId a = f.db->layerIdOf(L"0"), b = f.db->linetypeIdOf(L"Continuous");
  ZaStaticRxObject<ZaDbSubentRef> ref;
  ref.setFromSubentPath(ZaDbFullSubentPath());
  EXPECT_TRUE(ref.isEmpty());
  ZaDbFullSubentPath nested(a, ZaDb::kEdgeSubentType, 3);
  nested.objectIds().append(b);
  ref.setFromSubentPath(nested);
  EXPECT_EQ(ref.entity().leafId(), a);
  EXPECT_EQ(ref.subentId(), ZaDbSubentId(ZaDb::kEdgeSubentType, 3));
  ZaDbFullSubentPath idsOnly;
  idsOnly.subentId() = ZaDbSubentId(ZaDb::kFaceSubentType, 1);
  ref.setFromSubentPath(idsOnly);
  EXPECT_EQ(ref.entity().leafId(), a);
  EXPECT_EQ(ref.subentId().type(), ZaDb::kFaceSubentType);
  EXPECT_TRUE(ref.isValid());

  ZaStaticRxObject<ZaDbVectorRef> vector(ZaGeVector3d(1, 2, 3));
  vector.copyFrom(&ref);  // another class: ignored
  vector.reset();
  EXPECT_TRUE(vector.vector().isEqualTo(ZaGeVector3d(1, 2, 3)));

  ZaStaticRxObject<ZaDbCoordSystemRef> cs(ref.entity(), ZaGeMatrix3d::scaling(2.0));
  ZaArray<ZaDbSubentRef*> borrowed;
  borrowed.append(&ref);
  cs.set(borrowed);
  cs.reset();
  EXPECT_TRUE(cs.coordSystem().isEqualTo(ZaGeMatrix3d()));
  EXPECT_TRUE(cs.subentRefs().isEmpty());
  EXPECT_EQ(cs.entityId().leafId(), a);

  ZaStaticRxObject<ZaDbEdgeRef> e1(ZaDbFullSubentPath(a, ZaDb::kEdgeSubentType, 1));
  ZaArray<ZaDbEdgeRef> edges;
  edges.append(e1);
  ZaStaticRxObject<ZaDbPathRef> path(edges);
  EXPECT_EQ(path.edgeRefs()[0].subentId(), ZaDbSubentId(ZaDb::kEdgeSubentType, 1));
  EXPECT_ZA_ERROR(ZaDbPathRef(ZaDbFullSubentPathArray(), ZaDbFullSubentPathArray()), eNotImplementedYet);
}

}  // namespace zatest_ZaDbGeomRefTest
