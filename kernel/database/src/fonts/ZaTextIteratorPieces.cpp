// Reading the rest of a text at once: pieces for the DXF writers, the
// decoded characters with their style words, and 8-bit output in a code page.
#include <cstdio>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/gi/ZaFont.h"
#include "database/fonts/ZaAnsiTextIterator.h"
#include "database/fonts/ZaTextIterator.h"

// Consumes the rest of a text from the iterator's current position, which all three methods share
// and advance. breakSafely and getTextAsDByte step through nextChar, so an escape or "%%" code is
// not cut in two; the first returns the source text it passed over, the second the decoded
// characters. convertToCodePage decodes nothing and converts the characters one by one, writing
// \U+XXXX where no direct code is used.
int ZaTextIterator::breakSafely(int maxLen, ZaString& piece) {
  const wchar_t* start = m_pos;
  int c = nextChar();
  piece.empty();
  int result = 1;
  if (m_props.lastChar) {
    if (m_pos == start) return 0;
  } else {
    for (;;) {
      if (c == 0 && !m_toleranceDividerMet) break;
      // The limit is tested after a whole code, so a piece can exceed it: with maxLen 4, "abc"
      // followed by \U+00B0 gives 10 characters. Result 3 means the limit stopped the read on a
      // nonzero character.
      if (m_pos - start >= maxLen) {
        result = c != 0 ? 3 : 1;
        break;
      }
      c = nextChar();
    }
  }
  piece = ZaString(start, int(m_pos - start));
  return result;
}

bool ZaTextIterator::getTextAsDByte(ZaArray<wchar_t>& chars, ZaArray<unsigned short>* flags) {
  bool answer = true;
  for (int ch = operator*(); ch != 0; ch = nextChar()) {
    if (flags && m_font) {
      // Once one glyph is missing the answer stays false; without `flags` or a font nothing is
      // checked and it stays true.
      if (answer) answer = m_font->hasCharacter(wchar_t(ch));
      unsigned short word = 0;
      if (m_props.underlined) word |= ZaTextProperties::kUnderline;
      if (m_props.overlined) word |= ZaTextProperties::kOverline;
      if (m_props.struckThrough) word |= ZaTextProperties::kStrikethrough;
      flags->push_back(word);
    }
    chars.push_back(wchar_t(ch));
  }
  return answer;
}

namespace {
ZaCodePageId ansiTwin(ZaCodePageId cp) {
  switch (cp) {
    case CP_DOS932: return CP_ANSI_932;
    case CP_BIG5: return CP_ANSI_950;
    case CP_KSC5601: return CP_ANSI_949;
    case CP_JOHAB: return CP_ANSI_1361;
    case CP_GB2312: return CP_ANSI_936;
    default: return cp;
  }
}

void putCode(std::string& out, unsigned code) {
  // A zero high byte is left out: 0x8140 gives two bytes, 0x41 one.
  if ((code >> 8) & 0xFF) out += char((code >> 8) & 0xFF);
  out += char(code & 0xFF);
}

void putEscape(std::string& out, wchar_t ch) {
  // Three characters of prefix, four digits and the terminator fill the buffer exactly; the mask
  // keeps it at four digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\U+%04X", unsigned(ch) & 0xFFFF);
  out += buf;
}

// True when `code` is the code of `ch` in `cp` both ways.
bool roundTrips(wchar_t ch, ZaCodePageId cp, unsigned& code) {
  wchar_t back = 0;
  return ZaCharMapper::unicodeToCodepage(ch, cp, code) == eOk &&
         ZaCharMapper::codepageToUnicode(code, cp, back) == eOk && back == ch;
}
}  // namespace

ZaAnsiString ZaTextIterator::convertToCodePage(ZaCodePageId target, ZaCodePageId) {
  std::string out;
  const ZaCodePageId src = ansiTwin(m_codePage);
  for (; inText(m_pos); ++m_pos) {
    const wchar_t ch = *m_pos;
    unsigned code = 0;
    if (unsigned(ch) <= 0x7E) {
      out += char(ch);
    } else if (!IsMultiByteCodePage(target) && target != src) {
      putEscape(out, ch);
    } else if (roundTrips(ch, target, code)) {
      // Raw bytes are written only if the target is the text's own page; for another page the
      // character is escaped even though it has a code there.
      target == src ? putCode(out, code) : putEscape(out, ch);
    } else if (ZaCharMapper::unicodeToCodepage(ch, m_codePage, code) == eOk) {
      putCode(out, code);
    } else {
      putEscape(out, ch);
    }
  }
  return ZaAnsiString(out.data(), int(out.size()));
}
