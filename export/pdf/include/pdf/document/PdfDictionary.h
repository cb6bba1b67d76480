// The PDF dictionary: an ordered list of name/value items, kept in the order
// they were first added.
#pragma once

#include <cstdint>

#include "pdf/document/PdfObject.h"
#include "pdf/document/PdfSimpleObjects.h"
#include "runtime/base/ZaArray.h"

namespace KV_PDF {

/// Ordered name/value items. Keys compare as exact bytes; lookups find the
/// first item with a key; nothing prevents duplicates (`AddItemNoSearch`).
///
/// Example: Type = /Page and Parent = indirect 2 write as
/// "<<\r\n/Type /Page\r\n/Parent 2 0 R\r\n>>".
class PDFDictionary : public PDFObject {
  PDF_DECLARE_TYPE(PDFObject, kPDFDictionary)
  PDF_DECLARE_CREATE(PDFDictionary)
 public:
  /// One item; destroying it releases the value, then the key.
  struct DictItem {
    PDFSmartPtr<PDFName> m_Key;
    PDFSmartPtr<PDFObject> m_Value;
    DictItem() = default;
    DictItem(const PDFSmartPtr<PDFName>& k, const PDFSmartPtr<PDFObject>& v) : m_Key(k), m_Value(v) {}
    DictItem(const DictItem&) = default;
    DictItem& operator=(const DictItem&) = default;
    ~DictItem() {
      m_Value.release();
      m_Key.release();
    }
  };

  bool Export(PDFIStream* out, const PDFVersion& version) override;
  /// Removes all items; breaks reference cycles before the document goes.
  void clearDictionaries() override;

  /// Sets an existing integer in place, else appends a direct integer; true.
  virtual bool AddInt32(const char* key, std::int32_t value);
  /// Sets an existing boolean in place, else appends a direct boolean; true.
  virtual bool AddBool(const char* key, bool value);
  /// Replaces the value of an existing key where it stands, else appends; true.
  virtual bool AddItem(const char* key, const PDFSmartPtr<PDFObject>& value);
  /// Appends without looking for the key; true.
  virtual bool AddItemNoSearch(const char* key, const PDFSmartPtr<PDFObject>& value);
  /// Removes the first item with the key; false when there is none.
  virtual bool RemoveItem(const char* key);
  virtual PDFSmartPtr<PDFObject> Find(const char* key) const;
  virtual PDFSmartPtr<PDFObject> Find(const char* key);
  virtual bool HasItem(const char* key) const;
  /// A new direct name: the base and the current item count ("%s%d"); adds nothing.
  virtual PDFSmartPtr<PDFName> getUniqueName(const char* base) const;
  virtual bool isEmpty() const;
  /// Adds the other's items whose keys are missing here; merges nested
  /// dictionaries under a shared key; other values here stay.
  virtual void mergeWith(const PDFDictionary& other);

  std::uint32_t size() const { return m_Items.length(); }
  PDFSmartPtr<PDFObject> getValueAt(std::uint32_t index) const;
  PDFSmartPtr<PDFName> getNameAt(std::uint32_t index) const;

 protected:
  /// Appends an item whose key belongs to no document (for constructors,
  /// which run before the object joins its document).
  void AddItemDetached(const char* key, const PDFSmartPtr<PDFObject>& value) {
    m_Items.push_back(DictItem(pdfDetachedName(key), value));
  }
  /// Index of the first item with the key, or -1.
  int FindInternal(const char* key) const;
  /// Index of the first item whose value is this very object, or -1.
  int FindInternal(const PDFObject* value) const;

 private:
  PDFDocument& doc() const;
  ZaArray<DictItem> m_Items;
};

/// A value of a dictionary taken as class T, with no kind check.
template <class T>
PDFSmartPtr<T> pdfFindAs(const PDFDictionary& dict, const char* key) {
  return PDFSmartPtr<T>(dict.Find(key));
}

}  // namespace KV_PDF
