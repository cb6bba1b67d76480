// The MText layout's words, lines and paragraphs: runs grouped into words,
// paragraphs broken into line records with their statistics and pitch,
// and the placing that cuts them into fragments; and, for the services
// that write the laid-out text back as contents, the lines as pieces.
#pragma once

#include <list>
#include <vector>

#include "entities/text/ZaDbMTextLayout.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "entities/text/ZaMTextIterator.h"

struct ZaMTextRendererData;

/// A word made of one or more runs that stay on one line.
struct ZaMTextComplexWord {
  double width = 0.0, trimmedWidth = 0.0;
  /// The first run's leading space (vertical text: the smallest cross ink minimum).
  double lead = 0.0;
  double height = 0.0, overhang = 0.0;
  int alignment = 0;  ///< the first run's in-line alignment
  std::vector<TextProps*> runs;  ///< into the layout's run list
  bool vertical = false;

  /// Appends `run`.
  void addWord(TextProps* run) { runs.push_back(run); }
  /// Appends `run`, or joins its characters to the last run when both are
  /// plain text of one format (no format break, no blank between them);
  /// the joined run is measured again through the drawing context of `db`.
  void addWordProp(TextProps* run, ZaDbDatabase* db);
  void clear();
  bool isEmpty() const { return runs.empty(); }
  /// Sums the runs' measures: width, trimmed width, height, alignment and
  /// the lead (`startsLine`) or the overhang left of the pen.
  void calcWidht(bool startsLine);
  /// The width up to the first `delimiter` ("." or ",").
  double getWidthToDelimiter(wchar_t delimiter) const;
  /// Where the word starts for a tab stop at `t` of `kind` (`w` the width
  /// a centred or right stop centres or ends), never left of the pen `x`.
  double getTabPosition(double x, double t, double w, int kind) const;
  /// The word's characters (`spaces` receives its blanks; `trim` leaves
  /// out those at its end): 0 for a break, 1 for a stack.
  int getAmountSymbols(int& spaces, bool trim) const;
  bool startsWith(bool TextProps::*flag) const { return !runs.empty() && runs.front()->*flag; }
  /// Places the word at `q`: a break's fragment, a stack's two parts or
  /// one fragment of all its runs' text with its score lines (`lastWord`:
  /// without the blanks at the line's end).
  void getFragments(const ZaGePoint3d& q, std::vector<ZaMTextFragmentData>& out, bool firstLine, bool lastWord);
  /// A justified (`alignment` 4: at its blanks) or distributed (5: after
  /// each character) word, `gap` added; `q` moves past it.
  void getFragmentsAligned(ZaGePoint3d& q, std::vector<ZaMTextFragmentData>& out, bool firstLine, bool lastWord,
                           double gap, int alignment);
};

/// One laid-out line: its words, the statistics of their runs and the
/// line pitch `calcLineParam` works out from them.
struct ZaMTextLine : LineStats {
  // With the statistics of `LineStats`: the ascent (`maxCharHeight`, the
  // highest box top or text size), the stack height, the text height
  // (`extraTextHeight` and `maxTextHeight`: the largest text size,
  // vertical text times the width factor) and the text size of the run
  // that set the ascent last (`tallestRunTextHeight`).
  /// How far this line's base line lies below the previous one (the first:
  /// below the top).
  double linePitch = 0.0;
  double width = 0.0;      ///< the runs' widths; trimmed: without trailing gap and lead
  double lowestInk = 0.0;  ///< the lowest box bottom of the runs with text
  double lead = 0.0, inkEnd = 0.0, lastTextSize = 0.0;
  std::vector<ZaMTextComplexWord> words;
  std::int16_t spacingStyle = 0;  ///< the MText's, or 1 under a paragraph spacing
  double trailingGap = 0.0, trimmedInkEnd = 0.0, spaceForNext = 0.0;
  double verticalLength = 0.0, verticalRight = 0.0, verticalExtra = 0.0;
  double spacingFactor = 1.0;
  int spacingKind = 0;  ///< the paragraph's line-spacing kind, 0 under the MText spacing
  std::int16_t charSet = 0;
  bool columnBreak = false, lastLine = false, vertical = false;

  /// Adds `run` (measured) to the statistics.
  void addToLineStat(const TextProps& run);
  /// The line pitch and the space for the next line under the MText's
  /// spacing (`first`: the text's first line; `prev` null for it); `trim`
  /// takes the trailing gap and the lead off the width.
  void calcLineParam(bool first, const ZaMTextRendererData& d, const ZaMTextLine* prev, bool trim);
  /// The same under the paragraph's own line spacing when it sets one.
  void calcLineParam(bool first, const ZaMTextRendererData& d, const ZaMTextLine* prev, const ZaTextIndent& ind,
                     bool trim);
  /// The space the line leaves below itself for the next one, for text
  /// height `h`.
  double getLineSpaceForNext(double h) const;
  void clear();
  /// Takes the runs of `word` into the line's own words, one word for
  /// each stretch of one format (a stack and a tab each alone).
  void addWord(const ZaMTextComplexWord& word);
  /// The width of the words from `k` on without what trails the last ink
  /// (for `k` 0 without the lead too); 0 for an empty line.
  double calcTrimmLineWidth(std::size_t k) const;
  /// The characters and blanks after the last tab; `tabIndex` receives
  /// the index of the first word after it (0 without tabs).
  int getAmountSymbols(int& spaces, std::size_t& tabIndex) const;
  /// Places the line below the pen `p` (which moves down by the pitch):
  /// by the attachment's `centred` and `right` flags, the indents of
  /// `ind` and the reference width `w`, justified or distributed by the
  /// paragraph's alignment; the last fragment ends the line. `tabs`: tab
  /// gaps become blanks of the fragments they join.
  void getFragments(ZaGePoint3d& p, bool centred, bool right, bool firstLine, const ZaTextIndent& ind, double w,
                    std::vector<ZaMTextFragmentData>& out, bool tabs);
  /// Where the placed line starts and how wide it is (for the text box).
  double placedStart = 0.0, placedWidth = 0.0;

 private:
  void addToVerticalStat(const TextProps& run, double h);
  void trimLine();
  double verticalPitch(const ZaMTextRendererData& d) const;
};

/// A paragraph: its settings and its lines.
struct ZaMTextParagraph : ZaTextIndent {
  std::vector<ZaMTextLine> lines;

  ZaMTextParagraph() = default;
  explicit ZaMTextParagraph(const ZaTextIndent& i) : ZaTextIndent(i) {}
  void setUseIndentation(bool on) { useIndentation = on; }
  /// Breaks `words` into lines at the reference width of `d` less the
  /// right indent, with the tab stops, indents and bullets; words wider
  /// than a line stand alone, or in a table cell are split (their pieces
  /// appended to `runs`, measured through the drawing context of `db`).
  void breakToLines(std::vector<ZaMTextComplexWord>& words, const ZaMTextRendererData& d,
                    std::list<TextProps>& runs, ZaDbDatabase* db);
  /// Places the lines below the pen `p`, the spaces before and after
  /// the paragraph included; `p` moves down past them.
  void getFragments(ZaGePoint3d& p, bool centred, bool right, double w, std::vector<ZaMTextFragmentData>& out,
                    bool tabs);
  /// Moves the pen and the attachment's flags for the paragraph's own
  /// left, centred or right alignment inside the width `w`.
  void alignPosition(ZaGePoint3d& p, bool& centred, bool& right, double w) const;
  /// The spaces above and below the paragraph in force.
  double spaceBeforeValue() const;
  double spaceAfterValue() const;

 private:
  struct Breaking;
};

/// Splits `word`, wider than a line of `width`, between characters: the
/// full pieces go onto lines of their own appended to `lines`, the rest is
/// returned (empty when nothing remains). Every line gets one character
/// at least.
ZaMTextComplexWord breakComplexWordToLines(ZaMTextComplexWord word, std::vector<ZaMTextLine>& lines, double width,
                                           std::list<TextProps>& runs, ZaDbDatabase* db);

/// Joins the neighbouring fragments of a line that draw alike into
/// `out` (with `tabs` a tab too, as blanks of its gap).
void mergeLineFragments(std::vector<ZaMTextFragmentData>& line, std::vector<ZaMTextFragmentData>& out, bool tabs);

/// Groups the parsed `runs` into words (split by fonts, measured) and the
/// words into paragraphs of lines, one for each settings record of
/// `indents`, into `out`.
void getParagraphs(ZaDbDatabase* db, const ZaMTextRendererData& d, std::list<TextProps>& runs,
                   const std::vector<ZaTextIndent>& indents, std::vector<ZaMTextParagraph>& out);

namespace ZaDbMTextLayoutDetail {
// The lines as the write-back services read them (from the line records).
/// One measured piece of a run: a word's text, a tab, a stack or a break.
struct Piece {
  enum Kind { kText, kTab, kStack, kLineBreak, kParagraphBreak, kColumnBreak };
  const TextProps* run = nullptr;
  ZaString text;
  Kind kind = kText;
  double width = 0.0, trailing = 0.0, stackHeight = 0.0;
  /// A text piece's box above and below its base line.
  double top = 0.0, bottom = 0.0;
  /// A text piece's box (its leading space at the minimum x).
  ZaGePoint3d boxMin, boxMax;
  bool endsWord = false;
};

/// The measure of a word of a horizontal run: how far it moves the pen
/// (`width`, covering its ink), the pen's end, the part its ending blanks
/// take and its box (leading space at the box's minimum x).
struct RunSize {
  double width = 0.0, advance = 0.0, trailing = 0.0;
  ZaGePoint3d boxMin, boxMax;
};
/// Measures `text` in `style` through the drawing context of `db` (which
/// may be null); `raw` leaves "%%" codes as they stand. Without a main
/// font by the fonts' advances.
RunSize measureRun(const ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db, bool raw = true);
/// The measures `TextProps::calculateSize` left on `run`.
RunSize sizeOf(const TextProps& run);

/// One line of a paragraph.
struct Line {
  std::vector<Piece> pieces;
  /// The break that ends the line (null when the text ends).
  const TextProps* endRun = nullptr;
  std::size_t paragraph = 0;
  bool firstOfParagraph = false, lastOfParagraph = false, columnBreakAfter = false;
  double emptyHeight = 0.0;
};

/// The indents in force: the first line's is the first-line indent added
/// to the left one; neither goes below 0.
double firstIndent(const ZaTextIndent& i);
double leftIndent(const ZaTextIndent& i);
/// The width of a line without the blanks at its end.
double trimmedWidth(const Line& line);
/// The line's statistics: a word for each piece and for the break that
/// ends it, their runs kept in `runs`.
ZaMTextLine lineStatsOf(const Line& line, std::vector<TextProps>& runs);
/// A line's ascent (the highest box top or text size of its runs, the
/// break that ends it included) and its lowest ink (the lowest box bottom
/// of its words, 0 at the most), from its statistics.
double lineAscent(const Line& line);
double lineLowestInk(const Line& line);
/// The runs (which the lines point into) broken into lines at `wrapWidth`
/// (0: no wrapping) by the paragraphs' indents and tabs.
std::vector<Line> breakLines(std::list<TextProps>& runs, const std::vector<ZaTextIndent>& paragraphs,
                             double wrapWidth, double textHeight, bool splitWords, ZaDbDatabase* db);
/// The paragraphs' lines as the placing reads them.
std::vector<Line> linesOf(const std::vector<ZaMTextParagraph>& paragraphs);
}  // namespace ZaDbMTextLayoutDetail
