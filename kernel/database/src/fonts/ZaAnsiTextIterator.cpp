// Code-page names and the walking of 8-bit text.
#include "database/fonts/ZaAnsiTextIterator.h"

#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"

// Maps code-page ids to names and to one-digit markers, and cuts 8-bit text into characters or
// pieces. The table is indexed by the code-page id, so its order must follow the id values. The
// iterator keeps pointers into the caller's text: one to the next unread byte and one to the start
// of the character last read, and breakSafely() depends on both. Whether two bytes may form one
// character is decided once in init(), from the same marker mapping that the name functions sit
// beside.
const wchar_t* const CodePageStr[46] = {
    L"undefined", L"ascii",     L"iso8859-1", L"iso8859-2", L"iso8859-3", L"iso8859-4", L"iso8859-5",
    L"iso8859-6", L"iso8859-7", L"iso8859-8", L"iso8859-9", L"dos437",    L"dos850",    L"dos852",
    L"dos855",    L"dos857",    L"dos860",    L"dos861",    L"dos863",    L"dos864",    L"dos865",
    L"dos869",    L"dos932",    L"mac-roman", L"big5",      L"ksc5601",   L"johab",     L"dos866",
    L"ansi_1250", L"ansi_1251", L"ansi_1252", L"gb2312",    L"ansi_1253", L"ansi_1254", L"ansi_1255",
    L"ansi_1256", L"ansi_1257", L"ansi_874",  L"ansi_932",  L"ansi_936",  L"ansi_949",  L"ansi_950",
    L"ansi_1361", L"ansi_1200", L"ansi_1258", L"cnt"};

ZaString getCodePageStr(int id) {
  // The unsigned cast covers both ends in one test: -1 becomes a huge number and fails as 46 does.
  if (unsigned(id) > 45) throw ZaError(eInvalidInput);
  return ZaString(CodePageStr[id]);
}

ZaCodePageId GetCPageIdByName(const ZaString& name) {
  ZaString lower = name;
  lower.makeLower();
  for (int id = 45; id >= 0; --id) {
    if (lower == CodePageStr[id]) return ZaCodePageId(id);
  }
  return CP_UNDEFINED;
}

bool IsMultiByteCodePage(ZaCodePageId id) { return reMapCodepage(id) != L'0'; }
bool isAsianCodepage(ZaCodePageId id) { return IsMultiByteCodePage(id); }

// Gives the double-byte code pages the digits '1' to '5' and the others '0'. The DOS and ANSI
// variants share a digit, so mapCodepage() brings CP_BIG5 back as CP_ANSI_950.
std::uint16_t reMapCodepage(ZaCodePageId id) {
  switch (id) {
    case CP_DOS932: case CP_ANSI_932: return '1';
    case CP_BIG5: case CP_ANSI_950: return '2';
    case CP_KSC5601: case CP_ANSI_949: return '3';
    case CP_JOHAB: case CP_ANSI_1361: return '4';
    case CP_GB2312: case CP_ANSI_936: return '5';
    default: return '0';
  }
}

ZaCodePageId mapCodepage(short digit) {
  switch (digit & 0xFF) {
    case '1': return CP_ANSI_932;
    case '2': return CP_ANSI_950;
    case '3': return CP_ANSI_949;
    case '4': return CP_ANSI_1361;
    case '5': return CP_ANSI_936;
    default: return CP_UNDEFINED;
  }
}

ZaString zadbConvertTextToCodePage(const ZaString& text, ZaCodePageId, ZaCodePageId) { return text; }

namespace {
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

ZaAnsiTextIterator::ZaAnsiTextIterator(const ZaAnsiString& text, ZaCodePageId codePage) { init(text, codePage); }

// Stores pointers into `text` and no copy of it, so the string must outlive the iterator and stay
// unchanged while it is in use.
void ZaAnsiTextIterator::init(const ZaAnsiString& text, ZaCodePageId codePage) {
  m_codePage = codePage;
  m_multiByte = IsMultiByteCodePage(codePage);
  m_curChar = 0;
  m_length = text.getLength();
  m_start = m_pos = m_charStart = text.c_str();
  m_end = m_start + m_length;
}

int ZaAnsiTextIterator::nextChar() {
  m_charStart = m_pos;
  if (m_pos >= m_end) return m_curChar = 0;
  const unsigned char lead = static_cast<unsigned char>(*m_pos++);
  // Sign extension makes bytes from 0x80 up negative: 0x83 is held as -125. With the trail byte
  // 0x41 added below, the result has the bits 0xFFFF8341.
  m_curChar = static_cast<signed char>(lead);
  // The string's terminating zero stops a lead byte at the end.
  if (m_multiByte && *m_pos != 0 && ZaCharMapper::isLeadByte(lead, m_codePage)) {
    m_curChar = int(unsigned(m_curChar) << 8) | static_cast<unsigned char>(*m_pos++);
  }
  return m_curChar;
}

// Continues from the value already in m_curChar, so a fresh number needs 0 there first. From 0,
// "41" in hex gives 4 * 16 + 1 = 65. The first character that is no digit of the base stops the
// run and stays unread.
int ZaAnsiTextIterator::appendDigits(int count, bool hex) {
  const int base = hex ? 16 : 10;
  for (int i = 0; i < count && m_pos < m_end; ++i) {
    const int v = digitValue(*m_pos);
    if (v < 0 || v >= base) break;
    m_curChar = m_curChar * base + v;
    ++m_pos;
  }
  return m_curChar;
}

// Unlike appendDigits(), it consumes a character that is no digit and counts it as 0: from 0, "4G"
// in hex gives 64.
int ZaAnsiTextIterator::appendDigitsNoCheck(int count, bool hex) {
  const int base = hex ? 16 : 10;
  for (int i = 0; i < count && m_pos < m_end; ++i) m_curChar = m_curChar * base + std::max(digitValue(*m_pos++), 0);
  return m_curChar;
}

// Returns 0 when nothing is left, 1 for the last piece and 3 when more follows.
int ZaAnsiTextIterator::breakSafely(int maxLen, ZaAnsiString& piece) {
  const char* pieceStart = m_charStart;
  int c = nextChar();
  piece = ZaAnsiString();
  if (*m_pos == 0) {
    piece = ZaAnsiString(pieceStart, int(m_pos - pieceStart));
    // The character read belongs to this piece; the next one starts after it.
    m_charStart = m_pos;
    return m_pos == pieceStart ? 0 : 1;
  }
  while (c != 0 && m_pos - pieceStart < maxLen) c = nextChar();
  // The character read last is left out and opens the next piece, since m_charStart points at it.
  // "abcdef" with maxLen 3 yields "ab", "cd" and then "ef".
  piece = ZaAnsiString(pieceStart, int(m_charStart - pieceStart));
  return c == 0 ? 1 : 3;
}

bool ZaAnsiTextIterator::ZaAnsiTextIteratorNotRequired(const ZaAnsiString& text, ZaCodePageId codePage) {
  return !IsMultiByteCodePage(codePage) && text.find('\\') < 0;
}
