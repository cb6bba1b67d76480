// Optional content: one group per drawing layer, the default configuration
// that lists them, the catalog's properties dictionary and the manager that
// creates, registers and finds groups.
#pragma once

#include "pdf/document/PdfDictionary.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

namespace KV_PDF {

/// One optional-content group: "Type" /OCG, "Name" (Noname until set).
class PDFOCGroupDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFOCGroupDictionary)
  PDF_DECLARE_CREATE(PDFOCGroupDictionary)
 public:
  void InitObject() override;
};

/// The default configuration "D": "ON", "OFF", "Locked" and "Order" (by name).
class PDFOCConfigurationDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFOCConfigurationDictionary)
  PDF_DECLARE_CREATE(PDFOCConfigurationDictionary)
 public:
  /// Lists the group in "ON" or "OFF", in "Locked" when locked, and in
  /// "Order" after every name not greater than its own; PdfException 6 for a
  /// group without "Name".
  void addOC(const PDFSmartPtr<PDFOCGroupDictionary>& group, bool visible, bool locked);
};

/// The catalog's "OCProperties": "OCGs" [] and "D" (with "Name" (Default) in
/// PDF/A mode).
class PDFOCPropertiesDictionary : public PDFDictionary {
  PDF_DECLARE_TYPE(PDFDictionary, kPDFOCPropertiesDictionary)
  PDF_DECLARE_CREATE(PDFOCPropertiesDictionary)
 public:
  void InitObject() override;
};

/// Creates and finds optional-content groups. Errors are PdfException 5 (a
/// configuration without document) or 6 (a required entry missing); the
/// lookups return null instead of throwing.
class PDFOCManager {
 public:
  /// The properties name ("OC" and a number) of a new group for the layer,
  /// registered in the catalog, the pages root and `resources` (may be null).
  static PDFSmartPtr<PDFName> CreateOC4Layer(const ZaString& name, PDFDocument& doc,
                                             const PDFSmartPtr<PDFResourceDictionary>& resources, bool visible,
                                             bool locked);
  static PDFSmartPtr<PDFName> createOCG(const ZaString& name, const PDFSmartPtr<PDFOCConfigurationDictionary>& config,
                                        bool visible, bool locked,
                                        const PDFSmartPtr<PDFResourceDictionary>& resources);
  /// The properties name of the first group of that name (also registered in
  /// `resources` when given), or null.
  static PDFSmartPtr<PDFName> getOCGbyName(const ZaString& name, PDFDocument& doc,
                                           const PDFSmartPtr<PDFResourceDictionary>& resources);
  /// The first group of that name, or null.
  static PDFSmartPtr<PDFOCGroupDictionary> getOCGNodeByName(const ZaString& name, PDFDocument& doc);
  /// The base and the count of names issued so far.
  static ZaAnsiString getUniqueName(const char* base);
  static void clearLayersData();

 private:
  static PDFSmartPtr<PDFObject> required(const PDFDictionary& dict, const char* key);
  static void registerIn(const PDFSmartPtr<PDFResourceDictionary>& resources, const PDFSmartPtr<PDFName>& name,
                         const PDFSmartPtr<PDFOCGroupDictionary>& group);
  static ZaArray<ZaAnsiString> layersData;
};

}  // namespace KV_PDF
