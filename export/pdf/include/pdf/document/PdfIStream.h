// The byte streams of the PDF object model: the output stream every object
// writes itself into, and the memory, temporary-file and scratch-window
// streams that hold stream data.
#pragma once

#include <cstdint>

#include "pdf/document/PdfObject.h"
#include "runtime/rx/RxObject.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/text/ZaString.h"

namespace KV_PDF {

/// A byte stream over a runtime `ZaStreamBuf`. Every operation needs a
/// buffer; buffer failures (`ZaError`) pass through unchanged.
///
/// Example: `putDouble(1.5)` writes "1.500000", `putEOL()` the bytes 0D 0A.
class PDFIStream : public PDFBaseObject {
  PDF_DECLARE_TYPE(PDFBaseObject, kPDFIStream)
 public:
  static PDFSmartPtr<PDFIStream> createObject();

  virtual void internalPutString(const char* text);
  virtual ZaSmartPtr<ZaStreamBuf> getStreamBuf();
  virtual std::uint8_t getByte();
  virtual void getBytes(void* buffer, std::uint32_t count);
  virtual void setStreamBuf(const ZaSmartPtr<ZaStreamBuf>& buf);
  virtual ZaString fileName();
  virtual bool isEof();
  virtual std::uint64_t tell();
  virtual std::uint64_t length();
  virtual void truncate();
  virtual void rewind();
  virtual std::uint64_t seek(std::int64_t offset, ZaDb::FilerSeekType origin);
  /// Copies bytes [begin, end) of this buffer to the end of `dest`'s position.
  virtual void copyDataTo(PDFIStream* dest, std::uint32_t begin, std::uint32_t end);
  virtual std::uint32_t getShareMode();
  virtual void putEOL();
  virtual void putBool(bool value);
  /// Fixed point with six decimals, "." whatever the locale.
  virtual void putDouble(double value);
  virtual void putInt32(std::int32_t value);
  virtual void putString(const char* text);
  virtual void putByte(std::uint8_t value);
  virtual void putBytes(const void* data, std::uint32_t count);
  /// Copies this stream's whole content into `dest`; true.
  virtual bool Export(PDFIStream* dest, const PDFVersion& version);

  /// Releases the buffer.
  void closeStream() { m_pStreamBuf = nullptr; }

 protected:
  ZaStreamBuf* buf() const;

 private:
  ZaSmartPtr<ZaStreamBuf> m_pStreamBuf;
};

/// The text `putDouble` writes for a value (six decimals, locale-free).
void pdfFormatDouble(char* buffer, std::size_t size, double value);

/// An in-memory stream in pages of 2048 bytes; every stream object starts
/// with one as its data.
class PDFMemoryStream : public PDFIStream {
  PDF_DECLARE_TYPE(PDFIStream, kPDFMemoryStream)
 public:
  PDFMemoryStream();
  static PDFSmartPtr<PDFMemoryStream> createObject();
};

/// A memory stream that moves its data to a temporary file (named by the
/// document) at the first write that would bring it to `m_MaxMemory` bytes,
/// and deletes that file when destroyed. A failed move keeps the data in
/// memory for good.
class PDFTempFileStream : public PDFMemoryStream {
  PDF_DECLARE_TYPE(PDFMemoryStream, kPDFTempFileStream)
 public:
  explicit PDFTempFileStream(PDFDocument* doc) : m_Document(doc) {}
  ~PDFTempFileStream() override;
  static PDFSmartPtr<PDFTempFileStream> createObject(PDFDocument& doc);

  static constexpr std::uint32_t m_MaxMemory = 4194304;
  bool readyToSwitch(std::uint64_t count);
  void switchToFileBuffer();
  void putByte(std::uint8_t value) override;
  void putBytes(const void* data, std::uint32_t count) override;
  const ZaString& tempPath() const { return m_TempPath; }

 private:
  bool createEmptyFile(const ZaString& path);
  ZaString m_TempPath;
  PDFDocument* m_Document;
  bool m_Switched = false;
};

/// A window onto the document's scratch buffer: positions count from where
/// the buffer stood when attached, and destruction cuts the buffer back to the
/// length and position it had then.
class PDFTmpStream : public PDFIStream {
  PDF_DECLARE_TYPE(PDFIStream, kPDFTmpStream)
 public:
  ~PDFTmpStream() override;
  static PDFSmartPtr<PDFTmpStream> createObject();
  void setStreamBuf(const ZaSmartPtr<ZaStreamBuf>& buf) override;
  void rewind() override;
  void copyDataTo(PDFIStream* dest, std::uint32_t begin, std::uint32_t end) override;

 private:
  std::uint64_t m_Start = 0;
  std::uint64_t m_End = 0;
};

}  // namespace KV_PDF
