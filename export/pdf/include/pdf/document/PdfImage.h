// Image XObjects, their dictionaries, and the indexed RGB colour space whose
// palette is a stream of RGB triples.
#pragma once

#include <cstdint>

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfStream.h"

namespace KV_PDF {

/// The XObject kinds' common stream base.
class PDFXObject : public PDFStream {
  PDF_DECLARE_TYPE(PDFStream, kPDFXObject)
};

/// An image's dictionary: "Type" /XObject, "Length" 0, "Subtype" /Image;
/// the image builders add size, colour space, masks and filters.
class PDFImageDictionary : public PDFXObjectDictionary {
  PDF_DECLARE_TYPE(PDFXObjectDictionary, kPDFImageDictionary)
  PDF_DECLARE_CREATE(PDFImageDictionary)
 public:
  void InitObject() override;
};

/// An image XObject; no filter is added at creation.
class PDFImage : public PDFXObject {
  PDF_DECLARE_TYPE(PDFXObject, kPDFImage)
  PDF_DECLARE_CREATE(PDFImage)
 public:
  void InitObject() override;
  PDFSmartPtr<PDFImageDictionary> dictionary() const;
};

/// A palette: colours as red, green, blue bytes without header or padding.
/// Filters follow the document's options.
class PDFRGBStream : public PDFStream {
  PDF_DECLARE_TYPE(PDFStream, kPDFRGBStream)
  PDF_DECLARE_CREATE(PDFRGBStream)
 public:
  void InitObject() override;
  /// Appends `count` colours, 3 x count bytes as they stand.
  void addRGB(const std::uint8_t* rgb, std::uint32_t count);
  void addRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

/// An indexed colour space: the array [/Indexed base hival lookup], made
/// with four empty elements. Accessors of missing elements throw
/// ZaError_InvalidIndex.
class PDFIndexedColorSpace : public PDFArray {
  PDF_DECLARE_TYPE(PDFArray, kPDFIndexedColorSpace)
 public:
  PDFIndexedColorSpace();
  /// Brings hival up to date, then writes the array.
  bool Export(PDFIStream* out, const PDFVersion& version) override;
  virtual void updateHiVal() {}
  virtual PDFSmartPtr<PDFObject> getBaseName() const { return element(1); }
  virtual PDFSmartPtr<PDFObject> getHiVal();
  virtual PDFSmartPtr<PDFObject> getLookup() const { return element(3); }

 protected:
  PDFSmartPtr<PDFObject> element(unsigned index) const;
  void setElement(unsigned index, const PDFSmartPtr<PDFObject>& value);
};

/// [/Indexed /DeviceRGB hival lookup] with an indirect RGB lookup stream;
/// hival is (palette bytes / 3) - 1, 0 for an empty palette.
class PDFIndexedRGBColorSpace : public PDFIndexedColorSpace {
  PDF_DECLARE_TYPE(PDFIndexedColorSpace, kPDFIndexedRGBColorSpace)
  PDF_DECLARE_CREATE(PDFIndexedRGBColorSpace)
 public:
  void InitObject() override;
  void updateHiVal() override;
  PDFSmartPtr<PDFRGBStream> lookup() const { return PDFSmartPtr<PDFRGBStream>(getLookup()); }
};

/// The colour space name written as "/DeviceGray " (with a blank).
class PDFDeviceGrayColorSpace : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFDeviceGrayColorSpace)
  PDF_DECLARE_CREATE(PDFDeviceGrayColorSpace)
 public:
  bool Export(PDFIStream* out, const PDFVersion& version) override;
};

}  // namespace KV_PDF
