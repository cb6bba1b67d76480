// The database protocol extension: found on the database class once the
// core module runs, forwarding transactions and reporting header values.
#include <gtest/gtest.h>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "gi/materials/GiMapper.h"
#include "gi/materials/GiMaterialTraitsData.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "database/fonts/ZaDbTextIterator.h"

namespace zatest_ZaDbDatabasePETest {

// Catches an extension missing from the database class, a transaction that
// does not reach the database, or header values read from the wrong field.
TEST(ZaDbDatabasePE, RegisteredAndForwarding) {
  ScopedRxRuntime rt;
  ASSERT_NE(zarxLoadDbCoreModuleInternal(), nullptr);
  {
    // The inner block confines every smart pointer to the drawing and the extension. They are
    // released at its closing brace, before the core module is unloaded below; a pointer declared
    // outside would still hold an object of an unloaded module.
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db.get());
    ASSERT_FALSE(pe.isNull());
    pe->startTransaction(db.get());
    // The count is read from the database itself, not through the extension, so it shows that the
    // forwarded call arrived: 1 after the start, 0 after the abort.
    EXPECT_EQ(db->numActiveTransactions(), 1);
    pe->abortTransaction(db.get());
    EXPECT_EQ(db->numActiveTransactions(), 0);

    // The values are written straight into the header and read back through the extension. Colour
    // 5 and linetype 2 differ, so two swapped fields would show, and the code page number 9999 is
    // reported as 0.
    ZaDbDatabaseImpl* h = ZaDbDatabaseImpl::getImpl(db.get());
    h->setMEASUREMENT(ZaDb::kMetric);
    h->setINSUNITS(ZaDb::kUnitsMeters);
    h->setOBSCUREDCOLOR(5);
    h->setOBSCUREDLTYPE(2);
    h->setDWGCODEPAGE(9999);
    EXPECT_EQ(pe->getMeasurement(db.get()), 1);
    EXPECT_EQ(pe->getUnits(db.get()), 6);
    EXPECT_EQ(pe->getCodePage(db.get()), 0);
    // Starts at 0 so that the 5 expected afterwards can have come from nowhere but the call's
    // output argument.
    std::int16_t color = 0;
    EXPECT_EQ(pe->getObscuredLtype(db.get(), color), 2);
    EXPECT_EQ(color, 5);
    EXPECT_EQ(pe->getVersionGuid(db.get()), h->getVERSIONGUID());
    EXPECT_EQ(pe->getId(db.get()), static_cast<ZaDbStub*>(h->objectId()));
    EXPECT_EQ(pe->getVisualStyleId(db.get(), L"Realistic"), nullptr);
    pe->setMultiThreadedRender(db.get(), true);
    EXPECT_EQ(h->multiThreadedMode(), ZaDb::kMTRendering);
    pe->setMultiThreadedRender(db.get(), false);

    // The extension passes itself as the database, a run-time object of the wrong class. The two
    // getters answer this differently: the fingerprint one throws, while the obscured linetype one
    // quietly returns 0.
    EXPECT_EQ(thrownCode([&] { pe->getFingerPrintGuid(pe.get()); }), eNotThatKindOfClass);
    EXPECT_EQ(pe->getObscuredLtype(pe.get(), color), 0);
  }
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll"));
}

// Members are built from the top down and destroyed in reverse, so the run time comes up first and
// goes down last, around the class registrations. The extension is a plain member that tests call
// directly, without loading the core module. Declare this before any drawing, so that the drawing
// is gone before its classes are.
struct DrawingRuntime {
  zatest_sysvar_support::SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaGiContextForDbDatabase> giContext;
  ScopedRxClass<ZaDbMaterial> material;
  ZaStaticRxObject<ZaDbDatabasePE> pe;
};

// Names the layer before adding it and returns the id the table gives. The table is open for write
// through a local pointer, which is released on return, so callers can open the table again
// straight away.
ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name) {
  auto layers = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(name);
  return layers->add(layer.get());
}

// Collects the names in the order the iterator gives them. The flag must match the iterator's real
// type, because the cast to a dictionary iterator is unchecked. A dictionary's names are read from
// the iterator itself, while a symbol table record carries its own.
std::vector<ZaString> namesOf(ZaRxIteratorPtr it, bool dictionary) {
  std::vector<ZaString> names;
  for (; !it->done(); it->next()) {
    if (dictionary) {
      names.push_back(static_cast<ZaDbDictionaryIterator*>(it.get())->name());
      continue;
    }
    names.push_back(ZaDbSymbolTableRecord::cast(it->object().get())->getName());
  }
  return names;
}

// Catches erased layers listed, a wrapper that stops early, and visual
// styles walked in another order than they were added.
TEST(ZaDbDatabasePE, LayersAndVisualStyles) {
  DrawingRuntime r;
  ZaSmartPtr<ZaDbDatabase> db = r.rt.host.createDatabase(true, ZaDb::kEnglish);
  addLayer(db.get(), L"Walls");
  // The erased layer stands between two living ones. A walk that stopped at it would give "0" and
  // "Walls" and miss "Doors".
  addLayer(db.get(), L"Gone").safeOpenObject(ZaDb::kForWrite)->erase();
  addLayer(db.get(), L"Doors");
  EXPECT_EQ(namesOf(r.pe.layers(db.get()), false), (std::vector<ZaString>{L"0", L"Walls", L"Doors"}));

  auto styles = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  // Added against the alphabet, so a walk sorted by name would put "Alpha" before "Zeta" and
  // differ from the order of adding.
  for (const wchar_t* name : {L"Zeta", L"Alpha"}) {
    ZaSmartPtr<ZaDbXrecord> entry = ZaDbXrecord::createObject();
    db->addZaDbObject(entry.get());
    styles->setAt(name, entry.get());
  }
  // The dictionary may hold entries besides these two, so the expected list is read from its own
  // id-order iterator instead of being spelled out. The last name must still be "Alpha", the later
  // of the two added.
  std::vector<ZaString> added;
  for (auto it = styles->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) added.push_back(it->name());
  // Releases the dictionary, open for write until here, before the extension walks it.
  styles = nullptr;
  ASSERT_GE(added.size(), 2u);
  EXPECT_EQ(added.back(), ZaString(L"Alpha"));
  EXPECT_EQ(namesOf(r.pe.visualStyles(db.get()), true), added);
  EXPECT_EQ(thrownCode([&] { r.pe.layers(&r.pe); }), eNotThatKindOfClass);
}

// Catches a viewport mapped to the wrong layout: a tiled record and a
// floating viewport of a sheet show model space, the overall viewport its
// sheet; other objects have no layout.
TEST(ZaDbDatabasePE, LayoutOfAViewport) {
  DrawingRuntime r;
  ZaSmartPtr<ZaDbDatabase> db = r.rt.host.createDatabase(true, ZaDb::kEnglish);
  db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId model = db->findLayoutNamed(L"Model");
  const ZaDbObjectId sheet = db->findLayoutNamed(L"Layout1");
  auto layout = ZaDbLayout::cast(sheet.safeOpenObject().get());
  const ZaDbObjectId overall = layout->overallVportId();
  // A null id here would turn the sheet check below into a question about no viewport, which is
  // answered with null.
  ASSERT_FALSE(overall.isNull());
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::createObject();
  auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId floating = block->appendZaDbEntity(vp.get());
  // The new viewport and its block were open for write; both are let go before the extension has
  // to look at them.
  vp = nullptr;
  block = nullptr;
  auto vports = ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject().get());
  const ZaDbObjectId record = vports->getActiveViewportId();

  EXPECT_EQ(r.pe.findLayoutIdByViewport(db.get(), record), static_cast<ZaDbStub*>(model));
  EXPECT_EQ(r.pe.findLayoutIdByViewport(db.get(), floating), static_cast<ZaDbStub*>(model));
  EXPECT_EQ(r.pe.findLayoutIdByViewport(db.get(), overall), static_cast<ZaDbStub*>(sheet));
  // A layout's own id is valid but names no viewport, so the answer is null, as it is for the null
  // id.
  EXPECT_EQ(r.pe.findLayoutIdByViewport(db.get(), sheet), nullptr);
  EXPECT_EQ(r.pe.findLayoutIdByViewport(db.get(), nullptr), nullptr);
}

// Keeps the address it is told, so a test sees both whether the goodbye came and for which
// database. The pointer may be compared but not followed, since the drawing is on its way out.
struct RecordingUnloadReactor : ZaDbBaseDatabasePE::DatabaseUnloadReactor {
  const ZaRxObject* told = nullptr;
  void goodbye(const ZaRxObject* database) override { told = database; }
};

// Catches an unload reactor never told, or told after its removal.
TEST(ZaDbDatabasePE, UnloadReactorsHearTheGoodbye) {
  DrawingRuntime r;
  RecordingUnloadReactor kept, removed;
  ZaSmartPtr<ZaDbDatabase> db = r.rt.host.createDatabase(true, ZaDb::kEnglish);
  // Taken while the drawing lives, because the smart pointer is already empty when the addresses
  // are compared.
  const ZaRxObject* address = db.get();
  ZaRxObjectPtr keptReactor = r.pe.addDatabaseUnloadReactor(db.get(), nullptr, &kept);
  ZaRxObjectPtr removedReactor = r.pe.addDatabaseUnloadReactor(db.get(), nullptr, &removed);
  ASSERT_TRUE(keptReactor && removedReactor);
  // Removal goes by the object that adding returned, not by the reactor passed in, and must come
  // before the drawing is released.
  r.pe.removeDatabaseUnloadReactor(db.get(), removedReactor.get());
  // Drops the test's pointer to the drawing, which ends it and sends the goodbye.
  db = nullptr;
  EXPECT_EQ(kept.told, address);
  EXPECT_EQ(removed.told, nullptr);
}

// Catches the "%%" codes left undecoded or their toggles lost on the way
// through the run-time object.
TEST(ZaDbDatabasePE, TextIteratorDecodesCodes) {
  DrawingRuntime r;
  ZaSmartPtr<ZaDbDatabase> db = r.rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaGiTextStyle style;
  const wchar_t* text = L"a%%ub";
  // The length -1 means the whole string, and false asks for the codes to be decoded. The returned
  // object owns the iterator, so it has to outlive the pointer cast from it.
  ZaRxObjectPtr object = r.pe.createTextIterator(db.get(), text, -1, false, &style);
  auto* it = dynamic_cast<ZaBaseTextIterator*>(object.get());
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(it->nextChar(), 'a');
  EXPECT_FALSE(it->currProperties().underlined);
  // The step from 'a' to 'b' swallows "%%u" and switches underlining on. Two characters have then
  // been returned but five consumed, hence the position text + 5.
  EXPECT_EQ(it->nextChar(), 'b');
  EXPECT_TRUE(it->currProperties().underlined);
  EXPECT_EQ(it->currPos(), text + 5);
  EXPECT_EQ(it->nextChar(), 0);

  // With raw reading the percent signs come out as they stand. The length 3 ends the text after
  // "a%%", so the fourth call gives 0 although "ub" follows in memory.
  ZaRxObjectPtr raw = r.pe.createTextIterator(db.get(), text, 3, true, &style);
  auto* rawIt = dynamic_cast<ZaBaseTextIterator*>(raw.get());
  EXPECT_EQ(rawIt->nextChar(), 'a');
  EXPECT_EQ(rawIt->nextChar(), '%');
  EXPECT_EQ(rawIt->nextChar(), '%');
  EXPECT_EQ(rawIt->nextChar(), 0);
}

// The prefix "Material_" is nine characters long, so "Material_12" gives 12. Digits must follow
// it, as std::stoi throws without them.
int materialNumber(const ZaString& name) {
  const std::wstring text(name.c_str());
  EXPECT_EQ(text.rfind(L"Material_", 0), 0u) << text;
  return std::stoi(text.substr(9));
}

// Catches a counter kept per drawing or not stepped by a refused call, the
// traits not reaching the material, and a material left out of the
// dictionary.
TEST(ZaDbDatabasePE, FaceMaterialsNumberedAcrossDrawings) {
  DrawingRuntime r;
  ZaSmartPtr<ZaDbDatabase> first = r.rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaSmartPtr<ZaDbDatabase> second = r.rt.host.createDatabase(true, ZaDb::kEnglish);
  ZaGiMaterialTraitsData traits;
  traits.opacity = 0.25;
  traits.luminance = 7.0;
  ZaGiMapper mapper;
  ZaCmEntityColor color;
  ZaDbStub* ids[2] = {nullptr, nullptr};
  ASSERT_EQ(r.pe.faceConversionHelper(ids[0], first.get(), nullptr, traits, mapper, color), eOk);
  // The refused call sits between the two good ones on purpose: it creates nothing but still uses
  // up a number.
  EXPECT_EQ(r.pe.faceConversionHelper(ids[1], &r.pe, nullptr, traits, mapper, color), eInvalidInput);
  ASSERT_EQ(r.pe.faceConversionHelper(ids[1], second.get(), nullptr, traits, mapper, color), eOk);

  auto made = ZaDbMaterial::cast(ZaDbObjectId(ids[0]).safeOpenObject().get());
  auto next = ZaDbMaterial::cast(ZaDbObjectId(ids[1]).safeOpenObject().get());
  ASSERT_TRUE(made && next);
  // If the first material is number 3, the refused call takes 4 and this one gets 5. A counter
  // kept per drawing would give a difference of 0, and one not stepped by the refusal a difference
  // of 1.
  EXPECT_EQ(materialNumber(next->name()), materialNumber(made->name()) + 2);
  double opacity = 0;
  ZaGiMaterialMap map;
  made->opacity(opacity, map);
  EXPECT_EQ(opacity, 0.25);
  EXPECT_EQ(made->luminance(), 7.0);
  auto dict = ZaDbDictionary::cast(first->getMaterialDictionaryId(false).safeOpenObject().get());
  EXPECT_EQ(static_cast<ZaDbStub*>(dict->getAt(made->name())), ids[0]);
}

}  // namespace zatest_ZaDbDatabasePETest
namespace zatest_ZaDbDatabasePETest {

/// The entities module as far as field evaluation needs it.
class FieldsOnlyModule : public ZaRxModule, public ZaDbEntitiesServices {
 public:
  // Static because the linker creates the module object and the test keeps no pointer to it. It
  // outlives the module, so it has to be cleared before use.
  static inline std::vector<int> contexts;
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  ZaResult evaluateFields(ZaDbDatabase*, int context) override {
    contexts.push_back(context);
    // Context 9 fails so that the test can see the module's own result passed back unchanged.
    return context == 9 ? eInvalidInput : eOk;
  }
};

// Catches field evaluation that does not reach the entities module, a
// missing module not reported as 450, and a plot's evaluation (context 4)
// that does not flush the transacted changes or reports success when
// there were none to flush.
TEST(ZaDbDatabasePE, EvaluateFieldsFlushesBeforeAPlot) {
  DrawingRuntime r;
  ZaSmartPtr<ZaDbDatabase> db = r.rt.host.createDatabase(true, ZaDb::kEnglish);
  // Has to run before the module is loaded on the next line, since it checks the answer given
  // without one.
  EXPECT_EQ(r.pe.evaluateFields(db.get(), 4), ZaResult(450));
  zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<FieldsOnlyModule>::createModule(L"KV_DbEntities.qx"), false);
  FieldsOnlyModule::contexts.clear();
  EXPECT_EQ(r.pe.evaluateFields(db.get(), 1), eOk);
  EXPECT_EQ(r.pe.evaluateFields(db.get(), 9), eInvalidInput);
  // The module itself answers eOk for context 4, but no transaction is open and nothing can be
  // flushed, so the extension reports eNotApplicable.
  EXPECT_EQ(r.pe.evaluateFields(db.get(), 4), eNotApplicable);
  // The layer added inside the open transaction is the change that the next plot evaluation
  // flushes, which turns the result into eOk.
  db->startTransaction();
  addLayer(db.get(), L"Changed");
  EXPECT_EQ(r.pe.evaluateFields(db.get(), 4), eOk);
  db->endTransaction();
  // Both plot calls are listed, so the module is reached even when there turns out to be nothing
  // to flush.
  EXPECT_EQ(FieldsOnlyModule::contexts, (std::vector<int>{1, 9, 4, 4}));
  EXPECT_EQ(thrownCode([&] { r.pe.evaluateFields(&r.pe, 1); }), eNotThatKindOfClass);
  zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx");
}

}  // namespace zatest_ZaDbDatabasePETest
