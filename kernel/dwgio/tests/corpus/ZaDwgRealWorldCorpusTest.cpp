// Real drawings whose object maps hold chunks a few bytes past the usual
// 2032: each loads without recovery and holds its entities in model space,
// as many as the same drawing saved by the next release. A drawing whose
// save leaves out more records than the cap of warnings still saves.
// Skipped when the real drawings are absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbSymbolTable.h"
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

/// The handles of the layer and the linetype of the entity `handle` of
/// `db` ("-" for an object that is not an entity).
std::string entityReferences(ZaDbDatabase* db, std::uint64_t handle) {
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle), false);
  auto entity = ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get());
  if (!entity) return "-";
  return std::to_string(std::uint64_t(entity->layerId().getHandle())) + "/" +
         std::to_string(std::uint64_t(entity->linetypeId().getHandle()));
}

/// The name of the layer of the entity `handle` of `db`.
std::wstring entityLayerName(ZaDbDatabase* db, std::uint64_t handle) {
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle), false);
  auto entity = ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get());
  if (!entity) return L"<no entity>";
  auto layer = ZaDbSymbolTableRecord::cast(entity->layerId().openObject(ZaDb::kForRead).get());
  return layer ? std::wstring(static_cast<const wchar_t*>(layer->getName())) : L"<no layer>";
}

struct ForwardLayerRow {
  const char* file;        // under the real drawings
  std::uint64_t entity;    // an entity whose layer record comes later in the file
  const wchar_t* layer;    // its layer, as a partial open reads it
  std::size_t forward;     // entities naming a later layer or linetype record (0: not counted outside)
};

const ForwardLayerRow kForwardLayers[] = {
    // 412 entities name a later layer record (counted outside this code).
    {"gvsig-siga/extDwg/src-test/com/iver/cit/jdwglib/DwgFileTest_data/14/2h1_albalat_14.dwg", 0xDF56, L"62", 412},
    // An R2000 drawing whose entities name later layer and linetype records.
    {"gvsig-siga/extDwg/src-test/com/iver/cit/jdwglib/DwgFileTest_data/2000/chilches/HOJA3.DWG", 0, nullptr, 0},
};

fs::path forwardLayerFile(const ForwardLayerRow& row) {
  return (fs::path(ZA_CORPUS_DIR) / ".." / "realworld" / row.file).lexically_normal();
}

/// The entities of the object map of `drawing` by the name of their layer,
/// and (in `forward`) those whose layer or linetype record has a higher
/// handle.
std::map<std::wstring, std::size_t> entitiesByLayer(const DwgDrawing& drawing, std::size_t& forward) {
  std::map<std::wstring, std::size_t> out;
  forward = 0;
  for (const auto& entry : drawing.loader()->objectMap()) {
    const std::wstring layer = entityLayerName(drawing.db.get(), entry.first);
    if (layer == L"<no entity>") continue;
    ++out[layer];
    auto entity = ZaDbEntity::cast(
        drawing.db->getZaDbObjectId(ZaDbHandle(entry.first), false).openObject(ZaDb::kForRead).get());
    forward += std::uint64_t(entity->layerId().getHandle()) > entry.first ||
               std::uint64_t(entity->linetypeId().getHandle()) > entry.first;
  }
  return out;
}

// An entity whose layer (or linetype) record has a higher handle, so is
// read after it, kept that layer only in a partial open: read whole it
// went to layer "0". Read whole, every entity now has the layer and
// linetype a partial open gives it, and each layer holds as many entities.
TEST(DwgRealWorld, EntitiesReadBeforeTheirLayerKeepItInAWholeRead) {
  Runtime rt;
  std::size_t tried = 0;
  for (const ForwardLayerRow& row : kForwardLayers) {
    const fs::path file = forwardLayerFile(row);
    if (!fs::exists(file)) continue;
    SCOPED_TRACE(tableRow(kForwardLayers, row));
    ++tried;
    const std::string bytes = dwgFileBytes(file);
    ZaDbReadOptions partially;
    partially.partial = true;
    DwgDrawing whole(bytes);
    DwgDrawing partial(bytes, partially);
    ASSERT_NE(whole.loader(), nullptr);
    ASSERT_NE(partial.loader(), nullptr);
    if (row.layer) {
      EXPECT_EQ(entityLayerName(whole.db.get(), row.entity), row.layer);
      EXPECT_EQ(entityLayerName(partial.db.get(), row.entity), row.layer);
    }
    std::size_t differing = 0;
    for (const auto& entry : whole.loader()->objectMap())
      differing += entityReferences(whole.db.get(), entry.first) != entityReferences(partial.db.get(), entry.first);
    EXPECT_EQ(differing, 0u);
    std::size_t forwardWhole = 0, forwardPartial = 0;
    const auto byLayer = entitiesByLayer(whole, forwardWhole);
    EXPECT_EQ(byLayer, entitiesByLayer(partial, forwardPartial));
    EXPECT_GT(forwardWhole, 0u);
    if (row.forward) {
      EXPECT_EQ(forwardWhole, row.forward);
    }
  }
  if (tried == 0) GTEST_SKIP() << "no real-world drawings";
}

// The layer record such an entity names gives no object (its type code
// damaged, the record passed over in a recovering read): the entity takes
// layer "0", as one read after the record does, and the audit says so.
TEST(DwgRealWorld, EntityWhoseLaterLayerRecordIsLostTakesLayerZero) {
  const ForwardLayerRow& row = kForwardLayers[0];
  const fs::path file = forwardLayerFile(row);
  if (!fs::exists(file)) GTEST_SKIP() << "no drawing at " << file;
  Runtime rt;
  std::string bytes = dwgFileBytes(file);
  std::uint64_t layer = 0;
  std::uint32_t offset = 0;
  {
    DwgDrawing whole(bytes);
    ASSERT_NE(whole.loader(), nullptr);
    auto entity = ZaDbEntity::cast(
        whole.db->getZaDbObjectId(ZaDbHandle(row.entity), false).openObject(ZaDb::kForRead).get());
    ASSERT_NE(entity.get(), nullptr);
    layer = std::uint64_t(entity->layerId().getHandle());
    ASSERT_GT(layer, row.entity);
    offset = whole.loader()->objectMap().at(layer);
  }
  // The record's size takes two bytes; its type code (a bit short) starts
  // the data: the code "10" makes it 0, which no class has.
  ASSERT_LT(std::size_t(offset) + 2, bytes.size());
  bytes[offset + 2] = char((std::uint8_t(bytes[offset + 2]) & 0x3F) | 0x80);
  ZaAuditInfo audit;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  ASSERT_NO_THROW(zadbReadDrawing(db.get(), s.get(), &audit));
  EXPECT_EQ(entityLayerName(db.get(), row.entity), L"0");
  EXPECT_EQ(db->getZaDbObjectId(ZaDbHandle(layer), false)->getObject(), nullptr);
  EXPECT_GT(audit.numErrors(), 0);
}

}  // namespace zatest_ZaDwgRealWorldCorpusTest
