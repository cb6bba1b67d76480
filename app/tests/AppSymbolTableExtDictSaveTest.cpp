// A symbol table's extension dictionary (the layer table's holds the
// drawing's layer states) survives a DWG save and read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/layerstates/ZaDbLayerStateManager.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppSymbolTableExtDictSaveTest {
namespace fs = std::filesystem;

class ExtDictSaveFixture : public ::testing::Test {
 protected:
  ExtDictSaveFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~ExtDictSaveFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

std::string saved(ZaDbDatabase* db, ZaDb::DwgVersion version, int type) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(65536);
  zadbWriteDrawing(db, stream.get(), type, version);
  std::string bytes(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}
}  // namespace zatest_AppSymbolTableExtDictSaveTest
using namespace zatest_AppSymbolTableExtDictSaveTest;

/// A drawing read from bytes, with the controller that read it (which goes
/// before the drawing).
struct ReadBack {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  explicit ReadBack(std::string& bytes, bool partial = false) {
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaDbReadOptions options;
    options.partial = partial;
    controller = zadbReadDrawing(db.get(), stream.get(), nullptr, ZaString(), options);
  }
};

// Catches a record written back as it was read although it gained an
// extension dictionary: a drawing read from a DWG file (whose reader it
// keeps) gets its first layer state, and the file saved from it has it.
TEST_F(ExtDictSaveFixture, FirstLayerStateOfADrawingReadFromAFile) {
  ZaSmartPtr<ZaDbDatabase> made = services.createDatabase(true, ZaDb::kMetric);
  const std::string first = saved(made.get(), ZaDb::kDHL_1032, ZaDb::kDwg);
  const fs::path path = fs::temp_directory_path() / ("za_first_layer_state_" + std::to_string(getpid()) + ".dwg");
  { std::ofstream(path, std::ios::binary) << first; }
  ZaSmartPtr<ZaDbDatabase> db = services.readFile(ZaString(path.wstring().c_str()));
  ASSERT_EQ(db->getLayerStateManager()->saveLayerState(L"Plan", ZaDbLayerStateManager::kStateOnOff), eOk);
  std::string second = saved(db.get(), ZaDb::kDHL_1032, ZaDb::kDwg);
  db.release();
  fs::remove(path);
  for (bool partial : {false, true}) {
    ReadBack again(second, partial);
    EXPECT_FALSE(again.db->getLayerTableId().safeOpenObject()->extensionDictionary().isNull()) << partial;
    EXPECT_TRUE(again.db->getLayerStateManager()->hasLayerState(L"Plan")) << partial;
  }
}

// Catches a save that drops a symbol table's extension dictionary or the
// layer states in it, in DWG files of each writer and in DXF.
TEST_F(ExtDictSaveFixture, LayerTableKeepsItsExtensionDictionary) {
  const struct {
    ZaDb::DwgVersion version;
    int type;
  } cases[] = {{ZaDb::kDHL_1032, ZaDb::kDwg}, {ZaDb::kDHL_1800, ZaDb::kDwg}, {ZaDb::kDHL_1015, ZaDb::kDwg},
               {ZaDb::kDHL_1032, ZaDb::kDxf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.version) * 10 + c.type);
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    {
      ZaSmartPtr<ZaDbObject> table = db->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
      table->createExtensionDictionary();
      ZaSmartPtr<ZaDbDictionary> ext =
          ZaDbDictionary::cast(table->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
      ZaSmartPtr<ZaDbXrecord> entry(new ZaDbXrecord(), kZaRxObjAttach);
      db->addZaDbObject(entry.get(), ext->objectId());
      ext->setAt(ZaString(L"KEPT"), entry.get());
    }
    ASSERT_EQ(db->getLayerStateManager()->saveLayerState(L"Plan", ZaDbLayerStateManager::kStateOnOff), eOk);
    std::string bytes = saved(db.get(), c.version, c.type);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(again.get(), stream.get(), nullptr);
    ZaSmartPtr<ZaDbObject> table = again->getLayerTableId().safeOpenObject(ZaDb::kForRead);
    ASSERT_FALSE(table->extensionDictionary().isNull());
    ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(table->extensionDictionary().safeOpenObject().get());
    ASSERT_TRUE(ext);
    EXPECT_TRUE(ext->has(ZaString(L"KEPT")));
    EXPECT_TRUE(again->getLayerStateManager()->hasLayerState(L"Plan"));
  }
}

