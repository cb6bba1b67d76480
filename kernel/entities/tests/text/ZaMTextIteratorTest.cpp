// The MText format-code parser: runs, their text and formatting, the
// paragraph settings, and contents cut off in the middle of a code.
#include <gtest/gtest.h>

#include <string>

#include "entities/text/ZaMTextIterator.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaMTextIteratorTest {
// Runs format-code strings through ZaMTextIterator and checks the results against tables of
// expected values. parse() seeds one formatting state, lets process() fill the run list, the state
// stack and the paragraph settings, and returns all of it as one value. describe() flattens the
// runs into a short notation for the grammar tables, while other tests read run properties, stack
// size or paragraph fields directly. Further tests call the string checks and the height
// conversion without parse(), and the last one writes ZaTextIndent settings back to code.
struct Parsed {
  std::list<TextProps> runs;
  std::vector<TextProps> stack;
  std::vector<ZaTextIndent> paragraphs;
  bool divider = false;
  // Gives index access to the std::list. The pointers lead into this object's runs, so the Parsed
  // must be kept in a variable for as long as they are used.
  std::vector<const TextProps*> list() const {
    std::vector<const TextProps*> out;
    for (const TextProps& r : runs) out.push_back(&r);
    return out;
  }
};

Parsed parse(const wchar_t* contents, bool fields = false, bool plain = false) {
  Parsed p;
  TextProps start;
  // The base height that relative values multiply: \H2x gives 5.0, and \pxi-1 gives a first line
  // indent of -2.5.
  start.style.setTextSize(2.5);
  p.stack.push_back(start);
  ZaMTextIterator it(nullptr, contents, CP_UNDEFINED, nullptr, nullptr);
  it.setDoParsePercentPercent(false);
  it.setProcessField(fields);
  p.divider = it.process(p.runs, p.stack, p.paragraphs, plain);
  return p;
}

/// The runs as text: marks in angle brackets, run texts in quotes.
std::string describe(const Parsed& p) {
  std::string out;
  for (const TextProps& r : p.runs) {
    if (!out.empty()) out += ' ';
    // Paragraph and column breaks carry lineBreak too, which is what keeps quotes off their marks
    // below, so they must be tested before it or they would print as <LF>.
    if (r.paragraphBreak) out += "<P>";
    else if (r.columnBreak) out += "<N>";
    else if (r.lineBreak) out += "<LF>";
    else if (r.tab) out += "<TAB>";
    else if (r.stacked) out += "<S>";
    std::string t;
    for (int i = 0; i < r.text.getLength(); ++i) {
      const wchar_t c = r.text.getAt(i);
      // The code is printed in decimal, so the degree sign appears as U+176 and not as U+00B0.
      t += c < 128 ? std::string(1, char(c)) : "U+" + std::to_string(int(c));
    }
    if (!r.lineBreak && !r.tab && !r.stacked) out += "\"" + t + "\"" + (r.fieldText ? "f" : "");
  }
  return out;
}

TEST(ZaMTextIterator, RunsOfTheGrammar) {
  // A break is followed by a new run even when no text is left, and blanks stay at the end of the
  // run they close. An unknown code such as \Z stays as text, and so does the opening of a field
  // that is never closed.
  struct Row {
    const wchar_t* contents;
    const char* runs;
    bool fields;
  } rows[] = {
      {L"", "\"\"", false},
      {L"ab\\P", "\"ab\" <P> \"\"", false},
      {L"a  b", "\"a  \" \"b\"", false},
      {L"\\Z", "\"\\Z\"", false},
      {L"\\\\", "\"\\\" \"\"", false},
      {L"\\{x", "\"{\" \"x\"", false},
      {L"1%%d", "\"1U+176\"", false},
      {L"x%<\\AcVar Date>%y", "\"x\" \"AcVar \"f \"Date\"f \"y\"", true},
      {L"x%<no end", "\"x%<no \" \"end\"", true},
      {L"a\tb\nc\rd", "\"a\" <TAB> \"b\" <LF> \"c\" \"d\"", false},
      {L"}a{b", "\"a\" \"b\"", false},
      {L"\\S1/2;x", "<S> \"x\"", false},
      {L"a\\Nb", "\"a\" <N> \"b\"", false},
      // Cut off in the middle of a code: nothing is read past the end.
      {L"ab\\", "\"ab\" \"\\\"", false},
      {L"{\\H2", "\"\"", false},
      {L"\\S1/", "<S> \"\"", false},
      {L"\\fArial", "\"\"", false},
      {L"\\pxt", "\"\"", false},
      {L"\\C", "\"\"", false},
      {L"%%", "\"%%\"", false},
      {L"x%<", "\"x%<\"", true},
  };
  for (const Row& row : rows) {
    std::wstring w(row.contents);
    SCOPED_TRACE(std::string(w.begin(), w.end()));
    EXPECT_EQ(describe(parse(row.contents, row.fields)), row.runs);
  }
  // The closing break already opens a second paragraph record, though no text follows it.
  EXPECT_EQ(parse(L"ab\\P").paragraphs.size(), 2u);
}

TEST(ZaMTextIterator, FormattingCodes) {
  Parsed h = parse(L"\\H2x;A\\H0;B\\W20;C\\Q15;D\\C300;E\\c255;F\\A1;G");
  auto r = h.list();
  // Fatal on a mismatch, because the indexing below would otherwise run past the vector.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_DOUBLE_EQ(r[0]->style.textSize(), 5.0);
  EXPECT_DOUBLE_EQ(r[1]->style.textSize(), 5.0);  // \H0 is ignored
  EXPECT_DOUBLE_EQ(r[2]->style.xScale(), 10.0);   // \W is limited to 10
  EXPECT_NEAR(r[3]->style.obliquingAngle(), 15 * 3.141592653589793 / 180, 1e-12);
  EXPECT_EQ(r[4]->color.colorMethod(), ZaCmEntityColor::kByLayer);
  EXPECT_EQ(r[5]->color.colorMethod(), ZaCmEntityColor::kByColor);
  // \c takes one number with red in the lowest byte: 255 is 0x0000FF, hence red 255 and blue 0.
  EXPECT_EQ(r[5]->color.red(), 255);
  EXPECT_EQ(r[5]->color.blue(), 0);
  EXPECT_EQ(r[6]->alignment, 1);

  // The closing brace brings back the state from before the opening one, so B is not underlined
  // and only the seeded entry is left on the stack.
  Parsed u = parse(L"{\\LA}B");
  ASSERT_EQ(u.runs.size(), 2u);
  EXPECT_TRUE(u.runs.front().style.isUnderlined());
  EXPECT_FALSE(u.runs.back().style.isUnderlined());
  EXPECT_EQ(u.stack.size(), 1u);
  EXPECT_EQ(parse(L"{{a").stack.size(), 3u);  // unmatched braces leave their states
}

TEST(ZaMTextIterator, StackedText) {
  // kind is the separator that was read, or ^ when there is none, as in \S12; with its empty
  // bottom. After ~ comes the alignment character, so 1.5~.2.25 splits into 1.5 and 2.25 aligned
  // on the point. An escaped separator belongs to the text: 1\/2/3 is 1/2 over 3.
  struct Row {
    const wchar_t *contents, *top, *bottom;
    wchar_t kind, align;
  } rows[] = {
      {L"\\S1/2;", L"1", L"2", L'/', 0},        {L"\\S1#2;", L"1", L"2", L'#', 0},
      {L"\\S1^2;", L"1", L"2", L'^', 0},        {L"\\S12;", L"12", L"", L'^', 0},
      {L"\\S1.5~.2.25;", L"1.5", L"2.25", L'^', L'.'}, {L"\\S1\\/2/3;", L"1/2", L"3", L'/', 0},
      {L"\\S%%d/2;", L"\u00B0", L"2", L'/', 0},
  };
  for (const Row& row : rows) {
    std::wstring w(row.contents);
    SCOPED_TRACE(std::string(w.begin(), w.end()));
    Parsed p = parse(row.contents);
    const TextProps& s = p.runs.front();
    ASSERT_TRUE(s.stacked);
    EXPECT_EQ(s.stack.top, ZaString(row.top));
    EXPECT_EQ(s.stack.bottom, ZaString(row.bottom));
    EXPECT_EQ(s.stack.kind, row.kind);
    EXPECT_EQ(s.stack.alignChar, row.align);
  }
}

// Base height 2.5.
TEST(ZaMTextIterator, ParagraphSettings) {
  // The deduced return type is a value, so the caller gets a copy that outlives the temporary
  // Parsed.
  auto first = [](const wchar_t* c) { return parse(c).paragraphs.front(); };
  ZaTextIndent a = first(L"\\pi-1,l2;");
  EXPECT_EQ(a.firstLineIndentation, -1);
  EXPECT_EQ(a.paragraphIndentation, 2);
  // With x the lengths count in text heights: -1 * 2.5 = -2.5 and 2 * 2.5 = 5. Without it, as
  // above, they are taken as they stand.
  ZaTextIndent b = first(L"\\pxi-1,l2;");
  EXPECT_EQ(b.firstLineIndentation, -2.5);
  EXPECT_EQ(b.paragraphIndentation, 5);
  EXPECT_EQ(first(L"\\pxqc;").alignment, 2);
  EXPECT_TRUE(first(L"\\pxqc;").alignmentSet);
  EXPECT_FALSE(first(L"\\pxqz;").alignmentSet);
  // A spacing factor of 0 is read as 1, with the spacing type still set.
  ZaTextIndent s = first(L"\\pxsm0;");
  EXPECT_EQ(s.lineSpacingType, 3);
  EXPECT_EQ(s.lineSpacing, 1);
  EXPECT_FALSE(first(L"\\pxsz;").lineSpacingSet);
  ZaTextIndent t = first(L"\\pxtr4,c8;");
  ASSERT_EQ(t.tabulations.size(), 2u);
  EXPECT_EQ(t.tabulations[0].type, ZaTabulation::kRight);
  EXPECT_EQ(t.tabulations[0].position, 10);
  EXPECT_EQ(t.tabulations[1].type, ZaTabulation::kCenter);
  EXPECT_EQ(t.tabulations[1].position, 20);
  ZaTextIndent l = first(L"\\pt4,8;");
  ASSERT_EQ(l.tabulations.size(), 2u);
  EXPECT_EQ(l.tabulations[1].position, 8);
  ZaTextIndent sp = first(L"\\pxa1,b2;");
  EXPECT_EQ(sp.spaceAfter, 2.5);
  EXPECT_EQ(sp.spaceBefore, 5);
  EXPECT_TRUE(sp.spaceAfterSet && sp.spaceBeforeSet);

  // Settings hold from their own paragraph onwards: A keeps 0, and C inherits 2.5 from B without a
  // code of its own.
  Parsed p = parse(L"A\\P\\pxi1;B\\PC");
  ASSERT_EQ(p.paragraphs.size(), 3u);
  EXPECT_EQ(p.paragraphs[0].firstLineIndentation, 0);
  EXPECT_EQ(p.paragraphs[1].firstLineIndentation, 2.5);
  EXPECT_EQ(p.paragraphs[2].firstLineIndentation, 2.5);
}

TEST(ZaMTextIterator, PlainModeAndVersionCheck) {
  // Plain mode leaves \P and braces as text but still splits after blanks. A lone \r is a line
  // break here, while in the grammar table it only parts two runs.
  EXPECT_EQ(describe(parse(L"a b\\P{c}\rd", false, true)), "\"a \" \"b\\P{c}\" <LF> \"d\"");
  EXPECT_TRUE(ZaMTextIterator(nullptr, L"a\\Kb", CP_UNDEFINED, nullptr, nullptr).isR27String());
  EXPECT_FALSE(ZaMTextIterator(nullptr, L"a\\\\K", CP_UNDEFINED, nullptr, nullptr).isR27String());
}

TEST(ZaMTextIterator, AbsoluteHeightsBecomeRelative) {
  // An absolute height is divided by the reference and written with five decimals, so \h5 at 2.0
  // becomes \H2.50000x. Heights already ending in x are kept, and a reference of 0 leaves the
  // contents unchanged.
  const struct {
    const wchar_t* contents;
    double reference;
    const wchar_t* expected;
  } cases[] = {
      {L"\\H2.5;ab\\H2x;c", 2.5, L"\\H1.00000x;ab\\H2x;c"},
      {L"\\h5;a", 2.0, L"\\H2.50000x;a"},
      {L"a\\\\H2;b", 2.0, L"a\\\\H2;b"},  // an escaped backslash starts no code
      {L"\\H3", 1.5, L"\\H2.00000x;"},       // cut off at the end
      {L"\\H2;a", 0.0, L"\\H2;a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    const ZaMTextIterator it(nullptr, c.contents, CP_UNDEFINED, nullptr, nullptr);
    const ZaString out = it.heightSwitchesCorrect(c.reference);
    EXPECT_EQ(std::wstring(out.c_str()), std::wstring(c.expected));
  }
}

TEST(ZaMTextIterator, R2000Check) {
  // In these rows a raw tab, an x in a \p code, or a \p code that reaches the end of the contents
  // unclosed gives false. A semicolon, another code or a brace closes \p.
  const struct {
    const wchar_t* contents;
    bool r15;
  } cases[] = {
      {L"plain \\P{text}", true},   {L"a\tb", false},          {L"\\pxi1;a", false},
      {L"\\pl2", false},            {L"\\p;a", true},          {L"\\pl2\\Pa", true},
      {L"\\pl2{a}", true},          {L"a\\\\pl2;", true},   {L"\\Pa", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(ZaMTextIterator(nullptr, c.contents, CP_UNDEFINED, nullptr, nullptr).isR15String(), c.r15);
  }
}

}  // namespace zatest_ZaMTextIteratorTest

namespace zatest_ZaMTextIteratorTest {
// A stack right after a break stands for its own code, not for the
// stretch of the break before it.
TEST(ZaMTextIterator, SourceSpansStayInsideTheContents) {
  for (const wchar_t* c : {L"\u200E\\N\\S", L"ab\\P\\S1/2;", L"x\tyz\\S", L"a\\N\\S1^2"}) {
    const std::wstring w(c);
    SCOPED_TRACE(std::string(w.begin(), w.end()));
    // The range names a member of the temporary, which keeps the whole Parsed alive for the loop.
    for (const TextProps& r : parse(c).runs) {
      EXPECT_GE(r.sourceStart, 0);
      EXPECT_LE(r.sourceStart + r.sourceLength, int(w.size()));
    }
  }
}
}  // namespace zatest_ZaMTextIteratorTest

namespace zatest_ZaMTextIteratorTest {
// Catches paragraph codes written in drawing units where text heights are
// due, settings the compact form cannot carry, a trailing comma instead of
// the closing semicolon, and numbers that keep their zeros.
TEST(ZaTextIndent, SettingsWrittenBackAsCode) {
  // The full form writes lengths in text heights, a quarter of tabStep in these rows: with tabStep
  // 2 the height is 0.5, so -1 is written as -2 and 1 as 2. The compact form writes the lengths
  // unscaled, drops spacing and alignment, and loses the type letter of a tab stop.
  ZaTextIndent hanging;
  hanging.tabStep = 2, hanging.firstLineIndentation = -1, hanging.paragraphIndentation = 1, hanging.indentsGiven = true;
  ZaTextIndent spaced;
  spaced.tabStep = 4, spaced.lineSpacingSet = true, spaced.lineSpacingType = 3, spaced.lineSpacing = 1.5;
  spaced.alignmentSet = true, spaced.alignment = 4;
  ZaTextIndent tabbed;
  tabbed.tabStep = 4, tabbed.tabulations = {{2, ZaTabulation::kLeft, true}, {4, ZaTabulation::kRight, true}};
  const struct {
    const char* name;
    // The first row binds a temporary here; brace initialisation of the aggregate extends its life
    // to that of rows.
    const ZaTextIndent& indent;
    const wchar_t *full, *compact;
  } rows[] = {
      {"nothing set", ZaTextIndent(), L"", L""},
      {"hanging first line", hanging, L"\\pxi-2,l2;", L"\\pi-1,l1;"},
      {"spacing and alignment", spaced, L"\\pxsm1.5,qj;", L""},
      {"tab stops", tabbed, L"\\pxt2,r4;", L"\\pt2,4;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(std::wstring(row.indent.getParamAsString(false).c_str()), std::wstring(row.full));
    EXPECT_EQ(std::wstring(row.indent.getParamAsString(true).c_str()), std::wstring(row.compact));
  }
  // A number with a decimal point loses its trailing zeros, and the point if nothing is left after
  // it, and gains a comma. One without a point comes back unchanged, so 12 keeps its digits and
  // gets no comma.
  const struct {
    const wchar_t *in, *out;
  } numbers[] = {{L"0.000000", L"0,"}, {L"12", L"12"}, {L"1.500000", L"1.5,"}, {L"2.000000", L"2,"}};
  for (const auto& n : numbers) EXPECT_EQ(std::wstring(trimZero(n.in).c_str()), std::wstring(n.out)) << n.in;
}
}  // namespace zatest_ZaMTextIteratorTest
