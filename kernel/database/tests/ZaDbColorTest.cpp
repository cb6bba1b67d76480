/*
 * Checks that a colour object keeps its colour when written and read back, in binary form and as
 * DXF groups. An orange with names goes out through one test filer, whose recorded bytes or items
 * are handed to a second filer and read into another object. A runtime has to be alive before any
 * object is created, so both tests start with one.
 */
#include "ZaDbColor.h"

#include <gtest/gtest.h>

#include "RxTestRuntime.h"
#include "ZaDbTestFilers.h"
#include "ZaTestSupport.h"

namespace {
struct ColorRuntime {
  // Must stay the first member: classes register in a running runtime and, in reverse order,
  // unregister before it goes down.
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbColor> color;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
};

ZaCmColor orange() {
  ZaCmColor c;
  c.setRGB(255, 128, 0);
  c.setNames(L"Orange", L"Corporate");
  return c;
}
}  // namespace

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
  // Only the subclass marker is fed in, and the copy still holds orange, so the read itself must
  // reset it.
  empty.items = old.items;
  ASSERT_EQ(copy->dxfInFields(&empty), eOk);
  EXPECT_EQ(copy->cmColor().colorMethod(), ZaCmEntityColor::kByLayer);
}
