// Placing laid-out MText: paragraphs aligned inside the reference width,
// lines by the attachment, indents, tabs and the justified and
// distributed spreads, words cut into fragments with their score lines,
// and neighbouring fragments of one format joined.
#include <algorithm>
#include <cmath>

#include "entities/text/ZaDbMText.h"
#include "text/ZaDbMTextLines.h"
#include "text/ZaDbMTextStack.h"
#include "text/ZaDbTextMeasure.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaMTextLineFragmentsDetail {
// Paragraphs are turned into placed fragments from top to bottom, with one pen handed from line to
// line. The paragraph moves the pen by its spaces and alignment, and each line finds its start and
// spread gap, drops to its base line and has its words emit fragments. Lines without a gap may
// then have equal neighbours merged, and the end of each line is cleaned last. Placing relies on
// the pitch and the trimmed ink end already stored in the line.
constexpr double kTol = 1e-10;

bool allBlanks(const ZaString& t) {
  for (int i = 0; i < t.getLength(); ++i)
    if (t.getAt(i) != L' ') return false;
  return true;
}
// These style flags mean lines still to be made; once made, they are noted in the fragment's own
// has flags.
bool scored(const ZaGiTextStyle& s) { return s.isUnderlined() || s.isOverlined() || s.isStriked(); }
bool hasLines(const ZaMTextFragmentData& f) { return f.hasUnderline || f.hasOverline || f.hasStrikethrough; }
bool stackPart(const ZaMTextFragmentData& f) { return f.stackTop || f.stackBottom; }

double firstIndentOf(const ZaTextIndent& i) {
  // A hanging first line is held at the left edge: -2 with a paragraph indent of 5 gives 3, while
  // -6 gives 0 and not -1.
  return i.useIndentation ? std::max(0.0, i.firstLineIndentation + i.paragraphIndentation) : 0.0;
}
double leftIndentOf(const ZaTextIndent& i) { return i.useIndentation ? std::max(0.0, i.paragraphIndentation) : 0.0; }
double rightIndentOf(const ZaTextIndent& i) { return i.useIndentation ? i.paragraphRightIndentation : 0.0; }

/// A copy of `run` holding `text`, measured (raw, without a database).
TextProps measuredCopy(const TextProps& run, const ZaString& text) {
  TextProps copy = run;
  copy.text = text;
  copy.calculateSize(nullptr, true);
  return copy;
}

/// A run's format as a fragment at `at`, its break marks included.
ZaMTextFragmentData fragmentAt(const TextProps& run, const ZaGePoint3d& at) {
  ZaMTextFragmentData f = run.fragment();
  f.location = at;
  f.lineBreak = run.lineBreak;
  f.paragraphBreak = run.paragraphBreak;
  f.columnBreak = run.columnBreak;
  return f;
}

/// The two parts of a stacked run, each that has text.
void stackFragments(const TextProps& r, const ZaGePoint3d& at, std::vector<ZaMTextFragmentData>& out) {
  // Both parts are filled from one call, and an empty one is dropped so that no fragment without
  // text is left.
  ZaMTextFragmentData top, bottom;
  r.getStackedFragments(at, top, bottom);
  if (!top.text.isEmpty()) out.push_back(std::move(top));
  if (!bottom.text.isEmpty()) out.push_back(std::move(bottom));
}

/// The score lines of `run` (measured with the fragment's text) on `f`.
void scoreLines(ZaMTextFragmentData& f, const TextProps& run) {
  // The flags are read from the run and cleared on the fragment, so a run without a flag leaves
  // the fragment as it was.
  f.makeOverline(run);
  f.makeUnderline(run);
  f.makeStrike(run);
}

/// The fragment's text without its ending blanks, measured again.
void trimFragment(ZaMTextFragmentData& f) {
  if (stackPart(f)) return;
  ZaString t = f.text;
  t.trimRight();
  // With no ending blanks the fragment keeps its extents and is not measured again.
  if (t.getLength() == f.text.getLength()) return;
  f.text = t;
  // Without this, calculateExtents() could return at once with the extents of the longer text.
  f.extentsValid = false;
  // Measuring overwrites the style's flags from the has flags, so they are saved here and put back
  // after it.
  const bool under = f.style.isUnderlined(), over = f.style.isOverlined(), strike = f.style.isStriked();
  f.calculateExtents(nullptr);
  f.style.setUnderlined(under), f.style.setOverlined(over), f.style.setStriked(strike);
  const double end = f.location.x + f.advance;
  if (f.hasUnderline) f.underlineEnd.x = end;
  if (f.hasOverline) f.overlineEnd.x = end;
  if (f.hasStrikethrough) f.strikeEnd.x = end;
}

/// Blank score lines at the line's end go; the last fragment ends the
/// line without its ending blanks.
void finishLine(std::vector<ZaMTextFragmentData>& out, std::size_t first) {
  if (out.size() <= first) return;
  bool blanksAfter = false;
  // The walk goes backwards over this line's fragments only and stops at the first that is a tab,
  // a stack part or has ink.
  for (std::size_t i = out.size(); i-- > first;) {
    ZaMTextFragmentData& f = out[i];
    if (!f.tab && !stackPart(f) && allBlanks(f.text)) {
      f.hasUnderline = f.hasOverline = false;
      blanksAfter = true;
      continue;
    }
    // Blanks behind this fragment have lost their lines, so its own under or overline must not run
    // on below its ending blanks either.
    if (blanksAfter && (f.hasUnderline || f.hasOverline)) trimFragment(f);
    break;
  }
  // The mark goes on the last fragment, even when it is blank.
  out.back().lineBreak = true;
  trimFragment(out.back());
}

/// The text of the placed word.
ZaString textOf(const ZaMTextComplexWord& w) {
  ZaString t;
  for (const TextProps* r : w.runs) t += r->text;
  return t;
}

/// The raise of a word for in-line alignment against the line height `h`.
double raiseOf(const ZaMTextComplexWord& w, double h) {
  // With h = 10 and a word height of 4, the middle raises by 3 and the top by 6.
  if (w.alignment == 1) return h / 2 - w.height / 2;
  if (w.alignment == 2) return h - w.height;
  return 0.0;
}
}  // namespace ZaMTextLineFragmentsDetail

// ----- Fragment operations -----

void ZaMTextFragmentData::calculateExtents(ZaDbDatabase* db) {
  // The extents are kept after the first call; a change of text needs extentsValid reset to take
  // effect.
  if (extentsValid) return;
  extentsValid = true;
  const bool part = stackTop || stackBottom;
  // Lines already made have their style flags cleared, so the flags are set again from the has
  // flags before measuring.
  if (!part) style.setOverlined(hasOverline), style.setUnderlined(hasUnderline);
  style.setStriked(hasStrikethrough);
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(db);
  ZaGePoint3d min, max, end;
  ctx.textExtentsBox(style, text.c_str(), std::int32_t(text.getLength()), 0x4, min, max, &end);
  // The box is measured from the origin, so the location is added; the advance stays relative.
  extentsMin = location + min.asVector();
  extentsMax = location + max.asVector();
  // A stack part gets new extents only; its size and advance stay as they were.
  if (part) return;
  size.set(max.x - min.x, max.y - min.y);
  advance = end.x;
}

void ZaMTextFragmentData::setExtentsFrom(const TextProps& run) {
  // The location must be final here, since the run's box is relative to it.
  extentsMin = location + run.boxMin.asVector();
  extentsMax = location + run.boxMax.asVector();
  size.set(run.boxMax.x - run.boxMin.x, run.boxMax.y - run.boxMin.y);
  advance = run.advance;
}

void ZaMTextFragmentData::tranformBy(const ZaGeMatrix3d& m) {
  location.transformBy(m);
  if (hasUnderline) underlineStart.transformBy(m), underlineEnd.transformBy(m);
  if (hasOverline) overlineStart.transformBy(m), overlineEnd.transformBy(m);
  if (hasStrikethrough) strikeStart.transformBy(m), strikeEnd.transformBy(m);
}

void ZaMTextFragmentData::makeUnderline(const TextProps& run) {
  if (!run.style.isUnderlined()) return;
  const double h = run.style.textSize();
  const ZaFont* font = run.style.getFont();
  // Without a font the line lies a fifth of the text size below the base line: 2 for a size of 10.
  const double y = location.y + (font ? font->getUnderlinePos(h) : -0.2 * h);
  underlineStart.set(location.x + run.underlineFrom, y, location.z);
  underlineEnd.set(location.x + run.underlineTo, y, location.z);
  hasUnderline = true;
  // The flag passes from the style to hasUnderline, so the line is not held in both.
  style.setUnderlined(false);
}

void ZaMTextFragmentData::makeOverline(const TextProps& run) {
  if (!run.style.isOverlined()) return;
  const double h = run.style.textSize();
  const ZaFont* font = run.style.getFont();
  const double y = location.y + (font ? font->getOverlinePos(h) : 1.2 * h);
  overlineStart.set(location.x + run.overlineFrom, y, location.z);
  overlineEnd.set(location.x + run.overlineTo, y, location.z);
  hasOverline = true;
  style.setOverlined(false);
}

void ZaMTextFragmentData::makeStrike(const TextProps& run) {
  if (!run.style.isStriked()) return;
  const double y = location.y + 0.5 * run.style.textSize();
  // The strike line spans the same part of the run as the underline.
  strikeStart.set(location.x + run.underlineFrom, y, location.z);
  strikeEnd.set(location.x + run.underlineTo, y, location.z);
  hasStrikethrough = true;
  style.setStriked(false);
}

// ----- Words -----

void ZaMTextComplexWord::getFragments(const ZaGePoint3d& q, std::vector<ZaMTextFragmentData>& out, bool firstLine,
                                      bool lastWord) {
  using namespace ZaMTextLineFragmentsDetail;
  (void)firstLine;
  if (runs.empty()) return;
  const TextProps& first = *runs.front();
  if (first.lineBreak) return out.push_back(fragmentAt(first, q));
  if (first.stacked) {
    ZaGePoint3d at = q;
    // A vertical stack is placed down by the word's width, which calcWidht() must have set.
    if (vertical) at.y -= width;
    return stackFragments(first, at, out);
  }
  ZaMTextFragmentData f = fragmentAt(first, q);
  f.text = textOf(*this);
  f.advance = first.advance;
  // A tab has no text to measure; its gap travels in the maximum x, where mergeLineFragments()
  // reads it.
  if (first.tab) f.extentsMax.x = first.width;
  if (runs.size() > 1) {
    // The runs are measured as one text in the first run's format, since their separate advances
    // need not add up to that of the whole.
    const TextProps whole = measuredCopy(first, f.text);
    f.advance = whole.advance;
    // For slanted text the word's width changes here, and placeWords() steps its pen by it after
    // this call.
    if (std::fabs(first.style.obliquingAngle()) > kTol) width = whole.width;
  }
  if (scored(first.style) && (first.tab || !f.text.isEmpty())) {
    ZaString t = f.text;
    // Score lines on the line's last word end with its ink; the fragment still holds the blanks
    // until finishLine() trims them.
    if (lastWord) t.trimRight();
    if (first.tab) scoreLines(f, first);
    else if (!t.isEmpty()) scoreLines(f, measuredCopy(first, t));
    else f.style.setUnderlined(false), f.style.setOverlined(false), f.style.setStriked(false);
  }
  out.push_back(std::move(f));
}

namespace ZaMTextLineFragmentsDetail {
/// One piece of a spread word at `x`, measured as `run` holding `text`
/// (with its score lines when any run so far has them).
ZaMTextFragmentData spreadPiece(const TextProps& run, const ZaString& text, const ZaGePoint3d& at, bool lines) {
  ZaMTextFragmentData f = fragmentAt(run, at);
  f.text = text;
  if (lines) {
    // The run's measure serves both the extents and the ends of the score lines, so the text is
    // measured once.
    const TextProps m = measuredCopy(run, text);
    f.setExtentsFrom(m);
    scoreLines(f, m);
  } else {
    f.calculateExtents(nullptr);
  }
  return f;
}
}  // namespace ZaMTextLineFragmentsDetail

void ZaMTextComplexWord::getFragmentsAligned(ZaGePoint3d& q, std::vector<ZaMTextFragmentData>& out, bool firstLine,
                                             bool lastWord, double gap, int alignment) {
  using namespace ZaMTextLineFragmentsDetail;
  // Other alignments add nothing and leave the pen; for 4 and 5 this method moves the pen itself,
  // unlike getFragments().
  if (runs.empty() || (alignment != 4 && alignment != 5)) return;
  const TextProps& first = *runs.front();
  if (first.lineBreak) return out.push_back(fragmentAt(first, q));
  if (first.stacked) {
    getFragments(q, out, firstLine, lastWord);
    // A stack is one symbol of the spread and is followed by a gap, but a tab below is not.
    q.x += first.width + gap;
    return;
  }
  if (first.tab) {
    getFragments(q, out, firstLine, lastWord);
    q.x += first.width;
    return;
  }
  ZaGePoint3d at = q;
  if (alignment == 5) {
    const ZaString text = textOf(*this);
    for (int c = 0; c < text.getLength(); ++c) {
      // Every character becomes a fragment in the first run's format. With advances of 5 and a gap
      // of 2, the second one starts at 7 and the pen ends at 14.
      out.push_back(spreadPiece(first, text.mid(c, 1), at, scored(first.style)));
      at.x += out.back().advance + gap;
    }
    q = at;
    return;
  }
  ZaString collected;
  bool lines = false;
  for (const TextProps* r : runs) {
    collected += r->text;
    // Once a run has score lines, later pieces of the word are measured through the run as well.
    lines = lines || scored(r->style);
    int j = 0;
    while (j < r->text.getLength() && r->text.getAt(r->text.getLength() - 1 - j) == L' ') ++j;
    // A run that does not end in blanks waits for the next one, so a piece is cut only where the
    // spread widens the line.
    if (j == 0) continue;
    out.push_back(spreadPiece(*r, collected, at, lines));
    // Each ending blank takes one gap: two blanks with a gap of 3 move the next piece by 6 more.
    at.x += out.back().advance + j * gap;
    collected = ZaString();
  }
  // What is left ends without a blank and so gets no gap.
  if (!collected.isEmpty()) {
    out.push_back(spreadPiece(*runs.back(), collected, at, lines));
    at.x += out.back().advance;
  }
  q = at;
}

// ----- Lines -----

namespace ZaMTextLineFragmentsDetail {
/// The stop of the tab fragment that ends `out` (after `first`), or -1.
double tabStopBefore(const std::vector<ZaMTextFragmentData>& out, std::size_t first, const ZaMTextComplexWord* tab) {
  if (out.size() <= first || !out.back().tab || !tab) return -1.0;
  // The stop is the tab run's advance, counted from the line's left edge and not from the pen.
  return tab->runs.front()->advance;
}
}  // namespace ZaMTextLineFragmentsDetail

namespace ZaMTextLineFragmentsDetail {
/// Placing one line: its left edge `l` (tab stops count from it), the
/// placing pen `q`, its base line and the gap a spread adds.
struct LinePlacing {
  // The line, indents and pen are held by reference, so this object must not outlive the call that
  // makes it.
  ZaMTextLine& line;
  const ZaTextIndent& ind;
  const ZaGePoint3d& p;
  bool centred, right, firstLine;
  double w, indent, r, tw;
  int alignment;
  ZaGePoint3d l, q;
  double base = 0.0, gap = 0.0;
  // The index of the first word after the last tab, or 0 without a tab; only words from here on
  // are spread.
  std::size_t afterTab = 0;

  LinePlacing(ZaMTextLine& ln, const ZaTextIndent& i, const ZaGePoint3d& pen, bool c, bool rt, bool first,
              double width)
      : line(ln), ind(i), p(pen), centred(c), right(rt), firstLine(first), w(width),
        indent(first ? firstIndentOf(i) : leftIndentOf(i)), r(rightIndentOf(i)), tw(ln.trimmedInkEnd),
        alignment(i.isAlignment() ? i.alignment : 0), l(pen), q(pen) {}

  // Distributed lines spread even when last, but a justified paragraph's last line does not.
  bool spread() const { return alignment == 5 || (alignment == 4 && !line.lastLine); }
  /// Where an ordinary line starts by the attachment and the indents.
  void ordinaryStart() {
    q = p;
    // With tw = 10, indent 2 and no right indent, the line starts 4 left of the pen and its left
    // edge lies 6 left of it.
    if (centred) q.x -= r / 2 + (tw - indent) / 2;
    else if (right) q.x -= r + tw;
    else q.x += indent;
    l = q;
    l.x -= indent;
  }
  /// A spread line starts at the reference width's left edge.
  void spreadStart() {
    l = q = p;
    if (centred) l.x -= w / 2;
    else if (right) l.x -= w;
    q = l;
    q.x += indent;
  }
  /// The gap of a justified or distributed line after its last tab; a
  /// line that cannot spread stands centred (distributed) or as an
  /// ordinary line (justified).
  void spreadGap() {
    int spaces = 0;
    const int c = line.getAmountSymbols(spaces, afterTab);
    const double room = w - r;
    // After a tab the room starts at the tab's stop, so only the words behind it are measured;
    // words[afterTab - 1] is that tab.
    const double rest = afterTab ? room - line.words[afterTab - 1].runs.front()->advance -
                                       line.calcTrimmLineWidth(afterTab)
                                 : room - tw - indent;
    // With 20 left, five distributed symbols have four gaps of 5 between them, and four justified
    // spaces get 5 each. The conditions also prevent a division by zero.
    gap = alignment == 5 && c > 1 ? rest / (c - 1) : alignment == 4 && spaces > 0 ? rest / spaces : 0.0;
    // A line that is full or too long gives no usable gap and must not be squeezed by a negative
    // one.
    if (gap > kTol) return;
    gap = 0.0;
    if (alignment == 5 && (tw > room || c <= 1)) {
      spreadStart();
      q.x = l.x + room / 2 - tw / 2 + (ind.isBullet() ? indent / 2 : 0.0);
    } else {
      ordinaryStart();
    }
  }
  void start() {
    if (spread()) {
      spreadStart();
      spreadGap();
    } else {
      ordinaryStart();
    }
    // The base line lies one pitch below the pen, so the pitch has to be calculated before
    // placing.
    q.y = base = p.y - line.linePitch;
    line.placedStart = q.x;
    line.placedWidth = gap > 0.0 ? w - r - indent : tw;
  }
  /// Each word at its place (after a tab at the tab's stop, raised for
  /// in-line alignment) into `into`.
  void placeWords(std::vector<ZaMTextFragmentData>& into) {
    const std::size_t first = into.size();
    // One height serves the whole line, so that all its words are raised against the same measure.
    const double h = line.getHeightForAligned(line.spacingStyle);
    const ZaMTextComplexWord* lastTab = nullptr;
    for (std::size_t k = 0; k < line.words.size(); ++k) {
      ZaMTextComplexWord& word = line.words[k];
      // Lead, overhang and width are set here, and everything below reads them; only the first
      // word gives up its leading space.
      word.calcWidht(k == 0);
      if (gap == 0.0) word.width += word.overhang;
      // Only fragments of this line count, so a tab ending the previous line has no effect here.
      const double stop = k > 0 ? tabStopBefore(into, first, lastTab) : -1.0;
      const TextProps& lead = *word.runs.front();
      // After a tab the ink and not the origin stands on the stop, so the leading space is taken
      // off.
      if (stop >= 0.0) q.x = l.x + stop - (lead.stacked ? 0.0 : lead.leadingSpace());
      else q.x -= word.lead;
      q.y = base + raiseOf(word, h);
      const bool last = k + 1 == line.words.size();
      if (gap > 0.0 && k >= afterTab) {
        word.getFragmentsAligned(q, into, firstLine, last, gap, alignment);
      } else {
        word.getFragments(q, into, firstLine, last);
        // The width is read after getFragments(), which may have changed it.
        q.x += word.width;
      }
      // The raise holds for one word, so the pen goes back to the base line.
      q.y = base;
      if (word.startsWith(&TextProps::tab)) lastTab = &word;
    }
  }
};
}  // namespace ZaMTextLineFragmentsDetail

void ZaMTextLine::getFragments(ZaGePoint3d& p, bool centred, bool right, bool firstLine, const ZaTextIndent& ind,
                               double w, std::vector<ZaMTextFragmentData>& out, bool tabs) {
  using namespace ZaMTextLineFragmentsDetail;
  LinePlacing placing(*this, ind, p, centred, right, firstLine, w);
  placing.start();
  // Only the height of the caller's pen moves; its x stays for the next line to start from.
  p.y = placing.base;
  const std::size_t firstFragment = out.size();
  // Pieces of a spread line keep their own positions, and merging would lose the gaps between
  // them.
  if (placing.gap > 0.0 || !zadbIsEnableMergeMTextFragments()) {
    placing.placeWords(out);
  } else {
    std::vector<ZaMTextFragmentData> placed;
    placing.placeWords(placed);
    mergeLineFragments(placed, out, tabs);
  }
  // This comes after merging, so the end of the line is judged on the final fragments and earlier
  // lines are left alone.
  finishLine(out, firstFragment);
}

void mergeLineFragments(std::vector<ZaMTextFragmentData>& line, std::vector<ZaMTextFragmentData>& out, bool tabs) {
  if (line.empty()) return;
  ZaMTextFragmentData cur = line.front();
  // A tab's gap is its extents' maximum x.
  const auto asSpaces = [](ZaMTextFragmentData& f) {
    f.text = f.getSpaces(f.extentsMax.x, nullptr);
    f.tab = false;
  };
  if (tabs && cur.tab) asSpaces(cur);
  const auto extend = [&](const ZaMTextFragmentData& f) {
    // The joined line keeps its start and takes the other's end, so it also covers what lies
    // between.
    if (cur.hasUnderline && f.hasUnderline) cur.underlineEnd.x = f.underlineEnd.x;
    if (cur.hasOverline && f.hasOverline) cur.overlineEnd.x = f.overlineEnd.x;
    if (cur.hasStrikethrough && f.hasStrikethrough) cur.strikeEnd.x = f.strikeEnd.x;
  };
  for (std::size_t i = 1; i < line.size(); ++i) {
    ZaMTextFragmentData& f = line[i];
    const bool equal = f.isEqualToProperty(cur, false);
    // With tabs set, a tab of equal format joins the text as spaces; otherwise tabs and field
    // texts stay apart.
    const bool apart = tabs ? !equal : !equal || cur.tab || f.tab || cur.fieldText || f.fieldText;
    if (apart) {
      out.push_back(std::move(cur));
      // The fragments are moved out, so the caller's list must not be read afterwards.
      cur = std::move(f);
      if (tabs && cur.tab) asSpaces(cur);
      continue;
    }
    cur.text += f.tab ? f.getSpaces(f.extentsMax.x, nullptr) : f.text;
    extend(f);
  }
  out.push_back(std::move(cur));
}

// ----- Paragraphs -----

double ZaMTextParagraph::spaceBeforeValue() const {
  if (!spaceBeforeSet) return 0.0;
  // A negative space would pull the paragraph into its neighbour and turn
  // the text's box upside down; it counts as none.
  if (spaceBefore < -1e-10) return 0.0;
  // A space set to zero stands for a sixteenth of the tab step: 0.5 for a step of 8.
  return std::fabs(spaceBefore) <= 1e-10 ? tabStep / 16 : spaceBefore;
}

double ZaMTextParagraph::spaceAfterValue() const {
  if (!spaceAfterSet) return 0.0;
  if (spaceAfter < -1e-10) return 0.0;
  return std::fabs(spaceAfter) <= 1e-10 ? tabStep / 16 : spaceAfter;
}

void ZaMTextParagraph::alignPosition(ZaGePoint3d& p, bool& centred, bool& right, double w) const {
  if (!isAlignment()) return;
  if (alignment == 2) {
    // The pen goes from the attachment's edge to the middle: with w = 100 by 50 from the left and
    // by -50 from the right. The flags are still the old ones here and change only after this.
    p.x += right ? -w / 2 : centred ? 0.0 : w / 2;
    centred = true, right = false;
  } else if (alignment == 3) {
    p.x += centred ? w / 2 : right ? 0.0 : w;
    centred = false, right = true;
  } else if (alignment == 1) {
    // Back to the left edge, by half the width from the middle and by all of it from the right.
    p.x -= centred ? w / 2 : right ? w : 0.0;
    centred = right = false;
  }
}

void ZaMTextParagraph::getFragments(ZaGePoint3d& p, bool centred, bool right, double w,
                                    std::vector<ZaMTextFragmentData>& out, bool tabs) {
  p.y -= spaceBeforeValue();
  // The alignment shifts a copy, so the caller's x stays the same for the next paragraph.
  ZaGePoint3d q = p;
  alignPosition(q, centred, right, w);
  // The same pen runs through all lines, each leaving it on its base line; only the first gets the
  // first line's indent.
  for (std::size_t k = 0; k < lines.size(); ++k) lines[k].getFragments(q, centred, right, k == 0, *this, w, out, tabs);
  p.y = q.y - spaceAfterValue();
}
