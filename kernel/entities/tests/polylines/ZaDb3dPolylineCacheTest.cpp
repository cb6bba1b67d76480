// The 3D polyline's vertex cache: unloaded vertices rebuilt on opening,
// drawing from the cache, vertices that must stay loaded, and the cache
// dropped when the polyline is modified.
#include <gtest/gtest.h>

#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/root/ZaDbStub.h"

namespace zatest_ZaDb3dPolylineCacheTest {

struct CacheFixture : CurveFixture {
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  /// The database goes before the classes of its entities.
  ~CacheFixture() { db = nullptr; }

  /// A polyline in model space through `pts`, of colour 4; the types as
  /// given (simple when empty).
  ZaDbObjectId add(const std::vector<ZaGePoint3d>& pts, const std::vector<ZaDb::Vertex3dType>& types = {}) {
    auto p = makeEnt<ZaDb3dPolyline>();
    p->setColorIndex(4);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(pts[i]), kZaRxObjAttach);
      if (!types.empty()) v->setVertexType(types[i]);
      p->appendVertex(v.get());
    }
    return db->append(db->modelSpaceId(), p.detach());
  }
  ZaDb3dPolylineImpl* impl(const ZaDbObjectId& id) {
    return static_cast<ZaDb3dPolylineImpl*>(ZaDbSystemInternals::getImpl(read<ZaDb3dPolyline>(id).get()));
  }
  std::vector<ZaDbObjectId> vertexIds(const ZaDbObjectId& id) {
    std::vector<ZaDbObjectId> out;
    for (auto it = read<ZaDb3dPolyline>(id)->vertexIterator(); !it->done(); it->step()) out.push_back(it->objectId());
    return out;
  }
  std::vector<bool> unloaded(const ZaDbObjectId& id) {
    std::vector<bool> out;
    for (const ZaDbObjectId& v : vertexIds(id))
      out.push_back(static_cast<ZaDbStub*>(v)->hasFlag(ZaDbStub::kStubPagedOut));
    return out;
  }
  std::vector<std::string> drawn(const ZaDbObjectId& id) {
    GiDrawRecorder rec;
    rec.drawTop(read<ZaDbEntity>(id).get());
    std::vector<std::string> out;
    for (const std::string& l : rec.geometryLines()) out.push_back(l.substr(0, l.find(" {")));
    return out;
  }
};

// Default flags keep no flag bytes; the vertices are unloaded, drawn from
// the cache, and come back on opening with the cached position and the
// polyline's colour.
TEST(ZaDb3dPolylineCache, UnloadsAndRebuildsVertices) {
  CacheFixture f;
  const ZaDbObjectId id = f.add({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
  const std::vector<std::string> before = f.drawn(id);
  f.impl(id)->createCache(f.read<ZaDb3dPolyline>(id).get());
  ASSERT_TRUE(f.impl(id)->m_cache);
  EXPECT_TRUE(f.impl(id)->m_cache->m_vertexFlags.empty());
  EXPECT_EQ(f.unloaded(id), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(f.drawn(id), before);
  EXPECT_EQ(f.unloaded(id), (std::vector<bool>{true, true, true}));

  auto v = f.read<ZaDb3dPolylineVertex>(f.vertexIds(id)[2]);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->position(), ZaGePoint3d(1, 1, 1));
  EXPECT_EQ(v->vertexFlags(), 32);
  EXPECT_EQ(v->colorIndex(), 4);
  EXPECT_EQ(v->ownerId(), id);
  v = nullptr;
  EXPECT_EQ(f.unloaded(id), (std::vector<bool>{true, true, false}));

  // A vertex changed later is the polyline's first change: the cache goes
  // and every vertex is loaded again, the change kept.
  f.write<ZaDb3dPolylineVertex>(f.vertexIds(id)[0])->setPosition(ZaGePoint3d(5, 5, 5));
  EXPECT_FALSE(f.impl(id)->m_cache);
  EXPECT_EQ(f.unloaded(id), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(f.drawn(id), std::vector<std::string>{"polyline (5,5,5) (1,0,0) (1,1,1)"});
}

// A spline-fit polyline records every flag byte and draws its fit curve
// from the cache; modifying the polyline reloads all vertices.
TEST(ZaDb3dPolylineCache, FlagsKeptAndCacheDroppedOnModification) {
  CacheFixture f;
  using ZaDb::k3dControlVertex;
  using ZaDb::k3dFitVertex;
  const ZaDbObjectId id = f.add({{0, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}},
                                {k3dControlVertex, k3dFitVertex, k3dFitVertex, k3dControlVertex});
  f.impl(id)->createCache(f.read<ZaDb3dPolyline>(id).get());
  ASSERT_TRUE(f.impl(id)->m_cache);
  EXPECT_EQ(f.impl(id)->m_cache->m_vertexFlags, (std::vector<std::uint8_t>{48, 40, 40, 48}));
  EXPECT_EQ(f.drawn(id), std::vector<std::string>{"polyline (0,1,0) (2,1,0)"});
  auto v = f.read<ZaDb3dPolylineVertex>(f.vertexIds(id)[3]);
  EXPECT_EQ(v->vertexType(), k3dControlVertex);
  v = nullptr;

  f.write<ZaDb3dPolyline>(id)->makeClosed();
  EXPECT_FALSE(f.impl(id)->m_cache);
  EXPECT_EQ(f.unloaded(id), (std::vector<bool>(4, false)));
  EXPECT_EQ(f.read<ZaDb3dPolylineVertex>(f.vertexIds(id)[1])->position(), ZaGePoint3d(0, 1, 0));
}

// Three of five vertices carry extended data and must stay loaded: more
// than half, so the cache is given up and every vertex is loaded again.
TEST(ZaDb3dPolylineCache, GivenUpWhenMostVerticesStayLoaded) {
  CacheFixture f;
  f.db->addRegApp(L"TESTAPP");
  const ZaDbObjectId id = f.add({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  for (std::size_t i : {0u, 2u, 4u}) {
    ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), text = ZaResBuf::newRb(1000);
    head->setString(L"TESTAPP");
    text->setString(L"kept");
    head->setNext(text.get());
    f.write<ZaDb3dPolylineVertex>(f.vertexIds(id)[i])->setXData(head.get());
  }
  f.impl(id)->createCache(f.read<ZaDb3dPolyline>(id).get());
  EXPECT_FALSE(f.impl(id)->m_cache);
  EXPECT_EQ(f.unloaded(id), (std::vector<bool>(5, false)));
  EXPECT_EQ(f.read<ZaDb3dPolylineVertex>(f.vertexIds(id)[1])->position(), ZaGePoint3d(1, 0, 0));
}

}  // namespace zatest_ZaDb3dPolylineCacheTest
namespace zatest_ZaDb3dPolylineCacheTest {

}  // namespace zatest_ZaDb3dPolylineCacheTest
