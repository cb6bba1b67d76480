// The database's own save: the choice between a save into the file's own
// pages and a whole one, the refusals of a save to a path, and the
// services that read a file without loading it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbClassList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaDbFileServices.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/database/ZaDbSecurityParams.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"

namespace zatest_ZaDwgDatabaseSaveTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path corpusDwg(const char* name) { return fs::path(ZA_CORPUS_DIR) / "dwg" / name; }

/// The I/O module's services; the runtime registers the classes.
struct IOServicesOnly : ZaDbIOModuleImpl {
  void initApp() override {}
  void uninitApp() override {}
};

struct SaveRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDbBlockBegin> blockBegin;
  ScopedRxClass<ZaDbBlockEnd> blockEnd;
  SaveRuntime() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<IOServicesOnly>::createModule(L"KV_DbIO.qx"), false);
  }
  ~SaveRuntime() { zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx"); }
};

Bytes bytesOf(ZaStreamBuf* stream) {
  Bytes out(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

ZaSmartPtr<ZaMemoryStream> memoryWith(const std::string& bytes) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  if (!bytes.empty()) stream->putBytes(bytes.data(), std::uint32_t(bytes.size()));
  stream->seek(0, ZaDb::kSeekFromStart);
  return stream;
}

/// A drawing read through its own entry from `bytes`.
ZaSmartPtr<ZaDbDatabase> readDrawing(std::string& bytes) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> in = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  db->readFile(in.get());
  return db;
}

/// True when `saved` holds the first KiB of the first objects page of
/// `read` unchanged (a full save moves it: the preview before it is
/// stored in a page of its own size).
bool keptObjectsPage(const Bytes& saved, const std::string& read) {
  DwgDrawing drawing(read);
  const auto* container = dynamic_cast<const ZaDwgR18FileLoader&>(*drawing.loader()).container();
  const ZaDwgR18FileSection* objects = container->findSection(ZaDbFileLiterals::kDwgSectionObjects);
  if (!objects || objects->pages.empty()) return false;
  const auto page = container->pageIndex().find(objects->pages.front().id);
  if (page == container->pageIndex().end()) return false;
  const std::size_t kFrom = std::size_t(container->pageList()[page->second].offset), kTo = kFrom + 0x400;
  if (saved.size() < kTo || read.size() < kTo) return false;
  return std::equal(saved.begin() + kFrom, saved.begin() + kTo, read.begin() + kFrom,
                    [](std::uint8_t a, char b) { return a == std::uint8_t(b); });
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

/// The text of the error `save` to `path` throws; empty when none.
std::string saveError(ZaDbDatabase* db, const fs::path& path) {
  try {
    db->save(ZaString(path.string().c_str()));
  } catch (const ZaError& e) {
    const ZaString text = e.description();
    return std::string(text.c_str(), text.c_str() + text.getLength());
  }
  return std::string();
}

struct Choice {
  const char* name;
  void (*prepare)(ZaDbDatabase* db, std::string& streamBytes);
  bool incremental;
};

}  // namespace zatest_ZaDwgDatabaseSaveTest

namespace zatest_ZaDwgDatabaseSaveTest {

// A 2018 drawing saved into the very bytes it was read from goes into its
// own pages (the object map keeps them); a protected drawing, one saved as
// another version, a stream too short or holding other bytes is written
// whole. The save's flags are down afterwards.
TEST(DwgDatabaseSave, IncrementalChoice) {
  SaveRuntime rt;
  if (!fs::exists(corpusDwg("example_2018.dwg"))) GTEST_SKIP() << "no example_2018.dwg in " ZA_CORPUS_DIR;
  const std::string read = dwgFileBytes(corpusDwg("example_2018.dwg"));
  const Choice cases[] = {
      {"as read", [](ZaDbDatabase*, std::string&) {}, true},
      {"password bit 1",
       [](ZaDbDatabase* db, std::string&) { ZaDbDatabaseImpl::getImpl(db)->security().nFlags = 0x1; }, false},
      {"signature bit 2",
       [](ZaDbDatabase* db, std::string&) { ZaDbDatabaseImpl::getImpl(db)->security().nFlags = 0x2; }, false},
      {"saved as 2013",
       [](ZaDbDatabase* db, std::string&) {
         ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
         impl->setNumberOfSaves(1);
         impl->setLastSavedAsVersion(ZaDb::kDHL_1027, ZaDb::MaintReleaseVer(0));
       },
       false},
      {"stream of 24 bytes", [](ZaDbDatabase*, std::string& s) { s.resize(24); }, false},
      {"another update time",
       [](ZaDbDatabase* db, std::string&) {
         ZaTimeStamp stamp;
         stamp.setJulianDay(2459000);
         zaDbSetTDUUPDATE(db, ZaDbDate(stamp));
       },
       false},
  };
  for (const Choice& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    std::string bytes = read;
    ZaSmartPtr<ZaDbDatabase> db = readDrawing(bytes);
    std::string target = read;
    c.prepare(db.get(), target);
    ZaSmartPtr<ZaMemoryStream> stream = memoryWith(target);
    db->save(stream.get());
    const Bytes saved = bytesOf(stream.get());
    // A save into the file keeps the objects' pages in place.
    EXPECT_EQ(keptObjectsPage(saved, read), c.incremental);
    EXPECT_FALSE(ZaDbDatabaseImpl::getImpl(db.get())->isIncrementalSaving());
    EXPECT_FALSE(ZaDbDatabaseImpl::getImpl(db.get())->isSavingInProgress());
    std::string again(saved.begin(), saved.end());
    ZaSmartPtr<ZaDbDatabase> back = readDrawing(again);
    EXPECT_FALSE(back->modelSpaceId().isNull());
  }
}

// A drawing read from a 2013 file is written whole as a 2018 file even
// into the bytes it was read from.
TEST(DwgDatabaseSave, OtherVersionSavedWhole) {
  SaveRuntime rt;
  if (!fs::exists(corpusDwg("2013/Arc.dwg"))) GTEST_SKIP() << "no 2013/Arc.dwg in " ZA_CORPUS_DIR;
  std::string bytes = dwgFileBytes(corpusDwg("2013/Arc.dwg"));
  ZaSmartPtr<ZaDbDatabase> db = readDrawing(bytes);
  ASSERT_EQ(db->originalFileVersion(), ZaDb::kDHL_1027);
  ZaSmartPtr<ZaMemoryStream> stream = memoryWith(bytes);
  db->save(stream.get());
  const Bytes saved = bytesOf(stream.get());
  ASSERT_GE(saved.size(), 6u);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 6), "AC1032");
}

// A save to a path refuses, before writing, an empty file, a file that is
// no DWG file and a file other than the drawing's own; the drawing's own
// file is saved into.
TEST(DwgDatabaseSave, PathRefusals) {
  SaveRuntime rt;
  if (!fs::exists(corpusDwg("example_2018.dwg"))) GTEST_SKIP() << "no example_2018.dwg in " ZA_CORPUS_DIR;
  const fs::path dir = fs::temp_directory_path() / ("za_dwg_dbsave_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string dwg = dwgFileBytes(corpusDwg("example_2018.dwg"));
  const fs::path own = dir / "own.dwg";
  writeFile(own, dwg);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  {
    ZaSmartPtr<ZaStreamBuf> in = zarxSystemServices()->createFile(ZaString(own.string().c_str()), Zav::kFileRead,
                                                                  Zav::kShareDenyNo, Zav::kOpenExisting);
    db->readFile(in.get());
  }
  writeFile(dir / "other.dwg", dwg);
  writeFile(dir / "drawing.dxf", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n");
  struct Row {
    const char* file;
    const char* error;
  };
  const Row rows[] = {{"new.dwg", "Can't save incrementally to an empty stream!"},
                      {"drawing.dxf", "Can't save incrementally to a non-dwg stream!"},
                      {"other.dwg", "Can't save incrementally using the specified path!"},
                      {"own.dwg", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    const std::string before = dwgFileBytes(dir / row.file);
    EXPECT_EQ(saveError(db.get(), dir / row.file), row.error);
    if (*row.error) {
      EXPECT_EQ(dwgFileBytes(dir / row.file), before);
    }
  }
  std::string saved = dwgFileBytes(own);
  EXPECT_FALSE(readDrawing(saved)->modelSpaceId().isNull());
  fs::remove_all(dir);
}

// The update time of a file without a load, the class
// records by name and the history file beside the drawing's file.
TEST(DwgDatabaseSave, FileServices) {
  SaveRuntime rt;
  if (!fs::exists(corpusDwg("example_2018.dwg"))) GTEST_SKIP() << "no example_2018.dwg in " ZA_CORPUS_DIR;
  std::string bytes = dwgFileBytes(corpusDwg("example_2018.dwg"));
  ZaSmartPtr<ZaDbDatabase> db = readDrawing(bytes);
  ZaSmartPtr<ZaFlatMemStream> in = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  EXPECT_TRUE(streamTimeIsEqualToDbTime(in.get(), db.get()));
  zaDbSetTDUUPDATE(db.get(), ZaDbDate(ZaDbDate::kInitZero));
  EXPECT_FALSE(streamTimeIsEqualToDbTime(in.get(), db.get()));

  const ZaDbClassList& classes = ZaDbDatabaseImpl::getImpl(db.get())->classList();
  ASSERT_GT(classes.numEntries(), 0u);
  ZaString first;
  for (std::uint32_t i = 0; i < classes.numEntries() && first.isEmpty(); ++i)
    if (ZaRxClass* c = ZaRxClass::cast(classes.getAt(i).get())) first = c->name();
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(getClassByName(db.get(), first).get(), classes.getAt(first).get());
  EXPECT_TRUE(getClassByName(db.get(), L"NoSuchClass").isNull());

  const fs::path dir = fs::temp_directory_path() / ("za_dwg_history_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path drawing = dir / "a.dwg";
  db->setFilename(ZaString(drawing.string().c_str()));
  ZaStaticRxObject<ZaDbHostAppServices> host;
  EXPECT_TRUE(host.getHistoryFile(db.get()).isNull());
  writeFile(dir / "a.dwg.history", "history");
  ZaSmartPtr<ZaStreamBuf> history = host.getHistoryFile(db.get());
  ASSERT_FALSE(history.isNull());
  EXPECT_EQ(history->length(), 7u);
  history.release();
  fs::remove_all(dir);
}

// The preview of a file without a load is the one a load of it reads, for
// each container.
TEST(DwgDatabaseSave, PreviewWithoutLoad) {
  SaveRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"example_2000.dwg", "example_2004.dwg", "example_2007.dwg", "example_2018.dwg"}) {
    if (!fs::exists(corpusDwg(name))) continue;
    SCOPED_TRACE(name);
    std::string bytes = dwgFileBytes(corpusDwg(name));
    DwgDrawing loaded(bytes);
    ASSERT_NE(loaded.loader(), nullptr);
    const ZaThumbnailImage& read = loaded.loader()->previewImage();
    EXPECT_TRUE(read.hasBmp() || read.hasPng() || read.hasWmf());
    ZaSmartPtr<ZaFlatMemStream> in = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaThumbnailImage image;
    zaDbGetPreviewBitmap(in.get(), &image);
    EXPECT_EQ(image.header, read.header);
    EXPECT_EQ(image.bmp, read.bmp);
    EXPECT_EQ(image.wmf, read.wmf);
    EXPECT_EQ(image.png, read.png);
    ++tried;
  }
  if (tried == 0) GTEST_SKIP() << "no corpus DWG in " ZA_CORPUS_DIR;
}

}  // namespace zatest_ZaDwgDatabaseSaveTest
