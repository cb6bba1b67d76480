// Fuzz target of the PDF font-data reader: the bytes served as a font file
// (the second face of a collection), then every read the PDF font code makes
// of it: box and metrics, character maps, widths, names, embedding flags,
// and the standalone font a collection face is rebuilt as.
#include <cstdint>
#include <vector>

#include "runtime/gi/GiTextStyle.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfTTFontData.h"
#include "pdf/fonts/PdfTrueTypeFont.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

using namespace KV_PDF;

namespace {

void readEverything(const PDFFontDataSource& source) {
  ZaGiTextStyle style;
  PDFTTFontData data;
  try {
    if (data.set(&source, &style) != eOk) return;
    ZaInt16Array widths;
    ZaUInt16Array map;
    ZaInt32Array simple;
    ZaAnsiString name;
    bool editable = false;
    int flags = 0;
    data.getCID2W(0xFFFF, widths);
    data.getCID2GIDMap(0xFFFF, map, true);
    data.getWidthsByCharSet(simple, 0, 255);
    data.getFontName(name);
    data.fontCanBeEmbedded(editable);
    data.FontDescriptorFlags(flags);
    data.getFontStretch();
  } catch (const ZaError& e) {
    // A box beyond range, or a name whose bytes cannot be read.
    zafuzz::expectCode(e, {eArithmeticOverflow, eInvalidIndex});
  }
}

void embed(const PDFFontDataSource& source) {
  PDFDocument doc;
  KV_PDF_HELPER_FUNCS::fillFontFileStream(PDFFontFileStream::createObject(doc, true), &source, ZaString(L"fuzz.ttc"));
  doc.clearDictionaries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  const bool collection = size >= 4 && data[0] == 't' && data[1] == 't' && data[2] == 'c' && data[3] == 'f';
  const PDFMemoryFontDataSource source(std::vector<std::uint8_t>(data, data + size), collection ? 1 : 0);
  readEverything(source);
  embed(source);
  return 0;
}
