// Real drawings whose dimensions come without their block: each dimension,
// wherever it lies (model space, layouts or a block definition), has a
// block with graphics once the read ends. The counts of dimensions per file
// come from a plain scan of the files' records (python3), kept as a table;
// the texts that users gave the dimensions show on the converted page.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AppJobFixture.h"
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppDimensionBlocksAtLoadTest {
namespace fs = std::filesystem;

struct Counts {
  int dimensions = 0;
  int withGraphics = 0;
};

int entityCount(const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForRead).get());
  int n = 0;
  if (block)
    for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

std::vector<ZaDbObjectId> dimensionsOf(ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> out;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecordId().safeOpenObject().get());
    for (ZaSmartPtr<ZaDbObjectIterator> e = block->newIterator(); !e->done(); e->step()) {
      if (ZaDbDimension::cast(e->entity().get())) out.push_back(e->objectId());
    }
  }
  return out;
}

Counts countDimensions(ZaDbDatabase* db) {
  Counts out;
  for (const ZaDbObjectId& id : dimensionsOf(db)) {
    ++out.dimensions;
    out.withGraphics += entityCount(ZaDbDimension::cast(id.openObject(ZaDb::kForRead).get())->dimBlockId()) > 0;
  }
  return out;
}

class BlocksAtLoad : public ::testing::Test {
 protected:
  BlocksAtLoad() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~BlocksAtLoad() override { zaUninitialize(); }
  CVXPdfExport services;
};

const fs::path kRoot = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";

// Catches a kind of dimension (or a style setting of these files) whose
// recompute fails at load and leaves the dimension invisible.
TEST_F(BlocksAtLoad, EveryDimensionOfTheRealDrawingsGetsItsBlock) {
  if (!fs::exists(kRoot / "qcad")) GTEST_SKIP() << "realworld drawings missing";
  const std::pair<const char*, int> rows[] = {
      {"qcad/libraries/templates/metric/dl3dl/DIN7200.dxf", 37},
      {"qcad/libraries/templates/metric/dl3dl/TGL31006.dxf", 36},
      {"qcad/support/data/tests/block/entities.dxf", 44},
      {"openscad/tests/data/scad/misc/dim-all.dxf", 8},
      {"qcad/examples/flange.dxf", 6},
      {"openscad/examples/Old/example009.dxf", 4},
      {"qcad/support/data/examples/rendering.dxf", 6},
      {"qcad/support/data/examples/rendering_ttf.dxf", 6},
      {"qcad/support/data/examples/linetypescale.dxf", 2},
      {"ezdxf/integration_tests/data/duplicate_handles.dxf", 7},
      {"ezdxf/examples_dxf/uncommon.dxf", 16},  // one of them stores no block
      {"qcad/support/data/tests/dimaligned/dimaligned000.dxf", 1},
      {"qcad/support/data/tests/dimaligned/dimaligned001.dxf", 1},
      {"qcad/support/data/tests/dimangular/dimangular002.dxf", 1},
      {"qcad/support/data/tests/dimangular/dimangular004.dxf", 1},
      {"qcad/support/data/tests/dimarclength/dimarclength005.dxf", 2},
      {"qcad/support/data/tests/dimdiametric/dimdiametric000.dxf", 1},
      {"qcad/support/data/tests/dimdiametric/dimdiametric002.dxf", 1},
      {"qcad/support/data/tests/dimordinate/dimordinate004.dxf", 1},
      {"qcad/support/data/tests/dimordinate/dimordinate005.dxf", 1},
      {"qcad/support/data/tests/dimoverrides/dim_scaled001.dxf", 1},
      {"qcad/support/data/tests/dimoverrides/dim_scaled002.dxf", 9},
      {"qcad/support/data/tests/dimradial/dimradial000.dxf", 1},
      {"qcad/support/data/tests/dimrotated/dimrotated003.dxf", 1},
      {"qcad/support/data/tests/dimrotated/dimrotated004.dxf", 1},
      {"qcad/support/data/tests/dimstyle/dimdiamter_centered_long.dxf", 8},
      {"qcad/support/data/tests/dimstyle/dimdiamter_horizontal_long.dxf", 8},
  };
  for (const auto& [file, dimensions] : rows) {
    SCOPED_TRACE(file);
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, (kRoot / file).string(), recovered);
    ASSERT_TRUE(db);
    const Counts counts = countDimensions(db.get());
    EXPECT_EQ(counts.dimensions, dimensions);
    EXPECT_EQ(counts.withGraphics, dimensions);
  }
}

/// The page's text without white space: a text along an angular
/// dimension's arc comes out of pdftotext a letter to a line.
std::string pageText(const fs::path& pdf) {
  std::string out;
  for (char c : zatest_support::runCommand("pdftotext -q -raw '" + pdf.string() + "' -").out)
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  return out;
}

// Catches blocks made at load under a name the block table then refuses to
// the blocks of later recomputes, and dimensions led by the name their
// file gives to a block the recompute made for another one: the
// dimensions of this drawing all name one block that the file does not
// hold, and each gets one of its own.
TEST_F(BlocksAtLoad, DimensionsRecomputeAgainAfterTheRead) {
  const fs::path file = kRoot / "ezdxf" / "integration_tests" / "data" / "duplicate_handles.dxf";
  if (!fs::exists(file)) GTEST_SKIP() << "realworld drawing missing";
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, file.string(), recovered);
  ASSERT_TRUE(db);
  const std::vector<ZaDbObjectId> ids = dimensionsOf(db.get());
  ASSERT_EQ(ids.size(), 7u);
  std::set<ZaDbObjectId> blocks;
  for (const ZaDbObjectId& id : ids) blocks.insert(ZaDbDimension::cast(id.openObject(ZaDb::kForRead).get())->dimBlockId());
  EXPECT_EQ(blocks.size(), 7u);
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(id.openObject(ZaDb::kForWrite).get());
    EXPECT_NO_THROW(dim->recomputeDimBlock(true));
    EXPECT_GT(entityCount(dim->dimBlockId()), 0);
  }
  EXPECT_EQ(countDimensions(db.get()).withGraphics, 7);
}

bool haveTools() { return std::system("command -v pdftotext > /dev/null 2>&1") == 0; }

using Fixture = zatest_support::AppJobFixture;

// Catches recomputed blocks whose user text (in place of or around the
// measurement) does not reach the page.
TEST_F(Fixture, UserTextsOfRecomputedDimensionsShow) {
  if (!fs::exists(kRoot / "qcad") || !haveTools()) GTEST_SKIP() << "realworld drawings or pdftotext missing";
  const std::pair<const char*, std::vector<std::string>> rows[] = {
      {"openscad/examples/Old/example009.dxf", {"bodywidth", "platewidth", "fanwidth", "fanrot"}},
      {"qcad/support/data/tests/dimrotated/dimrotated003.dxf", {"DistanceA"}},
      {"qcad/support/data/tests/dimstyle/dimdiamter_centered_long.dxf", {"Longlabel"}},
      {"qcad/support/data/tests/dimstyle/dimdiamter_horizontal_long.dxf", {"Longlabel"}},
      {"qcad/support/data/tests/block/entities.dxf", {"text"}},
  };
  for (const auto& [file, texts] : rows) {
    SCOPED_TRACE(file);
    fs::remove(dir / "out.pdf");
    ASSERT_EQ(zatest_support::convertInto(dir, kRoot / file), 0);
    const std::string page = pageText(dir / "out.pdf");
    for (const std::string& t : texts) EXPECT_NE(page.find(t), std::string::npos) << t;
  }
}
}  // namespace zatest_AppDimensionBlocksAtLoadTest
