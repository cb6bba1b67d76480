// Stream filters: the encoders a document registers by name and streams call
// while they are written ("FlateDecode", "ASCIIHexDecode"), and the
// decode-parameters dictionaries they take.
#pragma once

#include "pdf/document/PdfDictionary.h"
#include "pdf/document/PdfObject.h"
#include "runtime/text/ZaAnsiString.h"

class ZaStreamBuf;

namespace KV_PDF {

/// Decode parameters of one filter. Keys beginning with "Tmp" steer the
/// encoder, which removes them ("TmpAlreadyEncoded" true: data already encoded).
class PDFDecodeParametersDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFDecodeParametersDictionary)
  PDF_DECLARE_CREATE(PDFDecodeParametersDictionary)
};

/// Decode parameters of the Flate filter (it writes none itself).
class PDFFlateDecodeParameters : public PDFDecodeParametersDictionary {
  PDF_DECLARE_TYPE(PDFDecodeParametersDictionary, kPDFFlateDecodeParameters)
  PDF_DECLARE_CREATE(PDFFlateDecodeParameters)
};

/// One filter: rewrites a whole byte stream into its encoded or decoded form.
/// The base encodes and decodes nothing and returns false.
class PDFStreamFilter : public PDFBaseObject {
  PDF_DECLARE_TYPE(PDFBaseObject, kPDFStreamFilter)
 public:
  virtual ZaAnsiString getName() const { return ZaAnsiString(); }
  /// True when the stream now holds decoded data; false (stream as it was
  /// unless stated) when it cannot be decoded.
  virtual bool DecodeStream(PDFIStream*, const PDFSmartPtr<PDFDecodeParametersDictionary>&) { return false; }
  /// True when the stream now holds encoded data (or already did).
  virtual bool EncodeStream(PDFIStream*, const PDFSmartPtr<PDFDecodeParametersDictionary>&) { return false; }
};

/// Hexadecimal text: upper-case digit pairs, no white space, ended by '>'.
///
/// Example: the bytes 00 AB FF encode to "00ABFF>".
class PDFASCIIHexDecodeFilter : public PDFStreamFilter {
  PDF_DECLARE_TYPE(PDFStreamFilter, kPDFASCIIHexDecodeFilter)
 public:
  static PDFSmartPtr<PDFASCIIHexDecodeFilter> createObject();
  ZaAnsiString getName() const override { return ZaAnsiString("ASCIIHexDecode"); }
  /// Odd digit counts throw ZaError_InvalidIndex.
  bool DecodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>& params) override;
  bool EncodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>& params) override;
};

/// zlib deflate at level 1, plain zlib data without predictor. Without
/// memory for its buffers it compresses through the document's scratch
/// buffer (`m_TmpStream`); with neither it throws ZaError(eOutOfMemory).
class PDFFlateDecodeFilter : public PDFStreamFilter {
  PDF_DECLARE_TYPE(PDFStreamFilter, kPDFFlateDecodeFilter)
 public:
  static PDFSmartPtr<PDFFlateDecodeFilter> createObject();
  ZaAnsiString getName() const override { return ZaAnsiString("FlateDecode"); }
  /// False, stream unchanged, for data that do not inflate from the start.
  bool DecodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>& params) override;
  /// False on a zlib failure (the stream is then empty).
  bool EncodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>& params) override;

  /// The low-memory path of `EncodeStream`: the data are parked in the
  /// scratch buffer and compressed from there piece by piece. Throws
  /// ZaError(eOutOfMemory) without a scratch buffer.
  bool encodeInScratch(PDFIStream* stream, std::uint32_t length);

  /// The scratch buffer, not owned.
  ZaStreamBuf* m_TmpStream = nullptr;
  /// The zlib compression level, 0 to 9.
  int m_Level = 1;
};

/// JPEG data: the image maker compresses the pixels itself, so encoding
/// leaves the stream as it is; decoding is not offered.
class PDFDCTDecodeFilter : public PDFStreamFilter {
  PDF_DECLARE_TYPE(PDFStreamFilter, kPDFDCTDecodeFilter)
 public:
  static PDFSmartPtr<PDFDCTDecodeFilter> createObject();
  ZaAnsiString getName() const override { return ZaAnsiString("DCTDecode"); }
  bool EncodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>&) override {
    return stream != nullptr;
  }
};

/// The "TmpAlreadyEncoded" rule: true (and the entry removed) when the
/// parameters say the data are encoded already; PdfException 6 when the entry
/// is present but cannot be read.
bool pdfAlreadyEncoded(const PDFSmartPtr<PDFDecodeParametersDictionary>& params);

}  // namespace KV_PDF
