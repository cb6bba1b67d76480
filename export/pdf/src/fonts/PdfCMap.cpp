/*
 * Writes the text of ToUnicode CMaps and the binary CID to glyph table into PDF streams. A CMap is
 * put together from a fixed head, a code space range, the mappings and a fixed tail, either from a
 * list of character pairs or as an identity map. The pairs must be sorted by code and free of
 * duplicates before they are written, otherwise an error code comes back and the stream stays as
 * it was.
 */
#include "pdf/fonts/PdfCMap.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "pdf/document/PdfDocument.h"

namespace KV_PDF {

// Returns 0 for strictly ascending codes, 2 for an empty array, 3 for a descending step and 4 for
// a duplicate. Sorting cures 3 but not 4.
int PDFCharPairArray::isValid4ToUnicodeCMap() const {
  if (isEmpty()) return 2;
  for (size_type i = 1; i < length(); ++i) {
    if (getAt(i).charCode < getAt(i - 1).charCode) return 3;
    if (getAt(i).charCode == getAt(i - 1).charCode) return 4;
  }
  return 0;
}

void PDFCharPairArray::sortByCharCode() {
  if (isEmpty()) return;
  PDFCharPair* pairs = asArrayPtr();
  std::sort(pairs, pairs + length(), PDFCharPairArrayComparer());
}

void PDFCMapDictionary::InitObject() {
  PDFStreamDictionary::InitObject();
  AddItem("Type", PDFName::createObject(*document(), "CMap", false));
}

void PDFCMap::InitObject() {
  PDFStream::InitObject();
  setDictionary(PDFCMapDictionary::createObject(*document(), false));
}

namespace {
void line(PDFIStream* data, const char* text) {
  data->putString(text);
  data->putByte(0x0A);
}

// The head ends inside the code space section, so the caller must add the range and close it.
const char* const kHead[] = {"/CIDInit /ProcSet findresource begin", "12 dict begin", "begincmap",
                             "/CIDSystemInfo 3 dict dup begin", "/Registry null def", "/Ordering null def",
                             "/Supplement null def", "end def", "1 begincodespacerange"};
const char* const kTail[] = {"endbfchar", "endcmap", "CMapName currentdict /CMap defineresource pop", "end",
                             "end "};
}  // namespace

int PDFToUnicodeCMap::fillStream(const PDFCharPairArray& pairs, bool twoByteCodes) {
  if (int r = pairs.isValid4ToUnicodeCMap()) return r;
  PDFSmartPtr<PDFIStream> data = getStreamData();
  data->rewind();
  data->truncate();
  char buffer[64];
  for (const char* text : kHead) line(data.get(), text);
  if (twoByteCodes) {
    std::snprintf(buffer, sizeof buffer, "<0000> <FFFF>");
  } else {
    // First and last are the lowest and highest code because the order was checked above; codes
    // 0x20 to 0x7E give "<20> <7E>".
    std::snprintf(buffer, sizeof buffer, "<%02X> <%02X>", unsigned(pairs.first().charCode),
                  unsigned(pairs.last().charCode));
  }
  line(data.get(), buffer);
  line(data.get(), "endcodespacerange");
  std::snprintf(buffer, sizeof buffer, "%d beginbfchar", int(pairs.length()));
  line(data.get(), buffer);
  const char* pairFormat = twoByteCodes ? "<%04X> <%04X>" : "<%02X> <%04X>";
  for (const PDFCharPair& pair : pairs) {
    std::snprintf(buffer, sizeof buffer, pairFormat, unsigned(pair.charCode), unsigned(pair.unicode));
    line(data.get(), buffer);
  }
  for (const char* text : kTail) line(data.get(), text);
  return 0;
}

void PDFToUnicodeCMap::fillIdentity() {
  PDFSmartPtr<PDFIStream> data = getStreamData();
  data->rewind();
  data->truncate();
  for (const char* text : kHead) line(data.get(), text);
  line(data.get(), "<0000> <FFFF>");
  line(data.get(), "endcodespacerange");
  std::vector<unsigned> highBytes;
  for (unsigned hi = 0; hi < 256; ++hi) {
    // High bytes D8 to DF are surrogates, not characters of their own. That leaves 248 ranges,
    // written in blocks of 100, 100 and 48.
    if (hi < 0xD8 || hi > 0xDF) highBytes.push_back(hi);
  }
  char buffer[64];
  for (std::size_t i = 0; i < highBytes.size(); i += 100) {
    std::size_t n = std::min<std::size_t>(100, highBytes.size() - i);
    std::snprintf(buffer, sizeof buffer, "%d beginbfrange", int(n));
    line(data.get(), buffer);
    for (std::size_t k = i; k < i + n; ++k) {
      std::snprintf(buffer, sizeof buffer, "<%02X00> <%02XFF> <%02X00>", highBytes[k], highBytes[k], highBytes[k]);
      line(data.get(), buffer);
    }
    line(data.get(), "endbfrange");
  }
  // Starts at 1 to skip "endbfchar", as the blocks here are bfrange and already closed.
  for (std::size_t k = 1; k < std::size(kTail); ++k) line(data.get(), kTail[k]);
}

void PDFCID2GIDStream::InitObject() {
  PDFStream::InitObject();
  if (document()->flateEncode) AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  if (document()->asciiHexEncode) AddFilter(ZaAnsiString("ASCIIHexDecode"), nullptr);
}

void PDFCID2GIDStream::getData(ZaUInt16Array& out) {
  PDFSmartPtr<PDFIStream> data = getStreamData();
  auto length = static_cast<std::uint32_t>(data->seek(0, ZaDb::kSeekFromEnd));
  out.resize(length / 2);
  data->rewind();
  // An odd last byte is dropped: 5 bytes give 2 entries and a read of 4.
  if (length >= 2) data->getBytes(out.asArrayPtr(), length & ~1u);
}

void PDFCID2GIDStream::fill(const ZaUInt16Array& table) {
  if (table.isEmpty()) return;
  PDFSmartPtr<PDFIStream> data = getStreamData();
  data->rewind();
  data->truncate();
  // The entries are copied byte for byte, so the table must already have the byte order the stream
  // needs.
  data->putBytes(table.getPtr(), 2 * table.length());
}

}  // namespace KV_PDF
