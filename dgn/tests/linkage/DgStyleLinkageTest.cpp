// The line style modification linkage: which fields its flags store, the
// multiline words, the setters' flag rules and the conversion to and from the
// geometry interface's modifiers.
#include <cmath>
#include <limits>

#include "DgTestModule.h"
#include "dgn/linkage/ZaDgLineStyleModificationLinkage.h"
#include "linkage/DgLinkageTestBytes.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_DgStyleLinkageTest {
using namespace zatest_DgLinkageTestBytes;
using zatest_DgTestModule::DgModuleTest;
using Ls = ZaDgLineStyleModificationLinkage;

class DgStyleLinkage : public DgModuleTest {
 protected:
  static Bytes record(std::uint32_t flags, std::initializer_list<double> values, std::initializer_list<std::uint32_t> words) {
    Bytes b;
    put32(b, 0x79F91000u);
    put32(b, flags);
    for (double v : values) putDouble(b, v);
    for (std::uint32_t w : words) put32(b, w);
    return b;
  }
  ZaSmartPtr<Ls> read(const Bytes& b) {
    ZaDgAttributeLinkagePtr linkage = zadgGetLinkageFactory()->createObject(Ls::kPrimaryId, b.data(), std::uint32_t(b.size()));
    return Ls::cast(linkage.get());
  }
};

// Fields are stored only for their flag bits; a record shorter than its
// flags announce fails instead of reading past its end.
TEST_F(DgStyleLinkage, FlagsDecideWhichDoublesAreRead) {
  ZaSmartPtr<Ls> plain = read(record(0, {}, {}));
  ASSERT_FALSE(plain.isNull());
  EXPECT_EQ(payloadOf(*plain), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(plain->getLineStyleScale(), 1.0);
  EXPECT_EQ(plain->getWidthMode(), Ls::kNoWidth);
  EXPECT_EQ(plain->getShiftMode(), Ls::kNoShift);
  EXPECT_EQ(plain->getCornerMode(), Ls::kCornersFromStyle);

  // Shift and fraction both stored; the distance wins the mode. A stored
  // scale of 0 is taken as it stands.
  ZaSmartPtr<Ls> all = read(record(0x7F, {0.0, 2, 3, 0.25, 0.5, 7, 0.125}, {}));
  ASSERT_FALSE(all.isNull());
  EXPECT_EQ(all->getLineStyleScale(), 0.0);
  EXPECT_EQ(all->getLineStyleGapScale(), 3.0);
  EXPECT_EQ(all->getWidthMode(), Ls::kTaperedWidth);
  EXPECT_EQ(all->getShiftMode(), Ls::kShiftDistance);
  EXPECT_EQ(all->getLineStyleFractionPhase(), 0.125);
  EXPECT_EQ(all->getLinkageHeader(true).getLinkageDataSize(), 64u);
  EXPECT_ZA_ERROR(read(record(0x7F, {1, 2, 3, 4}, {})), eEndOfFile);
}

// The two multiline words: a profile mask or a cap mask, read and written
// back as the kind word says.
TEST_F(DgStyleLinkage, MultilineWordsReadAndWriteBack) {
  struct Case {
    std::uint32_t flags;
    std::initializer_list<std::uint32_t> words;
    Ls::ZaDgLsMultilineDataType type;
    std::uint32_t writtenMask, writtenKind;
  };
  const Case cases[] = {
      {0x1800, {0x5, 1}, Ls::kProfileLines, 0x5, 1},
      {0x1800, {0, 2}, Ls::kMiddleCaps, 4, 2},
      {0x1800, {0x3, 2}, Ls::kOriginCap, 1, 2},
      {0x800, {0x4}, Ls::kEndCap, 2, 2},
      {0x1000, {}, Ls::kProfileLines, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ZaSmartPtr<Ls> linkage = read(record(c.flags, {}, c.words));
    ASSERT_FALSE(linkage.isNull());
    EXPECT_EQ(linkage->getMultilineDataType(), c.type);
    Bytes expected;
    put32(expected, c.flags), put32(expected, c.writtenMask), put32(expected, c.writtenKind);
    EXPECT_EQ(payloadOf(*linkage), expected);
  }
  ZaSmartPtr<Ls> profiles = read(record(0x1800, {}, {0x5, 1}));
  ZaArray<std::uint32_t> indexes;
  ASSERT_TRUE(profiles->getMultilineProfileIndexes(indexes));
  EXPECT_EQ(indexes.length(), 2u);
  EXPECT_EQ(indexes[1], 2u);
  // Indexes of 32 and above have no bit in the mask.
  indexes.clear();
  for (std::uint32_t i : {3u, 40u, 5u}) indexes.append(i);
  profiles->setMultilineProfileIndexes(indexes);
  Bytes expected;
  put32(expected, 0x1800), put32(expected, 0x28), put32(expected, 1);
  EXPECT_EQ(payloadOf(*profiles), expected);
}

// The value setters only ever set flags, and ignore a zero scale.
TEST_F(DgStyleLinkage, SettersSetFlagsButNeverClearThem) {
  ZaSmartPtr<Ls> linkage = Ls::createObject();
  ASSERT_FALSE(linkage.isNull());
  linkage->setLineStyleScale(1.0);
  EXPECT_FALSE(linkage->getUseLineStyleScaleFlag());
  linkage->setLineStyleScale(2.0);
  EXPECT_TRUE(linkage->getUseLineStyleScaleFlag());
  linkage->setLineStyleScale(1.0);
  EXPECT_TRUE(linkage->getUseLineStyleScaleFlag());
  EXPECT_EQ(linkage->getLineStyleScale(), 1.0);
  linkage->setLineStyleDashScale(0.0);
  EXPECT_EQ(linkage->getLineStyleDashScale(), 1.0);
  linkage->setLineStyleEndWidth(0.5);
  EXPECT_EQ(linkage->getWidthMode(), Ls::kTaperedWidth);
  EXPECT_EQ(linkage->getLineStyleWidth(), 0.0);
  linkage->setShiftMode(Ls::kShiftCentered);
  linkage->setCornerMode(Ls::kRunThroughCorners);
  EXPECT_EQ(linkage->getShiftMode(), Ls::kShiftCentered);
  EXPECT_EQ(static_cast<ZaDgLineStyleModificationLinkageImpl*>(linkage.get())->getFlags(), 0x80000099u);
}

// The geometry interface's modifiers: the width bits only with a width, and
// a round trip through them keeps the mode values.
TEST_F(DgStyleLinkage, GeometryModifiersConvertBothWays) {
  ZaSmartPtr<Ls> noWidth = read(record(0x2000, {}, {}));
  EXPECT_EQ(noWidth->getGiModifiers().flags, 0u);

  ZaGiDgLinetypeModifiers gi;
  gi.flags = 0x1 | 0xC | 0x80 | 0x30 | 0x100;
  gi.dashScale = 0.5;
  gi.startWidth = 1.0;
  gi.endWidth = 2.0;
  gi.shift = 0.25;
  ZaSmartPtr<Ls> linkage = Ls::createObject();
  linkage->setGiModifiers(gi);
  EXPECT_EQ(linkage->getWidthMode(), Ls::kTaperedWidth);
  EXPECT_EQ(linkage->getShiftMode(), Ls::kShiftFraction);
  EXPECT_EQ(linkage->getLineStyleFractionPhase(), 0.25);
  EXPECT_EQ(linkage->getCornerMode(), Ls::kBreakAtCorners);
  EXPECT_EQ(linkage->getGiModifiers(), gi);
}
}  // namespace zatest_DgStyleLinkageTest
