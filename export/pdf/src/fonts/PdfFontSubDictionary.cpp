/*
 * Finds a font in the sub-dictionary by subtype and name and hands back both the font and its
 * resource key. The search runs in index order and stops at the first match; how a name is
 * compared depends on the font's type.
 */
#include "pdf/fonts/PdfFontSubDictionary.h"

#include <string>

namespace KV_PDF {

namespace {
std::string nameText(const PDFDictionary& dict, const char* key) {
  PDFSmartPtr<PDFObject> value = dict.Find(key);
  // A missing entry throws instead of counting as a mismatch, so it ends the whole search.
  if (value.isNull()) throw PdfException(6);
  return static_cast<PDFBaseString*>(value.get())->str().c_str();
}

bool matches(const PDFDictionary& font, const PDFName& key, const std::string& name) {
  switch (font.type()) {
    case kPDFType0Font:
    case kPDFTrueTypeFont:
      // The tagged form of a subset font counts too: "Arial" matches "AAAAAA+Arial", but no other
      // tag.
      return nameText(font, "BaseFont") == name || nameText(font, "BaseFont") == "AAAAAA+" + name;
    case kPDFType3Font:
      // A Type 3 font is known by its resource key, because it need not have a BaseFont and
      // nameText would throw.
      return std::string(key.str().c_str()) == name;
    case kPDFType1Font:
      return nameText(font, "BaseFont") == name;
    default:
      return false;
  }
}
}  // namespace

PDFSmartPtr<PDFObject> PDFFontSubDictionary::hasFont(const char* name, PDFSmartPtr<PDFName>* key,
                                                     ZaAnsiString kind) const {
  const std::string plain(name ? name : "");
  for (std::uint32_t i = 0; i < size(); ++i) {
    PDFSmartPtr<PDFObject> value = getValueAt(i);
    if (value.isNull()) continue;
    const auto& font = static_cast<const PDFDictionary&>(*value);
    if (nameText(font, "Subtype") != kind.c_str()) continue;
    if (!matches(font, *getNameAt(i), plain)) continue;
    *key = getNameAt(i);
    return value;
  }
  return PDFSmartPtr<PDFObject>();
}

}  // namespace KV_PDF
