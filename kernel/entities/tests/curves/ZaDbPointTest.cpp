// The point: the point figures, drawing by regeneration type, DXF forms,
// DWG round trip and transformation.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "runtime/gi/GiGeometry.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiWrappers.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "gi/vectorizer/GiDummyViewport.h"
#include "entities/curves/ZaDbPoint.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbPointTest {

struct PointFixture : CurveFixture {
  ScopedRxClass<ZaDbPoint> point;
};

std::vector<std::string> withoutTraits(std::vector<std::string> lines) {
  for (std::string& l : lines) l = l.substr(0, l.find(" {"));
  return lines;
}

// Golden figures at (10, 0, 0); the x-axis angle of 90 degrees turns them
// by minus a quarter turn.
TEST(ZaDbPoint, PointFigures) {
  PointFixture f;
  struct Row {
    int mode;
    double size, angle;
    std::vector<std::string> lines;
  } rows[] = {
      {0, 2, 0, {"polyline (10,0,0) (10,0,0)"}},
      {1, 2, 0, {}},
      {34, 2, 0, {"circle (10,0,0) r=1", "polyline (8,0,0) (12,0,0)", "polyline (10,-2,0) (10,2,0)"}},
      {3, 2, 0, {"polyline (8.58579,-1.41421,0) (11.4142,1.41421,0)", "polyline (8.58579,1.41421,0) (11.4142,-1.41421,0)"}},
      {100, 2, 0,
       {"polyline (9,-1,0) (9,1,0) (11,1,0) (11,-1,0) (9,-1,0)", "circle (10,0,0) r=1", "polyline (10,0,0) (10,1,0)"}},
      {4, 2, kTestPi / 2, {"polyline (10,0,0) (11,0,0)"}},
      {5, 2, 0, {}},
      {31, 2, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    ZaDbPointImpl p;
    p.m_position.set(10, 0, 0);
    p.m_ecsRotation = row.angle;
    GiDrawRecorder rec;
    p.drawPoint(rec.worldDraw().geometry(), row.size, row.mode);
    EXPECT_EQ(withoutTraits(rec.geometryLines()), row.lines);
    EXPECT_EQ(rec.transforms.size(), 1u);
  }
}

// Display draws a dot; collection for queries nothing; extents a dot.
TEST(ZaDbPoint, DrawingByRegenerationType) {
  PointFixture f;
  auto p = makeEnt<ZaDbPoint>();
  p->setPosition(ZaGePoint3d(1, 2, 3));
  struct Row {
    ZaGiRegenType type;
    size_t lines;
  } rows[] = {{kZaGiStandardDisplay, 1}, {kZaGiForExplode, 0}, {kZaGiForExtents, 1}, {kZaGiSaveWorldDrawForProxy, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.type));
    GiDrawRecorder rec;
    rec.regenType = row.type;
    EXPECT_TRUE(p->worldDraw(&rec.worldDraw()));
    ASSERT_EQ(rec.geometryLines().size(), row.lines);
    if (row.lines) {
      EXPECT_EQ(rec.geometryLines()[0].rfind("polyline (1,2,3) (1,2,3) {", 0), 0u);
    }
  }
}

TEST(ZaDbPoint, DxfForms) {
  PointFixture f;
  auto p = makeEnt<ZaDbPoint>();
  p->setPosition(ZaGePoint3d(1, 2, 3));
  TestDxfFiler out;
  ASSERT_EQ(p->dxfOutFields(&out), eOk);
  EXPECT_NE(groupOf(out, 10), nullptr);
  EXPECT_EQ(groupOf(out, 39), nullptr);
  EXPECT_EQ(groupOf(out, 50), nullptr);
  EXPECT_EQ(groupOf(out, 210), nullptr);
  TestDxfFiler bag;
  bag.type = ZaDb::kBagFiler;
  p->dxfOutFields(&bag);
  EXPECT_NE(groupOf(bag, 50), nullptr);
  EXPECT_NE(groupOf(bag, 210), nullptr);

  // The result-buffer form carries the whole position in 10 and normal in 210.
  struct Row {
    const char* name;
    bool z;
    ZaGeVector3d normal;
    ZaGePoint3d position;
    ZaGeVector3d expectedNormal;
  } rows[] = {
      {"elevation gives z", false, {}, {1, 2, 7}, ZaGeVector3d::kZAxis},
      {"z wins", true, {}, {1, 2, 3}, ZaGeVector3d::kZAxis},
      {"short normal", false, {0, 0, 1e-9}, {1, 2, 7}, ZaGeVector3d::kZAxis},
      {"tilted", false, {2, 0, 0}, {1, 2, 7}, ZaGeVector3d::kXAxis},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDxfFiler in;
    in.type = ZaDb::kBagFiler;
    in.add(10).setPoint3d(ZaGePoint3d(1, 2, 0));
    if (row.z) in.add(30).setDouble(3);
    in.add(38).setDouble(7);
    if (!row.normal.isZeroLength(ZaGeTol(0.0))) in.add(210).setVector3d(row.normal);
    auto q = makeEnt<ZaDbPoint>();
    EXPECT_EQ(q->dxfInFields_R12(&in), eOk);
    EXPECT_EQ(q->position(), row.position);
    EXPECT_EQ(q->normal(), row.expectedNormal);
  }
}

TEST(ZaDbPoint, DwgRoundTripAndTransform) {
  PointFixture f;
  auto p = makeEnt<ZaDbPoint>();
  p->setPosition(ZaGePoint3d(1, 2, 3));
  p->setThickness(1.5);
  p->setEcsRotation(0.5);
  p->setNormal(ZaGeVector3d(0, 1, 1));
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1012, ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    auto back = makeEnt<ZaDbPoint>();
    streamRoundTrip(p.get(), back.get(), v);
    EXPECT_EQ(back->position(), p->position());
    EXPECT_EQ(back->thickness(), 1.5);
    EXPECT_EQ(back->ecsRotation(), 0.5);
    EXPECT_PT_NEAR(back->normal(), p->normal(), 1e-12);
  }
  EXPECT_ZA_ERROR(p->setNormal(ZaGeVector3d(0, 0, 1e-12)), eInvalidInput);

  auto q = makeEnt<ZaDbPoint>();
  q->setEcsRotation(kTestPi / 6);
  q->setThickness(1);
  q->transformBy(ZaGeMatrix3d::scaling(2.0));
  EXPECT_DOUBLE_EQ(q->thickness(), 2.0);
  EXPECT_NEAR(q->ecsRotation(), kTestPi / 6, 1e-12);
  // Mirror in x: the x direction (cos 30, sin 30) becomes (-cos 30, sin 30)
  // in the unchanged plane, 150 degrees.
  q->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis)));
  EXPECT_EQ(q->normal(), ZaGeVector3d::kZAxis);
  EXPECT_NEAR(q->ecsRotation(), 5 * kTestPi / 6, 1e-12);
}

/// A draw context over the test database, plotting or not.
class PointPlotContext : public ZaGiDefaultContext {
 public:
  ZaDbDatabase* db = nullptr;
  bool plotting = false;
  ZaRxObject* database() const override { return db; }
  bool isPlotGeneration() const override { return plotting; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool on) override { plotting = on; }
  void setPaletteBackground(std::uint32_t) override {}
};
class PointWorldDraw : public ZaGiWrapperWorldDraw<ZaGiWorldDraw> {
 public:
  ZaGiContext* ctx = nullptr;
  ZaGiContext* context() const override { return ctx; }
};

// PDMODE 35 leaves the figure to the viewport pass, except on "Defpoints":
// there a dot, under layer "0" on screen and its own layer when plotted.
TEST(ZaDbPoint, DefpointsDrawAsDots) {
  PointFixture f;
  const ZaDbObjectId defpoints = f.db->addLayer(L"Defpoints");
  ZaDbDatabaseImpl::getImpl(f.db.get())->setPDMODE(35);
  ZaStaticRxObject<PointPlotContext> ctx;
  ctx.db = f.db.get();
  struct Row {
    bool onDefpoints, plotting;
    std::vector<std::string> lines;
    bool complete;
  } rows[] = {
      {false, false, {}, false},
      {false, true, {}, false},
      {true, false, {"polyline (1,2,3) (1,2,3) {c=ByLayer l=0 lt=ByLayer lw=0 ts=1 tr=0}"}, true},
      {true, true, {"polyline (1,2,3) (1,2,3) {c=ByLayer l=Defpoints lt=ByLayer lw=0 ts=1 tr=0}"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.onDefpoints) + " " + std::to_string(row.plotting));
    auto made = makeEnt<ZaDbPoint>();
    made->setPosition(ZaGePoint3d(1, 2, 3));
    if (row.onDefpoints) made->setLayer(defpoints);
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
    auto p = f.read<ZaDbPoint>(id);
    GiDrawRecorder rec;
    f.name(rec);
    ctx.plotting = row.plotting;
    ZaStaticRxObject<PointWorldDraw> wd;
    wd.setDraw(&rec.worldDraw());
    wd.ctx = &ctx;
    p->setAttributes(&rec.traits);
    EXPECT_EQ(p->worldDraw(&wd), row.complete);
    EXPECT_EQ(rec.geometryLines(), row.lines);
  }
}

// Catches a point drawn as nothing (PDMODE 1) that still widens the extents
// of its block, or that loses its own extents outside a block measure.
TEST(ZaDbPoint, InvisiblePointLeavesBlockExtents) {
  PointFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"B");
  f.db->append(block, new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0)));
  const ZaDbObjectId point = f.db->append(block, new ZaDbPoint(ZaGePoint3d(5, 5, 0)));
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ZaDbDatabaseImpl::getImpl(f.db.get())->setPDMODE(std::int16_t(mode));
    ZaGeExtents3d ext;
    ASSERT_EQ(f.read<ZaDbBlockTableRecord>(block)->getGeomExtents(ext), eOk);
    EXPECT_PT_NEAR(ext.maxPoint(), mode == 1 ? ZaGePoint3d(1, 1, 0) : ZaGePoint3d(5, 5, 0), 1e-12);
    ZaGeExtents3d own;
    ASSERT_EQ(f.read<ZaDbPoint>(point)->getGeomExtents(own), eOk);
    EXPECT_PT_NEAR(own.minPoint(), ZaGePoint3d(5, 5, 0), 1e-12);
  }
}

/// A viewport 40 device units high in which one eye unit is two model
/// units: its height is 80 in the model.
class ZoomedViewport : public ZaGiDummyViewport {
 public:
  ZaGeMatrix3d getEyeToModelTransform() const override { return ZaGeMatrix3d::scaling(2.0); }
  void getViewportDcCorners(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const override {
    lowerLeft.set(10, 5);
    upperRight.set(70, 45);
  }
};
class ZoomedViewportDraw : public ZaGiWrapperViewportDraw<ZaGiViewportDraw> {
 public:
  mutable ZoomedViewport view;
  ZaGiViewport& viewport() const override { return view; }
};

// Catches a viewport pass that takes PDSIZE 0 as no size, a negative
// PDSIZE as a length, or the height in device units instead of the model:
// PDSIZE 0 stands for -5, 5 percent of the viewport's 80 model units
// halved, so the circle of PDMODE 32 (circle and dot) has a diameter of 2
// (2.5 percent of the height); PDSIZE -10 gives twice that; a positive
// PDSIZE is a length.
TEST(ZaDbPoint, ViewportFigureSizedByViewportHeight) {
  PointFixture f;
  ZaDbDatabaseImpl::getImpl(f.db.get())->setPDMODE(32);
  ZaStaticRxObject<PointPlotContext> ctx;
  ctx.db = f.db.get();
  const struct {
    double pdsize;
    const char* circle;
  } rows[] = {{0, "circle (1,2,0) r=1"}, {-10, "circle (1,2,0) r=2"}, {3, "circle (1,2,0) r=1.5"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pdsize);
    ZaDbDatabaseImpl::getImpl(f.db.get())->setPDSIZE(row.pdsize);
    auto p = makeEnt<ZaDbPoint>();
    p->setPosition(ZaGePoint3d(1, 2, 0));
    GiDrawRecorder rec;
    rec.giContext = &ctx;
    ZaStaticRxObject<ZoomedViewportDraw> vd;
    vd.setDraw(&rec.viewportDraw());
    p->viewportDraw(&vd);
    EXPECT_EQ(withoutTraits(rec.geometryLines()), (std::vector<std::string>{row.circle, "polyline (1,2,0) (1,2,0)"}));
  }
}

}  // namespace zatest_ZaDbPointTest
