// Audit of old-style polylines: vertices that do not match their owner,
// unknown smoothing types, a fit type without fit vertices and too few
// vertices, reported and, when fixing, repaired.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/polylines/ZaDbPolygonMesh.h"

namespace zatest_ZaDb3dPolylineAuditTest {

struct AuditFixture : CurveFixture {
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbPolygonMeshVertex> meshVertex;
  ScopedRxClass<ZaDbPolygonMesh> mesh;
  ~AuditFixture() { db = nullptr; }
  ZaDb3dPolylineImpl* impl(ZaDb3dPolyline* p) {
    return static_cast<ZaDb3dPolylineImpl*>(ZaDbSystemInternals::getImpl(p));
  }
};

// Two vertices on another layer, with another linetype and colour: three
// findings each, all repaired when fixing; a reporting audit changes none.
TEST(ZaDb3dPolylineAudit, VerticesTakeTheOwnersProperties) {
  AuditFixture f;
  const ZaDbObjectId other = f.db->addLayer(L"Other");
  const ZaDbObjectId dashed = f.db->addLinetype(L"Dashed");
  auto made = makeEnt<ZaDb3dPolyline>();
  made->setColorIndex(3);
  for (double x : {0.0, 1.0}) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(ZaGePoint3d(x, 0, 0)), kZaRxObjAttach);
    made->appendVertex(v.get());
    v->setLayer(other, false);
    v->setLinetype(dashed, false);
    v->setColorIndex(5, false);
  }
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), made.detach());
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    ZaAuditInfo audit;
    audit.setFixErrors(fix);
    auto p = f.write<ZaDb3dPolyline>(id);
    f.impl(p.get())->audit(p.get(), &audit);
    EXPECT_EQ(audit.numErrors(), 6);
    EXPECT_EQ(audit.numFixes(), fix ? 6 : 0);
    for (auto it = p->vertexIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbEntity> v = it->entity();
      EXPECT_EQ(v->layerId() == p->layerId(), fix);
      EXPECT_EQ(v->linetypeId() == p->linetypeId(), fix);
      EXPECT_EQ(v->colorIndex(), fix ? 3 : 5);
    }
  }
}

// A spline-fit flag over simple vertices, an unknown smoothing type and a
// single vertex: the flag cleared, the type 0 and a second vertex at the
// first one's place.
TEST(ZaDb3dPolylineAudit, FitTypeSmoothingAndVertexCount) {
  AuditFixture f;
  auto p = makeEnt<ZaDb3dPolyline>();
  ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(ZaGePoint3d(2, 3, 4)), kZaRxObjAttach);
  p->appendVertex(v.get());
  ZaDb3dPolylineImpl* r = f.impl(p.get());
  r->m_polyFlags |= ZaDb3dPolylineImpl::kSplineFit;
  r->m_smoothType = 7;
  ZaAuditInfo audit;
  audit.setFixErrors(true);
  r->audit(p.get(), &audit);
  EXPECT_EQ(audit.numErrors(), 3);
  EXPECT_EQ(r->m_smoothType, 0);
  EXPECT_EQ(r->m_polyFlags & ZaDb3dPolylineImpl::kSplineFit, 0);
  std::vector<ZaGePoint3d> pts;
  for (auto it = p->vertexIterator(); !it->done(); it->step())
    pts.push_back(ZaDb3dPolylineVertex::cast(it->entity().get())->position());
  EXPECT_EQ(pts, (std::vector<ZaGePoint3d>{{2, 3, 4}, {2, 3, 4}}));

  ZaSmartPtr<ZaDbPolygonMesh> mesh(new ZaDbPolygonMesh(ZaDb::PolyMeshType(4), 2, 2, false, false), kZaRxObjAttach);
  auto* m = static_cast<ZaDbPolygonMeshImpl*>(ZaDbSystemInternals::getImpl(mesh.get()));
  ZaAuditInfo reporting;
  m->audit(mesh.get(), &reporting);
  EXPECT_EQ(reporting.numErrors(), 1);
  EXPECT_EQ(mesh->polyMeshType(), ZaDb::PolyMeshType(4));
}

}  // namespace zatest_ZaDb3dPolylineAuditTest
namespace zatest_ZaDb3dPolylineAuditTest {

}  // namespace zatest_ZaDb3dPolylineAuditTest
