// The text style's one field declaration through its DXF, R12 and DWG
// filers: groups in file order, every declared field back after a round
// trip, and the TrueType description only in memory copies.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbTextStyleFieldsTest {
struct StyleRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbTextStyleTableRecord> textStyle;
};

ZaSmartPtr<ZaDbTextStyleTableRecord> makeStyle() {
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::createObject();
  style->setName(L"Notes");
  style->setTextSize(2.5);
  style->setXScale(0.8);
  style->setObliquingAngle(0.25);
  style->setPriorSize(3.5);
  style->setIsBackwards(true);
  style->setIsVertical(true);
  style->setFileName(L"romans.shx");
  style->setBigFontFileName(L"bigfont.shx");
  return style;
}

std::vector<std::string> differences(const ZaDbTextStyleTableRecord& a, const ZaDbTextStyleTableRecord& b) {
  return zaDbFieldDifferences(a.filed(), b.filed(), [](auto& r, auto& v) { ZaDbTextStyleFiled::fields(r, v); });
}

// Catches a group written out of order or read into another field, in
// either DXF form.
TEST(ZaDbTextStyleFields, DxfFormsRoundTripEveryField) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = makeStyle();
  TestDxfFiler out;
  ASSERT_EQ(style->dxfOutFields(&out), eOk);
  EXPECT_EQ(out.codes(), (std::vector<int>{100, 100, 2, 70, 40, 41, 50, 71, 42, 3, 4}));
  TestDxfFiler in;
  in.items = out.items;
  ZaSmartPtr<ZaDbTextStyleTableRecord> back = ZaDbTextStyleTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(differences(*style, *back), std::vector<std::string>{});

  TestDxfFiler r12;
  style->dxfOutFields_R12(&r12);
  EXPECT_EQ(r12.codes(), (std::vector<int>{2, 70, 40, 41, 50, 71, 42, 3, 4}));
  r12.pos = 0;
  ZaSmartPtr<ZaDbTextStyleTableRecord> old = ZaDbTextStyleTableRecord::createObject();
  ASSERT_EQ(old->dxfInFields_R12(&r12), eOk);
  EXPECT_EQ(differences(*style, *old), std::vector<std::string>{});
}

// Catches the TrueType description lost by a memory copy, or written into
// a file's stream (files keep it in extended data).
TEST(ZaDbTextStyleFields, DwgCopyKeepsTheTrueTypeDescription) {
  StyleRuntime rt;
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = makeStyle();
  style->setFont(L"Arial", true, false, 0, 34);
  for (ZaDb::FilerType type : {ZaDb::kCopyFiler, ZaDb::kFileFiler}) {
    TestController ctrl;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    out.type = type;
    ASSERT_EQ(style->dwgOutFields(&out), eOk);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.type = type;
    in.bytes = out.bytes;
    ZaSmartPtr<ZaDbTextStyleTableRecord> back = ZaDbTextStyleTableRecord::createObject();
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    EXPECT_EQ(in.pos, out.bytes.size()) << int(type);
    EXPECT_EQ(differences(*style, *back), std::vector<std::string>{}) << int(type);
    ZaString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    back->font(typeface, bold, italic, charset, pitch);
    EXPECT_EQ(typeface, type == ZaDb::kCopyFiler ? ZaString(L"Arial") : ZaString()) << int(type);
  }
}
}  // namespace zatest_ZaDbTextStyleFieldsTest
