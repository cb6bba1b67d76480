// Resource fonts written as SHX fonts: the moves split into steps of 127,
// the fast font's header and "!" shape byte for byte, the renumbered
// symbols, and the file read back by the SHX font reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/fonts/ZaShxFont.h"
#include "dgn/fonts/ZaRscFont.h"
#include "dgn/fonts/ZaRscFontShx.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgRscFontShxTest {
using zatest_DgTestModule::DgModuleTest;
using DgRscFontShx = DgModuleTest;
using Bytes = std::vector<std::uint8_t>;

std::uint8_t sb(int v) { return std::uint8_t(std::int8_t(v)); }

Bytes saved(const ZaRscFontDescriptor& d, const std::string& name) {
  ZaStaticRxObject<ZaRscFont> font;
  EXPECT_EQ(font.initialize(d), eOk);
  const std::string path = ::testing::TempDir() + name;
  EXPECT_TRUE(font.saveToShxFont(ZaString(path.c_str())));
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

std::uint16_t u16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

// The shape numbers in file order, and the body of `wanted`.
std::vector<std::uint16_t> shapes(const Bytes& file, std::uint16_t wanted, Bytes& body) {
  std::vector<std::uint16_t> numbers;
  for (std::size_t at = 27; at + 4 <= file.size();) {
    const std::uint16_t number = u16(file, at), size = u16(file, at + 2);
    if (number == wanted) body.assign(file.begin() + long(at + 4), file.begin() + long(at + 4 + size));
    numbers.push_back(number);
    at += 4 + size;
  }
  return numbers;
}

ZaRscFontDescriptor fastFont() {
  ZaRscFontDescriptor d;
  ZaRscFontFile::initRscDefaultFont(d);
  return d;
}

TEST_F(DgRscFontShx, MovesSplitAlongTheLongerAxis) {
  struct Case {
    const char* name;
    ZaGePoint3d target;
    bool vertical;
    Bytes bytes;
  } cases[] = {
      {"long x", {200, 50, 0}, false, {8, 127, 31, 8, 73, 18}},
      {"vertical only", {300, -20, 0}, true, {14, 8, 127, sb(-8), 14, 8, 127, sb(-8), 14, 8, 46, sb(-3)}},
      {"minus 128", {-128, 0, 0}, false, {8, sb(-127), 0, 8, sb(-1), 0}},
      {"plus 128", {128, 0, 0}, false, {8, 127, 0}},
      {"halves away from zero", {2.5, -2.5, 0}, false, {8, 3, sb(-3)}},
  };
  for (const Case& c : cases) {
    ZaGePoint2d current(0, 0);
    Bytes out;
    ZaRscShx::writeNextShxPoint(current, c.target, out, 1.0, c.vertical);
    EXPECT_EQ(out, c.bytes) << c.name;
  }
  // The next move starts from the rounded target, not the written bytes.
  ZaGePoint2d current(0, 0);
  Bytes out;
  ZaRscShx::writeNextShxPoint(current, {128, 0, 0}, out, 1.0, false);
  ZaRscShx::writeNextShxPoint(current, {130, 0, 0}, out, 1.0, false);
  EXPECT_EQ(out, (Bytes{8, 127, 0, 8, 2, 0}));
}

TEST_F(DgRscFontShx, TheFastFontByteForByte) {
  const Bytes file = saved(fastFont(), "fast.shx");
  ASSERT_GT(file.size(), 40u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 22), "AutoCAD-86 unifont 1.0");
  EXPECT_EQ(Bytes(file.begin() + 22, file.begin() + 25), (Bytes{0x0D, 0x0A, 0x1A}));
  EXPECT_EQ(u16(file, 25), 92u);
  Bytes info, bang, space, lineFeed;
  std::vector<std::uint16_t> numbers = shapes(file, 0, info);
  ASSERT_EQ(numbers.size(), 92u);
  EXPECT_EQ(numbers.front(), 0u);
  EXPECT_EQ(numbers[numbers.size() - 2], 32u);
  EXPECT_EQ(numbers.back(), 10u);
  // "CHAR_FAST_FONT", 0, above 127, below 0, 2, 0, 0, 0.
  ASSERT_EQ(info.size(), 14u + 7u);
  EXPECT_EQ(Bytes(info.end() - 7, info.end()), (Bytes{0, 127, 0, 2, 0, 0, 0}));
  shapes(file, 33, bang);
  EXPECT_EQ(bang, (Bytes{0, 1, 2, 8, 43, 0, 1, 8, 0, 22, 2, 1, 2, 8, 0, 21, 1, 8, 0, 83, 2, 8, 83, sb(-126), 14, 8,
                         sb(-126), sb(-127), 0}));
  // 94 is the degree sign.
  Bytes degree;
  shapes(file, 0xB0, degree);
  EXPECT_FALSE(degree.empty());
  shapes(file, 10, lineFeed);
  EXPECT_EQ(lineFeed, (Bytes{0, 1, 2, 8, 0, sb(-127), 0}));
}

TEST_F(DgRscFontShx, SymbolsAndFractionsTakeTheirShxNumbers) {
  // Fraction range 200 to 210: 200 is the plus-minus sign, 201 the diameter
  // sign (the font has no 248), the others move to 0xE000 on.
  ZaRscFontDescriptor d = fastFont();
  d.fractionFirst = 200;
  d.fractionLast = 210;
  d.header.values[18] = 240;
  d.characters[0].code = 200;
  d.characters[1].code = 201;
  d.characters[2].code = 202;
  Bytes body;
  std::vector<std::uint16_t> numbers = shapes(saved(d, "fractions.shx"), 0, body);
  ASSERT_GE(numbers.size(), 4u);
  EXPECT_EQ(numbers[1], 0xB1u);
  EXPECT_EQ(numbers[2], 0x2205u);
  EXPECT_EQ(numbers[3], 0xE002u);
  // With a 248 the diameter is 248, and 201 is a fraction again.
  d.characters[3].code = 248;
  numbers = shapes(saved(d, "diameter.shx"), 0, body);
  EXPECT_EQ(numbers[2], 0xE001u);
  EXPECT_EQ(numbers[4], 0x2205u);
}

TEST_F(DgRscFontShx, TheShxReaderReadsTheFileBack) {
  Bytes file = saved(fastFont(), "readback.shx");
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(file.data(), file.size(), 0);
  ZaSmartPtr<ZaShxFont> shx = ZaShxFont::createFont(stream.get());
  ASSERT_FALSE(shx.isNull());
  EXPECT_DOUBLE_EQ(shx->getAbove(), 127.0);
  ZaShxFont::CodeArray codes;
  // The font information shape is listed with the 91 others.
  EXPECT_EQ(shx->getAvailableChars(codes), 92);
  EXPECT_TRUE(shx->hasCharacter(L'!'));
  EXPECT_TRUE(shx->hasCharacter(L' '));
  ZaTextProperties props;
  ZaShapeInfoPtr bang = shx->getShapeInfo(L'!', props, false);
  ASSERT_TRUE(bang.get());
  // In shape units: one advance of 126, the stroke's top at 126.
  EXPECT_NEAR(bang->advance.x, 126.0, 1e-9);
  EXPECT_NEAR(bang->advance.y, 0.0, 1e-9);
  EXPECT_NEAR(bang->boxMax.y, 126.0, 1e-9);
}

TEST_F(DgRscFontShx, AFolderThatIsNotThereRaisesTheFileError) {
  ZaStaticRxObject<ZaRscFont> font;
  ASSERT_EQ(font.initialize(fastFont()), eOk);
  EXPECT_THROW(font.saveToShxFont(L"/nonexistent-folder/fast.shx"), ZaError);
}
}  // namespace zatest_DgRscFontShxTest
