// Runtime start-up and shut-down: the root classes in their fixed order,
// the dynamic linker, the system registry and its dictionaries.
#include "runtime/rx/RxInit.h"

#include <cwchar>

#include "runtime/gi/GiAuxiliaryData.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiTraits.h"
#include "ed/EdCommandStackImpl.h"
#include "runtime/ed/EdUserIO.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxOverrule.h"
#include "runtime/rx/RxProtocolReactor.h"
#include "runtime/gi/GiFill.h"
#include "runtime/gi/GiVisualStyle.h"
#include "runtime/gi/GiMaterialTexture.h"
#include "runtime/gi/GiToneOperatorParameters.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiVariant.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/base/ThreadsCounter.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/text/ZaGdtoa.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/ed/ZaSelectionSet.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/units/ZaUnitsFormatter.h"

// Brings the runtime up in zarxInitialize() and takes it down in zarxUninitialize(). Start-up
// registers the root classes, creates the linker with its system registry, puts the class and
// service dictionaries into that registry and then registers the remaining classes from ordered
// name lists. The names are looked up in a catalogue of registration hooks, and those without a
// row are skipped. The linker's reference count doubles as the count of initialisations, so the
// real shut-down waits for the last one. The other functions reach registry, services and
// dictionaries through the one linker pointer.
ZaString strFONTSERV;

namespace {
// Holds a reference for each zarxInitialize() call not yet undone. Null means that the runtime is
// not initialised, and the accessors below test for that.
ZaRxDynamicLinker* g_pDynamicLinker = nullptr;

/// Registration hooks of one run-time class.
struct ClassHooks {
  // Has to match the spelling in the lists exactly, since findHooks() compares with case.
  const wchar_t* name;
  void (*init)();
  void (*uninit)();
};

// The string is made from the class token itself, so a name cannot drift apart from its hooks:
// ZaFont gives L"ZaFont" with ZaFont::rxInit() and ZaFont::rxUninit(). The lambdas capture nothing
// and therefore convert to plain function pointers.
#define ZA_CLASS_HOOKS(C) {ZA_RX_WIDEN(#C), [] { C::rxInit(); }, [] { C::rxUninit(); }}

// The classes of the start-up lists below that exist in this library.
// The classes of the subsystems still to come (geometry interface, raster
// services, properties) join this
// catalogue as they land; until then the lists skip them.
const ClassHooks kCatalogue[] = {
    ZA_CLASS_HOOKS(ZaRxObject),
    ZA_CLASS_HOOKS(ZaRxClass),
    ZA_CLASS_HOOKS(ZaRxIterator),
    ZA_CLASS_HOOKS(ZaRxDictionaryIterator),
    ZA_CLASS_HOOKS(ZaRxDictionary),
    ZA_CLASS_HOOKS(ZaRxModule),
    ZA_CLASS_HOOKS(ZaRxDLinkerReactor),
    ZA_CLASS_HOOKS(ZaRxDynamicLinker),
    ZA_CLASS_HOOKS(ZaCryptoServices),
    ZA_CLASS_HOOKS(ZaCryptoServicesImpl),
    ZA_CLASS_HOOKS(ZaPointCloudDatabaseReceiver),
    ZA_CLASS_HOOKS(ZaAsyncIOResponseReceiver),
    ZA_CLASS_HOOKS(ZaAsyncIORequestHandler),
    ZA_CLASS_HOOKS(ZaAsyncIOService),
    ZA_CLASS_HOOKS(ZaAsyncIOServiceImpl),
    // Commands, user input and selection sets.
    ZA_CLASS_HOOKS(ZaEdCommandContext),
    ZA_CLASS_HOOKS(ZaEdCommand),
    ZA_CLASS_HOOKS(ZaEdCommandStackReactor),
    ZA_CLASS_HOOKS(GroupHolder),
    ZA_CLASS_HOOKS(ZaEdCommandStack),
    ZA_CLASS_HOOKS(ZaEdUserIO),
    ZA_CLASS_HOOKS(ZaEdBaseUserIO),
    ZA_CLASS_HOOKS(ZaEdInputTracker),
    ZA_CLASS_HOOKS(ZaEdIntegerTracker),
    ZA_CLASS_HOOKS(ZaEdRealTracker),
    ZA_CLASS_HOOKS(ZaEdStringTracker),
    ZA_CLASS_HOOKS(ZaEdPointTracker),
    ZA_CLASS_HOOKS(ZaEdPointDefTracker),
    ZA_CLASS_HOOKS(ZaEdColorTracker),
    ZA_CLASS_HOOKS(ZaSSetTracker),
    ZA_CLASS_HOOKS(ZaSelectionSetIterator),
    ZA_CLASS_HOOKS(ZaSelectionSet),
    ZA_CLASS_HOOKS(ZaDbSelectionMethod),
    ZA_CLASS_HOOKS(ZaDbVisualSelection),
    ZA_CLASS_HOOKS(ZaGsDevice),
    ZA_CLASS_HOOKS(ZaGsView),
    ZA_CLASS_HOOKS(ZaGsModel),
    ZA_CLASS_HOOKS(ZaGsCache),
    ZA_CLASS_HOOKS(ZaGsSimpleParam),
    ZA_CLASS_HOOKS(ZaStreamBuf),
    ZA_CLASS_HOOKS(ZaMemoryStream),
    ZA_CLASS_HOOKS(ZaFlatMemStream),
    ZA_CLASS_HOOKS(ZaFont),
    ZA_CLASS_HOOKS(ZaGsLight),
    ZA_CLASS_HOOKS(ZaGsModule),
    ZA_CLASS_HOOKS(ZaPsPlotStyleServices),
    ZA_CLASS_HOOKS(ZaPsPlotStyleTable),
    ZA_CLASS_HOOKS(ZaPsPlotStyle),
    ZA_CLASS_HOOKS(ZaRxProtocolReactor),
    ZA_CLASS_HOOKS(ZaRxProtocolReactorIterator),
    ZA_CLASS_HOOKS(ZaRxProtocolReactorList),
    ZA_CLASS_HOOKS(ZaRxProtocolReactorListIterator),
    ZA_CLASS_HOOKS(ZaRxProtocolReactorManager),
    ZA_CLASS_HOOKS(ZaRxProtocolReactorManagerFactory),
    ZA_CLASS_HOOKS(ZaRxPdfToRasterServices),
    ZA_CLASS_HOOKS(ZaPdf2ImageConverter),
    ZA_CLASS_HOOKS(ZaRxOverrule),
    ZA_CLASS_HOOKS(ZaRxThreadPoolService),
    ZA_CLASS_HOOKS(ZaRxVariant),
    ZA_CLASS_HOOKS(ZaFontServices),
    ZA_CLASS_HOOKS(ZaUnitsFormatter),
    ZA_CLASS_HOOKS(ZaGiContext),
    ZA_CLASS_HOOKS(ZaGiCommonDraw),
    ZA_CLASS_HOOKS(ZaGiWorldDraw),
    ZA_CLASS_HOOKS(ZaGiViewportDraw),
    ZA_CLASS_HOOKS(ZaGiGeometry),
    ZA_CLASS_HOOKS(ZaGiViewportGeometry),
    ZA_CLASS_HOOKS(ZaGiWorldGeometry),
    ZA_CLASS_HOOKS(ZaGiDrawable),
    ZA_CLASS_HOOKS(ZaGiDrawableSelectPE),
    ZA_CLASS_HOOKS(ZaGiDrawableTraits),
    ZA_CLASS_HOOKS(ZaGiSubEntityTraits),
    ZA_CLASS_HOOKS(ZaGiViewport),
    ZA_CLASS_HOOKS(ZaGiSelfGdiDrawable),
    ZA_CLASS_HOOKS(ZaGiDrawableOverrule),
    ZA_CLASS_HOOKS(ZaGiPointCloudReceiver),
    ZA_CLASS_HOOKS(ZaGiMaterialTraits),
    ZA_CLASS_HOOKS(ZaGiLayerTraits),
    ZA_CLASS_HOOKS(ZaGiLinetypeTraits),
    ZA_CLASS_HOOKS(ZaGiTextStyleTraits),
    ZA_CLASS_HOOKS(ZaGiLightTraits),
    ZA_CLASS_HOOKS(ZaGiViewportTraits),
    ZA_CLASS_HOOKS(ZaGiStandardLightTraits),
    ZA_CLASS_HOOKS(ZaGiPointLightTraits),
    ZA_CLASS_HOOKS(ZaGiSpotLightTraits),
    ZA_CLASS_HOOKS(ZaGiDistantLightTraits),
    ZA_CLASS_HOOKS(ZaGiWebLightTraits),
    ZA_CLASS_HOOKS(ZaGiRenderEnvironmentTraits),
    ZA_CLASS_HOOKS(ZaGiRenderSettingsTraits),
    ZA_CLASS_HOOKS(ZaGiMentalRayRenderSettingsTraits),
    ZA_CLASS_HOOKS(ZaGiRapidRTRenderSettingsTraits),
    ZA_CLASS_HOOKS(ZaGiPrismexRTRenderSettingsTraits),
    ZA_CLASS_HOOKS(ZaGiSolidBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiGradientBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiImageBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiGroundPlaneBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiSkyBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiIBLBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiEnvironmentBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiCustomBackgroundTraits),
    ZA_CLASS_HOOKS(ZaGiLightTraitsVpDep),
    // Geometry-interface values: fills, variants, textures, visual styles,
    // raster images.
    ZA_CLASS_HOOKS(ZaGiFill),
    ZA_CLASS_HOOKS(ZaGiHatchPattern),
    ZA_CLASS_HOOKS(ZaGiFillHatch),
    ZA_CLASS_HOOKS(ZaGiVariant),
    ZA_CLASS_HOOKS(ZaGiMetafile),
    ZA_CLASS_HOOKS(ZaGiRasterImage),
    ZA_CLASS_HOOKS(ZaGiRasterImageParam),
    ZA_CLASS_HOOKS(ZaRasterConvertPE),
    ZA_CLASS_HOOKS(ZaRasterProcessingServices),
    ZA_CLASS_HOOKS(ZaGiLayerOverrides),
    ZA_CLASS_HOOKS(ZaGiAuxiliaryData),
    ZA_CLASS_HOOKS(ZaRxRasterServices),
    ZA_CLASS_HOOKS(ZaGiMaterialTexture),
    ZA_CLASS_HOOKS(ZaGiImageTexture),
    ZA_CLASS_HOOKS(ZaGiImageFileTexture),
    ZA_CLASS_HOOKS(ZaGiRasterImageTexture),
    ZA_CLASS_HOOKS(ZaGiRasterImageFileTexture),
    ZA_CLASS_HOOKS(ZaGiProceduralTexture),
    ZA_CLASS_HOOKS(ZaGiWoodTexture),
    ZA_CLASS_HOOKS(ZaGiMarbleTexture),
    ZA_CLASS_HOOKS(ZaGiGenericTexture),
    ZA_CLASS_HOOKS(ZaGiSceneTexture),
    ZA_CLASS_HOOKS(ZaGiToneOperatorParameters),
    ZA_CLASS_HOOKS(ZaGiPhotographicExposureParameters),
    ZA_CLASS_HOOKS(ZaGiFaceStyle),
    ZA_CLASS_HOOKS(ZaGiEdgeStyle),
    ZA_CLASS_HOOKS(ZaGiDisplayStyle),
    ZA_CLASS_HOOKS(ZaGiVisualStyle),
    ZA_CLASS_HOOKS(ZaGiVisualStyleTraits),
};

// Returns null for a name without a row, which both callers take as a sign to skip it.
const ClassHooks* findHooks(const wchar_t* name) {
  for (const ClassHooks& h : kCatalogue) {
    if (std::wcscmp(h.name, name) == 0) return &h;
  }
  return nullptr;
}

template <std::size_t N>
void registerClasses(const wchar_t* const (&names)[N]) {
  // The order of the list is the order of the init() calls, so a base class belongs before the
  // classes derived from it: newZaRxClass() is given the parent's description.
  for (const wchar_t* name : names) {
    // A misspelled name is passed over without an error, just like a class that has no row yet.
    if (const ClassHooks* h = findHooks(name)) h->init();
  }
}

template <std::size_t N>
void unregisterClasses(const wchar_t* const (&names)[N]) {
  // Uses the same lookup as registerClasses(), so a name skipped at start-up is skipped here too
  // and its uninit() is not called without an init().
  for (const wchar_t* name : names) {
    if (const ClassHooks* h = findHooks(name)) h->uninit();
  }
}

// ----- start-up lists, in registration order -----

const wchar_t* const kRootClasses[] = {L"ZaRxObject",         L"ZaRxClass",  L"ZaRxIterator",
                                       L"ZaRxDictionaryIterator", L"ZaRxDictionary", L"ZaRxModule",
                                       L"ZaRxDLinkerReactor", L"ZaRxDynamicLinker"};
// The second class's description becomes the L"ZaCryptoServices" service entry right after this
// list is registered.
const wchar_t* const kCryptoClasses[] = {L"ZaCryptoServices", L"ZaCryptoServicesImpl"};
// kAsyncClassesDown holds the same five names in reverse, so a change here needs one there.
const wchar_t* const kAsyncClasses[] = {L"ZaPointCloudDatabaseReceiver", L"ZaAsyncIOResponseReceiver",
                                        L"ZaAsyncIORequestHandler", L"ZaAsyncIOService",
                                        L"ZaAsyncIOServiceImpl"};
// ZaEdCommandStack has to be in this list, because the registered command stack is created as soon
// as the list is done.
const wchar_t* const kEditorClasses[] = {
    L"ZaEdCommandContext", L"ZaEdCommand",          L"ZaEdCommandStackReactor", L"GroupHolder",
    L"ZaEdCommandStack",   L"ZaEdUserIO",           L"ZaEdBaseUserIO",          L"ZaEdInputTracker",
    L"ZaEdIntegerTracker", L"ZaEdRealTracker",      L"ZaEdStringTracker",       L"ZaEdPointTracker",
    L"ZaEdPointDefTracker", L"ZaEdColorTracker",    L"ZaSSetTracker"};
// Used for start-up and for shut-down, in this order both times, so an addition needs no entry in
// a separate shut-down list. The three ZaEdLisp names at the end have no catalogue row and are
// skipped.
const wchar_t* const kGraphicsClasses[] = {
    L"ZaGiContext", L"ZaGiMetafile", L"ZaGiRasterImage", L"ZaGiRasterImageParam", L"ZaRasterConvertPE",
    L"ZaRasterProcessingServices", L"ZaGiLayerOverrides", L"ZaGiAuxiliaryData", L"ZaGiCommonDraw",
    L"ZaGiWorldDraw", L"ZaGiViewportDraw", L"ZaGiGeometry", L"ZaGiViewportGeometry", L"ZaGiWorldGeometry",
    L"ZaGiDrawable", L"ZaGiDrawableSelectPE", L"ZaGiDrawableTraits", L"ZaGiSubEntityTraits",
    L"ZaGiMaterialTraits", L"ZaGiLayerTraits", L"ZaGiLinetypeTraits", L"ZaGiTextStyleTraits",
    L"ZaGiLightTraits", L"ZaGiViewportTraits", L"ZaGiVisualStyleTraits", L"ZaGiStandardLightTraits",
    L"ZaGiPointLightTraits", L"ZaGiSpotLightTraits", L"ZaGiDistantLightTraits", L"ZaGiWebLightTraits",
    L"ZaGiRenderEnvironmentTraits", L"ZaGiRenderSettingsTraits", L"ZaGiMentalRayRenderSettingsTraits",
    L"ZaGiRapidRTRenderSettingsTraits", L"ZaGiPrismexRTRenderSettingsTraits", L"ZaGiSolidBackgroundTraits",
    L"ZaGiGradientBackgroundTraits", L"ZaGiImageBackgroundTraits", L"ZaGiGroundPlaneBackgroundTraits",
    L"ZaGiSkyBackgroundTraits", L"ZaGiIBLBackgroundTraits", L"ZaGiEnvironmentBackgroundTraits",
    L"ZaGiCustomBackgroundTraits", L"ZaGiViewport", L"ZaGsDevice", L"ZaGsView", L"ZaGsModel", L"ZaGsCache",
    L"ZaGsSimpleParam", L"ZaGiSelfGdiDrawable", L"ZaStreamBuf", L"ZaMemoryStream", L"ZaFlatMemStream",
    L"ZaFont", L"ZaGiMaterialTexture", L"ZaGiImageTexture", L"ZaGiImageFileTexture",
    L"ZaGiRasterImageTexture", L"ZaGiRasterImageFileTexture", L"ZaGiProceduralTexture", L"ZaGiWoodTexture",
    L"ZaGiMarbleTexture", L"ZaGiVariant", L"ZaGiGenericTexture", L"ZaGiSceneTexture", L"ZaGiFaceStyle",
    L"ZaGiEdgeStyle", L"ZaGiDisplayStyle", L"ZaGiVisualStyle", L"ZaGiToneOperatorParameters",
    L"ZaGiPhotographicExposureParameters", L"ZaGiFill", L"ZaGiHatchPattern", L"ZaGiFillHatch", L"ZaGsLight",
    L"ZaGsModule", L"ZaPsPlotStyleServices", L"ZaPsPlotStyleTable", L"ZaPsPlotStyle",
    L"ZaEdLispEngineReactor", L"ZaEdLispEngine", L"ZaEdLispModule"};
// Also serves both directions in the same order. The protocol reactor manager factory is created
// after this list and removed from the service dictionary before the list is unregistered.
const wchar_t* const kReactorClasses[] = {L"ZaRxProtocolReactor",           L"ZaRxProtocolReactorIterator",
                                          L"ZaRxProtocolReactorList",       L"ZaRxProtocolReactorListIterator",
                                          L"ZaRxProtocolReactorManager", L"ZaRxProtocolReactorManagerFactory"};
// Twelve of these fifteen are unregistered through kLateClassesDown; ZaRxVariant,
// ZaGiLightTraitsVpDep and ZaGiPointCloudReceiver go through kGraphicsExtrasDown. An addition has
// to enter one of those two lists, or its description outlives the shut-down.
const wchar_t* const kLateClasses[] = {
    L"ZaRxRasterServices", L"ZaRxPdfToRasterServices", L"ZaPdf2ImageConverter", L"ZaRxOverrule",
    L"ZaGiDrawableOverrule", L"ZaRxThreadPoolService", L"ZaRxVariant", L"ZaSelectionSetIterator",
    L"ZaSelectionSet", L"ZaFontServices", L"ZaUnitsFormatter", L"ZaGiLightTraitsVpDep",
    L"ZaGiPointCloudReceiver", L"ZaDbSelectionMethod", L"ZaDbVisualSelection"};

// ----- shut-down lists, in unregistration order -----

const wchar_t* const kLateClassesDown[] = {
    L"ZaDbVisualSelection", L"ZaDbSelectionMethod", L"ZaUnitsFormatter", L"ZaFontServices",
    L"ZaSelectionSet", L"ZaSelectionSetIterator", L"ZaGiDrawableOverrule", L"ZaRxOverrule",
    L"ZaRxThreadPoolService", L"ZaRxRasterServices", L"ZaPdf2ImageConverter", L"ZaRxPdfToRasterServices"};
// The same fifteen classes as in kEditorClasses, but with the trackers ahead of ZaEdInputTracker
// and with ZaEdBaseUserIO ahead of ZaEdUserIO, the reverse of their registration.
const wchar_t* const kEditorClassesDown[] = {
    L"ZaEdCommandContext", L"ZaEdCommand",         L"ZaEdCommandStackReactor", L"GroupHolder",
    L"ZaEdCommandStack",   L"ZaSSetTracker",       L"ZaEdIntegerTracker",      L"ZaEdRealTracker",
    L"ZaEdStringTracker",  L"ZaEdPointTracker",    L"ZaEdPointDefTracker",     L"ZaEdColorTracker",
    L"ZaEdInputTracker",   L"ZaEdBaseUserIO",      L"ZaEdUserIO"};
// The graphics classes go in start-up order, with the two late light
// traits among the light traits and the variant after the graphics module.
const wchar_t* const kGraphicsExtrasDown[] = {L"ZaGiLightTraitsVpDep", L"ZaGiPointCloudReceiver",
                                              L"ZaRxVariant"};
// The exact reverse of kAsyncClasses.
const wchar_t* const kAsyncClassesDown[] = {L"ZaAsyncIOServiceImpl", L"ZaAsyncIOService",
                                            L"ZaAsyncIORequestHandler", L"ZaAsyncIOResponseReceiver",
                                            L"ZaPointCloudDatabaseReceiver"};
const wchar_t* const kCryptoClassesDown[] = {L"ZaCryptoServicesImpl", L"ZaCryptoServices"};
// ZaRxDictionaryIterator goes before its base ZaRxIterator, and ZaRxObject goes last, after the
// classes that derive from it.
const wchar_t* const kRootClassesDown[] = {L"ZaRxModule",         L"ZaRxDLinkerReactor", L"ZaRxDynamicLinker",
                                           L"ZaRxDictionary",     L"ZaRxDictionaryIterator", L"ZaRxIterator",
                                           L"ZaRxClass",          L"ZaRxObject"};

// ----- steps -----

void createRegistryDictionaries() {
  // The registry belongs to the linker, so g_pDynamicLinker has to be set before this runs.
  ZaRxDictionary* registry = zarxSysRegistry();
  // Lookup in both dictionaries ignores case, which follows from zarxCreateSyncRxDictionary().
  registry->putAt(L"ClassDictionary", zarxCreateSyncRxDictionary());
  registry->putAt(L"ServiceDictionary", zarxCreateSyncRxDictionary());
  // The registry keeps the reference.
  zarxSetClassDictionaryPointer(zarxClassDictionary());
}

void registerRuntimeClasses() {
  registerClasses(kCryptoClasses);
  // The entry is the class description and not an instance, so the class has to be registered
  // first.
  zarxServiceDictionary()->putAt(L"ZaCryptoServices", ZaCryptoServicesImpl::desc());
  registerClasses(kAsyncClasses);
  registerClasses(kEditorClasses);
  // An instance this time, created after the list that registers its class.
  zarxSysRegistry()->putAt(L"ZARX_REGISTERED_COMMANDS", ZaEdCommandStack::createObject());
  registerClasses(kGraphicsClasses);
  registerClasses(kReactorClasses);
  // The factory object has to wait for kReactorClasses, which registers the class it is built on.
  zarxServiceDictionary()->putAt(
      L"ProtocolReactorManager",
      ZaRxObjectImpl<ZaRxProtocolReactorManagerFactoryImpl, ZaRxProtocolReactorManagerFactory>::createObject());
  registerClasses(kLateClasses);
}

void unregisterRuntimeClasses() {
  unregisterClasses(kLateClassesDown);
  // The service object leaves the dictionary before its classes are unregistered. The command
  // stack and the crypto entry below follow the same rule.
  zarxServiceDictionary()->remove(L"ProtocolReactorManager");
  unregisterClasses(kReactorClasses);
  zarxSysRegistry()->remove(L"ZARX_REGISTERED_COMMANDS");
  unregisterClasses(kEditorClassesDown);
  unregisterClasses(kGraphicsClasses);
  // Completes the late classes that kLateClassesDown leaves out.
  unregisterClasses(kGraphicsExtrasDown);
  unregisterClasses(kAsyncClassesDown);
  zarxServiceDictionary()->remove(L"ZaCryptoServices");
  unregisterClasses(kCryptoClassesDown);
}

void releaseRegistry() {
  // Cleared first, because the removal below may free the dictionary this pointer borrows. With it
  // null, deleteZaRxClass() skips the dictionary when the root classes go.
  zarxSetClassDictionaryPointer(nullptr);
  zarxSysRegistry()->remove(L"ServiceDictionary");
  zarxSysRegistry()->remove(L"ClassDictionary");
  // The global is already null when the release runs, so code reached from the linker's
  // destruction finds no running linker.
  std::exchange(g_pDynamicLinker, nullptr)->release();
}

// Looks a dictionary up in the system registry by key. The result is null without a linker,
// without an entry, or when the entry is not a dictionary.
ZaRxDictionaryPtr registryDictionary(const wchar_t* key) {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry) return ZaRxDictionaryPtr();
  ZaRxObjectPtr entry = registry->getAt(key);
  if (entry.isNull()) return ZaRxDictionaryPtr();
  // queryX() returns a pointer that already carries a reference, so it is attached and not counted
  // again.
  return ZaRxDictionaryPtr(static_cast<ZaRxDictionary*>(entry->queryX(ZaRxDictionary::desc())), kZaRxObjAttach);
}
}  // namespace

bool zarxInitialize(ZaRxSystemServices* services) {
  // A repeated call ignores its services argument and returns false, but it still needs its own
  // zarxUninitialize().
  if (g_pDynamicLinker) {
    g_pDynamicLinker->addRef();
    return false;
  }
  // TODO-INTEGRATION: waits for the reflection library, whose
  // initMemberQueryEngine joins here.
  zaInitCodepageMapper();
  ZaGdImpl::initPow5Values();
  // Makes sure that the root classes are registered without a dictionary, which cannot exist yet
  // because its own class is among them.
  zarxSetClassDictionaryPointer(nullptr);
  strFONTSERV = ZaString(L"ZaDbFontServices");
  // The linker and the dictionaries created next are objects of these classes, so the classes come
  // first.
  registerClasses(kRootClasses);
  // The global takes over the creation reference, which leaves the count at 1, the value that
  // zarxUninitialize() tests for.
  g_pDynamicLinker = zarxCreateDynamicLinker(services).detach();
  createRegistryDictionaries();
  // The class dictionary is in place by now, so classes registered from here on are entered by
  // name.
  registerRuntimeClasses();
  // TODO-INTEGRATION: waits for the reflection library's properties
  // (zarxPropertiesInitialize).
  return true;
}

void zarxUninitialize() {
  if (!g_pDynamicLinker) throw ZaError(eNotInitializedYet);
  // A count of 1 means that this call undoes the last initialisation. After two zarxInitialize()
  // calls the count is 2: the first call here lowers it to 1 and returns, and the second does the
  // shut-down.
  if (g_pDynamicLinker->numRefs() != 1) {
    g_pDynamicLinker->release();
    return;
  }
  ZaRxOverruleInternals::clear();
  // Tested before any runtime class is unregistered. When it throws, the linker and the registry
  // stay in place, so the call can be repeated once the modules named in the message are released.
  if (!g_pDynamicLinker->unloadUnreferenced()) {
    throw ZaError(ZaString(L"Can't unload locked modules\n") + zadiagDumpLockers());
  }
  // TODO-INTEGRATION: waits for the reflection library's properties
  // (zarxPropertiesUninitialize).
  unregisterRuntimeClasses();
  // Comes after unregisterRuntimeClasses(), which still needs the registry and the service
  // dictionary.
  releaseRegistry();
  // Last of the classes, so that the linker and the dictionaries are released while their own
  // descriptions still exist.
  unregisterClasses(kRootClassesDown);
  strFONTSERV = ZaString();
  zaCleanupCodepageMapper();
  zaCleanupThreadsCounter();
  // TODO-INTEGRATION: waits for the reflection library
  // (uninitMemberQueryEngine).
}

// The pointer is lent without a reference, and it is null before start-up and after the final
// shut-down.
ZaRxDynamicLinker* zarxDynamicLinker() { return g_pDynamicLinker; }

ZaRxDictionary* zarxSysRegistry() {
  // The temporary smart pointer ends with this statement; the raw pointer stays valid because the
  // linker keeps its own reference to the registry.
  return g_pDynamicLinker ? g_pDynamicLinker->sysRegistry().get() : nullptr;
}

ZaRxSystemServices* zarxSystemServices() {
  // Valid for as long as the linker lives, which holds a reference to the services.
  return g_pDynamicLinker ? g_pDynamicLinker->sysServices().get() : nullptr;
}

// Looked up in the registry on each call, unlike zarxClassDictionaryPointer(), which returns the
// stored raw pointer.
ZaRxDictionaryPtr zarxClassDictionary() { return registryDictionary(L"ClassDictionary"); }

ZaRxDictionaryPtr zarxServiceDictionary() { return registryDictionary(L"ServiceDictionary"); }

// Creates an object from a class name, whose case does not matter. An unknown name or an
// uninitialised runtime gives a null pointer, while a class without a pseudo-constructor makes
// create() throw eNotApplicable.
ZaRxObjectPtr zarxCreateObject(const ZaString& className) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.isNull()) return ZaRxObjectPtr();
  ZaRxObjectPtr entry = classes->getAt(className);
  if (entry.isNull()) return ZaRxObjectPtr();
  // The dictionary stores plain objects, so an entry that is not a class description is turned
  // into a null result here.
  ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(entry);
  return cls.isNull() ? ZaRxObjectPtr() : cls->create();
}
