// MText layout: the contents parsed into runs, measured through the fonts
// of their text styles, broken into lines at the reference width, grouped
// into paragraphs with their indents, tabs and line spacing, placed into
// one or more columns by the attachment, and cut into fragments in the
// text's own 2D frame (x along the base line, y up, origin at the
// location).
#pragma once

#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaGeMatrix3d;
struct TextProps;
struct ZaMTextRendererData;
struct ZaColumnsData;
class rtfFontTable;
class rtfColorTable;

/// One piece of laid-out text with one style at one position.
struct ZaTextFragmentData {
  ZaGiTextStyle style;
  ZaGePoint3d location;
  ZaString text;
};

/// A fragment with its colour, advance and decoration lines.
struct ZaMTextFragmentData : ZaTextFragmentData {
  /// kNone: the entity's own colour.
  ZaCmEntityColor color{ZaCmEntityColor::kNone};
  double advance = 0.0;
  bool stackTop = false, stackBottom = false;
  bool hasUnderline = false, hasOverline = false, hasStrikethrough = false;
  ZaGePoint3d underlineStart, underlineEnd, overlineStart, overlineEnd, strikeStart, strikeEnd;
  bool lineBreak = false, tab = false, paragraphBreak = false, columnBreak = false, fieldText = false;
  int alignment = 0;
  /// The ink box (location included) and its size; a tab's maximum x is
  /// its gap.
  ZaGePoint2d size{0.0, 0.0};
  ZaGePoint3d extentsMin, extentsMax;
  bool extentsValid = false;
  /// Field text: the corners of the box drawn behind it (left-bottom,
  /// left-top, right-top, right-bottom) in the text's frame; empty until
  /// the field boxes are computed.
  std::vector<ZaGePoint3d> points;

  /// Measures the text (raw) for the ink box and, unless a stack part,
  /// the size and advance; nothing when the extents are valid.
  void calculateExtents(ZaDbDatabase* db);
  /// The ink box and advance from the measures of `run`.
  void setExtentsFrom(const TextProps& run);
  /// Moves the location and the score lines in force by `m`.
  void tranformBy(const ZaGeMatrix3d& m);
  /// The score line of `run`'s style, when on, as a segment of its own
  /// over `run`'s score range (the style's flag cleared).
  void makeUnderline(const TextProps& run);
  void makeOverline(const TextProps& run);
  void makeStrike(const TextProps& run);

  // Writing fragments back as MText contents.
  /// Whether `other` draws in the same format: neither a stack part, equal
  /// colour, alignment, sizes, angles, fonts and names; the score lines by
  /// the style flags with `compareLines`, else by the fragments' own lines.
  bool isEqualToProperty(const ZaMTextFragmentData& other, bool compareLines) const;
  /// The font code of the style: "\Fname;" for a shape font, else
  /// "\fname|b0|i0|c0|p0;"; empty without a typeface or file name.
  ZaString getFontPrefix() const;
  /// The codes that turn `reference`'s format into this one: alignment,
  /// font, height, obliquing, width, tracking, score lines, colour.
  ZaString getStylePrefix(const ZaMTextFragmentData& reference) const;
  /// Blanks in this style that fill `width` up to half a blank; empty when
  /// a blank has no width or the gap is narrower than half of one.
  ZaString getSpaces(double width, ZaDbDatabase* db) const;
  /// A gap of `width`: a "\pi" indent code, or with `asWidthFactor` one
  /// or more blanks widened to it; empty for a gap below a tenth of a blank.
  ZaString getWSpace(double width, ZaDbDatabase* db, bool asWidthFactor) const;
  /// The fragment as RTF: font and colour numbers from the tables, bold and
  /// italic of a TrueType font, underline and strike-through as a group,
  /// the size against `baseHeight`, the characters escaped.
  ZaString rtfWord(rtfFontTable& fonts, rtfColorTable& colors, double baseHeight) const;
};

/// The result of one layout pass.
struct ZaDbMTextLayoutResult {
  std::vector<ZaMTextFragmentData> fragments;
  /// The laid-out text box (all columns), in the text's frame.
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  double actualWidth = 0.0, actualHeight = 0.0;
  int columnCount = 1;
  /// The text ran top to bottom in lines from right to left.
  bool vertical = false;
  /// The first line's ascent and how far the last line's ink reaches
  /// below its base line (0 or more).
  double ascent = 0.0, descent = 0.0;
  /// Text in columns: the widest line and the height used of each column,
  /// and the height used in the last one.
  std::vector<double> usedWidths, usedHeights;
  double lastColumnHeight = 0.0;
  /// Text in columns: the box of each column (x from its left edge over
  /// the column width, y from the top down to its last line).
  struct Box {
    double minX, maxX, minY, maxY;
  };
  std::vector<Box> columnBoxes;
};

/// The advance of `text` under `style`: the characters as the text engine
/// reads them (escapes decoded, "%%" codes too unless `raw`), each one's
/// advance in its font (the big font for its codes) over that font's
/// height above the base line, times the text size and the width factor.
/// Without fonts 0.
double zaDbMTextAdvance(const ZaGiTextStyle& style, const ZaString& text, bool raw = true);

/// The box of a text by the fonts' advances: from the base line's start,
/// down by the font's depth below the base line, up by the text size, over
/// the advance (with "%%" codes read unless `raw`); `end` at the advance on
/// the base line. False, with nothing written, without a font.
bool zaDbTextFontExtents(const ZaGiTextStyle& style, const ZaString& text, bool raw, ZaGePoint3d& min,
                         ZaGePoint3d& max, ZaGePoint3d& end);

/// The outline round column rectangles given as five points each in the
/// text's frame (top-left, bottom-left, bottom-right, top-right, top-left),
/// from column 0's top-left down and round, closed. False, with `merged`
/// empty, for fewer than two columns or when two neighbours do not touch.
bool mergingMultiColumsFrames(const std::vector<ZaGePoint3d>& rectangles, std::vector<ZaGePoint3d>& merged);

/// Whether text runs vertically: left to right and right to left flows
/// (1, 2) never, top to bottom and bottom to top (3, 4) and 0 always, by
/// style (5 and above) when the text style is vertical.
bool isVerticalText(bool styleVertical, int flowDirection);

/// Replaces each "\~" that is not part of an escaped backslash by U+00A0.
ZaString zaDbMTextNonBreakSpaces(const ZaString& contents);

/// Lays out `data` (contents, height, reference width and height,
/// attachment, spacing) with `columns` in `base` style (fonts, width
/// factor, obliquing). `db` lets the parser load the fonts of \f and \F.
ZaDbMTextLayoutResult zaDbMTextLayout(const ZaMTextRendererData& data, const ZaColumnsData& columns,
                                      const ZaGiTextStyle& base, ZaDbDatabase* db);
