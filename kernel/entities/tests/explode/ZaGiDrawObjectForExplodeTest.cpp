// The explode vectorizer: what an entity draws comes back as entities that
// draw the same, with the traits in force, moved once by the model
// transform; proxy graphics explode into what they show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/text/ZaDbMText.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "entities/explode/ZaDbProxyGraphicsExplode.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/text/ZaDbText.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbMaterial.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"

namespace zatest_ZaGiDrawObjectForExplodeTest {
using DrawFn = std::function<void(ZaGiWorldDraw&)>;

/// An entity that draws what its test tells it.
class ScriptedEntity : public ZaDbEntity {
 public:
  DrawFn script;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (script) script(*wd);
    return true;
  }
};

struct DrawObjectExplodeFixture : CurveFixture {
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbRayBase> rayBase;
  ScopedRxClass<ZaDbRay> ray;
  ScopedRxClass<ZaDbXline> xline;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbPolyFaceMeshVertex> pfVertex;
  ScopedRxClass<ZaDbFaceRecord> faceRecord;
  ScopedRxClass<ZaDbPolyFaceMesh> polyFaceMesh;
  ScopedRxClass<ZaDbPolygonMeshVertex> meshVertex;
  ScopedRxClass<ZaDbPolygonMesh> polygonMesh;
  DrawObjectExplodeFixture() { zagiInitialize(); }
  ~DrawObjectExplodeFixture() { zagiUninitialize(); }

  ZaArray<ZaRxObjectPtr> explode(const DrawFn& script, ZaResult expected = eOk) {
    ZaSmartPtr<ScriptedEntity> e(new ScriptedEntity, kZaRxObjAttach);
    e->script = script;
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(exExplode(e.get(), pieces), expected);
    return pieces;
  }
};

template <class T>
const T* as(const ZaArray<ZaRxObjectPtr>& pieces, unsigned i) {
  return i < pieces.length() ? dynamic_cast<const T*>(pieces[i].get()) : nullptr;
}

std::vector<std::string> drawnLines(const ZaDbEntity* e) {
  GiDrawRecorder rec;
  rec.drawTop(e);
  return rec.geometryLines();
}

/// A draw log line with its text height and every trait but the colour
/// left out: what a piece draws and the stream played agree on those.
std::string geometryAndColor(const std::string& line) {
  std::string s = line;
  if (std::size_t h = s.find(" h="); h != std::string::npos) s.erase(h, s.find(' ', h + 1) - h);
  const std::size_t open = s.find(" {");
  const std::size_t c = s.find("c=", open);
  return s.substr(0, open) + " " + s.substr(c, s.find(' ', c) - c);
}

std::vector<ZaGePoint3d> vertexPositions(const ZaDb2dPolyline* pl) {
  std::vector<ZaGePoint3d> out;
  for (ZaSmartPtr<ZaDbObjectIterator> it = pl->vertexIterator(); !it->done(); it->step())
    out.push_back(ZaDb2dVertex::cast(it->entity().get())->position());
  return out;
}

const ZaGeVector3d kZ(0, 0, 1);
}  // namespace zatest_ZaGiDrawObjectForExplodeTest
namespace zatest_ZaGiDrawObjectForExplodeTest {

// Catches a polyline call that always makes one kind, a closing point kept
// as a vertex, vertices left in world coordinates, and a plane normal that
// follows the winding where it should be exactly +Z.
TEST(ZaGiDrawObjectForExplode, PolylinesByCountPlaneAndClosure) {
  DrawObjectExplodeFixture f;
  const ZaGePoint3d one[] = {ZaGePoint3d(1, 1, 0)};
  ZaArray<ZaRxObjectPtr> none = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().polyline(1, one); },
                                          eCannotExplodeEntity);
  EXPECT_TRUE(none.isEmpty());

  const ZaGePoint3d two[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 4, 0)};
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().polyline(2, two, &kZ); });
  ASSERT_TRUE(as<ZaDbLine>(p, 0));
  EXPECT_PT_NEAR(as<ZaDbLine>(p, 0)->endPoint(), two[1], 1e-12);

  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    ZaGePoint3d ring[] = {ZaGePoint3d(0, 0, 5), ZaGePoint3d(2, 0, 5), ZaGePoint3d(2, 2, 5), ZaGePoint3d(0, 0, 5)};
    if (clockwise) std::swap(ring[1], ring[2]);
    p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().polyline(4, ring); });
    const ZaDb2dPolyline* pl = as<ZaDb2dPolyline>(p, 0);
    ASSERT_TRUE(pl);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_PT_NEAR(pl->normal(), kZ, 1e-12);
    EXPECT_NEAR(pl->elevation(), 5.0, 1e-12);
    const std::vector<ZaGePoint3d> v = vertexPositions(pl);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_PT_NEAR(v[1], ZaGePoint3d(ring[1].x, ring[1].y, 0), 1e-12);
  }

  const ZaGePoint3d line3[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1), ZaGePoint3d(2, 2, 2)};
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().polyline(3, line3); });
  EXPECT_TRUE(as<ZaDb3dPolyline>(p, 0));
}

// Catches a tilted polyline whose pieces do not draw where it did: the 2D
// polyline holds plane coordinates and must come back to the same points.
TEST(ZaGiDrawObjectForExplode, TiltedPolylineDrawsAtTheSamePoints) {
  DrawObjectExplodeFixture f;
  const ZaGePoint3d pts[] = {ZaGePoint3d(1, 0, 3), ZaGePoint3d(1, 2, 4), ZaGePoint3d(1, 5, 1)};
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().polyline(3, pts); });
  const ZaDb2dPolyline* pl = as<ZaDb2dPolyline>(p, 0);
  ASSERT_TRUE(pl);
  for (int i = 0; i < 3; ++i) {
    ZaGePoint3d at;
    ASSERT_EQ(pl->getPointAtParam(double(i), at), eOk);
    EXPECT_PT_NEAR(at, pts[i], 1e-9);
  }
}

// Catches filled polygons made as outlines, the corner order of 2D solids
// (the third point twice for a triangle, the last two swapped for a
// quadrilateral), and unfilled polygons made as solids.
TEST(ZaGiDrawObjectForExplode, PolygonsAsSolidsOrClosedOutlines) {
  DrawObjectExplodeFixture f;
  const ZaGePoint3d q[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0), ZaGePoint3d(0, 1, 0)};
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
    wd.subEntityTraits().setFillType(kZaGiFillAlways);
    wd.geometry().polygon(3, q);
    wd.geometry().polygon(4, q);
    wd.subEntityTraits().setFillType(kZaGiFillNever);
    wd.geometry().polygon(4, q);
  });
  ASSERT_EQ(p.length(), 3u);
  const ZaDbSolid* tri = as<ZaDbSolid>(p, 0);
  const ZaDbSolid* quad = as<ZaDbSolid>(p, 1);
  ASSERT_TRUE(tri && quad);
  EXPECT_PT_NEAR(tri->getPointAt(2), q[2], 0);
  EXPECT_PT_NEAR(tri->getPointAt(3), q[2], 0);
  const int order[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) EXPECT_PT_NEAR(quad->getPointAt(i), q[order[i]], 0);
  ASSERT_TRUE(as<ZaDb2dPolyline>(p, 2));
  EXPECT_TRUE(as<ZaDb2dPolyline>(p, 2)->isClosed());
}

// Catches geometry-interface entities left in model coordinates or moved
// twice: a line (made here) and a circle (made after the conveyor) under a
// pushed translation both move once.
TEST(ZaGiDrawObjectForExplode, ModelTransformAppliedOnce) {
  DrawObjectExplodeFixture f;
  const ZaGePoint3d two[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)};
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
    wd.geometry().pushModelTransform(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)));
    wd.geometry().polyline(2, two);
    wd.geometry().circle(ZaGePoint3d(0, 5, 0), 2.0, kZ);
    wd.geometry().popModelTransform();
  });
  ASSERT_TRUE(as<ZaDbLine>(p, 0) && as<ZaDbCircle>(p, 1));
  EXPECT_PT_NEAR(as<ZaDbLine>(p, 0)->startPoint(), ZaGePoint3d(10, 0, 0), 1e-12);
  EXPECT_PT_NEAR(as<ZaDbCircle>(p, 1)->center(), ZaGePoint3d(10, 5, 0), 1e-12);
  EXPECT_NEAR(as<ZaDbCircle>(p, 1)->radius(), 2.0, 1e-12);
}

// Catches arcs whose angles are measured from the wrong axis or run the
// wrong way, and sector and chord fills that are not made.
TEST(ZaGiDrawObjectForExplode, ArcsAndFilledArcs) {
  DrawObjectExplodeFixture f;
  const double halfPi = kTestPi / 2;
  const struct {
    const char* name;
    ZaGiArcType type;
    double sweep;
    unsigned pieces;
    double start, end;
  } rows[] = {
      {"plain", kZaGiArcSimple, halfPi, 1, 0.0, halfPi},
      {"clockwise", kZaGiArcSimple, -halfPi, 1, 3 * halfPi, kTestTwoPi},
      {"sector", kZaGiArcSector, halfPi, 2, 0.0, halfPi},
      {"chord", kZaGiArcChord, halfPi, 2, 0.0, halfPi},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
      wd.geometry().circularArc(ZaGePoint3d(1, 1, 0), 2.0, kZ, ZaGeVector3d(1, 0, 0), row.sweep, row.type);
    });
    ASSERT_EQ(p.length(), row.pieces);
    const ZaDbArc* arc = as<ZaDbArc>(p, 0);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(std::fmod(arc->startAngle(), kTestTwoPi), std::fmod(row.start, kTestTwoPi), 1e-9);
    EXPECT_NEAR(std::fmod(arc->endAngle(), kTestTwoPi), std::fmod(row.end, kTestTwoPi), 1e-9);
    if (row.pieces == 2) {
      const ZaDbHatch* h = as<ZaDbHatch>(p, 1);
      ASSERT_TRUE(h);
      EXPECT_EQ(h->numLoops(), 1);
    }
  }
}

// Catches traits not carried to the entities made, and selection-only
// geometry turned into entities.
TEST(ZaGiDrawObjectForExplode, TraitsBecomePropertiesAndSelectionGeometryIsDropped) {
  DrawObjectExplodeFixture f;
  const ZaDbObjectId red = f.db->addLayer(L"Red");
  const ZaGePoint3d two[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)};
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
    wd.subEntityTraits().setLayer(red);
    wd.subEntityTraits().setColor(3);
    wd.subEntityTraits().setLineWeight(ZaDb::kLnWt050);
    wd.subEntityTraits().setLineTypeScale(2.5);
    wd.geometry().polyline(2, two);
    wd.subEntityTraits().setSelectionGeom(true);
    wd.geometry().polyline(2, two);
  });
  ASSERT_EQ(p.length(), 1u);
  const ZaDbLine* line = as<ZaDbLine>(p, 0);
  EXPECT_EQ(line->layerId(), red);
  EXPECT_EQ(line->colorIndex(), 3);
  EXPECT_EQ(line->lineWeight(), ZaDb::kLnWt050);
  EXPECT_DOUBLE_EQ(line->linetypeScale(), 2.5);

  f.explode(
      [&](ZaGiWorldDraw& wd) {
        wd.subEntityTraits().setSelectionGeom(true);
        wd.geometry().polyline(2, two);
      },
      eCannotExplodeEntity);
}

// Catches a caller's array that is cut or not judged by growth.
TEST(ZaGiDrawObjectForExplode, PiecesFollowWhatTheCallerHeld) {
  DrawObjectExplodeFixture f;
  ZaSmartPtr<ScriptedEntity> e(new ScriptedEntity, kZaRxObjAttach);
  const ZaGePoint3d two[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)};
  e->script = [&](ZaGiWorldDraw& wd) { wd.geometry().polyline(2, two); };
  ZaArray<ZaRxObjectPtr> pieces;
  pieces.append(ZaRxObjectPtr(makeEnt<ZaDbCircle>().get()));
  ASSERT_EQ(exExplode(e.get(), pieces), eOk);
  ASSERT_EQ(pieces.length(), 2u);
  EXPECT_TRUE(as<ZaDbCircle>(pieces, 0) && as<ZaDbLine>(pieces, 1));
}

// Catches small faces made as meshes, corner 3 of a triangle not repeated,
// per-face colours lost, concave faces cut outside their outline and edges
// added by the cut left visible.
TEST(ZaGiDrawObjectForExplode, ShellsAsFacesOrPolyfaceMeshes) {
  DrawObjectExplodeFixture f;
  const ZaGePoint3d tri[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(2, 0, 0), ZaGePoint3d(0, 2, 0)};
  const std::int32_t triFace[] = {3, 0, 1, 2};
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().shell(3, tri, 4, triFace); });
  const ZaDbFace* face = as<ZaDbFace>(p, 0);
  ASSERT_TRUE(face);
  EXPECT_PT_NEAR(face->getVertexAt(3), tri[2], 0);

  const std::uint16_t colors[] = {5};
  ZaGiFaceData faceData;
  faceData.setColors(colors);
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().shell(3, tri, 4, triFace, nullptr, &faceData); });
  ASSERT_TRUE(as<ZaDbPolyFaceMesh>(p, 0));
  int records = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = as<ZaDbPolyFaceMesh>(p, 0)->vertexIterator(); !it->done(); it->step())
    if (const ZaDbFaceRecord* rec = dynamic_cast<const ZaDbFaceRecord*>(it->entity().get())) {
      ++records;
      EXPECT_EQ(rec->colorIndex(), 5);
    }
  EXPECT_EQ(records, 1);

  // A concave "C" of 6 vertices: four triangles, none reaching across the notch.
  const ZaGePoint3d c[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 0, 0), ZaGePoint3d(3, 1, 0),
                           ZaGePoint3d(1, 1, 0), ZaGePoint3d(1, 2, 0), ZaGePoint3d(0, 2, 0)};
  const std::int32_t cFace[] = {6, 0, 1, 2, 3, 4, 5};
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().shell(6, c, 7, cFace); });
  const ZaDbPolyFaceMesh* mesh = as<ZaDbPolyFaceMesh>(p, 0);
  ASSERT_TRUE(mesh);
  double area = 0.0;
  int visibleEdges = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = mesh->vertexIterator(); !it->done(); it->step()) {
    const ZaDbFaceRecord* rec = dynamic_cast<const ZaDbFaceRecord*>(it->entity().get());
    if (!rec) continue;
    // Vertex numbers are signed: a negative one starts an invisible edge.
    const ZaGePoint3d a = c[std::abs(rec->getVertexAt(0)) - 1], b = c[std::abs(rec->getVertexAt(1)) - 1],
                      d = c[std::abs(rec->getVertexAt(2)) - 1];
    area += ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2.0;
    for (int i = 0; i < 3; ++i) visibleEdges += rec->isEdgeVisibleAt(i) ? 1 : 0;
  }
  EXPECT_NEAR(std::fabs(area), 4.0, 1e-12);  // 3x2 less the 2x1 notch
  EXPECT_EQ(visibleEdges, 6);
}

// Catches meshes of one row made as meshes, 2 by 2 grids in the wrong
// corner order, and grids with face data made as polygon meshes.
TEST(ZaGiDrawObjectForExplode, MeshesByShapeAndFaceData) {
  DrawObjectExplodeFixture f;
  std::vector<ZaGePoint3d> grid;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.push_back(ZaGePoint3d(c, r, (r + c) % 2));
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
    wd.geometry().mesh(1, 3, grid.data());
    wd.geometry().mesh(3, 3, grid.data());
  });
  ASSERT_EQ(p.length(), 2u);
  EXPECT_TRUE(as<ZaDb2dPolyline>(p, 0));  // the row's three points lie in a plane
  ASSERT_TRUE(as<ZaDbPolygonMesh>(p, 1));
  EXPECT_EQ(as<ZaDbPolygonMesh>(p, 1)->mSize(), 3);
  EXPECT_EQ(as<ZaDbPolygonMesh>(p, 1)->nSize(), 3);

  const ZaGePoint3d quad[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(0, 1, 0), ZaGePoint3d(1, 1, 0)};
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().mesh(2, 2, quad); });
  ASSERT_TRUE(as<ZaDbFace>(p, 0));
  EXPECT_PT_NEAR(as<ZaDbFace>(p, 0)->getVertexAt(2), quad[3], 0);

  const std::uint8_t visible[] = {1, 0, 1, 1};
  ZaGiFaceData faceData;
  faceData.setVisibility(visible);
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().mesh(3, 3, grid.data(), nullptr, &faceData); });
  const ZaDbPolyFaceMesh* mesh = as<ZaDbPolyFaceMesh>(p, 0);
  ASSERT_TRUE(mesh);
  int faces = 0, hidden = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = mesh->vertexIterator(); !it->done(); it->step())
    if (const ZaDbFaceRecord* rec = dynamic_cast<const ZaDbFaceRecord*>(it->entity().get())) {
      ++faces;
      hidden += rec->visibility() == ZaDb::kInvisible ? 1 : 0;
    }
  EXPECT_EQ(faces, 4);
  EXPECT_EQ(hidden, 1);
}

// Catches blank text made into entities, trailing blanks trimmed, raw
// percent signs read as codes, the order of the line codes, and MText
// contents without their font, width and tracking codes or escapes.
TEST(ZaGiDrawObjectForExplode, TextAsTextOrMText) {
  DrawObjectExplodeFixture f;
  const ZaGePoint3d at(1, 2, 0);
  const ZaGeVector3d x(1, 0, 0);
  f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().text(at, kZ, x, 1.0, 1.0, 0.0, ZaString(L"   ")); },
            eCannotExplodeEntity);
  ZaArray<ZaRxObjectPtr> p =
      f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().text(at, kZ, x, 2.0, 1.0, 0.0, ZaString(L"ab  ")); });
  ASSERT_TRUE(as<ZaDbText>(p, 0));
  EXPECT_EQ(ZaString(as<ZaDbText>(p, 0)->textString()), ZaString(L"ab  "));
  EXPECT_DOUBLE_EQ(as<ZaDbText>(p, 0)->height(), 2.0);

  ZaGiTextStyle backward;
  backward.setBackward(true);
  backward.setTextSize(1.5);
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().text(at, kZ, x, L"50%%", -1, true, &backward); });
  ASSERT_TRUE(as<ZaDbText>(p, 0));
  EXPECT_EQ(ZaString(as<ZaDbText>(p, 0)->textString()), ZaString(L"50%%%%"));
  EXPECT_TRUE(as<ZaDbText>(p, 0)->isMirroredInX());

  ZaGiTextStyle lined = backward;
  lined.setUnderlined(true);
  lined.setOverlined(true);
  lined.setStriked(true);
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().text(at, kZ, x, L"t", -1, false, &lined); });
  EXPECT_EQ(ZaString(as<ZaDbText>(p, 0)->textString()), ZaString(L"%%K%%O%%Ut"));

  ZaGiTextStyle arial;
  arial.setFont(L"Arial", false, false, 0, 34);
  arial.setTextSize(2.0);
  arial.setTrackingPercent(1.0);
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().text(at, kZ, x, L"{a}\\", -1, false, &arial); });
  const ZaDbMText* m = as<ZaDbMText>(p, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(ZaString(m->contents()),
            ZaString(L"\\fArial|b0|i0|c0|p34;\\W1.0000000000;\\T1.0000000000;\\o\\l\\{a\\}\\\\"));
  EXPECT_PT_NEAR(m->location(), at, 0);  // no database: no measuring
}

// Catches nested entities broken up instead of copied, copies left in block
// coordinates, and a nested reference that cannot take an uneven scale lost.
TEST(ZaGiDrawObjectForExplode, NestedEntitiesCopiedUnderTheTransform) {
  DrawObjectExplodeFixture f;
  ZaSmartPtr<ZaDbCircle> circle = makeEnt<ZaDbCircle>();
  circle->setCenter(ZaGePoint3d(1, 0, 0));
  circle->setRadius(1.0);
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
    wd.geometry().pushModelTransform(ZaGeMatrix3d::scaling(3.0));
    wd.geometry().draw(circle.get());
    wd.geometry().popModelTransform();
  });
  ASSERT_TRUE(as<ZaDbCircle>(p, 0));
  EXPECT_NE(as<ZaDbCircle>(p, 0), circle.get());
  EXPECT_PT_NEAR(as<ZaDbCircle>(p, 0)->center(), ZaGePoint3d(3, 0, 0), 1e-12);
  EXPECT_NEAR(as<ZaDbCircle>(p, 0)->radius(), 3.0, 1e-12);
}

// Catches proxy graphics that explode into something other than what they
// draw: the pieces, drawn, give the calls the stream plays.
TEST(ZaGiDrawObjectForExplode, ProxyGraphicsExplodeIntoWhatTheyDraw) {
  DrawObjectExplodeFixture f;
  ScopedIOModule io;
  ZaStaticRxObject<ZaGrDataSaver> saver;
  saver.init(nullptr, ZaDb::kDHL_1015);
  const ZaGePoint3d two[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 3, 0)};
  saver.setColor(1);
  saver.polyline(2, two, nullptr, -1);
  saver.circle(ZaGePoint3d(1, 2, 0), 3.0, kZ);
  saver.setColor(5);
  saver.text(ZaGePoint3d(5, 5, 0), kZ, ZaGeVector3d(1, 0, 0), 2.5, 1.0, 0.0, ZaString(L"abc"));
  const std::vector<std::uint8_t> bytes = saver.stream();

  GiDrawRecorder direct;
  GrDataDrawer(bytes.data(), bytes.size(), nullptr).worldDraw(&direct.worldDraw());

  ZaArray<ZaRxObjectPtr> pieces;
  zadbExplodeProxyGraphics(nullptr, bytes.data(), bytes.size(), pieces);
  ASSERT_EQ(pieces.length(), 3u);
  std::vector<std::string> fromPieces;
  for (const ZaRxObjectPtr& piece : pieces)
    for (const std::string& line : drawnLines(dynamic_cast<const ZaDbEntity*>(piece.get())))
      fromPieces.push_back(geometryAndColor(line));
  std::vector<std::string> played;
  for (const std::string& line : direct.geometryLines()) played.push_back(geometryAndColor(line));
  EXPECT_EQ(fromPieces, played);

  ZaArray<ZaRxObjectPtr> none;
  zadbExplodeProxyGraphics(nullptr, nullptr, 0, none);
  EXPECT_TRUE(none.isEmpty());
}

/// The entities module's services without its class registration.
struct ViewportExplodeModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};

/// A 4 by 3 paper viewport centred at (5,5) showing model space at 1:1
/// around the origin, with layer "Hidden" frozen in it. Model space holds
/// a line across it, a circle inside, a circle across its top edge, a line
/// on the frozen layer and a line outside.
struct ViewportFixture : DrawObjectExplodeFixture {
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ZaDbObjectId hidden = db->addLayer(L"Hidden");
  ZaDbObjectId viewport;
  ViewportFixture() {
    // A new viewport's close looks for the visual styles dictionary.
    ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
    ZaDbDatabaseImpl::getImpl(db.get())->dbIds().namedObjectsDict = db->addZaDbObject(nod.get());
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<ViewportExplodeModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
    addLine(ZaGePoint3d(-5, 0, 0), ZaGePoint3d(5, 0, 0));
    addCircle(ZaGePoint3d(0, 0, 0), 1.0);
    addCircle(ZaGePoint3d(0, 1.5, 0), 1.0);
    addLine(ZaGePoint3d(0, 0.5, 0), ZaGePoint3d(1, 0.5, 0), hidden);
    addLine(ZaGePoint3d(10, 10, 0), ZaGePoint3d(11, 10, 0));
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    vp->setCenterPoint(ZaGePoint3d(5, 5, 0));
    vp->setWidth(4);
    vp->setHeight(3);
    vp->setViewCenter(ZaGePoint2d(0, 0));
    vp->setViewHeight(3);
    ZaDbObjectIdArray frozen;
    frozen.append(hidden);
    vp->freezeLayersInViewport(frozen);
    viewport = db->append(db->paperSpaceId(), vp.detach());
  }
  void addLine(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaDbObjectId& layer = ZaDbObjectId()) {
    ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
    line->setStartPoint(a);
    line->setEndPoint(b);
    const ZaDbObjectId id = db->append(db->modelSpaceId(), line.detach());
    if (!layer.isNull()) write<ZaDbLine>(id)->setLayer(layer);
  }
  void addCircle(const ZaGePoint3d& c, double r) {
    ZaSmartPtr<ZaDbCircle> circle = makeEnt<ZaDbCircle>();
    circle->setCenter(c);
    circle->setRadius(r);
    db->append(db->modelSpaceId(), circle.detach());
  }
};

// Catches model space left unclipped or in model coordinates, curves cut
// into chords, layers frozen in the viewport exploded anyway, and the
// classes whose clipping is ignored cut all the same.
TEST(ZaGiDrawObjectForExplode, ViewportShowsModelSpaceClippedOnPaper) {
  ViewportFixture f;
  for (bool keepCircles : {false, true}) {
    SCOPED_TRACE(keepCircles);
    ZaArray<ZaRxClass*> ignore;
    if (keepCircles) ignore.append(ZaDbCircle::desc());
    ZaArray<ZaRxObjectPtr> pieces;
    ASSERT_EQ(f.read<ZaDbViewport>(f.viewport)->explodeGeometry(pieces, ignore), eOk);
    int lines = 0, circles = 0, arcs = 0;
    for (const ZaRxObjectPtr& p : pieces) {
      const ZaDbEntity* e = dynamic_cast<const ZaDbEntity*>(p.get());
      ASSERT_TRUE(e);
      EXPECT_NE(e->layerId(), f.hidden);
      if (const ZaDbLine* l = dynamic_cast<const ZaDbLine*>(e)) {
        ++lines;
        EXPECT_PT_NEAR(l->startPoint(), ZaGePoint3d(3, 5, 0), 1e-9);
        EXPECT_PT_NEAR(l->endPoint(), ZaGePoint3d(7, 5, 0), 1e-9);
      } else if (const ZaDbCircle* c = dynamic_cast<const ZaDbCircle*>(e)) {
        ++circles;
        EXPECT_NEAR(c->radius(), 1.0, 1e-9);
      } else if (const ZaDbArc* a = dynamic_cast<const ZaDbArc*>(e)) {
        ++arcs;
        EXPECT_PT_NEAR(a->center(), ZaGePoint3d(5, 6.5, 0), 1e-9);
        ZaGePoint3d s, t;
        a->getStartPoint(s);
        a->getEndPoint(t);
        EXPECT_NEAR(s.y, 6.5, 1e-9);  // cut at the top edge
        EXPECT_NEAR(t.y, 6.5, 1e-9);
      } else {
        ADD_FAILURE() << (const char*)ZaString(e->isA()->name());
      }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(circles, keepCircles ? 2 : 1);
    EXPECT_EQ(arcs, keepCircles ? 0 : 1);
  }
}

// Catches a viewport clipped by a clip entity exploded as if clipped by
// its rectangle. The clip entity refits the viewport around the triangle
// (3,4) (7,4) (3,8), so the model line shows at y = 6, where the triangle
// ends it at x = 5 and the rectangle at x = 7.
TEST(ZaGiDrawObjectForExplode, ViewportClippedByItsClipEntity) {
  ViewportFixture f;
  ZaSmartPtr<ZaDbPolyline> triangle = makeEnt<ZaDbPolyline>();
  triangle->addVertexAt(0, ZaGePoint2d(3, 4));
  triangle->addVertexAt(1, ZaGePoint2d(7, 4));
  triangle->addVertexAt(2, ZaGePoint2d(3, 8));
  triangle->setClosed(true);
  const ZaDbObjectId clipId = f.db->append(f.db->paperSpaceId(), triangle.detach());
  {
    ZaSmartPtr<ZaDbViewport> vp = f.write<ZaDbViewport>(f.viewport);
    vp->setNonRectClipEntityId(clipId);
    vp->setNonRectClipOn();
  }
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(f.read<ZaDbViewport>(f.viewport)->explodeGeometry(pieces), eOk);
  int lines = 0;
  for (const ZaRxObjectPtr& p : pieces)
    if (const ZaDbLine* l = dynamic_cast<const ZaDbLine*>(p.get())) {
      ++lines;
      EXPECT_PT_NEAR(l->startPoint(), ZaGePoint3d(3, 6, 0), 1e-9);
      EXPECT_PT_NEAR(l->endPoint(), ZaGePoint3d(5, 6, 0), 1e-9);
    }
  EXPECT_EQ(lines, 1);
}

/// A clip entity of two separate squares on paper: (3,5.5)-(4,6.5) and
/// (6,5.5)-(7,6.5).
class ExplodeTwoSquares : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ExplodeTwoSquares);

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    for (double x : {3.0, 6.0}) {
      ZaGePoint3d pts[5] = {{x, 5.5, 0}, {x + 1, 5.5, 0}, {x + 1, 6.5, 0}, {x, 6.5, 0}, {x, 5.5, 0}};
      wd->geometry().polyline(5, pts);
    }
    return true;
  }
};
ZaRxObjectPtr makeTwoSquares() { return ZaRxObjectPtr(new ExplodeTwoSquares, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(ExplodeTwoSquares, ZaDbEntity, L"ExplodeTwoSquares", makeTwoSquares)

// Catches a clip entity of several contours cut by its first contour only:
// a model line across both squares must come out as a piece in each (the
// fixture's shorter line is left out of the count).
TEST(ZaGiDrawObjectForExplode, ViewportClippedByEveryContour) {
  ViewportFixture f;
  ScopedRxClass<ExplodeTwoSquares> squaresClass;
  const ZaDbObjectId clipId = f.db->append(f.db->paperSpaceId(), new ExplodeTwoSquares);
  {
    ZaSmartPtr<ZaDbViewport> vp = f.write<ZaDbViewport>(f.viewport);
    vp->setNonRectClipEntityId(clipId);
    vp->setNonRectClipOn();
  }
  // A model line that runs on paper from (-100,6) to (100,6), wherever the
  // refit put the view.
  const ZaGeMatrix3d toModel = f.read<ZaDbViewport>(f.viewport)->msWcsToPsWcs().inverse();
  f.addLine(toModel * ZaGePoint3d(-100, 6, 0), toModel * ZaGePoint3d(100, 6, 0));
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(f.read<ZaDbViewport>(f.viewport)->explodeGeometry(pieces), eOk);
  std::vector<std::pair<double, double>> spans;
  for (const ZaRxObjectPtr& p : pieces)
    if (const ZaDbLine* l = dynamic_cast<const ZaDbLine*>(p.get()))
      if (std::fabs(l->startPoint().y - 6.0) < 1e-9 && l->startPoint().distanceTo(l->endPoint()) > 0.9)
        spans.emplace_back(std::min(l->startPoint().x, l->endPoint().x), std::max(l->startPoint().x, l->endPoint().x));
  std::sort(spans.begin(), spans.end());
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_NEAR(spans[0].first, 3.0, 1e-9);
  EXPECT_NEAR(spans[0].second, 4.0, 1e-9);
  EXPECT_NEAR(spans[1].first, 6.0, 1e-9);
  EXPECT_NEAR(spans[1].second, 7.0, 1e-9);
}

}  // namespace zatest_ZaGiDrawObjectForExplodeTest
