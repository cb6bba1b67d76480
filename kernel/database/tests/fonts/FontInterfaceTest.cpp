// Defaults of the font interface and the shape-font test of the flags word.
#include <gtest/gtest.h>

#include "database/testsupport/FontTestSupport.h"
#include "runtime/gi/GiTextStyle.h"

namespace zatest_FontInterfaceTest {

// A font that overrides only what every font kind must implement.
class PlainFont : public ZaStaticRxObject<ZaFont> {
 public:
  explicit PlainFont(std::uint32_t flags = 0) { m_flags = flags; }
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiCommonDraw*, ZaTextProperties&) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiConveyorGeometry*, ZaTextProperties&) override { return eOk; }
  double getAbove() const override { return 2.0; }
  double getBelow() const override { return 0.5; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return false; }
  bool isShapeFont() const { return (flags() & ZaFont::kAnyShapeFont) != 0; }
};

// Catches defaults that do not go through the font's own metrics or
// answer data where there is none.
TEST(FontInterface, Defaults) {
  PlainFont font;
  EXPECT_EQ(font.getHeight(), 2.5);
  EXPECT_EQ(font.getUnderlinePos(font.getHeight()), -0.5);
  EXPECT_EQ(font.getOverlinePos(font.getHeight()), 3.0);
  EXPECT_EQ(font.getInternalLeading(), 0.0);
  EXPECT_EQ(font.getAverageWidth(), 0.0);
  EXPECT_EQ(font.getFontData(0, 0, nullptr, 0), 0xFFFFFFFFu);
  EXPECT_EQ(font.getLogFont(nullptr), 0xFFFFFFFFu);
  EXPECT_TRUE(font.getFileName().isEmpty());
  EXPECT_FALSE(font.supportsVerticalMode());
  EXPECT_TRUE(font.isShxFont());
  ZaTextProperties props;
  EXPECT_FALSE(font.createCharacterTexture(L'A', 0, 0, props));
  ZaTtfDescriptor descriptor;
  descriptor.setFileName(L"kept.ttf");
  font.getDescriptor(descriptor);
  EXPECT_EQ(descriptor.fileName(), ZaString(L"kept.ttf"));
  EXPECT_EQ(props.m_textQuality, 50);
  EXPECT_EQ(props.m_trackingPercent, 1.0);
}

// Catches a shape-font mask that counts the TrueType or resource bits.
TEST(FontInterface, ShapeFontBits) {
  EXPECT_FALSE(PlainFont(0x20).isShapeFont());
  EXPECT_FALSE(PlainFont(0x200).isShapeFont());
  EXPECT_TRUE(PlainFont(0x100).isShapeFont());
  EXPECT_TRUE(PlainFont(0x1).isShapeFont());
}

// Catches a shape font that does not report its file name through the
// descriptor.
TEST(FontInterface, ShapeFontNameAndDescriptor) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font = programFont({{'A', {0x10, 0}}});
  font->setFileName(L"romans.shx");
  ZaTtfDescriptor descriptor;
  descriptor.setTypeFace(L"kept");
  font->getDescriptor(descriptor);
  EXPECT_EQ(descriptor.fileName(), ZaString(L"romans.shx"));
  EXPECT_EQ(descriptor.typeface(), ZaString(L"kept"));
  EXPECT_EQ(font->isA(), ZaShxFont::desc());
  EXPECT_TRUE(font->isKindOf(ZaFont::desc()));
}

}  // namespace zatest_FontInterfaceTest
