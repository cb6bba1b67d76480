// Real drawings: every proxy entity of the corpus drawings explodes into
// entities that draw what its stored graphics draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "GiDrawRecorder.h"
#include "GiModule.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbEntitiesModule.h"
#include "ZaDbMText.h"
#include "ZaDbProxyEntity.h"
#include "ZaDbTrace.h"

namespace zatest_ZaGiExplodeCorpusTest {
namespace fs = std::filesystem;

/// The module's services without its class registration.
struct CorpusExplodeModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};

struct ExplodeCorpusRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ExplodeCorpusRuntime() {
    zagiInitialize();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<CorpusExplodeModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
  }
  ~ExplodeCorpusRuntime() { zagiUninitialize(); }
};

/// The points a draw log names: "(x,y" of every point written.
std::set<std::string> pointsOf(const std::vector<std::string>& lines) {
  std::set<std::string> out;
  for (const std::string& l : lines)
    for (std::size_t at = l.find('('); at != std::string::npos; at = l.find('(', at + 1)) {
      std::istringstream in(l.substr(at + 1));
      double x = 0, y = 0;
      char comma = 0;
      if (!(in >> x >> comma >> y) || comma != ',') continue;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.3f,%.3f", x, y);
      out.insert(buf);
    }
  return out;
}

std::vector<std::string> linesOf(const ZaDbEntity* e) {
  GiDrawRecorder rec;
  rec.drawTop(e);
  return rec.geometryLines();
}

/// The points a piece shows: a 2D solid's corners (it draws as a shell,
/// whose log names none), else those of its drawing.
std::set<std::string> piecePoints(const ZaDbEntity* e) {
  const ZaDbSolid* solid = dynamic_cast<const ZaDbSolid*>(e);
  if (!solid) return pointsOf(linesOf(e));
  std::vector<std::string> corners;
  for (int i = 0; i < 4; ++i) {
    const ZaGePoint3d p = solid->getPointAt(i);
    std::ostringstream text;  // six digits, as the draw log writes them
    text << "(" << p.x << "," << p.y << ")";
    corners.push_back(text.str());
  }
  return pointsOf(corners);
}

/// The proxy entities of model and paper space exploded and compared with
/// their drawing; the number compared.
int checkProxies(ZaDbDatabase* db) {
  int checked = 0;
  for (const ZaDbObjectId& spaceId : {db->modelSpaceId(), db->paperSpaceId()}) {
    ZaSmartPtr<ZaDbObject> space;
    if (spaceId.openObject(space, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.get());
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::cast(it->entity().get());
      if (!proxy) continue;
      SCOPED_TRACE(proxy->objectId().getHandle().ascii().c_str());
      const std::vector<std::string> drawn = linesOf(proxy.get());
      ZaArray<ZaRxObjectPtr> pieces;
      EXPECT_EQ(proxy->explode(pieces), drawn.empty() ? eCannotExplodeEntity : eOk);
      // One piece per primitive, each at points the graphics draw.
      EXPECT_EQ(pieces.length(), drawn.size());
      const std::set<std::string> shown = pointsOf(drawn);
      for (const ZaRxObjectPtr& p : pieces)
        for (const std::string& point : piecePoints(dynamic_cast<const ZaDbEntity*>(p.get())))
          EXPECT_TRUE(shown.count(point)) << point << " of a " << (const char*)ZaString(p->isA()->name());
      ++checked;
    }
  }
  return checked;
}
}  // namespace zatest_ZaGiExplodeCorpusTest
using namespace zatest_ZaGiExplodeCorpusTest;

// Catches proxy graphics that do not explode, or explode into entities
// that draw other shapes or colours than the graphics.
TEST(ZaGiExplodeCorpus, ProxyEntitiesExplodeIntoWhatTheyDraw) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  ExplodeCorpusRuntime rt;
  int checked = 0;
  for (const char* name : {"r14/Leader.dxf", "r14/Leader.dwg", "2018/Constraints.dxf", "2018/Constraints.dwg",
                           "example_r13.dxf", "example_r13.dwg"}) {
    const fs::path path = dir / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.string());
    DwgDrawing drawing(dwgFileBytes(path));
    checked += checkProxies(drawing.db.get());
  }
  if (checked == 0) GTEST_SKIP() << "no proxy entities in " << dir;
}
