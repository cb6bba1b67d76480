// Real drawings whose object maps hold chunks a few bytes past the usual
// 2032: each loads without recovery and holds its entities in model space,
// as many as the same drawing saved by the next release. A drawing whose
// save leaves out more records than the cap of warnings still saves.
// Skipped when the real drawings are absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDwgRealWorldCorpusTest {
namespace fs = std::filesystem;
using Runtime = DwgLoaderRuntime<DxfRuntime>;

const fs::path kTika = (fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "tika/tika-parsers/tika-parsers-standard" /
                        "tika-parsers-standard-modules/tika-parser-cad-module/src/test/resources/test-documents")
                           .lexically_normal();

/// Entities of the model space of `db` (0 without one).
std::size_t modelEntities(ZaDbDatabase* db) {
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  std::size_t n = 0;
  if (space)
    for (auto it = space->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

struct LongChunkRow {
  const char* file;  // under the test documents of tika
  const char* twin;  // the same drawing saved by another release; empty for none
};

// AC1024 and AC1021 files with object map chunks of 2035 bytes.
const LongChunkRow kRows[] = {
    {"testDWGmech2010.dwg", "testDWGmech2011.dwg"},
    {"architectural_-_annotation_scaling_and_multileaders.dwg", ""},
};

TEST(DwgRealWorld, LongObjectMapChunksLoadWithTheirEntities) {
  if (!fs::is_directory(kTika)) GTEST_SKIP() << "no real-world drawings at " << kTika;
  Runtime rt;
  for (const LongChunkRow& row : kRows) {
    SCOPED_TRACE(tableRow(kRows, row));
    DwgDrawing drawing(dwgFileBytes(kTika / row.file));
    ASSERT_NE(drawing.loader(), nullptr);
    std::size_t entities = modelEntities(drawing.db.get());
    EXPECT_GT(entities, 1000u);
    if (*row.twin == 0) continue;
    DwgDrawing twin(dwgFileBytes(kTika / row.twin));
    EXPECT_EQ(entities, modelEntities(twin.db.get()));
  }
}

// Without the entity classes most records of this drawing are stand-ins,
// which a save to another version leaves out, each with a warning: past
// the cap the warnings stop and the save goes on (it failed as a bad
// file), and saving again does not fail either.
TEST(DwgRealWorld, SaveLeavingOutMoreRecordsThanTheWarningCap) {
  const fs::path path = (fs::path(ZA_CORPUS_DIR) / ".." / "realworld" /
                         "librecad/librecad/src/lib/filters/tests/testdata/dynblock_r2018.dwg")
                            .lexically_normal();
  if (!fs::exists(path)) GTEST_SKIP() << "no drawing at " << path;
  Runtime rt;
  DwgDrawing drawing(dwgFileBytes(path));
  ASSERT_NE(drawing.loader(), nullptr);
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1024, ZaDb::kDHL_1024, ZaDb::kDHL_1800}) {
    SCOPED_TRACE(int(v));
    std::vector<std::uint8_t> out;
    std::vector<ZaString> leftOut;
    ASSERT_NO_THROW(zadwgSaveAs(drawing.db.get(), v, out, drawing.loader(), 7, &leftOut));
    EXPECT_EQ(leftOut.size(), ZaDbFilerControllerImpl::kMaxWarnings);
    DwgDrawing back(std::string(out.begin(), out.end()));
    EXPECT_NE(back.loader(), nullptr);
  }
  EXPECT_LE(drawing.controller->warnings().size(), ZaDbFilerControllerImpl::kMaxWarnings);
}

// Entities read on a loading thread before the layer they name keep that
// layer (they went to layer "0" when the layer's record was read later on
// another thread): the drawings read on 4 threads dump as on one.
TEST(DwgRealWorld, EntitiesReadOnThreadsBeforeTheirLayerKeepIt) {
  const fs::path kGvsig = (fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / "gvsig-siga/extDwg/src-test/com/iver/cit" /
                           "jdwglib/DwgFileTest_data/14")
                              .lexically_normal();
  const fs::path files[] = {kTika / "testDWG-AC1027.dwg", kGvsig / "PL. Baja.dwg"};
  Runtime rt;
  std::size_t tried = 0;
  for (const fs::path& file : files) {
    if (!fs::exists(file)) continue;
    SCOPED_TRACE(file.string());
    ++tried;
    const std::string bytes = dwgFileBytes(file);
    ZaDbReadOptions one, four;
    one.threads = 1;
    four.threads = 4;
    DwgDrawing single(bytes, one);
    DwgDrawing several(bytes, four);
    ASSERT_NE(several.loader(), nullptr);
    EXPECT_GT(several.loader()->objectsReadTogether(), 0u);
    EXPECT_EQ(dwgFirstDifference(dwgDumpOf(several.db.get()), dwgDumpOf(single.db.get())), "");
  }
  if (tried == 0) GTEST_SKIP() << "no real-world drawings";
}

}  // namespace zatest_ZaDwgRealWorldCorpusTest
