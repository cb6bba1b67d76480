/*
 * Sets up image dictionaries, RGB data streams and indexed colour spaces. An indexed space is an
 * array of four elements: its kind, the base space, the highest index and the lookup stream. The
 * highest index is not maintained while colours are added; it is worked out from the lookup's
 * length whenever it is asked for or exported.
 */
#include "pdf/document/PdfImage.h"

#include "pdf/document/PdfDocument.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

void PDFImageDictionary::InitObject() {
  PDFStreamDictionary::InitObject();
  AddItemNoSearch("Subtype", PDFName::createObject(*document(), "Image", false));
}

void PDFImage::InitObject() {
  PDFStream::InitObject();
  // Comes after the base initialization, so that the dictionary with the Image subtype is the one
  // left in place.
  setDictionary(PDFImageDictionary::createObject(*document(), false));
}

PDFSmartPtr<PDFImageDictionary> PDFImage::dictionary() const {
  return PDFSmartPtr<PDFImageDictionary>(getDictionary());
}

void PDFRGBStream::InitObject() {
  PDFStream::InitObject();
  // The document's settings are read once, when the stream is created; changing them later does
  // not alter the filters chosen here.
  if (document()->flateEncode) AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  if (document()->asciiHexEncode) AddFilter(ZaAnsiString("ASCIIHexDecode"), nullptr);
}

void PDFRGBStream::addRGB(const std::uint8_t* rgb, std::uint32_t count) {
  if (rgb == nullptr || count == 0) return;
  // `count` is a number of colours, three bytes each, not a number of bytes.
  getStreamData()->putBytes(rgb, 3 * count);
}

void PDFRGBStream::addRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::uint8_t bytes[3] = {red, green, blue};
  getStreamData()->putBytes(bytes, 3);
}

// The slots exist from the start because setElement refuses an index past the end instead of
// growing the array.
PDFIndexedColorSpace::PDFIndexedColorSpace() { resize(4); }

PDFSmartPtr<PDFObject> PDFIndexedColorSpace::element(unsigned index) const {
  if (index >= length()) throw ZaError_InvalidIndex();
  return getAt(index);
}

void PDFIndexedColorSpace::setElement(unsigned index, const PDFSmartPtr<PDFObject>& value) {
  if (index >= length()) throw ZaError_InvalidIndex();
  setAt(index, value);
}

PDFSmartPtr<PDFObject> PDFIndexedColorSpace::getHiVal() {
  updateHiVal();
  return element(2);
}

bool PDFIndexedColorSpace::Export(PDFIStream* out, const PDFVersion& version) {
  updateHiVal();
  return PDFArray::Export(out, version);
}

void PDFIndexedRGBColorSpace::InitObject() {
  setElement(0, PDFName::createObject(*document(), "Indexed", false));
  setElement(1, PDFName::createObject(*document(), "DeviceRGB", false));
  setElement(2, PDFInteger::createObject(*document(), 1, false));
  // The lookup is created as an indirect object, since PDF does not allow a stream to be written
  // inside an array.
  setElement(3, PDFRGBStream::createObject(*document(), true));
}

void PDFIndexedRGBColorSpace::updateHiVal() {
  PDFSmartPtr<PDFObject> hival = element(2);
  std::uint32_t bytes = lookup()->getLength();
  // The highest index is one less than the number of colours: 768 bytes give 255. An empty lookup
  // is handled apart because 0 - 1 would wrap around in unsigned arithmetic.
  auto value = static_cast<std::int32_t>(bytes == 0 ? 0 : bytes / 3 - 1);
  if (hival && hival->isKindOf(kPDFInteger)) {
    static_cast<PDFInteger*>(hival.get())->setValue(value);
  } else {
    setElement(2, PDFInteger::createObject(*document(), value, false));
  }
}

bool PDFDeviceGrayColorSpace::Export(PDFIStream* out, const PDFVersion&) {
  out->putString("/DeviceGray ");
  return true;
}

}  // namespace KV_PDF
