/*
 * Fills the dictionaries of TrueType fonts and their descriptors, and keeps the embedded font
 * program in a stream. putData stores the program and remembers its byte count, which updateLength
 * later writes as Length1, so the entry follows the data put last. getData copies the stored bytes
 * back out.
 */
#include "pdf/fonts/PdfTrueTypeFont.h"

#include "pdf/document/PdfDocument.h"

namespace KV_PDF {

void PDFTrueTypeFont::InitObject() {
  PDFFont::InitObject();
  PDFDocument& doc = *document();
  AddItem("Subtype", PDFName::createObject(doc, "TrueType", false));
  AddItem("Name", PDFName::createObject(doc, "", false));
  AddItem("BaseFont", PDFName::createObject(doc, "", false));
}

void PDFFontDescriptor::InitObject() {
  AddItem("Type", PDFName::createObject(*document(), "FontDescriptor", false));
}

// Bits count from 1, as in the PDF specification, so bit 6 gives the mask 1 << 5 = 32. The work is
// unsigned because bit 32 is the sign bit of the stored value.
void PDFFontDescriptorFlags::setBit(std::uint32_t bit, bool on) {
  std::uint32_t mask = 1u << ((bit - 1) % 32);
  auto v = static_cast<std::uint32_t>(value());
  setValue(static_cast<std::int32_t>(on ? (v | mask) : (v & ~mask)));
}

bool PDFFontDescriptorFlags::getBit(std::uint32_t bit) const {
  return (static_cast<std::uint32_t>(value()) >> ((bit - 1) % 32)) & 1u;
}

void PDFFontFileStream::InitObject() {
  PDFStream::InitObject();
  setDictionary(PDFEmbeddedFontStreamDictionary::createObject(*document(), false));
  if (document()->flateEncode) AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  if (document()->asciiHexEncode) AddFilter(ZaAnsiString("ASCIIHexDecode"), nullptr);
}

std::uint32_t PDFFontFileStream::updateLength() {
  std::uint32_t length = PDFStream::updateLength();
  // Length1 is the size before the filters, so it is kept apart from the length returned here.
  if (getDictionary()) getDictionary()->AddInt32("Length1", static_cast<std::int32_t>(m_ProgramLength));
  return length;
}

void PDFFontFileStream::putData(const std::uint8_t* data, std::uint32_t size) {
  // Empty input keeps the old program and its length.
  if (data == nullptr || size == 0) return;
  PDFSmartPtr<PDFIStream> stream = getStreamData();
  stream->rewind();
  stream->truncate();
  stream->putBytes(data, size);
  m_ProgramLength = size;
}

void PDFFontFileStream::getData(std::uint8_t* buffer, std::uint32_t size) {
  // A buffer that is too small is left untouched, not partly filled.
  if (buffer == nullptr || getLength() > size) return;
  PDFSmartPtr<PDFIStream> stream = getStreamData();
  stream->rewind();
  stream->getBytes(buffer, getLength());
}

}  // namespace KV_PDF
