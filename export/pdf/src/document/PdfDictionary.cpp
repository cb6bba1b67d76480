/*
 * Keeps name and value pairs in one array and writes them between "<<" and ">>", a pair per line
 * in array order. FindInternal scans that array from the front; the setters, RemoveItem and Find
 * all work on the index it returns, where -1 means absent. Replacing a value keeps its slot, while
 * a new key goes to the end. Values are held by counted pointers, so an object can sit in several
 * containers at once.
 */
#include "pdf/document/PdfDictionary.h"

#include <cstdio>
#include <cstring>

#include "pdf/document/PdfIStream.h"

namespace KV_PDF {

PDFDocument& PDFDictionary::doc() const { return *document(); }

bool PDFDictionary::Export(PDFIStream* out, const PDFVersion& version) {
  out->putString("<<");
  out->putEOL();
  for (unsigned i = 0; i < m_Items.length(); ++i) {
    const DictItem& item = m_Items[i];
    // An indirect value goes out as a reference such as "5 0 R", a direct one in full.
    pdfExportContained(item.m_Key.get(), out, version);
    out->putByte(' ');
    pdfExportContained(item.m_Value.get(), out, version);
    out->putEOL();
  }
  out->putString(">>");
  return true;
}

void PDFDictionary::clearDictionaries() { m_Items.clear(); }

// Keys are compared byte by byte, so case matters, and the first match wins. `key` must not be
// null, because strcmp reads it.
int PDFDictionary::FindInternal(const char* key) const {
  for (unsigned i = 0; i < m_Items.length(); ++i) {
    const PDFName* name = m_Items[i].m_Key.get();
    if (name && std::strcmp(name->str().c_str(), key) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Compares object identity, not content: an equal but separate object is not found.
int PDFDictionary::FindInternal(const PDFObject* value) const {
  for (unsigned i = 0; i < m_Items.length(); ++i) {
    if (m_Items[i].m_Value.get() == value) return static_cast<int>(i);
  }
  return -1;
}

bool PDFDictionary::AddInt32(const char* key, std::int32_t value) {
  int i = FindInternal(key);
  if (i < 0) return AddItemNoSearch(key, PDFInteger::createObject(doc(), value, false));
  PDFObject* old = m_Items[i].m_Value.get();
  // Only an integer is set in place; any other value is replaced, never cast.
  if (old && old->isKindOf(kPDFInteger)) {
    // This changes the shared object itself, so any other holder of the same integer sees the new
    // value too.
    static_cast<PDFInteger*>(old)->setValue(value);
  } else {
    m_Items[i].m_Value = PDFInteger::createObject(doc(), value, false);
  }
  return true;
}

bool PDFDictionary::AddBool(const char* key, bool value) {
  int i = FindInternal(key);
  if (i < 0) return AddItemNoSearch(key, PDFBoolean::createObject(doc(), value, false));
  PDFObject* old = m_Items[i].m_Value.get();
  if (old && old->isKindOf(kPDFBoolean)) {
    static_cast<PDFBoolean*>(old)->setValue(value);
  } else {
    m_Items[i].m_Value = PDFBoolean::createObject(doc(), value, false);
  }
  return true;
}

bool PDFDictionary::AddItem(const char* key, const PDFSmartPtr<PDFObject>& value) {
  int i = FindInternal(key);
  if (i < 0) return AddItemNoSearch(key, value);
  m_Items[i].m_Value = value;
  return true;
}

// The caller must know that the key is absent. A second entry under the same key would be written
// out as well, while lookups would still stop at the first.
bool PDFDictionary::AddItemNoSearch(const char* key, const PDFSmartPtr<PDFObject>& value) {
  m_Items.push_back(DictItem(PDFName::createObject(doc(), key, false), value));
  return true;
}

bool PDFDictionary::RemoveItem(const char* key) {
  int i = FindInternal(key);
  if (i < 0) return false;
  m_Items.removeAt(static_cast<unsigned>(i));
  return true;
}

PDFSmartPtr<PDFObject> PDFDictionary::Find(const char* key) const {
  int i = FindInternal(key);
  return i < 0 ? PDFSmartPtr<PDFObject>() : m_Items[i].m_Value;
}

PDFSmartPtr<PDFObject> PDFDictionary::Find(const char* key) {
  // The cast selects the const overload; without it this method would call itself without end.
  return static_cast<const PDFDictionary*>(this)->Find(key);
}

// A key stored with a null value counts as missing here, although FindInternal still finds its
// slot.
bool PDFDictionary::HasItem(const char* key) const { return !Find(key).isNull(); }

PDFSmartPtr<PDFName> PDFDictionary::getUniqueName(const char* base) const {
  char text[512];
  // The number is the current entry count: base "Im" with three entries gives "Im3". Text beyond
  // 511 characters is cut off.
  std::snprintf(text, sizeof(text), "%s%u", base, m_Items.length());
  return PDFName::createObject(doc(), text, false);
}

bool PDFDictionary::isEmpty() const { return m_Items.isEmpty(); }

// Entries already present win. Merging {A 1} with {A 2, B 3} gives {A 1, B 3}; when both sides
// hold a dictionary under the same key, those two are merged by the same rule.
void PDFDictionary::mergeWith(const PDFDictionary& other) {
  for (unsigned j = 0; j < other.m_Items.length(); ++j) {
    const DictItem& theirs = other.m_Items[j];
    int i = FindInternal(theirs.m_Key->str().c_str());
    if (i < 0) {
      // The value is shared with `other`, not copied, so later changes to that object show in both
      // dictionaries.
      AddItemNoSearch(theirs.m_Key->str().c_str(), theirs.m_Value);
      continue;
    }
    PDFObject* mine = m_Items[i].m_Value.get();
    PDFObject* value = theirs.m_Value.get();
    if (mine && value && mine->isKindOf(kPDFDictionary) && value->isKindOf(kPDFDictionary)) {
      static_cast<PDFDictionary*>(mine)->mergeWith(*static_cast<const PDFDictionary*>(value));
    }
  }
}

PDFSmartPtr<PDFObject> PDFDictionary::getValueAt(std::uint32_t index) const {
  return index < m_Items.length() ? m_Items[index].m_Value : PDFSmartPtr<PDFObject>();
}

PDFSmartPtr<PDFName> PDFDictionary::getNameAt(std::uint32_t index) const {
  return index < m_Items.length() ? m_Items[index].m_Key : PDFSmartPtr<PDFName>();
}

}  // namespace KV_PDF
