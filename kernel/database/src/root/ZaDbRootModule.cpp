#include "database/root/ZaDbRootModule.h"

#include "filing/ZaDbClassEntries.h"
#include "runtime/gi/GiGeometry.h"

#include "geometry/basics/ZaGeHeap.h"
#include "database/fonts/ZaDbFontServices.h"
#include "database/fonts/ZaFontMapper.h"
#include "database/fonts/ZaFontTable.h"
#include "database/fonts/ZaShxBigFont.h"
#include "database/fonts/ZaShxFont.h"
#include "database/fonts/ZaTrueTypeEngine.h"
#include "database/fonts/ZaTrueTypeFont.h"

#include <memory>

#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbBasePEs.h"
#include "database/root/ZaDbBaseUnitsFormatter.h"
#include "database/root/ZaDbHyperlink.h"
#include "database/ole/ZaOleItemHandler.h"
#include "database/root/ZaDbUnderlayHost.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaGiDefaultContext.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxBooksMapServices, ZaRxObject)
ZA_DEFINE_STATIC_MODULE_ENTRY(ZaDbRootModuleObject)

ZaRxModule* g_pDbRootModule = nullptr;
ZaArray<ZaRxMemberPtr>* ZaDbRootModuleObject::properties = nullptr;

namespace {
// Releases the member array if it is still there at process exit.
struct PropertiesGuard {
  ~PropertiesGuard() { delete std::exchange(ZaDbRootModuleObject::properties, nullptr); }
} g_propertiesGuard;

using zadb::ClassEntry;
using zadb::entry;

// The classes registered before the font table exists, in order; removal
// runs backwards after the table is gone.
constexpr ClassEntry kFontClasses[] = {
    entry<ZaNqObjectPE>(),
    entry<ZaShxFont>(),
    entry<ZaShxBigFont>(),
    entry<ZaTrueTypeFontBase>(),
    entry<ZaTrueTypeFont>(),
    entry<ZaTrueTypeEngine>(),
    entry<ZaTrueTypeEngineFT>(),
    entry<ZaTrueTypeFontFT>(),
};

// The FreeType engine that the font table asks for TrueType files.
ZaStaticRxObject<ZaTrueTypeEngineFT> g_ttEngine;

// The classes registered once the font table exists; removal runs backwards.
constexpr ClassEntry kRootModuleClasses[] = {
    entry<ZaGiDefaultContext>(),
    entry<ZaDbUndoControllerRecord>(),
    entry<ZaDbUndoController>(),
    entry<ZaDbBaseDatabasePE>(),
    entry<ZaDbBaseHostAppServices>(),
    entry<ZaDbBaseLayerPE>(),
    entry<ZaDbBaseVisualStylePE>(),
    entry<ZaDbBaseMaterialPE>(),
    entry<ZaDbBaseLinetypePE>(),
    entry<ZaDbBaseAnnotationScalePE>(),
    entry<ZaDbBaseLayoutPE>(),
    entry<ZaDbSetBasePlotSettingsPE>(),
    entry<ZaBaseDatabasePEImpl>(),
    entry<ZaBaseLayerPEImpl>(),
    entry<ZaBaseVisualStylePEImpl>(),
    entry<ZaBaseMaterialPEImpl>(),
    entry<ZaBaseLinetypePEImpl>(),
    entry<ZaBaseLayoutPEImpl>(),
    entry<ZaDbBaseGeoDataExportPE>(),
    entry<ZaSetBasePlotSettingsPEImpl>(),
    entry<ZaDbBaseBlockPE>(),
    entry<ZaDbBaseBlockRefPE>(),
    entry<ZaDbBaseSortEntsPE>(),
    entry<ZaDbBaseLongTransactionPE>(),
    entry<ZaDbBaseHatchPE>(),
    entry<ZaDbEntityHyperlinkPE>(),
    entry<ZaDbBaseUnitsFormatter>(),
    entry<ZaDbUnderlayItem>(),
    entry<ZaDbUnderlayFile>(),
    entry<ZaDbUnderlayHostPE>(),
    entry<ZaRxBooksMapServices>(),
    entry<ZaOleItemHandler>(),
    entry<ZaOleItemHandlerBase>(),
    entry<ZaOleItemInitStream>(),
    entry<ZaGiSelfGiDrawablePE>(),
    entry<ZaAbstractViewPE>(),
};

ZaRxModule* loadRootModule() {
  return zarxLoadModuleInternal(L"KV_DbRoot.dll", zarxCreateModuleObject_For_ZaDbRootModuleObject);
}
}  // namespace

void ZaDbRootModuleObject::initApp() {
  g_pDbRootModule = this;
  delete std::exchange(properties, new ZaArray<ZaRxMemberPtr>());
  zadb::registerAll(kFontClasses);
  zarxSysRegistry()->putAt(ZaString(L"TT_FONT_ENGINE"), &g_ttEngine);
  ZaFontTable::init();
  ZaDbFontServices::rxInit();
  zarxSysRegistry()->putAt(L"ZaDbFontServices", ZaDbFontServices::createObject().get());
  zadb::registerAll(kRootModuleClasses);
}

void ZaDbRootModuleObject::uninitApp() {
  if (properties) {
    for (unsigned i = 0; i < properties->size(); ++i) ZaRxMember::deleteMember(properties->getAt(i));
    delete std::exchange(properties, nullptr);
  }
  zadb::unregisterAll(kRootModuleClasses);
  zarxSysRegistry()->remove(L"ZaDbFontServices");
  ZaDbFontServices::rxUninit();
  ZaFontTable::uninit();
  zarxSysRegistry()->remove(ZaString(L"TT_FONT_ENGINE"));
  zadb::unregisterAll(kFontClasses);
  ZaFontMapper::uninit();
  zadbrSubstitutedFontWarnCacheClear();
  zageHeapCleanup();
  g_pDbRootModule = nullptr;
}

void zaDbRootInitialize() {
  if (!g_pDbRootModule) g_pDbRootModule = loadRootModule();
  if (g_pDbRootModule) g_pDbRootModule->addRef();
}

void zaDbRootUninitialize() {
  ZaRxModule* module = g_pDbRootModule;
  if (!module) throw ZaError(eNotInitializedYet);
  module->release();
  if (module->numRefs() != 0) return;
  zarxDynamicLinker()->unloadModule(module->moduleName());
}
