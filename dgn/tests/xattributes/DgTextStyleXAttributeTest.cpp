// The text style data XAttribute: payloads from the presence word (fields
// below 1e-10 left out, padding to 8), reading with its double cleaning,
// the justification and margin flag, and a payload cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/xattributes/ZaDgTextStyleXAttributes.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgTextStyleXAttributeTest {
using zatest_DgTestModule::DgModuleTest;

class DgTextStyleXAttribute : public DgModuleTest {
 protected:
  static ZaSmartPtr<ZaDgTextStyleDataXAttribute> make() {
    return ZaDgTextStyleDataXAttribute::cast(ZaDgTextStyleDataXAttribute::desc()->create().get());
  }
  static std::vector<std::uint8_t> bytes(const ZaDgTextStyleDataXAttribute& xa) {
    ZaBinaryData out;
    xa.writeData(out);
    return std::vector<std::uint8_t>(out.getPtr(), out.getPtr() + out.length());
  }
};

// Catches payloads of the wrong size or order: all zero is the index
// alone; one flag is 16 bytes; a flag and the font 24 with padding.
TEST_F(DgTextStyleXAttribute, PayloadsFromThePresenceWord) {
  ZaSmartPtr<ZaDgTextStyleDataXAttribute> xa = make();
  xa->setTextStyleIndex(7);
  xa->setTextWidth(5e-11);
  EXPECT_EQ(bytes(*xa), (std::vector<std::uint8_t>{7, 0, 0, 0}));
  xa->setOverlineStyleFlag(true);
  EXPECT_EQ(bytes(*xa), (std::vector<std::uint8_t>{7, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0x80, 0, 0, 0}));
  xa->setFontId(1025);
  const std::vector<std::uint8_t> withFont = bytes(*xa);
  ASSERT_EQ(withFont.size(), 24u);
  EXPECT_EQ(zadgLoad32(withFont.data() + 4), 0x08000001u);
  EXPECT_EQ(zadgLoad32(withFont.data() + 12), 1025u);
  EXPECT_EQ(zadgLoad16(withFont.data() + 16), 0x80);
  // Read back into a new object.
  ZaSmartPtr<ZaDgTextStyleDataXAttribute> back = make();
  ZaBinaryData payload;
  xa->writeData(payload);
  back->readData(payload, nullptr);
  EXPECT_EQ(back->getFontId(), 1025u);
  EXPECT_TRUE(back->getOverlineStyleFlag());
  EXPECT_DOUBLE_EQ(back->getTextWidth(), 0.0);
  // Four bytes change only the index.
  ZaBinaryData index;
  index.resize(4);
  std::memset(index.asArrayPtr(), 0, 4);
  index.asArrayPtr()[0] = 9;
  back->readData(index, nullptr);
  EXPECT_EQ(back->getTextStyleIndex(), 9u);
  EXPECT_EQ(back->getFontId(), 1025u);
}

// Catches every field written and read in its stored order and width.
TEST_F(DgTextStyleXAttribute, EveryFieldRoundTrips) {
  ZaSmartPtr<ZaDgTextStyleDataXAttribute> xa = make();
  xa->setFontId(1), xa->setBigFontId(2), xa->setTextWidth(1.5), xa->setTextHeight(2.5), xa->setSlantAngle(0.1);
  xa->setLineSpacing(3.5), xa->setIntercharSpacing(0.25), xa->setUnderlineOffset(0.5), xa->setOverlineOffset(0.75);
  xa->setCodePage(1252), xa->setLineOffset(ZaGePoint2d(4, 5)), xa->setTextNodeJustification(14);
  xa->setTextJustification(10), xa->setLineLength(60), xa->setVerticalFlag(true), xa->setBackwardsFlag(true);
  xa->setBackgroundLineStyleEntryId(3), xa->setBackgroundLineWeight(4), xa->setBackgroundColorIndex(5);
  xa->setBackgroundFillColorIndex(6), xa->setBackgroundBorder(ZaGePoint2d(0.5, 0.25)), xa->setUnderlineColorIndex(7);
  xa->setUnderlineLineStyleEntryId(8), xa->setUnderlineLineWeight(9), xa->setOverlineColorIndex(10);
  xa->setOverlineLineStyleEntryId(11), xa->setOverlineLineWeight(12), xa->setTextColorIndex(13);
  xa->setBoldFlag(true), xa->setSubScriptFlag(true), xa->setLineSpacingType(3);
  ZaBinaryData payload;
  xa->writeData(payload);
  EXPECT_EQ(payload.length() % 8, 0u);
  ZaSmartPtr<ZaDgTextStyleDataXAttribute> back = make();
  back->readData(payload, nullptr);
  EXPECT_EQ(back->getBigFontId(), 2u);
  EXPECT_DOUBLE_EQ(back->getOverlineOffset(), 0.75);
  EXPECT_EQ(back->getCodePage(), 1252u);
  EXPECT_DOUBLE_EQ(back->getLineOffset().y, 5);
  EXPECT_EQ(back->getTextNodeJustification(), 14u);
  EXPECT_EQ(back->getTextJustification(), 10u);
  EXPECT_EQ(back->getLineLength(), 60);
  EXPECT_TRUE(back->getVerticalFlag());
  EXPECT_TRUE(back->getBackwardsFlag());
  EXPECT_FALSE(back->getUpsideDownFlag());
  EXPECT_EQ(back->getBackgroundFillColorIndex(), 6u);
  EXPECT_DOUBLE_EQ(back->getBackgroundBorder().x, 0.5);
  EXPECT_EQ(back->getUnderlineLineStyleEntryId(), 8u);
  EXPECT_EQ(back->getOverlineLineWeight(), 12u);
  EXPECT_EQ(back->getTextColorIndex(), 13u);
  EXPECT_TRUE(back->getBoldFlag());
  EXPECT_TRUE(back->getSubScriptFlag());
  EXPECT_EQ(back->getLineSpacingType(), 3u);
}

// Catches the margin mapping and the super/subscript exclusion.
TEST_F(DgTextStyleXAttribute, JustificationAndMarginFlag) {
  ZaSmartPtr<ZaDgTextStyleDataXAttribute> xa = make();
  xa->setTextJustification(10);
  EXPECT_TRUE(xa->getMarginJustificationFlag());
  xa->setMarginJustificationFlag(false);
  EXPECT_EQ(xa->getTextJustification(), 13u);
  xa->setTextJustification(7);
  xa->setMarginJustificationFlag(true);
  EXPECT_EQ(xa->getTextJustification(), 7u);
  xa->setTextJustification(1);
  xa->setMarginJustificationFlag(true);
  EXPECT_EQ(xa->getTextJustification(), 4u);
  xa->setSuperScriptFlag(true);
  xa->setSubScriptFlag(true);
  EXPECT_FALSE(xa->getSuperScriptFlag());
}

// Catches bit operations that touch the neighbouring bits: the line
// spacing type keeps bits 0-13 and takes only the low two bits of its value.
TEST_F(DgTextStyleXAttribute, WordBitOperations) {
  using Impl = ZaDgTextStyleDataXAttributeImpl;
  std::uint32_t present = Impl::kTextColor;
  Impl::setStyleFlagBit(present, Impl::kFontId, true);
  EXPECT_EQ(present, 0x20000001u);
  EXPECT_TRUE(Impl::getStyleFlagBit(present, Impl::kTextColor));
  Impl::setStyleFlagBit(present, Impl::kTextColor, false);
  EXPECT_EQ(present, 0x1u);
  std::uint16_t format = 0x3FFF;
  Impl::setLineSpacingTypeData(format, 7);
  EXPECT_EQ(format, 0xFFFF);
  EXPECT_EQ(Impl::getLineSpacingTypeData(format), 3u);
  Impl::setLineSpacingTypeData(format, 2);
  EXPECT_EQ(format, 0xBFFF);
  Impl::setFormatFlagBit(format, Impl::kBold, false);
  EXPECT_FALSE(Impl::getFormatFlagBit(format, Impl::kBold));
  EXPECT_EQ(format, 0xBFF7);
}

// Catches doubles with all-ones or all-zeros exponents taken as stored,
// and a short payload read past its end.
TEST_F(DgTextStyleXAttribute, DamagedPayloads) {
  ZaDgRecordWriter out;
  out.wrUInt32(1);
  out.wrUInt32(0x400);  // the line offset
  out.wrUInt32(0);
  out.wrDouble(std::numeric_limits<double>::infinity());
  out.wrDouble(2.0);
  ZaSmartPtr<ZaDgTextStyleDataXAttribute> xa = make();
  xa->readData(out.data(), nullptr);
  EXPECT_EQ(xa->getLineOffset().x, 0.0);
  EXPECT_EQ(xa->getLineOffset().y, 2.0);
  ZaBinaryData shortPayload = out.data();
  shortPayload.resize(20);
  EXPECT_THROW(xa->readData(shortPayload, nullptr), ZaError);
  shortPayload.resize(2);
  EXPECT_THROW(xa->readData(shortPayload, nullptr), ZaError);
}
}  // namespace zatest_DgTextStyleXAttributeTest
