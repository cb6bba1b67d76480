/*
 * Checks the plot style table file format by saving tables to memory, reading them back, and
 * comparing with files built or unpacked by zlib directly, so that a mistake shared by writer and
 * reader still shows. A file is 48 bytes of header text, then three little-endian words at 48, 52
 * and 56 (checksum, text length, compressed length), then the zlib data from byte 60. The
 * fixture's save() and load() go through the module, while textOf() and fileOf() bypass it.
 * Rounding is part of the format, so some values are expected back changed.
 */
#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/PsPlotStyleServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_psplotstylefile {
// Reads four bytes, lowest first: 2C 01 00 00 gives 300. The uint8_t casts stop a char above 0x7F
// from spreading its sign bit, and the top byte is widened before the shift by 24 so that it
// cannot run into the sign of an int. The string must hold at least at + 4 bytes.
std::uint32_t wordAt(const std::string& b, std::size_t at) {
  return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
// The inverse of wordAt(): 300 is appended as 2C 01 00 00.
void putWord(std::string& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
}

struct PsFileFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ZaPsPlotStyleServicesImpl> services{ZaString(L"PlotStyleServices")};
  void SetUp() override { services.initApp(); }
  void TearDown() override { services.uninitApp(); }

  std::string save(const ZaPsPlotStyleTablePtr& table) {
    ZaMemoryStreamPtr s = ZaMemoryStream::createNew(2048);
    services.savePlotStyleTable(s.get(), table);
    std::string bytes(std::size_t(s->length()), '\0');
    // Saving leaves the stream positioned after the data, so it has to go back to the start before
    // the bytes are read.
    s->rewind();
    s->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    return bytes;
  }
  // Unlike save(), nothing rewinds the stream between writing the bytes and handing it to the
  // reader.
  ZaPsPlotStyleTablePtr load(const std::string& bytes) {
    ZaMemoryStreamPtr s = ZaMemoryStream::createNew(2048);
    s->putBytes(bytes.data(), std::uint32_t(bytes.size()));
    return services.loadPlotStyleTable(s.get());
  }
  /// The text inside a saved file, inflated by zlib itself.
  static std::string textOf(const std::string& file) {
    // uncompress() needs its output buffer sized beforehand, and word 52 supplies that size; a
    // value too small makes it return an error instead of Z_OK.
    std::string text(wordAt(file, 52), '\0');
    uLongf n = uLongf(text.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &n,
                         reinterpret_cast<const Bytef*>(file.data() + 60), uLong(file.size() - 60)),
              Z_OK);
    return text;
  }
  /// A file around `text`, compressed by zlib itself.
  static std::string fileOf(const std::string& text) {
    std::string packed(compressBound(uLong(text.size())), '\0');
    // `n` goes in as the room available, the worst case from compressBound(), and comes out as the
    // bytes really written, to which the buffer is then cut.
    uLongf n = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    packed.resize(n);
    std::string file = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
    // The checksum word stays 0, and ReadsHandWrittenTexts still loads such files, so the reader
    // does not insist on a matching checksum.
    putWord(file, 0);
    putWord(file, std::uint32_t(text.size()));
    putWord(file, std::uint32_t(packed.size()));
    return file + packed;
  }
  // A text value opens with a quote and ends at the line break, with no closing quote. `extra`
  // must therefore consist of whole lines, each with its own "\n", or the closing brace would
  // become part of a value.
  static std::string block(int n, const std::string& name, const std::string& extra) {
    return " " + std::to_string(n) + "{\n  name=\"" + name + "\n  localized_name=\"" + name + "\n" + extra + " }\n";
  }
};

/// One field of a style set away from its default, and the record that
/// reads back (the file rounds the pattern size to one decimal and the
/// lineweight number to a whole one, and stores colours as words).
struct FieldRow {
  // `expect` runs on the record after `set` and changes it into what the file gives back; it is
  // same() where nothing is lost. Both are plain function pointers, so the lambdas cannot capture.
  const char* field;
  void (*set)(ZaPsPlotStyleData&);
  void (*expect)(ZaPsPlotStyleData&);
};
void same(ZaPsPlotStyleData&) {}
// The colour rows set a policy as well, because with policy 0 the reader drops the colour and the
// row would fail. In the rounded row, 0.25 lies exactly between two decimals and is written as
// 0.2; the lineweight is cut, not rounded, so 4.75 becomes 4.
const FieldRow kFieldRows[] = {
    {"true colour", [](ZaPsPlotStyleData& d) { d.m_color.setColor(0xC2010203u), d.m_colorPolicy = 4; }, same},
    {"index colour", [](ZaPsPlotStyleData& d) { d.m_color.setColor(0xC3000005u), d.m_colorPolicy = 4; }, same},
    {"grey policy", [](ZaPsPlotStyleData& d) { d.m_color.setColor(0xC3000001u), d.m_colorPolicy = 2; }, same},
    {"policy bit 1", [](ZaPsPlotStyleData& d) { d.m_colorPolicy = 1; }, same},
    {"adaptive linetype", [](ZaPsPlotStyleData& d) { d.m_adaptiveLinetype = true; }, same},
    {"screening", [](ZaPsPlotStyleData& d) { d.m_screening = 37; }, same},
    {"physical pen", [](ZaPsPlotStyleData& d) { d.m_physicalPenNumber = 7; }, same},
    {"virtual pen", [](ZaPsPlotStyleData& d) { d.m_virtualPenNumber = 12; }, same},
    {"linetype", [](ZaPsPlotStyleData& d) { d.m_linetype = 3; }, same},
    {"fill style", [](ZaPsPlotStyleData& d) { d.m_fillStyle = 66; }, same},
    {"end style", [](ZaPsPlotStyleData& d) { d.m_endStyle = 2; }, same},
    {"join style", [](ZaPsPlotStyleData& d) { d.m_joinStyle = 1; }, same},
    {"pattern size", [](ZaPsPlotStyleData& d) { d.m_linePatternSize = 2.5; }, same},
    {"pattern size rounded", [](ZaPsPlotStyleData& d) { d.m_linePatternSize = 0.25; },
     [](ZaPsPlotStyleData& d) { d.m_linePatternSize = 0.2; }},
    {"lineweight", [](ZaPsPlotStyleData& d) { d.m_lineweight = 9; }, same},
    {"lineweight cut", [](ZaPsPlotStyleData& d) { d.m_lineweight = 4.75; },
     [](ZaPsPlotStyleData& d) { d.m_lineweight = 4; }},
};
// Colours are compared as whole words, so an index colour does not pass for a true colour of
// similar value. A field added to the record needs a line here and a row in kFieldRows, or its
// loss goes unnoticed.
void expectSameRecord(const ZaPsPlotStyleData& a, const ZaPsPlotStyleData& b) {
  EXPECT_EQ(a.m_color.color(), b.m_color.color());
  EXPECT_EQ(a.m_colorPolicy, b.m_colorPolicy);
  EXPECT_EQ(a.m_adaptiveLinetype, b.m_adaptiveLinetype);
  EXPECT_EQ(a.m_screening, b.m_screening);
  EXPECT_EQ(a.m_physicalPenNumber, b.m_physicalPenNumber);
  EXPECT_EQ(a.m_virtualPenNumber, b.m_virtualPenNumber);
  EXPECT_EQ(a.m_linetype, b.m_linetype);
  EXPECT_EQ(a.m_fillStyle, b.m_fillStyle);
  EXPECT_EQ(a.m_endStyle, b.m_endStyle);
  EXPECT_EQ(a.m_joinStyle, b.m_joinStyle);
  EXPECT_EQ(a.m_linePatternSize, b.m_linePatternSize);
  EXPECT_EQ(a.m_lineweight, b.m_lineweight);
}
}  // namespace zatest_psplotstylefile
namespace zatest_psplotstylefile {

TEST_F(PsFileFixture, NewTableSavesItsWholeText) {
  const std::string file = save(services.createPlotStyleTable());
  EXPECT_EQ(file.substr(0, 48), "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec");
  EXPECT_EQ(wordAt(file, 56), file.size() - 60);
  const std::string packed = file.substr(60);
  // The checksum covers the compressed bytes, not the text, and starts from 1, the usual first
  // value of Adler-32.
  EXPECT_EQ(wordAt(file, 48), adler32(1, reinterpret_cast<const Bytef*>(packed.data()), uInt(packed.size())));
  const std::string text = textOf(file);
  EXPECT_EQ(text.substr(0, text.find("custom_lineweight_table{")),
            "description=\"\naci_table_available=FALSE\nscale_factor=0.0\napply_factor=FALSE\n"
            "custom_lineweight_display_units=0\nplot_style{\n}\n");
  // The line breaks around each entry keep "0=0.0" from matching inside a longer number. The last
  // one includes the closing brace, which proves that 26 ends the list.
  for (const char* entry : {"\n  0=0.0\n", "\n  1=0.05\n", "\n  20=1.0\n", "\n  26=2.11\n}\n"}) {
    SCOPED_TRACE(entry);
    EXPECT_NE(text.find(entry), std::string::npos);
  }
}

TEST_F(PsFileFixture, ColourTableRoundTrip) {
  ZaPsPlotStyleTablePtr t = services.createPlotStyleTable();
  t->setAciTableAvailable(true);
  t->setScaleFactor(0.25);
  // Style i stands for colour i + 1, so "Color_1" is entry 0 of the aci_table checked below.
  for (int i = 0; i < 255; ++i) t->addNewPlotStyle(ZaString(("Color_" + std::to_string(i + 1)).c_str()));
  ZaPsPlotStyleData d = zapsNewStyleData();
  d.m_color.setRGB(255, 0, 0);  // palette entry 1
  d.m_colorPolicy = 4;
  d.m_lineweight = 7.6;
  t->plotStyleAt(0)->setData(d);
  // The record is reused, so policy 4 and lineweight 7.6 carry over to the second style.
  d.m_color.setRGB(1, 2, 3);  // in no palette entry
  t->plotStyleAt(1)->setData(d);
  t->plotStyleAt(2)->setName(ZaString(L"other"));
  const std::string file = save(t);
  // The type tag follows the 19 characters of "PIAFILEVERSION_2.0,".
  EXPECT_EQ(file.substr(19, 7), "CTBVER1");
  const std::string text = textOf(file);
  EXPECT_NE(text.find("aci_table{\n 0=\"Color_1\n"), std::string::npos);
  // Both lines carry the same 32 bits, once signed and once unsigned: 4294967296 - 1006632961 =
  // 3288334335, or 0xC3FFFFFF. Red is 0xC3FF0000 in the same way.
  EXPECT_NE(text.find("  color=-1006632961\n  mode_color=3288334335\n"), std::string::npos);  // no colour
  EXPECT_NE(text.find("  color=-1006698496\n  mode_color=3288268800\n"), std::string::npos);  // red

  ZaPsPlotStyleTablePtr back = load(file);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->isAciTableAvailable());
  EXPECT_DOUBLE_EQ(back->scaleFactor(), 0.2);
  ASSERT_EQ(back->plotStyleSize(), 255u);
  EXPECT_EQ(ZaAnsiString(back->plotStyleAt(2)->name(), CP_CNT), "other");
  EXPECT_EQ(ZaAnsiString(back->plotStyleAt(254)->name(), CP_CNT), "Color_255");
  back->plotStyleAt(0)->getData(d);
  // Red went in as RGB but returns as index 1, because the reader turns a colour found in the
  // palette into its index. 1,2,3 has no entry and stays a true colour.
  EXPECT_TRUE(d.m_color.isByACI());
  EXPECT_EQ(d.m_color.colorIndex(), 1);
  EXPECT_EQ(d.m_lineweight, 7.0);
  back->plotStyleAt(1)->getData(d);
  EXPECT_EQ(d.m_color.color(), 0xC2010203u);
  back->plotStyleAt(3)->getData(d);
  EXPECT_EQ(d.m_color.color(), 0xC2FFFFFFu);
}

TEST_F(PsFileFixture, ReadsHandWrittenTexts) {
  const std::string head = "description=\"d\naci_table_available=TRUE\r\nscale_factor= 2.5\n";
  // 16711680 is 0xFF0000, red, in both blocks; only the policy decides whether it is kept. The
  // policy line follows the colour in the first block and precedes it in the second, so the reader
  // may not depend on their order.
  const std::string styles = "plot_style{\n" + block(0, "b", "  color=16711680\n  mode_color=-1\n  color_policy=0\n") +
                             block(1, "normal", "  color_policy=4\n  color=16711680\n  screen=50\n") + "}\n";
  // The list has places 0 to 26, so the entry for 27 is passed over without an error and the size
  // stays 27.
  ZaPsPlotStyleTablePtr t = load(fileOf(head + styles + "custom_lineweight_table{\n  3=0.7\n  27=9\n}\n"));
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->isAciTableAvailable());  // "TRUE" with a carriage return, and a Normal style
  EXPECT_DOUBLE_EQ(t->scaleFactor(), 2.5);
  EXPECT_DOUBLE_EQ(t->getLineweightAt(3), 0.7);
  EXPECT_EQ(t->lineweightSize(), 27u);
  ASSERT_EQ(t->plotStyleSize(), 2u);
  ZaPsPlotStyleData d;
  t->plotStyleAt(0)->getData(d);
  EXPECT_EQ(d.m_color.color(), 0xC2FFFFFFu);  // policy 0: no colour of its own
  t->plotStyleAt(1)->getData(d);
  EXPECT_EQ(d.m_color.colorIndex(), 1);
  EXPECT_EQ(d.m_screening, 50);
}

TEST_F(PsFileFixture, DamagedFiles) {
  // Three styles allow the numbers 0 to 2, so 5 is refused.
  const std::string three = "plot_style{\n" + block(0, "a", "") + block(1, "b", "") + block(5, "c", "") + "}\n";
  EXPECT_ZA_ERROR(load(fileOf(three)), eInvalidIndex);
  std::string file = fileOf("description=\"x\n");
  // The header still promises the full compressed length, so reading runs out two bytes early. The
  // next cut ends inside the header text itself.
  EXPECT_ZA_ERROR(load(file.substr(0, file.size() - 2)), eEndOfFile);
  EXPECT_ZA_ERROR(load(file.substr(0, 20)), eEndOfFile);
  std::string zeroLength = file;
  // Clears the text length word. This and data that zlib rejects give a null table instead of an
  // error, so callers have to check for both outcomes.
  zeroLength[52] = zeroLength[53] = zeroLength[54] = zeroLength[55] = 0;
  EXPECT_FALSE(load(zeroLength));
  std::string garbage = file;
  // Byte 60 is the first of the zlib header, which names the compression method; 0 is not valid
  // there.
  garbage[60] = 0;
  EXPECT_FALSE(load(garbage));
  std::string huge = file;  // a text length far beyond what the data can hold
  // Byte 55 is the highest of the length word, so the 15 bytes of text are announced as
  // 0x7F00000F, over two thousand million. The table still loads, so the text has to end where the
  // data does.
  huge[55] = char(0x7F);
  ZaPsPlotStyleTablePtr t = load(huge);
  ASSERT_TRUE(t);
  EXPECT_EQ(ZaAnsiString(t->description(), CP_CNT), "x");
}


// Catches a style or table field written under another key, read into
// another field, or lost: every field set away from its default comes back,
// in a colour-dependent and in a named table.
TEST_F(PsFileFixture, EveryFieldReadsBack) {
  for (const bool aci : {true, false}) {
    SCOPED_TRACE(aci ? "ctb" : "stb");
    ZaPsPlotStyleTablePtr t = services.createPlotStyleTable();
    t->setAciTableAvailable(aci);
    t->setDescription(ZaString(L"pens for walls"));
    // One decimal is all the file keeps, so 3.5 comes back exactly, where 0.25 would not.
    t->setScaleFactor(3.5);
    t->setApplyScaleFactor(true);
    t->setDisplayCustomLineweightUnits(true);
    // One place in the middle and the last one are changed; place 25 is read back later to show
    // that its neighbour kept the standard 2.0.
    t->setLineweightAt(0.127, 4);
    t->setLineweightAt(3.0, 26);
    std::vector<ZaPsPlotStyleData> expected;
    // One style per row, so a failure names the field concerned. The prefixes S_, L_ and D_ keep
    // name, localized name and description from being swapped unnoticed.
    for (const FieldRow& row : kFieldRows) {
      ZaPsPlotStylePtr s = t->addNewPlotStyle(ZaString((std::string("S_") + row.field).c_str()));
      s->setLocalizedName(ZaString((std::string("L_") + row.field).c_str()));
      s->setDescription(ZaString((std::string("D_") + row.field).c_str()));
      ZaPsPlotStyleData d = zapsNewStyleData();
      row.set(d);
      s->setData(d);
      // Applied only after setData(), so the table holds the unrounded value and `expected` the
      // one the file should return.
      row.expect(d);
      expected.push_back(d);
    }
    ZaPsPlotStyleTablePtr back = load(save(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->isAciTableAvailable(), aci);
    EXPECT_EQ(ZaAnsiString(back->description(), CP_CNT), "pens for walls");
    EXPECT_DOUBLE_EQ(back->scaleFactor(), 3.5);
    EXPECT_TRUE(back->isApplyScaleFactor());
    EXPECT_TRUE(back->isDisplayCustomLineweightUnits());
    ASSERT_EQ(back->lineweightSize(), 27u);
    EXPECT_DOUBLE_EQ(back->getLineweightAt(4), 0.127);
    EXPECT_DOUBLE_EQ(back->getLineweightAt(26), 3.0);
    EXPECT_DOUBLE_EQ(back->getLineweightAt(25), 2.0);
    // Must stop the test on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(back->plotStyleSize(), std::size(kFieldRows));
    for (std::size_t i = 0; i < std::size(kFieldRows); ++i) {
      SCOPED_TRACE(kFieldRows[i].field);
      const ZaPsPlotStylePtr s = back->plotStyleAt(int(i));
      const std::string f = kFieldRows[i].field;
      EXPECT_EQ(std::string(ZaAnsiString(s->name(), CP_CNT).c_str()), "S_" + f);
      EXPECT_EQ(std::string(ZaAnsiString(s->localizedName(), CP_CNT).c_str()), "L_" + f);
      EXPECT_EQ(std::string(ZaAnsiString(s->description(), CP_CNT).c_str()), "D_" + f);
      ZaPsPlotStyleData d;
      s->getData(d);
      expectSameRecord(d, expected[i]);
    }
  }
}

}  // namespace zatest_psplotstylefile
