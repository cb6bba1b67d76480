// DGN sheet models as layouts: each sheet's layout is the paper its name
// stands for, in millimetres, with the sheet's name as its media.
#include <string>

#include "DgnImportTestSupport.h"
#include "database/layout/ZaDbLayout.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelSheetInfo.h"
#include "dgn/models/ZaDgModelTable.h"

namespace zatest_dgnimport {

class DgnSheetLayout : public ImportFixture {};

// Catches a paper without its margins, in the model's units rather than
// millimetres, or a sheet whose layout keeps the default paper.
TEST_F(DgnSheetLayout, SheetsBecomeLayoutsOnTheirPaper) {
  struct Paper {
    const wchar_t* name;
    double width, height;
  };
  const Paper papers[] = {{L"ISO A1", 841, 594}, {L"ISO A2", 594, 420}, {L"ANSI A (Cut Sheet)", 279.4, 215.9},
                          {L"Tabloid", 431.8, 279.4}};
  std::size_t checked = 0;
  forEachImportedSheetModel([&](const ZaDgModel& model, ZaDbDatabase* db) {
    const ZaDgModelSheetInfo info = zadgReadSheetInfo(model);
    for (const Paper& p : papers) {
      if (info.getPaperName() != ZaString(p.name)) continue;
      auto layout = ZaDbLayout::cast(db->findLayoutNamed(model.getName()).openObject(ZaDb::kForRead).get());
      if (!layout) continue;  // the active sheet may fill model space instead
      ++checked;
      double w = 0, h = 0;
      layout->getPlotPaperSize(w, h);
      EXPECT_NEAR(w, p.width, 0.01);
      EXPECT_NEAR(h, p.height, 0.01);
      EXPECT_EQ(layout->plotPaperUnits(), ZaDbPlotSettings::kMillimeters);
      EXPECT_TRUE(layout->getCanonicalMediaName() == info.getPaperName());
    }
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GE(checked, 3u);
}

}  // namespace zatest_dgnimport
