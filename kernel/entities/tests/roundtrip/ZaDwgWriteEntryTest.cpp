// The write entry of the I/O module: arguments refused, a drawing made
// whole before it reaches a stream or file, objects open for write, the
// save counter of the aux header, owners written before what they own and
// the tracking of failed saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbClassList.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/curves/ZaDbHelix.h"
#include "entities/curves/ZaDbLine.h"
#include "database/root/ZaDbStub.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaMemoryStream.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgWriteEntryTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
/// DXF saves of a new drawing give its blocks begin and end entities.
struct EntryRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbBlockBegin> blockBegin;
  ScopedRxClass<ZaDbBlockEnd> blockEnd;
};

ZaSmartPtr<ZaDbDatabase> drawingWithLines(std::vector<ZaDbObjectId>* lines = nullptr) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  for (int i = 0; i < 3; ++i) {
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine({0, 0, 0}, {1.0 + i, 2, 0}), kZaRxObjAttach);
    ZaDbObjectId id = space->appendZaDbEntity(line.get());
    if (lines) lines->push_back(id);
  }
  return db;
}

Bytes bytesOf(ZaStreamBuf* stream) {
  Bytes out(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

Bytes written(ZaDbDatabase* db, int type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  zadbWriteDrawing(db, stream.get(), type, version);
  return bytesOf(stream.get());
}

DwgDrawing reread(const Bytes& bytes) { return DwgDrawing(std::string(bytes.begin(), bytes.end())); }

/// Every object of the read whose owner is in the object map lies after
/// its owner; the number of such pairs.
std::size_t expectOwnersFirst(const DwgDrawing& dwg) {
  const auto& map = dwg.loader()->objectMap();
  std::size_t pairs = 0;
  for (const auto& [handle, offset] : map) {
    const ZaDbStub* stub = dwg.db->getZaDbObjectId(ZaDbHandle(handle), false);
    const ZaDbStub* owner = stub ? stub->owner() : nullptr;
    auto at = owner ? map.find(std::uint64_t(owner->handle())) : map.end();
    if (at == map.end()) continue;
    EXPECT_LT(at->second, offset) << std::hex << "owner " << at->first << " of " << handle;
    ++pairs;
  }
  return pairs;
}

fs::path corpusDwg(const char* name) { return fs::path(ZA_CORPUS_DIR) / "dwg" / name; }

}  // namespace zatest_ZaDwgWriteEntryTest
namespace zatest_ZaDwgWriteEntryTest {

// Null streams, unknown save types and DWG versions no writer makes are
// refused before anything reaches the stream.
TEST(DwgWriteEntry, RefusedArguments) {
  EntryRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLines();
  EXPECT_ZA_ERROR(zadbWriteDrawing(db.get(), nullptr, ZaDb::kDwg, ZaDb::kDHL_1015), eInvalidInput);
  struct Row {
    int type;
    ZaDb::DwgVersion version;
    ZaResult code;
  } rows[] = {{3, ZaDb::kDHL_1015, eInvalidInput},
              {-1, ZaDb::kDHL_1015, eInvalidInput},
              {ZaDb::kDwg, ZaDb::kDHL_1010, eInvalidFileVersion},
              {ZaDb::kDwg, ZaDb::kDHL_1800a, eInvalidFileVersion},
              {ZaDb::kDwg, ZaDb::kDHL_3200a, eInvalidFileVersion},
              {ZaDb::kDwg, ZaDb::kDHL_1500, eInvalidFileVersion}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << " version " << int(r.version));
    ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
    EXPECT_ZA_ERROR(zadbWriteDrawing(db.get(), stream.get(), r.type, r.version), r.code);
    EXPECT_EQ(stream->length(), 0u);
  }
}

// Each save type through the entry: DWG files that read back, the binary
// DXF sentinel whatever the precision, text DXF.
TEST(DwgWriteEntry, EachSaveType) {
  EntryRuntime rt;
  std::vector<ZaDbObjectId> lines;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLines(&lines);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1012, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021,
                                   ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    DwgDrawing back = reread(written(db.get(), ZaDb::kDwg, version));
    ASSERT_NE(back.loader(), nullptr);
    EXPECT_EQ(back.loader()->getDwgVer(nullptr), version);
    EXPECT_FALSE(back.db->getZaDbObjectId(lines.back().getHandle()).isNull());
  }
  const char sentinel[] = "AutoCAD Binary DXF\r\n\x1a";
  for (int precision : {0, 16}) {
    ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
    zadbWriteDrawing(db.get(), stream.get(), ZaDb::kDxb, ZaDb::kDHL_1015, precision);
    Bytes head = bytesOf(stream.get());
    ASSERT_GT(head.size(), 22u);
    EXPECT_EQ(std::memcmp(head.data(), sentinel, 22), 0);
  }
  Bytes text = written(db.get(), ZaDb::kDxf, ZaDb::kDHL_1032);
  EXPECT_NE(std::string(text.begin(), text.end()).find("SECTION"), std::string::npos);
}

// DWG saves of 2004 and later count the proxy classes' instances anew:
// the counts a read gave are reset; earlier versions and DXF leave them.
TEST(DwgWriteEntry, ProxyClassCountsResetFor2004AndLater) {
  EntryRuntime rt;
  ScopedRxClass<ZaProxyClass> proxyClass;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLines();
  ZaSmartPtr<ZaProxyClass> cls = ZaProxyClass::createObject();
  cls->setName(L"ZzCountedThing");
  zaDbAppendClass(db.get(), 500, cls.get());
  struct Row {
    int type;
    ZaDb::DwgVersion version;
    std::uint32_t count;
  } rows[] = {{ZaDb::kDwg, ZaDb::kDHL_1015, 5}, {ZaDb::kDxf, ZaDb::kDHL_1032, 5}, {ZaDb::kDwg, ZaDb::kDHL_1800, 0},
              {ZaDb::kDwg, ZaDb::kDHL_1032, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "type " << r.type << " version " << int(r.version));
    cls->setNumObjects(5);
    written(db.get(), r.type, r.version);
    EXPECT_EQ(cls->numObjects(), r.count);
  }
}

// An object changed in an opening still held stops the save with "Was open
// for write" naming it; no file is made under the target name and the
// drawing notes the failure. Closed, the same save makes the file.
TEST(DwgWriteEntry, ObjectOpenForWriteLeavesNoFile) {
  EntryRuntime rt;
  std::vector<ZaDbObjectId> lines;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLines(&lines);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  const fs::path dir = fs::temp_directory_path() / ("za_write_entry_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int type : {int(ZaDb::kDwg), int(ZaDb::kDxf)}) {
    SCOPED_TRACE(type);
    const fs::path target = dir / (type == ZaDb::kDwg ? "open.dwg" : "open.dxf");
    {
      ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(lines[1].safeOpenObject(ZaDb::kForWrite).get());
      line->setEndPoint({5, 5, 0});
      try {
        zadbWriteDrawingFile(db.get(), ZaString(target.c_str()), type, ZaDb::kDHL_1015);
        ADD_FAILURE() << "saved with an object open for write";
      } catch (const ZaError_WithId& e) {
        EXPECT_EQ(e.code(), eWasOpenForWrite);
        EXPECT_EQ(e.getObjectId(), static_cast<ZaDbStub*>(lines[1]));
      }
      EXPECT_FALSE(fs::exists(target));
      EXPECT_TRUE(impl->lastSaveFailed());
    }
    zadbWriteDrawingFile(db.get(), ZaString(target.c_str()), type, ZaDb::kDHL_1015);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(impl->lastSaveFailed());
    EXPECT_EQ(impl->fileName(), ZaString(target.c_str()));
  }
  // Opened for write but left unchanged, it is written as it stands.
  ZaSmartPtr<ZaDbLine> held = ZaDbLine::cast(lines[0].safeOpenObject(ZaDb::kForWrite).get());
  EXPECT_FALSE(written(db.get(), ZaDb::kDwg, ZaDb::kDHL_1015).empty());
  fs::remove_all(dir);
}

// R14 and later saves count in the aux header, which loads give back; R13
// files have none and leave the count.
TEST(DwgWriteEntry, SaveCounter) {
  EntryRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLines();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  EXPECT_EQ(impl->numberOfSaves(), 0u);
  written(db.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  Bytes second = written(db.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  EXPECT_EQ(impl->numberOfSaves(), 2u);
  EXPECT_EQ(impl->secondSaveCount(), 2u);
  written(db.get(), ZaDb::kDwg, ZaDb::kDHL_1012);
  EXPECT_EQ(impl->numberOfSaves(), 2u);
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  EXPECT_EQ(impl->lastSavedAsVersion(&maint), ZaDb::kDHL_1012);
  DwgDrawing back = reread(second);
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(back.db.get())->numberOfSaves(), 2u);
  // The count follows the drawing read: its next save is one more.
  DwgDrawing third = reread(written(back.db.get(), ZaDb::kDwg, ZaDb::kDHL_1015));
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(third.db.get())->numberOfSaves(), 3u);
  // Paged files count in their aux header section, releases as longs from
  // 2018 on; so do saves of a paged drawing in its own version.
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    const std::uint32_t before = impl->numberOfSaves();
    DwgDrawing paged = reread(written(db.get(), ZaDb::kDwg, version));
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(paged.db.get())->numberOfSaves(), before + 1);
    Bytes own;
    zadwgSaveAs(paged.db.get(), version, own, paged.loader(), 7);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(reread(own).db.get())->numberOfSaves(), before + 2);
  }
}

// The educational stamp travels in the aux header: a drawing that carries
// it is read back carrying it, in R14 to R2000 and paged files, and saves of
// the drawing read keep it; one without it reads back without.
TEST(DwgWriteEntry, EducationalStampReadBack) {
  EntryRuntime rt;
  for (std::uint32_t stamp : {0u, 1u}) {
    ZaSmartPtr<ZaDbDatabase> db = drawingWithLines();
    ZaDbDatabaseImpl::getImpl(db.get())->setEducationalStamp(stamp);
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
      SCOPED_TRACE(testing::Message() << "stamp " << stamp << " version " << int(version));
      DwgDrawing back = reread(written(db.get(), ZaDb::kDwg, version));
      EXPECT_EQ(back.db->isEMR(), stamp != 0);
      Bytes own;
      zadwgSaveAs(back.db.get(), version, own, back.loader(), 7);
      EXPECT_EQ(reread(own).db->isEMR(), stamp != 0);
    }
  }
}

// Records are written owners first (breadth first from the objects without
// an owner), in R13 to R2000 and paged files, made fresh or of the
// drawing's own version; the object map stays in handle order.
TEST(DwgWriteEntry, OwnersWrittenFirst) {
  EntryRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = drawingWithLines();
  // A dictionary owned by one made after it: its handle is the lower.
  std::uint64_t inner = 0, outer = 0;
  {
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbDictionary> first(new ZaDbDictionary(), kZaRxObjAttach);
    ZaSmartPtr<ZaDbDictionary> second(new ZaDbDictionary(), kZaRxObjAttach);
    inner = std::uint64_t(db->addZaDbObject(first.get()).getHandle());
    outer = std::uint64_t(db->addZaDbObject(second.get()).getHandle());
    nod->setAt(L"OUTER", second.get());
    second->setAt(L"INNER", first.get());
  }
  ASSERT_LT(inner, outer);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1012, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    DwgDrawing back = reread(written(db.get(), ZaDb::kDwg, version));
    EXPECT_GT(expectOwnersFirst(back), 10u);
    EXPECT_GT(back.loader()->objectMap().at(inner), back.loader()->objectMap().at(outer));
  }
  std::size_t tried = 0;
  for (const char* name : {"example_2000.dwg", "example_2018.dwg"}) {
    if (!fs::exists(corpusDwg(name))) continue;
    SCOPED_TRACE(name);
    DwgDrawing first(dwgFileBytes(corpusDwg(name)));
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
      Bytes out;
      zadwgSaveAs(first.db.get(), version, out, first.loader(), 7);
      EXPECT_GT(expectOwnersFirst(reread(out)), 50u);
    }
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no corpus DWG in " ZA_CORPUS_DIR;
}

// Records kept as read (stand-ins) reach the save through the controller
// the read through the module leaves with the drawing.
TEST(DwgWriteEntry, ModuleReadKeepsItsController) {
  EntryRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2000.dwg", "example_2018.dwg"}) {
    if (!fs::exists(corpusDwg(name))) continue;
    SCOPED_TRACE(name);
    const std::string bytes = dwgFileBytes(corpusDwg(name));
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    auto* module = static_cast<ZaDbIOModuleImpl*>(zarxCreateModuleObject_For_ZaDbIOModuleImpl(L"KV_DbIO"));
    std::string data = bytes;
    ZaSmartPtr<ZaFlatMemStream> in = ZaFlatMemStream::createNew(data.data(), data.size());
    module->ReadFile(db.get(), in.get(), false, nullptr, ZaString(), false);
    auto* loader = dynamic_cast<ZaDwgFileLoader*>(ZaDbDatabaseImpl::getImpl(db.get())->filerController());
    ASSERT_NE(loader, nullptr);
    const ZaDb::DwgVersion version = loader->getDwgVer(nullptr);
    ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
    module->WriteFile(db.get(), out.get(), ZaDb::kDwg, version, false, 16);
    module->deleteModule();
    DwgDrawing back = reread(bytesOf(out.get()));
    std::size_t kept = 0, keptBack = 0;
    for (const auto& [handle, offset] : loader->objectMap()) {
      ZaDbObjectId a = db->getZaDbObjectId(ZaDbHandle(handle));
      ZaDbObjectId b = back.db->getZaDbObjectId(ZaDbHandle(handle));
      kept += !a.isNull() && dynamic_cast<ZaDbDwgStandIn*>(static_cast<ZaDbStub*>(a)->getObject()) ? 1 : 0;
      keptBack += !b.isNull() && dynamic_cast<ZaDbDwgStandIn*>(static_cast<ZaDbStub*>(b)->getObject()) ? 1 : 0;
    }
    EXPECT_EQ(keptBack, kept);
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no corpus DWG in " ZA_CORPUS_DIR;
}

// A failed save makes the next save of a paged drawing a full one, which
// clears the mark; the one after may be incremental again.
TEST(DwgWriteEntry, FailedSaveForcesFullSave) {
  EntryRuntime rt;
  if (!fs::exists(corpusDwg("example_2018.dwg"))) GTEST_SKIP() << "no example_2018.dwg in " ZA_CORPUS_DIR;
  DwgDrawing first(dwgFileBytes(corpusDwg("example_2018.dwg")));
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(first.db.get());
  Bytes file(first.bytes.begin(), first.bytes.end());
  {
    ZaSmartPtr<ZaDbObject> layers = first.db->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
    ZaDbSystemInternals::getImpl(layers.get())->setModified(true);
    EXPECT_ZA_ERROR(zadwgSavePaged(first.db.get(), *first.loader(), file, 100), eWasOpenForWrite);
  }
  EXPECT_TRUE(impl->lastSaveFailed());
  EXPECT_FALSE(zadwgSavePaged(first.db.get(), *first.loader(), file, 100));
  EXPECT_FALSE(impl->lastSaveFailed());
  Bytes again(first.bytes.begin(), first.bytes.end());
  EXPECT_TRUE(zadwgSavePaged(first.db.get(), *first.loader(), again, 100));
}

// Saves after a save build on the file that save made, not on the pages
// of the file read: the next save is whole, and both the incremental and
// the whole save's files read back with the drawing's layer.
TEST(DwgWriteEntry, SaveAfterSaveIsWhole) {
  EntryRuntime rt;
  if (!fs::exists(corpusDwg("example_2018.dwg"))) GTEST_SKIP() << "no example_2018.dwg in " ZA_CORPUS_DIR;
  for (const int firstPercent : {0, 100}) {
    SCOPED_TRACE(firstPercent);
    DwgDrawing first(dwgFileBytes(corpusDwg("example_2018.dwg")));
    Bytes file(first.bytes.begin(), first.bytes.end());
    EXPECT_EQ(zadwgSavePaged(first.db.get(), *first.loader(), file, firstPercent), firstPercent > 0);
    {
      ZaSmartPtr<ZaDbLayerTable> layers = ZaDbLayerTable::cast(first.db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
      ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
      layer->setName(L"AfterTheSave");
      layers->add(layer.get());
    }
    EXPECT_FALSE(zadwgSavePaged(first.db.get(), *first.loader(), file, 100));
    DwgDrawing back = reread(file);
    ZaSmartPtr<ZaDbLayerTable> layers = ZaDbLayerTable::cast(back.db->getLayerTableId().safeOpenObject().get());
    EXPECT_TRUE(layers->has(L"AfterTheSave"));
  }
}

// A drawing whose recovering read found errors is saved whole, which
// clears the count; the save after may be incremental again.
TEST(DwgWriteEntry, RecoveredErrorsForceFullSave) {
  EntryRuntime rt;
  if (!fs::exists(corpusDwg("example_2018.dwg"))) GTEST_SKIP() << "no example_2018.dwg in " ZA_CORPUS_DIR;
  DwgDrawing first(dwgFileBytes(corpusDwg("example_2018.dwg")));
  EXPECT_EQ(first.loader()->auditErrorCount(), 0);
  first.loader()->setAuditErrorCount(3);
  Bytes file(first.bytes.begin(), first.bytes.end());
  EXPECT_FALSE(zadwgSavePaged(first.db.get(), *first.loader(), file, 100));
  EXPECT_EQ(first.loader()->auditErrorCount(), 0);
  Bytes again(first.bytes.begin(), first.bytes.end());
  EXPECT_TRUE(zadwgSavePaged(first.db.get(), *first.loader(), again, 100));
}

/// The page ids of section `name` of the paged drawing `file`.
std::vector<std::int32_t> sectionPages(const Bytes& file, const char* name) {
  ZaDwgR18FileController container(file);
  container.loadMetadata();
  std::vector<std::int32_t> ids;
  if (const ZaDwgR18FileSection* section = container.findSection(name))
    for (const ZaDwgR18FileSection::Page& page : section->pages) ids.push_back(page.id);
  return ids;
}

// Incremental saves rewrite the object map only when records were added,
// moved or dropped; the header is rewritten every time.
TEST(DwgWriteEntry, IncrementalSaveKeepsUnchangedSections) {
  EntryRuntime rt;
  if (!fs::exists(corpusDwg("example_2018.dwg"))) GTEST_SKIP() << "no example_2018.dwg in " ZA_CORPUS_DIR;
  namespace L = ZaDbFileLiterals;
  DwgDrawing first(dwgFileBytes(corpusDwg("example_2018.dwg")));
  const Bytes read(first.bytes.begin(), first.bytes.end());
  Bytes file = read;
  ASSERT_TRUE(zadwgSavePaged(first.db.get(), *first.loader(), file, 100));
  EXPECT_EQ(sectionPages(file, L::kDwgSectionHandles), sectionPages(read, L::kDwgSectionHandles));
  EXPECT_NE(sectionPages(file, L::kDwgSectionHeader), sectionPages(read, L::kDwgSectionHeader));
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(first.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine({0, 0, 0}, {1, 1, 0}), kZaRxObjAttach);
    space->appendZaDbEntity(line.get());
  }
  Bytes changed = read;
  ASSERT_TRUE(zadwgSavePaged(first.db.get(), *first.loader(), changed, 100));
  EXPECT_NE(sectionPages(changed, L::kDwgSectionHandles), sectionPages(read, L::kDwgSectionHandles));
  // No class joined the drawing: the classes keep their pages.
  EXPECT_EQ(sectionPages(changed, L::kDwgSectionClasses), sectionPages(read, L::kDwgSectionClasses));
  DwgDrawing back(std::string(changed.begin(), changed.end()));
  ASSERT_NE(back.loader(), nullptr);
  EXPECT_EQ(back.loader()->objectMap().size(), first.loader()->objectMap().size() + 1);
  // An object of a class the file lacks: the classes are written again.
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(first.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbHelix> helix = ZaDbHelix::createObject();
    space->appendZaDbEntity(helix.get());
  }
  Bytes withClass = read;
  ASSERT_TRUE(zadwgSavePaged(first.db.get(), *first.loader(), withClass, 100));
  EXPECT_NE(sectionPages(withClass, L::kDwgSectionClasses), sectionPages(read, L::kDwgSectionClasses));
  DwgDrawing again(std::string(withClass.begin(), withClass.end()));
  ASSERT_NE(again.loader(), nullptr);
  EXPECT_EQ(again.loader()->objectMap().size(), first.loader()->objectMap().size() + 2);
}


/// The stand-ins of a read by handle, with their class names.
std::map<std::uint64_t, std::wstring> standInsOf(ZaDbDatabase* db) {
  std::map<std::uint64_t, std::wstring> found;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(stub ? stub->getObject() : nullptr);
    if (standIn && !ZaDbObjectId(stub).isErased())
      found[std::uint64_t(stub->handle())] = standIn->className().c_str();
  }
  return found;
}


// Records kept as read from a DWG file have no form but their own: saves
// of another version or as DXF leave each out, and the host hears of it by
// class and handle; nothing is written in their place.
TEST(DwgWriteEntry, StandInsLeftOutWithWarning) {
  EntryRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2000.dwg", "example_2018.dwg"}) {
    if (!fs::exists(corpusDwg(name))) continue;
    SCOPED_TRACE(name);
    DwgDrawing first(dwgFileBytes(corpusDwg(name)));
    const auto standIns = standInsOf(first.db.get());
    if (standIns.empty()) continue;
    const ZaDb::DwgVersion other = first.loader()->getDwgVer(nullptr) == ZaDb::kDHL_1015 ? ZaDb::kDHL_1032
                                                                                          : ZaDb::kDHL_1015;
    for (int type : {int(ZaDb::kDwg), int(ZaDb::kDxf)}) {
      SCOPED_TRACE(type);
      rt.runtime.services().warnings.clear();
      Bytes out = written(first.db.get(), type, other);
      const std::wstring& heard = rt.runtime.services().warnings;
      const std::string text(out.begin(), out.end());
      for (const auto& [handle, cls] : standIns) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(handle));
        const std::wstring wideHex(hex, hex + std::strlen(hex));
        EXPECT_NE(heard.find(cls + L" " + wideHex), std::wstring::npos) << std::string(cls.begin(), cls.end()) << " " << hex << " in " << std::string(heard.begin(), heard.begin() + std::min<std::size_t>(heard.size(), 600));
        if (type == ZaDb::kDxf) {
          EXPECT_EQ(text.find("\n  5\n" + std::string(hex) + "\n"), std::string::npos) << hex;
        }
      }
    }
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no corpus DWG with stand-ins in " ZA_CORPUS_DIR;
}

/// The drawing read from `bytes` through the I/O module, which leaves its
/// controller with it.
ZaSmartPtr<ZaDbDatabase> readThroughModule(std::string& bytes) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  auto* module = static_cast<ZaDbIOModuleImpl*>(zarxCreateModuleObject_For_ZaDbIOModuleImpl(L"KV_DbIO"));
  ZaSmartPtr<ZaFlatMemStream> in = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  module->ReadFile(db.get(), in.get(), false, nullptr, ZaString(), false);
  module->deleteModule();
  return db;
}

// The gaps a drawing's paged file holds: those its page map lists; none
// for a drawing of another file or made in memory.
TEST(DwgWriteEntry, GapsAmountOfTheFileRead) {
  EntryRuntime rt;
  EXPECT_EQ(getGapsAmount(nullptr), 0u);
  ZaSmartPtr<ZaDbDatabase> made = ZaDbDatabase::createObject();
  made->initialize();
  EXPECT_EQ(getGapsAmount(made.get()), 0u);
  if (!fs::exists(corpusDwg("example_2018.dwg")) || !fs::exists(corpusDwg("example_2000.dwg")))
    GTEST_SKIP() << "no corpus DWG in " ZA_CORPUS_DIR;
  std::string r2000 = dwgFileBytes(corpusDwg("example_2000.dwg"));
  EXPECT_EQ(getGapsAmount(readThroughModule(r2000).get()), 0u);
  // An incremental save turns the pages it replaces into gaps: the object
  // map grows by the line, and its old pages are left free.
  DwgDrawing first(dwgFileBytes(corpusDwg("example_2018.dwg")));
  Bytes file(first.bytes.begin(), first.bytes.end());
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(first.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine({0, 0, 0}, {1, 1, 0}), kZaRxObjAttach);
    space->appendZaDbEntity(line.get());
  }
  ASSERT_TRUE(zadwgSavePaged(first.db.get(), *first.loader(), file, 100));
  ZaDwgR18FileController container(file);
  container.loadMetadata();
  const auto gaps = std::count_if(container.pageList().begin(), container.pageList().end(),
                                  [](const ZaDwgR18PageEntry& e) { return e.id < 0; });
  ASSERT_GT(gaps, 0);
  std::string saved(file.begin(), file.end());
  EXPECT_EQ(getGapsAmount(readThroughModule(saved).get()), std::uint32_t(gaps));
}

}  // namespace zatest_ZaDwgWriteEntryTest
