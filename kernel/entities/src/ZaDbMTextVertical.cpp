// Vertical MText: words measured through the drawing context along their
// column (one text size a character where the font gives no vertical
// advance); lines follow each other to the right, at least as far apart
// as the ink across them reaches (two text heights with exact spacing),
// times the spacing factor. A stack stands upright as in horizontal text
// and takes its width along the line.
#include "ZaDbMTextVertical.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZaDbMText.h"
#include "ZaDbMTextLayout.h"
#include "ZaDbMTextStack.h"
#include "ZaFont.h"
#include "ZaGePoint2d.h"
#include "ZaMTextIterator.h"
#include "fonts/ZaTextIterator.h"

namespace ZaDbMTextVerticalDetail {
constexpr double kTol = 1e-10;

/// One word (its text and the blanks that follow) of one run, and the
/// run as it measured the word (its width the word's length).
struct Word {
  const TextProps* run = nullptr;
  ZaString text;
  double length = 0.0, trailing = 0.0;
  TextProps measured;
};

/// One line with the statistics its words leave.
struct Line {
  std::vector<Word> words;
  double tallest = 0.0;
  ZaMTextLine stats;
  Line() { stats.vertical = true; }
};

/// A word whose run measured `text` as `measured`, `length` long.
Word measuredWord(const TextProps& run, const ZaString& text, double length, double trailing, TextProps measured) {
  measured.text = text;
  measured.width = length;
  return Word{&run, text, length, trailing, std::move(measured)};
}

/// The downward advance of one character: the font's vertical advance,
/// else one text size.
double charAdvance(const ZaGiTextStyle& style, wchar_t c) {
  ZaFont* font = style.getFont() ? style.getFont() : style.getBigFont();
  const double h = style.textSize();
  if (!font || std::fabs(font->getAbove()) <= kTol) return h;
  ZaTextProperties props;
  props.m_flags = ZaTextProperties::kVertical;
  ZaGePoint2d a(0.0, 0.0);
  font->getScore(c, a, nullptr, nullptr, props);
  return std::fabs(a.y) > kTol ? std::fabs(a.y) / font->getAbove() * h : h;
}

double lengthOf(const ZaGiTextStyle& style, const ZaString& s) {
  double sum = 0.0;
  for (int i = 0; i < s.getLength(); ++i) sum += charAdvance(style, s.getAt(i));
  return sum;
}

/// A word measured through the drawing context of `db` along its column
/// (pen moves included), its ending blanks by what they add to it; a font
/// that gives no vertical advance moves the pen one text size a character.
Word wordOf(const TextProps& run, const ZaString& text, ZaDbDatabase* db) {
  TextProps measured = run;
  measured.text = text;
  measured.calculateSize(db, true);
  if (std::fabs(measured.advance) > kTol)
    return measuredWord(run, text, measured.width, measured.trailingSpacesWidth, measured);
  int n = text.getLength();
  while (n > 0 && text.getAt(n - 1) == L' ') --n;
  return measuredWord(run, text, lengthOf(run.style, text), lengthOf(run.style, text.mid(n)), measured);
}

/// A stacked run as horizontal text: its vertical flag cleared.
TextProps upright(const TextProps& run) {
  TextProps r = run;
  r.style.setVertical(false);
  return r;
}

/// Words of a run, each with the blanks after it; a stack is one word as
/// long as it is wide, a tab one text size of blank.
void wordsOf(const TextProps& run, ZaDbDatabase* db, std::vector<Word>& out) {
  if (run.stacked) {
    TextProps measured = run;
    measured.calculateSize(db, true);
    return out.push_back(measuredWord(run, ZaString(), zaDbMTextMeasureStack(upright(run), db).width, 0.0, measured));
  }
  if (run.tab) return out.push_back(measuredWord(run, ZaString(L" "), run.style.textSize(), run.style.textSize(), run));
  const ZaString& t = run.text;
  int start = 0;
  for (int i = 0; i < t.getLength(); ++i) {
    if (t.getAt(i) != L' ' || (i + 1 < t.getLength() && t.getAt(i + 1) == L' ')) continue;
    out.push_back(wordOf(run, t.mid(start, i + 1 - start), db));
    start = i + 1;
  }
  if (start < t.getLength()) out.push_back(wordOf(run, t.mid(start), db));
}

double lineLength(const Line& l) {
  double sum = 0.0;
  for (const Word& w : l.words) sum += w.length;
  return l.words.empty() ? 0.0 : sum - l.words.back().trailing;
}

/// Breaks the runs into lines at `limit` (no wrapping when 0).
class Breaker {
 public:
  Breaker(double limit, ZaDbDatabase* db) : m_limit(limit), m_db(db) {}
  std::vector<Line> run(const std::list<TextProps>& runs);

 private:
  void add(const Word& w);
  void push(double emptyHeight);
  double m_limit, m_y = 0.0;
  ZaDbDatabase* m_db;  ///< whose drawing context measures the words
  Line m_cur;
  std::vector<Line> m_lines;
};

void Breaker::push(double emptyHeight) {
  if (m_cur.words.empty()) m_cur.tallest = emptyHeight;
  m_lines.push_back(std::move(m_cur));
  m_cur = Line();
  m_y = 0.0;
}

void Breaker::add(const Word& w) {
  if (m_limit > kTol && !m_cur.words.empty() && m_limit < m_y + w.length - w.trailing - kTol) push(0.0);
  m_cur.words.push_back(w);
  m_cur.tallest = std::max(m_cur.tallest, w.run->style.textSize());
  m_cur.stats.addToLineStat(w.measured);
  m_y += w.length;
}

std::vector<Line> Breaker::run(const std::list<TextProps>& runs) {
  bool pending = false;
  for (const TextProps& r : runs) {
    if (r.lineBreak || r.paragraphBreak || r.columnBreak) {
      m_cur.stats.addToLineStat(r);
      push(r.style.textSize());
      pending = true;
      continue;
    }
    std::vector<Word> words;
    wordsOf(r, m_db, words);
    for (const Word& w : words) add(w);
    pending = false;
  }
  if (!m_cur.words.empty() || pending) push(0.0);
  return std::move(m_lines);
}

/// Places lines left to right and the words of each line top down.
class Placer {
 public:
  Placer(const ZaMTextRendererData& d, ZaDbMTextLayoutResult& out) : m_data(d), m_out(out) {}
  void place(std::vector<Line> lines);

 private:
  void linePitches(std::vector<Line>& lines) const;
  void placeLine(const Line& l, double x, double length);
  void placeStack(const TextProps& run, double x0, double y0);
  const ZaMTextRendererData& m_data;
  ZaDbMTextLayoutResult& m_out;
};

/// The lines' pitches from their statistics, one line after the other.
void Placer::linePitches(std::vector<Line>& lines) const {
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i].stats.calcLineParam(i == 0, m_data, i ? &lines[i - 1].stats : nullptr, true);
}

void Placer::placeLine(const Line& l, double x, double length) {
  const int row = (m_data.attachment >= 1 && m_data.attachment <= 9 ? m_data.attachment - 1 : 0) / 3;
  double y = length * row / 2.0;
  const std::size_t first = m_out.fragments.size();
  for (const Word& w : l.words) {
    if (w.run->stacked) {
      placeStack(*w.run, x, y - w.length);
      y -= w.length;
      continue;
    }
    ZaMTextFragmentData f;
    f.style = w.run->style;
    f.style.setUnderlined(false), f.style.setOverlined(false);
    f.color = w.run->color;
    f.fieldText = w.run->fieldText;
    f.location.set(x + l.tallest / 2, y, 0.0);
    f.text = w.text;
    f.advance = w.length;
    f.tab = w.run->tab;
    y -= w.length;
    if (!f.tab) m_out.fragments.push_back(std::move(f));
  }
  if (m_out.fragments.size() == first) return;
  ZaMTextFragmentData& last = m_out.fragments.back();
  if (!last.stackTop && !last.stackBottom) last.text.trimRight();
  last.lineBreak = true;
}

/// The stack's top and bottom (each only with text) placed as horizontal
/// text from (x0, y0), with the fraction bar on the top (on the bottom
/// when the top is empty).
void Placer::placeStack(const TextProps& run, double x0, double y0) {
  const TextProps r = upright(run);
  const ZaDbMTextStackMetrics m = zaDbMTextMeasureStack(r);
  const ZaDbMTextStackPlace q = zaDbMTextPlaceStack(r, m, x0, y0);
  const bool bar = r.stack.kind != L'^';
  auto part = [&](const ZaString& text, const ZaGePoint3d& at, double advance) -> ZaMTextFragmentData& {
    ZaMTextFragmentData f;
    f.style = r.style;
    f.style.setUnderlined(false), f.style.setOverlined(false);
    f.color = r.color;
    f.fieldText = r.fieldText;
    f.location = at, f.text = text, f.advance = advance;
    m_out.fragments.push_back(std::move(f));
    return m_out.fragments.back();
  };
  if (!r.stack.top.isEmpty()) {
    ZaMTextFragmentData& f = part(r.stack.top, q.top, m.topWidth);
    f.stackTop = true, f.hasUnderline = bar, f.underlineStart = q.barFrom, f.underlineEnd = q.barTo;
  }
  if (!r.stack.bottom.isEmpty()) {
    ZaMTextFragmentData& f = part(r.stack.bottom, q.bottom, m.bottomWidth);
    f.stackBottom = true, f.hasOverline = bar && r.stack.top.isEmpty();
    f.overlineStart = q.barFrom, f.overlineEnd = q.barTo;
  }
}

void Placer::place(std::vector<Line> lines) {
  linePitches(lines);
  double width = 0.0, depth = 0.0;
  for (const Line& l : lines) width += l.stats.linePitch, depth = std::max(depth, lineLength(l));
  if (!lines.empty()) width += lines.back().stats.verticalLength - lines.back().stats.linePitch;
  const int col = (m_data.attachment >= 1 && m_data.attachment <= 9 ? m_data.attachment - 1 : 0) % 3;
  double x = -width * col / 2.0;
  const double left = x;
  for (const Line& l : lines) placeLine(l, x, lineLength(l)), x += l.stats.linePitch;
  const int row = (m_data.attachment >= 1 && m_data.attachment <= 9 ? m_data.attachment - 1 : 0) / 3;
  m_out.vertical = true;
  m_out.actualWidth = width, m_out.actualHeight = depth;
  m_out.minX = left, m_out.maxX = left + width;
  m_out.maxY = depth * row / 2.0, m_out.minY = m_out.maxY - depth;
}
}  // namespace ZaDbMTextVerticalDetail

void zaDbMTextLayoutVertical(const ZaMTextRendererData& data, const std::list<TextProps>& runs, ZaDbDatabase* db,
                             ZaDbMTextLayoutResult& out) {
  using namespace ZaDbMTextVerticalDetail;
  const bool wrap = data.definedWidth > kTol && data.textHeight < 10 * data.definedWidth;
  Placer(data, out).place(Breaker(wrap ? data.definedWidth : 0.0, db).run(runs));
}
