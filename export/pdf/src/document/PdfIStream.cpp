/*
 * Puts text, numbers and raw bytes into a stream buffer, which the stream merely holds and can
 * swap. The text and number writers format into a local array and pass through putString to
 * putBytes. A memory stream brings its own buffer, a temporary-file stream starts in memory and
 * moves to a file as it grows, and a scratch window borrows a buffer and works from the position
 * it had when attached.
 */
#include "pdf/document/PdfIStream.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pdf/document/PdfDocument.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaMemoryStream.h"

namespace KV_PDF {

PDFSmartPtr<PDFIStream> PDFIStream::createObject() { return PDFSmartPtr<PDFIStream>(new PDFIStream()); }

ZaStreamBuf* PDFIStream::buf() const {
  // The forwarding methods reach the buffer through here, so using a stream that has none throws
  // eNullPtr instead of dereferencing null.
  if (m_pStreamBuf.isNull()) throw ZaError(eNullPtr);
  return m_pStreamBuf.get();
}

void PDFIStream::internalPutString(const char* text) { putBytes(text, static_cast<std::uint32_t>(std::strlen(text))); }
ZaSmartPtr<ZaStreamBuf> PDFIStream::getStreamBuf() { return m_pStreamBuf; }
std::uint8_t PDFIStream::getByte() { return buf()->getByte(); }
void PDFIStream::getBytes(void* buffer, std::uint32_t count) { buf()->getBytes(buffer, count); }
void PDFIStream::setStreamBuf(const ZaSmartPtr<ZaStreamBuf>& b) { m_pStreamBuf = b; }
ZaString PDFIStream::fileName() { return buf()->fileName(); }
bool PDFIStream::isEof() { return buf()->isEof(); }
std::uint64_t PDFIStream::tell() { return buf()->tell(); }
std::uint64_t PDFIStream::length() { return buf()->length(); }
void PDFIStream::truncate() { buf()->truncate(); }
void PDFIStream::rewind() { buf()->rewind(); }
std::uint64_t PDFIStream::seek(std::int64_t offset, ZaDb::FilerSeekType origin) { return buf()->seek(offset, origin); }
std::uint32_t PDFIStream::getShareMode() { return buf()->getShareMode(); }
void PDFIStream::putByte(std::uint8_t value) { buf()->putByte(value); }
void PDFIStream::putString(const char* text) { internalPutString(text); }
// The two-byte line end is relied on elsewhere: cross-reference rows need it to reach 20 bytes,
// and exportPacked skips exactly four bytes for "<<" and its line end.
void PDFIStream::putEOL() { putBytes("\r\n", 2); }
void PDFIStream::putBool(bool value) { putString(value ? "true" : "false"); }

void PDFIStream::putBytes(const void* data, std::uint32_t count) {
  // A count of zero never touches the buffer, so it passes even when none is set.
  if (count != 0) buf()->putBytes(data, count);
}

void PDFIStream::copyDataTo(PDFIStream* dest, std::uint32_t begin, std::uint32_t end) {
  // The buffer reads an end of 0 as "to the end": an empty range copies nothing.
  if (end <= begin) return;
  buf()->copyDataTo(dest->buf(), begin, end);
}

void PDFIStream::putInt32(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  putString(text);
}

void pdfFormatDouble(char* buffer, std::size_t size, double value) {
  if (std::isnan(value)) {
    std::snprintf(buffer, size, "NaN");
  } else if (std::isinf(value)) {
    std::snprintf(buffer, size, "%sInfinity", std::signbit(value) ? "-" : "");
  } else {
    // to_chars ignores the locale, so the decimal separator is a point, as PDF requires, and no
    // exponent appears: 0.5 becomes "0.500000". One byte is held back for the terminator.
    auto res = std::to_chars(buffer, buffer + size - 1, value, std::chars_format::fixed, 6);
    *res.ptr = '\0';
  }
}

void PDFIStream::putDouble(double value) {
  // The largest double has 309 digits before the point; with sign, point and six decimals that is
  // 317 characters, which fits.
  char text[400];
  pdfFormatDouble(text, sizeof(text), value);
  putString(text);
}

bool PDFIStream::Export(PDFIStream* dest, const PDFVersion&) {
  // Copies from the start of the buffer, whatever the current position is. An empty stream gives
  // an end of 0 and copies nothing.
  copyDataTo(dest, 0, static_cast<std::uint32_t>(length()));
  return true;
}

// --- memory stream -----------------------------------------------------------

PDFMemoryStream::PDFMemoryStream() {
  ZaSmartPtr<ZaMemoryStream> mem = ZaMemoryStream::createNew(2048);
  setStreamBuf(ZaSmartPtr<ZaStreamBuf>(mem.get()));
}

PDFSmartPtr<PDFMemoryStream> PDFMemoryStream::createObject() {
  return PDFSmartPtr<PDFMemoryStream>(new PDFMemoryStream());
}

// --- temporary-file stream ---------------------------------------------------

PDFSmartPtr<PDFTempFileStream> PDFTempFileStream::createObject(PDFDocument& doc) {
  return PDFSmartPtr<PDFTempFileStream>(new PDFTempFileStream(&doc));
}

PDFTempFileStream::~PDFTempFileStream() {
  // The stream is closed before the file is removed, because some platforms refuse to delete an
  // open file. The path is empty when no file came into use.
  closeStream();
  if (!m_TempPath.isEmpty()) std::remove(static_cast<const char*>(m_TempPath));
}

bool PDFTempFileStream::readyToSwitch(std::uint64_t count) {
  // Asked before each write, and true as soon as that write would reach the limit: with a limit of
  // 100 and 90 bytes held, 10 more trigger the move. Once a move has been tried, the answer stays
  // false.
  return !m_Switched && length() + count >= m_MaxMemory;
}

void PDFTempFileStream::putByte(std::uint8_t value) {
  if (readyToSwitch(1)) switchToFileBuffer();
  PDFMemoryStream::putByte(value);
}

void PDFTempFileStream::putBytes(const void* data, std::uint32_t count) {
  if (readyToSwitch(count)) switchToFileBuffer();
  PDFMemoryStream::putBytes(data, count);
}

bool PDFTempFileStream::createEmptyFile(const ZaString& path) {
  try {
    // The returned buffer is dropped at once; the caller just needs to know whether the file could
    // be made.
    zarxSystemServices()->createFile(path, Zav::kFileRead | Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateNew);
    return true;
  } catch (const ZaError&) {
    return false;
  }
}

void PDFTempFileStream::switchToFileBuffer() {
  // Set before anything can fail, so a failed move is not tried again on each later write.
  m_Switched = true;
  m_TempPath = ZaString();
  const ZaString candidate = m_Document->getUniqueTempPath();
  bool created = false;
  for (int attempt = 0; attempt < 1000 && !created; ++attempt) created = createEmptyFile(candidate);
  // Without a file the stream carries on in memory.
  if (!created) return;
  try {
    m_TempPath = candidate;
    ZaSmartPtr<ZaStreamBuf> file =
        zarxSystemServices()->createFile(candidate, Zav::kFileRead | Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways);
    if (length() != 0) buf()->copyDataTo(file.get(), 0, length());
    // Swapped in after the copy has succeeded. If a step above throws, the memory buffer is still
    // in place and keeps its data.
    setStreamBuf(file);
  } catch (const ZaError&) {
    m_TempPath = ZaString();
  }
}

// --- scratch window ----------------------------------------------------------

PDFSmartPtr<PDFTmpStream> PDFTmpStream::createObject() { return PDFSmartPtr<PDFTmpStream>(new PDFTmpStream()); }

// Gives the borrowed buffer back at its old length and position. Attached at position 100 of 100
// bytes and then grown to 150, it is cut to 100 again. The first seek is needed because truncate
// takes no length and cuts at the current position.
PDFTmpStream::~PDFTmpStream() {
  if (getStreamBuf().isNull()) return;
  try {
    seek(static_cast<std::int64_t>(m_End), ZaDb::kSeekFromStart);
    truncate();
    seek(static_cast<std::int64_t>(m_Start), ZaDb::kSeekFromStart);
  } catch (const ZaError&) {
    // A destructor must not throw; the scratch buffer keeps what it holds.
  }
}

void PDFTmpStream::setStreamBuf(const ZaSmartPtr<ZaStreamBuf>& b) {
  // The buffer has to be set first, since tell and length below read from it.
  PDFIStream::setStreamBuf(b);
  m_Start = tell();
  m_End = length();
}

void PDFTmpStream::rewind() { seek(static_cast<std::int64_t>(m_Start), ZaDb::kSeekFromStart); }

void PDFTmpStream::copyDataTo(PDFIStream* dest, std::uint32_t begin, std::uint32_t end) {
  // Both bounds count from the attach position: with a start of 100, the range 0 to 10 copies
  // bytes 100 to 110.
  PDFIStream::copyDataTo(dest, static_cast<std::uint32_t>(m_Start + begin), static_cast<std::uint32_t>(m_Start + end));
}

}  // namespace KV_PDF
