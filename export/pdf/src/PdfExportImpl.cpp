// The export run: pages from layouts, drawn by a PDF device per page, and
// the file written under a temporary name and renamed on success.
#include "PdfExportImpl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "PDF2dExportDevice.h"
#include "PdfArray.h"
#include "PdfAux.h"
#include "PdfContentStream.h"
#include "PdfExportErrors.h"
#include "PdfIStream.h"
#include "PdfPages.h"
#include "RxObject.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_run_detail {
// The factor as the PDF page rules give it: 72 / 25.4 computed in doubles
// rounds one unit higher and puts a 5080 mm page just past 14400 points.
constexpr double kPointsPerMm = 2.8346456692913384;
// Counted in points, so pageParamsOf compares it with the paper only after toPoints has run; 5080
// mm comes to 14400 points, and the comparison lets exactly that size through.
constexpr double kLargestPdf1Page = 14400.0;

/// The paper as it lies on the page: turned across for a quarter turn.
void applyRotation(PdfLayoutPage& page) {
  // Only odd values, the quarter turns either way, swap the sides; 0 and 2 leave the paper as it
  // is.
  if ((page.plotRotation & 1) == 0) return;
  const PdfPageParams p = page.paper;
  page.paper = PdfPageParams{p.paperHeight, p.paperWidth, p.bottomMargin, p.topMargin, p.leftMargin, p.rightMargin};
}

// Scales sizes and margins together so that they stay in one unit. It must run once per page: a
// second call would scale the paper again.
void toPoints(PdfPageParams& p) {
  for (double* v : {&p.paperWidth, &p.paperHeight, &p.leftMargin, &p.rightMargin, &p.bottomMargin, &p.topMargin}) {
    *v *= kPointsPerMm;
  }
}

// Margins must leave a printable area of more than zero in both directions. A NaN fails the
// comparisons by itself, while an infinite width would pass them, hence the isfinite test at the
// end.
bool validPaper(const PdfPageParams& p) {
  return p.paperWidth > 0 && p.paperHeight > 0 && p.leftMargin >= 0 && p.rightMargin >= 0 && p.bottomMargin >= 0 &&
         p.topMargin >= 0 && p.leftMargin + p.rightMargin < p.paperWidth &&
         p.bottomMargin + p.topMargin < p.paperHeight && std::isfinite(p.paperWidth + p.paperHeight);
}

// Looks the page up by layout index in the Kids array, so the document must hold its pages there
// in layout order. A missing array or page throws instead of returning a code, which ends the run
// even when stopOnLayoutError is off.
KV_PDF::PDFSmartPtr<KV_PDF::PDFPageDictionary> pageAt(KV_PDF::PDFDocument& doc, std::uint32_t index) {
  auto kids = KV_PDF::PDFSmartPtr<KV_PDF::PDFArray>(doc.Root()->getPages()->Find("Kids"));
  if (kids.isNull() || index >= kids->length()) throw KV_PDF::PdfException(6);
  return KV_PDF::PDFSmartPtr<KV_PDF::PDFPageDictionary>(kids->getAt(index));
}

/// Fits the plot window into the printable area of the page (device units).
void setUpView(PDF2dExportView& view, const PdfLayoutPage& page, double toDevice) {
  const PdfPageParams& p = page.paper;
  // The paper is already in points here. With a resolution of 720, toDevice is 10, so a left
  // margin of 28 points puts the left edge at 280 device units.
  const ZaGsDCRectDouble rect{p.leftMargin * toDevice, p.bottomMargin * toDevice,
                              (p.paperWidth - p.rightMargin) * toDevice, (p.paperHeight - p.topMargin) * toDevice};
  view.setPlotWindow(page.plotMinX, page.plotMinY, page.plotMaxX, page.plotMaxY, rect, page.plotRotation);
}

/// A viewport over the printable area measuring in drawing units.
void addMeasure(KV_PDF::PDFPageDictionary& page, const ZaGeMatrix3d& plotToDevice, const PdfLayoutPage& layout,
                double toDevice) {
  // The length of the transformed X unit vector gives the scale whatever the rotation of the plot.
  const double devicePerUnit = std::hypot(plotToDevice.entry[0][0], plotToDevice.entry[1][0]);
  if (!(devicePerUnit > 0)) return;
  const PdfPageParams& p = layout.paper;
  const std::int32_t rect[4] = {std::int32_t(p.leftMargin), std::int32_t(p.bottomMargin),
                                std::int32_t(p.paperWidth - p.rightMargin), std::int32_t(p.paperHeight - p.topMargin)};
  // The last argument is drawing units per point: with 10 device units per point and 5 per drawing
  // unit, one point measures 2 units.
  PDFAUX::createMeasuringViewPort(rect, *page.document(), page, toDevice / devicePerUnit);
}

/// A file beside `path` that no other writer uses; -1 on failure.
int openTemporary(const std::string& path, std::string& tmpPath) {
  // mkstemp overwrites the six X characters in place, so after the call tmpPath holds the real
  // name the caller needs for renaming or removing. Keeping the file beside the output keeps both
  // on one file system, which rename needs.
  tmpPath = path + ".XXXXXX";
  return ::mkstemp(tmpPath.data());
}

// A write may take only part of the bytes, so the loop goes on from where the last one ended. The
// fsync comes before the rename in publish, so that the output name does not point at data that
// has not reached the disk.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return ::fsync(fd) == 0;
}

/// Writes the bytes under a temporary name and renames it to `path`.
bool publish(const std::string& path, const std::string& bytes) {
  std::string tmpPath;
  const int fd = openTemporary(path, tmpPath);
  if (fd < 0) return false;
  // mkstemp creates the file readable by its owner only, so the mode is widened before the file
  // gets its final name.
  const bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes);
  // The descriptor is closed even after a failed write, and the result counts, since close can
  // still report a write error.
  const bool closed = ::close(fd) == 0;
  if (written && closed && std::rename(tmpPath.c_str(), path.c_str()) == 0) {
    return true;
  }
  std::remove(tmpPath.c_str());
  return false;
}
}  // namespace pdf_export_run_detail

// Must succeed before run, which uses the database pointer without checking it again.
std::uint32_t CPdfExportImpl::init(const PDFExportParams& params) {
  const std::uint32_t r = m_holder.init(params);
  if (r != 0) return r;
  m_document.setPdfA(false);
  return 0;
}

// Needs a successful init. The order matters: the layout list is completed first, because both the
// page parameters and the number of pages are sized from it. The optimizers are cleared before
// drawing and run once after the last layout; an error from base_run skips them.
std::uint32_t CPdfExportImpl::run() {
  PDFExportParams& p = m_holder.params();
  if (p.layouts.empty()) p.layouts.push_back(p.database->activeLayoutName());
  // The holder did the same in init, but only for a list that was not empty; this covers the
  // active layout added just above.
  if ((p.flags & kZoomToExtentsMode) == 0) p.pageParams.resize(p.layouts.size());
  PDFAUX::createBasePDF4DWG(m_document, m_holder, std::uint32_t(p.layouts.size()));
  m_fontOptimizer.clear((p.flags & kEmbededOptimizedTTF) != 0, (p.flags & kEmbededTTF) != 0);
  m_type3Optimizer.clear();
  const std::uint32_t r = base_run();
  if (r != 0) return r;
  m_fontOptimizer.Optimize();
  m_type3Optimizer.Optimize();
  return r;
}

std::uint32_t CPdfExportImpl::base_run() {
  PDFExportParams& p = m_holder.params();
  const std::size_t n = p.pageParams.size();
  const bool fromLayout = n == 0 && p.layouts.size() == 1;
  // In this mode the caller gives one paper for all layouts or one for each. None at all is
  // accepted for a single layout, which then keeps its own paper. Three layouts with two papers
  // are refused.
  if ((p.flags & kZoomToExtentsMode) != 0 && !fromLayout && n != 1 && n != p.layouts.size()) {
    return kLayoutsPagesMismatch;
  }
  for (std::uint32_t i = 0; i < p.layouts.size(); ++i) {
    const std::uint32_t r = exportLayout(i);
    // The holder keeps plain pointers to the page and content of the layout just drawn, so they
    // are reset after each one, failed or not.
    m_holder.setContentCommands(nullptr);
    m_holder.setCurrentPage(nullptr);
    // Without stopOnLayoutError a failed layout is passed over and the run still returns 0.
    if (r != 0 && p.stopOnLayoutError) return r;
  }
  return 0;
}

// Works in millimetres up to toPoints and leaves points in page.paper. The layout's own paper is
// replaced only in zoom-to-extents mode, and only outside that mode is it turned for the plot
// rotation.
std::uint32_t CPdfExportImpl::pageParamsOf(std::uint32_t index, PdfLayoutPage& page) {
  PDFExportParams& p = m_holder.params();
  if (!p.database->layoutPage(p.layouts[index], page)) return kLayoutNotFound;
  if ((p.flags & kZoomToExtentsMode) != 0 && !p.pageParams.empty()) {
    page.paper = p.pageParams[p.pageParams.size() == 1 ? 0 : index];
  }
  if (!pdf_export_run_detail::validPaper(page.paper)) return kInvalidPageParamsFromLayout;
  if ((p.flags & kZoomToExtentsMode) == 0) pdf_export_run_detail::applyRotation(page);
  pdf_export_run_detail::toPoints(page.paper);
  // The limit is tested on the final paper, because chooseVersion sees only the papers passed to
  // init and not one that comes from a layout.
  if (p.version < 20 && (page.paper.paperWidth > pdf_export_run_detail::kLargestPdf1Page ||
                         page.paper.paperHeight > pdf_export_run_detail::kLargestPdf1Page)) {
    return kInvalidPageParams;
  }
  return 0;
}

std::uint32_t CPdfExportImpl::exportLayout(std::uint32_t index) {
  PdfLayoutPage layout;
  const std::uint32_t r = pageParamsOf(index, layout);
  if (r != 0) return r;
  auto page = pdf_export_run_detail::pageAt(m_document, index);
  auto box = KV_PDF::PDFRectangle::createObject(m_document, false);
  // Rounds to whole points: A4 at 595.28 by 841.89 becomes 595 by 842.
  box->set(0, 0, std::int32_t(std::floor(layout.paper.paperWidth + 0.5)),
           std::int32_t(std::floor(layout.paper.paperHeight + 0.5)));
  page->AddItem("MediaBox", box);
  auto content = KV_PDF::PDFSmartPtr<KV_PDF::PDFContentStream>(page->Find("Contents"));
  if (content.isNull()) throw KV_PDF::PdfException(6);
  m_holder.setCurrentPage(page.get());
  m_holder.setContentCommands(content.get());
  // An empty plot window, or one with NaN limits, is no error: the page keeps its size and stays
  // blank.
  if (!(layout.plotMaxX > layout.plotMinX) || !(layout.plotMaxY > layout.plotMinY)) return 0;
  PdfExportDatabase* db = m_holder.params().database;
  // Device units per point; dividing by 72.0 keeps the fraction.
  const double toDevice = m_holder.params().geometryResolution / 72.0;
  ZaStaticRxObject<PDF2dExportDevice> device;
  ZaStaticRxObject<PDF2dExportView> view;
  device.setParams(&m_holder);
  device.setDatabase(db);
  device.setUserGiContext(db->giContext());
  device.onSize(ZaGsDCRect{0, 0, std::int64_t(layout.paper.paperWidth * toDevice),
                           std::int64_t(layout.paper.paperHeight * toDevice)});
  pdf_export_run_detail::setUpView(view, layout, toDevice);
  for (ZaGiDrawable* d : layout.drawables) view.add(d);
  device.addView(&view);
  device.update();
  // The view is declared after the device and so destroyed first; it has to be detached before
  // that happens.
  device.eraseView(&view);
  if ((m_holder.params().flags & kMeasuring) != 0)
    pdf_export_run_detail::addMeasure(*page, view.plotToDevice(), layout, toDevice);
  return 0;
}

// The whole document is built in memory first, so a failed export never touches the disk. The
// result strings are copied before the check and are therefore available after a failure too.
std::uint32_t CPdfExportImpl::exportFile() {
  auto out = KV_PDF::PDFSmartPtr<KV_PDF::PDFIStream>(KV_PDF::PDFMemoryStream::createObject());
  const bool ok = m_document.Export(out.get(), KV_PDF::PDFVersion(ZaPDF::PDFFormatVersions(m_holder.params().version)));
  m_resultStrings = m_holder.params().resultStrings;
  if (!ok) return kInternalError;
  std::string bytes(std::size_t(out->length()), '\0');
  out->rewind();
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return pdf_export_run_detail::publish(m_holder.params().outputFile, bytes) ? std::uint32_t(0)
                                                                             : std::uint32_t(kInternalError);
}

}  // namespace KV_PDF_2D_EXPORT
