// The raster image entity: its classes, accessors, clip boundary helpers
// and the close and erase steps that keep its reactor and its definition
// connected.
#include "database/images/ZaDbRasterImage.h"

#include <limits>

#include "database/database/ZaDbDatabase.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "database/root/ZaMutexPool.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbImage, ZaDbEntity, ZaDbFileLiterals::RasterImage::kImageClassName)

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbRasterImage, ZaDbImage)
ZaRxObjectPtr ZaDbRasterImage::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbRasterImage, kZaRxObjAttach); }
void ZaDbRasterImage::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::RasterImage;
  // A second registration is refused, as it would overwrite the descriptor already in use.
  if (g_pZaDbRasterImageDesc) throw ZaError(eExtendedError);
  g_pZaDbRasterImageDesc = newZaRxClass(lit::kClassName, ZaDbImage::desc(), &pseudoConstructor, ZaDb::kDHL_1014, 0,
                                        0x807F, lit::kDxfName, lit::kAppName, appNameChangeFunc, 0x183);
}

ZaDbRasterImage::ZaDbRasterImage() : ZaDbImage(new ZaDbRasterImageImpl) {}
ZaDbRasterImage::ZaDbRasterImage(ZaDbRasterImageImpl* impl) : ZaDbImage(impl) {}

// ----- Accessors -----

void ZaDbRasterImage::setImageDefId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  imageImpl()->m_imageDefId = id;
  // Called for its side effect: it refreshes the stored pixel size from the new definition. A null
  // id leaves the old size in place.
  if (!id.isNull()) imageSize(false);
}
ZaDbObjectId ZaDbRasterImage::imageDefId() const {
  assertReadEnabled();
  return imageImpl()->m_imageDefId;
}
void ZaDbRasterImage::setReactorId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  imageImpl()->m_reactorId = id;
}
ZaDbObjectId ZaDbRasterImage::reactorId() const {
  assertReadEnabled();
  return imageImpl()->m_reactorId;
}

// Two points are opposite corners of a rectangle, more are a polygon. Input that is too short is
// refused before the object is touched, and setting a boundary also switches clipping on.
void ZaDbRasterImage::setClipBoundary(const ZaArray<ZaGePoint2d>& points) {
  if (points.size() < 2) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  imageImpl()->m_clipBoundary = points;
  imageImpl()->m_clipped = true;
}
const ZaArray<ZaGePoint2d>& ZaDbRasterImage::clipBoundary() const {
  assertReadEnabled();
  ZaMutexAutoLockPtr lock(this, database());
  return imageImpl()->m_clipBoundary;
}
ZaDbRasterImage::ClipKind ZaDbRasterImage::clipBoundaryType() const {
  assertReadEnabled();
  const std::size_t n = imageImpl()->m_clipBoundary.size();
  return n < 2 ? kClipNone : n == 2 ? kClipRectangle : kClipPolygon;
}
bool ZaDbRasterImage::isClipped() const {
  assertReadEnabled();
  return imageImpl()->m_clipped;
}
void ZaDbRasterImage::setClipInverted(bool inverted) {
  assertWriteEnabled();
  imageImpl()->m_clipInverted = inverted;
}
bool ZaDbRasterImage::isClipInverted() const {
  assertReadEnabled();
  return imageImpl()->m_clipInverted;
}
void ZaDbRasterImage::setClipBoundaryToWholeImage() {
  assertWriteEnabled();
  imageImpl()->setClipBoundaryToWholeImage();
}

namespace zadb_rasterimage {
// The value stored in `field` when it is a percentage (as an unsigned byte).
ZaResult setPercent(ZaDbRasterImage* image, std::uint8_t& field, std::int8_t value) {
  // The cast lets one comparison cover both ends: -1 becomes 255 and is refused like 101. The
  // check comes before the write assertion, so a refused value leaves the image unmodified.
  if (std::uint8_t(value) > 100) return eInvalidInput;
  image->assertWriteEnabled();
  field = std::uint8_t(value);
  return eOk;
}
}  // namespace zadb_rasterimage

ZaResult ZaDbRasterImage::setBrightness(std::int8_t value) {
  return zadb_rasterimage::setPercent(this, imageImpl()->m_brightness, value);
}
ZaResult ZaDbRasterImage::setContrast(std::int8_t value) {
  return zadb_rasterimage::setPercent(this, imageImpl()->m_contrast, value);
}
ZaResult ZaDbRasterImage::setFade(std::int8_t value) {
  return zadb_rasterimage::setPercent(this, imageImpl()->m_fade, value);
}
std::int8_t ZaDbRasterImage::brightness() const {
  assertReadEnabled();
  return std::int8_t(imageImpl()->m_brightness);
}
std::int8_t ZaDbRasterImage::contrast() const {
  assertReadEnabled();
  return std::int8_t(imageImpl()->m_contrast);
}
std::int8_t ZaDbRasterImage::fade() const {
  assertReadEnabled();
  return std::int8_t(imageImpl()->m_fade);
}

void ZaDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value) {
  assertWriteEnabled();
  std::uint8_t& bits = imageImpl()->m_displayOptions;
  bits = value ? std::uint8_t(bits | option) : std::uint8_t(bits & ~option);
}
bool ZaDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const {
  assertReadEnabled();
  return (imageImpl()->m_displayOptions & option) != 0;
}

// With `cached` false the size is read from the definition and stored, even though the method is
// const. If the definition cannot be opened, the last known size stays and is returned, so an
// image that lost its definition keeps its extent.
ZaGeVector2d ZaDbRasterImage::imageSize(bool cached) const {
  assertReadEnabled();
  ZaDbRasterImageImpl* r = imageImpl();
  if (!cached) {
    ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(r->m_imageDefId.openObject(ZaDb::kForRead).get());
    if (!def.isNull()) r->m_imageSize = def->size();
  }
  return r->m_imageSize;
}

void ZaDbRasterImage::getOrientation(ZaGePoint3d& origin, ZaGeVector3d& u, ZaGeVector3d& v) const {
  assertReadEnabled();
  const ZaDbRasterImageImpl* r = imageImpl();
  origin = r->m_origin;
  // The stored vectors span one pixel; multiplied by the pixel counts they become the full edges
  // of the image.
  u = r->m_uPixel * r->m_imageSize.x;
  v = r->m_vPixel * r->m_imageSize.y;
}

bool ZaDbRasterImage::setOrientation(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v) {
  assertWriteEnabled();
  ZaDbRasterImageImpl* r = imageImpl();
  // The size has to be current before it is used as a divisor below.
  if (!r->m_imageDefId.isNull()) imageSize(false);
  // Refuses a size below one pixel before any field changes, which also rules out a division by
  // zero. With 400 pixels across, a u of length 20 is stored as 0.05 per pixel.
  if (r->m_imageSize.x < 1.0 || r->m_imageSize.y < 1.0) return false;
  r->m_origin = origin;
  r->m_uPixel = u / r->m_imageSize.x;
  r->m_vPixel = v / r->m_imageSize.y;
  return true;
}

ZaResult ZaDbRasterImage::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaDbRasterImageImpl* r = imageImpl();
  // Transforming the per-pixel vectors and the origin is enough: the pixel size is unaffected, so
  // getOrientation returns the transformed edges.
  r->m_uPixel.transformBy(m);
  r->m_vPixel.transformBy(m);
  r->m_origin.transformBy(m);
  xDataTransformBy(m);
  return eOk;
}

std::uint32_t ZaDbRasterImage::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return ZaDbEntity::subSetAttributes(traits) | 0x10000;
}

// ----- Clip boundary helpers -----

void ZaDbRasterImageImpl::setClipBoundaryToWholeImage() {
  // Inverting a clip that covers the whole image would leave nothing to show, so inversion goes
  // off as well. m_clipped is not changed here.
  m_clipInverted = false;
  m_clipBoundary.clear();
  // Whole numbers are pixel centres, so the outer edges lie half a pixel further out: a 640 by 480
  // image spans (-0.5, -0.5) to (639.5, 479.5).
  m_clipBoundary.push_back(ZaGePoint2d(-0.5, -0.5));
  m_clipBoundary.push_back(ZaGePoint2d(m_imageSize.x - 0.5, m_imageSize.y - 0.5));
}

// Pulls the corners of a rectangular clip into the image: in a 640 by 480 image (700, -3) becomes
// (639.5, -0.5). Polygons are left as they are.
void ZaDbRasterImageImpl::verifyClipBoundary() {
  if (m_clipBoundary.size() != 2) return;
  const double xMax = m_imageSize.x - 0.5, yMax = m_imageSize.y - 0.5;
  for (ZaGePoint2d& p : m_clipBoundary) {
    if (p.x < -0.5) p.x = -0.5;
    if (p.y < -0.5) p.y = -0.5;
    if (p.x > xMax) p.x = xMax;
    if (p.y > yMax) p.y = yMax;
  }
}

// Expands a two-corner rectangle into five points, the first repeated at the end. Any other
// boundary is returned as stored, closed or not.
ZaArray<ZaGePoint2d> ZaDbRasterImageImpl::closedBoundary() const {
  if (m_clipBoundary.size() != 2) return m_clipBoundary;
  const ZaGePoint2d a = m_clipBoundary[0], b = m_clipBoundary[1];
  ZaArray<ZaGePoint2d> out;
  for (const ZaGePoint2d& p : {a, ZaGePoint2d(a.x, b.y), b, ZaGePoint2d(b.x, a.y), a}) out.push_back(p);
  return out;
}

// Builds one outline that covers the image outside the clip. A bridge joins the clip vertex
// nearest to a frame edge with the foot of its perpendicular on that edge; the outline follows the
// clip to that vertex, crosses the bridge, goes round the frame, returns over the bridge and
// finishes the clip. A boundary of fewer than two points gives an empty result.
void ZaDbRasterImageImpl::convertInvertedClip(ZaArray<ZaGePoint2d>& result) const {
  result.clear();
  if (m_clipBoundary.size() < 2) return;
  const ZaArray<ZaGePoint2d> b = closedBoundary();
  const double w = m_imageSize.x - 0.5, h = m_imageSize.y - 0.5;
  const ZaGePoint2d c[4] = {ZaGePoint2d(-0.5, -0.5), ZaGePoint2d(-0.5, h), ZaGePoint2d(w, h), ZaGePoint2d(w, -0.5)};
  ZaGeLine2d edges[4];
  for (int j = 0; j < 4; ++j) edges[j].set(c[j], c[(j + 1) % 4]);
  double best = std::numeric_limits<double>::max();
  std::size_t k = 0;
  int edge = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    for (int j = 0; j < 4; ++j) {
      const double d = edges[j].distanceTo(b[i]);
      // The strict comparison keeps the first of equally near vertices, so the repeated closing
      // point of a ring never replaces its start.
      if (d < best) best = d, k = i, edge = j;
    }
  }
  ZaGeLine2d perp;
  edges[edge].getPerpLine(b[k], perp);
  ZaGePoint2d foot(0.0, 0.0);
  if (!edges[edge].intersectWith(perp, foot)) foot = ZaGePoint2d(0.0, 0.0);
  for (std::size_t i = 0; i <= k; ++i) result.push_back(b[i]);
  result.push_back(foot);
  // Edge j runs from corner j to corner j + 1, so walking backwards from corner `edge` passes all
  // four corners and ends at the far end of the same edge. For a clip from (10, 20) to (100, 200)
  // in a 640 by 480 image the left edge is nearest, the foot is (-0.5, 20) and the corners follow
  // in the order 0, 3, 2, 1.
  for (int step = 0; step < 4; ++step) result.push_back(c[(edge + 4 - step) % 4]);
  result.push_back(foot);
  // Starts at k again, because the bridge has to be walked back to the vertex it left. A rectangle
  // yields 12 points in all.
  for (std::size_t i = k; i < b.size(); ++i) result.push_back(b[i]);
}

// ----- Lifecycle -----

void ZaDbRasterImage::subClose() {
  ZaDbImage::subClose();
  ZaDbDatabase* db = database();
  if (!db || db->isDatabaseLoading()) return;
  ZaDbRasterImageImpl* r = imageImpl();
  // The links are made when a new image is first closed after writing; later closes go straight to
  // the cache check.
  if (isNewObject() && isWriteEnabled()) {
    ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(r->m_imageDefId.openObject(ZaDb::kForRead).get());
    if (!def.isNull() && r->m_reactorId.isNull()) {
      ZaSmartPtr<ZaDbRasterImageDefReactor> reactor(new ZaDbRasterImageDefReactor, kZaRxObjAttach);
      // The image becomes the owner of its reactor. The reactor needs its id here, before it can
      // be entered in the definition's list below.
      r->m_reactorId = db->addZaDbObject(reactor.get(), objectId());
    }
    if (!def.isNull() && !def->hasPersistentReactor(r->m_reactorId)) {
      // The definition was opened for reading and is upgraded just when its list really has to
      // change.
      def->upgradeOpen();
      def->addPersistentReactor(r->m_reactorId);
    }
    if (r->m_clipBoundary.size() < 2) r->setClipBoundaryToWholeImage();
  }
  if (r->m_clipInverted && isModified()) r->m_invertedClipCache.clear();
}

// Erases or restores the reactor together with the image and keeps the definition's reactor list
// to match. The base class goes first, and if it fails nothing else is touched.
ZaResult ZaDbRasterImage::subErase(bool erasing) {
  const ZaResult result = ZaDbImage::subErase(erasing);
  ZaDbRasterImageImpl* r = imageImpl();
  // Undo brings the reactor and the definition's list back by itself.
  if (result != eOk || r->hasFlag(ZaDbObjectImpl::kUndoing)) return result;
  // Skips a reactor that is already in the wanted state.
  if (!r->m_reactorId.isNull() && r->m_reactorId.isErased() != erasing) {
    // When restoring, the reactor is still erased, so the open call has to accept erased objects.
    ZaSmartPtr<ZaDbObject> reactor = r->m_reactorId.openObject(ZaDb::kForWrite, !erasing);
    if (!reactor.isNull()) {
      const ZaResult erased = reactor->erase(erasing);
      if (erased != eOk) return erased;
    }
  }
  ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(r->m_imageDefId.openObject(ZaDb::kForRead).get());
  // Nothing is left to do if the list already agrees: not listed when erasing, listed when
  // restoring.
  if (def.isNull() || r->m_reactorId.isNull() || def->hasPersistentReactor(r->m_reactorId) != erasing) return result;
  def->upgradeOpen();
  if (erasing) def->removePersistentReactor(r->m_reactorId);
  else def->addPersistentReactor(r->m_reactorId);
  return result;
}
