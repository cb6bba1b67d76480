// A model's master and sub unit as descriptions: what reads back, the
// values refused, and the kinds of base and system that are not named.
#include "DgTestModule.h"
#include "dgn/models/ZaDgModel.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgModelUnitDescriptionTest {
using zatest_DgTestModule::DgModuleTest;

class DgModelUnitDescription : public DgModuleTest {
 protected:
  ZaDgModelPtr m_model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
};

// A unit set reads back; a base or system the model does not name is kept
// as none or custom; factors near 0 or negative are refused whole.
TEST_F(DgModelUnitDescription, UnitsReadBackAndBadFactorsAreRefused) {
  ZaDgModel::UnitDescription feet{ZaDgModel::kMeter, ZaDgModel::kEnglish, 10000.0, 3048.0, ZaString(L"ft")};
  m_model->setMasterUnit(feet);
  ZaDgModel::UnitDescription back;
  m_model->getMasterUnit(back);
  EXPECT_EQ(back.m_system, ZaDgModel::kEnglish);
  EXPECT_EQ(back.m_denominator, 3048.0);
  EXPECT_EQ(back.m_name, ZaString(L"ft"));
  EXPECT_EQ(m_model->getMasterUnit().denominator, 3048.0);

  ZaDgModel::UnitDescription odd{ZaDgModel::UnitBase(7), ZaDgModel::UnitSystem(9), 1.0, 1.0, ZaString(L"u")};
  m_model->setSubUnit(odd);
  m_model->getSubUnit(back);
  EXPECT_EQ(back.m_base, ZaDgModel::kNone);
  EXPECT_EQ(back.m_system, ZaDgModel::kCustom);

  for (double bad : {1e-21, 0.0, -2.0}) {
    SCOPED_TRACE(bad);
    ZaDgModel::UnitDescription refused = feet;
    refused.m_numerator = bad;
    EXPECT_ZA_ERROR(m_model->setMasterUnit(refused), eInvalidInput);
    refused = feet;
    refused.m_denominator = bad;
    EXPECT_ZA_ERROR(m_model->setSubUnit(refused), eInvalidInput);
  }
  m_model->getMasterUnit(back);
  EXPECT_EQ(back.m_numerator, 10000.0);
}
}  // namespace zatest_DgModelUnitDescriptionTest
