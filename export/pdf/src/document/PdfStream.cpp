/*
 * Keeps a PDF stream as two parts that must agree: a dictionary that describes the data, and the
 * bytes themselves. Adding a filter edits the dictionary alone; the bytes change when encoding or
 * decoding runs the named filters over them in place. Export checks that the document knows the
 * filters, encodes, refreshes the length and then writes dictionary and data in that order.
 * InitObject has to run first, because it creates both parts.
 */
#include "pdf/document/PdfStream.h"

#include "pdf/document/PdfArray.h"
#include "pdf/document/PdfDocument.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

PDFXObjectDictionary::PDFXObjectDictionary() { AddItemDetached("Type", pdfDetachedName("XObject")); }

void PDFXObjectFormDictionary::InitObject() {
  PDFStreamDictionary::InitObject();
  AddItemNoSearch("Subtype", PDFName::createObject(*document(), "Form", false));
}

// Returns the stored dictionary, or makes and stores one, so repeated calls yield the same object
// and entries added by a caller are kept.
PDFSmartPtr<PDFResourceDictionary> PDFXObjectFormDictionary::getResources() {
  PDFSmartPtr<PDFObject> found = Find("Resources");
  if (found) return PDFSmartPtr<PDFResourceDictionary>(found);
  PDFSmartPtr<PDFResourceDictionary> made = PDFResourceDictionary::createObject(*document(), false);
  AddItemNoSearch("Resources", made);
  return made;
}

PDFStream::~PDFStream() {
  m_StreamData.release();
  m_Dictionary.release();
}

void PDFStream::InitObject() {
  m_Dictionary = PDFStreamDictionary::createObject(*document(), false);
  m_StreamData = PDFSmartPtr<PDFIStream>(PDFMemoryStream::createObject());
}

PDFSmartPtr<PDFObject> PDFStream::entry(const char* key) const {
  if (m_Dictionary.isNull()) return PDFSmartPtr<PDFObject>();
  return m_Dictionary->Find(key);
}

// A lone name counts as one filter and an array as its length. A missing entry or one of another
// kind counts as none, which makes the encode and decode loops do nothing.
std::uint32_t PDFStream::getNumberOfFilters() const {
  PDFSmartPtr<PDFObject> filter = entry("Filter");
  if (filter.isNull()) return 0;
  if (filter->isKindOf(kPDFName)) return 1;
  if (!filter->isKindOf(kPDFArray)) return 0;
  return static_cast<PDFArray*>(filter.get())->length();
}

// name is written only on success. The range check also guarantees that the Filter entry is a name
// or an array, so the cast below holds.
bool PDFStream::getFilterAt(std::uint32_t index, ZaAnsiString& name) const {
  if (index >= getNumberOfFilters()) return false;
  PDFSmartPtr<PDFObject> filter = entry("Filter");
  PDFObject* item = filter->isKindOf(kPDFName) ? filter.get() : static_cast<PDFArray*>(filter.get())->getAt(index).get();
  if (item == nullptr || !item->isKindOf(kPDFName)) return false;
  name = static_cast<PDFName*>(item)->str();
  return true;
}

// False means the index is out of range; a filter without parameters gives true and a null params.
// The reset keeps a reused variable, as in CheckFilters, from carrying over the previous filter's
// dictionary.
bool PDFStream::getDecodeParamsAt(std::uint32_t index, PDFSmartPtr<PDFDecodeParametersDictionary>& params) const {
  if (index >= getNumberOfFilters()) return false;
  params = PDFSmartPtr<PDFDecodeParametersDictionary>();
  PDFSmartPtr<PDFObject> parms = entry("DecodeParms");
  if (parms.isNull()) return true;
  PDFObject* item = parms.get();
  if (parms->isKindOf(kPDFArray)) item = static_cast<PDFArray*>(parms.get())->getAt(index).get();
  if (item && item->isKindOf(kPDFDecodeParametersDictionary)) {
    params = PDFSmartPtr<PDFDecodeParametersDictionary>(static_cast<PDFDecodeParametersDictionary*>(item));
  }
  return true;
}

namespace {
/// Puts `value` first: a single value becomes [value old]; an array gets it at 0.
void putFirst(PDFDictionary& dict, const char* key, const PDFSmartPtr<PDFObject>& value) {
  PDFSmartPtr<PDFObject> old = dict.Find(key);
  if (old->isKindOf(kPDFArray)) {
    static_cast<PDFArray*>(old.get())->insertAt(0, value);
    return;
  }
  PDFSmartPtr<PDFArray> list = PDFArray::createObject(*dict.document(), false);
  list->push_back(value);
  list->push_back(old);
  dict.AddItem(key, list);
}
}  // namespace

// The new filter goes first because decoding runs from the front, and the filter applied last must
// be undone first. With Filter /A and no parameters, adding B with P gives Filter [B A] and
// DecodeParms [P null].
bool PDFStream::AddFilter(const ZaAnsiString& name, const PDFSmartPtr<PDFDecodeParametersDictionary>& params) {
  PDFDocument& doc = *document();
  PDFSmartPtr<PDFObject> nameObj = PDFName::createObject(doc, name.c_str(), false);
  if (!m_Dictionary->HasItem("Filter")) {
    m_Dictionary->AddItem("Filter", nameObj);
    if (params) m_Dictionary->AddItem("DecodeParms", params);
    return true;
  }
  std::uint32_t before = getNumberOfFilters();
  putFirst(*m_Dictionary, "Filter", nameObj);
  // Older filters get null placeholders, so that the two arrays stay aligned by index once the new
  // parameters are put in front.
  if (!m_Dictionary->HasItem("DecodeParms") && params) {
    PDFSmartPtr<PDFArray> nulls = PDFArray::createObject(doc, false);
    for (std::uint32_t i = 0; i < before; ++i) nulls->push_back(PDFNullObject::createObject(doc, false));
    m_Dictionary->AddItem("DecodeParms", nulls);
  }
  if (m_Dictionary->HasItem("DecodeParms")) {
    // Once DecodeParms exists, a filter without parameters still needs a null, or the older
    // entries would shift to the wrong filters.
    PDFSmartPtr<PDFObject> value = params ? PDFSmartPtr<PDFObject>(params) : PDFSmartPtr<PDFObject>(PDFNullObject::createObject(doc, false));
    putFirst(*m_Dictionary, "DecodeParms", value);
  }
  return true;
}

PDFSmartPtr<PDFStreamFilter> PDFStream::filterAt(std::uint32_t index,
                                                 PDFSmartPtr<PDFDecodeParametersDictionary>& params) const {
  ZaAnsiString name;
  if (!getFilterAt(index, name) || !getDecodeParamsAt(index, params)) return PDFSmartPtr<PDFStreamFilter>();
  return document()->GetFilter(name);
}

bool PDFStream::CheckFilters() const {
  PDFSmartPtr<PDFDecodeParametersDictionary> params;
  for (std::uint32_t i = 0; i < getNumberOfFilters(); ++i) {
    if (filterAt(i, params).isNull()) return false;
  }
  return true;
}

// Runs from the last filter to the first, the reverse of decoding: for [B A] the data passes
// through A, then B. A missing or failing filter throws instead of returning false.
bool PDFStream::EncodeStream() {
  for (std::uint32_t i = getNumberOfFilters(); i-- > 0;) {
    PDFSmartPtr<PDFDecodeParametersDictionary> params;
    PDFSmartPtr<PDFStreamFilter> filter = filterAt(i, params);
    if (filter.isNull() || !filter->EncodeStream(m_StreamData.get(), params)) throw ZaError(eSecErrorEncryptingData);
  }
  // A filter may have removed its temporary flag from the parameters, which can leave an empty
  // dictionary behind.
  clearDecodeParamsIfEmpty();
  return true;
}

bool PDFStream::DecodeStream() {
  std::uint32_t count = getNumberOfFilters();
  for (std::uint32_t i = 0; i < count; ++i) {
    PDFSmartPtr<PDFDecodeParametersDictionary> params;
    PDFSmartPtr<PDFStreamFilter> filter = filterAt(i, params);
    if (filter.isNull() || !filter->DecodeStream(m_StreamData.get(), params)) return false;
  }
  // Decoding changed the byte count; with no filters the data is untouched.
  if (count != 0) updateLength();
  return true;
}

namespace {
bool carriesNothing(PDFObject* obj) {
  if (obj == nullptr || obj->isKindOf(kPDFNullObject)) return true;
  if (obj->isKindOf(kPDFDictionary)) return static_cast<PDFDictionary*>(obj)->isEmpty();
  return true;
}
}  // namespace

void PDFStream::clearDecodeParamsIfEmpty() {
  PDFSmartPtr<PDFObject> parms = entry("DecodeParms");
  if (parms.isNull()) return;
  if (parms->isKindOf(kPDFArray)) {
    auto* list = static_cast<PDFArray*>(parms.get());
    for (unsigned i = 0; i < list->length(); ++i) {
      if (!carriesNothing(list->getAt(i).get())) return;
    }
    m_Dictionary->RemoveItem("DecodeParms");
    return;
  }
  if (parms->isKindOf(kPDFNullObject) || (parms->isKindOf(kPDFDictionary) && carriesNothing(parms.get()))) {
    m_Dictionary->RemoveItem("DecodeParms");
  }
}

std::uint32_t PDFStream::updateLength() {
  if (m_Dictionary.isNull() || m_StreamData.isNull()) return 0;
  const std::uint64_t bytes = m_StreamData->length();
  // "Length" is a 32-bit integer: a longer stream cannot be described.
  if (bytes > 0x7FFFFFFFu) throw ZaError(eOutOfRange);
  auto length = static_cast<std::uint32_t>(bytes);
  m_Dictionary->AddInt32("Length", static_cast<std::int32_t>(length));
  return length;
}

bool PDFStream::ExportDictionary(PDFIStream* out, const PDFVersion& version) {
  if (m_Dictionary.isNull() || m_StreamData.isNull()) return false;
  // Refreshed here because encoding may have changed the size, and Length must match the bytes
  // that follow.
  updateLength();
  return m_Dictionary->Export(out, version);
}

bool PDFStream::ExportStreamData(PDFIStream* out, const PDFVersion& version) {
  if (m_StreamData.isNull()) return false;
  return m_StreamData->Export(out, version);
}

bool PDFStream::Export(PDFIStream* out, const PDFVersion& version) {
  // Unknown filters are refused before the data is touched, so EncodeStream does not throw for
  // them halfway through.
  if (out == nullptr || !CheckFilters()) return false;
  if (m_StreamData) EncodeStream();
  if (!ExportDictionary(out, version)) return false;
  out->putEOL();
  out->putString("stream");
  out->putEOL();
  bool ok = ExportStreamData(out, version);
  if (ok) {
    out->putEOL();
    out->putString("endstream");
  }
  return ok;
}

}  // namespace KV_PDF
