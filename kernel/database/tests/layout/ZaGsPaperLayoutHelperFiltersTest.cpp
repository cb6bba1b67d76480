// The viewport filters' counting of active places, on flag words alone:
// which views end beyond MAXACTVP after a recompute and after the swap
// towards views that have been seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/testsupport/ZaTestTable.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"

namespace zatest_ZaGsPaperLayoutHelperFiltersTest {

using Filter = ZaGsPaperViewportsFilter;

// A filter over clients without views (nothing is shown or hidden), the
// table in device order; entry 0 stays empty like the overall view's.
struct Pass {
  Filter filter;
  std::vector<Filter::ViewClient> clients;

  explicit Pass(std::vector<std::uint32_t> flags) {
    for (std::uint32_t f : flags) clients.push_back(Filter::ViewClient{f});
    filter.startViewsFiltration(unsigned(clients.size() + 1));
    for (std::size_t i = 0; i < clients.size(); ++i) filter.m_table[i + 1] = {nullptr, &clients[i]};
  }
  std::vector<bool> beyond() const {
    std::vector<bool> out;
    for (const auto& c : clients) out.push_back((c.flags & Filter::kBeyondMax) != 0);
    return out;
  }
};

struct Case {
  const char* name;
  std::int32_t maxActVp;
  bool recompute, hasNew, hasUnseen;
  std::vector<std::uint32_t> flags;
  std::vector<bool> beyond;
};

constexpr std::uint32_t kNew = Filter::kAddedLater, kSeen = Filter::kSeen, kOff = Filter::kViewOff;
constexpr std::uint32_t kBeyond = Filter::kBeyondMax, kSmall = Filter::kTooSmall;

// MAXACTVP 3 leaves two places besides the overall view.
const Case kCases[] = {
    // New views first (the latest first), then the others in device order,
    // then those beyond before, unusable ones last.
    {"new views take the places", 3, true, true, false, {0, 0, kNew, kNew, kOff}, {true, true, false, false, true}},
    {"device order without new views", 3, true, false, false, {kOff, 0, kSmall, 0, 0}, {true, false, true, false, true}},
    {"a view beyond before waits for the others", 3, true, false, false, {kBeyond, 0, 0}, {true, false, false}},
    {"room frees a view beyond before", 4, true, false, false, {kBeyond, 0, kOff}, {false, false, false}},
    {"MAXACTVP 0 limits nothing", 0, true, true, false, {0, kNew, 0, kOff}, {false, false, false, false}},
    {"no recompute keeps the marks", 3, false, false, false, {kBeyond, 0, 0}, {true, false, false}},
    // A seen view beyond the limit swaps with the last unseen active view.
    {"seen view swaps with the last unseen", 3, false, false, true, {kSeen | kBeyond, 0, 0}, {false, false, true}},
    {"no swap while the unseen are all beyond", 3, false, false, true, {kSeen | kBeyond, kBeyond}, {true, true}},
};

TEST(ZaGsPaperLayoutHelperFilters, ActivePlacesAsATable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(tableRow(kCases, c) + ": " + c.name);
    Pass pass(c.flags);
    pass.filter.m_maxActVp = c.maxActVp;
    pass.filter.setFlag(3, Filter::kRecompute, c.recompute);
    pass.filter.setFlag(1, Filter::kPassHasNew, c.hasNew);
    pass.filter.setFlag(1, Filter::kPassHasUnseen, c.hasUnseen);
    pass.filter.executeViewsFiltration();
    EXPECT_EQ(pass.beyond(), c.beyond);
    EXPECT_FALSE(pass.filter.getFlag(3, Filter::kRecompute));
    EXPECT_EQ(pass.filter.getFlag(3, Filter::kNoPassYet), !c.recompute);
  }
}

// The settings of both branches: modes set the on and hides bits of the
// named branches only, the size filter also its limit; another filter
// value changes nothing.
TEST(ZaGsPaperLayoutHelperFilters, SettingsPerBranch) {
  Filter filter;
  EXPECT_EQ(filter.m_branches[0].flags, 0xFFu);
  EXPECT_EQ(filter.m_branches[1].flags, 0xCFu);
  filter.setViewportFilter(ZaGsPaperLayoutHelper::kSizeFilter, ZaGsPaperLayoutHelper::kPlotBranch,
                           ZaGsPaperLayoutHelper::kFilterMark, 25);
  EXPECT_EQ(filter.m_branches[1].flags, 0xC7u);
  EXPECT_EQ(filter.m_branches[1].sizeLimit, 25u);
  EXPECT_EQ(filter.m_branches[0].sizeLimit, 10u);
  filter.setViewportFilter(ZaGsPaperLayoutHelper::kActiveCountFilter, ZaGsPaperLayoutHelper::kBothBranches,
                           ZaGsPaperLayoutHelper::kFilterHide, 0);
  EXPECT_EQ(filter.m_branches[1].flags, 0xF7u);
  filter.setViewportFilter(ZaGsPaperLayoutHelper::kScreenAreaFilter, ZaGsPaperLayoutHelper::kDisplayBranch,
                           ZaGsPaperLayoutHelper::kFilterDisabled, 0);
  EXPECT_EQ(filter.m_branches[0].flags, 0xFCu);
  filter.setViewportFilter(ZaGsPaperLayoutHelper::ViewportFilter(8), ZaGsPaperLayoutHelper::kBothBranches,
                           ZaGsPaperLayoutHelper::kFilterDisabled, 0);
  EXPECT_EQ(filter.m_branches[0].flags, 0xFCu);
  EXPECT_EQ(filter.m_branches[1].flags, 0xF7u);
  EXPECT_TRUE(filter.getFlag(2, 0x100 | 0x4));
  EXPECT_FALSE(filter.getFlag(1, 0x3));
}

}  // namespace zatest_ZaGsPaperLayoutHelperFiltersTest
