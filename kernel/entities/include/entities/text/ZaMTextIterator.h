// The MText format-code parser: reads MText contents once and turns them
// into a list of runs, each holding its own text with the formatting in
// force for it and the marks of line, tab, paragraph and column breaks,
// stacked text and field text; and one paragraph-settings record per
// paragraph from the \p codes.
#pragma once

#include <list>
#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaString.h"
#include "database/fonts/ZaTextIterator.h"

class ZaDbDatabase;
class ZaGeMatrix3d;
class ZaGiWorldDraw;
struct ZaMTextFragmentData;

/// One tab stop of a paragraph.
struct ZaTabulation {
  enum TabulationTypes { kLeft = 0, kCenter = 1, kRight = 2, kDecimalPoint = 3, kComma = 4, kSpace = 5 };
  double position = 0.0;
  int type = kLeft;
  bool fromList = true;
};

/// The settings of one paragraph.
struct ZaTextIndent {
  double firstLineIndentation = 0.0, paragraphIndentation = 0.0, paragraphRightIndentation = 0.0;
  double tabStep = 0.0;
  std::vector<ZaTabulation> tabulations;
  bool relativeUnits = false;
  int alignment = 0;  ///< 1 left, 2 centre, 3 right, 4 justified, 5 distributed
  double spaceBefore = 0.0, spaceAfter = 0.0;
  int lineSpacingType = 0;  ///< 1 exactly, 2 at least, 3 multiple
  double lineSpacing = 0.0;
  bool alignmentSet = false, spaceBeforeSet = false, spaceAfterSet = false, lineSpacingSet = false;
  bool indentsGiven = false, useIndentation = true;

  /// The settings as a paragraph format code: the full form ("\px",
  /// lengths in multiples of the base text height, a quarter of the tab
  /// step) or the compact one of older files ("\p", drawing units, indents
  /// and tabs only); empty when nothing is set. "\pxi-2,l2;" for a hanging
  /// first line of two text heights.
  ZaString getParamAsString(bool compact) const;

  bool isAlignment() const { return alignmentSet; }
  /// The line spacing factor the layout applies: the code keeps what it
  /// was given, but a factor that is not positive would stack the lines
  /// upwards, so it counts as 1, as the MText's own factor does.
  double layoutLineSpacing() const { return lineSpacing > 1e-10 ? lineSpacing : 1.0; }
  const std::vector<ZaTabulation>& getTabulations() const { return tabulations; }
  /// A hanging first line (a bullet or a number before the paragraph).
  bool isBullet() const { return firstLineIndentation < 0.0; }
  int getTabSpaces(double) const { return 1; }
  /// The next tab stop for the pen `x` and the end of the text so far
  /// `e`, into `tab`: the first listed stop beyond `e` when it lies beyond
  /// the pen, else the default grid of the tab step; with `nextStop` a
  /// listed stop at or before the pen gives way to the first one beyond
  /// it; with `defaultOnly` the grid alone.
  bool getTabulation(double x, double e, ZaTabulation& tab, bool defaultOnly, bool nextStop) const;
};

/// A number formatted with "%f" shortened for a format code: trailing
/// zeros and a trailing point dropped, a "," appended ("1.500000" gives
/// "1.5,"); a number without a point is returned unchanged.
ZaString trimZero(const ZaString& number);

struct TextProps;

/// The parts of a stacked text and, once measured, their measures.
struct StackedText {
  ZaString top, bottom;
  wchar_t kind = 0;       ///< '/', '#' or '^'
  // The measures `calculateSize` leaves (slant and alignment included).
  /// Ink widths and layout widths of the two parts.
  double topInkWidth = 0.0, bottomInkWidth = 0.0, topWidth = 0.0, bottomWidth = 0.0;
  /// The larger ink width (the fraction bar's length).
  double inkWidth = 0.0;
  /// The stack's height; the ink heights of the parts.
  double height = 0.0, bottomHeight = 0.0, topHeight = 0.0;
  /// The parts' leading space and the upper part's right edge.
  double topLead = 0.0, bottomLead = 0.0, topRight = 0.0;
  wchar_t alignChar = 0;  ///< 0 when none
  /// How much wider the top is than the bottom up to the alignment character.
  double alignShift = 0.0;

  /// The stack as a format code: "\S", top, kind, bottom, ";".
  ZaString getContentString() const;
  /// Measures the stacked `run` (which holds this record) through the
  /// drawing context of `db` (which may be null): each part as the run's
  /// text, then the stack by its kind, slant and alignment character. The
  /// run's width, ink width and box come back describing the whole stack.
  void calculateSize(TextProps& run, ZaDbDatabase* db, bool raw);
};

/// One run: its own text and the complete formatting state for it.
struct TextProps {
  ZaGiTextStyle style;
  ZaCmEntityColor color;
  int alignment = 0;  ///< \A: 0 base line, 1 centre, 2 top
  ZaString text;
  /// Where a run drawn on its own starts: its base line's start.
  ZaGePoint3d location;
  int sourceStart = 0, sourceLength = 0;  ///< the stretch of the contents the run stands for
  bool lineBreak = false, tab = false, paragraphBreak = false, columnBreak = false;
  bool fieldText = false, stacked = false, divider = false, formatBreak = false, asianWord = false;
  StackedText stack;

  // The run's measures, in its own frame (x along the base line, y up,
  // origin at its start), as `calculateSize` leaves them.
  /// How far the run moves the pen; covers its ink unless tracked tighter.
  double width = 0.0;
  /// Ink height (vertical text: the extent across the writing direction).
  double height = 0.0;
  /// The ink from the leading space to the last character's right edge.
  double inkWidth = 0.0;
  /// The height the line statistics use.
  double actualHeight = 0.0;
  /// The part of the width taken by the blanks that end the run.
  double trailingSpacesWidth = 0.0;
  /// The measured box; its minimum x is the leading space.
  ZaGePoint3d boxMin, boxMax;
  /// Vertical text: the box's right edge with the pen moves, the ink's left.
  double crossMax = 0.0, crossInkMin = 0.0;
  /// The pen after the run along the writing direction.
  double advance = 0.0;
  /// How far slanted glyphs reach out left and right of the upright box.
  double obliqueLeft = 0.0, obliqueRight = 0.0;
  /// The x ranges of the underline (and strike-through) and the overline.
  double underlineFrom = 0.0, underlineTo = 0.0, overlineFrom = 0.0, overlineTo = 0.0;

  /// Measures the run's text through the drawing context of `db` (which
  /// may be null) and fills the measures above; `raw` leaves "%%" codes as
  /// they stand. A stacked run is measured by its stack (see
  /// `StackedText::calculateSize`; in a vertical column its measures run
  /// down the column); an empty text is left as it is; without a main
  /// font the run is measured by its fonts' advances; vertical text of a
  /// font that moves the pen no way down the column takes one text size a
  /// character. The style comes back as it was, except that vertical text
  /// keeps its underline and overline off.
  void calculateSize(ZaDbDatabase* db, bool raw);
  /// The slant overhangs and the ranges of the score lines in force.
  void calculateScorePos();
  /// The blank space before the first character's ink (never negative
  /// for a TrueType font).
  double leadingSpace() const;
  /// The blank space after the last character's ink (0 for vertical text).
  double endingSpace() const;
  /// Whether the run has characters (a stacked run: either part).
  bool isHasText() const;
  void setAsLineBreak() { lineBreak = true; }
  /// The height for the line statistics: down a column the actual height,
  /// a stack's height, else the actual height but at least the text size.
  double getActualHeight(bool vertical) const;
  /// The height in-line alignment centres or tops against: down a column
  /// the actual height, a stack's height, else the text size.
  double getHeightForAligned(bool vertical) const;

  /// The run's format as a fragment (no lines of its own).
  ZaMTextFragmentData fragment() const;
  /// The two parts of a measured stacked run standing on the base line at
  /// `at`, as horizontal text in the run's format: the bar or diagonal
  /// goes with the top part (with the bottom when the top is empty).
  void getStackedFragments(const ZaGePoint3d& at, ZaMTextFragmentData& top, ZaMTextFragmentData& bottom) const;
  /// The run as MText contents behind `openGroup` (the run whose format
  /// group is open, or null): its text alone when it is of the open
  /// group's format; else the open group closed and, when it differs from
  /// `reference`, a group of its own opened with its codes. Backslashes
  /// and braces of the text are escaped.
  ZaString formatWord(const TextProps*& openGroup, const ZaMTextFragmentData& reference) const;

  // A single run drawn outside the MText layout, from its location.
  /// Draws the measured stacked run as horizontal text in `style` placed
  /// by `m` (its x axis the writing direction, its z axis the normal), in
  /// the run's colour: the top part, its fraction bar or diagonal as a
  /// line, the bottom part.
  void drawAsStacked(ZaGiWorldDraw* draw, const ZaGiTextStyle& style, const ZaGeMatrix3d& m);
  /// Draws a run that must not break by the pieces its own text parses
  /// into (from the run's format; `raw` parses it as plain text), in
  /// `style` placed by `m`, in the run's colour: the first piece at the
  /// location, each one after down the column by the advance before it,
  /// its ink lined up on the run's ink. The x of the last piece (the
  /// location's without pieces).
  double drawAsNonBreaking(ZaGiWorldDraw* draw, ZaDbDatabase* db, const ZaGiTextStyle& style,
                           const ZaGeMatrix3d& m, bool raw);
  /// The pieces `drawAsNonBreaking` draws, appended to `fragments` as
  /// fragments in the run's frame (not placed by any matrix).
  double getNonBreakingFragments(ZaDbDatabase* db, std::vector<ZaMTextFragmentData>& fragments, bool raw);
};

class ZaMTextIterator : public ZaTextIterator {
 public:
  ZaMTextIterator(ZaDbDatabase* db, const wchar_t* contents, ZaCodePageId codePage, ZaFont* font, ZaFont* bigFont);

  void setProcessField(bool on) { m_processField = on; }
  void setDoParsePercentPercent(bool on) { ZaTextIterator::setDoParsePercentPercent(on); }
  void setProcessAsian(bool on) { m_processAsian = on; }
  void setHandleSingleTTFSwitches(bool on) { m_handleTtfSwitches = on; }
  /// Fonts are not loaded and \p codes become runs of their own.
  bool m_conversionMode = false;

  int nextCharAsIs() override;
  /// Parses the whole contents from the state on top of `stack` (which the
  /// caller fills with one record); appends runs and paragraph records.
  /// True when a tolerance divider was met. Never reads past the contents'
  /// terminating zero.
  bool process(std::list<TextProps>& runs, std::vector<TextProps>& stack, std::vector<ZaTextIndent>& paragraphs,
               bool plain = false);

  /// True when the contents use a code that files before R2007 lack (\K, \k).
  bool isR27String() const;
  /// True when files of R2000 can hold the contents as they are: no tab
  /// and no "\p" paragraph setting (an argument that is not empty, ended
  /// by ";" or by the end of the contents).
  bool isR15String() const;
  /// The contents with every absolute height code (\H or \h without a
  /// trailing x) made relative to `referenceHeight` ("\H2.5;" under 2.5
  /// gives "\H1.00000x;"); unchanged under a reference height of 0.
  ZaString heightSwitchesCorrect(double referenceHeight) const;

  /// Splits the text of `run` into pieces whose fonts can show their
  /// characters: a character the run's font lacks goes into a piece in the
  /// typeface offered for it (by the run's own font with `askFont`, else by
  /// the host services of `db`), the rest into pieces in the run's font.
  /// Pieces are copies of the run with their own text, appended to
  /// `pieces`; the last may be empty. False when nothing was split (then
  /// the run stands as it is): plain shape fonts are never split.
  static bool breakWordByFonts(const TextProps& run, std::vector<TextProps>& pieces, ZaDbDatabase* db,
                               bool askFont);
  /// Whether the fonts of `run` draw `c`: the special signs at the font's
  /// own codes, plain shape fonts through the run's code page, and a
  /// double-byte big font as the second chance.
  static bool fontHasCharacter(const TextProps& run, wchar_t c);

 private:
  struct Parse;
  const wchar_t* m_contents;
  ZaDbDatabase* m_db;
  const wchar_t* m_last = nullptr;  ///< where the character read last starts
  bool m_processField = false, m_processAsian = true, m_handleTtfSwitches = true;
  double m_baseHeight = 0.0;
};
