// Foundation of the in-memory PDF object model: class identities, reference
// counting, the holding pointer and the direct/indirect forms of objects.
#pragma once

#include <cstdint>
#include <utility>

namespace KV_PDF {

class PDFDocument;
class PDFIStream;
class PDFVersion;

/// One value per class of the object model; `isKindOf` tests a class's own
/// value and those of its bases.
enum PDFTypeId : std::int32_t {
  kPDFBody = 0,
  kPDFBaseString = 1,
  kPDFASCIIHexDecodeFilter = 2,
  kPDFArray = 3,
  kPDFFontDescriptorFlags = 4,
  kPDFFontDescriptor4CIDFont = 5,
  kPDFFontDescriptor = 6,
  kPDFFont = 7,
  kPdfExtGState = 8,
  kPDFDictionary = 9,
  kPDFDecodeParametersDictionary = 16,
  kPDFContentStream = 17,
  kPDFCMapDictionary = 19,
  kPDFCIDSystemInfo = 20,
  kPDFCIDFontWidthsArray = 21,
  kPDFCIDFont2 = 22,
  kPDFCIDFont = 24,
  kPDFCID2GIDStream = 25,
  kPDFCatalogDictionary = 26,
  kPDFBoolean = 27,
  kPDFInteger = 28,
  kPDFIndexedRGBColorSpace = 29,
  kPDFFontFileStream = 30,
  kPDFIndexedColorSpace = 31,
  kPDFImageDictionary = 32,
  kPDFImage = 33,
  kPDFFontWidthsArray = 34,
  kPDFFontSubDictionary = 35,
  kPDFXObjectDictionary = 36,
  kPDFXObject = 37,
  kPDFType0Font = 38,
  kPDFTrueTypeFont = 39,
  kPDFTrailerDictionary = 40,
  kPDFTextString = 41,
  kPDFSubDictionary = 42,
  kPDFStreamFilter = 43,
  kPDFStreamDictionary = 44,
  kPDFStream = 45,
  kPDFRGBStream = 47,
  kPDFResourceDictionary = 48,
  kPDFRectangle = 49,
  kPDFPageNodeDictionary = 50,
  kPDFPageDictionary = 51,
  kPDFBaseObject = 52,
  kPDFObject = 53,
  kPDFNumber = 54,
  kPDFName = 55,
  kPDFMemoryStream = 56,
  kPDFTmpStream = 57,
  kPDFLiteralString = 58,
  kPDFIStream = 59,
  kPDFNullObject = 60,
  kPDFType3Font = 61,
  kPDFFontMatrix = 62,
  kPDFDifferencesArray = 63,
  kPDFEncodingDictionary = 64,
  kPDFContentStream4Type3 = 65,
  kPDFCharProcDictionary = 66,
  kPDFDate = 67,
  kPDFEmbeddedFontStreamDictionary = 69,
  kPDFFlateDecodeFilter = 70,
  kPDFFlateDecodeParameters = 71,
  kPDFCMap = 72,
  kPDFToUnicodeCMap = 73,
  kPDFOCGroupDictionary = 75,
  kPDFOCPropertiesDictionary = 76,
  kPDFOCConfigurationDictionary = 77,
  kPDFPropertiesSubDictionary = 79,
  kPDFShadingDictionary = 81,
  kPDFShadingT4StreamDictionary = 82,
  kPDFPatternSubDictionary = 83,
  kPDFShadingSubDictionary = 84,
  kPDFColorSpaceSubDictionary = 85,
  kPDFExtGStateSubDictionary = 86,
  kPDFXObjectSubDictionary = 87,
  kPDFShadingT4 = 88,
  kPDFTempFileStream = 89,
  kPDFDeviceGrayColorSpace = 107,
  kPDFXObjectForm = 113,
  kPDFXObjectFormDictionary = 114,
  kPDFType1Font = 129,
  kPDFOutlineDictionary = 148,
  kPDFOutlineItemDictionary = 149,
  kPDFCollectionSchemaDictionary = 156,
  kPDFTilingPattern = 162,
  kPDFDCTDecodeFilter = 170
};

/// The object model's exception: one code, 0 to 8, whose text
/// `pdfExceptionMessage` gives.
class PdfException {
 public:
  explicit PdfException(std::int32_t code) : m_Code(code) {}
  std::int32_t code() const { return m_Code; }

 private:
  std::int32_t m_Code;
};

/// The message of a `PdfException` code; "Undefined error." for codes outside 0..8.
const char* pdfExceptionMessage(std::int32_t code);

/// Root interface: run-time identity and the initialisation hook.
class PDFAbstractObject {
 public:
  virtual bool isKindOf(PDFTypeId id) const = 0;
  virtual PDFTypeId type() const = 0;
  /// Fills the object's fixed content once, right after creation.
  virtual void InitObject() {}
  virtual ~PDFAbstractObject() = default;
};

/// Adds a plain (non-atomic) reference count; the last release destroys.
template <class T>
class PDFRefCountImpl : public T {
 public:
  void addRef() { ++m_nRefCounter; }
  void release() {
    if (--m_nRefCounter == 0) delete this;
  }
  std::int32_t numRefs() const { return m_nRefCounter; }

 private:
  std::int32_t m_nRefCounter = 0;
};

/// Common base of PDF values, byte streams and stream filters.
class PDFBaseObject : public PDFRefCountImpl<PDFAbstractObject> {
 public:
  bool isKindOf(PDFTypeId id) const override { return id == kPDFBaseObject; }
  PDFTypeId type() const override { return kPDFBaseObject; }
};

/// Holding pointer: one reference while it points at an object. Converting
/// from a pointer of another model class does no run-time check.
template <class T>
class PDFSmartPtr {
 public:
  PDFSmartPtr() = default;
  PDFSmartPtr(std::nullptr_t) {}
  PDFSmartPtr(T* p) : m_p(p) { acquire(); }
  PDFSmartPtr(const PDFSmartPtr& o) : m_p(o.m_p) { acquire(); }
  PDFSmartPtr(PDFSmartPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  template <class U>
  PDFSmartPtr(const PDFSmartPtr<U>& o) : m_p(static_cast<T*>(o.get())) {
    acquire();
  }
  ~PDFSmartPtr() { drop(); }
  PDFSmartPtr& operator=(PDFSmartPtr o) noexcept {
    std::swap(m_p, o.m_p);
    return *this;
  }
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  bool isNull() const { return m_p == nullptr; }
  void release() {
    drop();
    m_p = nullptr;
  }

 private:
  void acquire() {
    if (m_p) m_p->addRef();
  }
  void drop() {
    if (m_p) m_p->release();
  }
  T* m_p = nullptr;
};

template <class T, class U>
bool operator==(const PDFSmartPtr<T>& a, const PDFSmartPtr<U>& b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}

/// An object number; 0 means "not numbered yet". The generation is always 0.
struct PDFObjectID {
  std::uint32_t m_Id = 0;
  /// Writes "number 0"; nothing and false for number 0.
  bool Export(PDFIStream* out, const PDFVersion& version) const;
};

/// Base of every PDF value; knows its document (not owned).
class PDFObject : public PDFBaseObject {
 public:
  bool isKindOf(PDFTypeId id) const override { return id == kPDFObject || PDFBaseObject::isKindOf(id); }
  PDFTypeId type() const override { return kPDFObject; }
  virtual void IndirectObjectID(PDFObjectID&) const {}
  /// Writes the object's full PDF text; false when it cannot.
  virtual bool Export(PDFIStream* out, const PDFVersion& version) = 0;
  virtual bool ExportLikeRef(PDFIStream*, const PDFVersion&) { return false; }
  virtual bool ExportLikeRefObj(PDFIStream*, const PDFVersion&) { return false; }
  virtual bool isIndirect() const { return false; }
  virtual PDFDocument* document() const { return m_pDocument; }
  /// A null document is ignored.
  virtual void setDocument(PDFDocument* doc) {
    if (doc) m_pDocument = doc;
  }
  virtual void clearDictionaries() {}

 private:
  PDFDocument* m_pDocument = nullptr;
};

/// Writes a contained object: a reference when indirect, in full otherwise.
bool pdfExportContained(PDFObject* obj, PDFIStream* out, const PDFVersion& version);

// Hooks into PDFDocument, which is declared later.
std::uint32_t pdfNextObjectID(PDFDocument* doc);
void pdfRegisterIndirect(PDFDocument& doc, PDFObject* obj);
/// Writes "n 0 R".
bool pdfWriteReference(const PDFObjectID& id, PDFIStream* out, const PDFVersion& version);
/// Writes "n 0 obj", a line end, the object's text, a line end and "endobj".
bool pdfWriteObjectFrame(PDFObject* obj, const PDFObjectID& id, PDFIStream* out, const PDFVersion& version);

/// Marks an object as direct: written inline wherever it is held.
template <class T>
class PDFDirectLinkedObj : public T {
 public:
  using T::T;
  bool isIndirect() const override { return false; }
  bool ExportLikeRef(PDFIStream*, const PDFVersion&) override { return false; }
};

/// Marks an object as indirect: written once under a number that it takes
/// the first time it is referenced, asked for or written.
template <class T>
class PDFIndirectLinkedObj : public T {
 public:
  using T::T;
  bool isIndirect() const override { return true; }
  void IndirectObjectID(PDFObjectID& id) const override {
    number();
    id = m_ID;
  }
  bool ExportLikeRef(PDFIStream* out, const PDFVersion& version) override {
    number();
    return pdfWriteReference(m_ID, out, version);
  }
  bool ExportLikeRefObj(PDFIStream* out, const PDFVersion& version) override {
    number();
    return pdfWriteObjectFrame(this, m_ID, out, version);
  }

 private:
  void number() const {
    if (m_ID.m_Id == 0 && this->document()) m_ID.m_Id = pdfNextObjectID(this->document());
  }
  mutable PDFObjectID m_ID;
};

/// The common creator behind every class's `createObject`: the indirect form
/// joins the document's body; `InitObject` runs last (its exceptions pass on).
template <class T>
PDFSmartPtr<T> pdfCreateObject(PDFDocument& doc, bool indirect) {
  PDFSmartPtr<T> p;
  if (indirect) {
    p = PDFSmartPtr<T>(new PDFIndirectLinkedObj<T>());
    pdfRegisterIndirect(doc, p.get());
  } else {
    p = PDFSmartPtr<T>(new PDFDirectLinkedObj<T>());
    p->setDocument(&doc);
  }
  p->InitObject();
  return p;
}

}  // namespace KV_PDF

/// Declares a model class's identity: its type id, chained to its base.
#define PDF_DECLARE_TYPE(Base, Id)                                                      \
 public:                                                                                \
  static constexpr ::KV_PDF::PDFTypeId kTypeId = Id;                                     \
  ::KV_PDF::PDFTypeId type() const override { return Id; }                               \
  bool isKindOf(::KV_PDF::PDFTypeId id) const override { return id == Id || Base::isKindOf(id); }

/// Declares the common `createObject` (document, indirect flag).
#define PDF_DECLARE_CREATE(Class)                                                       \
 public:                                                                                \
  static ::KV_PDF::PDFSmartPtr<Class> createObject(::KV_PDF::PDFDocument& doc, bool indirect = false) { \
    return ::KV_PDF::pdfCreateObject<Class>(doc, indirect);                              \
  }
