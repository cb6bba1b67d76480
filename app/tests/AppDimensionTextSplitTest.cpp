// The "\X" code of dimension texts: the split into an upper and a lower
// text (or the paragraph break of a text that does not split) against a
// table of contents, and the lower text's place and frame.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "annotation/recompute/ZaRecomputorEngine.h"
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppDimensionTextSplitTest {

class SplitRuntime : public ::testing::Test {
 protected:
  SplitRuntime() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~SplitRuntime() override { zaUninitialize(); }
  CVXPdfExport services;
};

// Catches an upper text that keeps its code or the lower text, a lower
// text with its leading blanks or the semicolon of the code, a rotated or
// forced text that splits, and the flag of a split not set.
TEST_F(SplitRuntime, LowerTextSplitsOff) {
  const struct {
    const wchar_t* contents;
    double rotation;
    bool force, userPosition;
    const wchar_t* upper;
    const wchar_t* lower;  // null: no lower text
    bool flag;
  } rows[] = {
      {L"20.00\\X  below", 0, false, false, L"20.00", L"below", true},
      {L"a\\Xb\\X;c", 0, false, false, L"ab;", L"c", true},
      {L"20.00\\X", 0, false, false, L"20.00", nullptr, false},
      {L"plain", 0, false, false, L"plain", nullptr, false},
      {L"a\\Xb\\Xc", 0.5, false, false, L"ab\\Pc", nullptr, false},
      {L"a\\Xb\\Xc", 0.5, false, true, L"ab\\Pc", nullptr, true},  // user position, DIMTMOVE 0
      {L"a\\X;b", 0, true, false, L"a;\\Pb", nullptr, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << std::string(row.contents, row.contents + std::wcslen(row.contents)));
    ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
    text->setContents(row.contents);
    text->setTextHeight(2.5);
    ZaRecomputorEngine e;
    ZaSmartPtr<ZaDbMText> lower = e.createXText(text.get(), 0, row.userPosition, row.rotation, row.force);
    EXPECT_STREQ(text->contents().c_str(), row.upper);
    ASSERT_EQ(bool(lower), row.lower != nullptr);
    if (lower) {
      EXPECT_STREQ(lower->contents().c_str(), row.lower);
      EXPECT_NEAR(lower->textHeight(), 2.5, 1e-12);  // the look of the upper text
    }
    EXPECT_EQ(e.m_hasXText, row.flag);
  }
}

// Catches a lower text not a double gap below the upper one, and a frame
// that does not hold both. Upper text 1 high at (5,5) along X, gap 0.5.
TEST_F(SplitRuntime, LowerTextSitsBelow) {
  ZaSmartPtr<ZaDbMText> lower(new ZaDbMText, kZaRxObjAttach);
  lower->setContents(L"below");
  lower->setTextHeight(1.0);
  ZaRecomputorEngine e;
  e.setTextParams(0, 0, -0.5);
  e.m_textPosition = ZaGePoint3d(5, 5, 0);
  e.m_textWidth = 4;
  e.m_textHeight = 1;
  ZaArray<ZaGePoint3d> frame;
  e.applyXText(lower.get(), frame);
  const double half = lower->actualHeight() / 2;
  EXPECT_NEAR(lower->location().x, 5.0, 1e-12);
  EXPECT_NEAR(lower->location().y, 5 - (1.0 + 0.5 + half), 1e-12);
  ASSERT_EQ(frame.length(), 4u);
  EXPECT_NEAR(frame[0].y, lower->location().y - half - 0.5, 1e-12);  // below the lower text
  EXPECT_NEAR(frame[1].y, 5 + 0.5 + 0.5, 1e-12);                       // above the upper one
  EXPECT_NEAR(frame[2].x - frame[1].x, 5.0, 1e-12);                    // the text box with its gaps
}

}  // namespace zatest_AppDimensionTextSplitTest
