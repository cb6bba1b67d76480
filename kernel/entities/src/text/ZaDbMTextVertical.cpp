// Vertical MText: the runs grouped into words and paragraphs and
// measured as horizontal text is (down the column, one text size a
// character where the font gives no vertical advance), each paragraph's
// words broken into lines at the reference width; lines follow each other to the right by their pitch
// (the ink across them, or two text heights with exact spacing), each
// word moved left by its lead so that the ink starts at the pen. A stack
// stands upright as in horizontal text, as long down the column as its
// vertical measures make it.
#include "text/ZaDbMTextVertical.h"

#include <algorithm>
#include <cmath>

#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "text/ZaDbMTextLines.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "entities/text/ZaMTextIterator.h"
#include "database/fonts/ZaTextIterator.h"

namespace ZaDbMTextVerticalDetail {
constexpr double kTol = 1e-10;

bool isBreak(const TextProps& r) { return r.lineBreak || r.paragraphBreak || r.columnBreak; }
bool startsWithBreak(const ZaMTextComplexWord& w) { return !w.runs.empty() && isBreak(*w.runs.front()); }
bool startsWithTab(const ZaMTextComplexWord& w) { return !w.runs.empty() && w.runs.front()->tab; }

/// A run measured down its column, as every MText run is measured.
void measureRun(TextProps& r, ZaDbDatabase* db) { r.calculateSize(db, true); }

/// A vertical word's measures: its length down the column, the length
/// without the blank after its ink and its lead across.
void measureWord(ZaMTextComplexWord& w) {
  w.vertical = true;
  w.calcWidht(true);
}
}  // namespace ZaDbMTextVerticalDetail

namespace ZaDbMTextVerticalDetail {
/// Adds `word` to the line, its runs regrouped so that each of the line's
/// words has one format: a format break, a stack or a tab starts a word of
/// its own (a stack and a tab end it again); a word's first run of the
/// same font as the line's last run carries on that run's word.
void addWord(ZaMTextLine& line, const ZaMTextComplexWord& word) {
  ZaMTextComplexWord part;
  part.vertical = true;
  auto flush = [&] {
    if (!part.isEmpty()) line.words.push_back(part);
    part.runs.clear();
  };
  const bool hadWords = !line.words.empty();
  bool first = true;
  for (TextProps* r : word.runs) {
    const bool counts = r->isHasText() || isBreak(*r) || r->tab;
    if (r->formatBreak || r->stacked) {
      flush();
      if (counts || r->stacked) part.runs.push_back(r), line.addToLineStat(*r);
      if (r->stacked || r->tab) flush();
    } else if (counts) {
      ZaMTextComplexWord* prev = hadWords && first && part.isEmpty() ? &line.words.back() : nullptr;
      const TextProps* end = prev && !prev->runs.empty() ? prev->runs.back() : nullptr;
      const bool joins = end && !end->stacked && !end->tab && end->style.getFont() == r->style.getFont();
      (joins ? *prev : part).runs.push_back(r);
      line.addToLineStat(*r);
    }
    first = false;
  }
  flush();
}

/// Splits a word longer than a line of a table cell between characters:
/// each line but the last is filled with as many characters as fit down
/// it, one at least; the pieces are appended to `runs`. Answers the rest,
/// which starts the next line.
class SplitterV {
 public:
  SplitterV(std::vector<ZaMTextLine>& lines, double length, std::list<TextProps>& runs, ZaDbDatabase* db)
      : m_lines(lines), m_length(length), m_room(length), m_runs(runs), m_db(db) {}
  ZaMTextComplexWord run(const ZaMTextComplexWord& word);

 private:
  void addStack(TextProps* r);
  void addText(const TextProps& r);
  TextProps* piece(const TextProps& r, const ZaString& text);
  void take(TextProps* r);
  void pushPiece();
  std::vector<ZaMTextLine>& m_lines;
  double m_length, m_room;
  std::list<TextProps>& m_runs;
  ZaDbDatabase* m_db;
  ZaMTextComplexWord m_piece;
};

void SplitterV::take(TextProps* r) {
  m_piece.runs.push_back(r);
  measureWord(m_piece);
}

/// The piece so far goes onto a line of its own.
void SplitterV::pushPiece() {
  ZaMTextLine line;
  line.vertical = true;
  addWord(line, m_piece);
  m_lines.push_back(std::move(line));
  m_piece = ZaMTextComplexWord();
  m_room = m_length;
}

void SplitterV::addStack(TextProps* r) {
  if (!m_piece.isEmpty() && r->width > m_room) pushPiece();
  take(r);
  if (r->width > m_room) pushPiece();
  else m_room -= r->width;
}

/// A measured copy of `r` holding `text`, starting a format of its own.
TextProps* SplitterV::piece(const TextProps& r, const ZaString& text) {
  m_runs.push_back(r);
  TextProps& p = m_runs.back();
  p.formatBreak = true;
  p.text = text;
  measureRun(p, m_db);
  return &p;
}

void SplitterV::addText(const TextProps& r) {
  ZaString rest = r.text;
  const int n = rest.getLength();
  int k = std::max(1, int(1.5 * m_length / (r.width / n)));
  while (!rest.isEmpty()) {
    const int c = std::min(k, rest.getLength());
    TextProps* p = piece(r, rest.left(c));
    if (p->width < m_room && c == rest.getLength()) {
      take(p);
      m_room -= p->width;
      return;
    }
    if (p->width < m_room) {  // all that is left may fit as well
      k = rest.getLength();
      m_runs.pop_back();
      continue;
    }
    while (p->inkWidth > m_room + kTol && p->text.getLength() > 1) {
      const ZaString shorter = p->text.left(p->text.getLength() - 1);
      m_runs.pop_back();
      p = piece(r, shorter);
    }
    if (p->inkWidth > m_room + kTol && !m_piece.isEmpty()) {
      m_runs.pop_back();
      pushPiece();
      continue;
    }
    take(p);
    pushPiece();
    rest = rest.mid(p->text.getLength());
  }
}

ZaMTextComplexWord SplitterV::run(const ZaMTextComplexWord& word) {
  for (TextProps* r : word.runs) {
    if (r->stacked) addStack(r);
    else if (r->isHasText() && r->width > 0.0) addText(*r);
    else take(r);
  }
  return m_piece;
}

/// Breaks one paragraph's words into lines.
class BreakerV {
 public:
  BreakerV(std::vector<ZaMTextLine>& lines, const ZaMTextRendererData& d, std::list<TextProps>& runs,
           ZaDbDatabase* db)
      : m_lines(lines), m_width(d.definedWidth), m_wrap(d.textHeight < 10 * d.definedWidth),
        m_split(d.inTableBlock == 1), m_runs(runs), m_db(db) {
    m_cur.vertical = true;
  }
  void run(std::vector<ZaMTextComplexWord>& words);

 private:
  bool placeOverflowing(std::vector<ZaMTextComplexWord>& words, std::size_t& i);
  bool placeBreak(const ZaMTextComplexWord& w);
  void add(const ZaMTextComplexWord& w) { addWord(m_cur, w), m_x += w.width; }
  void split(const ZaMTextComplexWord& w);
  void push();
  std::vector<ZaMTextLine>& m_lines;
  double m_width;
  bool m_wrap;
  bool m_split;  ///< a table cell: words longer than a line are split
  std::list<TextProps>& m_runs;
  ZaDbDatabase* m_db;
  ZaMTextLine m_cur;
  double m_x = 0.0;
};

void BreakerV::push() {
  m_lines.push_back(std::move(m_cur));
  m_cur = ZaMTextLine();
  m_cur.vertical = true;
  m_x = 0.0;
}

/// The lines a split word fills follow the line so far; the rest starts
/// the current line.
void BreakerV::split(const ZaMTextComplexWord& w) {
  ZaMTextComplexWord rest = SplitterV(m_lines, m_width, m_runs, m_db).run(w);
  m_cur.clear();
  m_x = 0.0;
  if (!rest.isEmpty()) add(rest);
}

/// Whether `w` (measured here) is a word of blanks only, not Asian.
bool onlyBlanksAfter(ZaMTextComplexWord& w) {
  measureWord(w);
  const TextProps& first = *w.runs.front();
  return !first.asianWord && first.isHasText() && std::fabs(w.trimmedWidth) <= kTol;
}

/// A word longer than the room left. True when it is placed: alone on an
/// empty line (with the blanks that follow it), after a line's lone tab,
/// with no ink at all, or in place of a line's lone leading blanks.
bool BreakerV::placeOverflowing(std::vector<ZaMTextComplexWord>& words, std::size_t& i) {
  const ZaMTextComplexWord& w = words[i];
  if (m_cur.words.empty() && std::fabs(w.width) > kTol) {
    if (m_split) return split(w), true;
    add(w);
    while (i + 1 < words.size() && onlyBlanksAfter(words[i + 1])) add(words[++i]);
    push();
    return true;
  }
  const auto& lw = m_cur.words;
  if ((lw.size() == 1 && startsWithTab(lw.front()) && !startsWithTab(w)) || std::fabs(w.trimmedWidth) <= kTol) {
    add(w);
    return true;
  }
  const bool loneBlanks = lw.size() == 1 && lw.front().runs.size() == 1 &&
                          lw.front().runs.front()->text.getAt(0) == L' ' && !m_lines.empty();
  if (!loneBlanks) return false;
  m_cur.clear();
  m_x = 0.0;
  add(w);
  push();
  return true;
}

/// A line-break word: on a line of its own it joins the paragraph's last
/// line when that holds one word not ended by a break. True when it did.
bool BreakerV::placeBreak(const ZaMTextComplexWord& w) {
  if (std::fabs(m_x) <= kTol && !m_lines.empty() && m_lines.back().words.size() == 1) {
    const ZaMTextComplexWord& last = m_lines.back().words.back();
    if (!last.runs.empty() && !last.runs.back()->lineBreak) {
      addWord(m_lines.back(), w);
      return true;
    }
  }
  add(w);
  return false;
}

void BreakerV::run(std::vector<ZaMTextComplexWord>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    ZaMTextComplexWord& w = words[i];
    measureWord(w);
    const bool overflows = m_wrap && m_width > 0.0 && m_width < m_x + w.trimmedWidth - kTol;
    const bool lineBreak = startsWithBreak(w);
    if (!overflows && !lineBreak) {
      add(w);
      continue;
    }
    if (overflows && placeOverflowing(words, i)) continue;
    if (!overflows && placeBreak(w)) continue;
    push();
    if (lineBreak) continue;
    if (m_split && std::fabs(w.width) > kTol && w.trimmedWidth > m_width) split(w);
    else add(w);
  }
  if (!m_cur.words.empty()) push();
  else if (!words.empty() && words.back().runs.front()->lineBreak && !words.back().runs.front()->paragraphBreak &&
           !words.back().runs.front()->columnBreak)
    add(words.back()), push();
  if (!m_lines.empty()) m_lines.back().lastLine = true;
}
}  // namespace ZaDbMTextVerticalDetail

void breakToLinesV(std::vector<ZaMTextLine>& lines, std::vector<ZaMTextComplexWord>& words,
                   const ZaMTextRendererData& data, std::list<TextProps>& runs, ZaDbDatabase* db) {
  ZaDbMTextVerticalDetail::BreakerV(lines, data, runs, db).run(words);
}

namespace ZaDbMTextVerticalDetail {
/// A word at `q`: a stack's parts (the stack moved down by its length
/// first), else one fragment of the runs' texts in the first run's format.
void placeWord(const ZaMTextComplexWord& w, const ZaGePoint3d& q, std::vector<ZaMTextFragmentData>& out) {
  const TextProps& first = *w.runs.front();
  if (isBreak(first)) return;
  if (first.stacked) {
    ZaMTextFragmentData top, bottom;
    first.getStackedFragments(ZaGePoint3d(q.x, q.y - first.width, q.z), top, bottom);
    if (!top.text.isEmpty()) out.push_back(std::move(top));
    if (!bottom.text.isEmpty()) out.push_back(std::move(bottom));
    return;
  }
  ZaMTextFragmentData f = first.fragment();
  for (const TextProps* r : w.runs) f.text += r->text;
  if (f.text.isEmpty()) return;
  f.location = q;
  f.advance = w.width;
  out.push_back(std::move(f));
}

/// The line's last fragment (from `first` on) ends the line, without its
/// ending blanks.
void endLine(std::vector<ZaMTextFragmentData>& out, std::size_t first) {
  if (out.size() <= first) return;
  ZaMTextFragmentData& last = out.back();
  if (!last.stackTop && !last.stackBottom) last.text.trimRight();
  last.lineBreak = true;
}
}  // namespace ZaDbMTextVerticalDetail

void getFragmentsV(ZaMTextLine& line, ZaGePoint3d& pen, bool middle, bool bottom,
                   std::vector<ZaMTextFragmentData>& out) {
  using namespace ZaDbMTextVerticalDetail;
  const ZaGePoint3d start = pen;
  ZaGePoint3d q = pen;
  const double length = line.width - line.trailingGap;
  if (middle) q.y += length / 2;
  else if (bottom) q.y += length;
  const std::size_t first = out.size();
  for (ZaMTextComplexWord& w : line.words) {
    if (w.runs.empty()) continue;
    measureWord(w);
    q.x = start.x - w.lead;
    placeWord(w, q, out);
    q.y -= w.width;
  }
  endLine(out, first);
  pen.x = start.x + line.linePitch;
}

void getFragmentsV(std::vector<ZaMTextLine>& lines, ZaGePoint3d& pen, bool middle, bool bottom,
                   std::vector<ZaMTextFragmentData>& out) {
  for (ZaMTextLine& line : lines) getFragmentsV(line, pen, middle, bottom, out);
}

namespace ZaDbMTextVerticalDetail {
/// The text's extent across its lines (X: the pitches, the last line by
/// its own length across) and down them (D: the longest line's ink).
struct Extent {
  double across = 0.0, down = 0.0, ascent = 0.0, descent = 0.0;
};

Extent measureLines(std::vector<ZaMTextParagraph>& paragraphs, const ZaMTextRendererData& data) {
  Extent e;
  const ZaMTextLine* prev = nullptr;
  for (ZaMTextParagraph& p : paragraphs) {
    for (ZaMTextLine& l : p.lines) {
      l.calcLineParam(prev == nullptr, data, prev, true);
      if (!prev) e.ascent = l.maxCharHeight;
      e.descent = std::fabs(l.lowestInk);
      e.down = std::max(e.down, l.width - l.trailingGap);
      e.across += l.linePitch;
      prev = &l;
    }
  }
  if (prev) e.across += prev->verticalLength - prev->linePitch;
  return e;
}
}  // namespace ZaDbMTextVerticalDetail

void zaDbMTextLayoutVertical(const ZaMTextRendererData& data, std::list<TextProps>& runs,
                             const std::vector<ZaTextIndent>& indents, ZaDbDatabase* db, ZaDbMTextLayoutResult& out) {
  using namespace ZaDbMTextVerticalDetail;
  ZaMTextRendererData d = data;
  d.vertical = true;
  std::vector<ZaMTextParagraph> paragraphs;
  getParagraphs(db, d, runs, indents, paragraphs);
  const Extent e = measureLines(paragraphs, d);
  // Without Asian processing (a reference width of a tenth of the height
  // or less) exact spacing leaves the pen where the location is.
  const bool asianOff = d.textHeight >= 10 * d.definedWidth;
  const double placed = asianOff && d.lineSpacingStyle == 2 ? 0.0 : e.across;
  const int a = d.attachment >= 1 && d.attachment <= 9 ? d.attachment : 1, col = (a - 1) % 3, row = (a - 1) / 3;
  ZaGePoint3d pen(-placed * col / 2.0, 0.0, 0.0);
  const double left = pen.x;
  for (ZaMTextParagraph& p : paragraphs) {
    pen.y = 0.0;
    getFragmentsV(p.lines, pen, row == 1, row == 2, out.fragments);
  }
  if (!out.fragments.empty()) out.fragments.back().lineBreak = false;
  out.vertical = true;
  out.actualWidth = e.across, out.actualHeight = e.down;
  out.ascent = e.ascent, out.descent = e.descent;
  out.minX = left, out.maxX = left + e.across;
  out.maxY = e.down * row / 2.0, out.minY = out.maxY - e.down;
}
