// Saves convert the drawing for the version written and put it back: the
// drawing in memory after a save is what it was before, and the file reads
// back with what was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDxfDump.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/root/ZaHandleTree.h"
#include "database/root/ZaDbStub.h"

namespace zatest_ZaDbSaveConversionTest {

struct ConversionRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDwgR12Loader> r12;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
};

constexpr const wchar_t* kLongLayer = L"Walls of the east wing ground floor level";

/// A new drawing with a layer whose name older files cannot hold, a line on
/// it, and a block that may not be exploded (data older files keep in an
/// extension record).
ZaSmartPtr<ZaDbDatabase> sampleDrawing() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  {
    ZaSmartPtr<ZaDbSymbolTable> layers =
        ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(kLongLayer);
    layers->add(layer.get());
  }
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine({1, 2, 0}, {4, 6, 0}), kZaRxObjAttach);
    space->appendZaDbEntity(line.get());
    line->setLayer(kLongLayer);
  }
  {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(L"Door");
    block->setExplodable(false);
    ZaSmartPtr<ZaDbSymbolTable> blocks =
        ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    blocks->add(block.get());
    ZaSmartPtr<ZaDbLine> leaf(new ZaDbLine({0, 0, 0}, {0, 2, 0}), kZaRxObjAttach);
    block->appendZaDbEntity(leaf.get());
  }
  return db;
}

/// Every record as the DXF writer of the newest version writes it, with
/// the header, the current version and the modified marks. (The handle
/// seed is left out: objects a conversion makes keep their handles taken.)
std::string stateOf(ZaDbDatabase* db) {
  std::ostringstream out;
  std::ostringstream dump;
  zadbDumpDxf(db, ZaDbDxfContents(), dump);
  std::istringstream lines(dump.str());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("$HANDSEED ", 0) != 0) out << line << "\n";
  ZaDb::MaintReleaseVer maint;
  out << "version " << int(zaDbCurrentVersion(db, &maint)) << "." << int(maint) << "\n";
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId();
        stub && stub->hasFlag(ZaDbStub::kStubModified) && !ZaDbObjectId(stub).isErased())
      out << "modified " << std::uint64_t(stub->handle()) << "\n";
  return out.str();
}

struct SaveRow {
  const char* name;
  ZaDb::SaveType type;
  ZaDb::DwgVersion version;
};
const SaveRow kSaves[] = {
    {"R12 DXF", ZaDb::kDxf, ZaDb::kDHL_1009},   {"R14 DXF", ZaDb::kDxf, ZaDb::kDHL_1014},
    {"R2000 DXF", ZaDb::kDxf, ZaDb::kDHL_1015}, {"R2018 DXF", ZaDb::kDxf, ZaDb::kDHL_1032},
    {"R2000 binary DXF", ZaDb::kDxb, ZaDb::kDHL_1015},
    {"R2000 DWG", ZaDb::kDwg, ZaDb::kDHL_1015}, {"R2018 DWG", ZaDb::kDwg, ZaDb::kDHL_1032},
};

std::string saved(ZaDbDatabase* db, const SaveRow& row) {
  if (row.type == ZaDb::kDwg) {
    std::vector<std::uint8_t> out;
    zadwgSaveAs(db, row.version, out);
    return std::string(out.begin(), out.end());
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), row.type, row.version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// The layer of the first line of model space.
std::string lineLayer(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
  for (auto it = space->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(it->objectId().openObject().get()))
      return std::string(static_cast<const char*>(line->layer()));
  return "";
}

/// The handles of the objects of `db` that are not erased.
std::vector<std::uint64_t> liveHandles(ZaDbDatabase* db) {
  std::vector<std::uint64_t> handles;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId(); stub && stub->getObject() && !ZaDbObjectId(stub).isErased())
      handles.push_back(std::uint64_t(stub->handle()));
  return handles;
}

}  // namespace zatest_ZaDbSaveConversionTest
namespace zatest_ZaDbSaveConversionTest {

// The objects an R14 save's conversion makes are in the file under handles
// of their own and leave the drawing with the save's undo; their handles
// are not given out again: the handle seed stays past them, and a record
// added after the save takes a handle the file does not use.
TEST(DbSaveConversion, HandlesOfTheConversionNotGivenAgain) {
  ConversionRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = sampleDrawing();
  const std::uint64_t seedBefore = std::uint64_t(db->handseed());
  std::string bytes;
  ASSERT_NO_THROW(bytes = saved(db.get(), {"R14 DWG", ZaDb::kDwg, ZaDb::kDHL_1014}));
  const std::vector<std::uint64_t> kept = liveHandles(db.get());
  DwgDrawing again(bytes);
  std::vector<std::uint64_t> made;
  for (std::uint64_t h : liveHandles(again.db.get()))
    if (h >= seedBefore && std::find(kept.begin(), kept.end(), h) == kept.end()) made.push_back(h);
  ASSERT_FALSE(made.empty());
  for (std::uint64_t h : made) EXPECT_LT(h, std::uint64_t(db->handseed()));
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(L"After the save");
  layers->add(layer.get());
  const std::vector<std::uint64_t> inFile = liveHandles(again.db.get());
  EXPECT_EQ(std::find(inFile.begin(), inFile.end(), std::uint64_t(layer->objectId().getHandle())), inFile.end());
}

// Each save leaves the drawing as it was (records, names, handle seed,
// version, modified marks), also when it is saved again; the file reads
// back with the line on its layer, whose name older versions shorten.
TEST(DbSaveConversion, DrawingUnchangedBySaves) {
  ConversionRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = sampleDrawing();
  const std::string before = stateOf(db.get());
  for (const SaveRow& row : kSaves) {
    SCOPED_TRACE(row.name);
    std::string bytes;
    ASSERT_NO_THROW(bytes = saved(db.get(), row));
    EXPECT_EQ(stateOf(db.get()), before);
    DwgDrawing again(bytes);
    const std::string layer = lineLayer(again.db.get());
    if (row.version > ZaDb::kDHL_1014) EXPECT_EQ(layer, "Walls of the east wing ground floor level");
    else EXPECT_EQ(layer, "WALLS_OF_THE_EAST_WING_GRO");
    EXPECT_EQ(zaDbCurrentVersion(again.db.get()), ZaDb::kDHL_CURRENT);
  }
}

// A save inside an open transaction leaves the drawing as it was: the
// names the conversion shortened come back while the transaction is still
// open, and the caller's own change stays when it ends.
TEST(DbSaveConversion, SaveInsideTransactionUndone) {
  ConversionRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = sampleDrawing();
  const std::string before = stateOf(db.get());
  db->startTransaction();
  std::string bytes;
  ASSERT_NO_THROW(bytes = saved(db.get(), {"R14 DWG", ZaDb::kDwg, ZaDb::kDHL_1014}));
  EXPECT_EQ(db->numActiveTransactions(), 1);
  EXPECT_EQ(stateOf(db.get()), before);
  {
    ZaSmartPtr<ZaDbSymbolTable> layers =
        ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
    layer->setName(L"Added in the transaction");
    layers->add(layer.get());
  }
  db->endTransaction();
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject().get());
  EXPECT_TRUE(layers->has(kLongLayer));
  EXPECT_TRUE(layers->has(L"Added in the transaction"));
  EXPECT_EQ(lineLayer(DwgDrawing(bytes).db.get()), "WALLS_OF_THE_EAST_WING_GRO");
}

}  // namespace zatest_ZaDbSaveConversionTest
