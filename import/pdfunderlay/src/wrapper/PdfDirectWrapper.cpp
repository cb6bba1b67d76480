// The shared part of the document wrapper: class registration with the
// library start, the view-dependent raster drawing and its visibility
// test, the BMP hand-over to the raster services, and the image cache.
#include "pdfunderlay/wrapper/PdfDirectWrapper.h"

#include <cmath>
#include <cstring>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "database/object/ZaDbObject.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "pdfunderlay/library/ZaPdfLibrary.h"
#include "pdfunderlay/module/PdfUnderlay.h"
#include "pdfunderlay/wrapper/PdfiumWrapperImpl.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiPathNode.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Draws the visible part of a PDF page as a raster and keeps the image per viewport and entity for
// later redraws. A draw maps the viewport onto the page, turns the overlap into a region in points
// and looks up the cached record, which is redrawn if it still fits and refilled through getImage
// if not. Reactors on the entities and on a database drop records when those go away. The same
// code starts the PDF library along with the class registration, which must precede
// createObjectImpl.
bool cacheUnderlay = true;
// When true, selection drawing emits sampled polylines in place of the splines; when false it
// passes the NURBS curves themselves.
bool cacheUnderlayGeometrySplinesAsPolylines = true;

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(PdfDirectWrapper, ZaRxObject, L"PdfDirectWrapper")

namespace {

// A static object, so the address handed to addX in rxInitWrapper stays valid until delX removes
// it.
ZaStaticRxObject<ZaDbPdfUnderlayItemPE> g_itemPE;

// Writes the lowest byte first, whatever the byte order of the host: 54 in four bytes becomes 54,
// 0, 0, 0.
void putLe(ZaStreamBuf& stream, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) stream.putByte(std::uint8_t(value >> (8 * i)));
}

// Written field by field so that struct padding and host byte order have no effect. The sizes add
// up to 40 bytes, which the offset of 54 in convertBmpToRaster relies on.
void writeHeader(ZaStreamBuf& s, const tagBITMAPINFOHEADER& h) {
  putLe(s, h.biSize, 4);
  putLe(s, std::uint32_t(h.biWidth), 4);
  putLe(s, std::uint32_t(h.biHeight), 4);
  putLe(s, h.biPlanes, 2);
  putLe(s, h.biBitCount, 2);
  putLe(s, h.biCompression, 4);
  putLe(s, h.biSizeImage, 4);
  putLe(s, std::uint32_t(h.biXPelsPerMeter), 4);
  putLe(s, std::uint32_t(h.biYPelsPerMeter), 4);
  putLe(s, h.biClrUsed, 4);
  putLe(s, h.biClrImportant, 4);
}

std::uint32_t backgroundOf(ZaGiViewportDraw* draw) {
  ZaSmartPtr<ZaGiDefaultContext> context = ZaGiDefaultContext::cast(draw->context());
  return context.isNull() ? 0 : context->paletteBackground();
}

bool isPlotting(ZaGiViewportDraw* draw) { return draw->context() && draw->context()->isPlotGeneration(); }

// Integer corners with a margin of one point, inside the page.
ZaGeExtents2d regionInPoints(double w, double h, const ZaGeExtents2d& f) {
  // Drops the fraction and goes one point further out, but not below zero: 10.7 gives 9, and 0.6
  // gives 0.
  auto low = [](double v) { return std::trunc(v) >= 1 ? std::trunc(v) - 1 : 0.0; };
  // Rounds outward past the next point and stops at the last whole point of the page: 10.7 gives
  // 12, while 595.3 on a page 595.3 wide gives 595.
  auto high = [](double v, double limit) { return std::min(std::trunc(v + 1.5), std::floor(limit)); };
  return ZaGeExtents2d(ZaGePoint2d(low(w * f.minPoint().x), low(h * f.minPoint().y)),
                       ZaGePoint2d(high(w * f.maxPoint().x, w), high(h * f.maxPoint().y, h)));
}

// The cached region may fall short by the point tolerance on each side, so rounding noise does not
// force a new image.
bool covers(const ZaGeExtents2d& cached, const ZaGeExtents2d& wanted) {
  double t = ZaGeContext::gTol.equalPoint();
  return cached.minPoint().x <= wanted.minPoint().x + t && cached.minPoint().y <= wanted.minPoint().y + t &&
         wanted.maxPoint().x - t <= cached.maxPoint().x && wanted.maxPoint().y - t <= cached.maxPoint().y;
}

// A cached image must be at least as fine as wanted but no more than twice as fine. One made at
// 200 serves requests from 100 to 200; at 90 it is too fine and at 250 too coarse. Above 3000 the
// lower demand is waived, so a coarser image is accepted there. Plotting and a changed background,
// page or draw context force a new image.
bool reusable(const PdfDirectWrapper::ImageCache& r, const ZaGeExtents2d& region, double resolution,
              const ZaDbUnderlayDrawContext& context, int page, bool plotting, std::uint32_t background) {
  return r.region.isValidExtents() && covers(r.region, region) && (resolution <= r.resolution || resolution > 3000) &&
         r.resolution <= 2 * resolution && PdfDirectWrapper::ImageCache::isUContextEqual(r.context, context) &&
         r.pageIndex == page && !plotting && r.background == background && cacheUnderlay;
}

void drawRecord(ZaGiViewportDraw* draw, const PdfDirectWrapper::ImageCache& r, double m) {
  const ZaGeExtents2d& g = r.region;
  // A negative height is the BMP mark for rows stored top down; negating it gives a positive row
  // count, -400 becoming 400.
  double height = -double(r.headerHeight);
  draw->geometry().rasterImageDc(ZaGePoint3d(m * g.minPoint().x, m * g.minPoint().y, 0),
                                 ZaGeVector3d(m * (g.maxPoint().x - g.minPoint().x) / r.width, 0, 0),
                                 ZaGeVector3d(0, m * (g.maxPoint().y - g.minPoint().y) / height, 0), r.image.get(),
                                 nullptr, 0, true, 50, 50, 0);
}

}  // namespace

PdfDirectWrapper::~PdfDirectWrapper() = default;

// Draws nothing, because the raster depends on the view and is made in viewportDraw.
bool PdfDirectWrapper::worldDraw(int, ZaGiWorldDraw*, const ZaDbUnderlayDrawContext&) const { return false; }

ZaResult PdfDirectWrapper::getOsnapPoints(int, const ZaGeMatrix3d&, int, std::int64_t, const ZaGePoint3d&,
                                          const ZaGePoint3d&, const ZaGeMatrix3d&, ZaArray<ZaGePoint3d>&) const {
  return eNotImplementedYet;
}

// Takes the page size in model units and returns the visible part as fractions of the page. The
// page rectangle goes to eye space, is cut with the viewport corners, and the overlap is mapped
// back. An unrotated page with just its left half in view gives (0,0) to (0.5,1). The out
// parameter is written only when the result is true.
bool PdfDirectWrapper::checkVisibility(double width, double height, ZaGiViewportDraw* draw,
                                       ZaGeExtents2d& visible) const {
  const ZaGiViewport& vp = draw->viewport();
  ZaGeMatrix3d m = vp.getModelToEyeTransform();
  ZaGePoint2d ll, ur;
  vp.getViewportDcCorners(ll, ur);
  ZaGePoint3d origin(0, 0, 0);
  ZaGeVector3d u(width, 0, 0), v(0, height, 0);
  ZaGeExtents3d box(origin, origin + u + v);
  box.transformBy(m);
  ZaGePoint3d o = m * origin;
  ZaGeVector3d tu = m * u, tv = m * v;
  ZaGeExtents2d screen;
  screen.addPoint(ll).addPoint(ur);
  // For a rotated page this is the box around it, so the overlap can be larger than what is really
  // seen, but not smaller.
  ZaGeExtents2d page(ZaGePoint2d(box.minPoint().x, box.minPoint().y), ZaGePoint2d(box.maxPoint().x, box.maxPoint().y));
  ZaGeExtents2d common;
  if (screen.intersectWith(page, &common) == ZaGeExtents2d::kOverlapEmpty || !common.isValidExtents()) return false;
  ZaGeMatrix2d toPage;
  // With the page edges as axes, the inverse takes the page origin to (0,0) and the opposite
  // corner to (1,1), whatever the rotation or scale in the view.
  toPage.setCoordSystem(ZaGePoint2d(o.x, o.y), ZaGeVector2d(tu.x, tu.y), ZaGeVector2d(tv.x, tv.y));
  common.transformBy(toPage.inverse());
  ZaGeExtents2d unit(ZaGePoint2d(0, 0), ZaGePoint2d(1, 1));
  ZaGeExtents2d fractions;
  // Mapping back a box from a rotated view can reach beyond the page, hence the cut to the unit
  // square.
  if (common.intersectWith(unit, &fractions) == ZaGeExtents2d::kOverlapEmpty) return false;
  visible = fractions;
  return true;
}

// Widens the region by half its size plus one on each side, about doubling it. From 100 to 200 the
// half is 50, which gives 49 to 251. The lower corner stops at zero; the upper one is not held to
// the page here, so the caller clips it.
ZaGeExtents2d PdfDirectWrapper::extendVisiblePart(const ZaGeExtents2d& region) const {
  double hx = (region.maxPoint().x - region.minPoint().x) / 2, hy = (region.maxPoint().y - region.minPoint().y) / 2;
  ZaGePoint2d lo(std::max(region.minPoint().x - hx - 1, 0.0), std::max(region.minPoint().y - hy - 1, 0.0));
  // The maximum with zero comes before the conversion because a negative double cannot be
  // converted to an unsigned integer with a defined result.
  ZaGePoint2d hi(double(std::uint32_t(std::max(0.0, region.maxPoint().x + hx + 1.5))),
                 double(std::uint32_t(std::max(0.0, region.maxPoint().y + hy + 1.5))));
  return ZaGeExtents2d(lo, hi);
}

void PdfDirectWrapper::viewportDraw(int page, ZaGiViewportDraw* draw, const ZaDbUnderlayDrawContext& context) const {
  if (!draw || page < 0 || page >= getItemsCount() || !hasDocumentPath()) return;
  const ZaGePoint2d size = getPageSize(page);
  double m = getMeasureDictInfo(page);
  ZaGePoint2d pixels;
  draw->viewport().getNumPixelsInUnitSquare(ZaGePoint3d(0, 0, 0), pixels, true);
  // Pixels per unit measured at the origin; the x density serves both directions.
  double d = pixels.x;
  double s = draw->geometry().getModelToWorldTransform().scale();
  ZaGeExtents2d fractions;
  // A ZaError from the view transforms counts as not visible, so the page is skipped and the error
  // does not reach the caller.
  try {
    if (!checkVisibility(m * size.x, m * size.y, draw, fractions)) return;
  } catch (const ZaError&) {
    return;
  }
  double wPx = std::trunc(m * size.x * d * s + 0.5), hPx = std::trunc(m * size.y * d * s + 0.5);
  // Written as negated comparisons so that NaN is rejected along with sizes below one pixel.
  if (!(wPx >= 1) || !(hPx >= 1)) return;
  // The region is in page points without the factor m; drawRecord applies m when it places the
  // image.
  ZaGeExtents2d region = regionInPoints(size.x, size.y, fractions);
  if (region.maxPoint().x - region.minPoint().x <= 0 || region.maxPoint().y - region.minPoint().y <= 0) return;
  const ZaGiPathNode* node = draw->currentGiPath();
  ZaDbStub* entity = node ? node->persistentDrawableId() : nullptr;
  // The entity id is part of the cache key, so a drawable without a persistent id is not drawn.
  if (!entity) return;
  ImageCache* record = m_imageCache.getPdfInfo(draw->viewport().viewportId(), ZaDbObjectId(entity));
  std::lock_guard<std::recursive_mutex> guard(m_imageCache.lock());
  std::uint32_t background = backgroundOf(draw);
  // Since m * d * s is the number of pixels per point, the factor 72 gives pixels per inch: 2
  // pixels per point yield 144.5 with the rounding term.
  double resolution = 72 * m * d * s + 0.5;
  bool plotting = isPlotting(draw);
  if (reusable(*record, region, resolution, context, page, plotting, background)) {
    drawRecord(draw, *record, m);
    return;
  }
  // A first image covers just the visible region. Once a record has held an image, a refill takes
  // a margin around the region, so that small pans can reuse it. A plot renders exactly what it
  // needs.
  if (!plotting && record->region.isValidExtents()) {
    ZaGeExtents2d grown = extendVisiblePart(region), clipped;
    grown.intersectWith(ZaGeExtents2d(ZaGePoint2d(0, 0), size), &clipped);
    // Truncating the lower corner moves it outward, so the wanted region stays covered.
    region.set(ZaGePoint2d(std::trunc(clipped.minPoint().x), std::trunc(clipped.minPoint().y)), clipped.maxPoint());
  }
  if (getImage(*record, page, draw, context, region, resolution, int(wPx), int(hPx)) != eOk) return;
  drawRecord(draw, *record, m);
}

// Builds a BMP file in memory for the raster services: a 14 byte file header, the 40 byte info
// header, then the pixels. The caller must set biSizeImage to the real byte count, because that is
// the length copied from the pixel pointer. A missing services module gives a null image.
ZaSmartPtr<ZaGiRasterImage> PdfDirectWrapper::convertBmpToRaster(const tagBITMAPINFOHEADER& header,
                                                                 const std::uint8_t* pixels) const {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  std::uint32_t height = std::uint32_t(std::abs(header.biHeight));
  stream->putByte('B');
  stream->putByte('M');
  // File size at four bytes per pixel: 100 by 50 pixels give 54 + 20000 = 20054. The height was
  // made positive first, since a top-down header holds a negative one.
  putLe(*stream, 54 + 4 * std::uint32_t(header.biWidth) * height, 4);
  putLe(*stream, 0, 4);
  putLe(*stream, 54, 4);
  writeHeader(*stream, header);
  stream->putBytes(pixels, header.biSizeImage);
  stream->rewind();
  ZaRxModulePtr module = zarxDynamicLinker()->loadModule(ZaString(L"RxRasterServices"), true);
  if (module.isNull()) return {};
  ZaSmartPtr<ZaRxRasterServices> services = ZaRxRasterServices::cast(module.get());
  if (services.isNull()) throw ZaError_NotThatKindOfClass(module->isA(), ZaRxRasterServices::desc());
  return services->loadRasterImage(stream.get(), nullptr);
}

// Creates the wrapper through its registered class, so rxInitWrapper must have run; otherwise this
// throws eNotInitializedYet. A null result from the class is passed on, and
// PdfUnderlayFileImpl::loadFile turns it into eNullPtr.
ZaSmartPtr<PdfDirectWrapper> PdfDirectWrapper::createObjectImpl() {
  ZaRxClass* cls = PdfiumWrapperImpl::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  ZaRxObjectPtr object = cls->create();
  if (object.isNull()) return {};
  if (!object->isKindOf(PdfiumWrapperImpl::desc()))
    throw ZaError_NotThatKindOfClass(object->isA(), PdfiumWrapperImpl::desc());
  return PdfDirectWrapper::cast(object.get());
}

void PdfDirectWrapper::rxInitWrapper() {
  // The dictionary entry of the item extension serves as the sign that start-up has been done;
  // testing it first keeps the library from being started twice.
  if (!zarxClassDictionary()->getAt(ZaString(L"ZaDbPdfUnderlayItemPE")).isNull()) throw ZaError(eAlreadyActive);
  FPDF_InitLibrary();
  // The base class is registered before PdfiumWrapperImpl, which derives from it; shutdown removes
  // the two in the opposite order.
  PdfDirectWrapper::rxInit();
  PdfiumWrapperImpl::rxInit();
  ZaDbPdfUnderlayItemPE::rxInit();
  ZaDbUnderlayItem::desc()->addX(ZaDbPdfUnderlayItemPE::desc(), &g_itemPE);
}

void PdfDirectWrapper::rxUninitWrapper() {
  FPDF_DestroyLibrary();
  // The extension is removed while its class is still registered, because the class descriptor is
  // the key for the removal.
  ZaDbUnderlayItem::desc()->delX(ZaDbPdfUnderlayItemPE::desc());
  PdfiumWrapperImpl::rxUninit();
  PdfDirectWrapper::rxUninit();
  ZaDbPdfUnderlayItemPE::rxUninit();
}

// ---- the image cache ----

bool PdfDirectWrapper::ImageCache::isUContextEqual(const ZaDbUnderlayDrawContext& cached,
                                                   const ZaDbUnderlayDrawContext& current) {
  if (cached.contrast != current.contrast || cached.fade != current.fade || cached.monochrome != current.monochrome ||
      cached.adjustColorForBackground != current.adjustColorForBackground)
    return false;
  // Layers are matched by name and state, not by position, so a different order still counts as
  // equal while a cached layer that has since been switched does not.
  for (const ZaUnderlayLayer& layer : cached.layers) {
    bool found = false;
    for (const ZaUnderlayLayer& other : current.layers)
      if (other.name() == layer.name() && other.state() == layer.state()) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

// Deleting the reactor also unregisters it, through its own destructor.
PdfDirectWrapper::ImageCacheHolder::~ImageCacheHolder() { delete m_dbReactor; }

PdfDirectWrapper::ImageCacheHolder::ImCacheDbReactor::~ImCacheDbReactor() {
  if (m_database) ZaDbDatabaseImpl::getImpl(m_database)->removeReactor(this);
}

void PdfDirectWrapper::ImageCacheHolder::ImCacheDbReactor::goodbye(const ZaDbDatabase* database) {
  if (database) ZaDbDatabaseImpl::getImpl(database)->removeReactor(this);
  // Forgetting the database here keeps the destructor from calling into it after it has gone.
  if (database == m_database) m_database = nullptr;
  if (m_holder) m_holder->clear();
}

void PdfDirectWrapper::ImageCacheHolder::watch(const ZaDbObjectId& entityId) {
  ZaSmartPtr<ZaDbObject> object = entityId.safeOpenObject(ZaDb::kForRead);
  object->addReactor(this);
  // One database reactor serves the whole holder; it is made for the first watched entity whose id
  // has a database.
  if (m_dbReactor) return;
  ZaDbDatabase* database = entityId.database();
  if (!database) return;
  m_dbReactor = new ImCacheDbReactor(this, database);
  ZaDbDatabaseImpl::getImpl(database)->addReactor(m_dbReactor);
}

PdfDirectWrapper::ImageCache* PdfDirectWrapper::ImageCacheHolder::getPdfInfo(std::uint32_t viewportId,
                                                                             const ZaDbObjectId& entityId) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The viewport id is used directly as an index, so id 5 on an empty list grows it to six maps.
  if (viewportId >= m_records.length()) m_records.resize(viewportId + 1);
  std::map<ZaDbObjectId, ImageCache>& records = m_records[viewportId];
  auto found = records.find(entityId);
  if (found != records.end()) return &found->second;
  // Inserts a blank record for the caller to fill. The entity is watched on this path and not on a
  // hit, so a redraw adds no further reactor.
  ImageCache* record = &records[entityId];
  watch(entityId);
  return record;
}

// Drops the entity's records in every viewport. The flag is ignored, so undoing an erase has the
// same effect and the next draw renders afresh.
void PdfDirectWrapper::ImageCacheHolder::erased(const ZaDbObject* object, bool) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  ZaDbObjectId id = object->objectId();
  object->removeReactor(this);
  for (unsigned i = 0; i < m_records.length(); ++i) m_records[i].erase(id);
}

void PdfDirectWrapper::ImageCacheHolder::goodbye(const ZaDbObject* object) { erased(object, true); }

void PdfDirectWrapper::ImageCacheHolder::clear() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (unsigned i = 0; i < m_records.length(); ++i) {
    for (auto& [id, record] : m_records[i]) {
      // An entity that can no longer be opened must not stop the loop, or the remaining reactors
      // and records would stay behind.
      try {
        ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
        object->removeReactor(this);
      } catch (...) {
      }
    }
    m_records[i].clear();
  }
  m_records.clear();
}
