// The compressed file structure of PDF 1.5: objects other than streams
// packed into object streams and the cross-reference table written as a
// cross-reference stream.
//
// Example: two dictionaries 1 and 2 become object 3,
// "3 0 obj << /Type /ObjStm /N 2 /First 8 ... >> stream" whose data starts
// "1 0 2 40 " (number and offset of each) followed by the two values; the
// cross-reference stream then has the rows (2, 3, 0) and (2, 3, 1) for them.
#include <algorithm>
#include <string>
#include <vector>

#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfIStream.h"
#include "pdf/document/PdfStream.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

namespace pdf_object_streams_detail {
/// Objects per object stream: readers find one without inflating much.
constexpr std::size_t kObjectsPerStream = 100;

/// One row of the cross-reference stream: type 0 free, 1 at an offset,
/// 2 in an object stream (`field` its number, `index` the place in it).
struct XrefRow {
  std::uint8_t type = 0;
  std::uint64_t field = 0;
  std::uint16_t index = 0;
};

void setRow(std::vector<XrefRow>& rows, std::uint32_t id, const XrefRow& row) {
  if (id >= rows.size()) rows.resize(std::size_t(id) + 1);
  rows[id] = row;
}

std::uint32_t numberOf(const PDFObject& obj) {
  PDFObjectID id;
  obj.IndirectObjectID(id);
  return id.m_Id;
}

std::string bytesOf(PDFIStream& stream) {
  std::string bytes(std::size_t(stream.length()), '\0');
  stream.rewind();
  if (!bytes.empty()) stream.getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// Big-endian in `width` bytes.
void putField(std::string& out, std::uint64_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

int widthOf(std::uint64_t largest) {
  int width = 1;
  while (width < 8 && (largest >> (8 * width)) != 0) ++width;
  return width;
}
}  // namespace pdf_object_streams_detail

bool PDFDocument::packsObjects(const PDFVersion& version) const {
  // Hex-encoded files are kept to ASCII: their tables stay text too.
  return objectStreams && flateEncode && !asciiHexEncode && !pdfA && version.Version() >= ZaPDF::kPDFv1_5 &&
         HasFilter(ZaAnsiString("FlateDecode"));
}

namespace pdf_object_streams_detail {
/// Compresses `data` and writes it as indirect object `id` with the
/// dictionary entries `entries` (each with its line end).
void writeStreamObject(PDFDocument& doc, PDFIStream* out, std::uint32_t id, const std::string& entries,
                       const std::string& data) {
  PDFSmartPtr<PDFIStream> packed(PDFMemoryStream::createObject());
  packed->putBytes(data.data(), std::uint32_t(data.size()));
  PDFSmartPtr<PDFStreamFilter> flate = doc.GetFilter(ZaAnsiString("FlateDecode"));
  if (flate.isNull() || !flate->EncodeStream(packed.get(), PDFSmartPtr<PDFDecodeParametersDictionary>()))
    throw ZaError(eSecErrorEncryptingData);
  const std::string head = std::to_string(id) + " 0 obj\r\n<<\r\n" + entries + "/Filter /FlateDecode\r\n/Length " +
                           std::to_string(packed->length()) + "\r\n>>\r\nstream\r\n";
  out->putBytes(head.data(), std::uint32_t(head.size()));
  packed->copyDataTo(out, 0, std::uint32_t(packed->length()));
  out->putString("\r\nendstream\r\nendobj\r\n");
}

/// The values of one object stream, serialized in body order: an object's
/// value can depend on the state of the streams before them (an indexed
/// colour space counts its lookup's bytes before they are compressed).
struct PackedObjects {
  std::string index;
  std::string values;
  std::vector<std::uint32_t> numbers;
};

void pack(std::vector<PackedObjects>& packs, PDFObject& obj, const PDFVersion& version) {
  if (packs.empty() || packs.back().numbers.size() == kObjectsPerStream) packs.emplace_back();
  PackedObjects& pack = packs.back();
  PDFSmartPtr<PDFIStream> value(PDFMemoryStream::createObject());
  obj.Export(value.get(), version);
  value->putEOL();
  pack.numbers.push_back(numberOf(obj));
  pack.index += std::to_string(pack.numbers.back()) + ' ' + std::to_string(pack.values.size()) + ' ';
  pack.values += bytesOf(*value);
}

void writeObjectStream(PDFDocument& doc, PDFIStream* out, const PackedObjects& pack, std::vector<XrefRow>& rows) {
  const std::uint32_t id = doc.getNextObjectID();
  for (std::size_t i = 0; i < pack.numbers.size(); ++i)
    setRow(rows, pack.numbers[i], XrefRow{2, id, std::uint16_t(i)});
  setRow(rows, id, XrefRow{1, out->tell(), 0});
  const std::string entries = "/Type /ObjStm\r\n/N " + std::to_string(pack.numbers.size()) + "\r\n/First " +
                              std::to_string(pack.index.size()) + "\r\n";
  writeStreamObject(doc, out, id, entries, pack.index + pack.values);
}

std::string xrefData(const std::vector<XrefRow>& rows, int width) {
  std::string data;
  for (std::size_t id = 0; id < rows.size(); ++id) {
    const XrefRow row = id == 0 ? XrefRow{0, 0, 0xFFFF} : rows[id];
    putField(data, row.type, 1);
    putField(data, row.field, width);
    putField(data, row.index, 2);
  }
  return data;
}
}  // namespace pdf_object_streams_detail

void PDFDocument::exportPacked(PDFIStream* out, const PDFVersion& version) {
  using namespace pdf_object_streams_detail;
  m_Header.Export(out, version);
  std::vector<XrefRow> rows;
  std::vector<PackedObjects> packs;
  for (unsigned i = 0; i < m_Body.length(); ++i) {
    PDFSmartPtr<PDFObject> obj = m_Body.getAt(i);
    if (obj->isIndirect() && !obj->isKindOf(kPDFStream)) {
      pack(packs, *obj, version);
      continue;
    }
    if (obj->isIndirect()) setRow(rows, numberOf(*obj), XrefRow{1, out->tell(), 0});
    if (obj->isIndirect()) obj->ExportLikeRefObj(out, version);
    else obj->Export(out, version);
    out->putEOL();
  }
  for (const PackedObjects& p : packs) writeObjectStream(*this, out, p, rows);
  const std::uint32_t id = getNextObjectID();
  const std::uint64_t start = out->tell();
  setRow(rows, id, XrefRow{1, start, 0});
  rows.resize(std::size_t(m_LastObjectID) + 1);
  std::uint64_t largest = 0;
  for (const XrefRow& row : rows) largest = std::max(largest, row.field);
  const int width = widthOf(largest);
  // The trailer's own entries (Root, Info) go into the stream's dictionary.
  PDFSmartPtr<PDFIStream> trailer(PDFMemoryStream::createObject());
  m_Trailer.PDFDictionary::Export(trailer.get(), version);
  std::string entries = bytesOf(*trailer);
  entries = entries.substr(4, entries.rfind(">>") - 4);  // inside "<<\r\n" ... ">>"
  entries += "/Type /XRef\r\n/Size " + std::to_string(rows.size()) + "\r\n/W [1 " + std::to_string(width) +
             " 2]\r\n";
  writeStreamObject(*this, out, id, entries, xrefData(rows, width));
  const std::string tail = "startxref\r\n" + std::to_string(start) + "\r\n%%EOF\r\n";
  out->putBytes(tail.data(), std::uint32_t(tail.size()));
}

}  // namespace KV_PDF
