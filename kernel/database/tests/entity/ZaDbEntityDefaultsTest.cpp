// Entity properties against a new drawing: the current values of the
// header, default materials, hidden layers, plot style names in both modes,
// the layout group of the bag filer and proxy graphics of custom classes.
#include <gtest/gtest.h>

#include "runtime/rx/RxDynamicLinker.h"
#include "database/filing/ZaDbClassList.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/layout/ZaDbLayout.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

/// An entity class that the DWG class map does not know.
class EntDefaultsCustomEnt : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(EntDefaultsCustomEnt);
};

namespace zatest_ZaDbEntityDefaultsTest {

ZaRxObjectPtr makeCustomEnt() { return ZaRxObjectPtr(new EntDefaultsCustomEnt, kZaRxObjAttach); }

struct DefaultsRuntime : CoreRuntime {
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimStyleTable> dimStyleTable;
  ScopedRxClass<ZaDbVisualStyle> visualStyle;
  ScopedRxClass<ZaDbMaterial> material;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  ScopedRxClass<EntDefaultsCustomEnt> custom;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A layer named `name`; a hidden name ("*...") is given as a file would.
ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  if (name[0] == L'*') layer->recordImpl()->setName(layer.get(), name);
  else layer->setName(name);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  return table->add(layer.get());
}

ZaDbObjectId appendToModel(ZaDbDatabase* db, ZaDbEntity* entity) {
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  return model->appendZaDbEntity(entity);
}

ZaSmartPtr<ZaDbEntity> newEntity() { return ZaSmartPtr<ZaDbEntity>(new ZaDbEntity, kZaRxObjAttach); }

/// Hands out three fixed bytes as the proxy graphics of any entity.
class GraphicsIOModule : public ZaDbIOModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
  void ReadFile(ZaDbDatabase*, ZaStreamBuf*, bool, ZaAuditInfo*, const ZaString&, bool) override {}
  void WriteFile(ZaDbDatabase*, ZaStreamBuf*, int, ZaDb::DwgVersion, bool, int) override {}
  void CreateGrData(const ZaDbEntity*, ZaBinaryData& data, ZaDb::DwgVersion) override {
    data.clear();
    for (std::uint8_t b : {7, 8, 9}) data.append(b);
  }
};
ZaRxModule* makeGraphicsIOModule(const ZaString& name) {
  return ZaRxStaticModule<GraphicsIOModule>::createModule(name);
}

/// The groups of an entity's common DXF data on a filer of `type`.
std::vector<int> entityCodes(ZaDbEntity* entity, ZaDb::DwgVersion version, ZaDb::FilerType type,
                             TestDxfFiler* out = nullptr) {
  TestController ctrl;
  ctrl.db = entity->database();
  ctrl.version = version;
  TestDxfFiler local;
  TestDxfFiler& filer = out ? *out : local;
  filer.ctrl = &ctrl;
  filer.type = type;
  entity->dxfOutFields(&filer);
  filer.ctrl = nullptr;
  return filer.codes();
}

bool hasCode(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace zatest_ZaDbEntityDefaultsTest
using namespace zatest_ZaDbEntityDefaultsTest;

ZA_DEFINE_MEMBERS_EX(EntDefaultsCustomEnt, ZaDbEntity, L"EntDefaultsCustomEnt", makeCustomEnt)

// Catches defaults taken from constants instead of the header's current
// values, and replacing of properties marked as set.
TEST(ZaDbEntityDefaults, TakesHeaderCurrentValues) {
  DefaultsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db.get());
  const ZaDbObjectId walls = addLayer(db.get(), L"Walls");
  h->setCLAYER(walls);
  h->setCECOLOR(ZaCmColor(ZaCmEntityColor::kByACI));
  ZaCmColor green;
  green.setColorIndex(3);
  h->setCECOLOR(green);
  h->setCELTSCALE(2.5);
  h->setCELWEIGHT(ZaDb::kLnWt050);
  h->setCSHADOW(2);
  h->setTHICKNESS(4.0);
  ZaCmTransparency half;
  half.setAlpha(128);
  h->setCETRANSPARENCY(half);
  h->setCMATERIAL(db->globalMaterialId());

  ZaSmartPtr<ZaDbEntity> e = newEntity();
  e->setColorIndex(257);  // none, not marked: the header replaces it
  e->setDatabaseDefaults(db.get());
  EXPECT_EQ(e->layerId(), walls);
  EXPECT_EQ(e->colorIndex(), 3);
  EXPECT_EQ(e->linetypeScale(), 2.5);
  EXPECT_EQ(e->lineWeight(), ZaDb::kLnWt050);
  EXPECT_EQ(e->transparency().alpha(), 128);
  EXPECT_EQ(e->materialId(), db->globalMaterialId());
  EXPECT_EQ(e->material(), ZaString(L"Global"));
  EXPECT_FALSE(e->castShadows());
  EXPECT_TRUE(e->receiveShadows());

  // A marked colour and lineweight stay; the layer id is filled only when null.
  ZaSmartPtr<ZaDbEntity> marked = newEntity();
  marked->setColorIndex(5);
  marked->setLineWeight(ZaDb::kLnWt100);
  marked->setLayer(db->layerIdOf(L"0"));
  marked->setDatabaseDefaults(db.get());
  EXPECT_EQ(marked->colorIndex(), 5);
  EXPECT_EQ(marked->lineWeight(), ZaDb::kLnWt100);
  EXPECT_EQ(marked->layer(), ZaString(L"0"));
  EXPECT_EQ(marked->linetypeScale(), 2.5);
  e = nullptr;
  marked = nullptr;
  db = nullptr;
}

// Catches a null material read as null (or as the wrong default) and name
// lookups that accept unknown materials.
TEST(ZaDbEntityDefaults, MaterialsByFlagsAndName) {
  DefaultsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbEntity> e = newEntity();
  EXPECT_TRUE(e->materialId().isNull());  // no database yet
  appendToModel(db.get(), e.get());
  EXPECT_EQ(e->materialId(), db->byLayerMaterialId());
  EXPECT_EQ(e->material(), ZaString(L"ByLayer"));
  EXPECT_EQ(e->setMaterial(ZaString(L"ByBlock")), eOk);
  EXPECT_EQ(e->materialId(), db->byBlockMaterialId());
  EXPECT_EQ(thrownCode([&] { e->setMaterial(ZaString(L"Oak")); }), eInvalidSymbolTableName);
  EXPECT_EQ(e->materialId(), db->byBlockMaterialId());
  e->setMaterial(ZaDbObjectId());  // flags back to by layer
  EXPECT_EQ(e->materialId(), db->byLayerMaterialId());
  ZaSmartPtr<ZaDbEntity> loose = newEntity();
  EXPECT_EQ(thrownCode([&] { loose->setMaterial(ZaString(L"Global")); }), eNoDatabase);
  e = nullptr;
  db = nullptr;
}

// Catches hidden layers accepted without permission, the current hidden
// layer not guarding a change, and the permission flag ignored.
TEST(ZaDbEntityDefaults, HiddenLayersNeedPermission) {
  DefaultsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId hidden = addLayer(db.get(), L"*Secret");
  const ZaDbObjectId plain = addLayer(db.get(), L"Plain");
  ZaSmartPtr<ZaDbEntity> e = newEntity();
  appendToModel(db.get(), e.get());
  EXPECT_EQ(e->setLayer(hidden), eHiddenLayerNotAllowed);
  EXPECT_EQ(e->layer(), ZaString(L"0"));
  EXPECT_EQ(e->setLayer(ZaString(L"*Secret")), eHiddenLayerNotAllowed);
  EXPECT_EQ(e->setLayer(hidden, true, true), eOk);
  EXPECT_EQ(e->setLayer(plain), eHiddenLayerNotAllowed);  // leaving a hidden layer
  EXPECT_EQ(e->layerId(), hidden);
  EXPECT_EQ(e->setLayer(plain, true, true), eOk);
  EXPECT_EQ(e->setLayer(ZaString(L"Plain")), eOk);
  // The hidden flag is the leading "*": setting it renames the layer, and
  // the layer then needs permission as well.
  {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(plain.openObject(ZaDb::kForWrite).get());
    layer->setIsHidden(true);
    layer->setIsHidden(true);
    EXPECT_EQ(layer->getName(), ZaString(L"*Plain"));
  }
  EXPECT_TRUE(ZaDbLayerTableRecord::isHidden(plain));
  EXPECT_EQ(e->setLayer(ZaString(L"0")), eHiddenLayerNotAllowed);
  {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(plain.openObject(ZaDb::kForWrite).get());
    layer->setIsHidden(false);
    EXPECT_EQ(layer->getName(), ZaString(L"Plain"));
  }
  EXPECT_FALSE(ZaDbLayerTableRecord::isHidden(plain));
  EXPECT_EQ(e->setLayer(ZaString(L"0")), eOk);
  EXPECT_THROW(ZaDbLayerTableRecord::isHidden(ZaDbObjectId()), ZaError);
  e = nullptr;
  db = nullptr;
}

// Catches the colour-dependent names computed wrongly and named plot
// styles accepted in colour-dependent mode.
TEST(ZaDbEntityDefaults, PlotStyleNamesInColorDependentMode) {
  DefaultsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  zaDbSetPSTYLEMODE(db.get(), true);
  const std::pair<short, const wchar_t*> rows[] = {
      {7, L"Color_7"}, {300, L"ByLayer"}, {-5, L"ByLayer"}, {0, L"ByBlock"}, {256, L"ByLayer"}, {255, L"Color_255"}};
  for (const auto& [index, name] : rows) {
    SCOPED_TRACE(index);
    EXPECT_EQ(zadbPlotStyleName(db.get(), ZaDbObjectId(), index), ZaString(name));
  }
  EXPECT_EQ(zadbPlotStyleName(nullptr, ZaDbObjectId(), 7), ZaString());
  ZaSmartPtr<ZaDbEntity> e = newEntity();
  appendToModel(db.get(), e.get());
  e->setColorIndex(4);
  EXPECT_EQ(e->plotStyleName(), ZaString(L"Color_4"));
  EXPECT_EQ(e->setPlotStyleName(ZaString(L"Fine")), ePlotStyleInColorDependentMode);
  EXPECT_EQ(e->setPlotStyleName(ZaDb::kPlotStyleNameByBlock), ePlotStyleInColorDependentMode);
  ZaDbObjectId id;
  EXPECT_EQ(zadbPlotStyleNameId(db.get(), L"Fine", id), ePlotStyleInColorDependentMode);
  e = nullptr;
  db = nullptr;
}

// Catches named plot styles not resolved through the dictionary, case-
// sensitive ByLayer/ByBlock, and a missing entry not made.
TEST(ZaDbEntityDefaults, PlotStyleNamesInNamedMode) {
  DefaultsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  zaDbSetPSTYLEMODE(db.get(), false);
  ZaSmartPtr<ZaDbEntity> e = newEntity();
  appendToModel(db.get(), e.get());
  EXPECT_EQ(e->plotStyleName(), ZaString(L"ByLayer"));
  EXPECT_EQ(e->setPlotStyleName(ZaString(L"byblock")), eOk);
  EXPECT_EQ(e->plotStyleName(), ZaString(L"ByBlock"));
  EXPECT_EQ(e->setPlotStyleName(ZaString(L"Fine")), eOk);
  ZaDbObjectId id;
  EXPECT_EQ(e->getPlotStyleNameId(id), ZaDb::kPlotStyleNameById);
  EXPECT_FALSE(id.isNull());
  EXPECT_EQ(e->plotStyleName(), ZaString(L"Fine"));

  ZaDbObjectId made;
  EXPECT_EQ(zadbPlotStyleNameId(db.get(), L"Coarse", made), eKeyNotFound);
  EXPECT_FALSE(made.isNull());
  ZaDbObjectId again;
  EXPECT_EQ(zadbPlotStyleNameId(db.get(), L"Coarse", again), eOk);
  EXPECT_EQ(again, made);
  EXPECT_EQ(zadbPlotStyleName(db.get(), made, 7), ZaString(L"Coarse"));
  EXPECT_EQ(zadbPlotStyleName(db.get(), ZaDbObjectId(), 7), ZaString(L"Normal"));
  e = nullptr;
  db = nullptr;
}

// Catches a bag filer that leaves out the layout name or gets the space
// flag wrong, and a file filer that writes 410.
TEST(ZaDbEntityDefaults, BagFilerNamesTheLayout) {
  DefaultsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbEntity> e = newEntity();
  appendToModel(db.get(), e.get());
  TestDxfFiler bag;
  std::vector<int> codes = entityCodes(e.get(), ZaDb::kDHL_CURRENT, ZaDb::kBagFiler, &bag);
  auto at = std::find(codes.begin(), codes.end(), 67);
  ASSERT_NE(at, codes.end());
  EXPECT_EQ(bag.items[at - codes.begin()]->getInt16(), 0);
  ASSERT_EQ(*(at + 1), 410);
  EXPECT_EQ(bag.items[at - codes.begin() + 1]->getString(), ZaString(L"Model"));
  EXPECT_FALSE(hasCode(entityCodes(e.get(), ZaDb::kDHL_CURRENT, ZaDb::kFileFiler), 410));
  e = nullptr;
  db = nullptr;
}

// Catches graphics written for built-in classes or for classes the drawing
// does not list, the size group of the wrong version, and a failure when
// the I/O module is absent.
TEST(ZaDbEntityDefaults, ProxyGraphicsOfCustomClasses) {
  DefaultsRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbEntity> custom(new EntDefaultsCustomEnt, kZaRxObjAttach);
  appendToModel(db.get(), custom.get());
  ZaSmartPtr<ZaDbEntity> plain(new ZaDbSequenceEnd, kZaRxObjAttach);  // a class of the DWG class map
  db->addZaDbObject(plain.get(), db->modelSpaceId());  // no block lists a sequence end
  // Without the module nothing is written.
  zaDbAppendClass(db.get(), EntDefaultsCustomEnt::desc(), false);
  EXPECT_FALSE(hasCode(entityCodes(custom.get(), ZaDb::kDHL_CURRENT, ZaDb::kFileFiler), 310));

  ASSERT_NE(zarxLoadModuleInternal(L"KV_DbIO.qx", makeGraphicsIOModule), nullptr);
  TestDxfFiler filer;
  std::vector<int> codes = entityCodes(custom.get(), ZaDb::kDHL_CURRENT, ZaDb::kFileFiler, &filer);
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes[codes.size() - 2], 160);
  EXPECT_EQ(filer.items[codes.size() - 2]->getInt64(), 3);
  EXPECT_EQ(codes.back(), 310);
  EXPECT_EQ(filer.items.back()->getBinaryChunk().length(), 3u);
  codes = entityCodes(custom.get(), ZaDb::kDHL_1800, ZaDb::kFileFiler);
  EXPECT_TRUE(hasCode(codes, 92) && !hasCode(codes, 160));
  EXPECT_FALSE(hasCode(entityCodes(custom.get(), ZaDb::kDHL_CURRENT, ZaDb::kBagFiler), 310));
  EXPECT_FALSE(hasCode(entityCodes(plain.get(), ZaDb::kDHL_CURRENT, ZaDb::kFileFiler), 310));
  zaDbRemoveAllClasses(db.get());
  EXPECT_FALSE(hasCode(entityCodes(custom.get(), ZaDb::kDHL_CURRENT, ZaDb::kFileFiler), 310));
  zarxDynamicLinker()->unloadModule(L"KV_DbIO.qx");
  custom = nullptr;
  plain = nullptr;
  db = nullptr;
}
