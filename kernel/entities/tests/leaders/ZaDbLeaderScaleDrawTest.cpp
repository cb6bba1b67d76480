// An annotative classic leader on a layout: drawn per viewport with the
// vertex set of the viewport's annotation scale and an arrow of its paper
// size, not at all where it has no data, and not by the world draw.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/viewport/ZaDbViewport.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/rx/RxInit.h"

namespace zatest_ZaDbLeaderScaleDrawTest {
struct ScaleRuntime : zatest_sysvar_support::SysVarRuntime {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbLeaderObjectContextData> leaderData;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLeader> leader;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaGiContextForDbDatabase> giContextClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaGiContextForDbDatabase> gi = ZaGiContextForDbDatabase::createObject();
  struct Attach {
    Attach() { ZaDbObjectContextLeaderPE::attach(); }
    ~Attach() { ZaDbObjectContextLeaderPE::detach(); }
  } attach;
  ZaSmartPtr<ZaDbObjectContext> scaleNamed(const wchar_t* name) {
    return zadbAnnotationScales(db.get())->getContext(name);
  }
};

/// Extended data that marks an object annotative.
ZaSmartPtr<ZaResBuf> annotativeXData() {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kAnnotativeApp);
  ZaSmartPtr<ZaResBuf> last = head;
  for (int code : {1000, 1002, 1070, 1070, 1002}) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1000) rb->setString(L"AnnotativeData");
    if (code == 1002) rb->setString(last == head ? L"{" : L"}");
    if (code == 1070) rb->setInt16(1);
    last->setNext(rb);
    last = rb;
  }
  return head;
}

/// A two-vertex leader from (0,0) to (10,0), made annotative and added to
/// the drawing, with data for 1:1 (its default) and 1:2.
ZaSmartPtr<ZaDbLeader> annotativeLeader(ScaleRuntime& rt) {
  ZaSmartPtr<ZaDbLeader> l(new ZaDbLeader, kZaRxObjAttach);
  l->appendVertex(ZaGePoint3d(0, 0, 0));
  l->appendVertex(ZaGePoint3d(10, 0, 0));
  l->setXData(annotativeXData());
  rt.db->addZaDbObject(l.get());
  ZaDbObjectContextPE* pe = zadbObjectContextPE(l.get());
  EXPECT_TRUE(pe);
  if (!pe) return l;
  EXPECT_EQ(pe->addContext(l.get(), *rt.scaleNamed(L"1:1")), eOk);
  EXPECT_EQ(pe->addContext(l.get(), *rt.scaleNamed(L"1:2")), eOk);
  return l;
}

// Catches an annotative leader drawn once for all viewports, a vertex set
// not taken from the viewport's scale, an arrow scaled by DIMSCALE instead
// of the annotation scale, and a leader drawn at a scale it has no data
// for, and an arrow said to fit by DIMSCALE. At 1:2 the arrow is
// 2 x DIMASZ long, so the line starts there.
TEST(ZaDbLeaderScaleDraw, ViewportScaleChoosesVerticesAndArrow) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = annotativeLeader(rt);
  l->setDimscale(5.0);
  ZaDbObjectContextPE* pe = zadbObjectContextPE(l.get());
  ASSERT_TRUE(pe);
  // The 1:2 set is twice as long, as a user stretching it there would make it.
  ZaSmartPtr<ZaDbLeaderObjectContextData> half =
      ZaDbLeaderObjectContextData::cast(pe->getContextData(l.get(), *rt.scaleNamed(L"1:2")).get());
  ASSERT_TRUE(half);
  EXPECT_EQ(half->numFurtherVertices(), 2);
  half->setVertex(1, ZaGePoint3d(20, 0, 0));
  ASSERT_TRUE(l->leaderImpl()->isAnnotative());
  const double arrow = l->dimasz();

  // Whether the arrow fits goes by the current annotation scale, not by
  // DIMSCALE: 10 long fits an arrow of twice DIMASZ at 1:1, not at 1:4.
  ASSERT_GT(arrow, 1.25);
  rt.db->setCannoscale(ZaDbAnnotationScale::cast(rt.scaleNamed(L"1:1").get()));
  EXPECT_TRUE(l->hasArrowHead());
  rt.db->setCannoscale(ZaDbAnnotationScale::cast(rt.scaleNamed(L"1:4").get()));
  EXPECT_FALSE(l->hasArrowHead());
  rt.db->setCannoscale(ZaDbAnnotationScale::cast(rt.scaleNamed(L"1:1").get()));

  GiDrawRecorder world;
  EXPECT_FALSE(l->worldDraw(&world.worldDraw()));
  EXPECT_TRUE(world.geometryLines().empty());
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setTILEMODE(false);
  rt.gi->setDatabase(rt.db.get(), false);
  const struct {
    const wchar_t* scale;
    double factor;  // arrow length over DIMASZ; 0: nothing drawn
    double end;
  } rows[] = {{L"1:1", 1.0, 10.0}, {L"1:2", 2.0, 20.0}, {L"1:4", 0.0, 0.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaString(row.scale).c_str());
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    const ZaDbObjectId vpId = rt.db->addZaDbObject(vp.get());
    vp->setAnnotationScale(ZaDbAnnotationScale::cast(rt.scaleNamed(row.scale).get()));
    GiDrawRecorder rec;
    rec.giContext = rt.gi.get();
    rec.viewportId = vpId;
    rec.annotationScaleId = reinterpret_cast<ZaDbStub*>(rt.scaleNamed(row.scale)->uniqueIdentifier());
    l->viewportDraw(&rec.viewportDraw());
    const std::vector<std::string> log = rec.geometryLines();
    if (row.factor == 0.0) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 2u);
    const std::string line = rec.point(ZaGePoint3d(arrow * row.factor, 0, 0)) + " " +
                             rec.point(ZaGePoint3d(row.end, 0, 0));
    EXPECT_NE(log[1].find(line), std::string::npos) << log[1] << "\n" << line;
  }
}
// Catches vertex and offset edits of an annotative leader that go to its
// default set whatever the current annotation scale is: at 1:2 they act on
// the 1:2 data, and the default set (1:1) keeps its own.
TEST(ZaDbLeaderScaleDraw, EditsActOnTheCurrentScale) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbLeader> l = annotativeLeader(rt);
  ZaDbObjectContextPE* pe = zadbObjectContextPE(l.get());
  ASSERT_TRUE(pe);
  ZaDbObjectContextCollection* scales = zadbAnnotationScales(rt.db.get());

  ASSERT_EQ(scales->setCurrentContext(rt.scaleNamed(L"1:2").get()), eOk);
  EXPECT_TRUE(l->setVertexAt(1, ZaGePoint3d(20, 0, 0)));
  EXPECT_TRUE(l->appendVertex(ZaGePoint3d(30, 5, 0)));
  l->setAnnotationOffset(ZaGeVector3d(1, 1, 0));
  EXPECT_EQ(l->numVertices(), 3);
  EXPECT_TRUE(l->lastVertex().isEqualTo(ZaGePoint3d(30, 5, 0)));

  ZaSmartPtr<ZaDbLeaderObjectContextData> half =
      ZaDbLeaderObjectContextData::cast(pe->getContextData(l.get(), *rt.scaleNamed(L"1:2")).get());
  ASSERT_TRUE(half);
  EXPECT_EQ(half->numFurtherVertices(), 3);
  EXPECT_TRUE(half->getVertex(1).isEqualTo(ZaGePoint3d(20, 0, 0)));
  EXPECT_TRUE(half->annotationOffset().isEqualTo(ZaGeVector3d(1, 1, 0)));

  ASSERT_EQ(scales->setCurrentContext(rt.scaleNamed(L"1:1").get()), eOk);
  EXPECT_EQ(l->numVertices(), 2);
  EXPECT_TRUE(l->vertexAt(1).isEqualTo(ZaGePoint3d(10, 0, 0)));
  EXPECT_TRUE(l->annotationOffset().isZeroLength());
}
}  // namespace zatest_ZaDbLeaderScaleDrawTest

namespace zatest_ZaDbLeaderScaleDrawTest {
// Catches a leader marked annotative without any scale data (a file that
// kept the mark only, as the corpus Leader drawings do) left off the page:
// it draws its own vertex set like any other leader.
TEST(ZaDbLeaderScaleDraw, MarkedAnnotativeWithoutDataDrawsItsOwnSet) {
  ScaleRuntime rt;
  ZaSmartPtr<ZaDbLeader> l(new ZaDbLeader, kZaRxObjAttach);
  l->appendVertex(ZaGePoint3d(0, 0, 0));
  l->appendVertex(ZaGePoint3d(10, 0, 0));
  l->setXData(annotativeXData());
  rt.db->addZaDbObject(l.get());
  // Its store of scale data is there, but empty.
  ZaDbObjectContextPE* pe = zadbObjectContextPE(l.get());
  ASSERT_TRUE(pe);
  ASSERT_EQ(pe->addContext(l.get(), *rt.scaleNamed(L"1:1")), eOk);
  ASSERT_EQ(pe->removeContext(l.get(), *rt.scaleNamed(L"1:1")), eOk);
  ASSERT_TRUE(l->leaderImpl()->isAnnotative());
  GiDrawRecorder world;
  EXPECT_TRUE(l->worldDraw(&world.worldDraw()));
  EXPECT_FALSE(world.geometryLines().empty());
}
}  // namespace zatest_ZaDbLeaderScaleDrawTest
