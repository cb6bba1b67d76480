// MText paragraphs: the parsed runs grouped into words, the words of each
// paragraph broken into lines at the reference width with the tab stops,
// indents and bullets, and words wider than a line split between
// characters.
#include <algorithm>
#include <climits>
#include <cmath>

#include "entities/text/ZaDbMText.h"
#include "text/ZaDbMTextLines.h"
#include "text/ZaDbMTextVertical.h"
#include "runtime/gi/ZaFont.h"

namespace ZaMTextParagraphDetail {
constexpr double kTol = 1e-10;

double firstIndentOf(const ZaTextIndent& i) {
  return i.useIndentation ? std::max(0.0, i.firstLineIndentation + i.paragraphIndentation) : 0.0;
}
double leftIndentOf(const ZaTextIndent& i) { return i.useIndentation ? std::max(0.0, i.paragraphIndentation) : 0.0; }
double rightIndentOf(const ZaTextIndent& i) { return i.useIndentation ? i.paragraphRightIndentation : 0.0; }

bool isTrueType(const TextProps& r) {
  const ZaFont* f = r.style.getFont();
  return f && (f->getFlags() & ZaFont::kTrueTypeFont);
}

/// How many characters of `run` probably fit `width`: one and a half
/// times what the average character width gives, one at least.
int chunkOf(const TextProps& run, double width) {
  const int n = run.text.getLength();
  if (run.width <= kTol) return n;
  const double k = 1.5 * width / (run.width / n);
  return k >= double(n) ? n : std::max(1, int(k));
}
}  // namespace ZaMTextParagraphDetail

ZaMTextComplexWord breakComplexWordToLines(ZaMTextComplexWord word, std::vector<ZaMTextLine>& lines, double width,
                                           std::list<TextProps>& runs, ZaDbDatabase* db) {
  using ZaMTextParagraphDetail::kTol;
  ZaMTextComplexWord piece;
  double room = width;
  const auto toLine = [&] {
    ZaMTextLine line;
    piece.calcWidht(true);
    line.addWord(piece);
    lines.push_back(std::move(line));
    piece.clear();
    room = width;
  };
  for (TextProps* r : word.runs) {
    if (r->stacked) {
      if (!piece.isEmpty() && r->width > room) toLine();
      piece.addWord(r);
      if (r->width > room) toLine();
      else room -= r->width;
      continue;
    }
    if (r->tab || !r->isHasText()) {
      piece.addWord(r);
      continue;
    }
    ZaString rest = r->text;
    int k = ZaMTextParagraphDetail::chunkOf(*r, width);
    while (!rest.isEmpty()) {
      TextProps copy = *r;
      copy.formatBreak = true;
      copy.text = rest.left(std::min(k, rest.getLength()));
      copy.calculateSize(db, true);
      if (copy.width < room) {
        // More may fit: twice the chunk rather than all that is left, so
        // that a long word is not shortened character by character from
        // its end on every line.
        if (k < rest.getLength()) {
          k = std::min(rest.getLength(), 2 * k);
          continue;
        }
        runs.push_back(copy);
        piece.addWord(&runs.back());
        piece.calcWidht(true);
        room -= copy.width;
        break;
      }
      while (copy.inkWidth > room + kTol && copy.text.getLength() > 1) {
        copy.text = copy.text.left(copy.text.getLength() - 1);
        copy.calculateSize(db, true);
      }
      if (copy.inkWidth > room + kTol && !piece.isEmpty()) {
        toLine();
        continue;
      }
      runs.push_back(copy);
      piece.addWord(&runs.back());
      toLine();
      rest = rest.mid(copy.text.getLength());
    }
  }
  return piece;
}

/// The state of breaking one paragraph into lines.
struct ZaMTextParagraph::Breaking {
  ZaMTextParagraph& para;
  std::vector<ZaMTextComplexWord>& words;
  const ZaMTextRendererData& d;
  std::list<TextProps>& runs;
  ZaDbDatabase* db;
  ZaMTextLine line;
  double x = 0.0, e = 0.0, leadAllowance = 0.0, room = 0.0, lastTabGap = 0.0;
  bool firstBullet = true, afterBreak = true, wrap = true;
  /// The words added to the current line, whether the first was a tab
  /// word, and how many words the line pushed last held.
  std::size_t lineWords = 0, pushedWords = 0;
  bool firstIsTab = false;

  Breaking(ZaMTextParagraph& p, std::vector<ZaMTextComplexWord>& w, const ZaMTextRendererData& data,
           std::list<TextProps>& r, ZaDbDatabase* database)
      : para(p), words(w), d(data), runs(r), db(database) {
    x = e = ZaMTextParagraphDetail::firstIndentOf(para);
    room = d.definedWidth - ZaMTextParagraphDetail::rightIndentOf(para);
    wrap = d.columnLayout || d.textHeight < 10 * d.definedWidth;
  }
  bool tableCell() const { return d.inTableBlock == 1; }
  double restart() const { return ZaMTextParagraphDetail::leftIndentOf(para); }

  void add(const ZaMTextComplexWord& w) {
    if (lineWords++ == 0) firstIsTab = w.startsWith(&TextProps::tab);
    line.addWord(w);
    e = x + w.trimmedWidth;
    x += w.width;
    if (w.width - w.trimmedWidth > d.textHeight) e = x;
  }
  void clearLine() {
    line = ZaMTextLine();
    x = e = restart();
    leadAllowance = 0.0;
    lineWords = 0;
  }
  void push() {
    para.lines.push_back(line);
    pushedWords = lineWords;
    clearLine();
  }
  /// Splits `w` onto lines of their own; the current line takes the rest.
  void split(const ZaMTextComplexWord& w) {
    ZaMTextComplexWord rest = breakComplexWordToLines(w, para.lines, room, runs, db);
    clearLine();
    if (rest.isEmpty()) return;
    rest.calcWidht(true);
    add(rest);
  }

  void setGap(ZaMTextComplexWord& w, double stop) {
    TextProps& tab = *w.runs.front();
    const double gap = std::max(0.0, stop - x);
    tab.advance = stop;
    tab.width = tab.inkWidth = tab.trailingSpacesWidth = tab.underlineTo = tab.overlineTo = gap;
    lastTabGap = gap;
  }
  /// The bullet rule: the first tab goes to the left indent (the
  /// paragraph's indent even where indents are off).
  bool toLeftIndent(double& stop, const ZaTabulation& t) const {
    const double p = std::max(0.0, para.paragraphIndentation);
    if (!((p > x && stop > p) || (p > stop && !t.fromList))) return false;
    stop = p;
    return true;
  }
  /// Where the text after a centred, right, decimal or word tab starts.
  double alignedStop(ZaMTextComplexWord& w, std::size_t i, const ZaTabulation& t, double stop) {
    if (t.type == ZaTabulation::kLeft) return stop;
    w.calcWidht(true);
    double width = w.trimmedWidth;
    if (t.type == ZaTabulation::kCenter || t.type == ZaTabulation::kRight) {
      double sum = w.width, gap = w.width - w.trimmedWidth;
      for (std::size_t k = i + 1; k < words.size(); ++k) {
        ZaMTextComplexWord& n = words[k];
        if (n.isEmpty() || n.startsWith(&TextProps::tab) || n.startsWith(&TextProps::lineBreak) ||
            n.startsWith(&TextProps::paragraphBreak))
          break;
        n.calcWidht(false);
        if (!(room > x + sum + n.trimmedWidth)) break;
        sum += n.width;
        gap = n.width - n.trimmedWidth;
      }
      width = sum - gap;
    }
    return w.getTabPosition(x, stop, width, t.type);
  }

  enum TabResult { kPlaced, kDropped, kNoTab };
  TabResult tabWord(ZaMTextComplexWord& w, std::size_t i) {
    const bool bullet = para.isBullet();
    ZaTabulation t;
    para.getTabulation(x, e, t, bullet ? false : !wrap, bullet);
    if (wrap && t.position > room && (line.words.empty() || t.fromList)) para.getTabulation(x, e, t, true, false);
    if (wrap && t.position > room && line.words.empty()) {
      if (w.runs.size() == 1) return kDropped;
      w.runs.erase(w.runs.begin());
      return kNoTab;
    }
    double stop = t.position;
    if (bullet && firstBullet) {
      if (toLeftIndent(stop, t)) firstBullet = false;
    } else {
      stop = alignedStop(w, i, t, stop);
    }
    setGap(w, stop);
    afterBreak = true;
    return kPlaced;
  }
  /// A tab word starting a line after a push: its stop looked up again.
  void retab(ZaMTextComplexWord& w, std::size_t i) {
    ZaTabulation t;
    t.fromList = false;
    const bool bullet = para.isBullet();
    if (bullet && afterBreak && ZaMTextParagraphDetail::firstIndentOf(para) == 0.0) {
      para.getTabulation(x - lastTabGap, e - lastTabGap, t, false, true);
      if (d.textHeight > room - t.position) t.position = 0.0;
    } else if (bullet) {
      if (pushedWords > 1) para.getTabulation(x, e, t, false, true);
    } else {
      para.getTabulation(x, e, t, !wrap, false);
    }
    double stop = t.position;
    if (wrap && stop > room) {
      if (w.runs.size() > 1) w.runs.erase(w.runs.begin());
      else setGap(w, x);
    } else {
      if (bullet) toLeftIndent(stop, t);
      else stop = alignedStop(w, i, t, stop);
      setGap(w, stop);
    }
    w.calcWidht(true);
  }

  /// A word wider than the line on an empty line: alone on it (with the
  /// blanks after it), or in a table cell split. Answers the last word used.
  std::size_t alone(ZaMTextComplexWord& w, std::size_t i) {
    if (tableCell()) {
      split(w);
      return i;
    }
    add(w);
    for (; i + 1 < words.size(); ++i) {
      ZaMTextComplexWord& n = words[i + 1];
      if (n.isEmpty() || n.runs.front()->asianWord || !n.runs.front()->isHasText()) break;
      n.calcWidht(false);
      if (std::fabs(n.trimmedWidth) > ZaMTextParagraphDetail::kTol) break;
      add(n);
    }
    push();
    return i;
  }
  bool onlySpaceWord() const {
    if (line.words.size() != 1 || line.words.front().runs.size() != 1) return false;
    const ZaString& t = line.words.front().runs.front()->text;
    return !t.isEmpty() && t.getAt(0) == L' ';
  }
  bool joinsLastLine() const {
    if (!line.words.empty() || std::fabs(x - restart()) > ZaMTextParagraphDetail::kTol || para.lines.empty())
      return false;
    const ZaMTextLine& last = para.lines.back();
    return last.words.size() == 1 && !last.words.back().runs.empty() && !last.words.back().runs.back()->lineBreak;
  }

  /// One word that overflows or starts with a line break; answers the
  /// last word used.
  std::size_t overflow(ZaMTextComplexWord& w, std::size_t i, bool over) {
    using ZaMTextParagraphDetail::kTol;
    const bool lineBreak = w.startsWith(&TextProps::lineBreak);
    if (over && line.words.empty() && std::fabs(w.width) > kTol) return alone(w, i);
    if (over && ((lineWords == 1 && firstIsTab && !w.startsWith(&TextProps::tab)) || std::fabs(w.trimmedWidth) <= kTol)) {
      add(w);
      return i;
    }
    if (over && onlySpaceWord() && !para.lines.empty()) {
      if (tableCell()) {
        ZaMTextComplexWord rest = breakComplexWordToLines(w, para.lines, room, runs, db);
        if (!rest.isEmpty()) {
          clearLine();
          rest.calcWidht(true);
          add(rest);
        }
      } else {
        clearLine();
        add(w);
      }
      push();
      return i;
    }
    if (lineBreak) {
      if (joinsLastLine()) {
        para.lines.back().addWord(w);
        return i;
      }
      add(w);
    }
    push();
    if (lineBreak) {
      afterBreak = false;
      return i;
    }
    if (w.startsWith(&TextProps::tab)) retab(w, i);
    if (tableCell() && std::fabs(w.width) > kTol && w.trimmedWidth > room) split(w);
    else add(w);
    afterBreak = false;
    return i;
  }

  void run() {
    for (std::size_t i = 0; i < words.size(); ++i) {
      ZaMTextComplexWord& w = words[i];
      if (w.startsWith(&TextProps::tab) && tabWord(w, i) == kDropped) continue;
      w.calcWidht(true);
      if (tableCell() && line.words.empty() && w.lead > ZaMTextParagraphDetail::kTol &&
          std::fabs(x) <= ZaMTextParagraphDetail::kTol && ZaMTextParagraphDetail::isTrueType(*w.runs.front()))
        leadAllowance = w.lead;
      const bool over = wrap && (d.definedWidth > 0.0 || d.columnLayout) && room < x + w.trimmedWidth - leadAllowance;
      if (over || w.startsWith(&TextProps::lineBreak)) {
        i = overflow(w, i, over);
        continue;
      }
      add(w);
      afterBreak = false;
    }
    finish();
  }
  void finish() {
    if (!line.words.empty()) {
      push();
    } else if (!words.empty()) {
      const ZaMTextComplexWord& last = words.back();
      if (last.startsWith(&TextProps::lineBreak) && !last.startsWith(&TextProps::paragraphBreak) &&
          !last.startsWith(&TextProps::columnBreak)) {
        add(last);
        push();
      }
    }
    if (!para.lines.empty()) para.lines.back().lastLine = true;
  }
};

void ZaMTextParagraph::breakToLines(std::vector<ZaMTextComplexWord>& words, const ZaMTextRendererData& d,
                                    std::list<TextProps>& runs, ZaDbDatabase* db) {
  if (d.vertical) return breakToLinesV(lines, words, d, runs, db);
  Breaking(*this, words, d, runs, db).run();
}

namespace ZaMTextParagraphDetail {
/// Collects words from the runs and hands each paragraph's words on.
struct Grouping {
  ZaDbDatabase* db;
  const ZaMTextRendererData& d;
  std::list<TextProps>& runs;
  const std::vector<ZaTextIndent>& indents;
  std::vector<ZaMTextParagraph>& out;
  std::size_t next = 0;
  ZaMTextParagraph para;
  ZaMTextComplexWord word;
  std::vector<ZaMTextComplexWord> words;

  /// The next paragraph's settings (the last again when the parser gave
  /// fewer; a tab grid of four text heights when it gave none).
  ZaTextIndent settings() {
    if (next < indents.size()) return indents[next++];
    if (!indents.empty()) return indents.back();
    ZaTextIndent i;
    i.tabStep = 4 * d.textHeight;
    return i;
  }
  void finishWord() {
    if (word.isEmpty()) return;
    word.vertical = d.vertical;
    words.push_back(word);
    word.clear();
  }
  void finishParagraph() {
    para.setUseIndentation(d.definedWidth != 0.0);
    para.breakToLines(words, d, runs, db);
    out.push_back(std::move(para));
    words.clear();
    para = ZaMTextParagraph(settings());
  }
  void textRun(TextProps& r) {
    if (r.text.getAt(0) == L' ') finishWord();
    std::vector<TextProps> pieces;
    if (!d.vertical && ZaMTextIterator::breakWordByFonts(r, pieces, db, false)) {
      for (TextProps& p : pieces) {
        if (p.text.isEmpty()) continue;
        runs.push_back(std::move(p));
        runs.back().calculateSize(db, true);
        word.addWord(&runs.back());
      }
    } else {
      r.calculateSize(db, true);
      if (r.asianWord && !word.isEmpty() && word.runs.back()->isHasText()) finishWord();
      word.addWordProp(&r, db);
    }
    if (r.text.getAt(r.text.getLength() - 1) == L' ' || r.asianWord || r.lineBreak) finishWord();
  }
  void markRun(TextProps& r) {
    finishWord();
    if (r.paragraphBreak || r.columnBreak) {
      if (words.empty() || r.columnBreak) {
        word.addWord(&r);
        finishWord();
      }
      finishParagraph();
      return;
    }
    // A run of no text and no mark (the parser's last one, or one a group
    // leaves) shows nothing: it joins a word but starts none.
    const bool marks = r.lineBreak || r.tab || r.divider || r.stacked;
    if (!marks && word.isEmpty()) return;
    word.addWord(&r);
    if (r.lineBreak) finishWord();
  }
  void run() {
    para = ZaMTextParagraph(settings());
    const std::size_t n = runs.size();  // pieces appended later belong to their words
    auto it = runs.begin();
    for (std::size_t i = 0; i < n; ++i, ++it) {
      TextProps& r = *it;
      if (!r.isHasText()) {
        markRun(r);
      } else if (r.stacked) {
        r.calculateSize(db, true);
        word.addWord(&r);
      } else {
        textRun(r);
      }
    }
    finishWord();
    if (!words.empty()) finishParagraph();
  }
};
}  // namespace ZaMTextParagraphDetail

void getParagraphs(ZaDbDatabase* db, const ZaMTextRendererData& d, std::list<TextProps>& runs,
                   const std::vector<ZaTextIndent>& indents, std::vector<ZaMTextParagraph>& out) {
  ZaMTextParagraphDetail::Grouping{db, d, runs, indents, out, 0, {}, {}, {}}.run();
}
