// Simple TrueType fonts, font descriptors with their flags word, and the
// stream that carries an embedded font program ("FontFile2").
#pragma once

#include <cstdint>

#include "pdf/fonts/PdfFont.h"
#include "pdf/document/PdfStream.h"
#include "runtime/text/ZaString.h"

namespace KV_PDF {

/// A simple font selected with one-byte codes; never cut down.
class PDFTrueTypeFont : public PDFFont {
  PDF_DECLARE_TYPE(PDFFont, kPDFTrueTypeFont)
  PDF_DECLARE_CREATE(PDFTrueTypeFont)
 public:
  /// "Type" /Font, "Subtype" /TrueType, "Name" and "BaseFont" empty names.
  void InitObject() override;
  /// Nothing changes; true.
  bool truncateFont(std::uint16_t, std::uint16_t) override { return true; }
  /// Nothing changes; true.
  bool truncateFont(std::uint16_t, std::uint16_t, const ZaUInt16Array&, bool) override { return true; }
};

/// Bits of a font descriptor's "Flags" word, numbered from 1.
enum PDFFontDescriptorEnum {
  kFixedPitch = 1,
  kSerif = 2,
  kSymbolic = 3,
  kScript = 4,
  kNonsymbolic = 6,
  kItalic = 7,
  kAllCap = 17,
  kSmallCap = 18,
  kForceBold = 19
};

/// A font descriptor: "Type" /FontDescriptor; its user adds the metrics.
class PDFFontDescriptor : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFFontDescriptor)
  PDF_DECLARE_CREATE(PDFFontDescriptor)
 public:
  void InitObject() override;
};

/// The "Flags" integer of a font descriptor.
class PDFFontDescriptorFlags : public PDFInteger {
  PDF_DECLARE_TYPE(PDFInteger, kPDFFontDescriptorFlags)
  PDF_DECLARE_CREATE(PDFFontDescriptorFlags)
 public:
  /// Sets or clears bit `bit` (from 1; taken modulo 32).
  virtual void setBit(std::uint32_t bit, bool on);
  virtual bool getBit(std::uint32_t bit) const;
};

/// The dictionary of an embedded font stream.
class PDFEmbeddedFontStreamDictionary : public PDFStreamDictionary {
  PDF_DECLARE_TYPE(PDFStreamDictionary, kPDFEmbeddedFontStreamDictionary)
  PDF_DECLARE_CREATE(PDFEmbeddedFontStreamDictionary)
};

/// An embedded TrueType program. "Length1" carries the program's own length.
class PDFFontFileStream : public PDFStream {
  PDF_DECLARE_TYPE(PDFStream, kPDFFontFileStream)
  PDF_DECLARE_CREATE(PDFFontFileStream)
 public:
  /// An embedded-font dictionary and the document's filters.
  void InitObject() override;
  /// Writes "Length" and "Length1" (the program's unencoded length).
  std::uint32_t updateLength() override;
  /// Replaces the data by the bytes; null data or size 0 does nothing.
  virtual void putData(const std::uint8_t* data, std::uint32_t size);
  /// Copies the data into the buffer; nothing when it is null or too small.
  virtual void getData(std::uint8_t* buffer, std::uint32_t size);
  void setFontFileName(const ZaString& path) { m_FontFileName = path; }
  ZaString getFontFileName() const { return m_FontFileName; }

 private:
  ZaString m_FontFileName;
  std::uint32_t m_ProgramLength = 0;
};

}  // namespace KV_PDF
