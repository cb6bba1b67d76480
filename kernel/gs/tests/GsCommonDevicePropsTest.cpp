/*
 * Reads and writes a device's common properties by name, through the dictionary the device returns
 * from properties(). Values travel as variants, except the colour converter, which is an object or
 * null. The fixture gives a test one fresh device, and changes are checked by reading them back or
 * through the typed interface of the same object.
 */
#include <gtest/gtest.h>

#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsCommonDeviceProps.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace {

class PropsDevice : public ZaGsBaseVectorizeDevice, public ZaCommonDeviceProps {
 public:
  // The dictionary is the device object itself seen through another base, which is why the tests
  // can cast it back to ZaCommonDeviceProps.
  ZaRxObjectPtr properties() override { return ZaRxObjectPtr(static_cast<ZaRxDictionary*>(this)); }
};

class Converter : public ZaColorConverterCallback {
 public:
  // Flips the low 24 bits and keeps the top byte: 0x112233 becomes 0xEEDDCC.
  std::uint32_t convert(std::uint32_t color) const override { return color ^ 0xFFFFFF; }
  bool convertBackgroundColor() const override { return true; }
};

// Copies the variant stored under the name. ColorConverter holds no variant, so the tests read it
// with getAt.
ZaVariant read(ZaRxDictionary& props, const wchar_t* name) {
  ZaRxVariantValue value(props.getAt(ZaString(name)).get());
  return *value;
}

}  // namespace

struct CommonDeviceProps : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaGsDevice> device = ZaRxObjectImpl<PropsDevice, ZaGsDevice>::createObject();
  ZaRxDictionaryPtr props = ZaRxDictionaryPtr(device->properties());
};

// An entry's id is its position in the table, so keyAt must follow this order.
TEST_F(CommonDeviceProps, FreshSetReadsItsInitialValuesInTableOrder) {
  static const wchar_t* const names[] = {L"DoubleBufferEnabled", L"DrawSelection",    L"DrawDragging",
                                         L"BlocksCache",         L"DynamicSubEntHlt", L"EnableMultithread",
                                         L"ForcePartialUpdate",  L"MaxRegenThreads",  L"ColorConverter",
                                         L"Deviation"};
  ASSERT_EQ(props->numEntries(), 10u);
  for (std::uint32_t id = 0; id < 10; ++id) EXPECT_EQ(props->keyAt(id), ZaString(names[id])) << id;
  EXPECT_TRUE(read(*props, L"DoubleBufferEnabled").getBool());
  for (const wchar_t* flag : {L"DrawSelection", L"DrawDragging", L"BlocksCache", L"DynamicSubEntHlt",
                              L"EnableMultithread", L"ForcePartialUpdate"})
    EXPECT_FALSE(read(*props, flag).getBool()) << ZaString(flag).c_str();
  EXPECT_EQ(read(*props, L"MaxRegenThreads").getUInt16(), 4);
  EXPECT_FALSE(props->getAt(ZaString(L"ColorConverter")));
  EXPECT_EQ(read(*props, L"Deviation").getDouble(), -1.0);
}

// putAt hands back the value it replaces. A wrong type throws and leaves the old value: an int32
// of 1 is not taken as true for DrawSelection. An unknown name throws on write and on read.
TEST_F(CommonDeviceProps, PutReturnsThePreviousValueAndWrongTypesKeepTheOld) {
  ZaRxObjectPtr before = props->putAt(ZaString(L"Deviation"), ZaRxVariantValue(2.5).get());
  EXPECT_EQ(ZaRxVariantValue(before.get())->getDouble(), -1.0);
  EXPECT_EQ(read(*props, L"Deviation").getDouble(), 2.5);
  EXPECT_THROW(props->putAt(ZaString(L"DrawSelection"), ZaRxVariantValue(std::int32_t(1)).get()),
               ZaError_InvalidVariantType);
  EXPECT_FALSE(read(*props, L"DrawSelection").getBool());
  EXPECT_THROW(props->putAt(ZaString(L"Nothing"), ZaRxVariantValue(true).get()), ZaError);
  EXPECT_THROW(props->getAt(ZaString(L"Nothing")), ZaError);
}

// The thread count is 1 while multithreading is off, although MaxRegenThreads already reads 4;
// switching it on makes the 4 count. ForcePartialUpdate must survive EnableMultithread going off.
TEST_F(CommonDeviceProps, MultithreadFlagsAreIndependentAndOverrideTheHost) {
  auto& set = dynamic_cast<ZaCommonDeviceProps&>(*props);
  EXPECT_FALSE(set.checkMtRegenEnabled(nullptr));
  EXPECT_EQ(set.getMtRegenThreadsCount(nullptr), 1u);
  props->putAt(ZaString(L"EnableMultithread"), ZaRxVariantValue(true).get());
  EXPECT_FALSE(read(*props, L"ForcePartialUpdate").getBool());
  props->putAt(ZaString(L"ForcePartialUpdate"), ZaRxVariantValue(true).get());
  props->putAt(ZaString(L"EnableMultithread"), ZaRxVariantValue(false).get());
  EXPECT_TRUE(read(*props, L"ForcePartialUpdate").getBool());
  props->putAt(ZaString(L"EnableMultithread"), ZaRxVariantValue(true).get());
  EXPECT_TRUE(set.checkMtRegenEnabled(nullptr));
  EXPECT_EQ(set.getMtRegenThreadsCount(nullptr), 4u);
}

TEST_F(CommonDeviceProps, ConverterIsHeldAndReleased) {
  ZaSmartPtr<ZaRxObject> converter = ZaRxObjectImpl<Converter, ZaRxObject>::createObject();
  props->putAt(ZaString(L"ColorConverter"), converter.get());
  // One reference is the local pointer's, the other the property's; putting null gives the second
  // one back.
  EXPECT_EQ(converter->numRefs(), 2);
  EXPECT_EQ(props->getAt(ZaString(L"ColorConverter")).get(), converter.get());
  props->putAt(ZaString(L"ColorConverter"), nullptr);
  EXPECT_EQ(converter->numRefs(), 1);
  EXPECT_FALSE(props->getAt(ZaString(L"ColorConverter")));
  EXPECT_THROW(props->putAt(ZaString(L"ColorConverter"), ZaRxVariantValue(true).get()), ZaError);
}

TEST_F(CommonDeviceProps, DevicesOfOneClassShareTheDictionaryButNotTheValues) {
  ZaSmartPtr<ZaGsDevice> other = ZaRxObjectImpl<PropsDevice, ZaGsDevice>::createObject();
  ZaRxDictionaryPtr otherProps(other->properties());
  otherProps->putAt(ZaString(L"DrawDragging"), ZaRxVariantValue(true).get());
  EXPECT_FALSE(read(*props, L"DrawDragging").getBool());
  // Compares addresses: both devices must point to one shared description, while the values above
  // stay apart.
  EXPECT_EQ(dynamic_cast<ZaCommonDeviceProps&>(*props).propertiesInfo().get(),
            dynamic_cast<ZaCommonDeviceProps&>(*otherProps).propertiesInfo().get());
}
