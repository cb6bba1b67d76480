// Raster image drawing and geometry: the frame by the drawing's frame
// setting, the picture handed to the device with its clip boundary and
// display settings, the file name in place of a missing picture, and the
// pixel transform, outline, extents, scale and explode.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaMutexPool.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

// The frame setting comes from the raster variables in the named objects dictionary. Values 1 and
// 2 show the frame, 3 shows it except when plotting, and others such as 0 hide it. `setting` is
// optional and receives the raw value, which subViewportDraw() needs for its drawing order.
bool zadbIsRasterImageFrameVisible(ZaDbDatabase* db, bool plotGeneration, int* setting) {
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead).get());
  ZaResult status = eOk;
  const ZaDbObjectId id = nod.isNull() ? ZaDbObjectId() : nod->getAt(ZaDbFileLiterals::FrameVariables::kRasterKey, &status);
  // A drawing without the entry behaves as if the setting were 1.
  if (id.isNull()) {
    if (setting) *setting = 1;
    return true;
  }
  ZaSmartPtr<ZaDbObject> entry = id.openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbRasterVariables> vars = ZaDbRasterVariables::cast(entry.get());
  if (vars.isNull()) throw ZaError(eNotThatKindOfClass);
  const int frame = vars->imageFrame();
  if (setting) *setting = frame;
  if (frame == 3) return !plotGeneration;
  return frame == 1 || frame == 2;
}

namespace zadb_rasterimage_draw {
// The result is null without a context, or when the context's database is not a ZaDbDatabase. Both
// draw methods then treat the frame as visible.
ZaDbDatabase* drawingOf(const ZaGiCommonDraw* draw) {
  ZaGiContext* context = draw->context();
  return context ? dynamic_cast<ZaDbDatabase*>(context->database()) : nullptr;
}
bool plotting(const ZaGiCommonDraw* draw) { return draw->context() && draw->context()->isPlotGeneration(); }
}  // namespace zadb_rasterimage_draw

ZaGeMatrix3d ZaDbRasterImage::getPixelToModelTransform() const {
  assertReadEnabled();
  const ZaDbRasterImageImpl* r = imageImpl();
  // Pixel coordinates run downwards from the centre of the top left pixel, while m_origin is the
  // lower left corner of the image. For a height of 480 this point is the origin plus 0.5 u and
  // 479.5 v, so pixel (-0.5, 479.5) maps back to m_origin exactly.
  const ZaGePoint3d o = r->m_origin + r->m_uPixel * 0.5 + r->m_vPixel * (r->m_imageSize.y - 0.5);
  ZaGeMatrix3d m;
  m.setCoordSystem(o, r->m_uPixel, -r->m_vPixel, r->m_uPixel.crossProduct(r->m_vPixel));
  return m;
}

void ZaDbRasterImageImpl::getVertices(const ZaDbRasterImage* image, ZaArray<ZaGePoint3d>& out, bool loadImage) const {
  // The size and boundary may be rewritten below, from a const call.
  ZaMutexAutoLockPtr lock(image, image->database());
  ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(m_imageDefId.openObject(ZaDb::kForRead).get());
  // With a picture at hand, its size replaces a differing one stored in the entity. The old clip
  // boundary was in pixels of the old size, so it is reset to the whole image. Without a picture
  // the stored size stands.
  if (!def.isNull() && def->isLoaded() && !def->image(loadImage).isNull() && def->size() != m_imageSize) {
    auto* self = const_cast<ZaDbRasterImageImpl*>(this);
    self->m_imageSize = def->size();
    self->setClipBoundaryToWholeImage();
  }
  const ZaGeMatrix3d m = image->getPixelToModelTransform();
  auto add = [&](double x, double y) { out.push_back(m * ZaGePoint3d(x, y, 0.0)); };
  if (m_clipped && m_clipBoundary.size() >= 2 && (m_displayOptions & ZaDbRasterImage::kDisplayClipped)) {
    for (const ZaGePoint2d& p : closedBoundary()) add(p.x, p.y);
    return;
  }
  // The full outline lies half a pixel outside the pixel centres. 640 x 480 gives corners from
  // (-0.5, -0.5) to (639.5, 479.5), and the first point is repeated to close the loop.
  const double w = m_imageSize.x - 0.5, h = m_imageSize.y - 0.5;
  add(-0.5, h), add(w, h), add(w, -0.5), add(-0.5, -0.5), add(-0.5, h);
}

void ZaDbRasterImage::getVertices(ZaArray<ZaGePoint3d>& out) const {
  assertReadEnabled();
  imageImpl()->getVertices(this, out, true);
}

bool ZaDbRasterImage::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace zadb_rasterimage_draw;
  const ZaDbRasterImageImpl* r = imageImpl();
  if (!r->m_imageDefId.isValid()) return true;
  const ZaGiRegenType regen = wd->regenType();
  // Returning false hands the drawing on to subViewportDraw(), which can show the picture. Extents
  // and proxy graphics are handled here with the outline, as is an image whose display is switched
  // off.
  if (regen != kZaGiSaveWorldDrawForProxy && regen != kZaGiForExtents && (r->m_displayOptions & kDisplayImage)) return false;
  ZaDbDatabase* db = drawingOf(wd);
  if (db && !zadbIsRasterImageFrameVisible(db, plotting(wd))) return true;
  ZaArray<ZaGePoint3d> points;
  // For proxy graphics the outline is taken without reading the picture from disk.
  r->getVertices(this, points, regen != kZaGiSaveWorldDrawForProxy);
  wd->geometry().polyline(std::int32_t(points.size()), points.data());
  return true;
}

void ZaDbRasterImage::drawFrame(ZaGiViewportDraw* vd, const ZaArray<ZaGePoint3d>& points, bool visible) const {
  const ZaGiRegenType regen = vd->regenType();
  // A hidden frame is still drawn below, fully transparent and as selection geometry. It is left
  // out when exploding or saving proxy graphics.
  if (!visible && (regen == kZaGiForExplode || regen == kZaGiSaveWorldDrawForProxy)) return;
  ZaGiSubEntityTraits& traits = vd->subEntityTraits();
  const ZaCmTransparency own = traits.transparency();
  if (!visible) {
    ZaCmTransparency clear;
    clear.setAlpha(0);
    traits.setTransparency(clear);
    traits.setSelectionGeom(true);
  }
  // Each edge goes out as its own two-point line, so five points give four lines. Writing the test
  // as i + 1 < size keeps it correct for an empty array, where size - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) vd->geometry().polyline(2, &points[i], nullptr, 2);
  if (!visible) traits.setTransparency(own), traits.setSelectionGeom(false);
}

bool ZaDbRasterImage::alignedInView(ZaGiViewportDraw* vd) const {
  const ZaGeMatrix3d toEye = vd->viewport().getWorldToEyeTransform();
  const ZaGeVector3d u = toEye * imageImpl()->m_uPixel, v = toEye * imageImpl()->m_vPixel;
  const ZaGeVector3d& x = ZaGeVector3d::kXAxis;
  const ZaGeVector3d& y = ZaGeVector3d::kYAxis;
  // Either pixel axis may lie along either view axis, so an image turned by 90 degrees still
  // counts as aligned, while one turned by 30 degrees does not.
  return (u.isParallelTo(x) && v.isParallelTo(y)) || (v.isParallelTo(x) && u.isParallelTo(y));
}

void ZaDbRasterImage::drawMissingName(ZaGiViewportDraw* vd, const ZaString& name) const {
  const ZaDbRasterImageImpl* r = imageImpl();
  ZaDbDatabase* db = database();
  if (name.isEmpty() || !db) return;
  const ZaGeVector3d U = r->m_uPixel * r->m_imageSize.x, V = r->m_vPixel * r->m_imageSize.y;
  // An image without width or height has no direction, and the normal() calls below need one.
  if (U.length() < 1e-10 || V.length() < 1e-10) return;
  // The text height is the image width divided by the number of characters: a width of 10 and a
  // 20-character name give 0.5. The name is then centred by moving back half its measured width
  // and half its height.
  const double height = U.length() / double(name.getLength());
  ZaGiTextStyle style;
  giFromDbTextStyle(db->getTextStyleStandardId(), style);
  style.setTextSize(height);
  ZaGePoint3d min, max;
  if (vd->context()) vd->context()->textExtentsBox(style, name.c_str(), -1, 0, min, max);
  const ZaGeVector3d xDir = r->m_uPixel.normal(), yDir = r->m_vPixel.normal();
  const ZaGeVector3d normal = xDir.crossProduct(yDir).normal();
  const ZaGePoint3d position =
      r->m_origin + U / 2 + V / 2 - xDir * ((max.x - min.x) / 2) - yDir * (height / 2);
  vd->geometry().text(position, normal, xDir, name.c_str(), -1, false, &style);
}

void ZaDbRasterImage::drawPicture(ZaGiViewportDraw* vd) const {
  const ZaDbRasterImageImpl* r = imageImpl();
  ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(r->m_imageDefId.openObject(ZaDb::kForRead).get());
  if (def.isNull() || !def->isLoaded()) return;
  vd->subEntityTraits().setSelectionMarker(0);
  const ZaSmartPtr<ZaGiRasterImage> picture = def->image(true);
  // A picture that could not be read is replaced by the file name, but just on the standard
  // display.
  if (picture.isNull()) {
    if (vd->regenType() == kZaGiStandardDisplay) drawMissingName(vd, def->sourceFileName());
    return;
  }
  if (!(r->m_displayOptions & kDisplayWhenNotAligned) && !alignedInView(vd)) return;
  const ZaArray<ZaGePoint2d>* boundary = nullptr;
  if (r->m_displayOptions & kDisplayClipped) {
    // The device takes a normal clip, so an inverted one is passed as the equivalent polygon. That
    // polygon is computed on first use and kept in the cache.
    if (r->m_clipInverted && r->m_invertedClipCache.size() < 2) r->convertInvertedClip(r->m_invertedClipCache);
    boundary = r->m_clipInverted ? &r->m_invertedClipCache : &r->m_clipBoundary;
  }
  const std::uint32_t count = boundary ? std::uint32_t(boundary->size()) : 0;
  vd->geometry().rasterImageDc(r->m_origin, r->m_uPixel, r->m_vPixel, picture.get(),
                               count ? boundary->data() : nullptr, count, (r->m_displayOptions & kDisplayTransparent) != 0,
                               double(std::int8_t(r->m_brightness)), double(std::int8_t(r->m_contrast)),
                               double(std::int8_t(r->m_fade)));
}

void ZaDbRasterImage::subViewportDraw(ZaGiViewportDraw* vd) const {
  using namespace zadb_rasterimage_draw;
  ZaDbDatabase* db = drawingOf(vd);
  int setting = -1;
  const bool visible = db ? zadbIsRasterImageFrameVisible(db, plotting(vd), &setting) : true;
  ZaArray<ZaGePoint3d> points;
  // This has to come before drawPicture(): it may load the picture and then adapt the image size
  // and clip boundary, which drawPicture() hands to the device.
  getVertices(points);
  // With setting 2 the frame is drawn before the picture, otherwise after it. Without a database
  // the setting stays -1, so the visible frame comes last.
  if (setting == 2) drawFrame(vd, points, visible);
  if (imageImpl()->m_displayOptions & kDisplayImage) drawPicture(vd);
  if (setting != 2) drawFrame(vd, points, visible);
}

ZaResult ZaDbRasterImage::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbRasterImageImpl* r = imageImpl();
  extents = ZaGeExtents3d();
  if (r->m_displayOptions & kDisplayClipped) {
    ZaArray<ZaGePoint3d> points;
    getVertices(points);
    for (const ZaGePoint3d& p : points) extents.addPoint(p);
    return eOk;
  }
  const ZaGeVector3d U = r->m_uPixel * r->m_imageSize.x, V = r->m_vPixel * r->m_imageSize.y;
  extents.addPoint(r->m_origin);
  // Each pass adds the box shifted by one edge vector. From origin (0, 0) with U = (4, 0) and V =
  // (0, 3), the box grows to (4, 0) and then to (4, 3). Both corners are copied first, so that the
  // first addPoint() does not affect the second.
  for (const ZaGeVector3d& d : {U, V}) {
    const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    extents.addPoint(lo + d), extents.addPoint(hi + d);
  }
  return eOk;
}

ZaGeVector2d ZaDbRasterImage::scale() const {
  assertReadEnabled();
  const ZaDbRasterImageImpl* r = imageImpl();
  double sx = (r->m_uPixel * r->m_imageSize.x).length(), sy = (r->m_vPixel * r->m_imageSize.y).length();
  ZaSmartPtr<ZaDbRasterVariables> vars;
  if (database()) vars = ZaDbRasterVariables::openRasterVariables(database(), ZaDb::kForRead);
  const int units = vars.isNull() ? 0 : vars->userScale();
  // With unit 0, or without a definition, the scale is simply the image's width and height in
  // drawing units.
  if (units == 0) return ZaGeVector2d(sx, sy);
  ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(r->m_imageDefId.openObject(ZaDb::kForRead).get());
  if (def.isNull()) return ZaGeVector2d(sx, sy);
  const ZaGeVector2d res = def->resolutionMMPerPixel(), size = def->size();
  // Dividing by the picture's real size turns drawing length into a ratio. 640 pixels of 0.25 mm
  // are 160 mm, so an image 320 units wide gives 2, and with inches as the unit the result is 2 *
  // 25.4 = 50.8.
  if (std::fabs(res.x) > 1e-10 && std::fabs(res.y) > 1e-10) sx /= size.x * res.x, sy /= size.y * res.y;
  const double mm = zadbRasterUnitMillimetres(units);
  return ZaGeVector2d(sx * mm, sy * mm);
}

ZaResult ZaDbRasterImage::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaArray<ZaGePoint3d> points;
  getVertices(points);
  if (points.size() < 2) return eDegenerateGeometry;
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbEntities");
  auto* services = dynamic_cast<ZaDbEntitiesServices*>(module.get());
  if (!services) return eNotImplementedYet;
  // The lines are collected here first, so that a failure halfway leaves the caller's array
  // untouched.
  ZaArray<ZaRxObjectPtr> lines;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    ZaRxObjectPtr line = services->createDbLine(points[i], points[i + 1]);
    if (line.isNull()) return eNotImplementedYet;
    lines.push_back(line);
  }
  for (const ZaRxObjectPtr& line : lines) pieces.push_back(line);
  return eOk;
}
