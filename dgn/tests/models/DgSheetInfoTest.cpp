// The sheet of a model: the setters' refusals and flags, paper standards,
// scaling, and the sheets of the real-world files against the paper their
// name stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelSheetInfo.h"
#include "elements/DgCompoundScan.h"

using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
static const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
static const char* const kRoot = "../shared/realworld";
#endif

// Catches sizes and margins taken although out of range, flags not set
// (or set by the setters that must not), and a wrong paper table row.
TEST(DgSheetInfo, SettersPapersAndScale) {
  ZaDgModelSheetInfo info;
  info.setSheetWidth(0);
  info.setSheetLeftMargin(-1);
  EXPECT_EQ(info.getSheetWidth(), 297.0);
  EXPECT_FALSE(info.getSheetModifiedFlag());
  info.setPaperName(ZaString(L"x"));
  info.setSheetNumber(4);
  EXPECT_FALSE(info.getSheetModifiedFlag());
  EXPECT_TRUE(info.getExtensionModifiedFlag());
  info.setSheetLeftMargin(0);
  EXPECT_TRUE(info.getSheetModifiedFlag());
  info.setAnnotationScale(0.5);
  EXPECT_TRUE(info.getScaleModifiedFlag());
  info.resetModifiedFlags();
  info.scale(2);
  EXPECT_EQ(info.getSheetWidth(), 594.0);
  EXPECT_EQ(info.getSheetHeight(), 420.0);
  info.setPaperStandard(21);
  EXPECT_STREQ(info.getPaperName().c_str(), L"ISO A4");
  EXPECT_EQ(info.getSheetWidth(), 0.297);
  EXPECT_EQ(info.getSheetHeight(), 0.21);
  info.setPaperStandard(2);
  EXPECT_EQ(info.getSheetTopMargin(), 0.00635);
  info.setPaperStandard(22);
  EXPECT_STREQ(info.getPaperName().c_str(), L"ANSI A (Cut Sheet)");
  info.setPaperStandard(0);
  EXPECT_STREQ(info.getPaperName().c_str(), L"CUSTOM");
  EXPECT_EQ(info.getSheetWidth(), 0.2794);
}

class DgSheetInfoRealWorld : public DgModuleTest {};

// Catches sheet linkages read at the wrong offsets: every sheet whose
// paper name is a standard one is that paper (in millimetres, the sheet
// size plus its margins).
TEST_F(DgSheetInfoRealWorld, SheetsAreThePapersTheirNamesSay) {
  struct Paper {
    const wchar_t* name;
    double width, height;
  };
  const Paper papers[] = {{L"ISO A1", 841, 594}, {L"ISO A2", 594, 420}, {L"ANSI A (Cut Sheet)", 279.4, 215.9},
                          {L"Tabloid", 431.8, 279.4}};
  std::size_t sheets = 0, checked = 0;
  for (const std::string& path : realWorldV8Files(kRoot)) {
    if (path.ends_with(".i.dgn")) continue;
    SCOPED_TRACE(path);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    for (const ZaDgElementId& id : database->dbImpl()->models()) {
      ZaDgModelPtr model = ZaDgModel::cast(id.openObject(ZaDg::kForRead).get());
      if (model.isNull() || model->getType() != ZaDgModel::kSheetModel) continue;
      ++sheets;
      const ZaDgModelSheetInfo info = zadgReadSheetInfo(*model);
      const Dgn8::MeasureUnit master = model->getMasterUnit();
      const double mm = model->getMeasuresConversion(ZaDgModel::kWuUnitOfResolution, ZaDgModel::kWuMasterUnit) *
                        master.denominator / master.numerator * 1000.0;
      for (const Paper& p : papers) {
        if (info.getPaperName() != ZaString(p.name)) continue;
        ++checked;
        const double w = (info.getSheetWidth() + info.getSheetLeftMargin() + info.getSheetRightMargin()) * mm;
        const double h = (info.getSheetHeight() + info.getSheetTopMargin() + info.getSheetBottomMargin()) * mm;
        EXPECT_NEAR(w, p.width, 0.01);
        EXPECT_NEAR(h, p.height, 0.01);
      }
    }
  }
  if (sheets == 0) GTEST_SKIP() << "no real-world sheets";
  EXPECT_GE(checked, 5u);
}
