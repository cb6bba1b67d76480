// The statistics of an MText line and its line pitch: what the line's runs
// leave (widths, ink, ascent, text heights, stacks, the vertical extents),
// and the distance from the previous base line under the MText's line
// spacing or a paragraph's own.
#include <algorithm>
#include <cmath>

#include "entities/text/ZaDbMText.h"
#include "text/ZaDbMTextLines.h"
#include "runtime/gi/ZaFont.h"

namespace ZaMTextLineDetail {
// Runs are collected into words, words into a line, and the line's pitch comes from what was
// collected. Adding a word to a line splits it where the format changes and passes each run kept
// to the statistics, which vertical text extends with its measures across the column. The pitch
// calculation then trims the line and also leaves a space below it, which the next line reads
// through its previous line pointer. Lines must therefore be calculated from top to bottom, each
// after its last word is added.
constexpr double kTol = 1e-10;

// An empty text counts as blank too; a character other than the plain space does not.
bool allBlanks(const ZaString& t) {
  for (int i = 0; i < t.getLength(); ++i)
    if (t.getAt(i) != L' ') return false;
  return true;
}

/// Whether the run is a line, paragraph or column break.
bool isBreak(const TextProps& r) { return r.lineBreak || r.paragraphBreak || r.columnBreak; }

/// The run's characters up to `n` measured alone (raw, without a database).
TextProps measuredPart(const TextProps& run, int n) {
  // The copy takes the shortened text, so the run itself keeps its text and its measured sizes.
  TextProps part = run;
  part.text = run.text.left(n);
  part.calculateSize(nullptr, true);
  return part;
}

/// The MText's spacing factor; 1 for a factor that is not positive.
double factorOf(const ZaMTextRendererData& d) { return d.lineSpacingFactor > kTol ? d.lineSpacingFactor : 1.0; }
}  // namespace ZaMTextLineDetail

void ZaMTextComplexWord::addWordProp(TextProps* run, ZaDbDatabase* db) {
  TextProps* last = runs.empty() ? nullptr : runs.back();
  // isHasText() comes before getAt(0), so an empty run is not indexed. A run that starts with a
  // blank opens a new entry, which leaves blanks only at the end of a joined run if it had them.
  const bool joins = last && !run->formatBreak && run->isHasText() && run->text.getAt(0) != L' ' &&
                     last->isHasText() && !run->tab && !last->tab && !run->stacked && !last->stacked;
  if (!joins) return runs.push_back(run);
  // The last run is changed in place through its pointer, so every holder of that run sees the
  // longer text. The added run is not stored, and the sum has to be measured again because its
  // widths no longer fit.
  last->text += run->text;
  last->sourceLength += run->sourceLength;
  last->calculateSize(db, true);
}

void ZaMTextComplexWord::clear() { *this = ZaMTextComplexWord(); }

/// Vertical text: the ink across the column (a TrueType font's breadths
/// add up, other fonts' the broadest counts; a third of a size more for
/// ink thinner than a sixth), its lead, its right edge (narrowed by a
/// width factor above 1) and what the pen reaches beyond it after blanks.
void ZaMTextLine::addToVerticalStat(const TextProps& run, double h) {
  const double f = run.style.xScale();
  // The height only grows over the runs, and a width factor scales it: size 3 at factor 2 counts
  // as 6.
  maxTextHeight = extraTextHeight = std::max(extraTextHeight, f * h);
  ZaFont* font = run.style.getFont();
  if (font && (font->getFlags() & ZaFont::kTrueTypeFont)) verticalLength += run.actualHeight;
  else verticalLength = std::max(verticalLength, run.actualHeight);
  const bool blanks = ZaMTextLineDetail::allBlanks(run.text);
  // The test is on the breadth gathered so far, not on this run's alone. With h = 6 and a breadth
  // of 0.5, which is below 1, the result is 2.5.
  if (verticalLength < h / 6 && !blanks) verticalLength += h / 3;
  // clear() sets lead to 0 and only a minimum is taken here, so from there it is never positive
  // for vertical text.
  lead = std::min(lead, run.crossInkMin);
  if (f > 1.0) {
    const double b = run.crossInkMin + run.actualHeight;
    // With the ink ending at b = 4, a box edge of 6 and f = 2, the right edge is 4 + 2 / 2 = 5.
    verticalRight = std::max(verticalRight, b + (run.boxMax.x - b) / f);
    verticalExtra = (run.crossMax - b) / f;
  } else {
    verticalRight = std::max(verticalRight, run.boxMax.x);
    // This is overwritten and not accumulated, so the last run added decides it. It needs
    // verticalRight already updated by the line above.
    verticalExtra = run.crossMax - verticalRight;
  }
  if (std::fabs(verticalRight) <= ZaMTextLineDetail::kTol && std::fabs(verticalExtra) <= ZaMTextLineDetail::kTol)
    verticalRight = h;
  if (run.trailingSpacesWidth <= 0.0 || blanks) verticalExtra = 0.0;
}

void ZaMTextLine::addToLineStat(const TextProps& run) {
  const double h = run.style.textSize();
  const bool blanks = ZaMTextLineDetail::allBlanks(run.text);
  if (vertical) addToVerticalStat(run, h);
  else maxTextHeight = extraTextHeight = std::max(extraTextHeight, h);
  if (run.stacked) maxStackHeight = std::max(maxStackHeight, run.stack.height);
  if (run.isHasText()) {
    lastTextSize = h;
    if (!run.stacked) lowestInk = std::min(lowestInk, run.boxMin.y);
    // A run without text leaves the gap of the run before it, so the gap belongs to the last run
    // with text.
    trailingGap = vertical ? (blanks ? 0.0 : run.width - run.inkWidth) : run.width - run.boxMax.x;
  }
  // The comparison has to precede the update of maxCharHeight, or it could not be true. With 10 so
  // far, a box top of 12 and size 9, the tallest run's text height becomes 9 and maxCharHeight 12.
  if (maxCharHeight < run.boxMax.y) tallestRunTextHeight = h;
  maxCharHeight = std::max({maxCharHeight, run.boxMax.y, h});
  // Here width is still the pen position before this run, so inkEnd must be set before the run's
  // width is added. A blank run leaves inkEnd where the last ink ended.
  if (run.stacked) inkEnd = width + run.inkWidth;
  else if (run.tab) inkEnd = width + run.width;
  else if (!blanks) inkEnd = width + run.boxMax.x;
  width += run.width;
  columnBreak = run.columnBreak;
}

/// The trailing gap and the first run's leading space off the width.
void ZaMTextLine::trimLine() {
  if (words.empty() || words.front().runs.empty()) return;
  const TextProps& first = *words.front().runs.front();
  lead = first.stacked ? 0.0 : first.leadingSpace();
  // The width is reduced in place, so trim once for each filling of the line. With width 50, gap 3
  // and lead 1 it becomes 46, and an inkEnd of 47 gives a trimmed end of 46.
  width -= trailingGap + lead;
  trimmedInkEnd = inkEnd - lead;
}

/// At least spacing: a line with a stack or whose ink across reaches
/// further than the line is long steps by that breadth and nine tenths of
/// the text height; else by its ink from the lead to the right edge and
/// beyond, a third of the text height on either side. Exact spacing: two
/// text heights. Both times the spacing factor.
double ZaMTextLine::verticalPitch(const ZaMTextRendererData& d) const {
  const double h = d.textHeight, f = ZaMTextLineDetail::factorOf(d);
  if (d.lineSpacingStyle == 2) return f * 2 * h;
  if (maxStackHeight > ZaMTextLineDetail::kTol || (std::fabs(width) > ZaMTextLineDetail::kTol && verticalLength > width))
    return f * (0.9 * h + verticalLength);
  // With h = 3, f = 1, lead 0, a right edge of 3 and nothing beyond it, the pitch is 0 + 1 + 3 + 1
  // = 5.
  return f * (verticalExtra + std::fabs(std::min(lead, -h / 3)) + verticalRight + h / 3);
}

void ZaMTextLine::calcLineParam(bool first, const ZaMTextRendererData& d, const ZaMTextLine* prev, bool trim) {
  // A vertical line is neither trimmed nor given a space for the next line.
  if (vertical) {
    linePitch = verticalPitch(d);
    return;
  }
  const double h = d.textHeight, f = ZaMTextLineDetail::factorOf(d);
  spacingStyle = d.lineSpacingStyle;
  if (trim) trimLine();
  if (spacingStyle != 2) {
    // The previous line's space is added to this line's height, so the previous line must have
    // been calculated already.
    linePitch = std::max(maxCharHeight, maxStackHeight) + (first || !prev ? 0.0 : prev->spaceForNext);
    spaceForNext = caclulateLineSpace(f) + f * h / 3;
    return;
  }
  // Exact spacing ignores the height of the line's own runs: h = 3 and f = 1 give 5 for any line
  // but the first.
  linePitch = first ? h : 1.6666666666666667 * f * h;
  // Only a previous line with a paragraph's own spacing adds its space here; between two plain
  // exact lines the pitch is already complete.
  if (!first && prev && prev->spacingKind != 0) linePitch += prev->spaceForNext;
  const double t = extraTextHeight;
  // With t = h = 3 this is 2 at factor 1, and 3 + 2 = 5 at factor 2.
  spaceForNext = (f - 1) * (t / 2 + h / 2) + (t / 3 + h / 3);
}

void ZaMTextLine::calcLineParam(bool first, const ZaMTextRendererData& d, const ZaMTextLine* prev,
                                const ZaTextIndent& ind, bool trim) {
  const int k = ind.lineSpacingSet ? ind.lineSpacingType : 0;
  // A paragraph without a spacing kind from 1 to 3, and all vertical text, falls back to the
  // MText's spacing.
  if (k < 1 || k > 3 || vertical) return calcLineParam(first, d, prev, trim);
  const double h = d.textHeight, g = ind.layoutLineSpacing(), s = maxStackHeight, a = maxCharHeight, t = extraTextHeight;
  if (trim) trimLine();
  // The kind and factor stay on the line because the next line's calculation asks them through
  // getLineSpaceForNext().
  spacingKind = k, spacingFactor = g;
  const double pf = first || !prev ? 0.0 : prev->getLineSpaceForNext(h);
  if (k == 1) {
    // With h = 3, g = 1 and no stack this is 3; a previous line alike leaves 2, so the pitch is 5.
    linePitch = (s > h * g ? s : h * g) + pf;
    spaceForNext = h * g * 2 / 3;
  } else if (k == 3) {
    // After a line under the MText's exact spacing no space is added.
    const bool skip = first || !prev || (prev->spacingKind == 0 && prev->spacingStyle == 2);
    linePitch = std::max(a, s) + (skip ? 0.0 : prev->spaceForNext);
    spaceForNext = t * 2 / 3 * g + std::max(a, s) * (g - 1) + std::max(0.0, a - t) / 4 * g;
  } else {
    // With h = 3, g = 2 and no stack, text of height 7 gives 7, height 4.5 gives 4.5 + 2 = 6.5 and
    // height 3 gives 4 + 3 = 7.
    if (s > t) linePitch = std::max(s, 4.0 / 3.0 * h * g);
    else if (t >= h * g) linePitch = t;
    else if (t > h) linePitch = t + 4 * (h * g - t) / 3;
    else linePitch = (g - 1) * 4 * h / 3 + h + (h - t) / 3;
    linePitch += pf;
    // Next lines of kind 1 or 2 get their space from getLineSpaceForNext() instead; the others
    // read this value.
    spaceForNext = (1 + g) * h / 3;
  }
  spacingStyle = 1;
}

double ZaMTextLine::getLineSpaceForNext(double h) const {
  const double f = spacingFactor, d = f * h, s = maxStackHeight, t = extraTextHeight, top = std::max(s, t);
  // With f = 2 and h = 3, content up to a height below 6 leaves 4, while a height of 7 leaves 10 -
  // 7 = 3.
  if (spacingKind == 1) return d > top || 1 - f >= -ZaMTextLineDetail::kTol ? f * h * 2 / 3 : f * h * 5 / 3 - top;
  if (spacingKind != 2) return spaceForNext;
  if (s > t) return 4 * d / 3 > s ? f * h / 3 : s / 4;
  if (t >= d) return t * 0.6666666666666666;
  // With f = 2, h = 3 and t = 4.5 this leaves 10 - 4.5 - 2 = 3.5.
  if (t > h) return f * 5 * h / 3 - t - (d - t) * 4 / 3;
  return (1 + f) * h / 3 - (h - t) / 3;
}

void ZaMTextLine::clear() {
  // Only the statistics and words go; vertical and the spacing fields keep their values.
  words.clear();
  width = lowestInk = lead = inkEnd = lastTextSize = 0.0;
  maxCharHeight = tallestRunTextHeight = extraTextHeight = maxTextHeight = maxStackHeight = 0.0;
  linePitch = trailingGap = verticalLength = verticalRight = verticalExtra = 0.0;
  columnBreak = false;
}

void ZaMTextComplexWord::calcWidht(bool startsLine) {
  width = trimmedWidth = lead = height = overhang = 0.0;
  if (runs.empty()) return;
  const TextProps& first = *runs.front();
  if (!first.stacked && startsLine) lead = first.leadingSpace();
  else if (!first.stacked && !vertical) overhang = -std::min(0.0, first.boxMin.x);
  if (vertical) lead = first.crossInkMin;
  height = first.getHeightForAligned(vertical);
  alignment = first.alignment;
  double gap = 0.0;
  for (const TextProps* r : runs) {
    width += r->stacked && vertical ? r->width - r->advance : r->width;
    if (r->tab || !r->isHasText()) continue;
    if (vertical) lead = std::min(lead, r->crossInkMin);
    // Each run with text overwrites the gap, so the last one's is taken off at the end.
    gap = std::fabs(r->trailingSpacesWidth) <= ZaMTextLineDetail::kTol || vertical ? r->width - r->inkWidth
                                                                                 : r->trailingSpacesWidth;
  }
  trimmedWidth = width - gap;
}

double ZaMTextComplexWord::getWidthToDelimiter(wchar_t delimiter) const {
  if (runs.empty() || runs.front()->lineBreak || runs.front()->stacked) return 0.0;
  double sum = 0.0;
  for (const TextProps* r : runs) {
    const int at = r->stacked ? -1 : r->text.find(delimiter);
    // A run without the delimiter counts whole, so a word that lacks it aligns by its end.
    if (at < 0) {
      sum += r->width;
      continue;
    }
    if (at == 0) return sum - ZaMTextLineDetail::measuredPart(*r, 1).leadingSpace();
    const TextProps before = ZaMTextLineDetail::measuredPart(*r, at);
    return sum + before.width - std::max(0.0, before.leadingSpace());
  }
  return sum;
}

double ZaMTextComplexWord::getTabPosition(double x, double t, double w, int kind) const {
  double start = 0.0;
  switch (kind) {
    case ZaTabulation::kRight: start = t - w; break;
    case ZaTabulation::kCenter: start = t - w / 2; break;
    // This case uses the word's own width and not w, so calcWidht() has to run first.
    case ZaTabulation::kSpace: start = t - width; break;
    case ZaTabulation::kDecimalPoint: start = t - getWidthToDelimiter(L'.'); break;
    default: start = t - getWidthToDelimiter(L','); break;
  }
  // The start never falls behind the pen: a right tab with t = 100 and w = 30 starts at 70 from x
  // = 50, but at 80 from x = 80.
  return start > x + ZaMTextLineDetail::kTol ? start : x;
}

int ZaMTextComplexWord::getAmountSymbols(int& spaces, bool trim) const {
  // The early returns leave spaces untouched, so the caller sets it beforehand.
  if (runs.empty() || runs.front()->lineBreak) return 0;
  if (runs.front()->stacked) return 1;
  std::wstring text;
  for (const TextProps* r : runs) text.append(r->text.c_str(), std::size_t(r->text.getLength()));
  if (trim)
    while (!text.empty() && text.back() == L' ') text.pop_back();
  spaces = int(std::count(text.begin(), text.end(), L' '));
  return int(text.size());
}

void ZaMTextLine::addWord(const ZaMTextComplexWord& word) {
  ZaMTextComplexWord temp;
  temp.vertical = vertical;
  const auto flush = [&] {
    if (!temp.isEmpty()) words.push_back(temp);
    // Only the runs are emptied, because clear() would also reset the vertical flag.
    temp.runs.clear();
  };
  const bool hadWords = !words.empty();
  bool firstRun = true;
  for (TextProps* r : word.runs) {
    const bool counts = r->isHasText() || ZaMTextLineDetail::isBreak(*r) || r->tab || r->stacked;
    // A format break ends the word even if its run is dropped for having no content; a stack or
    // tab becomes a word of its own.
    if (r->formatBreak || r->stacked || r->tab) {
      flush();
      if (counts) {
        temp.addWord(r);
        addToLineStat(*r);
        if (r->stacked || r->tab) flush();
      }
    } else if (counts) {
      ZaMTextComplexWord* into = &temp;
      // Only the first run may continue the line's last word, and only in the same font. The
      // pointer into words is used at once, before a flush can move the elements.
      if (firstRun && hadWords && temp.isEmpty() && !words.back().runs.empty() &&
          words.back().runs.back()->style.getFont() == r->style.getFont() && !words.back().runs.back()->tab &&
          !words.back().runs.back()->stacked)
        into = &words.back();
      into->addWord(r);
      addToLineStat(*r);
    }
    firstRun = false;
  }
  flush();
}

double ZaMTextLine::calcTrimmLineWidth(std::size_t k) const {
  if (words.empty()) return 0.0;
  double sum = 0.0;
  for (std::size_t i = k; i < words.size(); ++i)
    for (const TextProps* r : words[i].runs) sum += r->width;
  for (std::size_t i = words.size(); i-- > k;) {
    const auto& rs = words[i].runs;
    for (auto it = rs.rbegin(); it != rs.rend(); ++it) {
      const TextProps& r = **it;
      // Blanks before a tab are not at the line's end, so trimming stops there and the tab keeps
      // its width.
      if (r.tab) return sum - (k == 0 ? lead : 0.0);
      if (r.stacked || (r.isHasText() && !ZaMTextLineDetail::allBlanks(r.text))) {
        sum -= std::max(0.0, r.stacked ? r.width - r.inkWidth : r.width - r.boxMax.x);
        return sum - (k == 0 ? lead : 0.0);
      }
      sum -= r.width;
    }
  }
  return sum - (k == 0 ? lead : 0.0);
}

int ZaMTextLine::getAmountSymbols(int& spaces, std::size_t& tabIndex) const {
  int count = 0;
  tabIndex = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].startsWith(&TextProps::tab)) {
      // Counting restarts after each tab, so only the symbols behind the last one remain. Without
      // a tab, spaces is added to, so the caller passes in 0.
      spaces = count = 0;
      tabIndex = i + 1;
      continue;
    }
    int s = 0;
    count += words[i].getAmountSymbols(s, i + 1 == words.size());
    spaces += s;
  }
  return count;
}
