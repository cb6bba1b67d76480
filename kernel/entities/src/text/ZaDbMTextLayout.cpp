// MText layout: runs from the format-code parser, measured, broken into
// lines and paragraphs, placed into columns and cut into fragments.
#include "entities/text/ZaDbMTextLayout.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <string>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMText.h"
#include "text/ZaDbMTextLines.h"
#include "text/ZaDbMTextVertical.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "entities/text/ZaMTextIterator.h"
#include "database/fonts/ZaTextIterator.h"

namespace ZaDbMTextLayoutDetail {
constexpr double kTol = 1e-10;

bool isBlank(wchar_t c) { return c == L' '; }
double textSize(const TextProps& r) { return r.style.textSize(); }

double glyphAdvance(ZaFont* font, wchar_t c, const ZaTextProperties& props) {
  ZaGePoint2d a(0.0, 0.0);
  font->getScore(c, a, nullptr, nullptr, props);
  const double above = font->getAbove();
  return std::fabs(above) <= kTol ? 0.0 : a.x / above;
}

Piece sizedPiece(const TextProps& run, const ZaString& text, const RunSize& size) {
  Piece p;
  p.run = &run;
  p.text = text;
  p.width = size.width;
  p.trailing = size.trailing;
  p.top = size.boxMax.y, p.bottom = size.boxMin.y;
  p.boxMin = size.boxMin, p.boxMax = size.boxMax;
  p.endsWord = !text.isEmpty() && isBlank(text.getAt(text.getLength() - 1));
  return p;
}

/// The indents in force: the first line's is the first-line indent added
/// to the left one; neither goes below 0.
double firstIndent(const ZaTextIndent& i) { return std::max(0.0, i.firstLineIndentation + i.paragraphIndentation); }
double leftIndent(const ZaTextIndent& i) { return std::max(0.0, i.paragraphIndentation); }
/// A laid-out run as the placing's piece: a break ends the line.
void addPiece(Line& l, const TextProps& r) {
  if (r.stacked) {
    Piece p;
    p.run = &r;
    p.kind = Piece::kStack;
    p.width = r.width;
    p.stackHeight = r.stack.height;
    l.pieces.push_back(p);
  } else if (r.tab) {
    Piece p;
    p.run = &r;
    p.kind = Piece::kTab;
    p.width = r.width;
    l.pieces.push_back(p);
  } else if (r.lineBreak || r.paragraphBreak || r.columnBreak) {
    l.endRun = &r;
    l.emptyHeight = textSize(r);
  } else if (r.isHasText()) {
    l.pieces.push_back(sizedPiece(r, r.text, sizeOf(r)));
  }
}

/// A piece as the run it measures: a word's text with its measures, a tab
/// as wide as its gap, a stack as measured.
TextProps pieceRun(const Piece& p) {
  TextProps r = *p.run;
  if (p.kind == Piece::kTab) {
    r.width = r.inkWidth = r.trailingSpacesWidth = p.width;
  } else if (p.kind == Piece::kText) {
    r.text = p.text;
    r.width = p.width, r.trailingSpacesWidth = p.trailing;
    r.boxMin = p.boxMin, r.boxMax = p.boxMax;
    r.inkWidth = p.boxMax.x - p.boxMin.x;
  }
  return r;
}

/// The line's statistics: a word for each piece and for the break that
/// ends it, their runs kept in `runs`.
ZaMTextLine lineStatsOf(const Line& line, std::vector<TextProps>& runs) {
  runs.reserve(line.pieces.size() + 1);
  for (const Piece& p : line.pieces) runs.push_back(pieceRun(p));
  if (line.endRun) runs.push_back(*line.endRun);
  ZaMTextLine l;
  for (TextProps& r : runs) {
    l.words.emplace_back();
    l.words.back().addWord(&r);
    l.addToLineStat(r);
  }
  return l;
}

double lineAscent(const Line& line) {
  std::vector<TextProps> runs;
  return lineStatsOf(line, runs).maxCharHeight;
}

double lineLowestInk(const Line& line) {
  std::vector<TextProps> runs;
  return lineStatsOf(line, runs).lowestInk;
}

/// The width of a line without the blanks at its end.
double trimmedWidth(const Line& line) {
  double w = 0.0;
  for (const Piece& p : line.pieces) w += p.width;
  for (auto it = line.pieces.rbegin(); it != line.pieces.rend(); ++it) {
    if (it->kind != Piece::kText) break;
    if (std::fabs(it->width - it->trailing) > kTol) return w - it->trailing;
    w -= it->width;
  }
  return w;
}

}  // namespace ZaDbMTextLayoutDetail

double zaDbMTextAdvance(const ZaGiTextStyle& style, const ZaString& text, bool raw) {
  ZaFont* font = style.getFont();
  ZaFont* big = style.getBigFont();
  if (!font && !big) return 0.0;
  ZaTextProperties props;
  props.m_trackingPercent = style.trackingPercent();
  ZaTextIterator it(text.c_str(), text.getLength(), raw, CP_UNDEFINED, font, big);
  double sum = 0.0;
  for (;;) {
    const int code = it.nextChar();
    const ZaTextCharProperties& cp = it.currProperties();
    if (code == 0) break;
    ZaFont* f = (cp.inBigFont && big) || !font ? big : font;
    if (cp.valid) sum += ZaDbMTextLayoutDetail::glyphAdvance(f, wchar_t(code), props);
    if (cp.lastChar) break;
  }
  return sum * style.textSize() * style.xScale();
}

ZaString zaDbMTextNonBreakSpaces(const ZaString& contents) {
  std::wstring out;
  const int n = contents.getLength();
  for (int i = 0; i < n; ++i) {
    const wchar_t c = contents.getAt(i);
    const wchar_t next = i + 1 < n ? contents.getAt(i + 1) : 0;
    if (c == L'\\' && next == L'~') out += wchar_t(0xA0), ++i;
    else if (c == L'\\' && next == L'\\') out += L"\\\\", ++i;
    else out += c;
  }
  return ZaString(out.c_str());
}

namespace ZaDbMTextLayoutDetail {
/// The attachment, top left for a value outside 1 to 9 (as a damaged file
/// may give).
int attachmentOf(const ZaMTextRendererData& d) { return d.attachment >= 1 && d.attachment <= 9 ? d.attachment : 1; }
bool centredOf(int a) { return a == 2 || a == 5 || a == 8; }
bool rightOf(int a) { return a == 3 || a == 6 || a == 9; }

/// The extra height the last paragraph's line spacing leaves below it.
double spacingExtra(const ZaMTextParagraph& p, const ZaMTextRendererData& d) {
  const int kind = p.lineSpacingSet ? p.lineSpacingType : 0;
  if ((kind != 2 && kind != 3) || p.lines.empty()) return 0.0;
  double e = p.lines.back().extraTextHeight / 3;
  const double g = p.layoutLineSpacing();
  if (kind == 3 && g < 0.8) e = d.textHeight * (10 * std::max(0.25, g) - 6) / 6;
  return e;
}

/// The box the lines cover across (with a reference width at least that
/// width, placed by the attachment) into `out`.
void spanOf(const std::vector<ZaMTextParagraph>& paragraphs, double width, int attachment,
            ZaDbMTextLayoutResult& out) {
  bool any = false;
  const double col = (attachment - 1) % 3;
  if (width > kTol) {
    out.minX = -width * col / 2, out.maxX = out.minX + width;
    any = true;
  }
  for (const ZaMTextParagraph& p : paragraphs)
    for (const ZaMTextLine& l : p.lines) {
      out.minX = any ? std::min(out.minX, l.placedStart) : l.placedStart;
      out.maxX = any ? std::max(out.maxX, l.placedStart + l.placedWidth) : l.placedStart + l.placedWidth;
      any = true;
    }
}

/// Fragments that draw nothing (breaks, tabs and blanks without score
/// lines) go.
void dropEmpty(std::vector<ZaMTextFragmentData>& frags) {
  frags.erase(std::remove_if(frags.begin(), frags.end(),
                             [](const ZaMTextFragmentData& f) {
                               if (f.stackTop || f.stackBottom || f.hasUnderline || f.hasOverline ||
                                   f.hasStrikethrough)
                                 return false;
                               for (int i = 0; i < f.text.getLength(); ++i)
                                 if (f.text.getAt(i) != L' ') return f.tab;
                               return true;
                             }),
              frags.end());
}

/// Measures every line of one column and answers the text's height: the
/// pitches, the paragraphs' spaces, the last line's descent and what the
/// last paragraph's spacing leaves; `d` takes the width, ascent and descent.
double measureHMText(ZaMTextRendererData& d, std::vector<ZaMTextParagraph>& paragraphs) {
  double h = 0.0, w = 0.0, wl = 0.0, ws = 0.0, lastDescent = 0.0, e = 0.0, s = 0.0;
  const ZaMTextLine* prev = nullptr;
  for (ZaMTextParagraph& p : paragraphs) {
    for (ZaMTextLine& l : p.lines) {
      l.calcLineParam(!prev, d, prev, p, true);
      if (!prev) d.ascent = l.maxCharHeight;
      w = std::max(w, l.calcTrimmLineWidth(0));
      wl = std::max(wl, l.width), ws = std::max(ws, l.trailingGap);
      h += l.linePitch;
      lastDescent = l.lowestInk;
      prev = &l;
    }
    h += p.spaceBeforeValue() + p.spaceAfterValue();
    s = p.spaceAfterValue();
    e = spacingExtra(p, d);
  }
  d.descent = std::fabs(lastDescent);
  d.actualWidth = std::fabs(w) <= kTol ? std::max(wl, ws) : w;
  const ZaMTextParagraph* lastPara = paragraphs.empty() ? nullptr : &paragraphs.back();
  const ZaMTextLine* last = lastPara && !lastPara->lines.empty() ? &lastPara->lines.back() : nullptr;
  if (last && std::fabs(last->calcTrimmLineWidth(0)) <= kTol && lastPara->lines.size() > 1 &&
      last != &paragraphs.front().lines.front())
    h -= last->linePitch;
  h = e - s + h;
  if (!last || last->spacingKind != 1) {
    if (d.lineSpacingStyle == 2) h += d.textHeight / 3;
    else if (e == 0.0) h -= std::min(0.0, lastDescent);
  }
  if (last && last->spacingKind == 1 && 1 - last->spacingFactor >= -kTol) h += last->spaceForNext;
  return h;
}

/// Horizontal text in one column: the lines measured, the text's size,
/// the pen started by the attachment and every paragraph placed.
void drawHMText(ZaMTextRendererData& d, std::vector<ZaMTextParagraph>& paragraphs, ZaDbMTextLayoutResult& out) {
  const double h = measureHMText(d, paragraphs);
  d.actualHeight = h, d.lastColumn = 1;
  const int a = attachmentOf(d);
  ZaGePoint3d pen(0.0, a >= 7 ? h : a >= 4 ? h / 2 : 0.0, 0.0);
  out.maxY = pen.y, out.minY = pen.y - h;
  for (ZaMTextParagraph& p : paragraphs) {
    pen.x = 0.0;
    p.getFragments(pen, centredOf(a), rightOf(a), d.definedWidth, out.fragments, d.mergeTabsForExplode);
  }
  if (!out.fragments.empty()) out.fragments.back().lineBreak = false;
  spanOf(paragraphs, d.definedWidth, a, out);
  out.actualWidth = d.actualWidth, out.actualHeight = h, out.columnCount = 1;
  out.ascent = d.ascent, out.descent = d.descent;
}

/// The start of the first column: the columns centred on or ending at
/// the location by the attachment.
ZaGePoint3d getFirstColumnPos(const ZaMTextRendererData& d, const ZaColumnsData& c) {
  ZaGePoint3d p(0.0, 0.0, 0.0);
  const double total = c.count * c.width + (c.count - 1) * c.gutter;
  const int a = attachmentOf(d);
  if (centredOf(a)) p.x = p.x - total / 2 + c.width / 2;
  else if (rightOf(a)) p.x = p.x - total + c.width;
  return p;
}

/// A column's start raised for a middle or bottom attachment.
void addjustColumn(ZaGePoint3d& p, double height, int attachment) {
  if (attachment >= 7) p.y += height;
  else if (attachment >= 4) p.y += height / 2;
}

/// The limits of column flow: the first column's height (-1: none) and
/// how many breaks the columns allow.
void columnLimits(const ZaMTextRendererData& d, const ZaColumnsData& c, double& height, std::uint32_t& breaks) {
  height = d.definedHeight, breaks = 0;
  if (c.type == 2) {
    if (c.autoHeight) {
      breaks = 0xFFFF;
    } else if (!c.heights.isEmpty()) {
      height = c.heights[0] == 0.0 ? -1.0 : c.heights[0];
      breaks = c.count > 1 ? std::uint32_t(c.count - 1) : 0xFFFF;
    }
  } else if (c.type == 1 && c.count > 0) {
    breaks = std::uint32_t(c.count - 1);
  }
}

/// The first pass in columns: each line measured, the lines that start a
/// column marked, the columns' widths and heights collected.
struct ColumnFlow {
  std::vector<double> widths, heights;
  std::uint32_t column = 0;
  double y = 0.0, widest = 0.0, descent = 0.0, extra = 0.0, spaceAfter = 0.0;
};
ColumnFlow flowColumns(ZaMTextRendererData& d, ZaColumnsData& c, std::vector<ZaMTextParagraph>& paragraphs) {
  ColumnFlow f;
  double limit = 0.0;
  std::uint32_t breaks = 0;
  columnLimits(d, c, limit, breaks);
  d.actualHeight = limit;
  bool forced = false;
  const ZaMTextLine* prev = nullptr;
  for (ZaMTextParagraph& p : paragraphs) {
    f.y += p.spaceBeforeValue();
    for (ZaMTextLine& l : p.lines) {
      const bool veryFirst = !prev;
      l.calcLineParam(veryFirst, d, prev, p, true);
      if (veryFirst) d.ascent = l.maxCharHeight;
      if (forced && c.type == 1 && f.column >= breaks) forced = false;
      const double bottom = f.y + l.linePitch - l.lowestInk;
      const bool overflows = limit >= 0.0 && bottom > limit && std::fabs(bottom - limit) > kTol;
      if (forced || (overflows && f.column < breaks && !veryFirst)) {
        ++f.column;
        f.y += d.lineSpacingStyle == 2 ? d.textHeight / 3 : -std::min(0.0, f.descent);
        f.widths.push_back(f.widest), f.heights.push_back(f.y);
        forced = l.columnBreak;
        l.columnBreak = true;
        l.calcLineParam(true, d, prev, p, false);
        f.y = l.linePitch;
        f.widest = l.calcTrimmLineWidth(0);
        if (c.type == 2 && !c.autoHeight) {
          limit = f.column < c.heights.length() ? c.heights[int(f.column)] : 0.0;
          if (std::fabs(limit) <= kTol) limit = -1.0;
          d.actualHeight = std::max(d.actualHeight, limit);
        }
      } else {
        f.y += l.linePitch;
        f.widest = std::max(f.widest, l.calcTrimmLineWidth(0));
        forced = l.columnBreak;
        l.columnBreak = false;
      }
      prev = &l;
    }
    if (!p.lines.empty()) {
      f.descent = p.lines.back().lowestInk;
      const int kind = p.lineSpacingSet ? p.lineSpacingType : 0;
      if (kind == 2 || kind == 3) f.extra = p.lines.back().extraTextHeight / 3;
    }
    f.spaceAfter = p.spaceAfterValue();
    f.y += f.spaceAfter;
  }
  return f;
}

/// The text's size in columns, and what the flow leaves of it: the last
/// column's height, each column's, the number of columns.
void columnSizes(ZaMTextRendererData& d, ZaColumnsData& c, ColumnFlow& f) {
  if (c.type == 1) f.column = std::uint32_t(std::max(0, c.count - 1));
  if (f.column != 0) d.actualWidth = f.column * c.gutter + (f.column + 1) * c.width;
  else d.actualWidth = f.widest, d.actualHeight = f.y + f.extra - f.spaceAfter;
  if (d.lineSpacingStyle == 2) {
    f.y += d.textHeight / 3;
  } else if (f.extra == 0.0) {
    f.y -= std::min(0.0, f.descent);
    d.actualHeight -= std::min(0.0, f.descent);
  }
  f.widths.push_back(f.widest), f.heights.push_back(f.y);
  // Never less than the tallest column holds (a dynamic column of no set
  // height counts -1).
  d.actualHeight = std::max(d.actualHeight, *std::max_element(f.heights.begin(), f.heights.end()));
  d.descent = std::fabs(f.descent);
  d.lastColumn = std::int32_t(f.column);
  if (c.type != 1) c.count = std::int32_t(f.heights.size());
}

/// The second pass: each paragraph's lines placed, a line that starts a
/// column from that column's start. Answers the columns' tops.
std::vector<double> placeColumns(const ZaMTextRendererData& d, const ZaColumnsData& c,
                                 std::vector<ZaMTextParagraph>& paragraphs, const ColumnFlow& f,
                                 std::vector<ZaMTextFragmentData>& out) {
  const int a = attachmentOf(d);
  const ZaGePoint3d origin = getFirstColumnPos(d, c);
  ZaGePoint3d pen = origin;
  addjustColumn(pen, f.heights[0], a);
  std::vector<double> tops{pen.y};
  double x0 = pen.x;
  for (ZaMTextParagraph& p : paragraphs) {
    bool firstInParagraph = true, centred = centredOf(a), right = rightOf(a);
    pen.y -= p.spaceBeforeValue();
    pen.x = x0;
    p.alignPosition(pen, centred, right, c.width);
    for (ZaMTextLine& l : p.lines) {
      if (l.columnBreak) {
        const std::size_t k = tops.size();
        pen = origin;
        pen.x = origin.x + double(k) * (c.gutter + c.width);
        addjustColumn(pen, k < f.heights.size() ? f.heights[k] : 0.0, a);
        tops.push_back(pen.y);
        if (firstInParagraph) pen.y -= p.spaceBeforeValue();
        x0 = pen.x;
        centred = centredOf(a), right = rightOf(a);
        p.alignPosition(pen, centred, right, c.width);
      }
      l.getFragments(pen, centred, right, firstInParagraph, p, c.width, out, d.mergeTabsForExplode);
      firstInParagraph = false;
    }
    pen.y -= p.spaceAfterValue();
  }
  return tops;
}

/// Horizontal text in columns: flowed into columns by their heights and
/// breaks, then each column placed from its own start.
void drawMultiColumnsHMText(ZaMTextRendererData& d, ZaColumnsData& c, std::vector<ZaMTextParagraph>& paragraphs,
                            ZaDbMTextLayoutResult& out) {
  ColumnFlow f = flowColumns(d, c, paragraphs);
  columnSizes(d, c, f);
  const std::vector<double> tops = placeColumns(d, c, paragraphs, f, out.fragments);
  if (!out.fragments.empty()) out.fragments.back().lineBreak = false;
  const int a = attachmentOf(d);
  const double left0 = getFirstColumnPos(d, c).x - (centredOf(a) ? c.width / 2 : rightOf(a) ? c.width : 0.0);
  for (std::size_t k = 0; k < f.heights.size(); ++k) {
    const double left = left0 + double(k) * (c.gutter + c.width);
    const double top = k < tops.size() ? tops[k] : tops.front();
    out.columnBoxes.push_back({left, left + c.width, top - f.heights[k], top});
  }
  out.minX = out.columnBoxes.front().minX, out.maxX = out.columnBoxes.back().maxX;
  out.maxY = tops.front(), out.minY = tops.front() - d.actualHeight;
  out.actualWidth = d.actualWidth, out.actualHeight = d.actualHeight;
  out.columnCount = int(f.heights.size());
  out.ascent = d.ascent, out.descent = d.descent;
  out.usedWidths = f.widths, out.usedHeights = f.heights;
  out.lastColumnHeight = f.heights.back();
}
}  // namespace ZaDbMTextLayoutDetail

namespace ZaDbMTextLayoutDetail {

/// A shape file draws no text: the host's substitute font for 'A' takes
/// its place (its fonts loaded for `db`).
ZaGiTextStyle textFontStyle(const ZaGiTextStyle& base, ZaDbDatabase* db) {
  ZaGiTextStyle style = base;
  if (!style.isShape() || !db) return style;
  ZaDbBaseHostAppServices* host = db->appServices();
  const ZaFont* font = style.getFont();
  style.setFileName(host && font ? host->getSubstituteFontByChar(*font, L'A', db) : ZaString());
  style.setIsShape(false);
  try {
    style.loadStyleRec(db);
  } catch (const ZaError&) {
    // No font loads: the text is measured and drawn without one.
  }
  return style;
}
}  // namespace ZaDbMTextLayoutDetail

namespace ZaDbMTextLayoutDetail {
std::vector<Line> linesOf(const std::vector<ZaMTextParagraph>& paragraphs) {
  std::vector<Line> out;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    const auto& lines = paragraphs[p].lines;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      Line l;
      l.paragraph = p;
      l.firstOfParagraph = k == 0;
      l.lastOfParagraph = k + 1 == lines.size();
      l.columnBreakAfter = lines[k].columnBreak;
      for (const ZaMTextComplexWord& w : lines[k].words)
        for (const TextProps* r : w.runs) addPiece(l, *r);
      out.push_back(std::move(l));
    }
  }
  return out;
}

std::vector<Line> breakLines(std::list<TextProps>& runs, const std::vector<ZaTextIndent>& paragraphs,
                             double wrapWidth, double textHeight, bool splitWords, ZaDbDatabase* db) {
  ZaMTextRendererData d;
  d.definedWidth = wrapWidth;
  d.textHeight = textHeight;
  d.inTableBlock = splitWords ? 1 : 0;
  std::vector<ZaMTextParagraph> out;
  getParagraphs(db, d, runs, paragraphs, out);
  return linesOf(out);
}
}  // namespace ZaDbMTextLayoutDetail

ZaDbMTextLayoutResult zaDbMTextLayout(const ZaMTextRendererData& data, const ZaColumnsData& columns,
                                      const ZaGiTextStyle& shapeOrFont, ZaDbDatabase* db) {
  using namespace ZaDbMTextLayoutDetail;
  const ZaGiTextStyle base = textFontStyle(shapeOrFont, db);
  const ZaString contents = ZaCharMapper::convertCIFcoding(zaDbMTextNonBreakSpaces(data.contents));
  std::list<TextProps> runs;
  std::vector<TextProps> stack(1);
  stack.front().style = base;
  stack.front().style.setTextSize(data.textHeight);
  const bool vertical = isVerticalText(base.isVertical(), data.flowDirection);
  stack.front().style.setUpsideDown(false);
  stack.front().style.setBackward(false);
  stack.front().style.setVertical(vertical);
  stack.front().color = ZaCmEntityColor(ZaCmEntityColor::kNone);
  std::vector<ZaTextIndent> paragraphs;
  ZaMTextIterator it(db, contents.c_str(), CP_UNDEFINED, base.getFont(), base.getBigFont());
  it.setDoParsePercentPercent(false);
  it.setHandleSingleTTFSwitches(data.handleSingleTtfSwitches);
  it.setProcessField(data.fieldContents);
  // Vertical text too tall for its width does not wrap: no breaks around Asian characters either.
  if (vertical && data.textHeight >= 10 * data.definedWidth) it.setProcessAsian(false);
  it.process(runs, stack, paragraphs);
  if (paragraphs.empty()) {
    paragraphs.emplace_back();
    paragraphs.back().tabStep = 4 * data.textHeight;
  }
  ZaDbMTextLayoutResult out;
  if (vertical) {
    zaDbMTextLayoutVertical(data, runs, paragraphs, db, out);
    return out;
  }
  ZaMTextRendererData d = data;
  ZaColumnsData cols = columns;
  d.vertical = false;
  const bool inColumns = (cols.type == 1 || cols.type == 2) && cols.width > kTol;
  if (inColumns) d.definedWidth = cols.width;
  d.definedWidth = std::max(0.0, d.definedWidth);
  d.columnLayout = inColumns;
  std::vector<ZaMTextParagraph> laid;
  getParagraphs(db, d, runs, paragraphs, laid);
  if (inColumns) drawMultiColumnsHMText(d, cols, laid, out);
  else drawHMText(d, laid, out);
  dropEmpty(out.fragments);
  return out;
}

namespace ZaDbMTextLayoutDetail {
std::atomic<bool> g_mergeTabsForExplode{true};
std::atomic<bool> g_mergeFragments{true};
}  // namespace ZaDbMTextLayoutDetail

void zadbSetEnableMergeMTextFragments(bool on) { ZaDbMTextLayoutDetail::g_mergeFragments = on; }
bool zadbIsEnableMergeMTextFragments() { return ZaDbMTextLayoutDetail::g_mergeFragments; }

void zadbSetEnableMergeMTextTabForExplore(bool on) { ZaDbMTextLayoutDetail::g_mergeTabsForExplode = on; }
bool zadbIsEnableMergeMTextTabForExplore() { return ZaDbMTextLayoutDetail::g_mergeTabsForExplode; }

bool isVerticalText(bool styleVertical, int flowDirection) {
  if (flowDirection == 1 || flowDirection == 2) return false;
  if (flowDirection >= 5) return styleVertical;
  return true;
}
