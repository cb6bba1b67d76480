#include "database/root/ZaCmColorBaseImpl.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaCmColorBaseTest {

std::wstring display(ZaCmColorBase& c) { return c.colorNameForDisplay().c_str(); }

// Catches a wrong initial colour or display text of true colours.
TEST(ZaCmColorBase, NewColorAndRGB) {
  ZaSharedPtr<ZaCmColorBase> c = zarxCreateBaseColor();
  EXPECT_TRUE(c->isByColor());
  EXPECT_EQ(c->red() + c->green() + c->blue(), 0);
  EXPECT_EQ(display(*c), L"0,0,0");
  c->setRGB(255, 128, 0);
  EXPECT_EQ(display(*c), L"255,128,0");
  c->setGreen(7);
  EXPECT_EQ(c->green(), 7);
  EXPECT_EQ(c->red(), 255);
}

// Catches index colours that are not recognised as by-layer or foreground.
TEST(ZaCmColorBase, IndexColors) {
  ZaCmColorBaseImpl c;
  c.setColorIndex(256);
  EXPECT_TRUE(c.isByLayer());
  EXPECT_EQ(display(c), L"ByLayer");
  c.setColorIndex(7);
  EXPECT_TRUE(c.isForeground());
  EXPECT_EQ(display(c), L"Invalid");
  EXPECT_EQ(c.red(), 0);
  c.setColorIndex(257);
  EXPECT_TRUE(c.isNone());
  EXPECT_ZA_ERROR(c.setRed(1), eNotApplicable);
  c.setColorMethod(ZaCmEntityColor::kByBlock);
  EXPECT_EQ(display(c), L"ByBlock");
}

// Catches a book name kept without a colour name, or a name not shown.
TEST(ZaCmColorBase, Names) {
  ZaCmColorBaseImpl c;
  EXPECT_FALSE(c.setNames(L"", L"BOOK"));
  EXPECT_TRUE(c.bookName().isEmpty());
  EXPECT_TRUE(c.setNames(L"", L""));
  EXPECT_TRUE(c.setNames(L"Teal", L"BOOK"));
  EXPECT_EQ(std::wstring(c.bookName().c_str()), L"BOOK");
  c.setColorIndex(3);
  EXPECT_EQ(display(c), L"Teal");
}

}  // namespace zatest_ZaCmColorBaseTest
