// Loading and unloading "VN_Db": registration order, registry entries, the
// handler tables and nothing left behind.
#include <set>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/module/ZaDgServices.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "module/DgClassOrderTable.h"

namespace zatest_DgModuleTest {
using zatest_DgClassOrderTable::kDgClassOrder;
using zatest_DgTestModule::DgModuleScope;

// Collects the keys as copied strings, so a snapshot stays usable after the dictionary changes,
// and as a set, so two snapshots compare without regard to ids. Ids can have gaps, which is why
// each is tested with has() and the walk goes 64 past the entry count; a key with a higher id than
// that is not seen.
std::set<std::wstring> keysOf(ZaRxDictionary* dictionary) {
  std::set<std::wstring> keys;
  for (std::uint32_t id = 0; id < dictionary->numEntries() + 64; ++id)
    if (dictionary->has(id)) keys.insert(dictionary->keyAt(id).c_str());
  return keys;
}

// Takes snapshots of both dictionaries before the load and compares them after the unload. The
// runtime is declared first because it has to outlive the module scope, whose end does the
// unloading.
TEST(DgModule, UnloadingLeavesTheClassesAndTheRegistryAsBefore) {
  ScopedRxRuntime runtime;
  std::set<std::wstring> classesBefore = keysOf(zarxClassDictionaryPointer());
  std::set<std::wstring> registryBefore = keysOf(zarxSysRegistry());
  EXPECT_EQ(zaDgnClassMap(), nullptr);
  {
    DgModuleScope module;
    EXPECT_NE(zaDgnClassMap(), nullptr);
    EXPECT_GT(keysOf(zarxClassDictionaryPointer()).size(), classesBefore.size());
    for (const wchar_t* key : {kZaDgEditorKey, kZaDgRxEventKey, kZaDgCustomizationKey, kZaDgLongTransactionKey})
      EXPECT_TRUE(zarxSysRegistry()->has(key)) << ZaString(key).c_str();
  }
  EXPECT_EQ(zaDgnClassMap(), nullptr);
  EXPECT_EQ(keysOf(zarxClassDictionaryPointer()), classesBefore);
  EXPECT_EQ(keysOf(zarxSysRegistry()), registryBefore);
  // Asks for each class by name, which does not depend on the id range that keysOf walks.
  for (const auto& entry : kDgClassOrder) EXPECT_FALSE(zarxClassDictionary()->has(entry.name)) << entry.name;
  EXPECT_EQ(ZaDgElement::desc(), nullptr);
}

// Dictionary ids stand for registration order: walking the order table and keeping the ids of the
// classes found must give a strictly rising row. A class registered too early or too late breaks
// the row at its neighbour. Table entries with no registered class are skipped, so the count has
// to change whenever a class is added.
TEST(DgModule, ClassesRegisterInTheFixedOrder) {
  ScopedRxRuntime runtime;
  DgModuleScope module;
  ZaRxDictionary* classes = zarxClassDictionaryPointer();
  std::vector<std::uint32_t> ids;
  std::vector<std::wstring> registered;
  for (const auto& entry : kDgClassOrder) {
    if (!classes->has(entry.name)) continue;
    ids.push_back(classes->idAt(entry.name));
    registered.push_back(entry.name);
  }
  // The classes this library has so far, each at its place in the order.
  EXPECT_EQ(registered.size(), 202u);
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]) << registered[i].c_str();
  EXPECT_EQ(registered.front(), L"ZaDgHostAppServices");
  EXPECT_EQ(ZaDgGraphicsElement::desc()->myParent(), ZaDgElement::desc());
  EXPECT_EQ(ZaDgElement::desc()->myParent(), ZaGiDrawable::desc());
  EXPECT_EQ(ZaDgProxyLinkage::desc()->myParent(), ZaDgAttributeLinkage::desc());
}

// One editor object serves two keys, so both lookups must return the same pointer. isA() demands
// the exact class, while isKindOf() also accepts a derived one.
TEST(DgModule, PublishesTheServicesOnceUnderTheirKeys) {
  ScopedRxRuntime runtime;
  DgModuleScope module;
  ZaRxObjectPtr editor = zarxSysRegistry()->getAt(kZaDgEditorKey);
  EXPECT_EQ(editor.get(), zarxSysRegistry()->getAt(kZaDgRxEventKey).get());
  EXPECT_EQ(editor->isA(), ZaDgEditorImpl::desc());
  EXPECT_TRUE(zarxSysRegistry()->getAt(kZaDgLongTransactionKey)->isKindOf(ZaDgApLongTransactionManager::desc()));
  EXPECT_EQ(zarxSysRegistry()->getAt(kZaDgCustomizationKey)->isA(), ZaDgExtraElementCustomizationServices::desc());
  // The registry holds the only lasting references.
  EXPECT_EQ(editor->numRefs(), 3);
}

// Follows one type number through its life: no class, mapped, used to create an object, removed. A
// number that was never mapped gives a null object, not an error. After the unload the lookups
// still answer with null, but registering the service throws.
TEST(DgModule, TheCustomizationServiceMapsExtendedTypesWhileLoaded) {
  ScopedRxRuntime runtime;
  {
    DgModuleScope module;
    EXPECT_EQ(ZaDgExtraElementCustomizationServices::getClass(0x58E40005), nullptr);
    ZaDgExtraElementCustomizationServices::setupExtraElementClass(0x58E40005, ZaDgProxyElement::desc());
    EXPECT_EQ(ZaDgExtraElementCustomizationServices::getClass(0x58E40005), ZaDgProxyElement::desc());
    ZaRxObjectPtr made = ZaDgExtraElementCustomizationServices::createExtraElement(0x58E40005);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->isA(), ZaDgProxyElement::desc());
    EXPECT_TRUE(ZaDgExtraElementCustomizationServices::createExtraElement(0x58E40006).isNull());
    ZaDgExtraElementCustomizationServices::removeExtraElementClass(0x58E40005);
    EXPECT_EQ(ZaDgExtraElementCustomizationServices::getClass(0x58E40005), nullptr);
  }
  EXPECT_TRUE(ZaDgExtraElementCustomizationServices::getExtraElementCustomizationServices().isNull());
  EXPECT_TRUE(ZaDgExtraElementCustomizationServices::createExtraElement(0x58E40005).isNull());
  EXPECT_ZA_ERROR(ZaDgExtraElementCustomizationServices::registerExtraElementCustomizationServices(),
                  eNotInitializedYet);
}

// The first scope loads and unloads the module within its own block, so the second load meets
// whatever the first left behind. Class descriptors must exist again and the registry must be
// filled again.
TEST(DgModule, StartsAgainAfterAShutdownWithNewClassRecords) {
  ScopedRxRuntime runtime;
  { DgModuleScope first; }
  DgModuleScope second;
  ASSERT_NE(ZaDgProxyElement::desc(), nullptr);
  EXPECT_TRUE(zarxSysRegistry()->has(kZaDgEditorKey));
  // The module's own readers: dependency, display attribute, string, version, B-rep, byte and double array, thickness,
  // material, infinite-line, bit mask, text indentation, text annotation, line style modification, filter member,
  // XML, three sheet, reference attach path, OLE, boundary clip, shared cell flags, seed point and associative region
  // linkages, and the ten database ids.
  EXPECT_EQ(zadgGetLinkageFactory()->handlerCount(), 35u);
}

// A running runtime alone is not enough: both factories throw until the module scope exists, so
// code that needs them must run after the load.
TEST(DgModule, TheFactoriesExistOnlyWithTheModuleObject) {
  ScopedRxRuntime runtime;
  EXPECT_ZA_ERROR(zadgGetLinkageFactory(), eNotInitializedYet);
  EXPECT_ZA_ERROR(zadgGetXAttributeFactory(), eNotInitializedYet);
  DgModuleScope module;
  EXPECT_NO_THROW(zadgGetLinkageFactory());
  EXPECT_NO_THROW(zadgGetXAttributeFactory());
}

// The test loads no module, so these constants have to be usable without one. Two of the checks
// compare a pair of constants with each other, which keeps both names on the same text without
// fixing what that text is.
TEST(DgModule, ConstantsCarryTheFileNames) {
  EXPECT_STREQ(szGraphicElementsStorage.c_str(), L"Dgn^G");
  EXPECT_STREQ(szNonModelAStorage.c_str(), L"Dgn^NmA");
  EXPECT_STREQ(szDesignFileHeader.c_str(), sDgnH.c_str());
  EXPECT_STREQ(szModelHeaderStream.c_str(), sDgnMh.c_str());
  EXPECT_STREQ(szDgnULCStream.c_str(), L"Dgn~ULC");
  EXPECT_STREQ(sSpotLight.c_str(), L"SPOTLT");
  EXPECT_STREQ(sDgnCustomItemTypes.c_str(), L"DgnCustomItemTypes_");
}
}  // namespace zatest_DgModuleTest
