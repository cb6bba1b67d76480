// Dimension break data: its DWG and DXF records, the per-line lookup, and
// its reactions to the objects that break the dimension (changes passed on
// unless they go round a cycle of dimensions, erased breakers dropped).
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "database/objects/ZaDbDictionary.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zatest_ZaDbBreakDataTest {

/// Counts the changes passed on to the break data's watcher.
class CountingWatcher : public ZaDbBreakDataWatcherPE {
 public:
  int passedOn = 0;
  void modified(ZaDbObject*, const ZaDbObject*) override { ++passedOn; }
};

struct BreakFixture : CurveFixture {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbEvalWatcherPE> watcherBase;
  ScopedRxClass<ZaDbBreakDataWatcherPE> watcherClass;
  ScopedRxClass<ZaDbBreakPointRef> ref;
  ScopedRxClass<ZaDbBreakData> data;
  ~BreakFixture() {
    ZaDbBreakData::desc()->delX(ZaDbEvalWatcherPE::desc());
    db = nullptr;
  }

  ZaDbObjectId addDim() { return db->append(db->modelSpaceId(), makeEnt<ZaDbRotatedDimension>().detach()); }
  ZaDbObjectId addLine() { return db->append(db->modelSpaceId(), makeEnt<ZaDbLine>().detach()); }
  /// Break data of `dimId` in its extension dictionary, one break per id
  /// of `breakers`; each breaker gets it as a persistent reactor.
  ZaDbObjectId addBreaks(const ZaDbObjectId& dimId, std::initializer_list<ZaDbObjectId> breakers) {
    ZaSmartPtr<ZaDbEntity> dim = write<ZaDbEntity>(dimId);
    dim->createExtensionDictionary();
    ZaSmartPtr<ZaDbDictionary> dict = write<ZaDbDictionary>(dim->extensionDictionary());
    ZaSmartPtr<ZaDbBreakData> data = makeEnt<ZaDbBreakData>();
    data->setDimObjId(dimId);
    for (const ZaDbObjectId& id : breakers) {
      ZaSmartPtr<ZaDbBreakPointRef> ref = makeEnt<ZaDbBreakPointRef>();
      ZaDbXrefFullSubentPath path;
      path.objectIds().append(id);
      ref->setBreakPointId(path);
      data->addBreakPointRef(ref.get());
    }
    db->addZaDbObject(data.get(), dict->objectId());
    const ZaDbObjectId dataId = dict->setAt(ZaDbFileLiterals::kBreakDataDictKey, data.get());
    data = nullptr;
    for (const ZaDbObjectId& id : breakers) write<ZaDbObject>(id)->addPersistentReactor(dataId);
    return dataId;
  }
};

ZaSmartPtr<ZaDbBreakPointRef> makeRef(ZaDbBreakPointRef::BreakPointType type, std::int32_t line,
                                      const ZaDbObjectId& on = ZaDbObjectId()) {
  ZaSmartPtr<ZaDbBreakPointRef> ref = makeEnt<ZaDbBreakPointRef>();
  ref->setPointType(type);
  ref->setLineIndex(line);
  ref->setBreakPoint(ZaGePoint3d(1, 2, 3));
  ref->setBreakPoint2(ZaGePoint3d(4, 5, 6));
  if (!on.isNull()) {
    ZaDbXrefFullSubentPath path;
    path.objectIds().append(on);
    path.subentId() = ZaDbSubentId(ZaDb::kEdgeSubentType, -3);
    path.xrefObjHandles().append(ZaDbHandle(L"2A"));
    ref->setBreakPointId(path);
  }
  return ref;
}

void expectSameRefs(const ZaDbBreakData* a, const ZaDbBreakData* b) {
  ZaDbBreakPointRefArray x, y;
  a->getBreakPointRef(x);
  b->getBreakPointRef(y);
  ASSERT_EQ(x.length(), y.length());
  for (std::size_t i = 0; i < x.length(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(x[i]->pointType(), y[i]->pointType());
    EXPECT_EQ(x[i]->lineIndex(), y[i]->lineIndex());
    EXPECT_PT_NEAR(x[i]->breakPoint(), y[i]->breakPoint(), 0.0);
    EXPECT_PT_NEAR(x[i]->breakPoint2(), y[i]->breakPoint2(), 0.0);
    ZaDbXrefFullSubentPath p, q;
    x[i]->getBreakPointId(p);
    y[i]->getBreakPointId(q);
    EXPECT_TRUE(p == q);
    EXPECT_EQ(p.xrefObjHandles().length(), q.xrefObjHandles().length());
  }
}

// Catches the sub-entity index filed under the line index's group, a path
// written without ids, and a reader that adds to the list it had.
TEST(ZaDbBreakData, RecordsReadBackTheSame) {
  BreakFixture f;
  const ZaDbObjectId line = f.addLine();
  ZaSmartPtr<ZaDbBreakData> data = makeEnt<ZaDbBreakData>();
  data->addBreakPointRef(makeRef(ZaDbBreakPointRef::kDynamic, 0, line).get());
  data->addBreakPointRef(makeRef(ZaDbBreakPointRef::kStatic2Point, 2).get());
  EXPECT_THROW(data->addBreakPointRef(nullptr), ZaError);

  ZaSmartPtr<ZaDbBreakData> fromDwg = makeEnt<ZaDbBreakData>();
  fromDwg->addBreakPointRef(makeRef(ZaDbBreakPointRef::kStatic, 9).get());
  streamRoundTrip(data.get(), fromDwg.get(), ZaDb::kDHL_1032);
  expectSameRefs(fromDwg.get(), data.get());

  TestController ctrl;
  ctrl.db = f.db.get();
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  ASSERT_EQ(data->dxfOutFields(&dxf), eOk);
  int pathGroups = 0;
  for (const auto& rb : dxf.items) pathGroups += rb->restype() == 331 || rb->restype() == 92;
  EXPECT_EQ(pathGroups, 2);  // only the first reference has a path
  ZaSmartPtr<ZaDbBreakData> fromDxf = makeEnt<ZaDbBreakData>();
  fromDxf->addBreakPointRef(makeRef(ZaDbBreakPointRef::kStatic, 9).get());
  ASSERT_EQ(fromDxf->dxfInFields(&dxf), eOk);
  expectSameRefs(fromDxf.get(), data.get());

  ZaDbBreakPointRefArray onLine2;
  data->getBreakPointRef(2, onLine2);
  data->getBreakPointRef(2, onLine2);
  EXPECT_EQ(onLine2.length(), 2u);
}

// A count above the blocks that follow still yields that many references,
// the ones without a block at their defaults.
TEST(ZaDbBreakData, DxfCountBeyondItsBlocks) {
  BreakFixture f;
  TestDxfFiler in;
  in.add(100).setString(ZaDbFileLiterals::kBreakDataClassName);
  in.add(90).setInt32(3);
  in.add(100).setString(ZaDbFileLiterals::kBreakPointRefClassName);
  in.add(71).setInt16(2);
  in.add(91).setInt32(4);
  ZaSmartPtr<ZaDbBreakData> data = makeEnt<ZaDbBreakData>();
  ASSERT_EQ(data->dxfInFields(&in), eOk);
  ZaDbBreakPointRefArray refs;
  data->getBreakPointRef(refs);
  ASSERT_EQ(refs.length(), 3u);
  EXPECT_EQ(refs[0]->lineIndex(), 4);
  EXPECT_EQ(refs[2]->lineIndex(), 0);
}

/// Opens the object for write and closes it again, marked modified: its
/// persistent reactors are told.
void touch(BreakFixture& f, const ZaDbObjectId& id) { f.write<ZaDbObject>(id)->assertWriteEnabled(); }

// Dimensions A and B break each other, C breaks A alone. A change of B
// reaching A's break data is swallowed and sets the cycle flag; the next
// change of a dimension (C) is swallowed too and clears it; then C's
// changes are passed on, B's never, and a changed line always.
TEST(ZaDbBreakData, CyclesOfDimensionsAreNotPassedOn) {
  ZaStaticRxObject<CountingWatcher> watcher;  // outlives the fixture, which takes it off
  BreakFixture f;
  ZaDbBreakData::desc()->addX(ZaDbEvalWatcherPE::desc(), &watcher);
  const ZaDbObjectId a = f.addDim(), b = f.addDim(), c = f.addDim(), line = f.addLine();
  f.addBreaks(a, {b, c, line});
  f.addBreaks(b, {a});
  watcher.passedOn = 0;
  const struct {
    ZaDbObjectId changed;
    int passedOn;
  } steps[] = {{b, 0}, {c, 0}, {c, 1}, {line, 2}, {b, 2}, {c, 2}, {c, 3}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    touch(f, steps[i].changed);
    EXPECT_EQ(watcher.passedOn, steps[i].passedOn);
  }
}

// Catches an erase that drops every reference naming the object, and a
// last removal that leaves the break data in the dimension. Unerasing
// drops a reference too but leaves the break data in place.
TEST(ZaDbBreakData, ErasedBreakersLeaveTheDimension) {
  BreakFixture f;
  ZaDbBreakDataWatcherPE::attach();
  const ZaDbObjectId dim = f.addDim(), line = f.addLine();
  const ZaDbObjectId dataId = f.addBreaks(dim, {line, line});
  auto refCount = [&] {
    ZaDbBreakPointRefArray refs;
    f.read<ZaDbBreakData>(dataId)->getBreakPointRef(refs);
    return refs.length();
  };
  ASSERT_EQ(f.write<ZaDbObject>(line)->erase(true), eOk);
  EXPECT_EQ(refCount(), 1u);
  ASSERT_EQ(f.write<ZaDbObject>(line)->erase(false), eOk);
  EXPECT_EQ(refCount(), 0u);
  EXPECT_FALSE(f.read<ZaDbEntity>(dim)->extensionDictionary().isNull());
  ASSERT_EQ(f.write<ZaDbObject>(line)->erase(true), eOk);
  EXPECT_TRUE(f.read<ZaDbEntity>(dim)->extensionDictionary().isNull());
}


// Catches break points left behind by a move of their dimension, or moved
// for the kinds that follow the geometry they reference: only the
// two-point breaks move.
TEST(ZaDbBreakData, TwoPointBreaksMoveWithTheirDimension) {
  BreakFixture f;
  const ZaDbObjectId dimId = f.addDim();
  const ZaDbObjectId dataId = f.addBreaks(dimId, {});
  {
    ZaSmartPtr<ZaDbBreakData> data = f.write<ZaDbBreakData>(dataId);
    for (auto type : {ZaDbBreakPointRef::kDynamic, ZaDbBreakPointRef::kStatic, ZaDbBreakPointRef::kStatic2Point})
      data->addBreakPointRef(makeRef(type, 0).get());
  }
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0));
  ASSERT_EQ(f.write<ZaDbDimension>(dimId)->transformBy(m), eOk);
  ZaDbBreakPointRefArray refs;
  f.read<ZaDbBreakData>(dataId)->getBreakPointRef(refs);
  ASSERT_EQ(refs.length(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_PT_NEAR(refs[i]->breakPoint(), ZaGePoint3d(1, 2, 3), 0.0);
    EXPECT_PT_NEAR(refs[i]->breakPoint2(), ZaGePoint3d(4, 5, 6), 0.0);
  }
  EXPECT_PT_NEAR(refs[2]->breakPoint(), ZaGePoint3d(11, 2, 3), 0.0);
  EXPECT_PT_NEAR(refs[2]->breakPoint2(), ZaGePoint3d(14, 5, 6), 0.0);
}

}  // namespace zatest_ZaDbBreakDataTest
