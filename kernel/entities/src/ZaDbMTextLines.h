// The MText layout's lines before placement: runs cut into measured
// pieces and broken into lines, for the services that write the laid-out
// text back as contents.
#pragma once

#include <list>
#include <vector>

#include "ZaGePoint3d.h"
#include "ZaMTextIterator.h"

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
/// A line's ascent (the highest box top or text size of its text and
/// stacks) and its lowest ink (the lowest box bottom of its words, 0 at
/// the most).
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
