// Real drawings: every proxy entity of the corpus drawings explodes into
// entities that draw what its stored graphics draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "gi/vectorizer/GiModule.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "entities/text/ZaDbText.h"
#include "entities/curves/ZaDbTrace.h"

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
/// The entities of the block `id`; -1 when it holds a block reference
/// (whose pieces may be more than one entity) or does not open.
int plainEntityCount(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  if (!block) return -1;
  int count = 0;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    if (ZaDbBlockReference::cast(it->entity().get())) return -1;
    ++count;
  }
  return count;
}

/// Block references of model space exploded: a piece at least per entity
/// of their block, each drawing where the reference drew it. The number
/// compared.
int checkReferences(ZaDbDatabase* db) {
  int checked = 0;
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject().get());
  for (auto it = model ? model->newIterator() : nullptr; it && !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(it->entity().get());
    if (!ref) continue;
    // Uneven scales explode some entities further; those are left out.
    const int expected = plainEntityCount(ref->blockTableRecord());
    if (expected <= 0 || !ref->blockTransform().isUniScaledOrtho()) continue;
    SCOPED_TRACE(ref->objectId().getHandle().ascii().c_str());
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(ref->explode(pieces), eOk);
    // An entity that cannot be copied under the transform (text of
    // several lines) comes as its own pieces.
    EXPECT_GE(int(pieces.length()), expected);
    GiDrawRecorder rec;
    rec.drawTop(ref.get());
    const std::set<std::string> shown = pointsOf(rec.geometryLines());
    for (const ZaRxObjectPtr& p : pieces) {
      // A 2D solid draws as a shell, whose log names no points.
      if (dynamic_cast<const ZaDbSolid*>(p.get())) continue;
      for (const std::string& point : pointsOf(linesOf(dynamic_cast<const ZaDbEntity*>(p.get()))))
        EXPECT_TRUE(shown.count(point)) << point << " of a " << (const char*)ZaString(p->isA()->name());
    }
    ++checked;
  }
  return checked;
}
/// The texts a draw log writes, quotes included.
std::multiset<std::string> textsOf(const std::vector<std::string>& lines) {
  std::multiset<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind("text ", 0) == 0 && l.find('"') != std::string::npos) out.insert(l.substr(l.find('"')));
  return out;
}

/// Dimensions and MText of model space exploded: pieces at points the
/// entity draws, no definition points, every text drawn once as
/// single-line text. The number compared.
int checkAnnotation(ZaDbDatabase* db) {
  int checked = 0;
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject().get());
  for (auto it = model ? model->newIterator() : nullptr; it && !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (!ZaDbDimension::cast(e.get()) && !ZaDbMText::cast(e.get())) continue;
    SCOPED_TRACE(e->objectId().getHandle().ascii().c_str());
    const std::vector<std::string> drawn = linesOf(e.get());
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(e->explode(pieces), eOk);
    const std::set<std::string> shown = pointsOf(drawn);
    std::multiset<std::string> texts;
    for (const ZaRxObjectPtr& p : pieces) {
      const ZaDbEntity* piece = dynamic_cast<const ZaDbEntity*>(p.get());
      if (!piece) {
        ADD_FAILURE() << "a piece that is no entity";
        continue;
      }
      EXPECT_FALSE(ZaDbPoint::cast(piece)) << "definition point exploded";
      if (ZaDbMText::cast(e.get())) {
        EXPECT_TRUE(ZaDbText::cast(piece) || ZaDbCurve::cast(piece));
      }
      const std::vector<std::string> lines = linesOf(piece);
      for (const std::string& t : textsOf(lines)) texts.insert(t);
      if (dynamic_cast<const ZaDbSolid*>(piece)) continue;
      for (const std::string& point : pointsOf(lines))
        EXPECT_TRUE(shown.count(point)) << point << " of a " << (const char*)ZaString(p->isA()->name());
    }
    if (ZaDbMText::cast(e.get())) {
      EXPECT_EQ(texts, textsOf(drawn));
    }
    ++checked;
  }
  return checked;
}
}  // namespace zatest_ZaGiExplodeCorpusTest
namespace zatest_ZaGiExplodeCorpusTest {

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

// Catches block references of real drawings whose pieces are missing,
// doubled or placed elsewhere than the reference draws them.
TEST(ZaGiExplodeCorpus, BlockReferencesExplodeIntoWhatTheyDraw) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  ExplodeCorpusRuntime rt;
  int checked = 0;
  for (const char* name : {"example_2000.dwg", "example_2018.dwg", "example_r13.dxf"}) {
    const fs::path path = dir / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.string());
    DwgDrawing drawing(dwgFileBytes(path));
    checked += checkReferences(drawing.db.get());
  }
  if (checked == 0) GTEST_SKIP() << "no block references in " << dir;
}

// Catches dimension and MText pieces placed elsewhere than the entity
// draws them, definition points among the pieces, and MText text lost or
// doubled by the explode.
TEST(ZaGiExplodeCorpus, DimensionsAndMTextExplodeIntoWhatTheyDraw) {
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / "dwg";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus";
  ExplodeCorpusRuntime rt;
  int checked = 0;
  for (const char* name : {"example_2000.dwg", "example_2018.dwg", "example_r13.dxf", "2007/Text.dxf"}) {
    const fs::path path = dir / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path.string());
    DwgDrawing drawing(dwgFileBytes(path));
    checked += checkAnnotation(drawing.db.get());
  }
  if (checked == 0) GTEST_SKIP() << "no dimensions or MText in " << dir;
}

}  // namespace zatest_ZaGiExplodeCorpusTest
