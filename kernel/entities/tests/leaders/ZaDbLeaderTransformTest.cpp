// Classic leaders under a matrix: the annotation box and the per-scale
// vertex sets follow it, a transformed copy carries the scale in its
// DIMSCALE override, explode gives plain entities, and a block holding a
// leader explodes into a leader where the block's placement can be taken
// and into the leader's pieces where it cannot.
#include <gtest/gtest.h>

#include <cmath>

#include "EntCurveTestSupport.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "gi/vectorizer/GiModule.h"

namespace zatest_ZaDbLeaderTransformTest {
constexpr double kPi = 3.14159265358979323846;

struct LeaderMoveFixture : CurveFixture {
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbLeader> leader;
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbLeaderObjectContextData> leaderData;
  LeaderMoveFixture() { zagiInitialize(); }
  ~LeaderMoveFixture() {
    db = nullptr;
    zagiUninitialize();
  }
};

/// (0,0,0) → (4,0,0) → (4,2,0) with a 3 by 1 annotation box.
ZaDbLeader* withBox(ZaDbLeader* l) {
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0), ZaGePoint3d(4, 2, 0)}) l->appendVertex(p);
  l->leaderImpl()->m_annoWidth = 3.0;
  l->leaderImpl()->m_annoHeight = 1.0;
  return l;
}
ZaSmartPtr<ZaDbLeader> boxedLeader() { return ZaSmartPtr<ZaDbLeader>(withBox(new ZaDbLeader), kZaRxObjAttach); }

/// The leader made annotative with one per-scale vertex set (0,0,0) →
/// (2,0,0) going along Y; the data is returned.
ZaSmartPtr<ZaDbLeaderObjectContextData> makeAnnotative(ZaDbLeader* l) {
  ZaDbObjectContextDataManager* manager = l->leaderImpl()->createContextDataManager();
  manager->addSubManager(new ZaDbContextDataSubManager(ZaDbFileLiterals::kAnnotationScalesCollection));
  ZaSmartPtr<ZaDbLeaderObjectContextData> d(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  d->addLast(ZaGePoint3d(0, 0, 0));
  d->addLast(ZaGePoint3d(2, 0, 0));
  d->setHorizontal(ZaGeVector3d(0, 1, 0));
  manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection)->addContextData(d.get());
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), last = head;
  head->setString(ZaDbFileLiterals::kAnnotativeApp);
  auto add = [&last](short code, const wchar_t* text, short value) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (text) rb->setString(text);
    else rb->setInt16(value);
    last->setNext(rb.get());
    last = rb;
  };
  add(1000, L"AnnotativeData", 0);
  add(1002, L"{", 0);
  add(1070, nullptr, 1);
  add(1070, nullptr, 1);
  add(1002, L"}", 0);
  l->setXData(head.get());
  return d;
}

// Catches an annotation box left at its old size (or made negative by a
// mirror), a horizontal direction left scaled, and per-scale vertex sets
// left behind. Expected values worked out by hand from the matrices.
TEST(ZaDbLeaderTransform, BoxAndScalesFollowTheMatrix) {
  LeaderMoveFixture f;
  struct Row {
    const char* name;
    ZaGeMatrix3d m;
    ZaGePoint3d lastVertex, scaleEnd;
    ZaGeVector3d horizontal, scaleHorizontal;
    double width, height;
  };
  const ZaGeMatrix3d mirror = ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis));
  const Row rows[] = {
      {"scale 2", ZaGeMatrix3d::scaling(2.0), {8, 4, 0}, {4, 0, 0}, {1, 0, 0}, {0, 1, 0}, 6.0, 2.0},
      {"turn 90 and scale 3", ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(3.0),
       {-6, 12, 0}, {0, 6, 0}, {0, 1, 0}, {-1, 0, 0}, 9.0, 3.0},
      {"mirror about YZ", mirror, {-4, 2, 0}, {-2, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 3.0, 1.0},
      {"stretch X by 2", ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1), ZaGePoint3d::kOrigin), {8, 2, 0}, {4, 0, 0},
       {1, 0, 0}, {0, 1, 0}, 6.0, 1.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbLeader> l = boxedLeader();
    ZaSmartPtr<ZaDbLeaderObjectContextData> d = makeAnnotative(l.get());
    ASSERT_TRUE(l->leaderImpl()->isAnnotative());
    ASSERT_EQ(l->transformBy(row.m), eOk);
    EXPECT_PT_NEAR(l->lastVertex(), row.lastVertex, 1e-12);
    EXPECT_TRUE(l->annotationXDir().isEqualTo(row.horizontal));
    EXPECT_NEAR(l->annoWidth(), row.width, 1e-12);
    EXPECT_NEAR(l->annoHeight(), row.height, 1e-12);
    EXPECT_TRUE(l->normal().isEqualTo(ZaGeVector3d::kZAxis));
    EXPECT_PT_NEAR(d->getVertex(1), row.scaleEnd, 1e-12);
    EXPECT_TRUE(d->horizontal().isEqualTo(row.scaleHorizontal));
  }
  // A matrix that flattens the plane changes nothing.
  ZaSmartPtr<ZaDbLeader> l = boxedLeader();
  EXPECT_EQ(l->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 1, 0), ZaGePoint3d::kOrigin)),
            eCannotScaleNonUniformly);
  EXPECT_PT_NEAR(l->lastVertex(), ZaGePoint3d(4, 2, 0), 0.0);
}

// Catches a copy whose arrow keeps its old size (no DIMSCALE override), a
// source changed by its copy, and an uneven matrix copied instead of
// refused.
TEST(ZaDbLeaderTransform, CopyScalesDimscale) {
  LeaderMoveFixture f;
  ZaSmartPtr<ZaDbLeader> l = f.write<ZaDbLeader>(f.db->append(f.db->modelSpaceId(), withBox(new ZaDbLeader)));
  const ZaGeMatrix3d mirror = ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kYAxis));
  ZaSmartPtr<ZaDbEntity> copy;
  ASSERT_EQ(l->getTransformedCopy(mirror * ZaGeMatrix3d::scaling(2.0), copy), eOk);
  ZaSmartPtr<ZaDbLeader> moved = ZaDbLeader::cast(copy.get());
  ASSERT_TRUE(moved);
  EXPECT_DOUBLE_EQ(moved->dimscale(), 2.0 * l->dimscale());
  EXPECT_PT_NEAR(moved->lastVertex(), ZaGePoint3d(8, -4, 0), 1e-12);
  EXPECT_NEAR(moved->annoHeight(), 2.0, 1e-12);
  EXPECT_PT_NEAR(l->lastVertex(), ZaGePoint3d(4, 2, 0), 0.0);
  l->setDimscale(1.5);
  ASSERT_EQ(l->getTransformedCopy(ZaGeMatrix3d::scaling(0.5), copy), eOk);
  EXPECT_DOUBLE_EQ(ZaDbLeader::cast(copy.get())->dimscale(), 0.75);
  ZaGeMatrix3d shear;
  shear.entry[0][1] = 0.5;
  for (const ZaGeMatrix3d& m : {shear, ZaGeMatrix3d::scaling(ZaGeScale3d(2, 3, 1), ZaGePoint3d::kOrigin)}) {
    copy = nullptr;
    EXPECT_EQ(l->getTransformedCopy(m, copy), eExplodeBeforeTransform);
    EXPECT_FALSE(copy);
  }
}

unsigned countOf(const ZaArray<ZaRxObjectPtr>& pieces, const ZaRxClass* cls) {
  unsigned n = 0;
  for (const ZaRxObjectPtr& p : pieces) n += p->isA() == cls;
  return n;
}

// Catches a leader that does not explode at all and a spline leader
// exploded into straight pieces.
TEST(ZaDbLeaderTransform, ExplodesIntoPlainEntities) {
  LeaderMoveFixture f;
  ZaSmartPtr<ZaDbLeader> l = boxedLeader();
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(l->explode(pieces), eOk);
  EXPECT_EQ(countOf(pieces, ZaDbLine::desc()), 2u);
  EXPECT_EQ(countOf(pieces, ZaDbLeader::desc()), 0u);
  EXPECT_EQ(countOf(pieces, ZaDbSpline::desc()), 0u);
  pieces.clear();
  l->setToSplineLeader();
  ASSERT_EQ(l->explode(pieces), eOk);
  EXPECT_EQ(countOf(pieces, ZaDbSpline::desc()), 1u);
  EXPECT_EQ(countOf(pieces, ZaDbLine::desc()), 0u);
}

/// The classes a copy between blocks and drawings uses.
struct CloneFixture : LeaderMoveFixture {
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> mappingImpl;
  ScopedRxClass<ZaDbDeepCloneFiler> deepFiler;
  ScopedRxClass<ZaDbWblockCloneFiler> wblockFiler;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbBlockTable> blockTable;
  ScopedRxClass<ZaDbMText> mtext;
};

/// A block "B" holding a leader and a reference to it in model space with
/// the scale given, to be exploded into the block "T".
struct BlockFixture : CloneFixture {
  ZaDbObjectId block = db->addBlock(L"B"), target = db->addBlock(L"T"), ref;
  explicit BlockFixture(const ZaGeScale3d& scale) {
    ZaSmartPtr<ZaDbBlockTable> t = ZaDbBlockTable::createObject();
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().blockTable = db->addZaDbObject(t.get());
    db->append(block, withBox(new ZaDbLeader));
    auto* r = new ZaDbBlockReference;
    r->setBlockTableRecord(block);
    r->setPosition(ZaGePoint3d(10, 0, 0));
    r->setScaleFactors(scale);
    ref = db->append(db->modelSpaceId(), r);
  }
  std::vector<ZaSmartPtr<ZaDbEntity>> exploded() {
    EXPECT_EQ(read<ZaDbBlockReference>(ref)->explodeToBlock(write<ZaDbBlockTableRecord>(target).get()), eOk);
    std::vector<ZaSmartPtr<ZaDbEntity>> out;
    for (auto it = read<ZaDbBlockTableRecord>(target)->newIterator(); !it->done(); it->step())
      out.push_back(ZaDbEntity::cast(it->entity().get()));
    return out;
  }
};

// Catches a leader in a mirrored block placed without the scale in its
// DIMSCALE, and one in an unevenly scaled block left whole (it cannot
// show the uneven scale) or lost.
TEST(ZaDbLeaderTransform, BlockExplodeCarriesTheScale) {
  {
    BlockFixture f(ZaGeScale3d(-2, 2, 2));
    std::vector<ZaSmartPtr<ZaDbEntity>> out = f.exploded();
    ASSERT_EQ(out.size(), 1u);
    ZaSmartPtr<ZaDbLeader> l = ZaDbLeader::cast(out[0].get());
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->dimscale(), 2.0);
    EXPECT_PT_NEAR(l->lastVertex(), ZaGePoint3d(2, 4, 0), 1e-12);
    EXPECT_NEAR(l->annoWidth(), 6.0, 1e-12);
  }
  BlockFixture f(ZaGeScale3d(2, 1, 1));
  std::vector<ZaSmartPtr<ZaDbEntity>> out = f.exploded();
  ASSERT_FALSE(out.empty());
  for (const ZaSmartPtr<ZaDbEntity>& e : out) EXPECT_FALSE(ZaDbLeader::cast(e.get()));
  bool reachesEnd = false;
  for (const ZaSmartPtr<ZaDbEntity>& e : out)
    if (ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(e.get()))
      reachesEnd = reachesEnd || line->endPoint().isEqualTo(ZaGePoint3d(18, 2, 0));
  EXPECT_TRUE(reachesEnd);
}

// Catches a leader copied into another drawing whose text is not placed
// beside it there (it would only come along as a referenced object), and a
// text of another block placed beside it.
TEST(ZaDbLeaderTransform, CopyIntoAnotherDrawingTakesItsText) {
  for (bool sameBlock : {true, false}) {
    SCOPED_TRACE(sameBlock ? "text in the leader's block" : "text elsewhere");
    CloneFixture f;
    auto* text = new ZaDbMText;
    text->setContents(L"NOTE");
    const ZaDbObjectId textId = f.db->append(sameBlock ? f.db->modelSpaceId() : f.db->paperSpaceId(), text);
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), withBox(new ZaDbLeader));
    f.write<ZaDbLeader>(id)->attachAnnotation(textId);
    ZaSmartPtr<EntityTestDb> dest(new EntityTestDb, kZaRxObjAttach);
    ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
    mapping->setOrigDb(f.db.get());
    mapping->setDestDb(dest.get());
    mapping->setDeepCloneContext(ZaDb::kCloneWblock);
    ZaSmartPtr<ZaDbBlockTableRecord> space = f.write<ZaDbBlockTableRecord>(dest->modelSpaceId());
    ASSERT_TRUE(f.read<ZaDbLeader>(id)->wblockClone(*mapping, space.get(), true));
    ZaDbIdPair leaderPair(id), textPair(textId);
    EXPECT_TRUE(mapping->compute(leaderPair) && leaderPair.isCloned());
    const bool placed = mapping->compute(textPair) && textPair.isCloned() && textPair.isPrimary();
    EXPECT_EQ(placed, sameBlock);
    if (placed) {
      EXPECT_EQ(f.read<ZaDbMText>(textPair.value())->ownerId(), dest->modelSpaceId());
    }
    space = nullptr;
    dest = nullptr;
  }
}
}  // namespace zatest_ZaDbLeaderTransformTest
