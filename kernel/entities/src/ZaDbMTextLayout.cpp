// MText layout: runs from the format-code parser, measured, broken into
// lines and paragraphs, placed into columns and cut into fragments.
#include "ZaDbMTextLayout.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <list>
#include <string>

#include "ZaCharMapper.h"
#include "ZaError.h"
#include "ZaDbBaseHostAppServices.h"
#include "ZaDbDatabase.h"
#include "ZaDbMText.h"
#include "ZaDbMTextLines.h"
#include "ZaDbMTextStack.h"
#include "ZaDbMTextVertical.h"
#include "ZaDbTextMeasure.h"
#include "ZaFont.h"
#include "ZaGePoint2d.h"
#include "ZaGeVector3d.h"
#include "ZaMTextIterator.h"
#include "fonts/ZaTextIterator.h"

namespace ZaDbMTextLayoutDetail {
constexpr double kTol = 1e-10;
constexpr double kSpaceTol = 1e-5;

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

/// Whether two runs draw as one fragment.
bool sameFormat(const TextProps& a, const TextProps& b) {
  if (&a == &b) return true;
  const ZaGiTextStyle &s = a.style, &t = b.style;
  return a.color == b.color && a.alignment == b.alignment && a.fieldText == b.fieldText && !b.fieldText &&
         s.getFont() == t.getFont() && s.getBigFont() == t.getBigFont() && s.textSize() == t.textSize() &&
         s.xScale() == t.xScale() && s.obliquingAngle() == t.obliquingAngle() &&
         s.trackingPercent() == t.trackingPercent() && s.isUnderlined() == t.isUnderlined() &&
         s.isOverlined() == t.isOverlined() && s.isStriked() == t.isStriked() && s.isVertical() == t.isVertical();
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

/// Tallest text size and stack height of a line.
void lineHeights(const Line& line, double& tallest, double& stack) {
  tallest = 0.0, stack = 0.0;
  for (const Piece& p : line.pieces) {
    if (p.kind == Piece::kStack) stack = std::max(stack, p.stackHeight);
    else tallest = std::max(tallest, textSize(*p.run));
  }
  if (line.pieces.empty()) tallest = line.emptyHeight;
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

/// Line pitches by the MText spacing style and factor, or by a
/// paragraph's own line spacing (\\ps: 1 exactly, 2 at least, 3 multiple),
/// worked out by the lines' statistics from one line to the next.
class Spacing {
 public:
  explicit Spacing(const ZaMTextRendererData& d) : m_data(d) {}
  double pitch(const Line& line, const ZaTextIndent& ind, bool first);

 private:
  const ZaMTextRendererData& m_data;
  ZaMTextLine m_prev;  ///< the previous line's statistics (without its words)
};

double Spacing::pitch(const Line& line, const ZaTextIndent& ind, bool first) {
  std::vector<TextProps> runs;
  ZaMTextLine l = lineStatsOf(line, runs);
  l.calcLineParam(first, m_data, first ? nullptr : &m_prev, ind, true);
  m_prev = l;
  m_prev.words.clear();
  return l.linePitch;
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
/// Places lines into columns and cuts them into fragments.
class Placer {
 public:
  Placer(const ZaMTextRendererData& d, const ZaColumnsData& c, const std::vector<ZaTextIndent>& paragraphs,
         ZaDbDatabase* db, ZaDbMTextLayoutResult& out);
  double wrapWidth() const { return m_colWidth; }
  bool columnsOn() const { return m_columnsOn; }
  void place(const std::vector<Line>& lines);

 private:
  const ZaTextIndent& indent(const Line& l) const {
    return m_paragraphs[std::min(l.paragraph, m_paragraphs.size() - 1)];
  }
  /// The attachment, top left for a value outside 1 to 9 (as a damaged
  /// file may give).
  int attachment() const { return m_data.attachment >= 1 && m_data.attachment <= 9 ? m_data.attachment : 1; }
  double columnHeight() const;
  void nextColumn();
  double paragraphSpace(const ZaTextIndent& ind, bool before) const;
  double lineIndent(const Line& line) const;
  double spreadGap(const Line& line) const;
  double lineStart(const Line& line) const;
  void placeLine(const Line& line, double x);
  void placeSpread(const Line& line, double x, double gap);
  void placePieces(const Line& line, double x);
  ZaMTextFragmentData& startFragment(const TextProps& run, double x, double raise);
  void placeStack(const Piece& p, double x);
  void finishLine(std::size_t firstFragment);
  void decorate(ZaMTextFragmentData& f) const;
  void shiftByAttachment(const std::vector<Line>& lines);

  const ZaMTextRendererData& m_data;
  const ZaColumnsData& m_columns;
  const std::vector<ZaTextIndent>& m_paragraphs;
  ZaDbDatabase* m_db;  ///< whose drawing context measures fragments
  ZaDbMTextLayoutResult& m_out;
  Spacing m_spacing;
  bool m_columnsOn;
  double m_colWidth;
  int m_column = 0;
  double m_y = 0.0, m_depth = 0.0, m_widest = 0.0, m_minX = 0.0, m_maxX = 0.0;
  std::vector<double> m_columnDepths{0.0};
  bool m_columnEmpty = true, m_anyLine = false;
};

Placer::Placer(const ZaMTextRendererData& d, const ZaColumnsData& c, const std::vector<ZaTextIndent>& paragraphs,
               ZaDbDatabase* db, ZaDbMTextLayoutResult& out)
    : m_data(d), m_columns(c), m_paragraphs(paragraphs), m_db(db), m_out(out), m_spacing(d),
      m_columnsOn(c.type == 1 || c.type == 2),
      m_colWidth(m_columnsOn && c.width > kTol ? c.width : std::max(0.0, d.definedWidth)) {}

double Placer::columnHeight() const {
  if (!m_columnsOn) return 0.0;
  const std::size_t k = std::size_t(m_column);
  if (m_columns.type == 2 && !m_columns.autoHeight && k < m_columns.heights.size() && m_columns.heights[k] > kTol)
    return m_columns.heights[k];
  return m_data.definedHeight;
}

void Placer::nextColumn() {
  ++m_column;
  m_columnDepths.push_back(0.0);
  m_y = 0.0;
  m_columnEmpty = true;
}

double Placer::paragraphSpace(const ZaTextIndent& ind, bool before) const {
  const bool set = before ? ind.spaceBeforeSet : ind.spaceAfterSet;
  const double v = before ? ind.spaceBefore : ind.spaceAfter;
  if (!set) return 0.0;
  return std::fabs(v) <= kTol ? ind.tabStep / 16 : v;
}

/// The x of the line's start inside its column, by the paragraph's
/// alignment or else the attachment.
double Placer::lineIndent(const Line& line) const {
  const ZaTextIndent& ind = indent(line);
  return m_colWidth > kTol ? (line.firstOfParagraph ? firstIndent(ind) : leftIndent(ind)) : 0.0;
}

/// The index of the first piece after a line's last tab (0 without tabs):
/// only the words after it are spread.
std::size_t afterLastTab(const Line& line) {
  std::size_t t = 0;
  for (std::size_t k = 0; k < line.pieces.size(); ++k)
    if (line.pieces[k].kind == Piece::kTab) t = k + 1;
  return t;
}

/// The gap a justified line (paragraph alignment 4, not its last line)
/// adds at each blank after its last tab, or a distributed one (5) after
/// each character there, to fill the available width; 0 for other lines.
double Placer::spreadGap(const Line& line) const {
  const ZaTextIndent& ind = indent(line);
  const int a = ind.alignmentSet ? ind.alignment : 0;
  if (m_colWidth <= kTol || !(a == 5 || (a == 4 && !line.lastOfParagraph))) return 0.0;
  const std::size_t t = afterLastTab(line);
  double before = lineIndent(line);
  for (std::size_t k = 0; k < t; ++k) before += line.pieces[k].width;
  Line rest;
  rest.pieces.assign(line.pieces.begin() + std::ptrdiff_t(t), line.pieces.end());
  std::wstring text;
  for (const Piece& p : rest.pieces) {
    if (p.kind == Piece::kStack) text += L'#';  // a stack spreads as one character
    else text.append(p.text.c_str(), std::size_t(p.text.getLength()));
  }
  while (!text.empty() && isBlank(text.back())) text.pop_back();
  const auto blanks = std::count_if(text.begin(), text.end(), isBlank);
  const double room = m_colWidth - ind.paragraphRightIndentation - trimmedWidth(rest) - before;
  const double n = a == 5 ? double(text.size()) - 1 : double(blanks);
  return n > 0 && room > kTol ? room / n : 0.0;
}

/// The pen's end after `text` (taken raw) in `style`, through the drawing
/// context of `db`, with the style's tracking and character spacing; by
/// the fonts' advances for a style without a main font.
double penAdvance(const ZaGiTextStyle& style, const ZaString& text, ZaDbDatabase* db) {
  if (!style.getFont()) return zaDbMTextAdvance(style, text);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  ZaGePoint3d min, max, end;
  ctx.textExtentsBox(style, text.c_str(), std::int32_t(text.getLength()), 0x4, min, max, &end);
  return end.x;
}

/// A spread line: the words up to the last tab as they come, then a
/// fragment per word (justified) or per character (distributed), moved
/// apart by the gap.
void Placer::placeSpread(const Line& line, double x, double gap) {
  const bool perChar = indent(line).alignment == 5;
  const std::size_t first = m_out.fragments.size(), t = afterLastTab(line);
  for (std::size_t k = 0; k < line.pieces.size(); ++k) {
    const Piece& p = line.pieces[k];
    if (p.kind == Piece::kStack) placeStack(p, x);
    if (p.kind != Piece::kText || k < t) {
      if (p.kind == Piece::kText) startFragment(*p.run, x, 0.0).text = p.text;
      x += p.width + (p.kind == Piece::kStack && perChar && k >= t ? gap : 0.0);
      continue;
    }
    if (!perChar) {
      startFragment(*p.run, x, 0.0).text = p.text;
      const int n = p.text.getLength();
      int blanks = 0;
      while (blanks < n && isBlank(p.text.getAt(n - 1 - blanks))) ++blanks;
      x += p.width + (k + 1 < line.pieces.size() ? blanks * gap : 0.0);
      continue;
    }
    for (int c = 0; c < p.text.getLength(); ++c) {
      const ZaString one = p.text.mid(c, 1);
      if (!isBlank(one.getAt(0))) startFragment(*p.run, x, 0.0).text = one;
      x += penAdvance(p.run->style, one, m_db) + gap;
    }
  }
  finishLine(first);
}

double Placer::lineStart(const Line& line) const {
  const ZaTextIndent& ind = indent(line);
  const double w = m_colWidth;
  const double r = w > kTol ? ind.paragraphRightIndentation : 0.0;
  const double i = lineIndent(line);
  const int mode = ind.alignment >= 1 && ind.alignment <= 3 ? ind.alignment - 1 : (attachment() - 1) % 3;
  const double tw = trimmedWidth(line);
  const double x = mode == 0 ? i : mode == 1 ? w / 2 + (i - r) / 2 - tw / 2 : w - r - tw;
  return x + m_column * (m_colWidth + m_columns.gutter);
}

void Placer::place(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    const ZaTextIndent& ind = indent(line);
    if (line.firstOfParagraph) m_y -= paragraphSpace(ind, true);
    double pitch = m_spacing.pitch(line, ind, m_columnEmpty);
    if (m_columnsOn && !m_columnEmpty && columnHeight() > kTol && m_y - pitch < -columnHeight() - kTol) {
      nextColumn();
      pitch = m_spacing.pitch(line, ind, true);
    }
    m_y -= pitch;
    placeLine(line, lineStart(line));
    m_columnEmpty = false;
    if (line.lastOfParagraph) m_y -= paragraphSpace(ind, false);
    m_depth = std::max(m_depth, -m_y);
    m_columnDepths.back() = std::max(m_columnDepths.back(), -m_y);
    if (line.columnBreakAfter && m_columnsOn) nextColumn();
  }
  shiftByAttachment(lines);
}

ZaMTextFragmentData& Placer::startFragment(const TextProps& run, double x, double raise) {
  ZaMTextFragmentData f;
  f.style = run.style;
  f.color = run.color;
  f.alignment = run.alignment;
  f.fieldText = run.fieldText;
  f.location = ZaGePoint3d(x, m_y + raise, 0.0);
  m_out.fragments.push_back(std::move(f));
  return m_out.fragments.back();
}

void Placer::placeLine(const Line& line, double x) {
  const double gap = spreadGap(line);
  if (gap > 0.0) x = lineIndent(line) + m_column * (m_colWidth + m_columns.gutter);
  const double start = x;
  if (gap > 0.0) placeSpread(line, x, gap);
  else placePieces(line, x);
  const double tw = gap > 0.0 ? m_colWidth - indent(line).paragraphRightIndentation - lineIndent(line)
                              : trimmedWidth(line);
  m_widest = std::max(m_widest, tw);
  m_minX = m_anyLine ? std::min(m_minX, start) : start;
  m_maxX = m_anyLine ? std::max(m_maxX, start + tw) : start + tw;
  m_anyLine = true;
}

/// Blanks in `style` that fill `width` up to half a blank; none when a
/// blank has no width or the gap is narrower than half of one.
ZaString blanksFor(const ZaGiTextStyle& style, double width) {
  const double w = zaDbMTextAdvance(style, ZaString(L" "));
  ZaString out;
  if (w <= kSpaceTol || width - w / 2 <= kSpaceTol) return out;
  for (double sum = 0.0; sum < width - w / 2; sum += w) out += L' ';
  return out;
}

/// An ordinary line: runs of one format joined into one fragment; while
/// the MText explodes a tab joins them too, as blanks of its gap.
void Placer::placePieces(const Line& line, double x) {
  double tallest = 0.0, stack = 0.0;
  lineHeights(line, tallest, stack);
  const std::size_t first = m_out.fragments.size();
  const TextProps* open = nullptr;
  const bool mergeTabs = m_data.mergeTabsForExplode, merge = zadbIsEnableMergeMTextFragments();
  for (const Piece& p : line.pieces) {
    const bool asText = p.kind == Piece::kText || (mergeTabs && p.kind == Piece::kTab);
    const ZaString text = p.kind == Piece::kTab ? blanksFor(p.run->style, p.width) : p.text;
    if (asText && open && merge && sameFormat(*open, *p.run)) {
      m_out.fragments.back().text += text;
    } else if (asText) {
      const double h = textSize(*p.run);
      const double raise = p.run->alignment == 1 ? (tallest - h) / 2 : p.run->alignment == 2 ? tallest - h : 0.0;
      startFragment(*p.run, x, raise).text = text;
      open = p.run;
    } else {
      open = nullptr;
      if (p.kind == Piece::kStack) placeStack(p, x);
    }
    x += p.width;
  }
  finishLine(first);
}

/// Top and bottom of a stacked run with the fraction bar or diagonal.
void Placer::placeStack(const Piece& p, double x0) {
  const TextProps& r = *p.run;
  const StackedText& s = r.stack;
  const ZaDbMTextStackMetrics m = zaDbMTextStackMetricsOf(r);
  const ZaDbMTextStackPlace q = zaDbMTextPlaceStack(r, m, x0, m_y);
  const bool line = s.kind != L'^';
  if (!s.top.isEmpty()) {
    ZaMTextFragmentData& f = startFragment(r, q.top.x, 0.0);
    f.location = q.top, f.text = s.top, f.stackTop = true, f.advance = m.topWidth;
    f.hasUnderline = line, f.underlineStart = q.barFrom, f.underlineEnd = q.barTo;
  }
  if (!s.bottom.isEmpty()) {
    ZaMTextFragmentData& f = startFragment(r, q.bottom.x, 0.0);
    f.location = q.bottom, f.text = s.bottom, f.stackBottom = true, f.advance = m.bottomWidth;
    f.hasOverline = line && s.top.isEmpty(), f.overlineStart = q.barFrom, f.overlineEnd = q.barTo;
  }
}

/// Trailing blanks off the line's last fragment; decoration lines.
void Placer::finishLine(std::size_t firstFragment) {
  auto& frags = m_out.fragments;
  while (frags.size() > firstFragment && !frags.back().stackTop && !frags.back().stackBottom) {
    ZaString t = frags.back().text;
    t.trimRight();
    if (!t.isEmpty()) {
      frags.back().text = t;
      break;
    }
    frags.pop_back();
  }
  for (std::size_t i = firstFragment; i < frags.size(); ++i)
    if (!frags[i].stackTop && !frags[i].stackBottom) decorate(frags[i]);
  if (frags.size() > firstFragment) frags.back().lineBreak = true;
}

void Placer::decorate(ZaMTextFragmentData& f) const {
  const double h = f.style.textSize();
  f.advance = penAdvance(f.style, f.text, m_db);
  ZaFont* font = f.style.getFont();
  const ZaGePoint3d& p = f.location;
  auto line = [&](double dy, ZaGePoint3d& a, ZaGePoint3d& b) {
    a.set(p.x, p.y + dy, 0.0);
    b.set(p.x + f.advance, p.y + dy, 0.0);
  };
  if ((f.hasUnderline = f.style.isUnderlined()))
    line(font ? font->getUnderlinePos(h) : -0.2 * h, f.underlineStart, f.underlineEnd);
  if ((f.hasOverline = f.style.isOverlined()))
    line(font ? font->getOverlinePos(h) : 1.2 * h, f.overlineStart, f.overlineEnd);
  if ((f.hasStrikethrough = f.style.isStriked())) line(h / 2, f.strikeStart, f.strikeEnd);
}

/// Moves everything so that the attachment point is the origin.
void Placer::shiftByAttachment(const std::vector<Line>& lines) {
  (void)lines;
  const int col = (attachment() - 1) % 3, row = (attachment() - 1) / 3;
  const int n = m_column + 1;
  const double total = m_colWidth > kTol ? n * m_colWidth + (n - 1) * m_columns.gutter : 0.0;
  const ZaGeVector3d shift(-total * col / 2, m_depth * row / 2, 0.0);
  for (ZaMTextFragmentData& f : m_out.fragments) {
    for (ZaGePoint3d* q : {&f.location, &f.underlineStart, &f.underlineEnd, &f.overlineStart, &f.overlineEnd,
                           &f.strikeStart, &f.strikeEnd})
      *q += shift;
  }
  m_out.minX = (total > kTol ? std::min(0.0, m_minX) : m_minX) + shift.x;
  m_out.maxX = (total > kTol ? std::max(total, m_maxX) : m_maxX) + shift.x;
  m_out.maxY = shift.y;
  m_out.minY = shift.y - m_depth;
  m_out.actualWidth = m_columnsOn ? total : m_widest;
  m_out.actualHeight = m_depth;
  m_out.columnCount = n;
  if (!m_columnsOn || m_colWidth <= kTol) return;
  for (int k = 0; k < n; ++k) {
    const double left = k * (m_colWidth + m_columns.gutter) + shift.x;
    m_out.columnBoxes.push_back({left, left + m_colWidth, shift.y - m_columnDepths[std::size_t(k)], shift.y});
  }
}
}  // namespace ZaDbMTextLayoutDetail

namespace ZaDbMTextLayoutDetail {
bool isTextRun(const TextProps& r) {
  return !r.stacked && !r.tab && !r.paragraphBreak && !r.columnBreak && !r.lineBreak && !r.divider &&
         !r.text.isEmpty();
}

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
  const bool vertical = zaDbMTextIsVerticalText(base.isVertical(), data.flowDirection);
  stack.front().style.setUpsideDown(false);
  stack.front().style.setBackward(false);
  stack.front().style.setVertical(vertical);
  stack.front().color = ZaCmEntityColor(ZaCmEntityColor::kNone);
  std::vector<ZaTextIndent> paragraphs;
  ZaMTextIterator it(db, contents.c_str(), CP_UNDEFINED, base.getFont(), base.getBigFont());
  it.setDoParsePercentPercent(false);
  it.setHandleSingleTTFSwitches(data.handleSingleTtfSwitches);
  it.process(runs, stack, paragraphs);
  if (paragraphs.empty()) {
    paragraphs.emplace_back();
    paragraphs.back().tabStep = 4 * data.textHeight;
  }
  ZaDbMTextLayoutResult out;
  if (vertical) {
    zaDbMTextLayoutVertical(data, runs, db, out);
    return out;
  }
  Placer placer(data, columns, paragraphs, db, out);
  ZaMTextRendererData d = data;
  d.definedWidth = placer.wrapWidth();
  d.columnLayout = placer.columnsOn() && d.definedWidth > kTol;
  d.vertical = false;
  std::vector<ZaMTextParagraph> laid;
  getParagraphs(db, d, runs, paragraphs, laid);
  placer.place(linesOf(laid));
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

bool zaDbMTextIsVerticalText(bool styleVertical, int flowDirection) {
  if (flowDirection == 1 || flowDirection == 2) return false;
  if (flowDirection >= 5) return styleVertical;
  return true;
}
