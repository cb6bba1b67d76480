// An underlay reference's clip boundary made from a drawn polyline: world
// points in the item's coordinates, cut to the item, bulges as chords,
// splined polylines by their fit vertices; and the failures that leave the
// boundary as it was; the inverted clip's polygon and the DGN cut to the
// model. Also the item's snaps placed by the reference, the DWF resize,
// content snaps and the PDF shaded-mode setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "UnderlayTestSupport.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "database/database/ZaDbHostAppServices.h"

namespace zatest_ZaDbUnderlayClipTest {

/// A PDF reference at (10, 20) to the fake host's page (0,0)-(8,6).
ZaDbObjectId addReference(UnderlayDrawing& d, const char* file) {
  ZaSmartPtr<ZaDbPdfDefinition> def = ZaDbPdfDefinition::createObject();
  // Each file gets a definition of its own name.
  const ZaDbObjectId defId = def->postDefinitionToDb(d.db.get(), file[0] == '/' ? L"Lost" : L"Sheet");
  def->setSourceFileName(file[0] == '/' ? ZaString(std::wstring(file, file + std::strlen(file)).c_str())
                                        : underlayTestFile(file));
  def->setItemName(L"1");
  def.release();
  ZaSmartPtr<ZaDbPdfReference> r = ZaDbPdfReference::createObject();
  r->setDatabaseDefaults(d.db.get());
  const ZaDbObjectId id = d.add(r.get());
  r->setDefinitionId(defId);
  r->setPosition(ZaGePoint3d(10, 20, 0));
  return id;
}

struct Vertex {
  double x, y, bulge;
};

ZaDbObjectId addLightweight(UnderlayDrawing& d, const std::vector<Vertex>& vertices) {
  ZaSmartPtr<ZaDbPolyline> p = ZaDbPolyline::createObject();
  for (const Vertex& v : vertices) p->addVertexAt(p->numVerts(), ZaGePoint2d(v.x, v.y), v.bulge);
  return d.add(p.get());
}

/// A cubic-spline 2D polyline: control vertices far off, fit vertices on
/// the square (12,21)-(16,24).
ZaDbObjectId addSplined(UnderlayDrawing& d) {
  ZaSmartPtr<ZaDb2dPolyline> p = ZaDb2dPolyline::createObject();
  const ZaDbObjectId id = d.add(p.get());
  p->setPolyType(ZaDb::k2dCubicSplinePoly);
  struct V {
    double x, y;
    ZaDb::Vertex2dType type;
  } vertices[] = {{0, 0, ZaDb::k2dSplineCtlVertex}, {12, 21, ZaDb::k2dSplineFitVertex},
                  {16, 21, ZaDb::k2dSplineFitVertex}, {50, 50, ZaDb::k2dSplineCtlVertex},
                  {16, 24, ZaDb::k2dSplineFitVertex}, {12, 24, ZaDb::k2dSplineFitVertex}};
  for (const V& v : vertices) {
    ZaSmartPtr<ZaDb2dVertex> vertex(new ZaDb2dVertex(ZaGePoint3d(v.x, v.y, 0)), kZaRxObjAttach);
    vertex->setVertexType(v.type);
    p->appendVertex(vertex.get());
  }
  return id;
}

/// The points sorted, so that a cut polygon compares whatever vertex the
/// clipper starts from.
std::vector<std::pair<double, double>> sorted(const ZaGePoint2dArray& points) {
  std::vector<std::pair<double, double>> out;
  for (const ZaGePoint2d& p : points)
    out.emplace_back(std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace zatest_ZaDbUnderlayClipTest
namespace zatest_ZaDbUnderlayClipTest {

// Catches world points left unmoved into the item's coordinates, a bulge
// turned into arc points, a boundary reaching past the item, the control
// frame of a splined polyline taken for its shape, and a closing vertex
// kept as a point of its own.
TEST(ZaDbUnderlayClip, PolylineBecomesTheBoundary) {
  UnderlayDrawing d;
  FakeHostScope host;
  const ZaDbObjectId id = addReference(d, "za_underlay_page.pdf");
  using Points = std::vector<std::pair<double, double>>;
  struct Row {
    const char* what;
    ZaDbObjectId pline;
    Points expected;
  } rows[] = {
      {"closed with an arc segment",
       addLightweight(d, {{12, 21, 1}, {14, 21, 0}, {14, 24, 0}, {12, 24, 0}, {12, 21, 0}}),
       {{2, 1}, {2, 4}, {4, 1}, {4, 4}}},
      // (4,1)-(20,3) meets x = 8 at y = 1.5, (20,3)-(2,5) at y = 13/3.
      {"partly outside the item", addLightweight(d, {{12, 21, 0}, {14, 21, 0}, {30, 23, 0}, {12, 25, 0}}),
       {{2, 1}, {2, 5}, {4, 1}, {8, 1.5}, {8, 4.333333}}},
      {"cubic spline", addSplined(d), {{2, 1}, {2, 4}, {6, 1}, {6, 4}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(id, ZaDb::kForWrite);
    ASSERT_EQ(r->generateClipBoundaryFromPline(row.pline), eOk);
    EXPECT_EQ(sorted(r->clipBoundary()), row.expected);
  }
}

// Catches a failure that still replaces the boundary, a degenerate
// polyline (three vertices closing on the first) accepted, another class
// read as a polyline, and a reference without its file clipping at all.
TEST(ZaDbUnderlayClip, FailuresKeepTheBoundary) {
  UnderlayDrawing d;
  FakeHostScope host;
  const ZaDbObjectId id = addReference(d, "za_underlay_page.pdf");
  const ZaGePoint2d kept[] = {{1, 1}, {3, 3}};
  d.open<ZaDbPdfReference>(id, ZaDb::kForWrite)->setClipBoundary(kept, 2);
  struct Row {
    const char* what;
    ZaDbObjectId pline;
    ZaResult result;
  } rows[] = {
      {"closing vertex", addLightweight(d, {{12, 21, 0}, {14, 21, 0}, {12, 21, 0}}), eDegenerateGeometry},
      {"two vertices", addLightweight(d, {{12, 21, 0}, {14, 24, 0}}), eDegenerateGeometry},
      {"crossing itself", addLightweight(d, {{12, 21, 0}, {14, 24, 0}, {14, 21, 0}, {12, 24, 0}}),
       eDegenerateGeometry},
      {"wholly outside", addLightweight(d, {{40, 40, 0}, {44, 40, 0}, {44, 44, 0}}), eDegenerateGeometry},
      {"not a polyline", d.add(ZaDbCircle::createObject().get()), eNotThatKindOfClass},
      {"no object", ZaDbObjectId(), eInvalidInput},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(id, ZaDb::kForWrite);
    EXPECT_EQ(r->generateClipBoundaryFromPline(row.pline), row.result);
    EXPECT_EQ(sorted(r->clipBoundary()), (std::vector<std::pair<double, double>>{{1, 1}, {3, 3}}));
  }
  const ZaDbObjectId missing = addReference(d, "/nowhere/missing.pdf");
  const ZaDbObjectId square = addLightweight(d, {{12, 21, 0}, {14, 21, 0}, {14, 24, 0}});
  ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(missing, ZaDb::kForWrite);
  EXPECT_EQ(r->generateClipBoundaryFromPline(square), eNotApplicable);
  EXPECT_TRUE(r->clipBoundary().isEmpty());
}

/// Snaps at the page's corners, in its own coordinates.
class SnappingItem : public FakeUnderlayItem {
 public:
  ZaResult getOsnapPoints(const ZaGeMatrix3d& modelToWorld, OsnapMode, std::int64_t, const ZaGePoint3d&,
                          const ZaGePoint3d&, const ZaGeMatrix3d&, const ZaGeMatrix3d&,
                          ZaArray<ZaGePoint3d>& snapPoints, ZaArray<std::int32_t>&) const override {
    snapPoints.push_back(modelToWorld * ZaGePoint3d(8, 6, 0));
    return eOk;
  }
};

// Catches the entity's default (no snaps from a reference), the item's
// points left in its own coordinates, and a missing file snapped to.
TEST(ZaDbUnderlayClip, SnapsComeFromTheItemPlacedByTheReference) {
  UnderlayDrawing d;
  FakeHostScope host;
  const ZaDbObjectId id = addReference(d, "za_underlay_page.pdf");
  ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(id);
  ZaSmartPtr<ZaDbUnderlayDefinition> def = d.open<ZaDbUnderlayDefinition>(r->definitionId(), ZaDb::kForWrite);
  ZaSmartPtr<ZaDbUnderlayItem> snapping(ZaRxObjectImpl<SnappingItem>::createObject().get());
  def->definitionImpl()->m_item = snapping;
  def.release();
  ZaGePoint3dArray points;
  ASSERT_EQ(r->getOsnapPoints(ZaDb::kOsModeEnd, 0, ZaGePoint3d(), ZaGePoint3d(), ZaGeMatrix3d(), points), eOk);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(points[0].isEqualTo(ZaGePoint3d(18, 26, 0)));
  r.release();
  ZaSmartPtr<ZaDbPdfReference> lost = d.open<ZaDbPdfReference>(addReference(d, "/nowhere/missing.pdf"));
  points.clear();
  EXPECT_EQ(lost->getOsnapPoints(ZaDb::kOsModeEnd, 0, ZaGePoint3d(), ZaGePoint3d(), ZaGeMatrix3d(), points),
            eFileNotFound);
  EXPECT_TRUE(points.isEmpty());
}

}  // namespace zatest_ZaDbUnderlayClipTest
namespace zatest_ZaDbUnderlayClipTest {

/// The fake host on the DWF definition class, for the scope.
struct DwfHostScope {
  ZaStaticRxObject<FakeUnderlayHost> host;
  DwfHostScope() { ZaDbDwfDefinition::desc()->addX(ZaDbUnderlayHostPE::desc(), &host); }
  ~DwfHostScope() { ZaDbDwfDefinition::desc()->delX(ZaDbUnderlayHostPE::desc()); }
  DwfHostScope(const DwfHostScope&) = delete;
  DwfHostScope& operator=(const DwfHostScope&) = delete;
};

// Catches a resize that scales only one axis or ignores the current x
// factor, a zero length accepted, and a sheet of no size divided by.
TEST(ZaDbUnderlayClip, DwfSheetResizesByOneFactor) {
  UnderlayDrawing d;
  DwfHostScope host;
  ZaSmartPtr<ZaDbDwfDefinition> def = ZaDbDwfDefinition::createObject();
  const ZaDbObjectId defId = def->postDefinitionToDb(d.db.get(), L"Sheet");
  def->setSourceFileName(underlayTestFile("za_underlay_sheet.dwf"));
  def->setItemName(L"1");
  def.release();
  ZaSmartPtr<ZaDbDwfReference> r = ZaDbDwfReference::createObject();
  r->setDatabaseDefaults(d.db.get());
  d.add(r.get());
  r->setDefinitionId(defId);
  // The page (0,0)-(8,6) at scales (2, 3, 4) is 16 wide and 18 high.
  r->setScaleFactors(ZaGeScale3d(2, 3, 4));
  EXPECT_NEAR(r->width(), 16, 1e-9);
  EXPECT_NEAR(r->height(), 18, 1e-9);
  ASSERT_EQ(r->setHeight(9), eOk);
  EXPECT_NEAR(r->scaleFactors().sx, 1, 1e-12);
  EXPECT_NEAR(r->scaleFactors().sy, 1, 1e-12);
  EXPECT_NEAR(r->scaleFactors().sz, 1, 1e-12);
  ASSERT_EQ(r->setWidth(4), eOk);
  EXPECT_NEAR(r->scaleFactors().sz, 0.5, 1e-12);
  EXPECT_NEAR(r->height(), 3, 1e-9);
  EXPECT_EQ(r->setWidth(0), eInvalidInput);
  EXPECT_EQ(r->setHeight(-1), eInvalidInput);
  EXPECT_NEAR(r->scaleFactors().sx, 0.5, 1e-12);
  // A sheet without its file has no extents to resize by.
  ZaSmartPtr<ZaDbDwfReference> lost = ZaDbDwfReference::createObject();
  lost->setDatabaseDefaults(d.db.get());
  d.add(lost.get());
  EXPECT_EQ(lost->width(), 0.0);
  EXPECT_NE(lost->setWidth(3), eOk);
  EXPECT_NEAR(lost->scaleFactors().sx, 1, 1e-12);
}

// Catches a kind answering another kind's snap setting, and a reference
// outside a drawing answering anything.
TEST(ZaDbUnderlayClip, ContentSnapsFollowTheApplication) {
  UnderlayDrawing d;
  ScopedRxClass<ZaDbBaseHostAppServices> baseClass;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ZaStaticRxObject<ZaDbHostAppServices> application;
  ZaDbHostAppServices* host = &application;
  d.db = application.createDatabase(true);
  ZaSmartPtr<ZaDbPdfReference> pdf = ZaDbPdfReference::createObject();
  ZaSmartPtr<ZaDbDwfReference> dwf = ZaDbDwfReference::createObject();
  ZaSmartPtr<ZaDbDgnReference> dgn = ZaDbDgnReference::createObject();
  EXPECT_THROW(pdf->isContentSnappable(), ZaError);
  for (ZaDbEntity* e : {static_cast<ZaDbEntity*>(pdf.get()), static_cast<ZaDbEntity*>(dwf.get()),
                        static_cast<ZaDbEntity*>(dgn.get())})
    d.add(e);
  host->setPDFOSNAP(false), host->setDWFOSNAP(true), host->setDGNOSNAP(false);
  EXPECT_FALSE(pdf->isContentSnappable());
  EXPECT_TRUE(dwf->isContentSnappable());
  EXPECT_FALSE(dgn->isContentSnappable());
  host->setPDFOSNAP(true), host->setDWFOSNAP(false), host->setDGNOSNAP(true);
  EXPECT_TRUE(pdf->isContentSnappable());
  EXPECT_FALSE(dwf->isContentSnappable());
  EXPECT_TRUE(dgn->isContentSnappable());
  // The drawing goes before the application it was made by.
  pdf = nullptr, dwf = nullptr, dgn = nullptr;
  d.db = nullptr;
}

}  // namespace zatest_ZaDbUnderlayClipTest
namespace zatest_ZaDbUnderlayClipTest {

bool holds(const ZaGePoint2dArray& points, const ZaGePoint2d& p) {
  for (const ZaGePoint2d& q : points)
    if (q.isEqualTo(p, ZaGeTol(1e-9))) return true;
  return false;
}

// The inverted clip used the boundary itself, so an inverted reference
// showed what it should hide. Catches the page's corners missing from the
// kept polygon, a boundary on the page's side left there (the cut-out then
// touches the outside), the stored boundary changed, and a polygon made
// without the file.
TEST(ZaDbUnderlayClip, InvertedClipCutsTheBoundaryOutOfThePage) {
  UnderlayDrawing d;
  FakeHostScope host;
  struct Row {
    const char* what;
    std::vector<ZaGePoint2d> boundary, held;
  } rows[] = {
      {"inside, corners max first", {{6, 4}, {2, 1}}, {{0, 0}, {8, 0}, {8, 6}, {0, 6}, {2, 1}, {6, 4}}},
      {"on the left side", {{0, 1}, {4, 1}, {4, 4}, {0, 4}}, {{0, 0}, {8, 6}, {0.0004, 1}, {4, 4}, {0.0004, 4}}},
  };
  const ZaDbObjectId id = addReference(d, "za_underlay_page.pdf");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(id, ZaDb::kForWrite);
    r->setClipBoundary(row.boundary.data(), std::uint32_t(row.boundary.size()));
    r->setClipInverted(true);
    const ZaGePoint2dArray kept = r->invertedClip();
    EXPECT_GT(kept.size(), row.boundary.size() + 4);
    for (const ZaGePoint2d& p : row.held) EXPECT_TRUE(holds(kept, p)) << p.x << "," << p.y;
    EXPECT_EQ(r->clipBoundary().size(), row.boundary.size());
    EXPECT_TRUE(holds(r->clipBoundary(), row.boundary[0]));
  }
  const ZaDbObjectId lost = addReference(d, "/nowhere/missing.pdf");
  ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(lost, ZaDb::kForWrite);
  const ZaGePoint2d corners[] = {{1, 1}, {3, 3}};
  r->setClipBoundary(corners, 2);
  r->setClipInverted(true);
  EXPECT_EQ(r->invertedClip().size(), 2u);
}

}  // namespace zatest_ZaDbUnderlayClipTest
namespace zatest_ZaDbUnderlayClipTest {

// Clamping each vertex into the model's rectangle moved a boundary's
// corners instead of cutting it, so a slanted edge reaching out came back
// as a different shape. Catches that, a boundary given as two corners, and
// a failed cut that still changes the points.
TEST(ZaDbUnderlayClip, DgnBoundaryIsCutToTheModel) {
  using Points = std::vector<std::pair<double, double>>;
  struct Row {
    const char* what;
    std::vector<ZaGePoint2d> points;
    bool trimmed;
    Points expected;
  } rows[] = {
      // (12,2)-(2,7) crosses x = 8 at y = 4 and y = 6 at x = 4.
      {"slanted edge out", {{2, 2}, {12, 2}, {2, 7}}, true, {{2, 2}, {2, 6}, {4, 6}, {8, 2}, {8, 4}}},
      {"two corners", {{10, 9}, {4, 3}}, true, {{4, 3}, {4, 6}, {8, 3}, {8, 6}}},
      {"wholly outside", {{20, 20}, {30, 20}, {30, 30}}, false, {{20, 20}, {30, 20}, {30, 30}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaGePoint2dArray points;
    for (const ZaGePoint2d& p : row.points) points.push_back(p);
    EXPECT_EQ(trimClipPtsByExtents(points, ZaGePoint2d(0, 0), ZaGePoint2d(8, 6)), row.trimmed);
    EXPECT_EQ(sorted(points), row.expected);
  }
}

// Catches a PDF reference that ignores the drawing's shaded-mode setting,
// and the setting reaching the other kinds.
TEST(ZaDbUnderlayClip, PdfShowsInShadedViewsWhenTheDrawingAsks) {
  UnderlayDrawing d;
  ZaSmartPtr<ZaDbPdfReference> pdf = ZaDbPdfReference::createObject();
  ZaSmartPtr<ZaDbDwfReference> dwf = ZaDbDwfReference::createObject();
  d.add(pdf.get()), d.add(dwf.get());
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    d.db->setPDFUNDERLAYSHADEDMODE(on);
    EXPECT_EQ(pdf->referenceImpl()->isRegenTypeSupported(kZaGiHideOrShadeCommand), on);
    EXPECT_EQ(pdf->referenceImpl()->isRegenTypeSupported(kZaGiRenderCommand), on);
    EXPECT_TRUE(pdf->referenceImpl()->isRegenTypeSupported(kZaGiStandardDisplay));
    EXPECT_FALSE(dwf->referenceImpl()->isRegenTypeSupported(kZaGiHideOrShadeCommand));
  }
}

}  // namespace zatest_ZaDbUnderlayClipTest
