// The MText layout's lines before placement: runs cut into measured
// pieces and broken into lines, for the services that write the laid-out
// text back as contents.
#pragma once

#include <list>
#include <vector>

#include "ZaGePoint3d.h"
#include "ZaMTextIterator.h"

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

  /// Appends `run`: the first sets the word's alignment and height.
  void addWordProp(TextProps* run);
  void clear();
  bool isEmpty() const { return runs.empty(); }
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

 private:
  void addToVerticalStat(const TextProps& run, double h);
  void trimLine();
  double verticalPitch(const ZaMTextRendererData& d) const;
};

namespace ZaDbMTextLayoutDetail {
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
/// Tallest text size and stack height of a line.
void lineHeights(const Line& line, double& tallest, double& stack);
/// The line's statistics: a word for each piece and for the break that
/// ends it, their runs kept in `runs`.
ZaMTextLine lineStatsOf(const Line& line, std::vector<TextProps>& runs);
/// A line's ascent (the highest box top or text size of its runs, the
/// break that ends it included) and its lowest ink (the lowest box bottom
/// of its words, 0 at the most), from its statistics.
double lineAscent(const Line& line);
double lineLowestInk(const Line& line);
/// Text runs with characters their fonts lack give way to their pieces in
/// the fonts the host offers for those characters.
void splitRunsByFonts(std::list<TextProps>& runs, ZaDbDatabase* db);
/// The runs (which the lines point into) broken into lines at `wrapWidth`
/// (0: no wrapping) by the paragraphs' indents and tabs.
std::vector<Line> breakLines(std::list<TextProps>& runs, const std::vector<ZaTextIndent>& paragraphs,
                             double wrapWidth, double textHeight, bool splitWords, ZaDbDatabase* db);
}  // namespace ZaDbMTextLayoutDetail
