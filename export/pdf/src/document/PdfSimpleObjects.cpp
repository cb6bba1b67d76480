/*
 * Implements the basic PDF values: numbers, names, strings, dates, booleans and null, each with an
 * Export that writes its own syntax to the output stream. The createObject overloads make an
 * object in a document and then set its value. Text strings get their byte-level writing from
 * PDFUnicodeTextHelper, whose two flags decide on escaping and on the byte order mark.
 */
#include "pdf/document/PdfSimpleObjects.h"

#include <cstdio>

#include "pdf/document/PdfIStream.h"

namespace KV_PDF {

ZaString PDFVersion::asString() const {
  switch (m_Version) {
    case ZaPDF::kPDFv1_0: return ZaString(L"1.0");
    case ZaPDF::kPDFv1_1: return ZaString(L"1.1");
    case ZaPDF::kPDFv1_2: return ZaString(L"1.2");
    case ZaPDF::kPDFv1_3: return ZaString(L"1.3");
    case ZaPDF::kPDFv1_4: return ZaString(L"1.4");
    case ZaPDF::kPDFv1_5: return ZaString(L"1.5");
    case ZaPDF::kPDFv1_6: return ZaString(L"1.6");
    case ZaPDF::kPDFv1_7: return ZaString(L"1.7");
    case ZaPDF::kPDFv2_0: return ZaString(L"2.0");
    default: return ZaString(L"Unknown");
  }
}

// Accepts "1.0" to "1.7" and ignores what follows the third character; other text returns false
// and leaves m_Version alone. The digit is added to 10, so "1.4" gives 14, which relies on the
// enum's values for 1.x being 10 + x. The checks run left to right, so a short string is not read
// past its end.
bool PDFVersion::FromString(const wchar_t* text) {
  if (text == nullptr || text[0] != L'1' || text[1] != L'.' || text[2] < L'0' || text[2] > L'7') return false;
  m_Version = static_cast<ZaPDF::PDFFormatVersions>(10 + (text[2] - L'0'));
  return true;
}

PDFSmartPtr<PDFBoolean> PDFBoolean::createObject(PDFDocument& doc, bool value, bool indirect) {
  PDFSmartPtr<PDFBoolean> p = createObject(doc, indirect);
  p->m_Value = value;
  return p;
}

bool PDFBoolean::Export(PDFIStream* out, const PDFVersion&) {
  out->putBool(m_Value);
  return true;
}

PDFSmartPtr<PDFInteger> PDFInteger::createObject(PDFDocument& doc, std::int32_t value, bool indirect) {
  PDFSmartPtr<PDFInteger> p = createObject(doc, indirect);
  p->m_Value = value;
  return p;
}

bool PDFInteger::Export(PDFIStream* out, const PDFVersion&) {
  out->putInt32(m_Value);
  return true;
}

PDFSmartPtr<PDFNumber> PDFNumber::createObject(PDFDocument& doc, double value, bool indirect) {
  PDFSmartPtr<PDFNumber> p = createObject(doc, indirect);
  p->m_Value = value;
  return p;
}

bool PDFNumber::Export(PDFIStream* out, const PDFVersion&) {
  out->putDouble(m_Value);
  return true;
}

// Writes the stored text as it is; delimiters and escapes are up to the derived classes.
bool PDFBaseString::Export(PDFIStream* out, const PDFVersion&) {
  out->putString(m_String.c_str());
  return true;
}

PDFSmartPtr<PDFName> PDFName::createObject(PDFDocument& doc, const char* text, bool indirect) {
  PDFSmartPtr<PDFName> p = createObject(doc, indirect);
  p->m_String = text;
  return p;
}

// Only the slash is added, so the stored text must already be valid in a PDF name.
bool PDFName::Export(PDFIStream* out, const PDFVersion& version) {
  out->putByte('/');
  return PDFBaseString::Export(out, version);
}

// Makes a name without a document, which createObject would require; the smart pointer takes over
// the new object.
PDFSmartPtr<PDFName> pdfDetachedName(const char* text) {
  PDFSmartPtr<PDFName> name(new PDFDirectLinkedObj<PDFName>());
  *name = text;
  return name;
}

PDFName& PDFName::operator=(const ZaAnsiString& text) {
  m_String = text;
  return *this;
}

PDFName& PDFName::operator=(const char* text) {
  m_String = text;
  return *this;
}

// Keeps ASCII as it is and spells other units as an escape, so "A" followed by U+00E9 becomes
// A\U+00E9.
void PDFName::setAsUnicodeString(const ZaString& text) {
  ZaAnsiString result;
  for (int i = 0; i < text.getLength(); ++i) {
    auto unit = static_cast<std::uint16_t>(text.getAt(i) & 0xFFFF);
    if (unit <= 0x7F) {
      result += static_cast<char>(unit);
    } else {
      // Just large enough: backslash, U, plus, four hex digits and the final zero. Masking the
      // unit to 16 bits keeps it to four digits.
      char esc[8];
      std::snprintf(esc, sizeof(esc), "\\U+%04X", unit);
      result += esc;
    }
  }
  m_String = result;
}

PDFSmartPtr<PDFLiteralString> PDFLiteralString::createObject(PDFDocument& doc, const char* text, bool indirect) {
  PDFSmartPtr<PDFLiteralString> p = createObject(doc, indirect);
  p->m_String = text;
  return p;
}

// The text between the parentheses is not escaped here, so it must already be in escaped form.
bool PDFLiteralString::Export(PDFIStream* out, const PDFVersion& version) {
  out->putByte('(');
  PDFBaseString::Export(out, version);
  out->putByte(')');
  return true;
}

// --- Unicode text helper -----------------------------------------------------

const std::uint8_t PDFUnicodeTextHelper::UnicodeMarker[2] = {0xFE, 0xFF};

// Control characters with a short escape are replaced by it, while a parenthesis or backslash gets
// a backslash in front and is then written below as usual. This also matters for the halves of
// UTF-16 units: U+0128 has the low byte 0x28, an opening parenthesis, and goes out as 01 5C 28.
void PDFUnicodeTextHelper::putFixedChar(PDFIStream* out, std::uint8_t byte) const {
  if (m_EscapeChars) {
    const char* letter = nullptr;
    switch (byte) {
      case 0x08: letter = "\\b"; break;
      case 0x09: letter = "\\t"; break;
      case 0x0A: letter = "\\n"; break;
      case 0x0C: letter = "\\f"; break;
      case 0x0D: letter = "\\r"; break;
      case '(': case ')': case '\\': out->putByte('\\'); break;
      default: break;
    }
    if (letter) return out->putString(letter);
  }
  out->putByte(byte);
}

void PDFUnicodeTextHelper::putUnicodeMarker(PDFIStream* out) const {
  if (m_UnicodeMarker) out->putBytes(UnicodeMarker, 2);
}

// The marker FE FF announces high byte first, so the byte order depends on the same flag. U+0416
// is written as 04 16 with the marker and as 16 04 without it.
void PDFUnicodeTextHelper::putCodeUnit(PDFIStream* out, std::uint16_t unit) const {
  auto hi = static_cast<std::uint8_t>(unit >> 8);
  auto lo = static_cast<std::uint8_t>(unit & 0xFF);
  putFixedChar(out, m_UnicodeMarker ? hi : lo);
  putFixedChar(out, m_UnicodeMarker ? lo : hi);
}

void PDFUnicodeTextHelper::addUnicodeString(PDFIStream* out, const wchar_t* text, std::uint32_t count) const {
  if (text == nullptr || count == 0) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto ch = static_cast<std::uint32_t>(text[i]);
    // Characters beyond 16 bits are split into a surrogate pair when the marker is on: U+1F600
    // leaves 0xF600 after the subtraction and gives D83D DE00. Without the marker only the low 16
    // bits are written.
    if (m_UnicodeMarker && ch > 0xFFFF && ch <= 0x10FFFF) {
      ch -= 0x10000;
      putCodeUnit(out, static_cast<std::uint16_t>(0xD800 + (ch >> 10)));
      putCodeUnit(out, static_cast<std::uint16_t>(0xDC00 + (ch & 0x3FF)));
    } else {
      putCodeUnit(out, static_cast<std::uint16_t>(ch & 0xFFFF));
    }
  }
}

void PDFUnicodeTextHelper::addUnicodeString(PDFIStream* out, const ZaString& text) const {
  addUnicodeString(out, text.c_str(), static_cast<std::uint32_t>(text.getLength()));
}

// --- text string -------------------------------------------------------------

PDFSmartPtr<PDFTextString> PDFTextString::createObject(PDFDocument& doc, const ZaString& text, bool indirect) {
  PDFSmartPtr<PDFTextString> p = createObject(doc, indirect);
  p->set(text);
  return p;
}

PDFSmartPtr<PDFTextString> PDFTextString::createObject(PDFDocument& doc, const ZaAnsiString& text, bool indirect) {
  PDFSmartPtr<PDFTextString> p = createObject(doc, indirect);
  p->set(text);
  return p;
}

PDFTextString& PDFTextString::set(const ZaString& text) {
  m_Bytes.empty();
  m_Wide = text;
  return *this;
}

// The wide text has to be reset, because Export and wideText prefer it whenever it is not empty.
PDFTextString& PDFTextString::set(const ZaAnsiString& text) {
  m_Wide = ZaString();
  m_Bytes = text;
  return *this;
}

void PDFTextString::clear() {
  m_Wide = ZaString();
  m_Bytes.empty();
}

// A null or empty text counts as ASCII. The cast to unsigned keeps a negative wchar_t from passing
// as a small value.
bool PDFTextString::isAscii(const wchar_t* text) {
  for (; text && *text; ++text) {
    if (static_cast<std::uint32_t>(*text) > 127) return false;
  }
  return true;
}

ZaString PDFTextString::wideText() const {
  if (m_Wide.getLength() != 0) return m_Wide;
  ZaString wide;
  for (int i = 0; i < m_Bytes.getLength(); ++i) {
    // Each byte becomes the character of the same number. Going through uint8_t avoids sign
    // extension, so 0xE9 gives U+00E9 and not a huge value.
    wchar_t ch[2] = {static_cast<wchar_t>(static_cast<std::uint8_t>(m_Bytes.getAt(i))), 0};
    wide += ch;
  }
  return wide;
}

// Wide text always goes out in parentheses, whatever m_Literal says. Byte text uses the delimiters
// m_Literal selects, and between angle brackets the bytes are not converted, so they must already
// be hex digits.
bool PDFTextString::Export(PDFIStream* out, const PDFVersion&) {
  if (m_Wide.getLength() != 0) {
    out->putByte('(');
    putUnicodeMarker(out);
    addUnicodeString(out, m_Wide);
    out->putByte(')');
    return true;
  }
  out->putByte(m_Literal ? '(' : '<');
  if (m_EscapeChars) {
    for (int i = 0; i < m_Bytes.getLength(); ++i) putFixedChar(out, static_cast<std::uint8_t>(m_Bytes.getAt(i)));
  } else {
    out->putBytes(m_Bytes.c_str(), static_cast<std::uint32_t>(m_Bytes.getLength()));
  }
  out->putByte(m_Literal ? ')' : '>');
  return true;
}

// The time is stored in either case; an invalid offset does not fail the call but is recorded as
// unknown.
bool PDFDate::set(const ZaTimeStamp& time, std::int8_t hourOffset, std::int8_t minuteOffset) {
  m_Time = time;
  if (isOffsetValid(hourOffset, minuteOffset)) {
    m_HourOffset = hourOffset;
    m_MinuteOffset = minuteOffset;
  } else {
    setOffset2Unknown();
  }
  return true;
}

void PDFDate::get(ZaTimeStamp& time, std::int8_t& hourOffset, std::int8_t& minuteOffset) const {
  time = m_Time;
  hourOffset = m_HourOffset;
  minuteOffset = m_MinuteOffset;
}

void PDFDate::setOffset2Unknown() {
  m_HourOffset = kUnknownOffset;
  m_MinuteOffset = kUnknownOffset;
}

// The product check demands that both parts point the same way: -5 and -30 are fine, -5 and 30 are
// not. A zero goes with either sign.
bool PDFDate::isOffsetValid(int hourOffset, int minuteOffset) {
  return hourOffset >= -23 && hourOffset <= 23 && minuteOffset >= -59 && minuteOffset <= 59 &&
         hourOffset * minuteOffset >= 0;
}

ZaAnsiString PDFDate::toString(bool withOffset) const {
  char text[64];
  std::snprintf(text, sizeof(text), "D:%04.0f%02.0f%02.0f%02.0f%02.0f%02.0f", double(m_Time.year()),
                double(m_Time.month()), double(m_Time.day()), double(m_Time.hour()), double(m_Time.minute()),
                double(m_Time.second()));
  ZaAnsiString result(text);
  // An unknown offset yields the bare time with no zone suffix.
  if (!withOffset || !isOffset2LocalDateValid()) return result;
  if (m_HourOffset == 0 && m_MinuteOffset == 0) {
    result += "Z";
    return result;
  }
  // With zero hours the sign comes from the minutes, so 0 and 30 give +00'30', while -3 and -30
  // give -03'30'. Both being zero was handled above as "Z".
  char sign = m_HourOffset > 0 ? '+' : (m_MinuteOffset <= 0 ? '-' : '+');
  std::snprintf(text, sizeof(text), "%c%02.0f'%02.0f'", sign, double(m_HourOffset < 0 ? -m_HourOffset : m_HourOffset),
                double(m_MinuteOffset < 0 ? -m_MinuteOffset : m_MinuteOffset));
  result += text;
  return result;
}

// The date text contains no parentheses or backslashes, so it needs no escaping.
bool PDFDate::Export(PDFIStream* out, const PDFVersion&) {
  out->putByte('(');
  out->putString(toString(true).c_str());
  out->putByte(')');
  return true;
}

bool PDFNullObject::Export(PDFIStream* out, const PDFVersion&) {
  out->putString("null");
  return true;
}

}  // namespace KV_PDF
