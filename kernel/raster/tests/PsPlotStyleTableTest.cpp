/*
 * Exercises a plot style table in memory, without any file: its defaults, the list of styles by
 * index, the search by name, reordering, removal and cloning. The table keeps its styles in
 * insertion order beside the list that indices refer to, and setOrdering() rebuilds the second
 * from the first. Tests read the indexed order back as one string, through indexedNames().
 */
#include <gtest/gtest.h>

#include "raster/PsPlotStyleServices.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_psplotstyletable {
struct PsTableFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ZaPsPlotStyleServicesImpl> services{ZaString(L"PlotStyleServices")};
  ZaPsPlotStyleTablePtr table;
  void SetUp() override {
    services.initApp();
    table = services.createPlotStyleTable();
  }
  void TearDown() override {
    // The table holds a reference to the module, so it has to go before the module is stopped.
    table.release();
    services.uninitApp();
  }
  // Joins the names in index order, each followed by ";", so one comparison checks order, count
  // and duplicates.
  std::string indexedNames() const {
    std::string out;
    for (std::uint32_t i = 0; i < table->plotStyleSize(); ++i)
      out += ZaAnsiString(table->plotStyleAt(int(i))->name(), CP_CNT).c_str() + std::string(";");
    return out;
  }
};
}  // namespace zatest_psplotstyletable
namespace zatest_psplotstyletable {

TEST_F(PsTableFixture, NewTableAndStyleDefaults) {
  EXPECT_EQ(table->plotStyleSize(), 0u);
  EXPECT_EQ(table->lineweightSize(), 27u);
  EXPECT_DOUBLE_EQ(table->getLineweightAt(26), 2.11);
  EXPECT_EQ(table->scaleFactor(), 0.0);
  EXPECT_FALSE(table->isApplyScaleFactor() || table->isDisplayCustomLineweightUnits() || table->isAciTableAvailable());
  EXPECT_EQ(services.numRefs(), 1);  // the table holds the module
  ZaPsPlotStyleData d;
  table->addNewPlotStyle(ZaString(L"A"))->getData(d);
  EXPECT_EQ(d.m_color.color(), 0xC2FFFFFFu);
  EXPECT_EQ(d.m_colorPolicy, 0);
  EXPECT_EQ(d.m_screening, 100);
  EXPECT_EQ(d.m_linetype, 31);
  EXPECT_EQ(d.m_fillStyle, 73);
  EXPECT_EQ(d.m_lineweight, -1.0);
}

TEST_F(PsTableFixture, NamesAndLineweightBounds) {
  for (int i = 0; i < 3; ++i) table->addNewPlotStyle(ZaString(L"S") + ZaString(std::to_wstring(i).c_str()));
  // An empty name is replaced by "Style " and a number: 3 with three styles present, then 4 with
  // four.
  EXPECT_EQ(ZaAnsiString(table->addNewPlotStyle(ZaString())->name(), CP_CNT), "Style 3");
  EXPECT_EQ(ZaAnsiString(table->addNewPlotStyle(ZaString())->name(), CP_CNT), "Style 4");
  // A name equal but for case stays out of the name index, not out of the lists.
  ZaPsPlotStylePtr first = table->addNewPlotStyle(ZaString(L"Color_1"));
  ZaPsPlotStylePtr second = table->addNewPlotStyle(ZaString(L"COLOR_1"));
  EXPECT_EQ(table->plotStyleSize(), 7u);
  EXPECT_EQ(table->plotStyleAt(ZaString(L"color_1")).get(), first.get());
  EXPECT_FALSE(table->plotStyleAt(ZaString(L"none")));
  // 3 + 2 + 2 = 7 styles, so 7 is the first index past the end. Lineweights likewise stop at 26,
  // and setting place 27 fails instead of growing the list.
  EXPECT_ZA_ERROR(table->plotStyleAt(7), eInvalidIndex);
  EXPECT_ZA_ERROR(table->setLineweightAt(0.25, 27), eInvalidIndex);
  EXPECT_ZA_ERROR(table->getLineweightAt(27), eInvalidIndex);
  EXPECT_EQ(table->lineweightSize(), 27u);
}

TEST_F(PsTableFixture, OrderingAndRemoval) {
  for (const wchar_t* n : {L"a", L"b", L"c"}) table->addNewPlotStyle(ZaString(n));
  ZaArray<ZaString> names;
  for (const wchar_t* n : {L"C", L"a", L"b", L"a"}) names.append(ZaString(n));
  // Names match regardless of case and may repeat, so four names turn three styles into four
  // entries.
  table->setOrdering(names);
  EXPECT_EQ(indexedNames(), "c;a;b;a;");
  names.append(ZaString(L"missing"));
  // One unknown name discards the whole order and brings back the insertion order; an empty list
  // does the same.
  table->setOrdering(names);
  EXPECT_EQ(indexedNames(), "a;b;c;");
  table->setOrdering(ZaArray<ZaString>());
  EXPECT_EQ(indexedNames(), "a;b;c;");
  // Removal returns a neighbour: the next style, or the previous one when the last is removed, and
  // null when none remain.
  EXPECT_EQ(ZaAnsiString(table->delPlotStyle(table->plotStyleAt(ZaString(L"a")))->name(), CP_CNT), "b");
  EXPECT_EQ(ZaAnsiString(table->delPlotStyle(table->plotStyleAt(ZaString(L"c")))->name(), CP_CNT), "b");
  EXPECT_FALSE(table->delPlotStyle(table->plotStyleAt(ZaString(L"b"))));
  ZaPsPlotStylePtr stranger = ZaPsPlotStyleImpl::createObject();
  EXPECT_ZA_ERROR(table->delPlotStyle(stranger), eInvalidInput);
}

TEST_F(PsTableFixture, CloneSharesStyles) {
  table->addNewPlotStyle(ZaString(L"a"));
  table->setDescription(ZaString(L"d"));
  ZaSmartPtr<ZaPsPlotStyleTableImpl> copy(dynamic_cast<ZaPsPlotStyleTableImpl*>(table->clone().get()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(ZaAnsiString(copy->description(), CP_CNT), "d");
  ZaPsPlotStyleData d = zapsNewStyleData();
  d.m_screening = 40;
  // Set through the copy and read through the original: both tables point to the same style
  // object.
  copy->plotStyleAt(0)->setData(d);
  table->plotStyleAt(0)->getData(d);
  EXPECT_EQ(d.m_screening, 40);
  ZaArray<ZaString> names;
  names.append(ZaString(L"x"));
  // "x" is unknown, so the copy falls back to insertion order and ends up with no styles.
  copy->setOrdering(names);  // its insertion list is empty
  EXPECT_EQ(copy->plotStyleSize(), 0u);
  EXPECT_ZA_ERROR(copy->copyFrom(&services), eNotThatKindOfClass);
}

}  // namespace zatest_psplotstyletable
