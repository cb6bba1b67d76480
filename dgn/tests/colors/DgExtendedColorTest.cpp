// Extended colours: indices from 256, colour to index with colours added
// on demand, the presence test that adds nothing, replacing a colour, and
// the XML text of the true colour XAttribute.
#include <gtest/gtest.h>

#include "DgTestModule.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/colors/ZaDgExtendedColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/xattributes/ZaDgTrueColorXAttribute.h"

namespace zatest_DgExtendedColorTest {
using zatest_DgTestModule::DgModuleTest;

ZaDgCmColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ZaDgCmColor c(ZaCmEntityColor::kByColor);
  c.setRGB(r, g, b);
  return c;
}

class DgExtendedColor : public DgModuleTest {
 protected:
  void SetUp() override { m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get()); }
  ZaDgDatabasePtr m_db;
};

// Catches extended indices off by one position, colours found in the
// palette added again, and a presence test that adds.
TEST_F(DgExtendedColor, IndicesFromTwoHundredFiftySix) {
  const std::uint32_t* palette = ZaDgColorTable::currentPalette(m_db.get());
  EXPECT_EQ(ZaDgColorTable::getColorIndexByRGB(m_db.get(), palette[3]), 3u);
  std::uint32_t index = 0;
  const std::uint32_t odd = 0x123457;  // red 0x57, green 0x34, blue 0x12
  EXPECT_FALSE(ZaDgColorTable::hasRGBColor(m_db.get(), odd, index));
  EXPECT_EQ(ZaDgColorTable::getExtendedColorCount(m_db.get()), 0u);
  EXPECT_EQ(ZaDgColorTable::getColorIndexByRGB(m_db.get(), odd), 256u);
  EXPECT_EQ(ZaDgColorTable::getColorIndexByRGB(m_db.get(), odd), 256u);
  EXPECT_EQ(ZaDgColorTable::addExtendedColor(m_db.get(), rgb(1, 2, 3)), 512u);
  EXPECT_TRUE(ZaDgColorTable::hasRGBColor(m_db.get(), odd, index));
  EXPECT_EQ(index, 256u);
  EXPECT_EQ(ZaDgColorTable::lookupRGB(m_db.get(), 512 + 0x7F), 0x030201u);
  EXPECT_TRUE(ZaDgColorTable::isCorrectIndex(m_db.get(), 512));
  EXPECT_FALSE(ZaDgColorTable::isCorrectIndex(m_db.get(), 768));
  EXPECT_EQ(ZaDgColorTable::lookupRGB(m_db.get(), 768), 0u);
  EXPECT_EQ(ZaDgColorTable::getExtendedColorIndex(m_db.get(), 1), 512u);
  EXPECT_EQ(ZaDgColorTable::getExtendedColorIndex(m_db.get(), 2), 0u);
  EXPECT_EQ(ZaDgColorTable::getColorIndexByRGB(nullptr, odd), 0u);
  EXPECT_FALSE(ZaDgColorTable::isCorrectIndex(nullptr, 256));
}

// Catches a replacement that makes one colour appear twice or leaves the
// old colour findable.
TEST_F(DgExtendedColor, ReplacingAColour) {
  ZaDgColorTable::addExtendedColor(m_db.get(), rgb(1, 2, 3));
  ZaDgColorTable::addExtendedColor(m_db.get(), rgb(4, 5, 6));
  EXPECT_FALSE(ZaDgColorTable::setExtendedColor(m_db.get(), 256, rgb(4, 5, 6)));
  EXPECT_FALSE(ZaDgColorTable::setExtendedColor(m_db.get(), 768, rgb(7, 8, 9)));
  EXPECT_TRUE(ZaDgColorTable::setExtendedColor(m_db.get(), 256, rgb(7, 8, 9)));
  std::uint32_t index = 0;
  EXPECT_FALSE(ZaDgColorTable::hasRGBColor(m_db.get(), 0x030201, index));
  EXPECT_TRUE(ZaDgColorTable::hasRGBColor(m_db.get(), 0x090807, index));
  EXPECT_EQ(index, 256u);
}

// Catches entries of the wrong form, names written without their book, and
// entries that are not colours taken as black.
TEST_F(DgExtendedColor, TrueColorXmlText) {
  ZaArray<ZaDgCmColor> colors;
  colors.append(rgb(255, 0, 0));
  ZaDgCmColor named = rgb(1, 2, 3);
  named.setNames(ZaString(L"Teal"), ZaString(L"Book"));
  colors.append(named);
  EXPECT_EQ(std::wstring(ZaDgTrueColorXAttributeImpl::createXmlString(colors).c_str()),
            L"<ExtendedColors><Entry Color=\"(255,0,0)\" /><Entry Color=\"(1,2,3)\" Book=\"Book\" Name=\"Teal\" />"
            L"</ExtendedColors>\r\n");
  ZaArray<ZaDgCmColor> back;
  ASSERT_TRUE(ZaDgTrueColorXAttributeImpl::parseXmlString(
      ZaString(L"<ExtendedColors><Entry Color=\"(300,2,3)\" Name=\"N\"/><Entry Color=\"red\"/><Entry/>"
               L"<Entry Color=\"(1,2,3)\" Book=\"B\" Name=\"N\"/></ExtendedColors>"),
      back));
  ASSERT_EQ(back.length(), 2u);
  EXPECT_EQ(back[0].red(), 300 & 0xFF);
  EXPECT_TRUE(back[0].colorName().isEmpty());
  EXPECT_EQ(back[1].colorName(), ZaString(L"N"));
  EXPECT_EQ(back[1].bookName(), ZaString(L"B"));

  auto xa = ZaDgTrueColorXAttribute::cast(ZaDgTrueColorXAttribute::desc()->create().get());
  EXPECT_FALSE(xa->setXmlString(ZaString(L"<Other/>")));
  xa->setTrueColors(colors);
  ZaBinaryData payload;
  xa->writeData(payload);
  auto read = ZaDgTrueColorXAttribute::cast(
      zadgGetXAttributeFactory()->createObject(kZaDgTrueColorHandlerId, 1, payload, nullptr).get());
  ASSERT_FALSE(read.isNull());
  ZaArray<ZaDgCmColor> loaded;
  ASSERT_TRUE(read->getTrueColors(loaded));
  ASSERT_EQ(loaded.length(), 2u);
  EXPECT_EQ(loaded[1].color(), named.color());

  // Two equal packed values: the map keeps the later position.
  ZaDgExtendedColorTable table;
  colors.append(rgb(255, 0, 0));
  table.assign(colors);
  std::uint32_t position = 9;
  ASSERT_TRUE(table.getIndexByColor(rgb(255, 0, 0), false, false, position));
  EXPECT_EQ(position, 2u);
}
}  // namespace zatest_DgExtendedColorTest
