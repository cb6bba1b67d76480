/*
 * Looks up and names the entries of resource subdictionaries. New objects are stored under a
 * generated unique name, which is returned so that content can refer to them. The form lookups are
 * linear scans that filter by object type, because one subdictionary can hold values of several
 * kinds; two shared templates serve both the XObject and the pattern variants.
 */
#include "pdf/document/PdfResourceDictionary.h"

#include "pdf/document/PdfContentStream.h"

namespace KV_PDF {

// Reverse lookup from object to name; an object that is not in the dictionary gives a null name.
PDFSmartPtr<PDFName> PDFSubDictionary::FindByValue(const PDFSmartPtr<PDFObject>& obj) {
  int i = FindInternal(obj.get());
  return i < 0 ? PDFSmartPtr<PDFName>() : getNameAt(static_cast<std::uint32_t>(i));
}

// A null base falls back on the subdictionary's own default, and an exception is raised if that is
// null too.
PDFSmartPtr<PDFName> PDFSubDictionary::AddUniqueProperty(const char* base, const PDFSmartPtr<PDFObject>& obj) {
  if (base == nullptr) base = getDefBase();
  if (base == nullptr) throw PdfException(7);
  PDFSmartPtr<PDFName> name = getUniqueName(base);
  // The name was just made unique within this dictionary, so no search for an existing key is
  // needed.
  AddItemNoSearch(name->str().c_str(), obj);
  return name;
}

namespace {
template <class T>
PDFSmartPtr<T> findKind(const PDFDictionary& dict, const ZaAnsiString& name, PDFTypeId kind) {
  for (std::uint32_t i = 0; i < dict.size(); ++i) {
    PDFSmartPtr<PDFObject> value = dict.getValueAt(i);
    // The exact type is compared, not isKindOf, so an object of a derived kind does not match. An
    // entry with the right name but another type is passed over, and the result is null if nothing
    // else fits.
    if (value && value->type() == kind && dict.getNameAt(i)->str() == name) return PDFSmartPtr<T>(value);
  }
  return PDFSmartPtr<T>();
}

template <class T>
void collectKind(const PDFDictionary& dict, ZaArray<PDFSmartPtr<T>>& out, PDFTypeId kind) {
  // Earlier contents of the caller's array are discarded, even when nothing matches.
  out.clear();
  for (std::uint32_t i = 0; i < dict.size(); ++i) {
    PDFSmartPtr<PDFObject> value = dict.getValueAt(i);
    if (value && value->type() == kind) out.push_back(PDFSmartPtr<T>(value));
  }
}
}  // namespace

PDFSmartPtr<PDFXObjectForm> PDFXObjectSubDictionary::hasForm(const ZaAnsiString& name) const {
  return findKind<PDFXObjectForm>(*this, name, kPDFXObjectForm);
}

void PDFXObjectSubDictionary::getForms(ZaArray<PDFSmartPtr<PDFXObjectForm>>& forms) const {
  collectKind(*this, forms, kPDFXObjectForm);
}

// For patterns the entries that count as forms are the tiling ones; other kinds are skipped.
PDFSmartPtr<PDFObject> PDFPatternSubDictionary::hasForm(const ZaAnsiString& name) const {
  return findKind<PDFObject>(*this, name, kPDFTilingPattern);
}

void PDFPatternSubDictionary::getForms(ZaArray<PDFSmartPtr<PDFObject>>& forms) const {
  collectKind(*this, forms, kPDFTilingPattern);
}

}  // namespace KV_PDF
