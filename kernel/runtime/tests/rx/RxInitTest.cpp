/*
 * Exercises the runtime's life cycle through real start-ups and shut-downs. Tests on the RxInit
 * fixture start the runtime themselves with the fixture's services object, then look at what
 * start-up left in the class and service dictionaries or at how shut-down ends. One of them holds
 * a module loaded through a static map, so that shut-down is refused and can be tried again.
 * TearDown winds down whatever a test left running, so that each test begins with the runtime
 * down. The two plain tests at the end need no runtime: they check rectangle rounding in
 * ZaGsDevice and the default plot style record.
 */
#include "runtime/rx/RxInit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxOverrule.h"
#include "runtime/rx/RxProtocolReactor.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"

namespace zatest_RxInitTest {

namespace rxinit_test {
// Both hooks are empty because the module itself does nothing to stay loaded; the smart pointer
// held by the test is what locks it.
class LockedModule : public ZaRxModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
};
// Defines zarxCreateModuleObject_For_LockedModule, which the map below refers to, so it has to
// come first.
ZA_DEFINE_STATIC_MODULE_ENTRY(LockedModule)
const STATIC_MODULE_DESC kMap[] = {{L"ModelerGeometry", zarxCreateModuleObject_For_LockedModule}, {nullptr, nullptr}};

// The registration order of start-up, steps 8 to 14, as the runtime's
// design lists it (root classes come before the class dictionary), by
// registered name: the drawable base registers as "RaVaDizavivu".
const wchar_t* const kStartUpOrder[] = {
    L"ZaCryptoServices", L"ZaCryptoServicesImpl", L"ZaPointCloudDatabaseReceiver", L"ZaAsyncIOResponseReceiver",
    L"ZaAsyncIORequestHandler", L"ZaAsyncIOService", L"ZaAsyncIOServiceImpl", L"ZaEdCommandContext",
    L"ZaEdCommand", L"ZaEdCommandStackReactor", L"GroupHolder", L"ZaEdCommandStack", L"ZaEdUserIO",
    L"ZaEdBaseUserIO", L"ZaEdInputTracker", L"ZaEdIntegerTracker", L"ZaEdRealTracker", L"ZaEdStringTracker",
    L"ZaEdPointTracker", L"ZaEdPointDefTracker", L"ZaEdColorTracker", L"ZaSSetTracker", L"ZaGiContext",
    L"ZaGiMetafile", L"ZaGiRasterImage", L"ZaGiRasterImageParam", L"ZaRasterConvertPE",
    L"ZaRasterProcessingServices", L"ZaGiLayerOverrides", L"ZaGiAuxiliaryData", L"ZaGiCommonDraw",
    L"ZaGiWorldDraw", L"ZaGiViewportDraw", L"ZaGiGeometry", L"ZaGiViewportGeometry", L"ZaGiWorldGeometry",
    L"RaVaDizavivu", L"ZaGiDrawableSelectPE", L"ZaGiDrawableTraits", L"ZaGiSubEntityTraits",
    L"ZaGiMaterialTraits", L"ZaGiLayerTraits", L"ZaGiLinetypeTraits", L"ZaGiTextStyleTraits", L"ZaGiLightTraits",
    L"ZaGiViewportTraits", L"ZaGiVisualStyleTraits", L"ZaGiStandardLightTraits", L"ZaGiPointLightTraits",
    L"ZaGiSpotLightTraits", L"ZaGiDistantLightTraits", L"ZaGiWebLightTraits", L"ZaGiRenderEnvironmentTraits",
    L"ZaGiRenderSettingsTraits", L"ZaGiMentalRayRenderSettingsTraits", L"ZaGiRapidRTRenderSettingsTraits",
    L"ZaGiPrismexRTRenderSettingsTraits", L"ZaGiSolidBackgroundTraits", L"ZaGiGradientBackgroundTraits",
    L"ZaGiImageBackgroundTraits", L"ZaGiGroundPlaneBackgroundTraits", L"ZaGiSkyBackgroundTraits",
    L"ZaGiIBLBackgroundTraits", L"ZaGiEnvironmentBackgroundTraits", L"ZaGiCustomBackgroundTraits",
    L"ZaGiViewport", L"ZaGsDevice", L"ZaGsView", L"ZaGsModel", L"ZaGsCache", L"ZaGsSimpleParam",
    L"ZaGiSelfGdiDrawable", L"ZaStreamBuf", L"ZaMemoryStream", L"ZaFlatMemStream", L"ZaFont",
    L"ZaGiMaterialTexture", L"ZaGiImageTexture", L"ZaGiImageFileTexture", L"ZaGiRasterImageTexture",
    L"ZaGiRasterImageFileTexture", L"ZaGiProceduralTexture", L"ZaGiWoodTexture", L"ZaGiMarbleTexture",
    L"ZaGiVariant", L"ZaGiGenericTexture", L"ZaGiSceneTexture", L"ZaGiFaceStyle", L"ZaGiEdgeStyle",
    L"ZaGiDisplayStyle", L"ZaGiVisualStyle", L"ZaGiToneOperatorParameters", L"ZaGiPhotographicExposureParameters",
    L"ZaGiFill", L"ZaGiHatchPattern", L"ZaGiFillHatch", L"ZaGsLight", L"ZaGsModule", L"ZaPsPlotStyleServices",
    L"ZaPsPlotStyleTable", L"ZaPsPlotStyle", L"ZaEdLispEngineReactor", L"ZaEdLispEngine", L"ZaEdLispModule",
    L"ZaRxProtocolReactor", L"ZaRxProtocolReactorIterator", L"ZaRxProtocolReactorList",
    L"ZaRxProtocolReactorListIterator", L"ZaRxProtocolReactorManager", L"ZaRxProtocolReactorManagerFactory",
    L"ZaRxRasterServices", L"ZaRxPdfToRasterServices", L"ZaPdf2ImageConverter", L"ZaRxOverrule",
    L"ZaGiDrawableOverrule", L"ZaRxThreadPoolService", L"ZaRxVariant", L"ZaSelectionSetIterator",
    L"ZaSelectionSet", L"ZaFontServices", L"ZaUnitsFormatter", L"ZaGiLightTraitsVpDep", L"ZaGiPointCloudReceiver",
    L"ZaDbSelectionMethod", L"ZaDbVisualSelection"};

// There is no SetUp: a test starts the runtime itself, since some need it down or need a module
// map installed first.
class RxInit : public ::testing::Test {
 protected:
  // Start-ups nest, so one shut-down may not be enough; the loop repeats until the linker is gone.
  // StartUpNests, for example, ends with a fresh start that is undone only here.
  void TearDown() override {
    while (zarxDynamicLinker()) zarxUninitialize();
    zarxInitStaticModuleMap(nullptr);
    zaInitCodepageMapper();  // other suites of this binary convert text
  }
  // The runtime keeps this object's address, not a copy. As a fixture member it outlives TearDown,
  // and so the runtime too.
  StaticRecordingServices services;
};
}  // namespace rxinit_test
using namespace rxinit_test;

// Catches a nested start-up that builds a second runtime or an inner
// shut-down that takes it down.
TEST_F(RxInit, StartUpNests) {
  EXPECT_TRUE(zarxInitialize(&services));
  StaticRecordingServices other;
  // Only the start that builds the runtime returns true. This one just deepens the nesting, and
  // its services argument is ignored, as the next check shows.
  EXPECT_FALSE(zarxInitialize(&other));
  EXPECT_EQ(zarxSystemServices(), &services);
  // Takes the depth from two to one, so linker and service names must survive. The second call
  // reaches zero and clears them, and a third has nothing to undo and throws.
  zarxUninitialize();
  EXPECT_NE(zarxDynamicLinker(), nullptr);
  EXPECT_EQ(strFONTSERV, ZaString(L"ZaDbFontServices"));
  zarxUninitialize();
  EXPECT_EQ(zarxDynamicLinker(), nullptr);
  EXPECT_TRUE(strFONTSERV.isEmpty());
  EXPECT_EQ(ZaRxObject::desc(), nullptr);
  EXPECT_EQ(ZaRxOverrule::desc(), nullptr);
  EXPECT_ZA_ERROR(zarxUninitialize(), eNotInitializedYet);
  // A second life starts everything again.
  EXPECT_TRUE(zarxInitialize(&services));
}

// Catches accessors that answer while the runtime is down.
TEST_F(RxInit, AccessorsAreNullWhileDown) {
  EXPECT_EQ(zarxSysRegistry(), nullptr);
  EXPECT_EQ(zarxSystemServices(), nullptr);
  EXPECT_TRUE(zarxClassDictionary().isNull());
  EXPECT_TRUE(zarxServiceDictionary().isNull());
  EXPECT_TRUE(zarxCreateObject(L"ZaRxDictionary").isNull());
  // Lookups answer null while the runtime is down, but a request for a new dictionary throws.
  EXPECT_ZA_ERROR(zarxCreateRxDictionary(), eNotInitializedYet);
}

// Catches root classes entered in the class dictionary, abstract classes
// that create something, and wrong service entries.
TEST_F(RxInit, RegistryAndServiceEntries) {
  zarxInitialize(&services);
  // The first three are root classes that exist but are not in the class dictionary, so by name
  // they look just like the unknown fourth.
  for (const wchar_t* name : {L"ZaRxDictionary", L"ZaRxClass", L"ZaRxModule", L"NoSuchClass"}) {
    EXPECT_TRUE(zarxCreateObject(name).isNull()) << name;
  }
  EXPECT_FALSE(zarxCreateRxDictionary().isNull());
  // The lookup ignores letter case, so this finds ZaGsDevice. An abstract class that is found
  // throws, whereas a name that is not found gives null.
  EXPECT_ZA_ERROR(zarxCreateObject(L"zagsdevice"), eNotApplicable);
  ZaRxObjectPtr crypto = zarxServiceDictionary()->getAt(L"ZaCryptoServices");
  ASSERT_FALSE(crypto.isNull());
  // The service entry is the class description, not an instance of the service; the cast on the
  // next line relies on that.
  EXPECT_EQ(crypto->isA(), ZaRxClass::desc());
  EXPECT_EQ(static_cast<ZaRxClass*>(crypto.get())->name(), ZaString(L"ZaCryptoServicesImpl"));
  // The smart pointer queries the entry's class, so an entry of the wrong kind would throw here.
  ZaSmartPtr<ZaRxProtocolReactorManagerFactory> factory(zarxServiceDictionary()->getAt(L"ProtocolReactorManager"));
  EXPECT_NE(factory->createReactorManager(ZaRxOverrule::desc()), nullptr);
  EXPECT_EQ(zarxClassDictionaryPointer(), zarxClassDictionary().get());
}

// Catches classes registered out of the fixed order or before their parents.
TEST_F(RxInit, ClassesRegisterInTheFixedOrder) {
  zarxInitialize(&services);
  std::vector<std::wstring> registered;
  // Iterating by id gives the order of registration rather than the order of keys.
  for (auto it = zarxClassDictionary()->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    registered.push_back(it->getKey().c_str());
    ZaRxClass* parent = ZaSmartPtr<ZaRxClass>(it->object())->myParent();
    ASSERT_NE(parent, nullptr) << registered.back();
    // ZaRxObject and ZaRxModule are not in the dictionary, so they could never turn up in the
    // registered names.
    if (parent != ZaRxObject::desc() && parent != ZaRxModule::desc()) {
      const std::wstring p = parent->name().c_str();
      EXPECT_NE(std::find(registered.begin(), registered.end(), p), registered.end()) << registered.back();
    }
  }
  // Every registered class appears in the list, in the list's order.
  std::size_t next = 0;
  // The index only moves forward. If ZaFont were registered before ZaStreamBuf, it would stop at
  // ZaFont, run to the end in search of ZaStreamBuf and report it, along with every later name.
  for (const std::wstring& name : registered) {
    while (next < std::size(kStartUpOrder) && name != kStartUpOrder[next]) ++next;
    EXPECT_LT(next, std::size(kStartUpOrder)) << name << " out of order";
  }
  // The walk above skips list entries that were never registered, so a few names are required
  // outright.
  for (const wchar_t* name : {L"ZaCryptoServices", L"ZaGsModule", L"ZaRxProtocolReactorManagerFactory", L"ZaRxOverrule"}) {
    EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end()) << name;
  }
}

// Catches a shut-down that ignores locked modules, keeps overrules, or
// leaves the runtime unusable after refusing.
TEST_F(RxInit, LockedModuleStopsShutDown) {
  zarxInitStaticModuleMap(kMap);
  zarxInitialize(&services);
  ZaRxModulePtr held = zarxSafeLoadApp(L"ModelerGeometry");
  ZaRxClass* family = newZaRxClass(L"ZaDbGripOverrule", ZaRxOverrule::desc());
  // A local struct cannot use the function's own variable, so the description is copied into a
  // member; until that is set, isA returns null.
  struct Grip : ZaRxOverrule {
    ZaRxClass* isA() const override { return family; }
    bool isApplicable(const ZaRxObject*) const override { return true; }
    ZaRxClass* family = nullptr;
  };
  ZaStaticRxObject<Grip> grip;
  grip.family = family;
  ASSERT_EQ(ZaRxOverrule::addOverrule(ZaFont::desc(), &grip), eOk);
  try {
    zarxUninitialize();
    ADD_FAILURE() << "shut-down went through";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
    // The 1 after the module name is its reference count, which comes from held.
    EXPECT_EQ(e.description(), ZaString(L"Can't unload locked modules\nLocked modules:\nModelerGeometry.qx:1\n"));
  }
  EXPECT_NE(zarxDynamicLinker(), nullptr);
  // A refused shut-down is not rolled back in full: the runtime stays up, but the overrules are
  // already gone.
  EXPECT_FALSE(ZaRxOverruleInternals::getFirstOverrule(&grip, kGripOverrule));
  EXPECT_EQ(ZaRxClassImpl::getImpl(ZaFont::desc())->m_pOverrules[kGripOverrule], nullptr);
  deleteZaRxClass(family);
  // Without this release the next shut-down would be refused again. The refused call did not use
  // up the single start, so one more call is enough.
  held.release();
  zarxUninitialize();
  EXPECT_EQ(zarxDynamicLinker(), nullptr);
}

namespace rxinit_test {
// Keeps the rectangle it is given.
class Device : public ZaGsDevice {
 public:
  using ZaGsDevice::getSize;
  using ZaGsDevice::onSize;
  // The base overloads taking doubles end up here after rounding. The using lines keep them
  // visible, because these overrides would otherwise hide them.
  void onSize(const ZaGsDCRect& r) override { rect = r; }
  void getSize(ZaGsDCRect& r) const override { r = rect; }
  ZaGsDCRect rect;
};
}  // namespace rxinit_test

// Catches rounding towards zero or to even, and unclamped conversions.
TEST(RxGsDevice, FractionalRectanglesRoundHalvesAwayFromZero) {
  ZaStaticRxObject<Device> device;
  // Truncation and rounding to even would both give 0, 0, 10 and -10 here.
  device.onSize(ZaGsDCRectDouble{0.5, -0.5, 10.49, -10.5});
  EXPECT_EQ(device.rect.m_minX, 1);
  EXPECT_EQ(device.rect.m_minY, -1);
  EXPECT_EQ(device.rect.m_maxX, 10);
  EXPECT_EQ(device.rect.m_maxY, -11);
  // Converting a double beyond the integer range is undefined in C++, so such values must be
  // clamped first.
  device.onSize(ZaGsDCRectDouble{1e300, -1e300, 0.0, 0.0});
  EXPECT_EQ(device.rect.m_minX, INT64_MAX);
  EXPECT_EQ(device.rect.m_minY, INT64_MIN);
  ZaGsDCRectDouble back;
  device.getSize(back);
  // The lower limit is a power of two and survives the trip to double exactly; INT64_MAX would
  // not.
  EXPECT_EQ(back.m_minY, -9223372036854775808.0);
}

// Catches a default plot style that differs from the documented values.
TEST(RxPlotStyle, DefaultRecord) {
  // The expected numbers are spelled out, so a changed value fails even if its symbolic name stays
  // the same.
  const ZaPsPlotStyleData& d = ZaPsPlotStyleData::kDefault;
  EXPECT_EQ(d.m_color.color(), 0xC2FFFFFFu);
  EXPECT_EQ(d.m_colorPolicy, 1);
  EXPECT_FALSE(d.m_adaptiveLinetype);
  EXPECT_EQ(d.m_screening, 100);
  EXPECT_EQ(d.m_physicalPenNumber, -1);
  EXPECT_EQ(d.m_virtualPenNumber, -1);
  EXPECT_EQ(d.m_linetype, 31);
  EXPECT_EQ(d.m_fillStyle, 73);
  EXPECT_EQ(d.m_endStyle, 4);
  EXPECT_EQ(d.m_joinStyle, 5);
  EXPECT_EQ(d.m_linePatternSize, 0.0);
  EXPECT_EQ(d.m_lineweight, -1.0);
}

}  // namespace zatest_RxInitTest
