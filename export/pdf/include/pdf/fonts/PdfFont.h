// Font dictionaries of the object model: the base of every font kind and the
// Type 3 family (glyph procedures, their dictionary, matrix, widths and
// encoding), used for text in shape fonts.
#pragma once

#include <cstdint>

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDictionary.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaBasicArrays.h"

namespace KV_PDF {

/// Base of every font dictionary: "Type" /Font and three flags the text
/// output reads (pseudo bold, pseudo italic, non-Unicode table).
class PDFFont : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFFont)
 public:
  /// Adds "Type" /Font and clears the three flags.
  void InitObject() override;
  /// Cuts the font down to the codes first..last; here nothing, false.
  virtual bool truncateFont(std::uint16_t first, std::uint16_t last);
  /// Cuts the font down to the used codes; here nothing, false.
  virtual bool truncateFont(std::uint16_t first, std::uint16_t last, const ZaUInt16Array& usedChars, bool flag);
  virtual void setPseudoBold(bool on) { m_PseudoBold = on; }
  virtual void setPseudoItalic(bool on) { m_PseudoItalic = on; }
  virtual bool isPseudoBold() const { return m_PseudoBold; }
  virtual bool isPseudoItalic() const { return m_PseudoItalic; }
  virtual void setNonUnicodeTable(bool on) { m_NonUnicodeTable = on; }
  virtual bool isNonUnicodeTable() const { return m_NonUnicodeTable; }

 private:
  bool m_PseudoBold = false;
  bool m_PseudoItalic = false;
  bool m_NonUnicodeTable = false;
};

/// A Type 3 font: glyphs are content-stream procedures. Holds the stroke
/// width its glyph procedures set and the scale applied to the text matrix.
class PDFType3Font : public PDFFont {
  PDF_DECLARE_TYPE(PDFFont, kPDFType3Font)
  PDF_DECLARE_CREATE(PDFType3Font)
 public:
  /// "Type", "Subtype" /Type3, "FontBBox" [0 0 0 0], "FontMatrix" [0.001 0 0 0.001 0 0].
  void InitObject() override;
  void setLineWeigth(double weight) { m_LineWeight = weight; }
  double getLineWeigth() const { return m_LineWeight; }
  void setScale(double scale) { m_Scale = scale; }
  double getScale() const { return m_Scale; }

 private:
  double m_LineWeight = 0.0;
  double m_Scale = 1.0;
};

/// The two glyph operators of a Type 3 glyph procedure.
class PDFIContentCommands4Type3 {
 public:
  virtual ~PDFIContentCommands4Type3() = default;
  /// The glyph's advance; the glyph may set its own colours.
  virtual void d0(double wx, double wy) = 0;
  /// The advance and bounding box; the glyph draws in the current colour.
  virtual void d1(double wx, double wy, double llx, double lly, double urx, double ury) = 0;
};

/// One glyph procedure. Moves and lines are always written as real numbers,
/// whatever coordinate mode the caller asks for.
class PDFContentStream4Type3 : public PDFContentStream, public PDFIContentCommands4Type3 {
  PDF_DECLARE_TYPE(PDFContentStream, kPDFContentStream4Type3)
  PDF_DECLARE_CREATE(PDFContentStream4Type3)
 public:
  void d0(double wx, double wy) override;
  void d1(double wx, double wy, double llx, double lly, double urx, double ury) override;
  /// Flushes the pending state, then "x y m".
  void m(double x, double y, CoordinatesProcessing mode) override;
  /// "x y l", no flush.
  void l(double x, double y, CoordinatesProcessing mode) override;
  using PDFContentStream::l;
  using PDFContentStream::m;

 private:
  void numbers(std::initializer_list<double> values, const char* op);
};

/// The "CharProcs" dictionary: glyph procedures filed under "U" + hex code.
class PDFCharProcDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFCharProcDictionary)
  PDF_DECLARE_CREATE(PDFCharProcDictionary)
 public:
  /// Files `proc` under `getUnicodeName(code)` (replacing one there); the name.
  virtual ZaAnsiString addChar(std::uint16_t code, const PDFSmartPtr<PDFObject>& proc);
  /// "U" and at least four upper-case hex digits: 0x41 gives "U0041".
  static ZaAnsiString getUnicodeName(std::uint16_t code);
};

/// The font matrix [a b c d e f], six numbers.
class PDFFontMatrix : public PDFArray {
  PDF_DECLARE_TYPE(PDFArray, kPDFFontMatrix)
  PDF_DECLARE_CREATE(PDFFontMatrix)
 public:
  /// Six direct numbers 0.001 0 0 0.001 0 0.
  void InitObject() override;
  /// Throws ZaError_InvalidIndex when fewer than six elements are held.
  void set(double a, double b, double c, double d, double e, double f);
  /// Throws ZaError_InvalidIndex when fewer than six elements are held.
  void get(double& a, double& b, double& c, double& d, double& e, double& f) const;
};

/// The "Widths" array of a simple font: one number per code from "FirstChar".
class PDFFontWidthsArray : public PDFArray {
  PDF_DECLARE_TYPE(PDFArray, kPDFFontWidthsArray)
  PDF_DECLARE_CREATE(PDFFontWidthsArray)
 public:
  /// Replaces the content by `count` real widths; null or 0 changes nothing.
  virtual void FillWidthsArray(const double* widths, std::uint32_t count);
  /// Replaces the content by `count` integer widths; null or 0 changes nothing.
  virtual void FillWidthsArray(const std::int32_t* widths, std::uint32_t count);
};

/// An encoding dictionary: "Type" /Encoding; its user adds "Differences".
class PDFEncodingDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFEncodingDictionary)
  PDF_DECLARE_CREATE(PDFEncodingDictionary)
 public:
  void InitObject() override;
};

/// The "Differences" array: a code before every glyph name, never runs.
class PDFDifferencesArray : public PDFArray {
  PDF_DECLARE_TYPE(PDFArray, kPDFDifferencesArray)
  PDF_DECLARE_CREATE(PDFDifferencesArray)
 public:
  /// Appends the integer code, then the name; true.
  virtual bool add(std::int32_t code, const char* glyphName);
};

}  // namespace KV_PDF
