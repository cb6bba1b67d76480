// PDF stream objects: a stream dictionary with its filter list and a byte
// stream of unencoded data, encoded through the document's filters while the
// object is written; and the stream dictionary family.
#pragma once

#include <cstdint>

#include "pdf/document/PdfDictionary.h"
#include "pdf/document/PdfIStream.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "pdf/document/PdfStreamFilter.h"

namespace KV_PDF {

/// A stream dictionary: "Length" 0 until the stream is written.
class PDFStreamDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFStreamDictionary)
  PDF_DECLARE_CREATE(PDFStreamDictionary)
 public:
  void InitObject() override { AddInt32("Length", 0); }
};

/// Base of XObject dictionaries: "Type" /XObject from construction on.
class PDFXObjectDictionary : public PDFStreamDictionary {
  PDF_DECLARE_TYPE(PDFStreamDictionary, kPDFXObjectDictionary)
 public:
  PDFXObjectDictionary();
};

/// A form XObject's dictionary: "Type" /XObject, "Length" 0, "Subtype" /Form.
class PDFXObjectFormDictionary : public PDFXObjectDictionary {
  PDF_DECLARE_TYPE(PDFXObjectDictionary, kPDFXObjectFormDictionary)
  PDF_DECLARE_CREATE(PDFXObjectFormDictionary)
 public:
  void InitObject() override;
  /// "Resources", made on first use.
  PDFSmartPtr<PDFResourceDictionary> getResources();
};

/// Base of shading dictionaries: "ShadingType" 1; "Length" comes at export.
class PDFShadingDictionary : public PDFStreamDictionary {
  PDF_DECLARE_TYPE(PDFStreamDictionary, kPDFShadingDictionary)
 public:
  void InitObject() override { AddInt32("ShadingType", 1); }
};

/// A stream object. "Filter" lists filters in decoding order, so the newest
/// `AddFilter` is applied last when encoding; "DecodeParms" runs parallel.
///
/// Example: data "BT ET" with no filter write as
/// "<<\r\n/Length 5\r\n>>\r\nstream\r\nBT ET\r\nendstream".
class PDFStream : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFStream)
  PDF_DECLARE_CREATE(PDFStream)
 public:
  ~PDFStream() override;
  /// A direct stream dictionary ("Length" 0) and an empty memory stream.
  void InitObject() override;
  /// False (nothing written) for a null output, an unregistered filter or a
  /// missing dictionary or data; an encoder failure throws
  /// ZaError(eSecErrorEncryptingData).
  bool Export(PDFIStream* out, const PDFVersion& version) override;

  /// Sets "Length" to the data's size and returns it; ZaError(eOutOfRange)
  /// for data beyond 2^31 - 1 bytes, the most a "Length" integer holds.
  virtual std::uint32_t updateLength();
  virtual bool ExportDictionary(PDFIStream* out, const PDFVersion& version);
  virtual bool ExportStreamData(PDFIStream* out, const PDFVersion& version);
  virtual std::uint32_t getLength() { return updateLength(); }
  /// Puts the filter first in "Filter" (and its parameters, or a null when
  /// "DecodeParms" exists, first there); true.
  virtual bool AddFilter(const ZaAnsiString& name, const PDFSmartPtr<PDFDecodeParametersDictionary>& params);
  /// Removes nothing; false.
  virtual bool RemoveFilter(const ZaAnsiString&) { return false; }
  virtual std::uint32_t getNumberOfFilters() const;
  virtual bool getFilterAt(std::uint32_t index, ZaAnsiString& name) const;
  virtual bool getDecodeParamsAt(std::uint32_t index, PDFSmartPtr<PDFDecodeParametersDictionary>& params) const;

  bool CheckFilters() const;
  bool EncodeStream();
  bool DecodeStream();
  void clearDecodeParamsIfEmpty();

  void setDictionary(const PDFSmartPtr<PDFStreamDictionary>& dict) { m_Dictionary = dict; }
  PDFSmartPtr<PDFStreamDictionary> getDictionary() const { return m_Dictionary; }
  void setStreamData(const PDFSmartPtr<PDFIStream>& data) { m_StreamData = data; }
  PDFSmartPtr<PDFIStream> getStreamData() const { return m_StreamData; }

 private:
  PDFSmartPtr<PDFObject> entry(const char* key) const;
  PDFSmartPtr<PDFStreamFilter> filterAt(std::uint32_t index, PDFSmartPtr<PDFDecodeParametersDictionary>& params) const;
  PDFSmartPtr<PDFStreamDictionary> m_Dictionary;
  PDFSmartPtr<PDFIStream> m_StreamData;
};

}  // namespace KV_PDF
