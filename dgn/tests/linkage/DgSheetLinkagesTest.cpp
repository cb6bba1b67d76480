// The three linkages of a sheet model: the stages a short sheet record
// reads, the unit label's stored form, what counts as data, and the
// guarded setters.
#include <limits>

#include "DgTestModule.h"
#include "dgn/linkage/ZaDgSheetLinkages.h"
#include "linkage/DgLinkageTestBytes.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgSheetLinkagesTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;

class DgSheetLinkages : public DgModuleTest {
 protected:
  template <class T>
  ZaSmartPtr<T> read(const Bytes& payload) {
    Bytes b;
    put32(b, 0x1000u | std::uint32_t(T::kPrimaryId) << 16);
    b.insert(b.end(), payload.begin(), payload.end());
    return T::cast(zadgGetLinkageFactory()->createObject(T::kPrimaryId, b.data(), std::uint32_t(b.size())).get());
  }
  /// The sheet record's payload up to the units: flags, size 420 x 297.
  static Bytes sizeStage(double width) {
    Bytes p;
    put32(p, 0x10000), put32(p, 0);
    for (double v : {5.0, 6.0, 0.5, width, 297.0}) putDouble(p, v);
    put32(p, 0xFFFFFF00u), put32(p, 0);
    return p;
  }
};

// A 60-byte record sets the size stage and leaves the units and margins as
// a new linkage has them; the label codes skip zeros unless the first is 0.
TEST_F(DgSheetLinkages, ShortRecordsAndTheUnitLabel) {
  auto sheet = read<ZaDgSheetModelLinkage>(sizeStage(420.0));
  ASSERT_FALSE(sheet.isNull());
  EXPECT_EQ(sheet->getSheetWidth(), 420.0);
  EXPECT_TRUE(sheet->getDrawBorderFlag());
  EXPECT_FALSE(sheet->getDrawMarginsFlag());
  EXPECT_EQ(sheet->getSheetUnits().m_name, ZaString(L"in"));
  EXPECT_EQ(sheet->getSheetUnits().m_system, ZaDgModel::kEnglish);
  EXPECT_EQ(sheet->getSheetSizeScaleFactor(), 1.0);

  struct Case {
    std::uint16_t codes[4];
    const wchar_t* label;
  };
  const Case cases[] = {{{'m', 0, 'm', 0}, L"mm"}, {{0, 'm', 0, 0}, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes p = sizeStage(420.0);
    put32(p, 0x11), put32(p, 0), putDouble(p, 1000.0), putDouble(p, 1.0);
    for (std::uint16_t code : c.codes) put16(p, code);
    auto units = read<ZaDgSheetModelLinkage>(p)->getSheetUnits();
    EXPECT_EQ(units.m_name, ZaString(c.label));
    EXPECT_EQ(units.m_system, ZaDgModel::kMetric);
  }
  sheet->setSheetUnits({ZaDgModel::kMeter, ZaDgModel::kMetric, 1000.0, 1.0, ZaString(L"abcd")});
  Bytes written = payloadOf(*sheet);
  ASSERT_EQ(written.size(), 312u);
  EXPECT_EQ(written[56], 0x11);
  EXPECT_EQ(written[80 + 4], 'c');
  EXPECT_EQ(written[80 + 6], 0);
  EXPECT_EQ(read<ZaDgSheetModelLinkage>(written)->getSheetUnits().m_name, ZaString(L"abc"));
  EXPECT_ZA_ERROR(read<ZaDgSheetAnnotationScaleLinkage>(Bytes(39, 0)), eEndOfFile);
  EXPECT_ZA_ERROR(read<ZaDgSheetModelExtensionLinkage>(Bytes(19, 0)), eEndOfFile);
}

// A default sheet has no data, whatever its units; a NaN width reads as 0
// and is no data either; the guarded setters ignore what they refuse.
TEST_F(DgSheetLinkages, DataAndGuardedSetters) {
  ZaSmartPtr<ZaDgSheetModelLinkage> sheet = ZaDgSheetModelLinkage::createObject();
  EXPECT_TRUE(sheet->hasData());
  sheet->setDrawBorderFlag(false);
  sheet->setDrawMarginsFlag(false);
  sheet->setSheetUnits({ZaDgModel::kNone, ZaDgModel::kCustom, 3.0, 7.0, ZaString(L"x")});
  EXPECT_FALSE(sheet->hasData());
  sheet->setSheetWidth(0.0);
  sheet->setSheetTopMargin(-1.0);
  EXPECT_EQ(sheet->getSheetWidth(), 2970.0);
  EXPECT_EQ(sheet->getSheetTopMargin(), 0.0);
  sheet->setSheetTopMargin(0.0);
  Bytes nanWidth = sizeStage(std::numeric_limits<double>::quiet_NaN());
  auto read0 = read<ZaDgSheetModelLinkage>(nanWidth);
  EXPECT_EQ(read0->getSheetWidth(), 0.0);

  ZaSmartPtr<ZaDgSheetModelExtensionLinkage> extension = ZaDgSheetModelExtensionLinkage::createObject();
  EXPECT_FALSE(extension->hasData());
  extension->setSheetNumber(0x80000000u);
  EXPECT_EQ(extension->getSheetNumber(), 0u);
  extension->setSheetNumber(12);
  EXPECT_EQ(read<ZaDgSheetModelExtensionLinkage>(payloadOf(*extension))->getSheetNumber(), 12u);
  ZaSmartPtr<ZaDgSheetAnnotationScaleLinkage> scale = ZaDgSheetAnnotationScaleLinkage::createObject();
  scale->setAnnotationScale(-2.0);
  EXPECT_FALSE(scale->hasData());
  scale->setAnnotationScale(50.0);
  EXPECT_EQ(read<ZaDgSheetAnnotationScaleLinkage>(payloadOf(*scale))->getAnnotationScale(), 50.0);
}
}  // namespace zatest_DgSheetLinkagesTest
