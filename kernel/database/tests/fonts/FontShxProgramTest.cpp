// The shape-program interpreter: commands, pen, joins, arcs, subshapes,
// the position stack, the vertical prefix and hostile programs.
#include <gtest/gtest.h>

#include "database/testsupport/FontTestSupport.h"
#include "database/fonts/ZaShxVectorizer.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_FontShxProgramTest {

struct ProgramRun {
  ZaResult result = eOk;
  ZaGePoint2d end;
  bool drawn = false;
  ZaGePoint2d boxMin, boxMax;
  std::vector<std::string> polylines, arcs, circles;
};

// Runs shape 65 (or `code`) of the font with collection on.
ProgramRun run(ZaShxFont* font, std::uint16_t code = 65, bool vertical = false) {
  _TypeShapeInfo rec;
  ZaShxVectorizer v(font->data(), false);
  v.m_collect = true;
  v.m_pRecord = &rec;
  v.m_fontFlags = font->getFlags();
  if (vertical) v.m_props.m_flags = ZaTextProperties::kVertical;
  ProgramRun r;
  r.result = v.drawAux(font, code, r.end, false);
  r.drawn = v.m_drawn;
  r.boxMin = v.m_boxMin;
  r.boxMax = v.m_boxMax;
  r.polylines = polylinesOf(rec);
  for (const FontArc& a : rec.arcs) r.arcs.push_back(pt(a.start) + " " + pt(a.middle) + " " + pt(a.end));
  for (const FontCircle& c : rec.circles) r.circles.push_back(pt(ZaGePoint2d(c.x, c.y)) + " r" + std::to_string(c.radius));
  return r;
}

ProgramRun runProgram(const Bytes& program, bool vertical = false) {
  ZaSmartPtr<ZaShxFont> font = programFont({{65, program}});
  return run(font.get(), 65, vertical);
}

struct ProgramCase {
  const char* what;
  Bytes program;
  std::vector<std::string> polylines;
  std::vector<std::string> arcs;
  std::vector<std::string> circles;
  const char* end;
};

// Catches wrong direction tables, lost joins, pen-up segments, scale
// errors, arc angles and centres, bulge sides and operand counts.
TEST(FontShxProgram, CommandTable) {
  FontRuntime rt;
  const ProgramCase cases[] = {
      {"up 8, right 8", {0x84, 0x80, 0}, {"(0,0) (0,8) (8,8)"}, {}, {}, "(8,8)"},
      {"pen-up move splits", {0x84, 2, 0x80, 1, 0x8C, 0}, {"(0,0) (0,8)", "(8,8) (8,0)"}, {}, {}, "(8,0)"},
      {"all 16 directions", {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0},
       {"(0,0) (1,0) (2,0.5) (3,1.5) (3.5,2.5) (3.5,3.5) (3,4.5) (2,5.5) (1,6)"}, {}, {}, "(1,6)"},
      {"directions 8 to 15", {0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0},
       {"(0,0) (-1,0) (-2,-0.5) (-3,-1.5) (-3.5,-2.5) (-3.5,-3.5) (-3,-4.5) (-2,-5.5) (-1,-6)"}, {}, {}, "(-1,-6)"},
      {"scale 2 then 1/2", {4, 2, 0x10, 3, 2, 0x10, 0}, {"(0,0) (2,0) (3,0)"}, {}, {}, "(3,0)"},
      {"one displacement", {8, 3, 0xFC, 0}, {"(0,0) (3,-4)"}, {}, {}, "(3,-4)"},
      {"displacements to 0,0", {9, 2, 3, 0xFF, 4, 0, 0, 0}, {"(0,0) (2,3) (1,7)"}, {}, {}, "(1,7)"},
      {"zero vector twice the point", {0x0F, 0}, {"(0,0) (0,0)"}, {}, {}, "(0,0)"},
      {"octant full circle", {10, 1, 0, 0}, {}, {}, {"(-1,0) r1.000000"}, "(0,0)"},
      {"octant arc ccw 45 to 135", {10, 2, 0x12, 0}, {}, {"(0,0) (-1.414,0.586) (-2.828,0)"}, {}, "(-2.828,0)"},
      {"octant arc cw 45 to 315", {10, 2, 0x92, 0}, {}, {"(0,-2.828) (0.586,-1.414) (0,0)"}, {}, "(0,-2.828)"},
      {"fractional arc", {11, 0, 128, 0, 4, 0x02, 0}, {}, {"(0,0) (-0.674,2.222) (-2.469,3.696)"}, {}, "(-2.469,3.696)"},
      {"bulge half circle below", {12, 8, 0, 127, 0}, {}, {"(0,0) (4,-4) (8,0)"}, {}, "(8,0)"},
      {"bulge negative: half circle above", {12, 8, 0, 0x81, 0}, {}, {"(8,0) (4,4) (0,0)"}, {}, "(8,0)"},
      {"bulge on a vertical chord", {12, 0, 8, 127, 0}, {}, {"(0,0) (4,4) (0,8)"}, {}, "(0,8)"},
      {"bulge 0,0 reads no bulge", {12, 0, 0, 0x10, 0}, {"(0,0) (1,0)"}, {}, {}, "(1,0)"},
      {"bulge 0 is a line", {13, 4, 0, 0, 0, 4, 0, 0, 0, 0}, {"(0,0) (4,0) (4,4)"}, {}, {}, "(4,4)"},
      {"pop on empty stack", {6, 0x10, 0}, {"(0,0) (1,0)"}, {}, {}, "(1,0)"},
      {"push and pop", {5, 0x20, 6, 0x14, 0}, {"(0,0) (2,0)", "(0,0) (0,1)"}, {}, {}, "(0,1)"},
      {"vertical prefix skips in horizontal text", {14, 8, 0, 0xF6, 0x10, 0}, {"(0,0) (1,0)"}, {}, {}, "(1,0)"},
      {"prefix chain skips one command", {14, 14, 14, 4, 2, 0x10, 0}, {"(0,0) (1,0)"}, {}, {}, "(1,0)"},
  };
  for (const ProgramCase& c : cases) {
    const ProgramRun r = runProgram(c.program);
    EXPECT_EQ(r.result, eOk) << c.what;
    EXPECT_EQ(r.polylines, c.polylines) << c.what;
    EXPECT_EQ(r.arcs, c.arcs) << c.what;
    EXPECT_EQ(r.circles, c.circles) << c.what;
    EXPECT_EQ(pt(r.end), c.end) << c.what;
  }
}

// Catches a dot that records geometry or is left out of the box.
TEST(FontShxProgram, DotSetsBoxAndDrawnOnly) {
  FontRuntime rt;
  const ProgramRun r = runProgram({1, 2, 0});
  EXPECT_TRUE(r.drawn);
  EXPECT_TRUE(r.polylines.empty());
  EXPECT_EQ(pt(r.boxMin), "(0,0)");
  EXPECT_EQ(pt(r.boxMax), "(0,0)");
}

// Catches the vertical-only command not running in vertical text.
TEST(FontShxProgram, VerticalPrefixRunsInVerticalText) {
  FontRuntime rt;
  const ProgramRun r = runProgram({14, 8, 0, 0xF6, 0}, true);
  EXPECT_EQ(r.polylines, std::vector<std::string>{"(0,0) (0,-10)"});
  EXPECT_EQ(pt(r.end), "(0,-10)");
}

// Catches subshapes that keep the caller's pen-up state, lose the join of
// touching runs or read the number wrongly.
TEST(FontShxProgram, SubshapeStartsPenDownAndSharesState) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font = programFont({{65, {2, 7, 66, 0x10, 0}}, {66, {0x10, 0}}});
  const ProgramRun r = run(font.get());
  EXPECT_EQ(r.result, eOk);
  EXPECT_EQ(r.polylines, std::vector<std::string>{"(0,0) (1,0) (2,0)"});
  // Unicode fonts number subshapes with two bytes, high byte first.
  ZaSmartPtr<ZaShxFont> uni = programFont({{65, {7, 0x01, 0x02, 0}}, {0x0102, {0x30, 0}}}, 10, ZaFont::kUnicodeFont);
  EXPECT_EQ(run(uni.get()).polylines, std::vector<std::string>{"(0,0) (3,0)"});
}

// Catches a pop of a foreign entry that ignores the origin rule.
TEST(FontShxProgram, PopOfEntryPushedBySubshape) {
  FontRuntime rt;
  // Away from the origin the pen goes to the pushed point.
  ZaSmartPtr<ZaShxFont> away = programFont({{65, {7, 66, 0x20, 6, 0x14, 0}}, {66, {0x10, 5, 0}}});
  EXPECT_EQ(pt(run(away.get()).end), "(1,1)");
  // At the origin it goes to the negated point.
  ZaSmartPtr<ZaShxFont> origin = programFont({{65, {7, 66, 6, 0}}, {66, {8, 3, 4, 5, 8, 0xFD, 0xFC, 0}}});
  EXPECT_EQ(pt(run(origin.get()).end), "(-3,-4)");
}

// Catches unbounded recursion and missing subshapes that pass as success.
TEST(FontShxProgram, RecursionAndMissingSubshapesFail) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> self = programFont({{65, {0x10, 7, 65, 0}}});
  const ProgramRun r = run(self.get());
  EXPECT_EQ(r.result, eKeyNotFound);
  EXPECT_EQ(pt(r.end), "(11,0)");  // 11 nested runs drew one unit each
  ZaSmartPtr<ZaShxFont> missing = programFont({{65, {7, 99, 0x10, 0}}});
  EXPECT_EQ(run(missing.get()).result, eKeyNotFound);
  EXPECT_EQ(run(missing.get(), 70).result, eKeyNotFound);
}

// Catches an infinite scale from a divisor of 0 and a scale that
// overflows: both end the program instead of drawing infinite points.
TEST(FontShxProgram, BadScaleFails) {
  FontRuntime rt;
  EXPECT_EQ(runProgram({3, 0, 0x10, 0}).result, eInvalidInput);
  Bytes grow;
  for (int i = 0; i < 200; ++i) grow.insert(grow.end(), {4, 255});
  grow.insert(grow.end(), {0x10, 0});
  EXPECT_EQ(runProgram(grow).result, eInvalidInput);
}

// Catches exponential subshape fan-out running (practically) forever.
TEST(FontShxProgram, SubshapeFanOutEndsWithinBudget) {
  FontRuntime rt;
  std::vector<std::pair<std::uint16_t, Bytes>> programs;
  for (std::uint16_t level = 0; level < 10; ++level) {
    Bytes p;
    for (int i = 0; i < 100; ++i) p.insert(p.end(), {7, std::uint8_t(66 + level)});
    p.push_back(0);
    programs.emplace_back(std::uint16_t(65 + level), p);
  }
  programs.emplace_back(std::uint16_t(75), Bytes{0x10, 0});
  ZaSmartPtr<ZaShxFont> font = programFont(programs);
  EXPECT_EQ(run(font.get()).result, eInvalidInput);
}

// Catches reads past the font's bytes: each must be an index error.
TEST(FontShxProgram, ReadsPastTheEndThrow) {
  FontRuntime rt;
  const Bytes truncated[] = {{0x84}, {9, 1, 1}, {10, 2}, {11, 0, 0, 0}, {12, 8, 0}, {7}, {14}, {14, 9, 1, 1}, {3}};
  for (const Bytes& p : truncated) {
    SCOPED_TRACE(tableRow(truncated, p));
    ZaSmartPtr<ZaShxFont> font = programFont({{65, p}});
    EXPECT_ZA_ERROR(run(font.get()), eInvalidIndex);
  }
}

}  // namespace zatest_FontShxProgramTest
