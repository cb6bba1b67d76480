// The plot-style stack of element records and the emptiness of print-style
// output data that decides whether the top entry is worth using.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/models/ZaDgModel.h"

namespace zatest_DgPlotStyleDataTest {
using zatest_DgTestModule::DgModuleTest;

class DgPlotStyleData : public DgModuleTest {
 protected:
  DgPlotStyleData() : m_element(ZaDgModel::cast(ZaDgModel::desc()->create().get())) {}
  ZaDgElementImpl& rec() { return *m_element->impl(); }
  ZaDgModelPtr m_element;
};

// Catches an output record that counts as empty with a set flag, or not
// empty with only the basic macro, and a clearData that keeps a value.
TEST_F(DgPlotStyleData, OutputDataIsEmptyOnlyWithoutOverrides) {
  ZaDgPsPlotStyleSectionOutputData data;
  EXPECT_TRUE(data.isEmpty());
  EXPECT_EQ(int(data.getFillPattern()), 73);
  EXPECT_EQ(int(data.getLineCaps()), 4);
  EXPECT_EQ(int(data.getLineJoin()), 5);
  EXPECT_EQ(data.getLineStyle().scale, 1.0);
  data.setBasicMacro({ZaString(L"a"), ZaString(L"b")});
  EXPECT_TRUE(data.isEmpty()) << "the basic macro is not looked at";
  using Set = void (*)(ZaDgPsPlotStyleSectionOutputData&);
  const Set overrides[] = {
      [](ZaDgPsPlotStyleSectionOutputData& d) { d.setDontPlotFlag(true); },
      [](ZaDgPsPlotStyleSectionOutputData& d) { d.setPriority(3); },
      [](ZaDgPsPlotStyleSectionOutputData& d) { d.setScreening(50); },
      [](ZaDgPsPlotStyleSectionOutputData& d) { d.setLineJoin(ZaDgPs::DgLineJoinStyle(1)); },
      [](ZaDgPsPlotStyleSectionOutputData& d) { d.setUseTransparencyFlag(true); },
  };
  for (std::size_t i = 0; i < std::size(overrides); ++i) {
    ZaDgPsPlotStyleSectionOutputData d;
    overrides[i](d);
    EXPECT_FALSE(d.isEmpty()) << i;
    d.clearData();
    EXPECT_TRUE(d.isEmpty()) << i;
  }
  data.setScreening(50);
  EXPECT_TRUE(data.getUseScreeningFlag());
  data.clearData();
  EXPECT_EQ(data.getScreening(), 0u);
  EXPECT_TRUE(data.getBasicMacro().first.isEmpty());
}

// Catches a new element that uses plot-style data, an entry that changes
// nothing turning the use flag on, and a pop that leaves the wrong top.
TEST_F(DgPlotStyleData, StackPushesAndPops) {
  EXPECT_FALSE(rec().getUsePlotStyleDataFlag());
  EXPECT_TRUE(rec().getPlotStyleData().outputData.isEmpty());
  EXPECT_FALSE(rec().getPlotStyleData().replaceText);

  ZaDgPlotStyleData nothing;
  rec().pushPlotStyleData(nothing);
  EXPECT_FALSE(rec().getUsePlotStyleDataFlag());
  ZaDgPlotStyleData text;
  text.replacementText = L"REPLACED";
  rec().pushPlotStyleData(text);
  EXPECT_TRUE(rec().getUsePlotStyleDataFlag());
  ZaDgPlotStyleData hidden;
  hidden.outputData.setDontPlotFlag(true);
  rec().pushPlotStyleData(hidden);
  EXPECT_TRUE(rec().getPlotStyleData().outputData.getDontPlotFlag());

  rec().popPlotStyleData();
  EXPECT_STREQ(rec().getPlotStyleData().replacementText.c_str(), L"REPLACED");
  EXPECT_TRUE(rec().getUsePlotStyleDataFlag());
  rec().popPlotStyleData();
  EXPECT_FALSE(rec().getUsePlotStyleDataFlag()) << "recomputed from the entry that changes nothing";
  rec().popPlotStyleData();
  EXPECT_FALSE(rec().getUsePlotStyleDataFlag());
  rec().popPlotStyleData();
  EXPECT_FALSE(rec().getUsePlotStyleDataFlag()) << "popping an empty stack";
}

}  // namespace zatest_DgPlotStyleDataTest
