// Fuzz target of the PDF reader: opens the bytes as a document (with and
// without a password), reads what the underlay items ask of the first
// pages (sizes, media box, layers, measures, links), switches the layers,
// draws a page region at a bounded size and imports the page into a
// grabber. Every failure must be a result, never a crash, hang or
// unbounded allocation.
#include <cstddef>
#include <cstdint>

#include "pdfunderlay/import/ZaPdfImport.h"
#include "pdfunderlay/library/ZaPdfDevice.h"
#include "pdfunderlay/library/ZaPdfLibrary.h"
#include "pdfunderlay/library/zav_functions.h"
#include "pdfunderlay/wrapper/PdfPageRegionRender.h"

namespace {

struct CountingSink : ZaPdfDeviceSink {
  std::size_t items = 0;
  void fillPath(const ZaPdfDevicePath&, bool, const ZaPdfDeviceColor&) override { ++items; }
  void strokePath(const ZaPdfDevicePath&, const ZaPdfDeviceStroke&, const ZaPdfDeviceColor&) override { ++items; }
  void fillText(const ZaPdfDeviceText&, const ZaPdfDeviceColor&) override { ++items; }
  void fillImage(const ZaPdfDeviceImage&) override { ++items; }
  void fillShade(const ZaPdfDeviceShade&) override { ++items; }
  // Pixels too, so that pictures and tiled patterns are drawn.
  bool wantImagePixels() const override { return true; }
};

struct TakingGrabber : ZaPdfImportBaseObjectGrabber {
  std::size_t points = 0;
  bool imageClipping = false;
  bool isImageClippingEnabled() const override { return imageClipping; }
  bool needToAddGraphics(bool*) override { return true; }
  bool needToAddText(bool*) override { return true; }
  bool needToAddImage(bool*) override { return true; }
  void addPath(const ZaPdfImportPathData*, unsigned long count, const ZaPdfImportColor*, const ZaPdfImportColor*,
               const float*, bool, const wchar_t*, bool, const LineTypeInfo*, const char*, bool) override {
    points += count;
  }
  bool isClippingEnabled() const override { return true; }
  float getWidth() override { return 612; }
  float getHeight() override { return -792; }
};

void readPage(FPDF_DOCUMENT doc, FPDF_OBJECT groups, FPDF_OBJECT on, FPDF_OBJECT off, int index) {
  FPDF_PAGE page = FPDF_LoadPage(doc, index);
  if (!page) return;
  float l, b, r, t;
  FPDFPage_GetMediaBox(page, &l, &b, &r, &t);
  FPDF_PageLayerInfo info;
  if (FPDF_GetPageLayers(doc, page, index, info) && !info.names.empty()) {
    int num = info.objNums.empty() ? -1 : info.objNums[0];
    FPDF_EnableLayer(doc, groups, num, on, off, info.names[0], false);
    FPDF_IsLayerEnabled(doc, num, off, info.names[0]);
  }
  std::vector<FPDF_PageMeasureDictInfo> measures;
  FPDF_GetMeasureDictInfo(doc, index, measures);
  std::vector<LinkInfo> links;
  getLinkInfoFromPDFPage(page, links);
  // A quarter of the page at 36 pixels per inch, capped as the underlay
  // drawing caps it.
  double w = FPDF_GetPageWidth(page), h = FPDF_GetPageHeight(page);
  ZaPdfRegionPicture picture;
  zaPdfRenderPageRegion(page, w, h, {0, 0, w / 2, h / 2}, 36, FPDF_ANNOT, 0x00FFFFFF, picture);
  CountingSink sink;
  zaPdfRunPageDevice(page, sink);
  TakingGrabber grabber;
  FPDF_ImportPage(page, &grabber, 0);
  // Again with every text flag (Type 3 text as runs, all text filled), the
  // form fields, and images cut to their clips.
  TakingGrabber clipping;
  clipping.imageClipping = true;
  FPDF_ImportPage(page, &clipping, 2 | 4 | 8 | 16 | 32);
  FPDF_ClosePage(page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* password : {"", "user"}) {
    FPDF_DOCUMENT doc = FPDF_LoadMemDocument(data, size, password, std::size_t(256) << 20);
    if (!doc) continue;
    FPDF_OBJECT groups = nullptr, on = nullptr, off = nullptr;
    FPDF_LoadLayers(doc, &groups, &on, &off);
    int pages = FPDF_GetPageCount(doc);
    for (int i = 0; i < pages && i < 2; ++i) readPage(doc, groups, on, off, i);
    std::vector<std::vector<Stream3DInfo>> streams;
    FPDF_Fill_3D_StreamsInfo(doc, streams);
    FPDF_DocumentHasXFA(doc);
    FPDF_CloseDocument(doc);
    break;
  }
  return 0;
}
