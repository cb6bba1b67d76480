// Anonymous and layout blocks of real drawings after a read: the numbers
// their makers gave them stay, so a read and a save leave every name alone
// and keep every block. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbAnonymousBlocksCorpusTest {
namespace fs = std::filesystem;

/// The I/O module's services; the runtime registers the classes.
struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

struct ReadRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbBlockBegin> blockBegin;
  ScopedRxClass<ZaDbBlockEnd> blockEnd;
  ReadRuntime() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
  }
  ~ReadRuntime() { zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx"); }
};

ZaSmartPtr<ZaDbDatabase> readThroughEntry(std::string bytes) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> in = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  db->readFile(in.get());
  return db;
}

/// Every live block of the drawing by handle, with its name.
std::map<std::uint64_t, std::wstring> blockNames(ZaDbDatabase* db) {
  std::map<std::uint64_t, std::wstring> names;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = it->getRecord(ZaDb::kForRead, false);
    if (record) names[std::uint64_t(record->objectId().getHandle())] = record->getName().c_str();
  }
  return names;
}

std::string savedAs(ZaDbDatabase* db, ZaDb::SaveType type) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  db->writeFile(out.get(), type, ZaDb::kDHL_CURRENT, false, 16);
  std::string bytes(std::size_t(out->length()), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}
}  // namespace zatest_ZaDbAnonymousBlocksCorpusTest
using namespace zatest_ZaDbAnonymousBlocksCorpusTest;

// The example drawings of each DWG version keep every block and its name
// through the read and through a DWG save read back; the read notes the
// file kind. Catches renumbering by the read's item order (the layout
// blocks come last there), a read that erases the dimension and table
// blocks, and numbers that drift with each save.
TEST(AnonymousBlocksCorpus, MakersNamesSurviveReadAndSave) {
  ReadRuntime rt;
  int files = 0;
  for (const char* name : {"example_2000.dwg", "example_2004.dwg", "example_2007.dwg", "example_2010.dwg",
                           "example_2018.dwg"}) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    ++files;
    DwgDrawing asFiled(dwgFileBytes(path));
    const std::map<std::uint64_t, std::wstring> filed = blockNames(asFiled.db.get());
    ZaSmartPtr<ZaDbDatabase> db = readThroughEntry(asFiled.bytes);
    EXPECT_EQ(int(db->originalFileType()), int(ZaDb::kDwg));
    EXPECT_EQ(blockNames(db.get()), filed);
    ZaSmartPtr<ZaDbDatabase> again = readThroughEntry(savedAs(db.get(), ZaDb::kDwg));
    EXPECT_EQ(blockNames(again.get()), filed);
  }
  if (files == 0) GTEST_SKIP() << "no example drawings in " ZA_CORPUS_DIR;
}

// A DXF read and a DXF save read back keep every block and its name.
TEST(AnonymousBlocksCorpus, DxfNamesSurviveReadAndSave) {
  ReadRuntime rt;
  int files = 0;
  for (const char* name : {"example_2000.dxf", "example_2018.dxf", "2000/entities-2d.dxf"}) {
    const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(name);
    ++files;
    ZaSmartPtr<ZaDbDatabase> db = readThroughEntry(dwgFileBytes(path));
    EXPECT_EQ(int(db->originalFileType()), int(ZaDb::kDxf));
    const std::map<std::uint64_t, std::wstring> read = blockNames(db.get());
    ZaSmartPtr<ZaDbDatabase> again = readThroughEntry(savedAs(db.get(), ZaDb::kDxf));
    EXPECT_EQ(blockNames(again.get()).size(), read.size());
    std::map<std::wstring, int> before, after;
    for (const auto& [handle, block] : read) ++before[block];
    for (const auto& [handle, block] : blockNames(again.get())) ++after[block];
    EXPECT_EQ(after, before);
  }
  if (files == 0) GTEST_SKIP() << "no example DXF drawings in " ZA_CORPUS_DIR;
}
