// The RTF reader and parser: characters, groups, keywords with their
// parameters, and the hexadecimal and binary states.
#include "entities/text/ZaDbRtfConverter.h"

#include <algorithm>
#include <climits>

// ----- Reader -----

void ZaDbRtfReader::setRtfContents(const wchar_t* text) {
  m_text = text;
  m_pos = 0;
}

// With `second` given, a surrogate pair comes back from one call and m_pos moves by two: D83D DE00
// sets c to D83D and *second to DE00. A high unit followed by a backslash clears the flag and
// leaves the backslash for the next call.
bool ZaDbRtfReader::readNextChar(wchar_t& c, bool* isSurrogate, wchar_t* second) {
  if (!m_text || !m_text[m_pos]) return false;
  c = m_text[m_pos++];
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  if (isSurrogate) *isSurrogate = surrogate;
  // Only a high unit followed by a low one is a pair: taking any unit after
  // a stray surrogate would swallow a backslash or brace into the text.
  const wchar_t next = m_text[m_pos];
  if (second && c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) *second = next, ++m_pos;
  else if (isSurrogate && second) *isSurrogate = false;
  return true;
}

void ZaDbRtfReader::readStepBack() {
  if (m_pos > 0) --m_pos;
}

// ----- Parser -----

void ZaDbRtfParser::parseBegin() {
  m_depth = 0;
  m_state = kNormal;
  m_destination = kDestNormal;
  m_binaryCount = m_binaryLength = m_hexValue = m_hexDigits = 0;
}

void ZaDbRtfParser::parseEnd() { doParseEnd(); }

// The hook runs before the depth grows, and groupEnd calls its hook after the depth shrinks, so
// both see the depth of the enclosing group.
void ZaDbRtfParser::groupBegin() {
  doGroupBegin();
  ++m_depth;
  m_state = kNormal;
}

void ZaDbRtfParser::groupEnd() {
  --m_depth;
  doGroupEnd();
}

// kBinary takes its count from m_binaryLength, which parseKeyword fills before it hands out the
// tag; a length below 1 falls back to normal text. Clearing the hex fields keeps a half-read pair
// out of the next one.
void ZaDbRtfParser::resetParserState(ParserState state) {
  m_state = state;
  if (state == kBinary) m_binaryCount = m_binaryLength;
  if (state == kBinary && m_binaryCount < 1) m_state = kNormal;
  m_hexValue = m_hexDigits = 0;
}

void ZaDbRtfParser::parseChar(wchar_t c, bool, const wchar_t* second) {
  if (m_state == kBinary) {
    // Binary data ("\binN") is no text: its characters are counted off.
    if (--m_binaryCount < 1) m_state = kNormal;
    return;
  }
  if (m_destination != kDestSkip) doOutputChar(c, second);
}

int ZaDbRtfParser::parse(const wchar_t* text) {
  setRtfContents(text);
  parseBegin();
  doParseBegin();
  for (;;) {
    wchar_t c = 0, second = 0;
    bool surrogate = false;
    if (!readNextChar(c, &surrogate, &second)) break;
    // Tested ahead of parseOther, as braces and backslashes in binary data must not open groups or
    // keywords.
    if (m_state == kBinary) {
      parseChar(c, surrogate, surrogate ? &second : nullptr);
      continue;
    }
    const int r = parseOther(c, surrogate, surrogate ? &second : nullptr);
    if (r) return r;
  }
  parseEnd();
  return m_depth != 0 ? eOutOfRange : 0;
}

int ZaDbRtfParser::parseOther(wchar_t c, bool surrogate, const wchar_t* second) {
  if ((c >= 1 && c <= 8) || (c >= 10 && c <= 31)) return 0;
  if (c == 9 && m_destination != kDestNormal) return 0;
  if (c == L'\\') return parseKeyword();
  if (c == L'{') return groupBegin(), 0;
  if (c == L'}') return groupEnd(), 0;
  if (m_state == kNormal) return parseChar(c, surrogate, second), 0;
  if (m_state != kHex) return eInvalidIndex;
  const int digit = isDigit(c) ? c - L'0' : isLowerHex(c) ? c - L'a' + 10 : isUpperHex(c) ? c - L'A' + 10 : -1;
  if (digit < 0) return eInvalidIndex;
  // Two digits make one character: for e9 the value goes from 14 to 14 * 16 + 9 = 233 and is
  // passed on as that character code, with no code page applied here.
  m_hexValue = m_hexValue * 16 + digit;
  if (++m_hexDigits < 2) return 0;
  const wchar_t value = wchar_t(m_hexValue);
  m_hexValue = m_hexDigits = 0;
  m_state = kNormal;
  parseChar(value, false, nullptr);
  return 0;
}

int ZaDbRtfParser::parseKeyword() {
  m_binaryLength = 0;
  wchar_t c = 0;
  if (!readNextChar(c)) return eEndOfFile;
  // A control symbol such as \{ becomes a one-character tag here, so its brace opens no group.
  if (!isKwdAlpha(c)) {
    doOutputTag(ZaString(&c, 1), false, 0);
    return 0;
  }
  std::wstring keyword;
  bool more = true;
  while (more && isKwdAlpha(c)) keyword += c, more = readNextChar(c);
  bool negative = false, hasParameter = false;
  long long value = 0;
  if (more && c == L'-') {
    negative = true;
    if (!readNextChar(c)) return eEndOfFile;
  }
  while (more && isDigit(c)) {
    // A run of digits of any length saturates instead of overflowing.
    value = std::min<long long>(value * 10 + (c - L'0'), INT_MAX);
    hasParameter = true;
    more = readNextChar(c);
  }
  // One space after a keyword belongs to it and is dropped; another character goes back to be
  // parsed as text or syntax. At the end of the text nothing was read, so there is nothing to step
  // back over.
  if (more && c != L' ') readStepBack();
  const int parameter = int(negative ? -value : value);
  if (keyword == L"bin" && hasParameter && parameter > 0) m_binaryLength = parameter;
  doOutputTag(ZaString(keyword.c_str()), hasParameter, parameter);
  return 0;
}
