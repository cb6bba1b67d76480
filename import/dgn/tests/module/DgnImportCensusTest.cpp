// The element census of every V8 file of the real-world drawings: per
// element type, how many came in through their own importer, through the
// explode collector, and how many were left out.
#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "DgnImportTestSupport.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/models/ZaDgModel.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "dgn/levels/ZaDgLevelTable.h"

namespace zatest_dgnimport {

class DgnImportCensus : public ImportFixture {
 protected:
  /// The layer of the file's active level is the current layer.
  static void expectActiveLevelCurrent(ZaDgDatabase* dgn, ZaDbDatabase* db) {
    ZaDgLevelTablePtr levels = dgn->getLevelTable();
    if (levels.isNull()) return;
    auto level = ZaDgLevelTableRecord::cast(levels->getAt(dgn->getActiveLevelEntryId()).openObject(ZaDg::kForRead).get());
    if (level.isNull() || level->getName().isEmpty()) return;
    auto current = ZaDbSymbolTableRecord::cast(db->getCLAYER().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(current);
    const std::wstring want = level->getName().c_str();
    const std::wstring got = current->getName().c_str();
    // A name of letters, digits, blanks, "_" and "-" needs no repair.
    const bool plain = std::all_of(want.begin(), want.end(), [](wchar_t c) {
      return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L' ' ||
             c == L'_' || c == L'-';
    });
    if (want == L"Default") {
      EXPECT_EQ(got, L"0");
    } else if (plain && want != L"Defpoints") {
      EXPECT_EQ(got, want);
    }
  }
  /// The filled shapes of the active design model (in a fill other than
  /// the background's, three corners or more): one per 2D shape, one per
  /// 3D or complex shape at most (one off one plane, or a chain of other
  /// members than lines and circular arcs, is drawn through the collector).
  static std::size_t filledChains(const ZaDgModel& model) {
    std::size_t chains = 0;
    for (const ZaDgElementId& id : model.graphicElementIds()) {
      auto chain = ZaDgComplexShape::cast(id.openObject(ZaDg::kForRead).get());
      std::uint32_t fill = 0;
      chains += !chain.isNull() && zadgGetFillColor(*chain->impl(), fill) && fill != 255 ? 1 : 0;
    }
    return chains;
  }
  template <class Shape>
  static std::size_t filledShapes(const ZaDgModel& model) {
    std::size_t shapes = 0;
    for (const ZaDgElementId& id : model.graphicElementIds()) {
      auto shape = Shape::cast(id.openObject(ZaDg::kForRead).get());
      std::uint32_t fill = 0;
      if (shape.isNull() || !shape->getFillColor(fill) || fill == 255) continue;
      const std::uint32_t n = shape->getVerticesCount();
      const bool closes = n > 1 && shape->getVertexAt(0).isEqualTo(shape->getVertexAt(n - 1));
      shapes += n - (closes ? 1 : 0) >= 3 ? 1 : 0;
    }
    return shapes;
  }
  /// The filled ellipses of the active design model (in a fill other than
  /// the background's).
  template <class Ellipse>
  static std::size_t filledEllipses(const ZaDgModel& model) {
    std::size_t ellipses = 0;
    for (const ZaDgElementId& id : model.graphicElementIds()) {
      auto ellipse = Ellipse::cast(id.openObject(ZaDg::kForRead).get());
      std::uint32_t fill = 0;
      ellipses += !ellipse.isNull() && zadgGetFillColor(*ellipse->impl(), fill) && fill != 255 ? 1 : 0;
    }
    return ellipses;
  }
  /// The solid hatches of a block, each tied to one closed curve of it.
  static std::size_t solidHatchesOf(const ZaDbBlockTableRecord& block) {
    std::size_t hatches = 0;
    for (auto it = block.newIterator(); !it->done(); it->step()) {
      auto hatch = ZaDbHatch::cast(it->entity().get());
      if (hatch.isNull() || !hatch->isSolidFill()) continue;
      ++hatches;
      ZaArray<ZaDbObjectId> sources;
      hatch->getAssocObjIdsAt(0, sources);
      EXPECT_EQ(sources.length(), 1u);
      if (sources.length() != 1) continue;
      auto outline = ZaDbCurve::cast(sources[0].openObject(ZaDb::kForRead).get());
      EXPECT_TRUE(outline && outline->isClosed() && outline->ownerId() == block.objectId());
    }
    return hatches;
  }
  /// Filled shapes and ellipses of model space give as many solid hatches
  /// there (a thick 3D ellipse is drawn through the collector).
  static void expectFilledShapesHatched(ZaDgDatabase* dgn, ZaDbDatabase* db) {
    auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
    if (model.isNull() || model->getType() == ZaDgModel::kSheetModel) return;
    const std::size_t flat = filledShapes<ZaDgShape2d>(*model), solid = filledShapes<ZaDgShape3d>(*model);
    auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    const std::size_t hatches = solidHatchesOf(*space), round = filledEllipses<ZaDgEllipse2d>(*model);
    EXPECT_GE(hatches, flat + round);
    EXPECT_LE(hatches, flat + solid + filledChains(*model) + round + filledEllipses<ZaDgEllipse3d>(*model));
  }
  /// The solid hatches of every block.
  static std::size_t tiedHatches(ZaDbDatabase* db) {
    std::size_t hatches = 0;
    auto blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
    for (auto it = blocks->newIterator(); !it->done(); it->step())
      if (auto block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get())) hatches += solidHatchesOf(*block);
    return hatches;
  }
  /// The layer of each level named plainly (letters and digits) has the
  /// level's alpha.
  static void expectLevelTransparencies(ZaDgDatabase* dgn, ZaDbDatabase* db) {
    ZaDgLevelTablePtr levels = dgn->getLevelTable();
    if (levels.isNull()) return;
    auto layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
    for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step()) {
      auto level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
      if (level.isNull() || level->getName().isEmpty()) continue;
      const std::wstring name = level->getName().c_str();
      if (name == L"Default" || name == L"Defpoints" || !std::all_of(name.begin(), name.end(), [](wchar_t c) { return std::iswalnum(c) != 0; }))
        continue;
      const std::uint32_t t = level->getTransparency();
      if (t >> 24 != 2 || (t & 0xFF) == 0) continue;
      auto layer = ZaDbLayerTableRecord::cast(layers->getAt(level->getName()).openObject(ZaDb::kForRead).get());
      EXPECT_TRUE(layer) << name;
      if (layer) {
        EXPECT_EQ(layer->transparency().alpha(), t & 0xFF) << name;
      }
    }
  }
  /// Every named registered application of the file is one of the drawing.
  static void expectRegAppsCopied(ZaDgDatabase* dgn, ZaDbDatabase* db) {
    ZaDgRegAppTablePtr apps = dgn->getRegAppTable();
    if (apps.isNull()) return;
    auto table = ZaDbSymbolTable::cast(db->getRegAppTableId().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(table);
    for (ZaDgElementIteratorPtr it = apps->createIterator(true, true); !it->done(); it->step()) {
      auto app = ZaDgRegAppTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
      if (app.isNull() || app->getName().isEmpty()) continue;
      EXPECT_TRUE(table->has(app->getName())) << app->getName().c_str();
    }
  }
};

TEST_F(DgnImportCensus, EveryLoadingFileImportsAndPrintsItsCensus) {
  const std::vector<std::string> files = v8Files();
  if (files.empty()) GTEST_SKIP() << "no real-world drawings";
  std::size_t withDefault = 0, hatched = 0;
  for (const std::string& path : files) {
    if (isEncryptedName(path)) continue;
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
    ASSERT_FALSE(dgn.isNull());
    newImporter();
    std::int32_t result = -1;
    ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get(), &result);
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(db.isNull());
    // The level "Default" is layer "0": no layer takes its name.
    auto layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(layers);
    for (auto it = layers->newIterator(); !it->done(); it->step()) {
      const std::wstring name = it->getRecord(ZaDb::kForRead)->getName().c_str();
      EXPECT_NE(name, L"Default");
      EXPECT_NE(name, L"default");
    }
    ZaDgLevelTablePtr levels = dgn->getLevelTable();
    if (!levels.isNull() && !levels->getAt(ZaString(L"Default")).isNull()) ++withDefault;
    expectActiveLevelCurrent(dgn.get(), db.get());
    expectRegAppsCopied(dgn.get(), db.get());
    expectLevelTransparencies(dgn.get(), db.get());
    expectFilledShapesHatched(dgn.get(), db.get());
    hatched += tiedHatches(db.get());
    std::printf("census %s:", path.substr(path.rfind('/') + 1).c_str());
    for (const auto& [type, row] : KV_DGN_IMPORT::lastImportCensus())
      std::printf(" %u=%llu/%llu/%llu", type, (unsigned long long)row.own, (unsigned long long)row.exploded,
                  (unsigned long long)row.leftOut);
    std::printf("\n");
  }
  EXPECT_GT(withDefault, 0u);
  EXPECT_GT(hatched, 0u);
}

}  // namespace zatest_dgnimport
