// Layer states leaving and entering drawings: a state captured from a
// drawing's layers survives DXF and DWG 2018 saves, is written as a layer
// state exchange file, imported into a new drawing (its layers made there,
// a second import refused by name) and restored there, giving the layer
// properties back. Exchange texts the test writes itself are read too.
#include <string>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_AppLayerStateExchangeTest {

class LayerStateExchange : public ::testing::Test {
 protected:
  LayerStateExchange() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~LayerStateExchange() override { zaUninitialize(); }

  ZaSmartPtr<ZaDbDatabase> newDrawing() { return services.createDatabase(true); }

  /// The drawing saved as `type` 2018 into memory and read back.
  ZaSmartPtr<ZaDbDatabase> savedAndRead(ZaDbDatabase* db, int type) {
    ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(1 << 16);
    db->writeFile(stream.get(), type, ZaDb::kDHL_1032);
    stream->seek(0, ZaDb::kSeekFromStart);
    return services.readFile(stream.get(), false, false, ZaString());
  }

  CVXPdfExport services;
};

ZaSmartPtr<ZaDbLayerTableRecord> layer(ZaDbDatabase* db, const wchar_t* name) {
  const ZaDbObjectId id = ZaDbSymUtil::getLayerId(name, db);
  if (id.isNull()) return ZaSmartPtr<ZaDbLayerTableRecord>();
  return ZaDbLayerTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
}

void addLayer(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbObject> table = db->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbLayerTableRecord> record = ZaDbLayerTableRecord::createObject();
  record->setName(name);
  ZaDbSymbolTable::cast(table.get())->add(record.get());
}

ZaCmColor rgb(int r, int g, int b) {
  ZaCmColor c;
  c.setRGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
  return c;
}

/// Walls: colour 1, off, lineweight 0.25; Doors: true colour 10,20,30,
/// locked; Walls current.
void styleLayers(ZaDbDatabase* db) {
  addLayer(db, L"Walls");
  addLayer(db, L"Doors");
  ZaSmartPtr<ZaDbLayerTableRecord> walls = layer(db, L"Walls"), doors = layer(db, L"Doors");
  walls->setColorIndex(1);
  walls->setIsOff(true);
  walls->setLineWeight(ZaDb::kLnWt025);
  doors->setColor(rgb(10, 20, 30));
  doors->setIsLocked(true);
  db->setCLAYER(walls->objectId());
}

/// Every layer back to plain: colour 7, on, unlocked, default lineweight.
void plainLayers(ZaDbDatabase* db) {
  for (const wchar_t* name : {L"Walls", L"Doors"}) {
    ZaSmartPtr<ZaDbLayerTableRecord> l = layer(db, name);
    l->setColorIndex(7);
    l->setIsOff(false);
    l->setIsLocked(false);
    l->setLineWeight(ZaDb::kLnWtByLwDefault);
  }
  db->setCLAYER(layer(db, L"0")->objectId());
}

void expectStyled(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbLayerTableRecord> walls = layer(db, L"Walls"), doors = layer(db, L"Doors");
  ASSERT_TRUE(walls && doors);
  EXPECT_EQ(walls->colorIndex(), 1);
  EXPECT_TRUE(walls->isOff());
  EXPECT_EQ(walls->lineWeight(), ZaDb::kLnWt025);
  EXPECT_EQ(doors->color(), rgb(10, 20, 30));
  EXPECT_TRUE(doors->isLocked());
  EXPECT_EQ(db->getCLAYER(), walls->objectId());
}

void capture(ZaDbDatabase* db, const wchar_t* name) {
  LayerStateData taken;
  taken.from(db, -1, L"plan view", nullptr);
  ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, true);
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), db);
  ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
  taken.dxfOut(filer);
  filer->push();
}

void restore(ZaDbDatabase* db, const wchar_t* name) {
  LayerStateData stored;
  {
    ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, false);
    ASSERT_TRUE(xrec);
    ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), db);
    ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
    stored.dxfIn(filer);
  }
  stored.to(db, -1, nullptr, 0);
}

std::string text(ZaMemoryStream* stream) {
  std::string out(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  stream->seek(0, ZaDb::kSeekFromStart);
  return out;
}

ZaSmartPtr<ZaMemoryStream> streamOf(const std::string& bytes) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  if (!bytes.empty()) stream->putBytes(bytes.data(), std::uint32_t(bytes.size()));
  stream->seek(0, ZaDb::kSeekFromStart);
  return stream;
}

}  // namespace zatest_AppLayerStateExchangeTest
namespace zatest_AppLayerStateExchangeTest {

// Captured, saved in DWG and DXF, restored after the layers changed.
TEST_F(LayerStateExchange, CaptureSaveAndRestore) {
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  styleLayers(db.get());
  capture(db.get(), L"Plan");
  for (int type : {0, 1}) {
    SCOPED_TRACE(type == 0 ? "DWG" : "DXF");
    ZaSmartPtr<ZaDbDatabase> back = savedAndRead(db.get(), type);
    ASSERT_TRUE(back);
    ASSERT_TRUE(ZaDbLayerState::has(back.get(), L"plan"));
    EXPECT_EQ(ZaDbLayerState::description(back.get(), L"Plan"), ZaString(L"plan view"));
    plainLayers(back.get());
    restore(back.get(), L"Plan");
    expectStyled(back.get());
  }
}

// Exported under the name as given; imported into a new drawing that lacks
// the layers, then restored; a second import, in any letter case, is
// refused and changes nothing.
TEST_F(LayerStateExchange, ExportImportRestore) {
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  styleLayers(db.get());
  capture(db.get(), L"Plan");
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  ZaDbLayerState::exportData(db.get(), L"PLAN", stream.get());
  const std::string las = text(stream.get());
  EXPECT_EQ(las.rfind("  0\r\nLAYERSTATEDICTIONARY\r\n  0\r\nLAYERSTATE\r\n  1\r\nPLAN\r\n", 0), 0u) << las;
  // The true colour word with its method byte 0xC2 on top, signed.
  EXPECT_NE(las.find(" 92\r\n-1039526882\r\n"), std::string::npos) << las;

  ZaSmartPtr<ZaDbDatabase> other = newDrawing();
  ZaString name;
  EXPECT_EQ(ZaDbLayerState::importData(other.get(), stream.get(), &name), ZaDbLayerState::kImportDone);
  EXPECT_EQ(name, ZaString(L"PLAN"));
  ASSERT_TRUE(layer(other.get(), L"Doors"));
  EXPECT_EQ(layer(other.get(), L"Doors")->colorIndex(), 7);
  EXPECT_EQ(ZaDbLayerState::mask(other.get(), L"plan"), -1);
  EXPECT_EQ(ZaDbLayerState::description(other.get(), L"plan"), ZaString(L"plan view"));
  restore(other.get(), L"PLAN");
  expectStyled(other.get());

  plainLayers(other.get());
  for (const std::string& again : {las, std::string(las).replace(las.find("PLAN"), 4, "plan")}) {
    ZaSmartPtr<ZaMemoryStream> s = streamOf(again);
    EXPECT_EQ(ZaDbLayerState::importData(other.get(), s.get()), ZaDbLayerState::kImportNameExists);
  }
  EXPECT_EQ(layer(other.get(), L"Walls")->colorIndex(), 7);
  // The manager tells the two outcomes apart by nothing but the code.
  ZaSmartPtr<ZaMemoryStream> third = streamOf(las);
  EXPECT_EQ(other->getLayerStateManager()->importLayerState(third.get()), eOk);
  EXPECT_EQ(other->getLayerStateManager()->exportLayerState(L"Elevation", stream.get()), eInvalidKey);
  EXPECT_ZA_ERROR(ZaDbLayerState::exportData(other.get(), L"Elevation", stream.get()), eInvalidKey);
}

// Exchange texts written here: a state naming a layer the drawing lacks
// adds it; texts that do not open with the two markers in their order, or
// end before the name, are refused and leave the drawing without states.
TEST_F(LayerStateExchange, ImportWrittenTexts) {
  const std::string head = "  0\r\nLAYERSTATEDICTIONARY\r\n  0\r\nLAYERSTATE\r\n  1\r\nRoofs\r\n";
  const std::string body =
      " 91\r\n       -1\r\n301\r\nroof layers\r\n290\r\n     0\r\n302\r\nRoof\r\n"
      "  8\r\nRoof\r\n 90\r\n        1\r\n 62\r\n     3\r\n370\r\n    50\r\n  6\r\nContinuous\r\n  2\r\nNormal\r\n"
      "440\r\n        0\r\n";
  {
    ZaSmartPtr<ZaDbDatabase> db = newDrawing();
    ZaSmartPtr<ZaMemoryStream> s = streamOf(head + body);
    ZaString name;
    ZaDbLayerState::ImportResult result = ZaDbLayerState::kImportNameExists;
    EXPECT_EQ(importLayerState(db.get(), s.get(), name, result), eOk);
    EXPECT_EQ(result, ZaDbLayerState::kImportDone);
    EXPECT_EQ(name, ZaString(L"Roofs"));
    restore(db.get(), L"Roofs");
    ZaSmartPtr<ZaDbLayerTableRecord> roof = layer(db.get(), L"Roof");
    ASSERT_TRUE(roof);
    EXPECT_EQ(roof->colorIndex(), 3);
    EXPECT_TRUE(roof->isOff());
    EXPECT_EQ(roof->lineWeight(), ZaDb::kLnWt050);
    EXPECT_EQ(db->getCLAYER(), roof->objectId());
  }
  const std::string refused[] = {
      "",
      "  0\r\nLAYERSTATE\r\n  0\r\nLAYERSTATEDICTIONARY\r\n  1\r\nRoofs\r\n" + body,
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n",
      "  0\r\nLAYERSTATEDICTIONARY\r\n",
  };
  for (const std::string& bytes : refused) {
    SCOPED_TRACE(bytes);
    ZaSmartPtr<ZaDbDatabase> db = newDrawing();
    ZaSmartPtr<ZaMemoryStream> s = streamOf(bytes);
    ZaString name;
    ZaDbLayerState::ImportResult result = ZaDbLayerState::kImportDone;
    EXPECT_EQ(importLayerState(db.get(), s.get(), name, result), eInvalidGroupCode);
    EXPECT_TRUE(ZaDbLayerState::dictionaryId(db.get(), false).isNull());
    EXPECT_ZA_ERROR(ZaDbLayerState::importData(db.get(), s.get()), eInvalidGroupCode);
  }
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  ZaSmartPtr<ZaMemoryStream> cut = streamOf("  0\r\nLAYERSTATEDICTIONARY\r\n  0\r\nLAYERSTATE\r\n");
  EXPECT_ZA_ERROR(ZaDbLayerState::importData(db.get(), cut.get()), eEndOfFile);
  EXPECT_TRUE(ZaDbLayerState::dictionaryId(db.get(), false).isNull());
}

}  // namespace zatest_AppLayerStateExchangeTest
