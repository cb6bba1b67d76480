// The scalar values of a PDF file (booleans, integers, reals, names, byte and
// text strings, null) and the PDF version every export receives.
#pragma once

#include <cstdint>

#include "pdf/document/PdfObject.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaString.h"
#include "runtime/text/ZaTimeStamp.h"

namespace ZaPDF {
/// The PDF versions the writer knows; 0 is "none".
enum PDFFormatVersions : std::int32_t {
  kPDFNone = 0,
  kPDFv1_0 = 10,
  kPDFv1_1 = 11,
  kPDFv1_2 = 12,
  kPDFv1_3 = 13,
  kPDFv1_4 = 14,
  kPDFv1_5 = 15,
  kPDFv1_6 = 16,
  kPDFv1_7 = 17,
  kPDFv2_0 = 20
};
}  // namespace ZaPDF

namespace KV_PDF {

/// The version a file is written as: "1.0".."1.7", "2.0", else "Unknown".
class PDFVersion {
 public:
  PDFVersion() = default;
  PDFVersion(ZaPDF::PDFFormatVersions v) : m_Version(v) {}
  ZaPDF::PDFFormatVersions Version() const { return m_Version; }
  ZaString asString() const;
  /// Accepts "1.d" with d in 0..7 (later characters ignored); false and the
  /// value unchanged for anything else.
  bool FromString(const wchar_t* text);

 private:
  ZaPDF::PDFFormatVersions m_Version = ZaPDF::kPDFNone;
};

/// "true" or "false".
class PDFBoolean : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFBoolean)
  PDF_DECLARE_CREATE(PDFBoolean)
 public:
  static PDFSmartPtr<PDFBoolean> createObject(PDFDocument& doc, bool value, bool indirect);
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  bool value() const { return m_Value; }
  void setValue(bool v) { m_Value = v; }

 private:
  bool m_Value = false;
};

/// A 32-bit integer written by "%d"; not a kind of `PDFNumber`.
class PDFInteger : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFInteger)
  PDF_DECLARE_CREATE(PDFInteger)
 public:
  static PDFSmartPtr<PDFInteger> createObject(PDFDocument& doc, std::int32_t value, bool indirect);
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  std::int32_t value() const { return m_Value; }
  void setValue(std::int32_t v) { m_Value = v; }

 private:
  std::int32_t m_Value = 0;
};

/// A real written with six decimals (0.5 gives 0.500000).
class PDFNumber : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFNumber)
  PDF_DECLARE_CREATE(PDFNumber)
 public:
  static PDFSmartPtr<PDFNumber> createObject(PDFDocument& doc, double value, bool indirect);
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  double value() const { return m_Value; }
  void setValue(double v) { m_Value = v; }

 private:
  double m_Value = 0.0;
};

/// A byte text written as it is, up to its first zero byte.
class PDFBaseString : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFBaseString)
 public:
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  virtual const ZaAnsiString& str() const { return m_String; }

 protected:
  ZaAnsiString m_String;
};

/// A name: "/" and its text. Names are not escaped; builders pass regular
/// characters only.
class PDFName : public PDFBaseString {
  PDF_DECLARE_TYPE(PDFBaseString, kPDFName)
  PDF_DECLARE_CREATE(PDFName)
 public:
  static PDFSmartPtr<PDFName> createObject(PDFDocument& doc, const char* text, bool indirect);
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  PDFName& operator=(const ZaAnsiString& text);
  PDFName& operator=(const char* text);
  /// ASCII characters as they are, any other as "\U+" and four upper-case
  /// hexadecimal digits of its low 16 bits.
  void setAsUnicodeString(const ZaString& text);
};

/// A direct name that belongs to no document yet.
PDFSmartPtr<PDFName> pdfDetachedName(const char* text);

/// "(" the bytes ")", unescaped: users pass balanced, backslash-free text.
class PDFLiteralString : public PDFBaseString {
  PDF_DECLARE_TYPE(PDFBaseString, kPDFLiteralString)
  PDF_DECLARE_CREATE(PDFLiteralString)
 public:
  static PDFSmartPtr<PDFLiteralString> createObject(PDFDocument& doc, const char* text, bool indirect);
  bool Export(PDFIStream* out, const PDFVersion& version) override;
};

/// Writes string bytes with literal-string escapes and wide text as UTF-16
/// code units, big-endian with the FE FF marker or little-endian without.
class PDFUnicodeTextHelper {
 public:
  static const std::uint8_t UnicodeMarker[2];
  bool m_UnicodeMarker = true;
  bool m_EscapeChars = false;

  void putFixedChar(PDFIStream* out, std::uint8_t byte) const;
  void putUnicodeMarker(PDFIStream* out) const;
  void addUnicodeString(PDFIStream* out, const wchar_t* text, std::uint32_t count) const;
  void addUnicodeString(PDFIStream* out, const ZaString& text) const;

 private:
  void putCodeUnit(PDFIStream* out, std::uint16_t unit) const;
};

/// A text string: wide text (always a literal string, UTF-16) or byte text
/// (literal "( )" or hexadecimal "< >").
///
/// Example: wide text "A(" with escaping on writes ( FE FF 00 41 00 \( ).
class PDFTextString : public PDFObject, public PDFUnicodeTextHelper {
  PDF_DECLARE_TYPE(PDFObject, kPDFTextString)
  PDF_DECLARE_CREATE(PDFTextString)
 public:
  static PDFSmartPtr<PDFTextString> createObject(PDFDocument& doc, const ZaString& text, bool indirect);
  static PDFSmartPtr<PDFTextString> createObject(PDFDocument& doc, const ZaAnsiString& text, bool indirect);
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  PDFTextString& set(const ZaString& text);
  PDFTextString& set(const ZaAnsiString& text);
  void clear();
  static bool isAscii(const wchar_t* text);
  /// The text as wide text: the wide form, else the byte form widened.
  ZaString wideText() const;

  bool m_Literal = true;

 private:
  ZaString m_Wide;
  ZaAnsiString m_Bytes;
};

/// A date: "(D:YYYYMMDDHHmmSS" and the offset from universal time ("Z",
/// "+05'30'" or nothing when unknown) ")".
class PDFDate : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFDate)
  PDF_DECLARE_CREATE(PDFDate)
 public:
  static constexpr std::int8_t kUnknownOffset = 100;
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  /// Stores the time; an invalid offset pair is stored as unknown. True.
  virtual bool set(const ZaTimeStamp& time, std::int8_t hourOffset, std::int8_t minuteOffset);
  virtual void get(ZaTimeStamp& time, std::int8_t& hourOffset, std::int8_t& minuteOffset) const;
  virtual bool isOffset2LocalDateValid() const { return isOffsetValid(m_HourOffset, m_MinuteOffset); }
  virtual void setOffset2Unknown();
  virtual ZaAnsiString toString(bool withOffset) const;
  /// Hours in -23..23, minutes in -59..59, not of opposite signs.
  static bool isOffsetValid(int hourOffset, int minuteOffset);

 private:
  ZaTimeStamp m_Time;
  std::int8_t m_HourOffset = kUnknownOffset;
  std::int8_t m_MinuteOffset = kUnknownOffset;
};

/// The PDF null: "null".
class PDFNullObject : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFNullObject)
  PDF_DECLARE_CREATE(PDFNullObject)
 public:
  bool Export(PDFIStream* out, const PDFVersion& version) override;
};

}  // namespace KV_PDF
