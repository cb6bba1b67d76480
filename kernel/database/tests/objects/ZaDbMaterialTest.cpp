// Materials: the defaults of a new drawing at their handles and their
// repair, the current material refusing erasure, DWG filing by filer kind
// and version, and the DXF groups written and read.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiVariant.h"
#include "database/object/ZaCmColor.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/annotation/ZaDbScale.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "gi/materials/GiMaterialTraitsTaker.h"

namespace zatest_ZaDbMaterialTest {

// Exercises material objects of a freshly created drawing, through their own setters and getters
// and through filers that keep their data in memory. A test builds a MaterialRuntime first, then
// asks its host for a database, so on leaving the test the drawing's pointers go before the
// classes and the host they depend on. Round trips share one pattern: a source material writes to
// an out filer, the bytes or items are copied to an in filer with the same controller, and another
// material reads them. The controller carries the database and version that steer both sides. The
// last test instead files one material back into itself, with the conversion for older versions
// before and after.
struct MaterialRuntime : CoreRuntime {
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbVisualStyle> visualStyle;
  ScopedRxClass<ZaDbMaterial> material;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ScopedRxClass<ZaGiVariant> variant;
  ScopedRxClass<ZaGiMaterialTexture> texture;
  ScopedRxClass<ZaGiProceduralTexture> procedural;
  ScopedRxClass<ZaGiWoodTexture> wood;
  ScopedRxClass<ZaGiMarbleTexture> marble;
  ScopedRxClass<ZaGiGenericTexture> generic;
  ScopedRxClass<ZaGiImageFileTexture> imageFile;
  // Declared after the class registrations, so the host is built once they are in place and
  // destroyed before they are undone.
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

// The opened object sits in a temporary that lives until the return expression ends, so the raw
// pointer given to cast is still valid when the result takes it over.
ZaSmartPtr<ZaDbMaterial> openMaterial(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  return ZaDbMaterial::cast(id.safeOpenObject(mode, true).get());
}

/// A material in the drawing's material dictionary under `key`.
ZaSmartPtr<ZaDbMaterial> addMaterial(ZaDbDatabase* db, const ZaString& key) {
  // Opened for writing because setAt below changes it. The pointer ends with this function, so
  // callers get the material without the dictionary being held open.
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getMaterialDictionaryId(false).safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbMaterial> material = ZaDbMaterial::createObject();
  // The material joins the database first, with the dictionary as its owner, and is entered under
  // its key afterwards.
  db->addZaDbObject(material.get(), dict->objectId());
  dict->setAt(key, material.get());
  return material;
}

// Gathers group codes from the subclass marker on, the marker included, because the flag is set
// before the code is pushed. Groups ahead of the marker are left out, and a filer without the
// marker gives an empty list.
std::vector<int> codesAfterMarker(const TestDxfFilerBase& f) {
  std::vector<int> codes;
  bool seen = false;
  for (const auto& rb : f.items) {
    // The code is compared first, so the string is asked for on groups of code 100 alone.
    if (rb->restype() == 100 && rb->getString() == ZaString(L"AcDbMaterial")) seen = true;
    if (seen) codes.push_back(rb->restype());
  }
  return codes;
}

}  // namespace zatest_ZaDbMaterialTest
namespace zatest_ZaDbMaterialTest {

// After the visual styles come the material dictionary and "ByLayer",
// "ByBlock", "Global" in grey, then the scale list; CMATERIAL is "ByLayer".
TEST(ZaDbMaterial, NewDrawingDefaults) {
  MaterialRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbSymbolTable> vports = ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject().get());
  // Handles are counted from the *Active viewport record, so the rows fix distances between
  // objects and not absolute values. The visual style dictionary comes next at +1 and the material
  // dictionary at +26, which leaves 24 handles between them.
  const std::uint64_t active = std::uint64_t(vports->getAt(L"*Active").getHandle());
  const std::pair<std::uint64_t, ZaDbObjectId> rows[] = {
      {active + 1, db->getVisualStyleDictionaryId(false)}, {active + 26, db->getMaterialDictionaryId(false)},
      {active + 27, db->byLayerMaterialId()},              {active + 28, db->byBlockMaterialId()},
      {active + 29, db->globalMaterialId()},               {active + 30, db->getScaleListDictionaryId(false)},
  };
  for (const auto& [handle, id] : rows) EXPECT_EQ(std::uint64_t(id.getHandle()), handle);
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getCMATERIAL(), db->byLayerMaterialId());
  ZaSmartPtr<ZaDbMaterial> global = openMaterial(db->globalMaterialId());
  EXPECT_EQ(global->name(), ZaString(L"Global"));
  ZaGiMaterialColor ambient, diffuse;
  ZaGiMaterialMap map;
  global->ambient(ambient);
  global->diffuse(diffuse, map);
  for (const ZaGiMaterialColor& c : {ambient, diffuse}) {
    EXPECT_EQ(c.method(), 0);
    EXPECT_EQ(c.factor(), 1.0);
    EXPECT_EQ(c.color().color(), ZaCmEntityColor(128, 128, 128).color());
  }
  // The current material refuses erasing; another one goes.
  EXPECT_EQ(openMaterial(db->byLayerMaterialId(), ZaDb::kForWrite)->erase(), eCannotBeErasedByCaller);
  EXPECT_EQ(openMaterial(db->globalMaterialId(), ZaDb::kForWrite)->erase(), eOk);
}

// Catches values handed to the wrong trait or left out, placeholder bits
// set for the wrong material, and the Global material's highlight not
// told apart from the others'.
TEST(ZaDbMaterial, AttributesReachTheMaterialTraits) {
  MaterialRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbMaterial> own = addMaterial(db.get(), L"Brick");
  ZaGiMaterialColor red;
  red.setMethod(1);
  red.setFactor(0.5);
  red.setColor(ZaCmEntityColor(200, 10, 10));
  ZaGiMaterialMap map;
  own->setDiffuse(red, map);
  // The numbers differ from one another (gloss 0.7, opacity 0.4, refraction 1.3, translucence 0.2,
  // luminance 3.0), so a number that lands in another trait fails its comparison.
  own->setSpecular(red, map, 0.7);
  own->setOpacity(0.4, map);
  own->setRefraction(1.3, map);
  own->setTranslucence(0.2);
  own->setLuminance(3.0);
  own->setTwoSided(false);
  own->setFinalGather(1);
  const struct {
    const char* name;
    ZaDbObjectId id;
    std::uint32_t flags;
    double highlight;
  } rows[] = {
      {"ByLayer", db->byLayerMaterialId(), 0x40000, 0.96},
      {"ByBlock", db->byBlockMaterialId(), 0x20000, 0.96},
      {"Global", db->globalMaterialId(), 0, -0.1},
      {"own", own->objectId(), 0, 0.96},
  };
  // The last row has kept the id, so the pointer can be dropped here and the material opened again
  // for reading like the other three.
  own = nullptr;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh record for each row, so a highlight left by the row before cannot pass for this
    // one's.
    ZaGiMaterialTraitsData data;
    ZaGiMaterialTraitsTaker taker(data);
    EXPECT_EQ(openMaterial(row.id)->setAttributes(&taker), row.flags);
    EXPECT_EQ(data.specularHighlightingOverride, row.highlight);
  }
  ZaGiMaterialTraitsData data;
  ZaGiMaterialTraitsTaker taker(data);
  // Row 3 is the test's own material. Its traits are taken again because the records filled in the
  // loop are gone.
  openMaterial(rows[3].id)->setAttributes(&taker);
  EXPECT_EQ(data.diffuse, red);
  EXPECT_EQ(data.specular, red);
  EXPECT_EQ(data.gloss, 0.7);
  EXPECT_EQ(data.opacity, 0.4);
  EXPECT_EQ(data.refractionIndex, 1.3);
  EXPECT_EQ(data.translucence, 0.2);
  EXPECT_EQ(data.luminance, 3.0);
  EXPECT_FALSE(data.twoSided);
  EXPECT_EQ(data.finalGather, 1);
  // No setter above touches the channel flags, so 127 is what a new material hands over by itself.
  EXPECT_EQ(data.channelFlags, 127);
}

// Erased defaults are made again, with the constructor's black colours; a
// CMATERIAL naming nothing becomes "ByLayer"; renaming renames the entry.
TEST(ZaDbMaterial, RepairAndRename) {
  MaterialRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId oldBlock = db->byBlockMaterialId();
  // ByBlock can be erased because the current material of a new drawing is ByLayer. The result is
  // not looked at here; the new id below shows that the erase took effect.
  openMaterial(oldBlock, ZaDb::kForWrite)->erase();
  // Asking for the id is what makes the material again; no repair call stands between the erase
  // and this line.
  const ZaDbObjectId newBlock = db->byBlockMaterialId();
  EXPECT_NE(newBlock, oldBlock);
  EXPECT_FALSE(newBlock.isErased());
  ZaGiMaterialColor ambient;
  openMaterial(newBlock)->ambient(ambient);
  EXPECT_EQ(ambient.color().color(), ZaCmEntityColor().color());
  ZaDbDatabaseImpl::getImpl(db.get())->setCMATERIAL(ZaDbObjectId());
  zadbVerifyDefMaterials(db.get());
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getCMATERIAL(), db->byLayerMaterialId());

  ZaSmartPtr<ZaDbMaterial> wood = addMaterial(db.get(), L"Oak");
  EXPECT_EQ(wood->setName(L"Ash"), eOk);
  EXPECT_EQ(wood->name(), ZaString(L"Ash"));
  // The dictionary already has an entry Global, so the rename would collide with it. The refusal
  // comes back as a result code, not as an exception.
  EXPECT_EQ(wood->setName(L"Global"), eInvalidKey);
}

// Copy filers keep V tiling, textures and the advanced block; file filers
// keep U tiling for both and drop the advanced block; AC1018 files stop
// after the refraction map.
TEST(ZaDbMaterial, DwgFilingByFilerAndVersion) {
  MaterialRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbMaterial> source = addMaterial(db.get(), L"Source");
  ZaGiMaterialMap map;
  // U and V differ so that a filer keeping just U can be told apart: V then reads back as 2
  // instead of 3.
  map.mapper().setUTiling(ZaGiMapper::Tiling(2));
  map.mapper().setVTiling(ZaGiMapper::Tiling(3));
  ZaSmartPtr<ZaGiMarbleTexture> marble = ZaGiMarbleTexture::createObject();
  marble->setVeinWidth(0.25);
  map.setTexture(ZaSmartPtr<ZaGiMaterialTexture>(marble.get()));
  ZaGiMaterialColor red;
  red.setMethod(1);
  red.setColor(ZaCmEntityColor(255, 0, 0));
  source->setDiffuse(red, map);
  source->setTranslucence(0.4);
  // Chosen away from 100.0, the value a material reports when the advanced block was not filed, so
  // that losing the block can be seen.
  source->setColorBleedScale(-5.0);
  EXPECT_TRUE(source->hasAdvancedData());
  // Each row holds the filer and what should come back. The copy filer returns all three values as
  // set. The AC1021 file loses V tiling and bleed scale but still carries the translucence of 0.4,
  // while the AC1018 file ends before it, and it reads 0.0.
  const struct {
    ZaDb::FilerType type;
    ZaDb::DwgVersion version;
    int vTiling;
    double translucence, bleed;
  } rows[] = {
      {ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT, 3, 0.4, -5.0},
      {ZaDb::kFileFiler, ZaDb::kDHL_1021, 2, 0.4, 100.0},
      {ZaDb::kFileFiler, ZaDb::kDHL_1800, 2, 0.0, 100.0},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(n);
    TestController ctrl;
    ctrl.db = db.get();
    ctrl.version = row.version;
    TestDwgFiler out, in;
    // Writer and reader must agree on type and controller, because both decide by them which
    // fields the record holds; a mismatch would make the reader take one field for another.
    out.type = in.type = row.type;
    out.ctrl = in.ctrl = &ctrl;
    source->dwgOutFields(&out);
    in.bytes = out.bytes;
    // Each row reads into a new material, under the keys B0, B1 and B2, so values from an earlier
    // row cannot satisfy the checks.
    ZaSmartPtr<ZaDbMaterial> back = addMaterial(db.get(), ZaString(L"B") + ZaString(std::to_wstring(n++).c_str()));
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    // The reader must stop exactly at the end of the record. This catches a trailing field that is
    // written but not read, which the value checks below could miss.
    EXPECT_EQ(in.pos, in.bytes.size());
    ZaGiMaterialColor color;
    ZaGiMaterialMap backMap;
    back->diffuse(color, backMap);
    EXPECT_EQ(color.color().color(), ZaCmEntityColor(255, 0, 0).color());
    EXPECT_EQ(int(backMap.mapper().uTiling()), 2);
    EXPECT_EQ(int(backMap.mapper().vTiling()), row.vTiling);
    const auto* backMarble = dynamic_cast<const ZaGiMarbleTexture*>(backMap.texture());
    // An ASSERT, because the next check dereferences the pointer.
    ASSERT_NE(backMarble, nullptr);
    EXPECT_EQ(backMarble->veinWidth(), 0.25);
    EXPECT_EQ(back->translucence(), row.translucence);
    EXPECT_EQ(back->colorBleedScale(), row.bleed);
  }
}

// A generic texture's definition through a copy filer: undefined elements
// are dropped, integers keep 16 bits.
TEST(ZaDbMaterial, GenericTextureDefinition) {
  MaterialRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbMaterial> source = addMaterial(db.get(), L"Source");
  ZaSmartPtr<ZaGiVariant> table = ZaGiVariant::createObject();
  table->setElem(L"big", *ZaGiVariant::createObject(std::int32_t(70000)));
  // A variant created without a value is an undefined element. Three elements go in and two come
  // out.
  table->setElem(L"none", *ZaGiVariant::createObject());
  table->setElem(L"neg", *ZaGiVariant::createObject(std::int32_t(-5)));
  ZaSmartPtr<ZaGiGenericTexture> generic = ZaGiGenericTexture::createObject();
  generic->setDefinition(*table);
  ZaGiMaterialMap map;
  map.setTexture(ZaSmartPtr<ZaGiMaterialTexture>(generic.get()));
  source->setBump(map);
  // The same definition goes once through DWG bytes and once through DXF groups, and both must
  // give the same result.
  for (bool dwg : {true, false}) {
    SCOPED_TRACE(dwg);
    TestController ctrl;
    ctrl.db = db.get();
    ZaSmartPtr<ZaDbMaterial> back = addMaterial(db.get(), dwg ? L"D" : L"X");
    if (dwg) {
      TestDwgFiler out, in;
      out.type = in.type = ZaDb::kCopyFiler;
      out.ctrl = in.ctrl = &ctrl;
      source->dwgOutFields(&out);
      in.bytes = out.bytes;
      ASSERT_EQ(back->dwgInFields(&in), eOk);
    } else {
      TestDxfFiler out, in;
      out.type = in.type = ZaDb::kCopyFiler;
      out.ctrl = in.ctrl = &ctrl;
      source->dxfOutFields(&out);
      in.items = out.items;
      ASSERT_EQ(back->dxfInFields(&in), eOk);
    }
    ZaGiMaterialMap backMap;
    back->bump(backMap);
    const auto* backGeneric = dynamic_cast<const ZaGiGenericTexture*>(backMap.texture());
    ASSERT_NE(backGeneric, nullptr);
    ZaSmartPtr<ZaGiVariant> definition = backGeneric->definition();
    ASSERT_TRUE(definition);
    ASSERT_EQ(definition->getElemCount(), 2);
    // 70000 does not fit in 16 bits, so 70000 - 65536 = 4464 is left. The -5 below fits and keeps
    // its sign, which shows that the 16 bits are read back as signed.
    EXPECT_EQ(definition->getElem(L"big")->asInt(), 4464);
    EXPECT_EQ(definition->getElem(L"neg")->asInt(), -5);
  }
}

// DXF groups: a new material leaves out its defaults (as real files do,
// diffuse source 1 and channel flags 127 included); tiling, transforms
// and marble texture groups of files are read as they come.
TEST(ZaDbMaterial, DxfGroups) {
  MaterialRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbMaterial> plain = addMaterial(db.get(), L"Plain");
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1021, ZaDb::kDHL_1800}) {
    TestController ctrl;
    ctrl.version = version;
    TestDxfFiler out;
    out.ctrl = &ctrl;
    plain->dxfOutFields(&out);
    // The whole list is compared, so one default written by either version would add a code and
    // fail here.
    EXPECT_EQ(codesAfterMarker(out), std::vector<int>({100, 1}));
  }

  TestController ctrl;
  ctrl.db = db.get();
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(L"AcDbMaterial");
  // One tiling group serves both directions: the 3 is expected below as U and as V.
  in.add(74).setInt16(3);
  // A 4 by 4 matrix takes sixteen values and ten arrive, so the transform is incomplete. The map
  // is expected to keep the identity and not a partly filled matrix.
  for (int i = 0; i < 10; ++i) in.add(43).setDouble(2.0);
  in.add(44).setDouble(0.8);
  // This group brings the texture into being, so it has to come before the groups that fill it in.
  in.add(277).setInt16(1);
  in.add(280).setInt8(1);
  in.add(465).setDouble(0.5);
  // The packed colour is unsigned while the group holds a signed 32-bit integer, hence the cast;
  // the bits stay the same.
  in.add(97).setInt32(std::int32_t(ZaCmEntityColor(0, 0, 255).color()));
  in.add(281).setInt8(0);
  in.add(466).setDouble(0.75);
  in.add(98).setInt32(std::int32_t(ZaCmEntityColor(ZaCmEntityColor::kByLayer).color()));
  // Group 466 occurs twice with different meanings. The first is the factor of the vein colour
  // (0.75), this one is the vein spacing (3.0), so their order decides where each value goes.
  in.add(466).setDouble(3.0);
  in.add(467).setDouble(1.5);
  ZaSmartPtr<ZaDbMaterial> back = addMaterial(db.get(), L"Back");
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  ZaGiMaterialColor color;
  ZaGiMaterialMap map;
  double gloss = 0;
  back->specular(color, map, gloss);
  EXPECT_EQ(gloss, 0.8);
  // Overwrites the colour and map that the specular call filled, so the checks from here on
  // concern the diffuse channel.
  back->diffuse(color, map);
  EXPECT_EQ(int(map.mapper().uTiling()), 3);
  EXPECT_EQ(int(map.mapper().vTiling()), 3);
  EXPECT_TRUE(map.mapper().transform().isEqualTo(ZaGeMatrix3d::kIdentity));
  const auto* marble = dynamic_cast<const ZaGiMarbleTexture*>(map.texture());
  ASSERT_NE(marble, nullptr);
  EXPECT_EQ(marble->stoneColor().factor(), 0.5);
  EXPECT_EQ(marble->stoneColor().color().color(), ZaCmEntityColor(0, 0, 255).color());
  EXPECT_EQ(marble->veinColor().factor(), 0.75);
  EXPECT_EQ(marble->veinSpacing(), 3.0);
  EXPECT_EQ(marble->veinWidth(), 1.5);

  TestDxfFiler early;
  early.ctrl = &ctrl;
  early.add(100).setString(L"AcDbMaterial");
  // A texture value with no group 277 before it finds no texture to go into. The failure leaves
  // dxfInFields as an exception, which thrownCode turns into a code to compare.
  early.add(462).setDouble(1.0);
  ZaSmartPtr<ZaDbMaterial> bad = addMaterial(db.get(), L"Bad");
  EXPECT_EQ(thrownCode([&] { bad->dxfInFields(&early); }), eNullObjectPointer);
}

// Tells whether the extension dictionary has an entry of this name. A material without such a
// dictionary gives false: the null id is not opened, and the empty pointer ends the test before
// getAt.
bool hasRecord(const ZaDbMaterial* material, const wchar_t* name) {
  const ZaDbObjectId dictId = material->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject().get());
  return dict && !dict->getAt(name).isNull();
}

/// A save of `version` and a load of its file record into the same
/// material: decomposition, the file DWG record, composition.
void saveAndLoad(ZaDbDatabase* db, const ZaDbObjectId& id, ZaDb::DwgVersion version,
                 const std::function<void(ZaDbMaterial*)>& afterSave) {
  ZaSmartPtr<ZaDbMaterial> material = openMaterial(id, ZaDb::kForWrite);
  material->convertForSave(version, ZaDb::kDwg);
  // The callback runs after the conversion and before filing, while the records still hang on the
  // material; composeForLoad below takes them away again.
  afterSave(material.get());
  TestController ctrl;
  ctrl.db = db;
  ctrl.version = version;
  TestDwgFiler out, in;
  // It has to be a file filer: a copy filer would keep V tiling and texture in the record itself,
  // and nothing would depend on the extension dictionary.
  out.type = in.type = ZaDb::kFileFiler;
  out.ctrl = in.ctrl = &ctrl;
  material->dwgOutFields(&out);
  in.bytes = out.bytes;
  // ASSERT_EQ needs a function returning void and leaves just this helper, so after a failure here
  // the calling test still goes on with its own checks.
  ASSERT_EQ(material->dwgInFields(&in), eOk);
  // As read from a file: not composed yet.
  static_cast<ZaDbStub*>(id)->setFlag(ZaDbStub::kStubComposed, false);
  material->composeForLoad(ZaDb::kDwg, version, nullptr);
}

// Gives a copy of the bump or the diffuse map. The diffuse getter also fills a colour, which is
// dropped.
ZaGiMaterialMap channelOf(const ZaDbMaterial* material, bool bump) {
  ZaGiMaterialMap map;
  ZaGiMaterialColor color;
  if (bump) material->bump(map);
  else material->diffuse(color, map);
  return map;
}

// What an older file record cannot hold goes through records of the
// extension dictionary and comes back, the records gone: a marble bump
// texture and differing tilings for AC1021, a wood diffuse texture and the
// advanced group for AC1018 (with SAVEROUNDTRIP; without it the texture is
// lost).
TEST(ZaDbMaterial, OlderVersionRecordsRoundTrip) {
  MaterialRuntime rt;
  // The entries in the extension dictionary are xrecords, a class the shared runtime does not
  // register, so this test adds it.
  ScopedRxClass<ZaDbXrecord> xrecord;
  // The record field names the entry expected to carry the texture, or is null where none is
  // looked for. The last two rows differ in the round trip setting alone, so the loss of the wood
  // texture can be put down to it.
  const struct {
    const char* name;
    ZaDb::DwgVersion version;
    bool bump, roundTrip, textureBack;
    const wchar_t* record;
  } rows[] = {
      {"AC1021 bump", ZaDb::kDHL_1021, true, true, true, L"BUMP"},
      {"AC1018 diffuse", ZaDb::kDHL_1800, false, true, true, L"ACAD_XREC_ROUNDTRIP"},
      {"AC1018 diffuse without round trip", ZaDb::kDHL_1800, false, false, false, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
    // The setting belongs to the host, which outlives the rows, so each row sets it anew before
    // its save.
    rt.host.setSAVEROUNDTRIP(row.roundTrip);
    ZaSmartPtr<ZaDbMaterial> material = addMaterial(db.get(), L"M");
    ZaGiMaterialMap map;
    map.setSource(ZaGiMaterialMap::kSourceProcedural);
    map.mapper().setUTiling(ZaGiMapper::Tiling(2));
    map.mapper().setVTiling(ZaGiMapper::Tiling(3));
    ZaSmartPtr<ZaGiMaterialTexture> texture;
    if (row.bump) {
      ZaSmartPtr<ZaGiMarbleTexture> marble = ZaGiMarbleTexture::createObject();
      marble->setVeinWidth(0.25);
      texture = marble.get();
      map.setTexture(texture);
      material->setBump(map);
    } else {
      ZaSmartPtr<ZaGiWoodTexture> wood = ZaGiWoodTexture::createObject();
      wood->setGrainThickness(0.75);
      texture = wood.get();
      map.setTexture(texture);
      material->setDiffuse(ZaGiMaterialColor(), map);
    }
    // Luminance belongs to the advanced data, so 7.0 is the value that has to travel through the
    // ADVMATERIAL record.
    material->setLuminance(7.0);
    const ZaDbObjectId id = material->objectId();
    // saveAndLoad opens the same material for writing by its id, so the pointer held here is given
    // up first.
    material.release();

    saveAndLoad(db.get(), id, row.version, [&](ZaDbMaterial* saved) {
      // After the conversion the map kept for the older version names a file as its source,
      // although the channel was set up as procedural. This is expected in all three rows, with or
      // without the round trip.
      const ZaGiMaterialMap& sync =
          saved->materialImpl()->syncMap(row.bump ? ZaDbMaterialImpl::kBump : ZaDbMaterialImpl::kDiffuse);
      EXPECT_EQ(sync.source(), ZaGiMaterialMap::kSourceFile);
      // A null name skips the check; it does not claim that no texture record was written.
      if (row.record) {
        EXPECT_TRUE(hasRecord(saved, row.record));
      }
      // The tiling and advanced records are expected whatever the round trip setting is; the
      // setting matters for the AC1018 texture.
      EXPECT_TRUE(hasRecord(saved, row.bump ? L"BUMPTILE" : L"DIFFUSETILE"));
      EXPECT_TRUE(hasRecord(saved, L"ADVMATERIAL"));
    });
    ZaSmartPtr<ZaDbMaterial> back = openMaterial(id);
    const ZaGiMaterialMap loaded = channelOf(back.get(), row.bump);
    // The file record alone would give V the U value, 2, as the filing test above shows. Reading 3
    // proves that the tiling record was applied.
    EXPECT_EQ(int(loaded.mapper().vTiling()), 3);
    EXPECT_TRUE(back->hasAdvancedData());
    EXPECT_EQ(back->luminance(), 7.0);
    if (row.textureBack) {
      EXPECT_EQ(loaded.source(), ZaGiMaterialMap::kSourceProcedural);
      if (row.bump) {
        const auto* marble = dynamic_cast<const ZaGiMarbleTexture*>(loaded.texture());
        EXPECT_TRUE(marble && marble->veinWidth() == 0.25);
      } else {
        const auto* wood = dynamic_cast<const ZaGiWoodTexture*>(loaded.texture());
        EXPECT_TRUE(wood && wood->grainThickness() == 0.75);
      }
    } else {
      // With no record to restore the texture from, the channel must at least not claim to be
      // procedural.
      EXPECT_NE(loaded.source(), ZaGiMaterialMap::kSourceProcedural);
    }
    // Composition must clear away the extension dictionary as a whole, not merely its entries, and
    // does so in the row that loses its texture too.
    EXPECT_TRUE(back->extensionDictionary().isNull());
  }
}

}  // namespace zatest_ZaDbMaterialTest
