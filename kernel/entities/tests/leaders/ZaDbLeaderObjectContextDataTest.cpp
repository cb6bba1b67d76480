// Per-scale data of annotative classic leaders: the vertex list with its
// index errors, copies from a leader and from data of its own class, the
// DWG and DXF forms, and counts a damaged record gives.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDbLeaderObjectContextDataTest {
struct LeaderDataRuntime : CurveFixture {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbLeaderObjectContextData> leaderData;
  ScopedRxClass<ZaDbLeader> leader;
  TestController ctrl;
  LeaderDataRuntime() { ctrl.db = db.get(); }
  ~LeaderDataRuntime() { db = nullptr; }
};

ZaSmartPtr<ZaDbLeaderObjectContextData> filled() {
  ZaSmartPtr<ZaDbLeaderObjectContextData> d(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  d->addLast(ZaGePoint3d(0, 0, 0));
  d->addLast(ZaGePoint3d(5, 5, 0));
  d->addLast(ZaGePoint3d(8, 5, 0));
  d->setHorizontal(ZaGeVector3d(0, 1, 0));
  d->setHookLineDirSameAsHorizon(true);
  d->setBlockInsertOffset(ZaGeVector3d(1, 2, 3));
  d->setAnnotationOffset(ZaGeVector3d(4, 5, 6));
  return d;
}

void expectFilled(const ZaDbLeaderObjectContextData* d) {
  ASSERT_EQ(d->numFurtherVertices(), 3);
  EXPECT_EQ(d->getVertex(1), ZaGePoint3d(5, 5, 0));
  EXPECT_EQ(d->getVertex(2), ZaGePoint3d(8, 5, 0));
  EXPECT_EQ(d->horizontal(), ZaGeVector3d(0, 1, 0));
  EXPECT_TRUE(d->hookLineDirSameAsHorizon());
  EXPECT_EQ(d->blockInsertOffset(), ZaGeVector3d(1, 2, 3));
  EXPECT_EQ(d->annotationOffset(), ZaGeVector3d(4, 5, 6));
}

// Catches an index check that lets -1 or the count through, an end point
// answered without vertices, and a removal from an empty list.
TEST(ZaDbLeaderObjectContextData, VertexList) {
  LeaderDataRuntime rt;
  ZaSmartPtr<ZaDbLeaderObjectContextData> d = filled();
  EXPECT_THROW(d->getVertex(-1), ZaError);
  try {
    d->getVertex(3);
    ADD_FAILURE() << "no error past the last vertex";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
  EXPECT_THROW(d->setVertex(3, ZaGePoint3d()), ZaError_InvalidIndex);
  d->setVertex(0, ZaGePoint3d(1, 1, 0));
  EXPECT_EQ(d->getVertex(0), ZaGePoint3d(1, 1, 0));
  ZaGePoint3d end(9, 9, 9);
  ASSERT_EQ(d->endPoint(end), eOk);
  EXPECT_EQ(end, ZaGePoint3d(8, 5, 0));
  d->removeLastVertex();
  EXPECT_EQ(d->numFurtherVertices(), 2);
  d->clearFurtherVertices();
  d->removeLastVertex();
  end = ZaGePoint3d(9, 9, 9);
  EXPECT_EQ(d->endPoint(end), eInvalidInput);
  EXPECT_EQ(end, ZaGePoint3d(9, 9, 9));
}

// Catches a field left out of either form or read in the wrong order, and
// DXF vertices appended to those the object held before.
TEST(ZaDbLeaderObjectContextData, DwgAndDxfForms) {
  LeaderDataRuntime rt;
  ZaSmartPtr<ZaDbLeaderObjectContextData> d = filled();
  for (bool dxf : {false, true}) {
    SCOPED_TRACE(dxf ? "dxf" : "dwg");
    ZaSmartPtr<ZaDbLeaderObjectContextData> back(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
    back->addLast(ZaGePoint3d(7, 7, 7));
    if (dxf) {
      TestDxfFiler f;
      f.ctrl = &rt.ctrl;
      ASSERT_EQ(d->dxfOutFields(&f), eOk);
      f.pos = 0;
      ASSERT_EQ(back->dxfInFields(&f), eOk);
    } else {
      TestDwgFiler f;
      f.ctrl = &rt.ctrl;
      ASSERT_EQ(d->dwgOutContextData(&f), eOk);
      ASSERT_EQ(back->dwgInContextData(&f), eOk);
      EXPECT_EQ(f.bytesLeft(), 0u);
    }
    expectFilled(back.get());
  }
}

// Catches a DXF count that sets the number of vertices instead of room
// for them, and a negative DWG count that sizes the list.
TEST(ZaDbLeaderObjectContextData, CountsOfADamagedRecord) {
  LeaderDataRuntime rt;
  ZaSmartPtr<ZaDbLeaderObjectContextData> d = filled();
  TestDxfFiler f;
  f.ctrl = &rt.ctrl;
  ASSERT_EQ(d->dxfOutFields(&f), eOk);
  for (auto& rb : f.items)
    if (rb->restype() == 70 && rb->getInt16() == 3) rb->setInt16(-5);
  f.pos = 0;
  ZaSmartPtr<ZaDbLeaderObjectContextData> back(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  EXPECT_EQ(back->numFurtherVertices(), 3);

  TestDwgFiler w;
  w.ctrl = &rt.ctrl;
  ZaSmartPtr<ZaDbLeaderObjectContextData> empty(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  empty->leaderDataImpl()->ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(&w);
  w.wrInt16(-2);
  ZaSmartPtr<ZaDbLeaderObjectContextData> bad(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  EXPECT_NE(bad->dwgInContextData(&w), eOk);
  EXPECT_EQ(bad->numFurtherVertices(), 0);
}

// Catches a copy that takes nothing from a leader, or something from an
// unrelated object.
TEST(ZaDbLeaderObjectContextData, CopyFromLeader) {
  LeaderDataRuntime rt;
  ZaSmartPtr<ZaDbLeader> leader(new ZaDbLeader, kZaRxObjAttach);
  auto* impl = static_cast<ZaDbLeaderImpl*>(ZaDbSystemInternals::getImpl(leader.get()));
  impl->m_default.vertices.append(ZaGePoint3d(2, 3, 0));
  impl->m_default.horizontal = ZaGeVector3d(0, -1, 0);
  impl->m_default.hookDirSameAsHorizon = false;
  impl->m_default.annotationOffset = ZaGeVector3d(1, 0, 0);
  ZaSmartPtr<ZaDbLeaderObjectContextData> d = filled();
  d->copyFrom(leader.get());
  ASSERT_EQ(d->numFurtherVertices(), 1);
  EXPECT_EQ(d->getVertex(0), ZaGePoint3d(2, 3, 0));
  EXPECT_EQ(d->horizontal(), ZaGeVector3d(0, -1, 0));
  EXPECT_FALSE(d->hookLineDirSameAsHorizon());
  EXPECT_EQ(d->annotationOffset(), ZaGeVector3d(1, 0, 0));
  ZaSmartPtr<ZaDbLeaderObjectContextData> copy(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  copy->copyFrom(filled().get());
  expectFilled(copy.get());
  ZaSmartPtr<ZaDbLeaderObjectContextData> kept = filled();
  kept->copyFrom(ZaSmartPtr<ZaDbObjectContextData>(new ZaDbAnnotScaleObjectContextData, kZaRxObjAttach).get());
  expectFilled(kept.get());
}
}  // namespace zatest_ZaDbLeaderObjectContextDataTest
