// The region render behind the underlay picture: the page is placed so that
// the region's upper-left corner lands on the picture's origin.
#include "pdfunderlay/wrapper/PdfPageRegionRender.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Rejects NaN and infinities as well as large values, because converting a double that int cannot
// hold is undefined behaviour.
bool fitsInt(double v) { return std::isfinite(v) && std::fabs(v) < double(INT_MAX); }

struct PauseAlways : IFSDK_PAUSE {
  PauseAlways() {
    // Asking for a pause at every check makes PDFium hand control back between steps, which gives
    // the loop in renderProgressive its chances to poll abort.
    NeedToPauseNow = [](IFSDK_PAUSE*) { return 1; };
  }
};

int renderProgressive(FPDF_BITMAP bitmap, FPDF_PAGE page, const int place[4], int flags,
                      const std::function<bool()>& abort) {
  PauseAlways pause;
  int status = FPDF_RenderPageBitmap_Start(bitmap, page, place[0], place[1], place[2], place[3], 0, flags, &pause);
  while (status == FPDF_RENDER_TOBECONTINUED) {
    if (abort && abort()) break;
    status = FPDF_RenderPage_Continue(page, &pause);
  }
  // Form fields are drawn only over a finished page. After an abort the status is still
  // FPDF_RENDER_TOBECONTINUED, so the caller sees a failure, and the close below runs on either
  // path to release the progressive state.
  if (status == FPDF_RENDER_DONE) FPDF_FFLDraw(bitmap, page, place[0], place[1], place[2], place[3], 0, flags);
  FPDF_RenderPage_Close(page);
  return status;
}

}  // namespace

void zaPdfRegionBitmapSize(const ZaPdfRegion& region, double resolution, double& scale, int& width, int& height) {
  scale = resolution / 72;
  double w0 = std::trunc(region.x1 - region.x0), h0 = std::trunc(region.y1 - region.y0);
  // Writing the test as !(w0 > 0) also catches NaN. A region under one point wide or high
  // truncates to 0 and yields an empty size.
  if (!std::isfinite(scale) || scale <= 0 || !(w0 > 0) || !(h0 > 0) || !std::isfinite(w0) || !std::isfinite(h0)) {
    width = height = 0;
    return;
  }
  while (scale * w0 * h0 * scale > kZaPdfRegionMaxPixels) scale *= 0.95;
  width = fitsInt(scale * w0) ? int(scale * w0) : 0;
  height = fitsInt(h0 * scale) ? int(h0 * scale) : 0;
}

ZaResult zaPdfRenderPageRegion(FPDF_PAGE page, double pageWidth, double pageHeight, const ZaPdfRegion& region,
                               double resolution, int flags, std::uint32_t fillColor, ZaPdfRegionPicture& out,
                               const std::function<bool()>& abort) {
  double p = 0;
  int wB = 0, hB = 0;
  zaPdfRegionBitmapSize(region, resolution, p, wB, hB);
  // PDF y grows upwards and bitmap y downwards, so the top offset is measured from the page's top
  // edge. For a 612 × 792 page, region (100, 200) to (300, 500) and scale 2, the page is placed at
  // (-200, -584) with size 1224 × 1584.
  const double place[4] = {-std::trunc(p * region.x0), std::trunc(p * region.y1 - p * pageHeight),
                           std::trunc(p * pageWidth), std::trunc(p * pageHeight)};
  for (double v : place)
    if (!fitsInt(v)) return eCreateFailed;
  FPDF_BITMAP bitmap = FPDFBitmap_Create(wB, hB, 1);
  if (!bitmap) return eCreateFailed;
  FPDFBitmap_FillRect(bitmap, 0, 0, wB, hB, fillColor);
  const int iplace[4] = {int(place[0]), int(place[1]), int(place[2]), int(place[3])};
  if (renderProgressive(bitmap, page, iplace, flags, abort) != FPDF_RENDER_DONE) {
    FPDFBitmap_Destroy(bitmap);
    return eCreateFailed;
  }
  const std::uint8_t* buffer = FPDFBitmap_GetBuffer(bitmap);
  if (!buffer) {
    FPDFBitmap_Destroy(bitmap);
    return eNullPtr;
  }
  out.width = wB;
  out.height = hB;
  out.stride = FPDFBitmap_GetStride(bitmap);
  // This is the scale really used, which the pixel cap may have pushed below resolution / 72.
  out.scale = p;
  zaPdfBitmapTakePixels(bitmap, out.pixels);
  FPDFBitmap_Destroy(bitmap);
  return eOk;
}
