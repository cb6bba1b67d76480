// The 2D polyline's segment cache: the packed arrays made only when some
// vertex leaves their default, vertices rebuilt on opening, drawing from the
// cache, vertices that must stay loaded, and the cache dropped when the
// polyline is modified.
#include <gtest/gtest.h>

#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/root/ZaDbStub.h"

namespace zatest_ZaDb2dPolylineCacheTest {

struct SegCacheFixture : CurveFixture {
  /// The database goes before the classes of its entities.
  ~SegCacheFixture() { db = nullptr; }

  struct V {
    double x, y, bulge = 0, sw = 0, ew = 0;
    std::int32_t ident = 0;
    ZaDb::Vertex2dType type = ZaDb::k2dVertex;
  };
  /// A polyline of colour 4 in model space.
  ZaDbObjectId add(const std::vector<V>& vs, ZaDb::Poly2dType type = ZaDb::k2dSimplePoly) {
    auto p = makeEnt<ZaDb2dPolyline>();
    p->setColorIndex(4);
    for (const V& v : vs) {
      ZaSmartPtr<ZaDb2dVertex> x(new ZaDb2dVertex(ZaGePoint3d(v.x, v.y, 0), v.bulge, v.sw, v.ew), kZaRxObjAttach);
      x->setVertexType(v.type);
      x->setVertexIdentifier(v.ident);
      p->appendVertex(x.get());
    }
    p->setPolyType(type);
    return db->append(db->modelSpaceId(), p.detach());
  }
  ZaDb2dPolylineImpl* impl(const ZaDbObjectId& id) {
    return static_cast<ZaDb2dPolylineImpl*>(ZaDbSystemInternals::getImpl(read<ZaDb2dPolyline>(id).get()));
  }
  void cache(const ZaDbObjectId& id) { impl(id)->createCache(read<ZaDb2dPolyline>(id).get()); }
  std::vector<ZaDbObjectId> vertexIds(const ZaDbObjectId& id) {
    std::vector<ZaDbObjectId> out;
    for (auto it = read<ZaDb2dPolyline>(id)->vertexIterator(); !it->done(); it->step()) out.push_back(it->objectId());
    return out;
  }
  std::size_t unloaded(const ZaDbObjectId& id) {
    std::size_t n = 0;
    for (const ZaDbObjectId& v : vertexIds(id)) n += static_cast<ZaDbStub*>(v)->hasFlag(ZaDbStub::kStubPagedOut);
    return n;
  }
  std::vector<std::string> drawn(const ZaDbObjectId& id) {
    GiDrawRecorder rec;
    rec.drawTop(read<ZaDbEntity>(id).get());
    return rec.geometryLines();
  }
};

// Only the arrays some vertex needs are made; drawing reads the cache and
// matches the drawing of the loaded vertices; an opened vertex comes back
// with its data and the polyline's colour.
TEST(ZaDb2dPolylineCache, PackedArraysAndRebuiltVertices) {
  SegCacheFixture f;
  const ZaDbObjectId id = f.add({{0, 0, 0.5}, {2, 0}, {2, 2, 0, 1, 2, 7}});
  const std::vector<std::string> before = f.drawn(id);
  f.cache(id);
  const ZaDb2dPolylineCache* c = f.impl(id)->m_cache.get();
  ASSERT_TRUE(c);
  EXPECT_EQ(f.unloaded(id), 3u);
  EXPECT_TRUE(c->m_z.empty());
  EXPECT_TRUE(c->m_vertexFlags.empty());
  EXPECT_TRUE(c->m_tangents.empty());
  EXPECT_EQ(c->m_bulges, (std::vector<double>{0.5, 0, 0}));
  EXPECT_EQ(c->m_identifiers, (std::vector<std::int32_t>{0, 0, 7}));
  ASSERT_EQ(c->m_widths.size(), 3u);
  EXPECT_EQ(c->m_widths[2], ZaGePoint2d(1, 2));
  EXPECT_EQ(f.drawn(id), before);
  double length = 0, end = 0;
  auto poly = f.read<ZaDb2dPolyline>(id);
  poly->getEndParam(end);
  EXPECT_EQ(poly->getDistAtParam(end, length), eOk);
  EXPECT_EQ(f.unloaded(id), 3u);

  auto v = f.read<ZaDb2dVertex>(f.vertexIds(id)[2]);
  EXPECT_EQ(v->position(), ZaGePoint3d(2, 2, 0));
  EXPECT_EQ(v->startWidth(), 1.0);
  EXPECT_EQ(v->endWidth(), 2.0);
  EXPECT_EQ(v->vertexIdentifier(), 7);
  EXPECT_EQ(v->colorIndex(), 4);
  EXPECT_EQ(f.read<ZaDb2dVertex>(f.vertexIds(id)[0])->bulge(), 0.5);
  v = nullptr;
  EXPECT_EQ(f.unloaded(id), 1u);
}

// A spline-fit polyline keeps its flag bytes and draws its fit vertices
// only; a change to the polyline reloads every vertex.
TEST(ZaDb2dPolylineCache, FrameSkippedAndDroppedOnModification) {
  SegCacheFixture f;
  using ZaDb::k2dSplineCtlVertex;
  using ZaDb::k2dSplineFitVertex;
  const ZaDbObjectId id = f.add({{0, 0, 0, 0, 0, 0, k2dSplineCtlVertex},
                                 {0, 1, 0, 0, 0, 0, k2dSplineFitVertex},
                                 {3, 1, 0, 0, 0, 0, k2dSplineFitVertex},
                                 {3, 0, 0, 0, 0, 0, k2dSplineCtlVertex}},
                                ZaDb::k2dCubicSplinePoly);
  const std::vector<std::string> before = f.drawn(id);
  f.cache(id);
  ASSERT_TRUE(f.impl(id)->m_cache);
  EXPECT_EQ(f.impl(id)->m_cache->m_vertexFlags, (std::vector<std::uint8_t>{16, 8, 8, 16}));
  EXPECT_EQ(f.drawn(id), before);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.front().rfind("pline from=0 n=0 (0,1 b=0 w=0/0) (3,1 b=0 w=0/0) closed=0", 0), 0u) << before.front();
  EXPECT_EQ(f.unloaded(id), 4u);

  f.write<ZaDb2dPolyline>(id)->setElevation(1.0);
  EXPECT_FALSE(f.impl(id)->m_cache);
  EXPECT_EQ(f.unloaded(id), 0u);
  EXPECT_EQ(f.read<ZaDb2dVertex>(f.vertexIds(id)[3])->vertexType(), k2dSplineCtlVertex);
}

// Vertices with extended data stay loaded; more than half of them give the
// cache up.
TEST(ZaDb2dPolylineCache, VerticesWithExtendedDataStayLoaded) {
  SegCacheFixture f;
  f.db->addRegApp(L"TESTAPP");
  struct Row {
    std::size_t withData;
    bool cached;
    std::size_t unloaded;
  } rows[] = {{6, false, 0}, {5, true, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.withData);
    std::vector<SegCacheFixture::V> vs;
    for (int i = 0; i < 10; ++i) vs.push_back({double(i), 0});
    const ZaDbObjectId id = f.add(vs);
    for (std::size_t i = 0; i < row.withData; ++i) {
      ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), text = ZaResBuf::newRb(1000);
      head->setString(L"TESTAPP");
      text->setString(L"kept");
      head->setNext(text.get());
      f.write<ZaDb2dVertex>(f.vertexIds(id)[i])->setXData(head.get());
    }
    f.cache(id);
    EXPECT_EQ(bool(f.impl(id)->m_cache), row.cached);
    EXPECT_EQ(f.unloaded(id), row.unloaded);
  }
}

}  // namespace zatest_ZaDb2dPolylineCacheTest
namespace zatest_ZaDb2dPolylineCacheTest {

// A vertex changed and closed writes its entry, then drops the cache as the
// first change of the polyline: every vertex is loaded again, the change
// kept.
TEST(ZaDb2dPolylineCache, DroppedOnVertexEdit) {
  SegCacheFixture f;
  const ZaDbObjectId id = f.add({{0, 0, 0.5}, {2, 0, 0.25}, {2, 2}});
  f.cache(id);
  ASSERT_TRUE(f.impl(id)->m_cache);
  f.write<ZaDb2dVertex>(f.vertexIds(id)[1])->setBulge(0.0);
  EXPECT_FALSE(f.impl(id)->m_cache);
  EXPECT_EQ(f.unloaded(id), 0u);
  EXPECT_EQ(f.read<ZaDb2dVertex>(f.vertexIds(id)[1])->bulge(), 0.0);
  EXPECT_EQ(f.read<ZaDb2dVertex>(f.vertexIds(id)[0])->bulge(), 0.5);
}

}  // namespace zatest_ZaDb2dPolylineCacheTest
