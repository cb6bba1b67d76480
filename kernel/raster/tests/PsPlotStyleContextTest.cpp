// The drawing context of a database plotting with a table this module
// reads: which style a colour or a plot style name gets, and the
// lineweight a style's place in the table's list stands for.
#include <gtest/gtest.h>

#include "raster/PsPlotStyleServices.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_PsPlotStyleContextTest {

// The module loaded by name, as the context finds it.
struct ContextFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaPsPlotStyleServicesImpl* module = nullptr;
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  void SetUp() override {
    module = dynamic_cast<ZaPsPlotStyleServicesImpl*>(
        zarxLoadModuleInternal(L"PlotStyleServices", zarxCreateModuleObject_For_ZaPsPlotStyleServicesImpl));
    ASSERT_TRUE(module);
  }
  void TearDown() override { zarxDynamicLinker()->unloadModule(L"PlotStyleServices"); }

  /// A colour-dependent table of three styles (screening 10, 20, 30) whose
  /// lineweights are the places 3, 0 and 40 of a list that begins 0, 0.25,
  /// 0.5 (the file keeps the standard list's length), read
  /// into the context from its file.
  void loadTable() {
    ZaPsPlotStyleTablePtr table = module->createPlotStyleTable();
    table->setAciTableAvailable(true);
    ZaArray<double> lineweights;
    for (double w : {0.0, 0.25, 0.5}) lineweights.append(w);
    table->setLineweights(lineweights);
    const double places[] = {3, 0, 40};
    for (int i = 0; i < 3; ++i) {
      ZaPsPlotStylePtr style = table->addNewPlotStyle(ZaString(std::to_wstring(i + 1).c_str()));
      ZaPsPlotStyleData data;
      style->getData(data);
      data.m_screening = std::int16_t(10 * (i + 1));
      data.m_lineweight = places[i];
      style->setData(data);
    }
    ZaMemoryStreamPtr file = ZaMemoryStream::createNew(2048);
    module->savePlotStyleTable(file.get(), table);
    file->rewind();
    context.loadPlotStyleTable(file.get());
  }
};

// Catches a context that keeps no table, takes the wrong style for a
// colour, or passes a style's lineweight place on as a lineweight.
TEST_F(ContextFixture, ColourDependentTableGivesStylesByColour) {
  ZaPsPlotStyleData data;
  data.m_screening = 99;
  context.plotStyle(1, data);
  EXPECT_EQ(data.m_screening, ZaPsPlotStyleData::kDefault.m_screening);
  EXPECT_EQ(context.plotStyleType(), 0u);
  loadTable();
  EXPECT_EQ(context.plotStyleType(), 1u);
  const struct {
    int color;
    std::int16_t screening;
    double lineweight;
  } rows[] = {{1, 10, 0.5}, {2, 20, -1.0}, {3, 30, -1.0}, {4, ZaPsPlotStyleData::kDefault.m_screening, -99},
              {0, ZaPsPlotStyleData::kDefault.m_screening, -99}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    context.plotStyle(row.color, data);
    EXPECT_EQ(data.m_screening, row.screening);
    EXPECT_DOUBLE_EQ(data.m_lineweight, row.lineweight == -99 ? ZaPsPlotStyleData::kDefault.m_lineweight : row.lineweight);
  }
  // Without a drawing no plot style name is known.
  data.m_screening = 99;
  context.plotStyle(static_cast<ZaDbStub*>(nullptr), data);
  EXPECT_EQ(data.m_screening, ZaPsPlotStyleData::kDefault.m_screening);
}

}  // namespace zatest_PsPlotStyleContextTest
