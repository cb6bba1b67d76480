// The export run: pages from layouts, drawn by a PDF device per page, and
// the file written under a temporary name and renamed on success.
#include "export/PdfExportImpl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>

#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/document/PdfArray.h"
#include "export/PdfAux.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/export/PdfExportErrors.h"
#include "pdf/document/PdfIStream.h"
#include "pdf/document/PdfPages.h"
#include "runtime/rx/RxObject.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/viewport/ZaDbViewport.h"
#include "gi/vectorizer/GiExtCalc.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/module/ZaDbSpaceExtents.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "export/PdfPagePlacement.h"
#include "pdf/document/PdfOutline.h"
#include "pdf/document/PdfQpdfHelper.h"
#include "export/PdfWatermark.h"
#include "pdf/export/PdfExport.h"
#include "gs/GsViewImpl.h"
#include "database/root/ZaDbBasePEs.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "database/layout/ZaGsLayoutHelper.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_run_detail {
// The factor as the PDF page rules give it: 72 / 25.4 computed in doubles
// rounds one unit higher and puts a 5080 mm page just past 14400 points.
constexpr double kPointsPerMm = 2.8346456692913384;
// The PDF 1.x limit on a page side in points. The test in exportLayout is a strict "greater than",
// so a page of exactly 14400 points (200 inches at 72 points) still passes.
constexpr double kLargestPdf1Page = 14400.0;

// Scales in place, so a second call on the same parameters would scale twice; exportLayout hands
// it a copy. A 210 x 297 mm sheet becomes about 595.28 x 841.89 points.
void toPoints(PdfPageParams& p) {
  for (double* v : {&p.paperWidth, &p.paperHeight, &p.leftMargin, &p.rightMargin, &p.bottomMargin, &p.topMargin}) {
    *v *= kPointsPerMm;
  }
}

// The margins must leave a strip of paper between them: 105 + 105 on a width of 210 is refused.
// NaN fails the comparisons by itself, but an infinite side would pass them, which is why the
// isfinite test is needed.
bool validPaper(const PdfPageParams& p) {
  return p.paperWidth > 0 && p.paperHeight > 0 && p.leftMargin >= 0 && p.rightMargin >= 0 && p.bottomMargin >= 0 &&
         p.topMargin >= 0 && p.leftMargin + p.rightMargin < p.paperWidth &&
         p.bottomMargin + p.topMargin < p.paperHeight && std::isfinite(p.paperWidth + p.paperHeight);
}

// Reads the page straight from the Kids array of the document's page tree, so the pages must
// already exist there in layout order. A missing array or an index past its end throws instead of
// returning null.
KV_PDF::PDFSmartPtr<KV_PDF::PDFPageDictionary> pageAt(KV_PDF::PDFDocument& doc, std::uint32_t index) {
  auto kids = KV_PDF::PDFSmartPtr<KV_PDF::PDFArray>(doc.Root()->getPages()->Find("Kids"));
  if (kids.isNull() || index >= kids->length()) throw KV_PDF::PdfException(6);
  return KV_PDF::PDFSmartPtr<KV_PDF::PDFPageDictionary>(kids->getAt(index));
}

/// x rounded half away from zero; ZaError(eArithmeticOverflow) beyond 64 bits.
std::int64_t roundedDeviceUnits(double x) {
  // The cast below cuts toward zero, so the half is added away from zero first: 2.5 becomes 3.0
  // and gives 3, -2.5 becomes -3.0 and gives -3.
  const double r = x >= 0 ? x + 0.5 : x - 0.5;
  // Written as a negated "less than" so that NaN throws too. The bound lies just under 2^63 (about
  // 9.223e18), which keeps the cast below within range.
  if (!(std::fabs(r) < 9.2e18)) throw ZaError(eArithmeticOverflow);
  return std::int64_t(r);
}

/// The page in device units, rounded to whole units when the rounded page
/// still holds its margins.
void toDeviceUnits(PdfPageParams& p, double s) {
  // A factor of zero or next to it would wipe out the page, so the sizes are then left unscaled.
  // At 600 dots per inch the factor is 600 / 72, and 595.28 points become about 4960.6 units.
  if (s > 1e-8) {
    for (double* v : {&p.paperWidth, &p.paperHeight, &p.leftMargin, &p.rightMargin, &p.bottomMargin, &p.topMargin})
      *v *= s;
  }
  // The paper sides are rounded to the nearest unit, while the margins below are cut toward zero,
  // so rounding cannot make a margin larger: 4960.6 becomes 4961, a margin of 17.9 becomes 17.
  const double w = double(roundedDeviceUnits(p.paperWidth)), h = double(roundedDeviceUnits(p.paperHeight));
  const PdfPageParams r{w, h, double(std::int32_t(p.leftMargin)), double(std::int32_t(p.rightMargin)),
                        double(std::int32_t(p.bottomMargin)), double(std::int32_t(p.topMargin))};
  // When rounding leaves no room, p keeps its scaled but unrounded values. A width of 0.4 without
  // margins rounds to 0, fails 0 < 0 and stays 0.4.
  if (r.paperWidth >= 0 && r.paperHeight >= 0 && r.leftMargin >= 0 && r.rightMargin >= 0 && r.bottomMargin >= 0 &&
      r.topMargin >= 0 && r.leftMargin + r.rightMargin < r.paperWidth && r.bottomMargin + r.topMargin < r.paperHeight)
    p = r;
}

/// The name of the current layout; the model's for a drawing without layouts.
ZaString currentLayoutName(ZaDbBaseDatabasePE& pe, ZaRxObject* db) {
  ZaRxObjectPtr object;
  // A failed lookup leaves the pointer null. The cast below then gives null as well, and the name
  // falls back to the model's.
  try {
    object = pe.openObject(pe.currentLayoutId(db));
  } catch (const ZaError&) {
  }
  auto* layout = dynamic_cast<ZaDbLayout*>(object.get());
  return layout ? layout->getLayoutName() : ZaString(ZaDbFileLiterals::kModelLayoutName);
}

/// Takes the views off the page's device when the page is done: the device
/// outlives the layout helper that holds them only on the stack.
struct ViewsErased {
  explicit ViewsErased(ZaGsDevice& d) : device(d) {}
  ZaGsDevice& device;
  ViewsErased(const ViewsErased&) = delete;
  ViewsErased& operator=(const ViewsErased&) = delete;
  ~ViewsErased() { device.eraseAllViews(); }
};

/// A file name without its folders and extension: cut after the last "."
/// and before the last "/".
ZaString bareFileName(const ZaString& path) {
  std::wstring name(path.c_str());
  // The extension goes first, then the folders: "/jobs/plan.v2.dwg" becomes "/jobs/plan.v2" and
  // then "plan.v2". A name without a dot or slash skips that cut.
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  const std::size_t slash = name.rfind(L'/');
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  return ZaString(name.c_str());
}

/// Whether the written file passes post-processing: always with flag
/// kLinearized, else when a password is given for PDF 1.3 or later.
bool postProcessed(const PDFExportParams& p) {
  if ((p.flags & kLinearized) != 0) return true;
  return (!p.userPassword.isEmpty() || !p.ownerPassword.isEmpty()) && p.version > 12;
}

/// The corners of a view's rectangle on the page taken back into the
/// drawing: lower left, upper left, upper right, lower right.
void viewCorners(const ZaGsViewImpl& view, ZaArray<ZaGePoint2d>& corners) {
  // Two opposite corners go through the inverse matrix, and the other two are put together from
  // their x and y, so the result lies along the drawing's axes. The order of the corners matters:
  // the geographic points are paired with them by index.
  ZaGsDCRectDouble r;
  view.getViewport(r);
  const ZaGeMatrix3d toWorld = view.worldToDeviceMatrix().inverse();
  // The sides of a viewport may come swapped; min and max make c0 the lower left corner on the
  // page whichever way round they are.
  const ZaGePoint3d c0 = toWorld * ZaGePoint3d(std::min(r.m_minX, r.m_maxX), std::min(r.m_minY, r.m_maxY), 0.0);
  const ZaGePoint3d c1 = toWorld * ZaGePoint3d(std::max(r.m_minX, r.m_maxX), std::max(r.m_minY, r.m_maxY), 0.0);
  for (const ZaGePoint2d& p : {ZaGePoint2d(c0.x, c0.y), ZaGePoint2d(c0.x, c1.y), ZaGePoint2d(c1.x, c1.y),
                               ZaGePoint2d(c1.x, c0.y)})
    corners.append(p);
}

/// True for a drawing that keeps no layouts (a drawing of the oldest kind).
bool withoutLayouts(ZaDbBaseDatabasePE& pe, ZaRxObject* db) {
  // A null iterator, an empty one and a lookup that throws ZaError all count as having no layouts.
  // exportLayout relies on this to accept the model's name when no layout of that name is found.
  try {
    ZaRxIteratorPtr it = pe.layouts(db);
    return it.isNull() || it->done();
  } catch (const ZaError&) {
    return true;
  }
}

/// The drawn extents of a space's entities, the sheet's own viewport left
/// out; invalid when none has any.
ZaGeExtents3d spaceExtents(ZaRxObject* db, const ZaRxObjectPtr& space, const ZaGeMatrix3d* worldToEye = nullptr) {
  // Needs both a block table record and a ZaDbDatabase; with anything else the extents stay as
  // constructed. With worldToEye the entities are measured along the axes of that view instead of
  // the world's.
  auto block = ZaDbBlockTableRecord::cast(space.get());
  auto* database = dynamic_cast<ZaDbDatabase*>(db);
  if (!block || !database) return ZaGeExtents3d();
  return worldToEye ? zaDbSpaceDrawnExtents(database, *block, *worldToEye) : zaDbSpaceDrawnExtents(database, *block);
}

/// A plan view of model space for a device the database set up no view on:
/// a model layout without its active viewport, or a drawing without layouts.
void addModelView(ZaGsDevice& device, ZaDbBaseDatabasePE& pe, ZaRxObject* db) {
  // The viewport from (0, 0) to (1, 1) covers the whole device; the placement step sets the real
  // one later. If the model block cannot be drawn, the view is still added but stays empty.
  ZaSmartPtr<ZaGsView> view = device.createView();
  device.addView(view.get());
  view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(1.0, 1.0));
  ZaRxObjectPtr model = pe.openObject(pe.getModelBlockId(db));
  if (auto* drawable = dynamic_cast<ZaGiDrawable*>(model.get())) view->add(drawable, nullptr);
}

/// A viewport over the printed area measuring in drawing units.
void addMeasure(KV_PDF::PDFPageDictionary& page, ZaGsDevice& layoutDevice, const ZaGsDCRectDouble& plotted,
                double toDevice) {
  // A paper layout is measured through its overall view, which shows the sheet itself; other
  // devices use their first view. Without a view no measure is written.
  ZaGsView* view = layoutDevice.numViews() > 0 ? layoutDevice.viewAt(0) : nullptr;
  if (auto paper = ZaGsPaperLayoutHelper::cast(&layoutDevice)) view = paper->overallView().get();
  if (view == nullptr) return;
  const ZaGeMatrix3d m = view->worldToDeviceMatrix();
  // The length of the drawing's x axis on the device, taken over both components so that a rotated
  // view gives the same scale as an upright one.
  const double devicePerUnit = std::hypot(m.entry[0][0], m.entry[1][0]);
  // Stops a zero scale, which would be divided by below, and NaN as well.
  if (!(devicePerUnit > 0)) return;
  // Dividing by toDevice (device units per point) turns the plotted area into page points, cut to
  // whole numbers.
  const std::int32_t rect[4] = {std::int32_t(std::min(plotted.m_minX, plotted.m_maxX) / toDevice),
                                std::int32_t(std::min(plotted.m_minY, plotted.m_maxY) / toDevice),
                                std::int32_t(std::max(plotted.m_minX, plotted.m_maxX) / toDevice),
                                std::int32_t(std::max(plotted.m_minY, plotted.m_maxY) / toDevice)};
  // The last argument is drawing units per point: with 600 / 72 = 8.33 device units per point and
  // 2 device units per drawing unit, one point measures about 4.17 units.
  PDFAUX::createMeasuringViewPort(rect, *page.document(), page, toDevice / devicePerUnit);
}

/// A file beside `path` that no other writer uses; -1 on failure.
int openTemporary(const std::string& path, std::string& tmpPath) {
  // mkstemp writes the chosen name over the six X's, so tmpPath names the real file afterwards.
  // Keeping it in the output's folder lets the later rename stay within one file system.
  tmpPath = path + ".XXXXXX";
  return ::mkstemp(tmpPath.data());
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped. A result of
// zero or less counts as failure.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  // The data is forced to disk before the caller renames the file, so the final name is not given
  // to contents that are still only in memory.
  return ::fsync(fd) == 0;
}

/// Writes the bytes under a temporary name and renames it to `path`.
bool publish(const std::string& path, const std::string& bytes) {
  std::string tmpPath;
  const int fd = openTemporary(path, tmpPath);
  if (fd < 0) return false;
  // mkstemp creates the file readable by its owner alone; the mode is widened on the open
  // descriptor. If that fails, nothing is written.
  const bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes);
  // Closed whether or not the writing worked, so the descriptor does not leak. The result counts
  // because close can report a write error that came late.
  const bool closed = ::close(fd) == 0;
  // rename replaces an existing output in one step, so until it succeeds the previous file stays
  // as it was. In the other cases the temporary file is removed below.
  if (written && closed && std::rename(tmpPath.c_str(), path.c_str()) == 0) {
    return true;
  }
  std::remove(tmpPath.c_str());
  return false;
}
/// The corners of the plotted area from its top left, counter-clockwise.
std::vector<ZaGePoint2d> clipOutline(const ZaGsDCRectDouble& r) {
  return {ZaGePoint2d(r.m_minX, r.m_maxY), ZaGePoint2d(r.m_minX, r.m_minY), ZaGePoint2d(r.m_maxX, r.m_minY),
          ZaGePoint2d(r.m_maxX, r.m_maxY)};
}
}  // namespace pdf_export_run_detail

// The members are destroyed after this body, so the holder and the list of databases are still
// there while the transactions are undone.
CPdfExportImpl::~CPdfExportImpl() {
  m_document.clearDictionaries();
  abortTransactions();
}

// Looked up anew for the parameters' current database on each call, because useDatabaseOf changes
// that database between pages. A pointer fetched for one page should not be carried over to the
// next.
ZaDbBaseDatabasePE* CPdfExportImpl::databasePE() const {
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(m_holder.params().database);
  if (pe.isNull()) throw ZaError(eNotThatKindOfClass);
  return pe.get();
}

// Undoes the databases in reverse order of opening. Each one leaves the list before its abort, so
// a throw cannot bring the loop back to it, and exceptions are swallowed because the destructor
// calls this.
void CPdfExportImpl::abortTransactions() {
  while (!m_transacted.empty()) {
    ZaRxObject* db = m_transacted.back();
    m_transacted.pop_back();
    try {
      ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db);
      if (pe) pe->abortTransaction(db);
    } catch (...) {
    }
  }
}

std::uint32_t CPdfExportImpl::startTransactions() {
  const PDFExportParams& p = m_holder.params();
  std::vector<ZaRxObject*> databases;
  // The single database counts only when the list is empty; otherwise the list alone decides.
  if (p.databases.empty()) databases.push_back(p.database);
  for (const ZaRxObjectPtr& db : p.databases) databases.push_back(db.get());
  for (ZaRxObject* db : databases) {
    // The transactions opened before the null entry stay recorded in m_transacted, and the
    // destructor aborts them.
    if (db == nullptr) return kNullDatabase;
    // A host's wrapper ends the walk: it and the databases after it are
    // drawn without a transaction of the run.
    if (dynamic_cast<ZaPDF::ZaDatabaseToPdfWrapperInterface*>(db) != nullptr) break;
    // Several layouts may come from the same database; it gets one transaction, however often it
    // is listed.
    if (std::find(m_transacted.begin(), m_transacted.end(), db) != m_transacted.end()) continue;
    ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db);
    if (pe.isNull()) throw ZaError(eNotThatKindOfClass);
    pe->startTransaction(db);
    // Recorded after startTransaction has returned, so a database whose start threw is not aborted
    // later.
    m_transacted.push_back(db);
  }
  return 0;
}

void CPdfExportImpl::useDatabaseOf(std::uint32_t index) {
  PDFExportParams& p = m_holder.params();
  m_wrapper = nullptr;
  if (!p.databases.empty() && index < p.databases.size())
    m_wrapper = dynamic_cast<ZaPDF::ZaDatabaseToPdfWrapperInterface*>(p.databases[index].get());
  // The member holds the page's database through a smart pointer, while the parameters get a plain
  // pointer to it below.
  m_pageDatabase = m_holder.getDatabase(index);
  if (m_wrapper != nullptr) m_wrapper->beginPage();
  // An unchanged database keeps the layers it has. Index 0 is exempt because run may already have
  // set p.database to this very database without preparing its layers.
  if (index > 0 && m_pageDatabase.get() == p.database) return;
  p.database = m_pageDatabase.get();
  m_holder.prepareLayers(p.database);
}

// The holder takes the parameters first, and the document is then set up from the holder's copy
// rather than from the argument. An error there returns before the document is touched.
std::uint32_t CPdfExportImpl::init(const PDFExportParams& params) {
  const std::uint32_t r = m_holder.init(params);
  if (r != 0) return r;
  // Every stream made from here on takes its filters from these two.
  m_document.flateEncode = (m_holder.params().flags & kFlateCompression) != 0;
  m_document.asciiHexEncode = (m_holder.params().flags & kASCIIHexEncoding) != 0;
  // Object streams exist from PDF 1.5 on, and versions are counted in tenths here, hence 15.
  m_document.objectStreams = m_holder.params().version >= 15;
  m_document.setPdfA(m_holder.params().pdfAMode != 0);
  m_document.dctEncode = m_holder.params().jpegImageCompression;
  m_document.setFlateLevel(m_holder.params().flateCompressionLevel);
  return 0;
}

std::uint32_t CPdfExportImpl::run() {
  PDFExportParams& p = m_holder.params();
  // When only a list is given, its first database stands in, since the extension and the current
  // layout's name are both looked up through p.database.
  if (p.database == nullptr && !p.databases.empty()) {
    m_pageDatabase = m_holder.getDatabase(0);
    p.database = m_pageDatabase.get();
  }
  ZaDbBaseDatabasePE* pe = databasePE();
  if (p.layouts.empty()) p.layouts.push_back(pdf_export_run_detail::currentLayoutName(*pe, p.database));
  // Without zoom mode each layout gets an entry of its own, which pageParamsOf fills from that
  // layout. This is also why base_run checks the count in zoom mode alone.
  if ((p.flags & kZoomToExtentsMode) == 0) p.pageParams.resize(p.layouts.size());
  // The page tree is built for the full number of layouts before any drawing; exportLayout later
  // fetches its page from it by index.
  PDFAUX::createBasePDF4DWG(m_document, m_holder, std::uint32_t(p.layouts.size()));
  PDFAUX::createDocumentInformation(m_document, m_holder);
  if (m_document.pdfA && !PDFAUX::CreateOutputIntent(m_document)) return kInternalError;
  // Both optimizers are emptied before the pages are drawn and run once after the last one. An
  // error from base_run returns before that.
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
  // In zoom mode there may be no page entry for a single layout (the layout supplies it), one
  // entry shared by all layouts, or one per layout. Three layouts thus accept 1 or 3 entries and
  // refuse 0 or 2.
  const bool fromLayout = n == 0 && p.layouts.size() == 1;
  if ((p.flags & kZoomToExtentsMode) != 0 && !fromLayout && n != 1 && n != p.layouts.size()) {
    return kLayoutsPagesMismatch;
  }
  // Must come before the first page, because exportLayout switches the active layout and evaluates
  // fields in the drawing, and the abort is what takes such changes back.
  if (startTransactions() != 0) return kNullDatabase;
  if ((p.flags & kExportHyperLinks) != 0) m_layout2Page = std::make_shared<DbLayout2Page>(m_holder);
  for (std::uint32_t i = 0; i < p.layouts.size(); ++i) {
    useDatabaseOf(i);
    const std::uint32_t r = exportLayout(i);
    // The host's wrapper is told the result even when the layout failed.
    if (m_wrapper != nullptr) m_wrapper->pageProcessed(r);
    // The holder has plain pointers to the page just made; they are cleared after failures too, so
    // that nothing more is written through them.
    m_holder.setContentCommands(nullptr);
    m_holder.setCurrentPage(nullptr);
    // Without stopOnLayoutError a failed layout is passed over and the run still ends with 0.
    if (r != 0 && p.stopOnLayoutError) return r;
  }
  return 0;
}

// The extension is fetched inside the try as well, so a ZaError from databasePE also ends as "not
// found".
ZaDbStub* CPdfExportImpl::findLayout(const ZaString& name) const {
  try {
    return databasePE()->findLayoutNamed(m_holder.params().database, name);
  } catch (const ZaError&) {
    return nullptr;  // a drawing without a layout dictionary
  }
}

std::uint32_t CPdfExportImpl::pageParamsOf(std::uint32_t index, ZaDbStub* layoutId) {
  PDFExportParams& p = m_holder.params();
  // Has to be worked out before the resize below, after which the list is no longer empty and a
  // missing entry would look like one the caller gave.
  const bool fromLayout = (p.flags & kZoomToExtentsMode) == 0 || p.pageParams.empty();
  if (p.pageParams.empty()) p.pageParams.resize(1);
  // A single entry serves whatever index is asked for; otherwise each layout has its own. The
  // sizes here are in millimetres.
  PdfPageParams& page = p.pageParams[p.pageParams.size() == 1 ? 0 : index];
  // Without a layout there is nothing to read from, so the entry stays as it is and has to pass
  // the paper check by itself.
  if (fromLayout && layoutId != nullptr &&
      m_holder.getPageParamsFromLayout(databasePE()->openObject(layoutId).get(), page) != 0)
    return kInvalidPageParamsFromLayout;
  if (!pdf_export_run_detail::validPaper(page)) return kInvalidPageParamsFromLayout;
  return 0;
}

std::uint32_t CPdfExportImpl::exportLayout(std::uint32_t index) {
  PDFExportParams& p = m_holder.params();
  // The callback lets the host refuse the page or supply an extension for it. It stays alive until
  // this method returns, so the extension can be used throughout the page.
  PageProcessingCallback callback(p.database, p, index);
  if (!callback.proceed()) return kInvalidPageParamsFromLayout;
  m_extension = callback.extension();
  ZaDbStub* layoutId = findLayout(p.layouts[index]);
  // The model's name, compared without regard to case, is accepted without a layout object if the
  // drawing keeps no layouts at all; any other unknown name is an error.
  const bool bareModel = layoutId == nullptr && p.layouts[index].iCompare(ZaDbFileLiterals::kModelLayoutName) == 0 &&
                         pdf_export_run_detail::withoutLayouts(*databasePE(), p.database);
  if (layoutId == nullptr && !bareModel) return kLayoutNotFound;
  std::uint32_t r = pageParamsOf(index, layoutId);
  if (r != 0) return r;
  // A copy, because the entry may be shared by several pages and must stay in millimetres for the
  // next one.
  PdfPageParams page = p.pageParams[p.pageParams.size() == 1 ? 0 : index];
  pdf_export_run_detail::toPoints(page);
  if (p.version < 20 && (page.paperWidth > pdf_export_run_detail::kLargestPdf1Page ||
                         page.paperHeight > pdf_export_run_detail::kLargestPdf1Page)) {
    return kInvalidPageParams;
  }
  // The page's layout becomes the active one (its plot style table is the
  // active layout's); the transaction of the run undoes the switch.
  if (layoutId != nullptr) {
    try {
      databasePE()->setCurrentLayout(p.database, p.layouts[index]);
    } catch (const ZaError&) {
      return kInvalidPageParamsFromLayout;
    }
  }
  ZaSmartPtr<ZaGiDefaultContext> context = m_extension ? m_extension->createPageGiContext(p.database)
                                                       : ZaSmartPtr<ZaGiDefaultContext>();
  // The extension may decline to make a context, in which case the database's own is used.
  if (context.isNull()) context = databasePE()->createGiContext(p.database);
  if (m_extension) m_extension->evaluateFields(p.database);
  else databasePE()->evaluateFields(p.database, 4);
  auto pdfPage = pdf_export_run_detail::pageAt(m_document, index);
  auto box = KV_PDF::PDFRectangle::createObject(m_document, false);
  // The box takes whole points, rounded to the nearest: 595.28 x 841.89 becomes 595 x 842. The
  // unrounded sizes go on to the placement.
  box->set(0, 0, std::int32_t(std::floor(page.paperWidth + 0.5)), std::int32_t(std::floor(page.paperHeight + 0.5)));
  pdfPage->AddItem("MediaBox", box);
  auto content = KV_PDF::PDFSmartPtr<KV_PDF::PDFContentStream>(pdfPage->Find("Contents"));
  if (content.isNull()) throw KV_PDF::PdfException(6);
  // drawLayout reads the page, its content commands, m_currentPage and m_pageIndex, so these four
  // must be set before the call. It turns m_currentPage into device units, while the local page
  // stays in points for the bookmarks and watermarks below.
  m_holder.setCurrentPage(pdfPage.get());
  m_holder.setContentCommands(content.get());
  m_currentPage = page;
  m_pageIndex = index;
  r = drawLayout(layoutId, context.get());
  m_extension = nullptr;
  if (r == 0 && p.createBookmarks) addBookmark(index, *pdfPage, page);
  // Runs only for pages that have a title in the list; the last argument is true when no bookmarks
  // are made.
  if (r == 0 && index < p.bookmarkTitles.size())
    KV_PDF::KV_PDF_HELPER_FUNCS::UpdateThumbnails(m_document, pdfPage.get(), index, p.bookmarkTitles[index],
                                                  !p.createBookmarks);
  if (r == 0) addWatermarks(index, *pdfPage, page);
  return r;
}

void CPdfExportImpl::setGeoSpatialMeasuringViewport(ZaGsDevice& layoutDevice) {
  PDFExportParams& p = m_holder.params();
  ZaString wkt;
  int projected = 0, epsg = 0;
  for (int i = 0; i < layoutDevice.numViews(); ++i) {
    auto* view = dynamic_cast<ZaGsViewImpl*>(layoutDevice.viewAt(i));
    if (view == nullptr) continue;
    ZaRxObjectPtr geo = databasePE()->getGeoData(p.database, &layoutDevice, view);
    if (geo.isNull()) continue;
    ZaSmartPtr<ZaDbBaseGeoDataExportPE> gePE = ZaDbBaseGeoDataExportPE::cast(geo.get());
    if (gePE.isNull()) throw ZaError(eNotThatKindOfClass);
    // The coordinate system is read for the first view with geographic data and kept in wkt for
    // the views after it. Failing to read it ends the method, whereas failing to convert one
    // view's corners below skips just that view.
    if (wkt.isEmpty() && (gePE->getGeoDataParams(p.database, wkt, projected, epsg) != eOk || wkt.isEmpty())) return;
    ZaArray<ZaGePoint2d> model, geographic;
    pdf_export_run_detail::viewCorners(*view, model);
    if (gePE->getGeoExtents(p.database, geographic, model) != eOk) continue;
    const ZaGeMatrix3d m = view->worldToDeviceMatrix();
    // At 600 dots per inch this is 0.12, so 5000 device units become 600 points.
    const double toPoints = 72.0 / p.geometryResolution;
    // Overwrites the drawing's corners with their place on the page. It has to follow
    // getGeoExtents, which needs them in drawing coordinates.
    for (unsigned k = 0; k < model.length(); ++k) {
      const ZaGePoint3d d = m * ZaGePoint3d(model[k].x, model[k].y, 0.0);
      model[k] = ZaGePoint2d(d.x * toPoints, d.y * toPoints);
    }
    PDFAUX::createMeasuringViewPortGEO(m_document, m_holder.currentPage(), wkt, projected, epsg, geographic, model);
  }
}

void CPdfExportImpl::addWatermarks(std::uint32_t index, KV_PDF::PDFPageDictionary& page, const PdfPageParams& points) {
  const PDFExportParams& p = m_holder.params();
  const PDFAUX::WatermarkRect rect{0, 0, std::int64_t(points.paperWidth), std::int64_t(points.paperHeight)};
  for (const Watermark& w : p.watermarks) {
    // An index of -1 puts the watermark on every page; other values count pages from 0.
    if (w.pageIndex == -1 || w.pageIndex == std::int32_t(index))
      PDFAUX::CreateWatermark(w, rect, m_holder, &page, p.database);
  }
}

void CPdfExportImpl::addBookmark(std::uint32_t index, KV_PDF::PDFPageDictionary& page, const PdfPageParams& points) {
  PDFExportParams& p = m_holder.params();
  const bool named = index < p.bookmarkTitles.size();
  ZaString title = named ? p.bookmarkTitles[index] : p.layouts[index];
  ZaArray<ZaString> names;
  ZaArray<ZaGePoint3d> corners;
  try {
    databasePE()->putNamedViewInfo(p.database, findLayout(p.layouts[index]), names, corners, nullptr);
  } catch (const ZaError&) {
    // Both lists are emptied, since the call may have filled one of them before it threw.
    names.clear(), corners.clear();  // no named views to show
  }
  // With several layouts the file's name tells the entries apart, as in "plan - Layout1". A title
  // given by the caller stays as it is, but the named views under it still get the prefix.
  if (p.layouts.size() > 1) {
    const ZaString prefix = pdf_export_run_detail::bareFileName(databasePE()->getFilename(p.database)) + L" - ";
    if (!named) title = prefix + title;
    for (unsigned i = 0; i < names.length(); ++i) names[i] = prefix + names[i];
  }
  const double toPoints = 72.0 / p.geometryResolution;
  for (unsigned i = 0; i < corners.length(); ++i) {
    ZaGePoint3d& c = corners[i];
    // Brings the corner from device units to points and keeps it on the page. At 600 dots per
    // inch, on a page 595.28 wide, -50 becomes 0 and 6000 becomes 720, then 595.28.
    c.x = std::min(std::max(c.x, 0.0) * toPoints, points.paperWidth);
    c.y = std::min(std::max(c.y, 0.0) * toPoints, points.paperHeight);
  }
  KV_PDF::KV_PDF_HELPER_FUNCS::UpdateBookmarksTree(m_document, &page, title, &names, &corners, nullptr);
}

bool CPdfExportImpl::setupPdfLayout(ZaDbStub* layoutId, ZaGsDevice& layoutDevice, ZaGsDCRectDouble& printable) {
  PDFExportParams& p = m_holder.params();
  ZaDbBaseDatabasePE* pe = databasePE();
  // Turns m_currentPage from points into device units in place, so this may run once per page;
  // exportLayout sets the points afresh each time.
  pdf_export_run_detail::toDeviceUnits(m_currentPage, p.geometryResolution / 72.0);
  ZaRxObjectPtr layoutObject = layoutId ? pe->openObject(layoutId) : ZaRxObjectPtr();
  auto* layout = dynamic_cast<ZaDbLayout*>(layoutObject.get());
  m_holder.setPlotTransparency(layout != nullptr && layout->plotTransparency());
  // The block that belongs to the layout, or model space when there is no layout.
  auto spaceOf = [&](const ZaDbLayout* l) {
    return l ? ZaRxObjectPtr(pe->openObject(l->getBlockTableRecordId())) : pe->openObject(pe->getModelBlockId(p.database));
  };
  // The input below keeps a pointer to these extents, and its callback refers to other locals
  // here, so it must not be used after this method returns.
  const ZaGeExtents3d extents = pdf_export_run_detail::spaceExtents(p.database, spaceOf(layout));
  PdfPlacementInput in;
  in.page = m_currentPage;
  in.dotsPerInch = p.geometryResolution;
  in.zoomToExtents = (p.flags & kZoomToExtentsMode) != 0;
  in.extents = &extents;
  in.measureAlong = [&](const ZaGeMatrix3d& worldToEye) {
    return pdf_export_run_detail::spaceExtents(p.database, spaceOf(layout), &worldToEye);
  };
  // Returning false means there is nothing to draw. drawLayout treats that as success and leaves
  // the page without drawn content.
  if (!pdfPlaceLayout(layoutDevice, layout, in, printable)) return false;
  if (m_extension) {
    std::vector<ZaSmartPtr<ZaGiDrawable>> extra;
    m_extension->collectExtraDrawables(&layoutDevice, extra);
    m_extension->addDrawables(extra, &layoutDevice, nullptr);
  }
  return true;
}

ZaSmartPtr<ZaGsDevice> CPdfExportImpl::layoutViews(ZaDbStub* layoutId, PDF2dExportDevice& device,
                                                   ZaGiDefaultContext* context) {
  ZaDbBaseDatabasePE* pe = databasePE();
  if (layoutId != nullptr) {
    try {
      return pe->setupLayoutView(&device, context, layoutId);
    } catch (const ZaError&) {
      // A model layout whose block is not linked back to it: shown plainly.
      ZaRxObjectPtr object = pe->openObject(layoutId);
      auto* layout = dynamic_cast<ZaDbLayout*>(object.get());
      // The plain view is a fallback for the model layout alone; for any other layout the original
      // error is thrown on.
      if (!layout || layout->getBlockTableRecordId() != ZaDbObjectId(pe->getModelBlockId(m_holder.params().database)))
        throw;
      // Drops whatever views the failed setup had already added. With none left, drawLayout adds
      // the plain model view itself.
      device.eraseAllViews();
    }
  }
  device.setUserGiContext(context);
  // The device lives on drawLayout's stack, so this pointer must not be kept beyond that call.
  return ZaSmartPtr<ZaGsDevice>(&device);
}

std::uint32_t CPdfExportImpl::drawLayout(ZaDbStub* layoutId, ZaGiDefaultContext* context) {
  PDFExportParams& p = m_holder.params();
  ZaDbBaseDatabasePE* pe = databasePE();
  ZaStaticRxObject<PDF2dExportDevice> device;
  device.setParams(&m_holder);
  device.setPageIndex(std::int32_t(m_pageIndex));
  device.setLayout2Page(m_layout2Page);
  context->setPlotGeneration(true);
  // Masks (wipeouts, text backgrounds) paint in the page's background.
  context->setPaletteBackground(p.backgroundColor & 0xFFFFFFu);
  // Loads the table of the active layout, which is why exportLayout makes this layout the current
  // one beforehand.
  pe->loadPlotstyleTableForActiveLayout(context, p.database);
  device.setBackgroundColor(p.backgroundColor);
  // Drawables that fail are reported to the drawing's host and left out.
  if (auto* db = dynamic_cast<ZaDbDatabase*>(p.database)) device.setHostServices(db->appServices());
  ZaSmartPtr<ZaGsDevice> layoutDevice = layoutViews(layoutId, device, context);
  if (layoutDevice.isNull()) return kInvalidOverallViewport;
  // Declared after both the device and its helper, so it is destroyed first and erases the views
  // while they still exist, on early returns too.
  pdf_export_run_detail::ViewsErased erased(*layoutDevice);
  if (layoutDevice->numViews() == 0) pdf_export_run_detail::addModelView(*layoutDevice, *pe, p.database);
  if (m_extension) m_extension->setupLayoutDevice(layoutDevice.get());
  ZaGsDCRectDouble printable;
  try {
    if (!setupPdfLayout(layoutId, *layoutDevice, printable)) return 0;
  } catch (const ZaError&) {
    return kInvalidOverallViewport;
  }
  // Zoomed pages get no clip outline on the device; the clip rectangle set below applies in both
  // modes.
  if ((p.flags & kZoomToExtentsMode) == 0) device.setPageClipOutline(pdf_export_run_detail::clipOutline(printable));
  const double unitsPerPoint = p.geometryResolution / 72.0;
  device.geometry().beginOutput(p.backgroundColor, m_currentPage.paperWidth * unitsPerPoint,
                                m_currentPage.paperHeight * unitsPerPoint);
  KV_PDF::PDFIContentCommands& cc = *m_holder.contentCommands();
  // q saves the graphics state, re and W make the printable area the clip, and n ends the path
  // without painting it. The views are drawn by update inside that clip, and Q takes it off again.
  cc.q();
  cc.re(printable.m_minX, printable.m_minY, printable.m_maxX - printable.m_minX, printable.m_maxY - printable.m_minY);
  cc.W();
  cc.n();
  layoutDevice->update();
  cc.Q();
  // Needs the views as they were placed, so it comes before the guard erases them. Mode 1 writes
  // geographic measures; other modes write one in drawing units.
  if ((p.flags & kMeasuring) != 0 && p.measuringMode == 1) {
    setGeoSpatialMeasuringViewport(*layoutDevice);
  } else if ((p.flags & kMeasuring) != 0) {
    pdf_export_run_detail::addMeasure(*m_holder.currentPage(), *layoutDevice, printable,
                                      p.geometryResolution / 72.0);
  }
  return 0;
}

std::uint32_t CPdfExportImpl::exportFile() {
  const PDFExportParams& p = m_holder.params();
  // The document is built in memory, so an error in export or post-processing leaves the output
  // path untouched.
  auto out = KV_PDF::PDFSmartPtr<KV_PDF::PDFIStream>(KV_PDF::PDFMemoryStream::createObject());
  const bool ok = m_document.Export(out.get(), KV_PDF::PDFVersion(ZaPDF::PDFFormatVersions(p.version)));
  // Copied before the result is checked, so the strings can be read after a failed export too.
  m_resultStrings = p.resultStrings;
  if (!ok) return kInternalError;
  std::string bytes(std::size_t(out->length()), '\0');
  // Exporting leaves the stream positioned behind the written data; reading has to start from the
  // beginning again.
  out->rewind();
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  // Works on the finished bytes as a whole, so it has to come after the export and before the file
  // is published.
  if (pdf_export_run_detail::postProcessed(p)) {
    std::string processed;
    if (!KV_PDF::KV_PDF_HELPER_FUNCS::QPDFHelper::process(
            bytes, processed, (p.flags & kLinearized) != 0, p.userPassword, p.ownerPassword,
            KV_PDF::KV_PDF_HELPER_FUNCS::PDFAccessPermissionsParams::fromBits(p.accessPermissions), p.version))
      return kPostProcessingFailed;
    bytes.swap(processed);
  }
  return pdf_export_run_detail::publish(p.outputFile, bytes) ? std::uint32_t(0) : std::uint32_t(kInternalError);
}

}  // namespace KV_PDF_2D_EXPORT
