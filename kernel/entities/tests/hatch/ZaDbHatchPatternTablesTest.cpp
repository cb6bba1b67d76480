// The built-in pattern sets: names, line counts and order, the telling
// definitions, the metric set's scaling, and that every pattern strokes a
// region within the density limit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchPatternTables.h"
#include "entities/hatch/ZaDbHatchRings.h"

namespace zatest_ZaDbHatchPatternTablesTest {
using Set = std::vector<std::pair<std::string, unsigned>>;

// Holds the built-in hatch patterns to fixed expectations, in the English and the metric set. The
// definitions are collected through a callback into a Loaded, then compared by name, line count
// and order, by the text of chosen lines, and between the two sets by scale. The binary tables are
// read back with the same kind of callback and must give the same definitions, while cut or
// altered tables must be refused. Each entry here is a name and its number of lines, and the order
// counts.
const Set kEnglish = {
    {"SOLID", 1},          {"ANGLE", 2},          {"ANSI31", 1},         {"ANSI32", 2},         {"ANSI33", 2},
    {"ANSI34", 4},         {"ANSI35", 2},         {"ANSI36", 1},         {"ANSI37", 2},         {"ANSI38", 2},
    {"AR-B816", 2},        {"AR-B816C", 4},       {"AR-B88", 2},         {"AR-BRELM", 8},       {"AR-BRSTD", 2},
    {"AR-CONC", 13},       {"AR-HBONE", 2},       {"AR-PARQ1", 14},      {"AR-RROOF", 3},       {"AR-RSHKE", 9},
    {"AR-SAND", 4},        {"BOX", 8},            {"BRASS", 2},          {"BRICK", 3},          {"BRSTONE", 8},
    {"CLAY", 4},           {"CORK", 4},           {"CROSS", 2},          {"DASH", 1},           {"DOLMIT", 2},
    {"DOTS", 1},           {"EARTH", 6},          {"ESCHER", 21},        {"FLEX", 2},           {"GOST_GLASS", 3},
    {"GOST_WOOD", 3},      {"GOST_GROUND", 3},    {"GRASS", 3},          {"GRATE", 2},          {"GRAVEL", 41},
    {"HEX", 3},            {"HONEY", 3},          {"HOUND", 2},          {"INSUL", 3},          {"ACAD_ISO02W100", 1},
    {"ACAD_ISO03W100", 1}, {"ACAD_ISO04W100", 1}, {"ACAD_ISO05W100", 1}, {"ACAD_ISO06W100", 2}, {"ACAD_ISO07W100", 1},
    {"ACAD_ISO08W100", 1}, {"ACAD_ISO09W100", 1}, {"ACAD_ISO10W100", 1}, {"ACAD_ISO11W100", 1}, {"ACAD_ISO12W100", 1},
    {"ACAD_ISO13W100", 2}, {"ACAD_ISO14W100", 2}, {"ACAD_ISO15W100", 2}, {"LINE", 1},           {"MUDST", 1},
    {"NET", 2},            {"NET3", 3},           {"PLAST", 3},          {"PLASTI", 4},         {"SACNCR", 2},
    {"SQUARE", 2},         {"STARS", 3},          {"STEEL", 2},          {"SWAMP", 6},          {"TRANS", 2},
    {"TRIANG", 3},         {"ZIGZAG", 2}};
// These 11 patterns add 25 lines, which takes the 72 patterns and 266 lines of the English set to
// the 83 and 291 expected of the metric table.
const Set kMetricOnly = {{"JIS_LC_20", 2},  {"JIS_LC_20A", 2}, {"JIS_LC_8", 2},    {"JIS_LC_8A", 2},
                         {"JIS_RC_10", 3},  {"JIS_RC_15", 3},  {"JIS_RC_18", 3},   {"JIS_RC_30", 3},
                         {"JIS_STN_1E", 2}, {"JIS_STN_2.5", 2}, {"JIS_WOOD", 1}};

// Two parallel lists: names[i] holds the name and line count of patterns[i], so whoever fills one
// must append to the other in the same step.
struct Loaded {
  Set names;
  std::vector<ZaArray<ZaHatchPatternLine>> patterns;
  // Looks up by name because the same pattern sits at different positions in the two sets. An
  // unknown name throws, which ends the test as a failure instead of comparing against an empty
  // pattern.
  const ZaArray<ZaHatchPatternLine>& operator[](const std::string& name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i].first == name) return patterns[i];
    throw std::out_of_range(name);
  }
};

Loaded load(bool metric) {
  Loaded out;
  // Patterns are kept in the order the callback delivers them, which is what the order check
  // relies on.
  zaDbHatchBuiltInPatterns(metric, [&](const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines) {
    out.names.emplace_back(std::string(ZaAnsiString(name, CP_UTF_8).c_str()), lines.length());
    out.patterns.push_back(lines);
  });
  return out;
}

/// One line as angle in degrees; base; offset; dashes.
std::string textOf(const ZaHatchPatternLine& l) {
  // std::to_string prints six decimals, so an angle of pi/4 reads 45.000000 and differences well
  // below 1e-6 vanish. Every dash is followed by a comma, the last one too, and a line without
  // dashes ends at the semicolon.
  std::string s = std::to_string(l.m_dLineAngle * 180.0 / 3.141592653589793) + ";" + std::to_string(l.m_basePoint.x) +
                  "," + std::to_string(l.m_basePoint.y) + ";" + std::to_string(l.m_patternOffset.x) + "," +
                  std::to_string(l.m_patternOffset.y) + ";";
  for (double d : l.m_dashes) s += std::to_string(d) + ",";
  return s;
}
}  // namespace zatest_ZaDbHatchPatternTablesTest
namespace zatest_ZaDbHatchPatternTablesTest {

TEST(ZaDbHatchPatternTables, NamesCountsAndOrderOfBothSets) {
  EXPECT_EQ(load(false).names, kEnglish);
  Set metric = kEnglish;
  // Index 58 is LINE in the English list, so the metric patterns land between ACAD_ISO15W100 and
  // LINE. Adding or removing an English pattern before LINE means changing this number.
  metric.insert(metric.begin() + 58, kMetricOnly.begin(), kMetricOnly.end());  // before LINE
  EXPECT_EQ(load(true).names, metric);
}

TEST(ZaDbHatchPatternTables, TellingDefinitionsAndMetricScaling) {
  const Loaded english = load(false), metric = load(true);
  const struct Row {
    bool metric;
    const char* name;
    std::vector<std::string> lines;
  } rows[] = {
      {false, "SOLID", {"45.000000;0.000000,0.000000;0.000000,0.125000;"}},
      {false, "ANSI31", {"45.000000;0.000000,0.000000;0.000000,0.125000;"}},
      {false, "LINE", {"0.000000;0.000000,0.000000;0.000000,0.125000;"}},
      {false, "NET", {"0.000000;0.000000,0.000000;0.000000,0.125000;", "90.000000;0.000000,0.000000;0.000000,0.125000;"}},
      {false, "DOTS", {"0.000000;0.000000,0.000000;0.031250,0.062500;0.000000,-0.062500,"}},
      {false, "DASH", {"0.000000;0.000000,0.000000;0.125000,0.125000;0.125000,-0.125000,"}},
      {false, "BRICK",
       {"0.000000;0.000000,0.000000;0.000000,0.250000;", "90.000000;0.000000,0.000000;0.000000,0.500000;0.250000,-0.250000,",
        "90.000000;0.250000,0.000000;0.000000,0.500000;-0.250000,0.250000,"}},
      {false, "ACAD_ISO02W100", {"0.000000;0.000000,0.000000;0.000000,5.000000;12.000000,-3.000000,"}},
      {true, "ACAD_ISO02W100", {"0.000000;0.000000,0.000000;0.000000,5.000000;12.000000,-3.000000,"}},
      {true, "ANSI31", {"45.000000;0.000000,0.000000;0.000000,3.175000;"}},
      {true, "JIS_WOOD", {"45.000000;0.000000,0.000000;0.000000,0.707107;"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.metric ? "metric " : "English ") + row.name);
    const ZaArray<ZaHatchPatternLine>& lines = (row.metric ? metric : english)[row.name];
    std::vector<std::string> got;
    for (const ZaHatchPatternLine& l : lines) got.push_back(textOf(l));
    EXPECT_EQ(got, row.lines);
  }
  // The text rows round to six decimals, so the angle is checked once more at full precision; it
  // must be pi/4 in radians.
  EXPECT_DOUBLE_EQ(english["ANSI31"][0].m_dLineAngle, 0.7853981633974483);
  // The shared patterns: the unscaled ones equal, the others 25.4 times as large.
  for (const auto& [name, count] : kEnglish) {
    SCOPED_TRACE(name);
    // SOLID and the GOST_ and ACAD_ISO patterns have the same numbers in both sets. The rest grow
    // by 25.4, as ANSI31 does with its offset of 0.125 becoming 3.175.
    const bool kept = name == "SOLID" || name.rfind("GOST_", 0) == 0 || name.rfind("ACAD_ISO", 0) == 0;
    const double f = kept ? 1.0 : 25.4;
    for (unsigned i = 0; i < count; ++i) {
      const ZaHatchPatternLine &e = english[name][i], &m = metric[name][i];
      // Scaling leaves directions alone, so the angles must match exactly, while the lengths get a
      // tolerance for the multiplication.
      EXPECT_EQ(e.m_dLineAngle, m.m_dLineAngle);
      EXPECT_NEAR(m.m_patternOffset.y, e.m_patternOffset.y * f, 1e-9);
      EXPECT_NEAR(m.m_basePoint.x, e.m_basePoint.x * f, 1e-9);
      // Stops the test on unequal dash counts, since the next loop indexes both arrays with the
      // English length.
      ASSERT_EQ(m.m_dashes.length(), e.m_dashes.length());
      for (unsigned k = 0; k < e.m_dashes.length(); ++k) EXPECT_NEAR(m.m_dashes[k], e.m_dashes[k] * f, 1e-9);
    }
  }
}

TEST(ZaDbHatchPatternTables, EveryPatternStrokesARegion) {
  for (const bool metricSet : {false, true}) {
    const Loaded set = load(metricSet);
    // 254 is 10 times 25.4, so the metric region grows with the patterns and the scaled ones meet
    // about as many strokes as in the English set.
    const double side = metricSet ? 254.0 : 10.0;
    ZaDbHatchRings::Ring ring;
    // The ring lists each corner once; the closing side back to the first point is implied.
    ring.points = {ZaGePoint2d(0, 0), ZaGePoint2d(side, 0), ZaGePoint2d(side, side), ZaGePoint2d(0, side)};
    for (std::size_t i = 0; i < set.names.size(); ++i) {
      SCOPED_TRACE(set.names[i].first);
      // The loaded set is const, so the pattern is placed on a copy.
      ZaArray<ZaHatchPatternLine> placed = set.patterns[i];
      ZaDbHatchPattern::applyScaleAndRotation(placed, ZaGePoint2d(), 1.0, 0.0);
      ZaArray<ZaGePoint2d> starts, ends;
      // 100000 is the stroke limit handed to the call. The result must be true and there must be
      // at least one stroke, so a pattern that draws nothing in the square fails as well.
      EXPECT_TRUE(ZaDbHatchRings::strokes({ring}, placed, 100000, starts, ends));
      EXPECT_GT(starts.length(), 0u);
    }
  }
}

struct TableCounts {
  std::size_t patterns = 0, lines = 0, dashes = 0;
};

// Tallies what the reader delivers and, if read is given, also keeps the definitions. A reader
// error is recorded as a failure here, but the counts gathered so far are still returned.
TableCounts countsOf(const std::vector<std::uint8_t>& table, Loaded* read = nullptr) {
  TableCounts c;
  EXPECT_EQ(zaDbHatchReadPatTable(table.data(), table.size(),
                                  [&](const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines) {
                                    ++c.patterns;
                                    c.lines += lines.length();
                                    for (const ZaHatchPatternLine& l : lines) c.dashes += l.m_dashes.length();
                                    if (read) {
                                      read->names.emplace_back(std::string(ZaAnsiString(name, CP_UTF_8).c_str()),
                                                               lines.length());
                                      read->patterns.push_back(lines);
                                    }
                                  }),
            eOk);
  return c;
}

// Catches: a binary table that does not read back to the definitions (a
// field out of order, a wrong width or byte order), or a wrong length
// field. The pattern and line counts are those of the standard tables;
// the dash and byte totals are those of the definitions as listed. The
// standard tables are said to hold 537 and 541 dash values in 16902 and
// 18190 bytes: 39 and 31 dash values more than the listed patterns have,
// which is exactly the byte difference (8 bytes a value).
TEST(ZaDbHatchPatternTables, BinaryTablesReadBackToTheDefinitions) {
  const struct Row {
    bool metric;
    // The byte totals follow from the layout: 8 bytes of header, 5 per pattern plus its name, 44
    // per line and 8 per dash. For the English set that is 8 + 72 * 5 + 534 name characters + 266
    // * 44 + 498 * 8 = 16590.
    std::size_t patterns, lines, dashes, bytes;
  } rows[] = {{false, 72, 266, 498, 16590}, {true, 83, 291, 510, 17942}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.metric ? "metric" : "english");
    const std::vector<std::uint8_t>& table = zaDbHatchBuiltInTable(row.metric);
    ASSERT_GE(table.size(), 8u);
    // The length is stored low byte first. The top byte is widened to unsigned before the shift,
    // because as a plain int a value of 0x80 or more would run into the sign bit.
    const std::uint32_t length = table[0] | table[1] << 8 | table[2] << 16 | std::uint32_t(table[3]) << 24;
    // The length field does not count its own 4 bytes: 16590 bytes in all are stored as 16586.
    EXPECT_EQ(length, table.size() - 4);
    EXPECT_EQ(table.size(), row.bytes);
    Loaded read;
    const TableCounts c = countsOf(table, &read);
    EXPECT_EQ(c.patterns, row.patterns);
    EXPECT_EQ(c.lines, row.lines);
    EXPECT_EQ(c.dashes, row.dashes);
    const Loaded defined = load(row.metric);
    // The names carry the line counts, so equality here also keeps the line index below within
    // both patterns.
    ASSERT_EQ(read.names, defined.names);
    for (std::size_t i = 0; i < read.patterns.size(); ++i)
      for (unsigned k = 0; k < read.patterns[i].length(); ++k)
        EXPECT_EQ(textOf(read.patterns[i][k]), textOf(defined.patterns[i][k])) << read.names[i].first;
  }
}

// Catches: a damaged table read past its end or trusted for its counts.
// Every truncation and a few forged counts end in eInvalidInput.
TEST(ZaDbHatchPatternTables, DamagedBinaryTablesAreRefused) {
  const std::vector<std::uint8_t>& table = zaDbHatchBuiltInTable(false);
  auto sink = [](const ZaString&, const ZaArray<ZaHatchPatternLine>&) {};
  // The cuts fall before and inside the length field, inside the pattern count, just after the
  // first name's length byte, halfway, and one byte short of the end.
  for (std::size_t n : {std::size_t(0), std::size_t(3), std::size_t(7), std::size_t(9), table.size() / 2,
                        table.size() - 1}) {
    std::vector<std::uint8_t> cut(table.begin(), table.begin() + std::ptrdiff_t(n));
    SCOPED_TRACE(n);
    EXPECT_EQ(zaDbHatchReadPatTable(cut.data(), cut.size(), sink), eInvalidInput);
  }
  const struct Forged {
    const char* name;
    // Each offset is the highest byte of a 4-byte field, so 0x7f turns the value into more than
    // two thousand million. SOLID comes first: 8 header bytes, 1 for the name length, 5 for the
    // name, 4 for the line count, then 40 bytes of line data before the dash count, whose top byte
    // is at 61.
    std::size_t at;
    std::uint8_t value;
  } forged[] = {{"length", 3, 0x7f}, {"pattern count", 7, 0x7f}, {"line count of SOLID", 8 + 1 + 5 + 3, 0x7f},
                {"dash count of SOLID", 8 + 1 + 5 + 4 + 40 + 3, 0x7f}};
  for (const Forged& f : forged) {
    SCOPED_TRACE(f.name);
    std::vector<std::uint8_t> bad = table;
    bad[f.at] = f.value;
    EXPECT_EQ(zaDbHatchReadPatTable(bad.data(), bad.size(), sink), eInvalidInput);
  }
  // A null table must be refused even when the size claims there are bytes to read.
  EXPECT_EQ(zaDbHatchReadPatTable(nullptr, 100, sink), eInvalidInput);
}

}  // namespace zatest_ZaDbHatchPatternTablesTest
