// Header variables read while drawing: FILLMODE for solids, SPLFRAME for
// the frames of spline-fit 3D polylines and helixes, PDMODE and PDSIZE of
// the draw context's database for points; PLINEGEN for new polylines.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiWrappers.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/curves/ZaDbHelix.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "database/gicontext/ZaGiDefaultContext.h"

namespace zatest_ZaDbCurveDrawSettingsTest {

struct SettingsFixture : CurveFixture {
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbHelix> helix;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbPolygonMeshVertex> meshVertex;
  ScopedRxClass<ZaDbPolygonMesh> mesh;
  /// The database goes before the classes of its entities.
  ~SettingsFixture() { db = nullptr; }
  ZaDbDatabaseImpl* header() { return ZaDbDatabaseImpl::getImpl(db.get()); }
  /// Adds `e` to model space and draws it, opened for read, top level.
  template <class T>
  std::vector<std::string> drawn(ZaSmartPtr<T>& e) {
    const ZaDbObjectId id = db->append(db->modelSpaceId(), e.detach());
    GiDrawRecorder rec;
    rec.drawTop(read<ZaDbEntity>(id).get());
    std::vector<std::string> out;
    for (const std::string& l : rec.geometryLines()) out.push_back(l.substr(0, l.find(" {")));
    return out;
  }
};

class SettingsContext : public ZaGiDefaultContext {
 public:
  ZaDbDatabase* db = nullptr;
  ZaRxObject* database() const override { return db; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
};
class SettingsViewportDraw : public ZaGiWrapperViewportDraw<ZaGiViewportDraw> {
 public:
  ZaGiContext* ctx = nullptr;
  ZaGiContext* context() const override { return ctx; }
};

// A solid of thickness 2 seen along its normal: FILLMODE on sends the
// filled base before the prism, off only the prism.
TEST(ZaDbCurveDrawSettings, FillModeOfSolids) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill);
    SettingsFixture f;
    f.header()->setFILLMODE(fill);
    auto solid = makeEnt<ZaDbSolid>();
    solid->setThickness(2);
    const ZaGePoint3d corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (int i = 0; i < 4; ++i) solid->setPointAt(i, corners[i]);
    const std::vector<std::string> lines = f.drawn(solid);
    std::vector<std::string> expected{"shell vertices=8 faceList=30"};
    if (fill) expected.insert(expected.begin(), "shell vertices=8 faceList=5");
    EXPECT_EQ(lines, expected);
  }
}

// New polylines take linetype generation from PLINEGEN.
TEST(ZaDbCurveDrawSettings, PlinegenForNewPolylines) {
  for (bool gen : {true, false}) {
    SCOPED_TRACE(gen);
    SettingsFixture f;
    f.header()->setPLINEGEN(gen);
    auto light = makeEnt<ZaDbPolyline>();
    light->setPlinegen(!gen);
    light->setDatabaseDefaults(f.db.get());
    EXPECT_EQ(light->hasPlinegen(), gen);
    auto old = makeEnt<ZaDb2dPolyline>();
    old->setDatabaseDefaults(f.db.get());
    EXPECT_EQ(old->isLinetypeGenerationOn(), gen);
  }
}

// A spline-fit 3D polyline draws its control frame after the curve only
// under SPLFRAME; a helix draws one polyline through its control points.
TEST(ZaDbCurveDrawSettings, SplFrameOfPolylinesAndHelixes) {
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame);
    SettingsFixture f;
    f.header()->setSPLFRAME(frame);
    auto p = makeEnt<ZaDb3dPolyline>();
    auto append = [&](const ZaGePoint3d& q, ZaDb::Vertex3dType type) {
      ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(q), kZaRxObjAttach);
      v->setVertexType(type);
      p->appendVertex(v.get());
    };
    append({0, 0, 0}, ZaDb::k3dControlVertex);
    append({0, 1, 0}, ZaDb::k3dFitVertex);
    append({1, 1, 0}, ZaDb::k3dFitVertex);
    append({1, 0, 0}, ZaDb::k3dControlVertex);
    std::vector<std::string> expected{"polyline (0,1,0) (1,1,0)"};
    if (frame) expected.push_back("polyline (0,0,0) (1,0,0)");
    EXPECT_EQ(f.drawn(p), expected);

    auto h = makeEnt<ZaDbHelix>();
    h->setStartPoint(ZaGePoint3d(1, 0, 0));
    h->createHelix();
    const std::vector<std::string> lines = f.drawn(h);
    ASSERT_EQ(lines.size(), frame ? 2u : 1u);
    EXPECT_EQ(lines[0], "nurbs");
    // 9 fit points with both end tangents: 11 control points.
    if (frame) {
      EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '('), 11);
    }
  }
}

// A smoothed mesh of 2 x 2 control vertices and a 3 x 3 fit grid draws the
// fit grid, or the control grid under SPLFRAME.
TEST(ZaDbCurveDrawSettings, SplFrameOfSmoothedMeshes) {
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame);
    SettingsFixture f;
    f.header()->setSPLFRAME(frame);
    ZaSmartPtr<ZaDbPolygonMesh> mesh(new ZaDbPolygonMesh(ZaDb::kCubicSurfaceMesh, 2, 2, false, false), kZaRxObjAttach);
    mesh->setMSurfaceDensity(3);
    mesh->setNSurfaceDensity(3);
    auto add = [&](double x, double y, ZaDb::Vertex3dType type) {
      ZaSmartPtr<ZaDbPolygonMeshVertex> v(new ZaDbPolygonMeshVertex(ZaGePoint3d(x, y, 0)), kZaRxObjAttach);
      mesh->appendVertex(v.get(), type);
    };
    for (int i = 0; i < 4; ++i) add(i / 2, i % 2, ZaDb::k3dControlVertex);
    for (int i = 0; i < 9; ++i) add(i / 3 * 0.5, i % 3 * 0.5, ZaDb::k3dFitVertex);
    EXPECT_EQ(f.drawn(mesh), std::vector<std::string>{frame ? "mesh 2x2" : "mesh 3x3"});
  }
}

// PDMODE 34 (plus in a circle) of PDSIZE 2 from the context's database:
// a circle of radius 1 and arms reaching 2; without a database the
// viewport pass draws nothing.
TEST(ZaDbCurveDrawSettings, PointFigureFromTheContext) {
  SettingsFixture f;
  f.header()->setPDMODE(34);
  f.header()->setPDSIZE(2.0);
  auto pt = makeEnt<ZaDbPoint>();
  pt->setPosition(ZaGePoint3d(5, 5, 0));
  ZaStaticRxObject<SettingsContext> ctx;
  ctx.db = f.db.get();
  for (bool withDb : {true, false}) {
    SCOPED_TRACE(withDb);
    GiDrawRecorder rec;
    ZaStaticRxObject<SettingsViewportDraw> vd;
    vd.setDraw(&rec.viewportDraw());
    vd.ctx = withDb ? &ctx : nullptr;
    pt->viewportDraw(&vd);
    std::vector<std::string> lines;
    for (const std::string& l : rec.geometryLines()) lines.push_back(l.substr(0, l.find(" {")));
    const std::vector<std::string> expected =
        withDb ? std::vector<std::string>{"circle (5,5,0) r=1", "polyline (3,5,0) (7,5,0)", "polyline (5,3,0) (5,7,0)"}
               : std::vector<std::string>{};
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace zatest_ZaDbCurveDrawSettingsTest
