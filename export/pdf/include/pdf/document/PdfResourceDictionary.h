// Resource dictionaries of pages and forms with their lazily created typed
// sub-dictionaries, which hand out unique resource names.
#pragma once

#include "pdf/document/PdfDictionary.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaArray.h"

namespace KV_PDF {

class PDFXObjectForm;

/// A resource kind's dictionary (XObject, ExtGState, ...): names objects.
///
/// Example: `AddUniqueProperty("Im", image)` on a sub-dictionary holding two
/// items adds and returns /Im2.
class PDFSubDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFSubDictionary)
  PDF_DECLARE_CREATE(PDFSubDictionary)
 public:
  /// The base of generated names, or null.
  virtual const char* getDefBase() const { return nullptr; }
  /// The key of the first item holding this very object, or null.
  virtual PDFSmartPtr<PDFName> FindByValue(const PDFSmartPtr<PDFObject>& obj);
  /// Adds the object under base + item count; PdfException 7 when there is
  /// neither a base nor a default base (nothing added).
  virtual PDFSmartPtr<PDFName> AddUniqueProperty(const char* base, const PDFSmartPtr<PDFObject>& obj);
};

/// "XObject" resources; finds form XObjects by name.
class PDFXObjectSubDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFXObjectSubDictionary)
  PDF_DECLARE_CREATE(PDFXObjectSubDictionary)
 public:
  /// The form filed under the name (items that are not forms skipped), or null.
  virtual PDFSmartPtr<PDFXObjectForm> hasForm(const ZaAnsiString& name) const;
  /// Empties `forms`, then appends every form value in item order.
  virtual void getForms(ZaArray<PDFSmartPtr<PDFXObjectForm>>& forms) const;
};

/// "Pattern" resources; looks for tiling patterns, which are never created.
class PDFPatternSubDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFPatternSubDictionary)
  PDF_DECLARE_CREATE(PDFPatternSubDictionary)
 public:
  virtual PDFSmartPtr<PDFObject> hasForm(const ZaAnsiString& name) const;
  virtual void getForms(ZaArray<PDFSmartPtr<PDFObject>>& forms) const;
};

/// "Shading" resources; generated names start with "Sh".
class PDFShadingSubDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFShadingSubDictionary)
  PDF_DECLARE_CREATE(PDFShadingSubDictionary)
 public:
  const char* getDefBase() const override { return "Sh"; }
};

/// "ColorSpace" resources.
class PDFColorSpaceSubDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFColorSpaceSubDictionary)
  PDF_DECLARE_CREATE(PDFColorSpaceSubDictionary)
};

/// "ExtGState" resources.
class PDFExtGStateSubDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFExtGStateSubDictionary)
  PDF_DECLARE_CREATE(PDFExtGStateSubDictionary)
};

/// "Properties" resources (optional-content groups).
class PDFPropertiesSubDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFPropertiesSubDictionary)
  PDF_DECLARE_CREATE(PDFPropertiesSubDictionary)
};

/// A sub-dictionary class the export never creates.
class PDFCollectionSchemaDictionary : public PDFSubDictionary {
  PDF_DECLARE_TYPE(PDFSubDictionary, kPDFCollectionSchemaDictionary)
  PDF_DECLARE_CREATE(PDFCollectionSchemaDictionary)
};

/// The resource dictionary of a page or form; each sub-dictionary is added
/// on first use under its key.
class PDFResourceDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFResourceDictionary)
  PDF_DECLARE_CREATE(PDFResourceDictionary)
 public:
  PDFSmartPtr<PDFXObjectSubDictionary> getXObject() { return getSub<PDFXObjectSubDictionary>("XObject"); }
  PDFSmartPtr<PDFExtGStateSubDictionary> getExtGState() { return getSub<PDFExtGStateSubDictionary>("ExtGState"); }
  PDFSmartPtr<PDFColorSpaceSubDictionary> getColorSpace() { return getSub<PDFColorSpaceSubDictionary>("ColorSpace"); }
  PDFSmartPtr<PDFShadingSubDictionary> getShading() { return getSub<PDFShadingSubDictionary>("Shading"); }
  PDFSmartPtr<PDFPropertiesSubDictionary> getProperties() { return getSub<PDFPropertiesSubDictionary>("Properties"); }

  /// The value under `key` taken as T (no check), or a new direct T added there.
  template <class T>
  PDFSmartPtr<T> getSub(const char* key) {
    PDFSmartPtr<PDFObject> found = Find(key);
    if (found) return PDFSmartPtr<T>(found);
    PDFSmartPtr<T> sub = T::createObject(*document(), false);
    AddItemNoSearch(key, sub);
    return sub;
  }
};

}  // namespace KV_PDF
