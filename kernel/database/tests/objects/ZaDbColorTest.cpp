#include "database/objects/ZaDbColor.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbColorTest {

struct ColorRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbColor> color;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaDbDatabase> database;
};

ZaCmColor orange() {
  ZaCmColor c;
  c.setRGB(255, 128, 0);
  c.setNames(L"Orange", L"Corporate");
  return c;
}

// A new colour object not "by layer", or the names lost in a copy.
TEST(ZaDbColor, NewObjectAndDwgCopy) {
  ColorRuntime rt;
  auto c = ZaDbColor::createObject();
  EXPECT_EQ(c->cmColor().colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_EQ(ZaDbColor::desc()->dxfName(), ZaString(L"DBCOLOR"));
  c->setColor(orange());
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  c->dwgOutFields(&out);
  TestDwgFiler in;
  in.type = ZaDb::kCopyFiler;
  in.bytes = out.bytes;
  auto copy = ZaDbColor::createObject();
  ASSERT_EQ(copy->dwgInFields(&in), eOk);
  EXPECT_TRUE(copy->cmColor() == orange());
}

// Colour groups written to AC1015 files, missing from later ones, or an
// empty subclass not reading as "by layer".
TEST(ZaDbColor, DxfGroupsByVersion) {
  ColorRuntime rt;
  auto c = ZaDbColor::createObject();
  c->setColor(orange());
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1015;
  TestDxfFiler old;
  old.ctrl = &ctrl;
  c->dxfOutFields(&old);
  EXPECT_EQ(old.codes(), std::vector<int>{100});
  ctrl.version = ZaDb::kDHL_1800;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  c->dxfOutFields(&out);
  EXPECT_EQ(out.codes(), (std::vector<int>{100, 62, 420, 430}));
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  auto copy = ZaDbColor::createObject();
  ASSERT_EQ(copy->dxfInFields(&in), eOk);
  EXPECT_TRUE(copy->cmColor() == orange());
  TestDxfFiler empty;
  empty.items = old.items;
  ASSERT_EQ(copy->dxfInFields(&empty), eOk);
  EXPECT_EQ(copy->cmColor().colorMethod(), ZaCmEntityColor::kByLayer);
}

// The full colour lost through an AC1015 save, the section left in the
// extended data after loading, or extended data added for a DXF save.
TEST(ZaDbColor, FullColourSurvivesAnOldSave) {
  ColorRuntime rt;
  TestDatabase db;
  db.addRegApp(L"ACAD");
  ZaDbColor* c = new ZaDbColor;
  ZaDbColorImpl* impl = static_cast<ZaDbColorImpl*>(ZaDbSystemInternals::getImpl(c));
  impl->setObjectId(db.add(0x30));
  impl->setDatabase(&db);
  ZaRxObjectPtr hold(c, kZaRxObjAttach);
  for (const wchar_t* book : {L"Corporate", L""}) {
    ZaCmColor color = orange();
    color.setNames(L"Orange", book);
    c->setColor(color);
    impl->decomposeForSave(c, ZaDb::kDxf, ZaDb::kDHL_1015);
    EXPECT_FALSE(c->xData(L"ACAD"));
    impl->decomposeForSave(c, ZaDb::kDwg, ZaDb::kDHL_1015);
    ZaSmartPtr<ZaResBuf> chain = c->xData(L"ACAD");
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->next()->getString(), ZaString(L"DBColXD"));
    ZaString key = chain->next()->next()->next()->next()->getString();
    EXPECT_EQ(key, ZaString(*book ? L"Corporate$Orange" : L"UNNAMED$Orange"));
    impl->m_color = ZaCmColor();  // what the index-only colour field gives back
    impl->composeForLoad(c, ZaDb::kDwg, ZaDb::kDHL_1015);
    EXPECT_TRUE(c->cmColor() == color);
    EXPECT_FALSE(c->xData(L"ACAD"));
  }
}

}  // namespace zatest_ZaDbColorTest
