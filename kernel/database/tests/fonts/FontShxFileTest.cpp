// Shape font files: header signatures, regular and unicode bodies, the
// font-information record, look-ups, and hostile or truncated files.
#include <gtest/gtest.h>

#include "database/testsupport/FontTestSupport.h"
#include "runtime/testsupport/ZaMutation.h"

namespace zatest_FontShxFileTest {

int flagsOf(Bytes bytes) {
  auto stream = streamOf(bytes);
  return ZaShxFont::readFontFlags(stream.get());
}

Bytes padded(const std::string& text, std::size_t size) {
  Bytes b(text.begin(), text.end());
  b.resize(size, ' ');
  return b;
}

// Catches a wrong signature order, a search past a zero byte or a search
// beyond the header.
TEST(FontShxFile, HeaderSignatures) {
  FontRuntime rt;
  struct Case {
    Bytes bytes;
    int flags;
  };
  Bytes zeroInside = header("TESTX shapes 1.0");
  zeroInside[4] = 0;
  Bytes lateEnd = padded("TEST", 60);
  const std::string late = "1.0";
  std::copy(late.begin(), late.end(), lateEnd.begin() + 40);  // beyond the 40 searched bytes
  const Case cases[] = {
      {header("TEST bigfont 1.0"), 0x1},
      {header("TEST unifont 1.0"), 0x2},
      {header("TEST unifont 1.1"), 0x8},
      {header("TEST shapes 1.1"), 0x108},
      {header("TEST shapes 1.0"), 0x4},
      {header("TEST 1.1"), 0x8},
      {header("A LONGER HEADER TEXT, VERSION 1.1"), 0x8},
      {header("TEST font"), 0},
      {zeroInside, 0},
      {lateEnd, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(flagsOf(c.bytes), c.flags) << std::string(c.bytes.begin(), c.bytes.end());
  // A stream shorter than a header throws from the stream; loading says "no font".
  EXPECT_ZA_ERROR(flagsOf(Bytes{'1', '.', '0'}), eEndOfFile);
  EXPECT_FALSE(loadFont(Bytes{'1', '.', '0'}));
}

// Catches offsets that miss the definitions, a wrong metrics record or a
// lost shape.
TEST(FontShxFile, RegularFileLoads) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font =
      loadFont(regularFile({infoRecord(20, 5, 2), shape(65, {0x84, 0x80, 0}, "Alpha"), shape(66, {0x10, 0}, "beta")}));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getFlags(), 0x4u);
  EXPECT_EQ(font->getAbove(), 20.0);
  EXPECT_EQ(font->getBelow(), 5.0);
  EXPECT_TRUE(font->supportsVerticalMode());
  EXPECT_TRUE(font->hasCharacter(L'A'));
  EXPECT_FALSE(font->hasCharacter(L'C'));
  EXPECT_EQ(font->shapeNameByIndex(65), ZaString(L"Alpha"));
  EXPECT_EQ(font->shapeNameByIndex(67), ZaString());
  ZaShxFont::CodeArray codes;
  EXPECT_EQ(font->getAvailableChars(codes), 3);
  EXPECT_EQ(std::vector<wchar_t>(codes.begin(), codes.end()), (std::vector<wchar_t>{0, 65, 66}));
  ZaTextProperties props;
  ZaShapeInfoPtr rec = font->getShapeInfo(L'A', props, false);
  ASSERT_TRUE(rec);
  EXPECT_EQ(polylinesOf(*rec.get()), std::vector<std::string>{"(0,0) (0,8) (8,8)"});
}

// Catches name look-up that is case-sensitive or does not take the lowest code.
TEST(FontShxFile, ShapeIndexByName) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font =
      loadFont(regularFile({shape(70, {0}, "ARROW"), shape(66, {0}, "arrow"), shape(90, {0}, "box")}));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->shapeIndexByName(L"Arrow"), 66);
  EXPECT_EQ(font->shapeIndexByName(L"BOX"), 90);
  EXPECT_EQ(font->shapeIndexByName(L"none"), 0);
}

// Catches the special-symbol flag counted by distinct codes or given to a
// "shapes 1.1" file, and duplicate codes that take the second entry or stop
// advancing the offsets.
TEST(FontShxFile, IndexRules) {
  FontRuntime rt;
  const ShapeDef twice127[] = {shape(127, {0x10, 0}), shape(127, {0x20, 0}), shape(65, {0x30, 0})};
  ZaSmartPtr<ZaShxFont> font = loadFont(regularFile({twice127[0], twice127[1], twice127[2]}));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getFlags(), 0x14u);
  ZaTextProperties props;
  EXPECT_EQ(pt(font->getShapeInfo(127, props, false)->advance), "(1,0)");
  EXPECT_EQ(pt(font->getShapeInfo(65, props, false)->advance), "(3,0)");
  ZaSmartPtr<ZaShxFont> v11 = loadFont(regularFile({shape(127, {0}), shape(248, {0})}, "TEST shapes 1.1"));
  EXPECT_EQ(v11->getFlags(), 0x108u);
  ZaSmartPtr<ZaShxFont> one = loadFont(regularFile({shape(127, {0}), shape(248, {0}), shape(248, {0})}));
  EXPECT_EQ(one->getFlags(), 0x4u);
}

// Catches wrong fallbacks of the font metrics.
TEST(FontShxFile, MetricsFallbacks) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> empty = loadFont(regularFile({}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getAbove(), 1.0);
  ZaSmartPtr<ZaShxFont> noA = loadFont(regularFile({infoRecord(0, 7), shape(66, {0x10, 0})}));
  EXPECT_EQ(noA->getAbove(), 1.0);
  EXPECT_EQ(noA->getBelow(), 0.0);
  // 'A' reaches y 20.4 (102 / 5): above is round(20.4) + 1.
  ZaSmartPtr<ZaShxFont> withA = loadFont(regularFile({infoRecord(0, 7), shape(65, {4, 102, 3, 5, 0x14, 0})}));
  EXPECT_EQ(withA->getAbove(), 21.0);
}

// Catches a unicode file read as a regular one: the first record is the
// font information, later records carry their own definitions.
TEST(FontShxFile, UnicodeFileLoads) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font =
      loadFont(unicodeFile(infoRecord(30, 9), {shape(0x4E2D, {0x40, 0}, "zh"), shape(65, {0x84, 0})}));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getFlags(), 0x2u);
  EXPECT_EQ(font->getAbove(), 30.0);
  EXPECT_EQ(font->getBelow(), 9.0);
  EXPECT_TRUE(font->hasCharacter(0x4E2D));
  ZaTextProperties props;
  EXPECT_EQ(pt(font->getShapeInfo(0x4E2D, props, false)->advance), "(4,0)");
  EXPECT_EQ(font->shapeNameByIndex(0x4E2D), ZaString(L"zh"));
}

// Catches an inconsistent index accepted as a font.
TEST(FontShxFile, InconsistentIndexGivesNoFont) {
  FontRuntime rt;
  Bytes regular = regularFile({shape(65, {0x10, 0})});
  regular[header("TEST shapes 1.0").size() + 8] = 0x40;  // the length of 'A' runs past the file
  auto stream = streamOf(regular);
  ZaSmartPtr<ZaShxFont> font = ZaShxFont::createObject();
  EXPECT_EQ(font->initialize(stream.get()), eFileInternalErr);
  EXPECT_FALSE(loadFont(regular));
  Bytes uni = unicodeFile(infoRecord(10, 2), {shape(65, {0x10, 0})});
  uni.pop_back();  // the last record runs past the end
  EXPECT_FALSE(loadFont(uni));
  EXPECT_FALSE(loadFont(header("TEST no signature")));
}

// Loads the bytes and draws every code of the font; only ZaError may
// leave. Returns the number of characters drawn.
int loadAndDrawSurvives(const Bytes& bytes) {
  int drawnCount = 0;
  try {
    ZaSmartPtr<ZaShxFont> font = loadFont(bytes);
    if (!font) return 0;
    ZaShxFont::CodeArray codes;
    font->getAvailableChars(codes);
    for (wchar_t ch : codes) {
      try {
        ZaGePoint2d advance;
        ZaTextProperties props;
        RecordingConveyor sink;
        if (font->drawCharacter(ch, advance, &sink, props) == eOk) ++drawnCount;
        font->shapeNameByIndex(std::uint16_t(ch));
      } catch (const ZaError&) {
      }
    }
  } catch (const ZaError&) {
  }
  return drawnCount;
}

std::vector<Bytes> hostileFixtures() {
  return {regularFile({infoRecord(0, 5), shape(65, {0x84, 7, 66, 10, 2, 0x12, 0}, "A"), shape(66, {12, 8, 0, 127, 0})}),
          unicodeFile(infoRecord(10, 2), {shape(65, {7, 0, 66, 0x84, 0}), shape(66, {13, 4, 4, 50, 0, 0, 0})}),
          bigFontFile({{0x81, 0x9F}}, 10, 2, 10, {shape(0x8140, {7, 0, 0, 66, 1, 1, 5, 5, 0x84, 0}), shape(66, {0x10, 0})})};
}

// Catches crashes, hangs and unchecked reads on files cut at every length.
TEST(FontShxFile, TruncatedFilesFailCleanly) {
  FontRuntime rt;
  for (const Bytes& full : hostileFixtures()) {
    ASSERT_GE(loadAndDrawSurvives(full), 2);  // the intact fixture draws
    for (std::size_t n = 0; n <= full.size(); ++n) loadAndDrawSurvives(Bytes(full.begin(), full.begin() + std::ptrdiff_t(n)));
  }
}

// Catches crashes and hangs on files with any one byte changed.
TEST(FontShxFile, MutatedFilesFailCleanly) {
  FontRuntime rt;
  for (const Bytes& full : hostileFixtures()) {
    for (std::size_t i = 0; i < full.size(); ++i) {
      for (std::uint8_t v : {0x00, 0x01, 0x07, 0x0E, 0x7F, 0x80, 0xFE, 0xFF}) {
        Bytes mutated = full;
        mutated[i] = v;
        loadAndDrawSurvives(mutated);
      }
    }
  }
}

// Catches crashes and hangs on files with several random bytes changed; the
// breadth beyond these rounds is in the shape-font fuzz target's seeds.
TEST(FontShxFile, RandomlyDamagedFilesFailCleanly) {
  FontRuntime rt;
  zatest::Mutation m;
  m.rounds = 3000;
  m.sanitizedRounds = 300;
  m.seed = 12345;
  m.maxEdits = 4;
  for (const Bytes& full : hostileFixtures()) {
    zatest::mutateAndCheck(full, m, [](const Bytes& damaged) {
      loadAndDrawSurvives(damaged);
      return true;
    });
  }
}

// Catches a pre-indexed block whose stated count or data size passes the end
// of the stream: it must fail as cut short, before allocating the size.
TEST(FontShxFile, PreIndexedBlockPastTheEnd) {
  FontRuntime rt;
  Bytes block;
  putU16(block, 65);
  putU32(block, 0);
  block.insert(block.end(), {0, 0x84, 0});
  struct Row {
    std::int32_t count, dataSize;
    ZaResult expected;
  };
  const Row rows[] = {{1, 3, eOk}, {2, 3, eEndOfFile}, {1, 4, eEndOfFile}, {1, 0x7FFFFFFF, eEndOfFile},
                      {0x7FFFFFFF, 0, eEndOfFile}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.count << " entries, " << row.dataSize << " bytes");
    ZaSmartPtr<ZaShxFont> font = ZaShxFont::createObject();
    auto stream = streamOf(block);
    EXPECT_EQ(thrownCode([&] { font->loadFromInitFile(stream.get(), row.count, row.dataSize, 10, 0, 0, 0); }),
              row.expected);
  }
}

}  // namespace zatest_FontShxFileTest
