// MText paragraphs, line records and their placement with a fixed-advance
// font (every character half a text height wide, ink from the base line
// up to the height): tab stops, the words and lines a text breaks into,
// and where paragraph alignment, in-line alignment, spreads and the text
// height put the fragments.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "runtime/gi/ZaFont.h"
#include "entities/text/ZaMTextIterator.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "text/ZaDbMTextLines.h"

namespace zatest_ZaMTextParagraphTest {
class HalfAdvanceFont : public ZaFont {
 public:
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiCommonDraw* draw, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    if (c != L' ') draw->rawGeometry().polyline(2, stroke);
    a.set(0.5, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t c, ZaGePoint2d& a, ZaGiConveyorGeometry* geom, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 1, 0)};
    if (c != L' ') geom->polylineProc(2, stroke, nullptr, nullptr, -1);
    a.set(0.5, 0.0);
    return eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties& p) override {
    a.set(0.5 * p.m_trackingPercent, 0.0);
  }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
};

struct Fixture : EntityFixture {
  ZaStaticRxObject<HalfAdvanceFont> font;
  ZaGiTextStyle style;
  Fixture() { style.setFontObjects(&font, nullptr); }

  ZaMTextRendererData data(const wchar_t* contents, double width = 0.0, int attachment = 1) const {
    ZaMTextRendererData d;
    d.contents = contents;
    d.textHeight = 1.0;
    d.definedWidth = width;
    d.attachment = attachment;
    return d;
  }
  /// The fragments as "x,y text".
  std::vector<std::string> fragments(const ZaMTextRendererData& d) const {
    std::vector<std::string> out;
    for (const ZaMTextFragmentData& f : zaDbMTextLayout(d, ZaColumnsData(), style, nullptr).fragments) {
      std::ostringstream s;
      s << f.location.x << "," << f.location.y << " "
        << std::string(f.text.c_str(), f.text.c_str() + f.text.getLength());
      out.push_back(s.str());
    }
    return out;
  }
  /// The paragraphs' lines, each as its words' texts joined by "|" (a
  /// break word as "\n"), paragraphs apart by "#".
  std::string lines(const ZaMTextRendererData& d) {
    std::list<TextProps> runs;
    std::vector<TextProps> stack(1);
    stack.front().style = style;
    stack.front().style.setTextSize(d.textHeight);
    std::vector<ZaTextIndent> indents;
    ZaMTextIterator it(nullptr, d.contents.c_str(), CP_UNDEFINED, &font, nullptr);
    it.process(runs, stack, indents);
    std::vector<ZaMTextParagraph> paragraphs;
    getParagraphs(nullptr, d, runs, indents, paragraphs);
    std::string out;
    for (const ZaMTextParagraph& p : paragraphs) {
      if (!out.empty()) out += "#";
      for (std::size_t k = 0; k < p.lines.size(); ++k) {
        if (k) out += "/";
        for (std::size_t w = 0; w < p.lines[k].words.size(); ++w) {
          if (w) out += "|";
          for (const TextProps* r : p.lines[k].words[w].runs)
            out += r->lineBreak ? std::string("\\n") : std::string(r->text.c_str(), r->text.c_str() + r->text.getLength());
        }
      }
      if (!p.lines.empty() && !p.lines.back().lastLine) out += "(last line unmarked)";
    }
    return out;
  }
};

using Frags = std::vector<std::string>;

// Catches a grid stop that does not move on from a pen standing on it, a
// listed stop at or before the text end taken, or the next-stop search
// landing anywhere but the first stop beyond the pen.
TEST(ZaMTextParagraph, NextTabStop) {
  struct Case {
    std::vector<double> stops;
    double x, e;
    bool defaultOnly, nextStop;
    double position;
    bool fromList;
  } cases[] = {
      {{}, 0.0, 0.0, false, false, 2.0, false},   {{}, 2.0, 2.0, false, false, 4.0, false},
      {{}, 1.9, 1.9, false, false, 2.0, false},   {{1, 3}, 1.0, 1.0, false, false, 3.0, true},
      {{1, 3}, 3.0, 3.0, false, false, 4.0, false}, {{1, 3}, 0.0, 0.0, true, false, 2.0, false},
      {{1, 3, 5}, 1.5, 0.5, false, false, 2.0, false}, {{1, 3, 5}, 1.5, 0.5, false, true, 3.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaTextIndent ind;
    ind.tabStep = 2.0;
    for (double s : c.stops) ind.tabulations.push_back({s, ZaTabulation::kLeft, true});
    ZaTabulation t;
    EXPECT_TRUE(ind.getTabulation(c.x, c.e, t, c.defaultOnly, c.nextStop));
    EXPECT_DOUBLE_EQ(t.position, c.position);
    EXPECT_EQ(t.fromList, c.fromList);
  }
}

// Catches an empty paragraph added after a closing paragraph break, a
// closing line break without its empty line, a wide word parted from the
// blanks after it, or words of one format left apart on a line.
TEST(ZaMTextParagraph, WordsAndLines) {
  Fixture f;
  struct Case {
    const wchar_t* contents;
    double width;
    std::string lines;
  } cases[] = {
      {L"ab cd\\Pef\\P", 0.0, "ab cd#ef"},
      {L"ab\\P\\Pcd", 0.0, "ab#\\n#cd"},
      {L"ab\n", 0.0, "ab\\n/\\n"},
      {L"a bbbbbbbbbb{\\C1; }c", 3.0, "a /bbbbbbbbbb| /c"},
      {L"bbbbbbbbbb{\\C1; }c", 3.0, "bbbbbbbbbb| /c"},
      {L"aa bb{\\C1;cc}", 0.0, "aa bb|cc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(f.lines(f.data(c.contents, c.width)), c.lines);
  }
}

// Catches the paragraph's own alignment ignored, in-line alignment not
// raising a smaller run, spreads that do not fall back when they cannot
// spread, a stop beyond the line kept at its start, and the last line's
// descent (here the underline's) left out of the text height.
TEST(ZaMTextParagraph, Placement) {
  Fixture f;
  struct Case {
    const char* name;
    ZaMTextRendererData data;
    Frags fragments;
  } cases[] = {
      {"centred paragraph", f.data(L"\\pqc;ab", 4.0), {"1.5,-1 ab"}},
      {"right paragraph", f.data(L"\\pqr;ab", 4.0), {"3,-1 ab"}},
      {"right paragraph, centred attachment", f.data(L"\\pqr;ab", 4.0, 2), {"1,-1 ab"}},
      {"centred in-line", f.data(L"{\\H2x;A}\\A1;b"), {"0,-2 A", "1,-1.5 b"}},
      {"top in-line", f.data(L"{\\H2x;A}\\A2;b"), {"0,-2 A", "1,-1 b"}},
      {"one character distributed stands centred", f.data(L"\\pqd;a", 4.0), {"1.75,-1 a"}},
      {"too wide to distribute: centred", f.data(L"\\pqd;abcdefghij", 4.0), {"-0.5,-1 abcdefghij"}},
      {"justified without blanks: as it stands", f.data(L"\\pqj;abcdefgh ij", 4.0),
       {"0,-1 abcdefgh", "0,-2.66667 ij"}},
      {"justified without blanks, centred", f.data(L"\\pqj;abcdefgh ij", 4.0, 2),
       {"-2,-1 abcdefgh", "-0.5,-2.66667 ij"}},
      {"a stop beyond the line dropped at its start", f.data(L"\\pt5;\tab", 3.0), {"0,-1 ab"}},
      {"middle left", f.data(L"a\\Pb", 0.0, 4), {"0,0.333333 a", "0,-1.33333 b"}},
      {"underlined bottom line stands on its descent", f.data(L"\\Lab", 0.0, 7), {"0,0.2 ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.fragments(c.data), c.fragments);
  }
}
}  // namespace zatest_ZaMTextParagraphTest

namespace zatest_ZaMTextParagraphTest {
// Catches a dynamic first column of height 0 taken as no room at all,
// dynamic columns that ignore their own heights, or static columns whose
// width follows the text instead of their count.
TEST(ZaMTextParagraph, Columns) {
  Fixture f;
  struct Case {
    const char* name;
    int type, count;
    std::vector<double> heights;
    const wchar_t* contents;
    Frags fragments;
    double actualWidth;
  } cases[] = {
      {"dynamic, first height 0: one column", 2, 2, {0.0}, L"aa\\Pbb\\Pcc",
       {"0,-1 aa", "0,-2.66667 bb", "0,-4.33333 cc"}, 1.0},
      {"dynamic by its heights", 2, 2, {2.0, 5.0}, L"aa\\Pbb\\Pcc",
       {"0,-1 aa", "4,-1 bb", "4,-2.66667 cc"}, 7.0},
      {"static three columns", 1, 3, {}, L"aa", {"0,-1 aa"}, 11.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaMTextRendererData d = f.data(c.contents);
    d.definedHeight = 1.0;
    ZaColumnsData cols;
    cols.type = c.type, cols.count = c.count, cols.width = 3.0, cols.gutter = 1.0;
    for (double h : c.heights) cols.heights.append(h);
    const ZaDbMTextLayoutResult lay = zaDbMTextLayout(d, cols, f.style, nullptr);
    Frags got;
    for (const ZaMTextFragmentData& fr : lay.fragments) {
      std::ostringstream s;
      s << fr.location.x << "," << fr.location.y << " "
        << std::string(fr.text.c_str(), fr.text.c_str() + fr.text.getLength());
      got.push_back(s.str());
    }
    EXPECT_EQ(got, c.fragments);
    EXPECT_DOUBLE_EQ(lay.actualWidth, c.actualWidth);
  }
}
}  // namespace zatest_ZaMTextParagraphTest

namespace zatest_ZaMTextParagraphTest {
/// A fragment of `text` at `x` in the fixture's style.
ZaMTextFragmentData fragmentOf(const Fixture& f, const wchar_t* text, double x) {
  ZaMTextFragmentData fr;
  fr.style = f.style;
  fr.style.setTextSize(1.0);
  fr.text = text;
  fr.location.set(x, 0.0, 0.0);
  return fr;
}

std::vector<std::string> textsOf(const std::vector<ZaMTextFragmentData>& frags) {
  std::vector<std::string> out;
  for (const ZaMTextFragmentData& f : frags)
    out.push_back(std::string(f.text.c_str(), f.text.c_str() + f.text.getLength()));
  return out;
}

// Catches field text or a tab joined into its neighbours, a tab that
// does not become blanks of its gap while exploding, or a joined
// fragment whose underline stops at its first part.
TEST(ZaMTextParagraph, MergedLineFragments) {
  Fixture f;
  std::vector<ZaMTextFragmentData> line{fragmentOf(f, L"ab", 0.0), fragmentOf(f, L"cd", 1.0),
                                        fragmentOf(f, L"ef", 2.0), fragmentOf(f, L"", 3.0),
                                        fragmentOf(f, L"gh", 4.0)};
  for (ZaMTextFragmentData& fr : line) {
    fr.hasUnderline = true;
    fr.underlineEnd.set(fr.location.x + 1.0, -0.2, 0.0);
  }
  line[2].fieldText = true;
  line[3].tab = true;
  line[3].extentsMax.x = 1.0;  // the gap: two blanks of 0.5
  std::vector<ZaMTextFragmentData> out;
  std::vector<ZaMTextFragmentData> copy = line;
  mergeLineFragments(copy, out, false);
  EXPECT_EQ(textsOf(out), (std::vector<std::string>{"abcd", "ef", "", "gh"}));
  EXPECT_DOUBLE_EQ(out.at(0).underlineEnd.x, 2.0);
  line[2].fieldText = false;
  out.clear();
  mergeLineFragments(line, out, true);
  EXPECT_EQ(textsOf(out), (std::vector<std::string>{"abcdef  gh"}));
}
}  // namespace zatest_ZaMTextParagraphTest

namespace zatest_ZaMTextParagraphTest {
// Catches dynamic columns of no set height (counted -1) leaving the text
// a negative height and its box upside down.
TEST(ZaMTextParagraph, ColumnsOfNoSetHeight) {
  Fixture f;
  ZaColumnsData cols;
  cols.type = 2, cols.count = 2, cols.width = 3.0, cols.gutter = 1.0;
  cols.heights.append(0.0);
  const ZaDbMTextLayoutResult lay = zaDbMTextLayout(f.data(L"aa\\Nbb"), cols, f.style, nullptr);
  EXPECT_DOUBLE_EQ(lay.actualHeight, 1.0);
  EXPECT_DOUBLE_EQ(lay.maxY - lay.minY, 1.0);
  EXPECT_EQ(lay.columnCount, 2);
}
}  // namespace zatest_ZaMTextParagraphTest
