// The text iterator: escapes, "%%" codes, special symbols and the mapping
// of characters to the codes of the text font and the big font.
#include "database/fonts/ZaTextIterator.h"

#include <algorithm>

#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/gi/ZaFont.h"
#include "database/fonts/ZaAnsiTextIterator.h"
#include "database/fonts/ZaShxBigFont.h"

namespace {
// Turns a text string into the character codes to draw, one per nextChar call, choosing between
// the text font and the big font. nextChar tries the \M+ and \U+ escapes first, then "%%" codes,
// and hands a plain character to defaultNextChar, or takes it as it is when there is no text font.
// Each reader moves m_pos past what it consumed, leaves the code in m_curChar and describes it in
// m_props. The underline, overline and strike flags there persist between calls, while inBigFont
// is cleared for each read. LineStats at the end works out line heights and spacing from collected
// maxima.
std::uint32_t flagsOf(const ZaFont* font) { return font ? font->getFlags() : 0; }
bool has(const ZaFont* font, std::uint32_t ch) { return font && font->hasCharacter(wchar_t(ch)); }

int hexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The code of `ch` in a code page; false when it has none.
bool toCodePage(std::uint32_t ch, ZaCodePageId cp, unsigned& code) {
  return ZaCharMapper::unicodeToCodepage(wchar_t(ch), cp, code) == eOk;
}

// The character of `code`; false when the code page has none.
bool toUnicode(std::uint32_t code, ZaCodePageId cp, wchar_t& ch) {
  return ZaCharMapper::codepageToUnicode(code, cp, ch) == eOk && ch != 0;
}
}  // namespace

// `narrow` matters for U+3000 alone, the ideographic space, which counts as Asian only when
// `narrow` is false. U+3001 and U+3002 fall outside the ranges and are not Asian here.
bool zaIsAsianChar(std::uint32_t c, bool narrow) {
  if (c == 0x3000) return !narrow;
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3003 && c <= 0x30FF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF20 && c <= 0xFF3A) || (c >= 0xFF40 && c <= 0xFF5A) ||
         (c >= 0xAC00 && c <= 0xD7A3);
}

// The order of the tests decides when a font carries several flags. 256 is the answer for a font
// with none of them, and for a null font, whose flags read as 0; the plus-minus and diameter
// functions end in 257 and 258 the same way.
std::uint16_t degree_symbol(ZaFont* font) {
  const std::uint32_t f = flagsOf(font);
  if (f & ZaFont::kGdtFont) return 126;
  if (f & ZaFont::kSpecialSymbols248) return 248;
  if (f & ZaFont::kShapeFont10) return has(font, 127) ? 127 : 248;
  if (f & (ZaFont::kTrueTypeFont | ZaFont::kUnicodeFont)) return 176;
  if (f & ZaFont::kResourceFont) return 94;
  return 256;
}

std::uint16_t plus_minus_symbol(ZaFont* font) {
  const std::uint32_t f = flagsOf(font);
  // Tested first, so this flag wins over the GDT and shape font codes below.
  if (f & ZaFont::kPlusMinus177) return 177;
  if (f & ZaFont::kGdtFont) return 96;
  if (f & ZaFont::kSpecialSymbols248) return 241;
  if (f & ZaFont::kShapeFont10) return has(font, 241) ? 241 : 128;
  if (f & (ZaFont::kTrueTypeFont | ZaFont::kUnicodeFont)) return 177;
  if (f & ZaFont::kResourceFont) return 200;
  return 257;
}

std::uint16_t diameter_symbol(ZaFont* font) {
  const std::uint32_t f = flagsOf(font);
  if (f & ZaFont::kGdtFont) return 110;
  if (f & ZaFont::kSpecialSymbols248) return 237;
  if (f & ZaFont::kShapeFont10) return has(font, 237) ? 237 : has(font, 258) ? 258 : 129;
  if (f & (ZaFont::kTrueTypeFont | ZaFont::kUnicodeFont)) return has(font, 0x2205) ? 0x2205 : 216;
  if (f & ZaFont::kResourceFont) return has(font, 248) ? 248 : 201;
  return 258;
}

// Returns the font's own code for a diameter, plus-minus or degree sign; U+00B0 with a resource
// font becomes 94, for example. `isSpecial` says only that the character is one of these signs,
// not that the font has a glyph for it, so callers that care test the font again.
int checkSpecialSymbol(ZaFont* font, wchar_t ch, bool& isSpecial) {
  isSpecial = true;
  const std::uint32_t f = flagsOf(font);
  switch (ch) {
    case 0x2205: case 0xD8: case 0xF8FC:
      return ((f & (ZaFont::kTrueTypeFont | ZaFont::kUnicodeFont)) && has(font, ch)) ? ch : diameter_symbol(font);
    case 0xB1: case 0xF8FD:
      return ((f & ZaFont::kShapeFont10) && has(font, ch)) ? ch : plus_minus_symbol(font);
    case 0xB0: case 0xF8FE:
      return degree_symbol(font);
    default:
      isSpecial = false;
      return ch;
  }
}

ZaTextIterator::ZaTextIterator(const wchar_t* text, int length, bool raw, ZaCodePageId codePage, ZaFont* font,
                               ZaFont* bigFont)
    : m_text(text), m_length(length), m_codePage(codePage), m_bigFont(bigFont), m_font(font), m_pos(text),
      m_doParsePercentPercent(!raw) {}

// Bypasses all decoding: m_props and m_charRead stay as they were, and at the end of the text
// m_curChar keeps its value while 0 is returned.
int ZaTextIterator::nextCharAsIs() {
  if (!inText(m_pos)) return 0;
  return m_curChar = *m_pos++;
}

int ZaTextIterator::operator*() {
  if (!m_charRead) nextChar();
  return m_curChar;
}

// Continues from the value already in m_curChar, so it must be 0 beforehand. Digits 0, 0, B, 0 in
// hex run through 0, 0, 11 and 176. The mask keeps the value within 16 bits.
int ZaTextIterator::appendDigits(int count, bool hex) {
  const int base = hex ? 16 : 10;
  for (int i = 0; i < count && inText(m_pos); ++i) {
    const int v = hexValue(*m_pos);
    if (v < 0 || v >= base) break;
    m_curChar = (m_curChar * base + v) & 0xFFFF;
    ++m_pos;
  }
  return m_curChar;
}

// At most three digits belong to a code: "%%1234" gives character 123, and the 4 is read next as
// plain text.
int ZaTextIterator::countDigits() {
  int n = 0;
  while (n < 3 && inText(m_pos + n) && isDigit(m_pos[n])) ++n;
  return n;
}

// Accepts \M+, one digit from 0 to 5 and four hex digits. Everything is checked before m_pos
// moves, so a false answer leaves the position intact for the next reader.
bool ZaTextIterator::readEscapeM() {
  const wchar_t* p = m_pos;
  if (!(inText(p) && p[0] == L'\\' && inText(p + 1) && (p[1] == L'M' || p[1] == L'm') && inText(p + 2) &&
        p[2] == L'+' && inText(p + 3) && p[3] >= L'0' && p[3] <= L'5')) {
    return false;
  }
  for (int i = 4; i < 8; ++i) {
    if (!inText(p + i) || hexValue(p[i]) < 0) return false;
  }
  // The digit is passed as a character, so '1' arrives as 49, not 1.
  const ZaCodePageId cp = mapCodepage(short(p[3]));
  m_pos = p + 4;
  const int value = appendDigits(4, true);
  m_props.sourceChar = value;
  // The big font is asked for the raw code. If it has it, m_curChar keeps that code and only
  // sourceChar becomes Unicode; otherwise both do, provided the code page can convert it.
  if (m_bigFont && m_bigFont->hasCharacter(wchar_t(value))) m_props.inBigFont = true;
  wchar_t u = 0;
  if (cp != CP_UNDEFINED && toUnicode(unsigned(value), cp, u)) {
    m_props.sourceChar = std::int32_t(u);
    if (!m_props.inBigFont) m_curChar = int(u);
    if (zaIsAsianChar(std::uint32_t(u))) m_props.asian = true;
  }
  return true;
}

bool ZaTextIterator::readEscapeU() {
  const wchar_t* p = m_pos;
  if (!(inText(p) && p[0] == L'\\' && inText(p + 1) && (p[1] == L'U' || p[1] == L'u') && inText(p + 2) &&
        p[2] == L'+')) {
    return false;
  }
  for (int i = 3; i < 7; ++i) {
    if (!inText(p + i) || hexValue(p[i]) < 0) return false;
  }
  m_pos = p + 3;
  const int v = appendDigits(4, true);
  m_props.sourceChar = v;
  bool special = false;
  m_curChar = checkSpecialSymbol(m_font, wchar_t(v), special);
  ZaShxBigFont* big = dynamic_cast<ZaShxBigFont*>(m_bigFont);
  // The three signs stay with the text font, even when a big font is present.
  if (special || !big) return true;
  const ZaCodePageId cp = ZaCharMapper::getCpByBigFont(big->getFileName());
  unsigned code = 0;
  if (cp != CP_UNDEFINED && toCodePage(std::uint32_t(v), cp, code) && big->hasCharacter(wchar_t(code))) {
    m_props.inBigFont = true;
    // Must come before m_curChar is overwritten, because the Asian ranges are Unicode and `code`
    // belongs to the code page.
    if (zaIsAsianChar(std::uint32_t(m_curChar))) m_props.asian = true;
    m_curChar = int(code);
  }
  return true;
}

// Expects m_pos on the first '%'. kAgain means the code produced no character and nextChar must
// read on.
ZaTextIterator::Step ZaTextIterator::readPercentCode() {
  if (!m_doParsePercentPercent) {
    // Only one '%' is taken, so an unparsed "%%" comes out as two separate characters.
    ++m_pos;
    m_curChar = m_props.sourceChar = L'%';
    return Step::kDone;
  }
  const wchar_t c = inText(m_pos + 2) ? m_pos[2] : 0;
  m_pos += 2;
  if (c == 0) return Step::kDone;  // "%%" ends the text: the character 0
  if (isDigit(c)) {
    m_curChar = 0;
    appendDigits(countDigits(), false);
    m_props.sourceChar = m_curChar;
    // Shape fonts of format 1.0 keep the three signs at their own codes.
    if ((flagsOf(m_font) & ZaFont::kShapeFont10) && m_curChar >= 256 && m_curChar <= 258) {
      // 256, 257 and 258 become 0, 1 and 2 for degree, plus-minus and diameter. With "%%258" the
      // font's diameter code goes to m_curChar and 0x2300 to sourceChar.
      const int which = m_curChar - 256;
      m_props.sourceChar = which == 0 ? 0xB0 : which == 1 ? 0xB1 : 0x2300;
      m_curChar = which == 0 ? degree_symbol(m_font) : which == 1 ? plus_minus_symbol(m_font) : diameter_symbol(m_font);
    }
    return Step::kDone;
  }
  ++m_pos;
  switch (c) {
    case L'%': m_curChar = m_props.sourceChar = L'%'; return Step::kDone;
    case L'd': case L'D': m_curChar = degree_symbol(m_font); m_props.sourceChar = 0xB0; return Step::kDone;
    case L'p': case L'P': m_curChar = plus_minus_symbol(m_font); m_props.sourceChar = 0xB1; return Step::kDone;
    case L'c': case L'C': m_curChar = diameter_symbol(m_font); m_props.sourceChar = 0x2300; return Step::kDone;
    case L'o': case L'O': m_props.overlined = !m_props.overlined; return Step::kAgain;
    case L'u': case L'U': m_props.underlined = !m_props.underlined; return Step::kAgain;
    case L'k': case L'K': m_props.struckThrough = !m_props.struckThrough; return Step::kAgain;
    default: break;
  }
  // The divider is reported as character 0, like the end of the text; m_toleranceDividerMet is
  // what lets a caller such as breakSafely tell them apart.
  if ((c == L'v' || c == L'V') && m_processToleranceDivider) {
    m_curChar = m_props.sourceChar = 0;
    m_toleranceDividerMet = true;
    return Step::kDone;
  }
  if (m_bigFont) return Step::kAgain;  // the unknown code is dropped
  m_curChar = m_props.sourceChar = c;
  return Step::kDone;
}

int ZaTextIterator::nextChar() {
  // Toggle codes and dropped codes go on with a further read; a loop
  // instead of nesting keeps long runs of codes flat.
  for (;;) {
    m_toleranceDividerMet = false;
    if (!inText(m_pos)) {
      m_props.lastChar = true;
      return 0;
    }
    if (!inText(m_pos + 1)) m_props.lastChar = true;
    // The escape readers append digits to m_curChar, so a leftover value would corrupt their
    // result.
    m_curChar = 0;
    m_props.valid = true;
    m_props.inBigFont = false;
    if (m_processEscapes && (readEscapeM() || readEscapeU())) break;
    if (m_pos[0] == L'%' && inText(m_pos + 1) && m_pos[1] == L'%') {
      if (readPercentCode() == Step::kAgain) continue;
      break;
    }
    if (m_font) {
      m_curChar = defaultNextChar();
    } else {
      m_curChar = m_props.sourceChar = *m_pos++;
      m_props.asian = zaIsAsianChar(std::uint32_t(m_curChar), true);
    }
    break;
  }
  // Escapes, "%%" codes and big font pairs take several characters, so the end is tested again
  // after the read.
  if (!inText(m_pos)) m_props.lastChar = true;
  m_charRead = true;
  return m_curChar;
}

// ----- Plain characters through the fonts -----

ZaCodePageId ZaTextIterator::bigFontCodePage(ZaShxBigFont& big) {
  // Only a defined page is remembered; an undefined one is looked up again on the next call. The
  // big font's file name decides first, then the text's own page and the system's, both accepted
  // only if multi-byte.
  if (m_bigFontCodePage != CP_UNDEFINED) return m_bigFontCodePage;
  ZaCodePageId cp = ZaCharMapper::getCpByBigFont(big.getFileName());
  if (cp == CP_UNDEFINED) {
    ZaRxSystemServices* services = zarxSystemServices();
    const ZaCodePageId system = services ? services->systemCodePage() : CP_UNDEFINED;
    cp = IsMultiByteCodePage(m_codePage) ? m_codePage : IsMultiByteCodePage(system) ? system : CP_UNDEFINED;
  }
  return m_bigFontCodePage = cp;
}

// Two characters that hold the two bytes of one big-font code.
bool ZaTextIterator::readBigFontPair(wchar_t ch, wchar_t out, bool ruleA, ZaShxBigFont& big, int& code) {
  if (!inText(m_pos)) return false;
  const std::uint32_t c = std::uint32_t(ch), n = std::uint32_t(*m_pos);
  // 0xFFF stands for "no single-byte code" and is kept when the second character is at most 0xFF
  // or cannot be converted.
  unsigned t = 0xFFF;
  if (n > 0xFF && !toCodePage(n, m_bigFontCodePage, t)) t = 0xFFF;
  int tried[2] = {-1, -1};
  if (ruleA && c <= 0xFF && (n <= 0xFF || t <= 0xFF) && c > 0x6F && big.isValidLeadByte(std::uint16_t(c))) {
    // Without a converted second byte the two values are joined directly: 0x88 and 0x9F give
    // 0x889F. Otherwise the code page codes of both characters are joined.
    tried[0] = int(t > 0xFF ? c * 256 + n : std::uint32_t(out) * 256 + t);
  }
  if (m_bigFontCodePage == CP_UNDEFINED && c <= 0xFF && c * 256 + n != 0 && big.isValidLeadByte(std::uint16_t(c))) {
    tried[1] = int(c * 256 + n);
  }
  for (int candidate : tried) {
    if (candidate < 0 || !big.hasCharacter(wchar_t(candidate))) continue;
    // The second character is consumed only once the big font is known to have the code.
    ++m_pos;
    m_props.inBigFont = true;
    m_props.asian = !isDigit(wchar_t(n));
    code = candidate;
    return true;
  }
  return false;
}

// A sign the font can draw comes first, then the character itself for a Unicode font, then its
// code in the text's code page, or the character unchanged if it has none.
int ZaTextIterator::lastResort(wchar_t ch, wchar_t sym, bool special) {
  if (special && has(m_font, std::uint32_t(sym))) return sym;
  if (flagsOf(m_font) & ZaFont::kUnicodeFont) {
    m_props.asian = zaIsAsianChar(std::uint32_t(ch), true);
    return ch;
  }
  m_props.asian = zaIsAsianChar(std::uint32_t(ch));
  unsigned code = 0;
  return toCodePage(std::uint32_t(ch), m_codePage, code) ? int(code) : int(ch);
}

int ZaTextIterator::defaultNextChar() {
  const wchar_t ch = *m_pos++;
  m_props.sourceChar = std::int32_t(ch);
  m_props.inBigFont = m_props.asian = false;
  bool special = false;
  const wchar_t sym = wchar_t(checkSpecialSymbol(m_font, ch, special));
  const std::uint32_t f = flagsOf(m_font);
  // TrueType and resource fonts never consult the big font.
  if (f & (ZaFont::kTrueTypeFont | ZaFont::kResourceFont)) {
    m_props.asian = zaIsAsianChar(std::uint32_t(ch));
    return special ? sym : ch;
  }
  ZaShxBigFont* big = dynamic_cast<ZaShxBigFont*>(m_bigFont);
  if (!big) return lastResort(ch, sym, special);
  const bool unicodeFont = (f & ZaFont::kUnicodeFont) != 0;
  bool ruleA = false;
  unsigned out = 0;
  // This call also fills m_bigFontCodePage, which the lines below and readBigFontPair read
  // directly.
  if (bigFontCodePage(*big) != CP_UNDEFINED) {
    if (special && has(m_font, std::uint32_t(sym))) return sym;
    if (toCodePage(std::uint32_t(ch), m_bigFontCodePage, out)) {
      if (big->hasCharacter(wchar_t(out))) {
        m_props.inBigFont = true;
        m_props.asian = zaIsAsianChar(std::uint32_t(ch));
        return int(out);
      }
      // The character may itself be a lead byte: 0x81 followed by 0x40 is looked up as 0x81 * 256
      // + 0x40 = 0x8140.
      if (big->isValidLeadByte(std::uint16_t(ch)) && inText(m_pos) && std::uint32_t(*m_pos) <= 0xFE) {
        const std::uint32_t code = std::uint32_t(ch) * 256 + std::uint32_t(*m_pos);
        if (big->hasCharacter(wchar_t(code))) {
          ++m_pos;
          m_props.inBigFont = true;
          wchar_t u = 0;
          m_props.asian = toUnicode(code, m_bigFontCodePage, u) && zaIsAsianChar(std::uint32_t(u));
          return int(code);
        }
      }
      ruleA = true;
      if (!unicodeFont && has(m_font, out)) return int(out);
    }
  }
  // The big font is asked for the unconverted character only when a non-Unicode text font lacks
  // it.
  if (!unicodeFont && !has(m_font, std::uint32_t(ch)) && big->hasCharacter(ch)) {
    m_props.inBigFont = true;
    return ch;
  }
  int code = 0;
  if (readBigFontPair(ch, wchar_t(out), ruleA, *big, code)) return code;
  return lastResort(ch, sym, special);
}

// ----- Line statistics -----

double LineStats::getHeightForAligned(int mode) {
  if (mode == 1) return std::max({maxCharHeight, maxStackHeight, extraTextHeight});
  return maxTextHeight;
}

double LineStats::caclulateLineSpace(double f) {
  const double a = maxStackHeight, b = maxCharHeight, c = extraTextHeight, d = tallestRunTextHeight;
  // The stack is the tallest part. With a = 11, b = 10, c = 9, d = 9 and f = 1, x is 2 and y is 1,
  // so the space is 2; if either were not positive, nothing extra would be added.
  if (a > std::max(c, b)) {
    const double x = (d / 3 - (a - b)) * f, y = (4 * c / 3 - a) * f;
    const double extra = (x > 0 && y > 0) ? std::max(x, y) : 0.0;
    return (f - 1) * a + extra;
  }
  // With c = 9, b no larger and f = 1, the space is a third of c, which is 3.
  if (b <= c) return (f - 1) * c + (c / 3) * f;
  if (c > a) return std::max((f - 1) * c + ((c / 3) * f - (b - c)), (f - 1) * b + (d / 3) * f);
  return (f - 1) * b + (d / 3) * f;
}
