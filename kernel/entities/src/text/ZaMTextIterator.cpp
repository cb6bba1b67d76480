// The MText format-code parser. Every reader looks at the character under
// the reading position before taking it, so nothing is read past the
// terminating zero: a trailing backslash, an unclosed brace or a code cut
// off by the end of the contents ends the parse cleanly.
#include "entities/text/ZaMTextIterator.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

#include "runtime/gi/ZaFont.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaDToStr.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/text/ZaStrToD.h"

namespace ZaMTextParseDetail_ {
// ordinary() looks here for a character that is not flagged Asian but follows an Asian word: those
// listed, such as the full stop 0x002E, stay in that word instead of starting a new one.
constexpr wchar_t kNonStarters[] = {0x002C, 0x002E, 0x003A, 0x003B, 0x3001, 0x3002, 0x17D6, 0x203C, 0x203D, 0x2047,
                                    0x2048, 0x2049, 0x3005, 0x301C, 0x303C, 0x303B, 0x309C, 0x309D, 0x309E, 0x30A0,
                                    0x30FB, 0x30FD, 0x30FE, 0xFE54, 0xFE55, 0xFF1A, 0xFF1B, 0xFF65, 0xFF70, 0xFF9E,
                                    0xFF9F, 0xFE11, 0xFE12, 0xFE50, 0xFE51, 0xFF0C, 0xFE0E, 0xFF61, 0xFF64};
bool isNonStarter(int c) {
  for (wchar_t n : kNonStarters)
    if (n == c) return true;
  return false;
}
bool isDigit(int c) { return c >= L'0' && c <= L'9'; }
/// The symbol of a "%%" code letter, or 0 for none.
wchar_t percentSymbol(int letter, const ZaGiTextStyle& style) {
  switch (letter) {
    case L'c':
    case L'C': {
      ZaFont* f = style.getFont();
      return f && f->hasCharacter(0x2205) ? wchar_t(0x2205) : wchar_t(0x00D8);
    }
    case L'd':
    case L'D': return 0x00B0;
    case L'p':
    case L'P': return 0x00B1;
    default: return 0;
  }
}
/// Replaces the "%%c", "%%d" and "%%p" codes of a stacked text.
ZaString specialChars(const ZaString& s, const ZaGiTextStyle& style) {
  ZaString out;
  const int n = s.getLength();
  for (int i = 0; i < n; ++i) {
    wchar_t sym = 0;
    // The bound i + 2 < n demands a letter behind the two signs, so a closing "%%" is copied
    // unchanged. In "45%%d" the test passes at i = 2 (4 < 5), one symbol is added and i skips the
    // two remaining characters.
    if (s.getAt(i) == L'%' && i + 2 < n && s.getAt(i + 1) == L'%') sym = percentSymbol(s.getAt(i + 2), style);
    if (sym) out += sym, i += 2;
    else out += s.getAt(i);
  }
  return out;
}
}  // namespace ZaMTextParseDetail_

ZaMTextIterator::ZaMTextIterator(ZaDbDatabase* db, const wchar_t* contents, ZaCodePageId codePage, ZaFont* font,
                                 ZaFont* bigFont)
    : ZaTextIterator(contents ? contents : L"", -1, false, codePage, font, bigFont),
      m_contents(contents ? contents : L""),
      m_db(db) {
  m_last = m_contents;
}

int ZaMTextIterator::nextCharAsIs() {
  m_last = currPos();
  return ZaTextIterator::nextCharAsIs();
}

// Looks for a strike code, \K or \k, and steps over the character behind other backslashes. In \\K
// the two backslashes are consumed together, so the K counts as plain text.
bool ZaMTextIterator::isR27String() const {
  for (const wchar_t* p = m_contents; *p; ++p) {
    if (*p != L'\\') continue;
    if (p[1] == L'K' || p[1] == L'k') return true;
    if (p[1]) ++p;
  }
  return false;
}

namespace ZaMTextIteratorDetail {
/// Whether the argument of a "\p" code at `p` (just behind the letter) is
/// a paragraph setting of later files: not empty and ended by ";" or by
/// the end of the contents.
bool laterParagraphCode(const wchar_t* p) {
  // An empty argument such as \p; does not count, and neither does one interrupted by a backslash
  // or an opening brace; \pi2; does.
  const wchar_t* q = p;
  while (*q && *q != L';' && *q != L'\\' && *q != L'{') ++q;
  return q != p && (*q == L';' || *q == 0);
}
}  // namespace ZaMTextIteratorDetail

bool ZaMTextIterator::isR15String() const {
  for (const wchar_t* p = m_contents; *p; ++p) {
    if (*p == L'\t') return false;
    if (*p != L'\\') continue;
    if (p[1] == L'p' && ZaMTextIteratorDetail::laterParagraphCode(p + 2)) return false;
    if (p[1] == L'\t') return false;
    if (p[1]) ++p;
  }
  return true;
}

namespace ZaMTextIteratorDetail {
/// The end of the argument of a code at `p`: its ";", else the end.
const wchar_t* tokenEnd(const wchar_t* p) {
  while (*p && *p != L';') ++p;
  return p;
}
}  // namespace ZaMTextIteratorDetail

// Returns the contents with absolute height codes rewritten as factors of referenceHeight: with
// 2.5, the 5 in \H5; becomes 5 / 2.5 = 2, marked relative by an x. Codes that are already relative
// are copied, as are the absolute ones when the reference is near zero and cannot serve as a
// divisor.
ZaString ZaMTextIterator::heightSwitchesCorrect(double referenceHeight) const {
  std::wstring out;
  for (const wchar_t* p = m_contents; p && *p;) {
    if (*p != L'\\' || !p[1]) {
      out += *p++;
      continue;
    }
    if (p[1] != L'H' && p[1] != L'h') {
      out.append(p, 2);  // an escaped character or another code stays as it is
      p += 2;
      continue;
    }
    const wchar_t* end = ZaMTextIteratorDetail::tokenEnd(p + 2);
    const std::wstring token(p + 2, end);
    const wchar_t* next = *end ? end + 1 : end;
    const bool relative = !token.empty() && (token.back() == L'x' || token.back() == L'X');
    if (relative || std::fabs(referenceHeight) <= 1e-10) {
      out.append(p, next);
    } else {
      out += ZaDbMText::heightChange();
      out += zaDToStr(zaStrToD(token.c_str()) / referenceHeight, 'f', 5, 0).c_str();
      out += L"x;";
    }
    p = next;
  }
  return ZaString(out.c_str());
}

// Parser state, kept one character ahead: ch has been read, m_last points at its start and
// currPos() behind it. stack.back() is the run under construction, wordStart is null while no word
// is open, and finished runs are copied to runs. References from cur() may not survive a push or
// pop on stack.
struct ZaMTextIterator::Parse {
  ZaMTextIterator& it;
  std::list<TextProps>& runs;
  std::vector<TextProps>& stack;
  std::vector<ZaTextIndent>& paras;
  const wchar_t* wordStart = nullptr;
  int ch = 0;
  bool inField = false, dividerMet = false;
  int glue = 0;

  TextProps& cur() { return stack.back(); }
  int at(const wchar_t* p) const { return int(p - it.m_contents); }
  wchar_t peek() const { return *it.currPos(); }
  int raw() { return ch = it.nextCharAsIs(); }
  /// The next decoded character; 0 at the end (and for a tolerance divider).
  int read() {
    it.m_last = it.currPos();
    const int code = it.nextChar();
    // Both cases yield 0, but a divider has moved currPos() past m_last and the end has not; the
    // end-of-text macro relies on that difference.
    if (it.currPos() == it.m_last || it.toleranceDividerMet()) return ch = 0;
    const ZaTextCharProperties& p = it.currProperties();
    return ch = (p.sourceChar ? p.sourceChar : code);
  }
  void startWord() {
    if (!wordStart) wordStart = it.m_last;
  }
  // Copies the word from wordStart up to m_last, so the character just read stays out, and pushes
  // the run. In AB\LCD the second run has the text CD but starts at offset 2, so its sourceLength
  // is 4 and covers the code. formatBreak is cleared after the push, so it marks the first run
  // after a change.
  void newWord(bool divider = false) {
    if (!wordStart && !divider) return;
    TextProps& r = cur();
    if (wordStart && it.m_last > wordStart) r.text += ZaString(wordStart, int(it.m_last - wordStart));
    r.sourceLength = std::max(0, at(it.m_last) - r.sourceStart);
    r.divider = divider;
    runs.push_back(r);
    r.formatBreak = false;
    r.text = ZaString();
    r.sourceStart = at(it.m_last);
    r.sourceLength = 0;
    r.divider = false;
    r.asianWord = false;
    wordStart = nullptr;
  }
  /// Appends a copy of the current run with `flag` set, its span closed at `end`.
  void emitMark(bool TextProps::*flag, const wchar_t* end) {
    TextProps& r = cur();
    r.sourceLength = std::max(0, at(end) - r.sourceStart);
    r.text = ZaString();
    r.*flag = true;
    runs.push_back(r);
    r.*flag = false;
    r.sourceLength = 0;
  }
  void addNewParagraph(bool column) {
    if (paras.empty()) throw ZaError(eInvalidIndex);
    cur().lineBreak = true;
    emitMark(column ? &TextProps::columnBreak : &TextProps::paragraphBreak, it.currPos());
    cur().lineBreak = false;
    // The new paragraph starts with a copy of the settings before it, so a \p code stays in force
    // over later breaks until another changes it.
    paras.push_back(paras.back());
    cur().sourceStart = at(it.currPos());
  }

  bool run(bool plain);
  bool step();
  bool stepPlain();
  void ordinary();
  bool percent();
  bool fieldOpens() const;
  bool formatCode();
  bool codeLetter(int c, const wchar_t* backslash);
  int readInt();
  ZaString token();
  void changeHeight(bool width);
  void changeAlignment();
  bool changeFont(bool fileName);
  void applyFont(bool fileName, const ZaString& name, const ZaString& bigName, bool bold, bool italic, int charset,
                 int pitch);
  void ttfSwitch(int c);
  void stacked();
  void indentation();
  void indentationX(ZaTextIndent& ind);
  double number();
  bool tabList(ZaTextIndent& ind);
};

bool ZaMTextIterator::process(std::list<TextProps>& runs, std::vector<TextProps>& stack,
                              std::vector<ZaTextIndent>& paragraphs, bool plain) {
  if (stack.empty()) stack.emplace_back();
  Parse p{*this, runs, stack, paragraphs};
  return p.run(plain);
}

bool ZaMTextIterator::Parse::run(bool plain) {
  // Taken before any height code is read: later \p values are scaled by this starting size, not by
  // the size in force where they stand.
  it.m_baseHeight = cur().style.textSize();
  read();
  ZaTextIndent first;
  first.tabStep = 4 * cur().style.textSize();
  paras.push_back(first);
  cur().sourceStart = at(it.m_last);
  while (plain ? stepPlain() : step()) {
  }
  // True when at least one tolerance divider was passed; the run pushed for it has divider set.
  return dividerMet;
}

/// Handles the end of the contents; false once finished.
#define ZA_MTEXT_END_OF_TEXT()                       \
  if (ch == 0) {                                     \
    if (it.currPos() != it.m_last) {                 \
      newWord();                                     \
      newWord(true);                                 \
      dividerMet = true;                             \
      read();                                        \
      return true;                                   \
    }                                                \
    if (!wordStart) wordStart = it.m_last;           \
    newWord();                                       \
    return false;                                    \
  }

// Plain mode leaves braces, backslashes and %% codes as text and splits at line ends, fields and
// spaces. A carriage return gives the line break; a line feed merely ends the word unless a
// divider came earlier.
bool ZaMTextIterator::Parse::stepPlain() {
  ZA_MTEXT_END_OF_TEXT()
  if (ch == L'\r') newWord(), emitMark(&TextProps::lineBreak, it.currPos()), cur().sourceStart = at(it.currPos());
  else if (ch == L'\n') {
    newWord();
    if (dividerMet) emitMark(&TextProps::lineBreak, it.currPos()), cur().sourceStart = at(it.currPos());
  } else if (ch == L'%' && it.m_processField && fieldOpens()) {
    return percent();
  } else if (ch == L'>' && inField && peek() == L'%') {
    return step();
  } else if (ch == L' ') {
    // The next character is already read here, hence the early return. One space closes a run: "a
    // b" gives "a ", " " and "b", where step() gives "a  " and "b".
    startWord();
    read();
    newWord();
    return true;
  } else {
    startWord();
  }
  read();
  return true;
}

bool ZaMTextIterator::Parse::step() {
  // At the real end a run is pushed even when no word is open, so empty contents still yield one.
  // A tolerance divider closes the open word, adds a run with divider set, and parsing goes on.
  ZA_MTEXT_END_OF_TEXT()
  switch (ch) {
    case L'\n':
      newWord();
      emitMark(&TextProps::lineBreak, it.currPos());
      cur().sourceStart = at(it.currPos());
      break;
    case L'\r': newWord(); break;
    case L'\t':
      cur().formatBreak = true;
      newWord();
      cur().formatBreak = true;
      emitMark(&TextProps::tab, it.m_conversionMode ? it.currPos() : it.m_last);
      cur().sourceStart = at(it.currPos());
      break;
    case L' ':
      startWord();
      while (read() == L' ') {
      }
      newWord();
      return true;
    case L'{':
      newWord();
      stack.push_back(cur());
      cur().formatBreak = true;
      break;
    case L'}':
      newWord();
      // An unmatched closing brace must not pop the last entry, which cur() needs. The source
      // position is carried to the outer entry, whose own sourceStart is still the one from before
      // the group.
      if (stack.size() > 1) {
        const int start = cur().sourceStart;
        stack.pop_back();
        cur().sourceStart = start;
      }
      cur().formatBreak = true;
      break;
    case L'%': return percent();
    case L'>':
      if (!inField || peek() != L'%') {
        ordinary();
        break;
      }
      cur().fieldText = true;
      newWord();
      raw();
      cur().formatBreak = true;
      cur().fieldText = false;
      inField = false;
      break;
    case L'\\':
      // Inside a field a backslash starts no code, and a word already open runs on across it.
      if (inField) break;
      return formatCode();
    case 0x200E:
    case 0x200F: newWord(); break;
    default: ordinary(); break;
  }
  read();
  return true;
}
#undef ZA_MTEXT_END_OF_TEXT

// With Asian processing on and glue left aside, an Asian character starts a run of its own, and a
// following character not flagged Asian starts another unless it is a non-starter. Two ideographs,
// a full stop and b give, after an empty run, the first ideograph, the second with the full stop,
// and b.
void ZaMTextIterator::Parse::ordinary() {
  startWord();
  if (!it.m_processAsian) return;
  const bool glued = glue == 1;
  if (glue > 0) --glue;
  if (it.currProperties().asian && !glued) {
    const wchar_t* here = it.m_last;
    newWord();  // empty when the word began at this character
    wordStart = here;
    cur().asianWord = true;
    return;
  }
  if (ch == 0x00A0) {
    glue = 2;
  } else if (!ZaMTextParseDetail_::isNonStarter(ch) && !glued && cur().asianWord) {
    const wchar_t* here = it.m_last;
    newWord();
    wordStart = here;
  }
}

// Looks ahead without moving the reading position. A field opens if >% follows before another %<:
// in %<a %<b>% the first opening stays text and the second counts, so an unclosed opening does not
// swallow the next field.
bool ZaMTextIterator::Parse::fieldOpens() const {
  const wchar_t* p = it.currPos();
  if (*p != L'<') return false;
  for (++p; *p; ++p) {
    if (p[0] == L'>' && p[1] == L'%') return true;
    if (p[0] == L'%' && p[1] == L'<') return false;
  }
  return false;
}

/// A '%': a field opening, a "%%" symbol, or text.
bool ZaMTextIterator::Parse::percent() {
  if (it.m_processField && !inField && fieldOpens()) {
    newWord();
    raw();
    cur().formatBreak = true;
    cur().fieldText = true;
    inField = true;
    read();
    return true;
  }
  startWord();
  const wchar_t* p = it.currPos();
  const wchar_t sym = p[0] == L'%' ? ZaMTextParseDetail_::percentSymbol(p[1], cur().style) : 0;
  if (sym) {
    // The symbol is not in the source, so the text before it is stored now and the word resumes
    // behind the code. For 5%%d2 the run's text grows as 5, the degree sign, then 2 from
    // newWord().
    cur().text += ZaString(wordStart, int(it.m_last - wordStart));
    cur().text += sym;
    raw(), raw();
    wordStart = it.currPos();
  }
  read();
  return true;
}

// ----- Format codes -----

bool ZaMTextIterator::Parse::formatCode() {
  newWord();
  const wchar_t* backslash = it.m_last;
  const int c = raw();
  if (c != L'P' && c != L'~') cur().formatBreak = true;
  return codeLetter(c, backslash);
}

bool ZaMTextIterator::Parse::codeLetter(int c, const wchar_t* backslash) {
  TextProps& r = cur();
  switch (c) {
    case L'P':
    case L'N': addNewParagraph(c == L'N'); break;
    case L'L':
    case L'l': r.style.setUnderlined(c == L'L'); break;
    case L'O':
    case L'o': r.style.setOverlined(c == L'O'); break;
    case L'K':
    case L'k': r.style.setStriked(c == L'K'); break;
    case L'C': {
      const int v = std::int16_t(readInt());
      if (v < 0 || v > 257) r.color.setColorMethod(ZaCmEntityColor::kByLayer);
      else r.color.setColorIndex(std::int16_t(v));
      break;
    }
    case L'c': {
      const int v = readInt();
      r.color = ZaCmEntityColor(std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF), std::uint8_t((v >> 16) & 0xFF));
      break;
    }
    case L'F':
    case L'f':
      if (changeFont(c == L'F')) break;
      ch = 0;  // cut off by the end of the contents
      // A zero ch with m_last equal to currPos() is the state read() leaves at the end, so step()
      // finishes instead of seeing a divider.
      it.m_last = it.currPos();
      return step();
    case L'H':
    case L'W': changeHeight(c == L'W'); break;
    case L'Q': r.style.setObliquingAngle(zaStrToD(token().c_str()) * 3.141592653589793 / 180.0); break;
    case L'T': r.style.setTrackingPercent(zaStrToD(token().c_str())); break;
    case L'A': changeAlignment(); break;
    case L'S': stacked(); break;
    case L'p': indentation(); break;
    case L'G':
      while (ZaMTextParseDetail_::isDigit(peek())) raw();
      if (peek() == L';') raw();
      break;
    case L'\\':
    case L'{':
    case L'}':
      // The word starts at the escaped character, not the backslash, and is closed right after it,
      // so a literal brace becomes a run of its own and is not seen as a group.
      wordStart = it.m_last;
      read();
      newWord();
      cur().formatBreak = true;
      return true;
    case L'%':
      // No format changed, so the break set by formatCode() is withdrawn. The backslash becomes a
      // run of its own, and the sign then goes to percent() as if just read, since m_last points
      // at it.
      r.formatBreak = false;
      wordStart = backslash;
      newWord();
      ch = L'%';
      return percent();
    case L'B':
    case L'b':
    case L'I':
    case L'i':
      if (it.m_handleTtfSwitches) {
        ttfSwitch(c);
        break;
      }
      r.formatBreak = false;
      [[fallthrough]];
    default:
      // An unknown letter is kept as text together with its backslash. When c is 0 the backslash
      // was the last character, and step() closes the run with it.
      wordStart = backslash;
      if (c == 0) return step();
      break;
  }
  read();
  return true;
}

int ZaMTextIterator::Parse::readInt() {
  bool negative = false;
  if (peek() == L'-') negative = true, raw();
  long long v = 0;
  while (ZaMTextParseDetail_::isDigit(peek())) {
    v = std::min<long long>(v * 10 + (raw() - L'0'), 0x7FFFFFFF);
  }
  // The terminator taken here stays in ch, which changeFont() tests to see whether the options
  // ended.
  if (peek() == L';' || peek() == L'|') raw();
  return int(negative ? -v : v);
}

// Reads a number with at most one x and one e; a dot is refused after a dot, x or e. \H2.5x; gives
// 2.5x, while in \H3ABC reading stops at A, which remains text.
ZaString ZaMTextIterator::Parse::token() {
  while (peek() == L' ' || peek() == L'\t') raw();
  ZaString t;
  if (peek() == L'+' || peek() == L'-') t += wchar_t(raw());
  bool dot = false, x = false, e = false;
  for (;;) {
    const wchar_t c = peek();
    const bool isX = c == L'x' || c == L'X', isE = c == L'e' || c == L'E';
    if (c == L'.' && (dot || x || e)) break;
    if ((isX && x) || (isE && e)) break;
    if (!ZaMTextParseDetail_::isDigit(c) && c != L'-' && c != L'.' && !isX && !isE) break;
    dot |= c == L'.', x |= isX, e |= isE;
    t += wchar_t(raw());
  }
  if (peek() == L';') raw();
  return t;
}

void ZaMTextIterator::Parse::changeHeight(bool width) {
  const ZaString t = token();
  const bool relative = !t.isEmpty() && (t.getAt(t.getLength() - 1) == L'x' || t.getAt(t.getLength() - 1) == L'X');
  const wchar_t* end = nullptr;
  double v = zaStrToD(t.c_str(), &end);
  ZaGiTextStyle& s = cur().style;
  if (!width) {
    if (relative) v *= s.textSize();
    if (v > 0) s.setTextSize(v);
    return;
  }
  // Without a number the value counts as 10, the upper limit. A relative 0.5x on a scale of 2
  // gives 1, and the clamp keeps the result within 0.1 to 10.
  if (end == t.c_str()) v = 10.0;
  if (relative) v *= s.xScale();
  s.setXScale(std::clamp(v, 0.1, 10.0));
}

void ZaMTextIterator::Parse::changeAlignment() {
  ZaString digits;
  while (ZaMTextParseDetail_::isDigit(peek()) || peek() == L'-') digits += wchar_t(raw());
  if (peek() == L';' || peek() == L'|') raw();
  const long v = digits.isEmpty() ? 0 : std::wcstol(digits.c_str(), nullptr, 10);
  cur().alignment = v < 0 ? 0 : int(std::min<long>(v, 0x7FFFFFFF));
}

/// \F and \f: the font name, an optional big font after ',', options after
/// '|' up to ';'. False when the end of the contents cuts the name off.
bool ZaMTextIterator::Parse::changeFont(bool fileName) {
  ZaString name, bigName;
  int bold = 0, italic = 0, charset = 0, pitch = 0;
  ZaString* into = &name;
  wchar_t c = 0;
  while ((c = peek()) != L';' && c != L'|') {
    if (c == 0) return false;
    raw();
    if (c == L',' && into == &name) into = &bigName;
    else if (c != L'\r' && c != L'\n') *into += c;
  }
  raw();
  // In |b1|i0|c134|p2; readInt() takes the separator behind each number, so the loop meets the
  // next letter at once. After p2 it has taken the semicolon, ch shows it, and the font is applied
  // as bold with charset 134 and pitch 2.
  while (c == L'|' && peek() && peek() != L';') {
    const wchar_t opt = wchar_t(raw());
    const int v = readInt();
    if (opt == L'b') bold = v;
    if (opt == L'i') italic = v;
    if (opt == L'c') charset = v;
    if (opt == L'p') pitch = v & 0xFF;
    if (ch == L';') return applyFont(fileName, name, bigName, bold != 0, italic != 0, charset, pitch), true;
  }
  if (peek() == L';') raw();
  applyFont(fileName, name, bigName, bold != 0, italic != 0, charset, pitch);
  return true;
}

void ZaMTextIterator::Parse::applyFont(bool fileName, const ZaString& name, const ZaString& bigName, bool bold,
                                       bool italic, int charset, int pitch) {
  ZaGiTextStyle& s = cur().style;
  if (!name.isEmpty()) {
    const ZaString upper = ZaString(name).makeUpper();
    const ZaString ext = upper.getLength() >= 4 ? upper.right(4) : ZaString();
    // \f names a typeface unless the name ends in one of these extensions, compared in upper case:
    // \fArial; goes to setFont() and \ftxt.shx; to setFileName().
    if (fileName || ext == L".SHX" || ext == L".TTF" || ext == L".TTC" || ext == L".OTF") s.setFileName(name);
    else s.setFont(name, bold, italic, charset, pitch);
  }
  s.setIsShape(false);
  if (!bigName.isEmpty()) s.setBigFontFileName(bigName);
  if (it.m_conversionMode) return;
  s.setStyleName(ZaString());
  s.loadStyleRec(it.m_db);
}

/// \B, \b, \I, \i: bold and italic of a TrueType font; an SHX font ignores them.
void ZaMTextIterator::Parse::ttfSwitch(int c) {
  ZaGiTextStyle& s = cur().style;
  if (s.isShxFont()) return;
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  s.font(typeface, bold, italic, charset, pitch);
  const bool wasBold = bold, wasItalic = italic;
  if (c == L'B' || c == L'b') bold = c == L'B';
  else italic = c == L'I';
  if (bold == wasBold && italic == wasItalic) return;
  wordStart = it.m_last;  // an empty run with the state before the change
  newWord();
  cur().formatBreak = true;
  cur().style.setFont(typeface, bold, italic, charset, pitch);
  cur().style.loadStyleRec(it.m_db);
}

/// \S: the stacked text up to ';', split at '/', '#', '^' or '~'.
void ZaMTextIterator::Parse::stacked() {
  TextProps st = cur();
  st.stacked = true;
  st.stack = StackedText();
  ZaString all;
  int topLength = 0;
  bool separated = false;
  // Separators are not stored; topLength remembers where they stood. 1/2; gives all = 12 and
  // topLength = 1, hence 1 over 2. A second separator replaces the first, so 1/2/3; gives 12 and
  // 3. A backslash makes the next character literal.
  for (int c = read(); c != 0 && c != L';'; c = read()) {
    if (c == L'\\') {
      if (read() == 0) break;
      all += wchar_t(ch);
    } else if (c == L'/' || c == L'#' || c == L'^' || c == L'~') {
      st.stack.kind = c == L'~' ? L'^' : wchar_t(c);
      if (c == L'~' && read() != 0) st.stack.alignChar = wchar_t(ch);
      topLength = all.getLength();
      separated = true;
      if (ch == 0) break;
    } else {
      all += wchar_t(c);
    }
  }
  using ZaMTextParseDetail_::specialChars;
  // The split comes before specialChars(), because topLength counts the codes unreplaced and each
  // replacement shortens the text by two.
  if (separated) {
    st.stack.top = specialChars(all.left(topLength), st.style);
    st.stack.bottom = specialChars(all.mid(topLength), st.style);
  } else {
    st.stack.top = specialChars(all, st.style);
    st.stack.kind = L'^';
  }
  st.text = st.stack.top + st.stack.bottom;
  st.sourceLength = std::max(0, at(it.currPos()) - st.sourceStart);
  runs.push_back(st);
}

// ----- Paragraph settings (\p) -----

/// One number of a \p argument: signs, digits, 'e' and one '.'.
double ZaMTextIterator::Parse::number() {
  ZaString t;
  bool dot = false;
  for (wchar_t c = peek(); ZaMTextParseDetail_::isDigit(c) || c == L'+' || c == L'-' || c == L'e' || (c == L'.' && !dot);
       c = peek()) {
    dot |= c == L'.';
    t += wchar_t(raw());
  }
  return t.isEmpty() ? 0.0 : zaStrToD(t.c_str());
}

// Reads the short form, with lengths taken as they are, and hands over to indentationX() at an x
// or a letter it does not know. \pi2,l4; sets 2 and 4; \pxi2,l4; at a base height of 2.5 sets 5
// and 10. A paragraph that inherited relativeUnits goes straight to the extended form.
void ZaMTextIterator::Parse::indentation() {
  if (paras.empty()) throw ZaError(eInvalidIndex);
  ZaTextIndent& ind = paras.back();
  while (!ind.relativeUnits) {
    const wchar_t c = peek();
    if (c == 0) return;
    if (c == L';') return (void)raw();
    if (c == L'l' || c == L'i') {
      raw();
      (c == L'l' ? ind.paragraphIndentation : ind.firstLineIndentation) = number();
      ind.indentsGiven = true;
    } else if (c == L',') {
      raw();
    } else if (c == L't') {
      raw();
      ind.tabulations.clear();
      for (;;) {
        ind.tabulations.push_back({number(), ZaTabulation::kLeft, true});
        const int after = raw();
        if (after == 0 || after == L';') return;
      }
    } else {
      if (c == L'x') raw(), ind.relativeUnits = true;
      break;
    }
  }
  indentationX(ind);
  if (!it.m_conversionMode) return;
  TextProps& r = cur();  // the code as a run of its own, to copy its source
  r.sourceLength = std::max(0, at(it.currPos()) - r.sourceStart);
  r.text = ZaString();
  r.lineBreak = r.paragraphBreak = false;
  runs.push_back(r);
  r.sourceStart = at(it.currPos());
}

void ZaMTextIterator::Parse::indentationX(ZaTextIndent& ind) {
  const double unit = it.m_baseHeight;
  for (;;) {
    const int c = raw();
    const double scale = ind.relativeUnits ? unit : 1.0;
    switch (c) {
      case 0:
      case L';': return;
      // Spacing after and before is scaled by the base height even when relativeUnits is off,
      // unlike the indents below.
      case L'a': ind.spaceAfter = number() * unit, ind.spaceAfterSet = true; break;
      case L'b': ind.spaceBefore = number() * unit, ind.spaceBeforeSet = true; break;
      case L'i': ind.firstLineIndentation = number() * scale, ind.indentsGiven = true; break;
      case L'l': ind.paragraphIndentation = number() * scale, ind.indentsGiven = true; break;
      case L'r': ind.paragraphRightIndentation = number() * scale; break;
      case L'q': {
        const wchar_t* kinds = L"lcrjd";
        const int q = raw();
        // q is tested first because wcschr() would find the terminator for 0. The index plus one
        // is stored, so c gives 2; an unknown letter clears alignmentSet but keeps the old
        // alignment.
        const wchar_t* k = q ? std::wcschr(kinds, wchar_t(q)) : nullptr;
        ind.alignmentSet = k != nullptr;
        if (k) ind.alignment = int(k - kinds) + 1;
        if (q == 0) return;
        break;
      }
      case L's': {
        const int k = raw();
        ind.lineSpacingSet = k == L'e' || k == L'a' || k == L'm';
        if (!ind.lineSpacingSet) {
          if (k == 0) return;
          break;
        }
        ind.lineSpacingType = k == L'e' ? 1 : (k == L'a' ? 2 : 3);
        const double f = number();
        ind.lineSpacing = std::fabs(f) <= 1e-10 ? 1.0 : f;
        break;
      }
      case L't':
        if (!tabList(ind)) return;
        break;
      default: break;
    }
  }
}

/// The tab stops of the extended form; false when the whole code ended.
bool ZaMTextIterator::Parse::tabList(ZaTextIndent& ind) {
  ind.tabulations.clear();
  int kind = ZaTabulation::kLeft;
  for (;;) {
    const wchar_t c = peek();
    if (c == L'c' || c == L'r') raw(), kind = c == L'c' ? ZaTabulation::kCenter : ZaTabulation::kRight;
    else if (c == L'D') {
      raw();
      const wchar_t d = peek();
      if (d == L'.' || d == L',' || d == L' ') raw(), kind = d == L'.' ? 3 : (d == L',' ? 4 : 5);
    } else kind = ZaTabulation::kLeft;
    const double scale = ind.relativeUnits ? it.m_baseHeight : 1.0;
    // At a base height of 2.5 in relative units, t4,c8,r12; gives a left stop at 10, a centre stop
    // at 20 and a right one at 30; the semicolon then ends the whole code.
    ind.tabulations.push_back({number() * scale, kind, true});
    const int after = raw();
    if (after == 0 || after == L';') return false;
    if (after != L',') return true;
  }
}
