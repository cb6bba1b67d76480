// The wipeout: its class, the outline turned into the one-pixel image's
// orientation and clip boundary, the mask and frame it draws, and its
// records (the raster image's under its own subclass marker).
#include "database/wipeout/ZaDbWipeout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "database/root/ZaMutexPool.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Represents a wipeout as a raster image of one pixel whose clip boundary is the outline. Setting
// the outline fits a square pixel around it in its own plane and then expresses the points in
// pixel coordinates, so orientation and boundary have to change together. Drawing turns the
// boundary back into model points, fills them with the background colour and puts the frame on
// top. Filing goes through the entity and then the shared image implementation, bypassing the
// raster image class's own filing methods, and reading ends by repairing the image size.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbWipeout, ZaDbRasterImage)
ZaRxObjectPtr ZaDbWipeout::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbWipeout, kZaRxObjAttach); }
void ZaDbWipeout::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::RasterImage;
  // A second registration throws instead of replacing the class descriptor already in use.
  if (g_pZaDbWipeoutDesc) throw ZaError(eExtendedError);
  g_pZaDbWipeoutDesc = newZaRxClass(lit::kWipeoutClassName, ZaDbRasterImage::desc(), &pseudoConstructor,
                                    ZaDb::kDHL_1015, 0, 0x807F, lit::kWipeoutDxfName,
                                    ZaDbFileLiterals::FrameVariables::kWipeoutAppName, appNameChangeFunc, 0x183);
}

// With an image size of 1 by 1, the two vectors given to setOrientation span the one pixel as well
// as the whole image.
ZaDbWipeout::ZaDbWipeout() : ZaDbRasterImage(new ZaDbWipeoutImpl) {
  imageImpl()->m_imageSize = ZaGeVector2d(1.0, 1.0);
}

namespace zadb_wipeout {
// The plane normal of the outline, or of the current orientation when the
// points span no plane.
ZaGeVector3d normalOf(const ZaArray<ZaGePoint3d>& points, const ZaGeVector3d& u, const ZaGeVector3d& v) {
  // Points that lie off a common plane are an error. Other failures, such as points that give no
  // plane at all, fall back to the normal of the present pixel vectors.
  ZaGeVector3d normal;
  const ZaGe::ErrorCondition result = geCalculateNormal(points, &normal);
  if (result == ZaGe::kConditionOk) return normal;
  if (result == ZaGe::kNonPlanarInput) throw ZaError(eNonCoplanarGeometry);
  normal = u.crossProduct(v);
  // Parallel or zero pixel vectors give no normal either, and dividing by this length would fail.
  if (normal.length() <= 1e-10) throw ZaError(eDegenerateGeometry);
  return normal / normal.length();
}
}  // namespace zadb_wipeout

// Fits the one-pixel image to the outline. An outline measuring 4 by 2 along the plane's axes gets
// a square pixel of side 4 with its origin at the minimum corner, and the points are then stored
// in pixel coordinates.
void ZaDbWipeout::setBoundary(const ZaArray<ZaGePoint3d>& points) {
  ZaDbRasterImageImpl* r = imageImpl();
  ZaGeVector3d normal = zadb_wipeout::normalOf(points, r->m_uPixel, r->m_vPixel);
  // A normal along minus Z is turned to plus Z, so a flat outline gets the same axes whether it
  // runs clockwise or not.
  if (normal.isParallelTo(ZaGeVector3d::kZAxis)) normal = ZaGeVector3d::kZAxis;
  const ZaGeVector3d xAxis = normal.perpVector(), yAxis = normal.crossProduct(xAxis);
  // Has to come before points[0]: an empty outline can pass normalOf through the fallback to the
  // current orientation.
  if (points.isEmpty()) throw ZaError_InvalidIndex();
  ZaGeMatrix3d m;
  m.setCoordSystem(points[0], xAxis, yAxis, normal);
  // In this local frame the outline lies at z = 0, so its extent can be measured in x and y alone.
  const ZaGeMatrix3d inverse = m.inverse();
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const ZaGePoint3d& p : points) {
    const ZaGePoint3d q = inverse * p;
    minX = std::min(minX, q.x), minY = std::min(minY, q.y), maxX = std::max(maxX, q.x), maxY = std::max(maxY, q.y);
  }
  double side = std::max(maxX - minX, maxY - minY);
  // Points that all coincide have no extent; a side of 1 keeps the pixel matrix invertible.
  if (std::fabs(side) <= 1e-10) side = 1.0;
  // Reached only once the outline has proved usable, so a rejected one leaves the wipeout
  // unchanged.
  assertWriteEnabled();
  setOrientation(m * ZaGePoint3d(minX, minY, 0.0), xAxis * side, yAxis * side);
  // Must follow setOrientation, as the transform is built from the new pixel vectors.
  const ZaGeMatrix3d toPixels = getPixelToModelTransform().inverse();
  ZaArray<ZaGePoint2d> boundary;
  for (const ZaGePoint3d& p : points) {
    const ZaGePoint3d q = toPixels * p;
    boundary.push_back(ZaGePoint2d(q.x, q.y));
  }
  setClipBoundary(boundary);
}

void ZaDbWipeoutImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // Formats up to this version have no wipeout entity, so the object is erased for the save.
  if (version <= ZaDb::kDHL_1009) object->erase(true);
}

ZaResult ZaDbWipeout::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  // Non-uniform scaling or shear is refused before the raster image makes its copy.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  return ZaDbRasterImage::subGetTransformedCopy(m, copy);
}

// ----- Drawing -----

bool ZaDbWipeout::repairedOutline(ZaArray<ZaGePoint3d>& vertices, ZaArray<std::int32_t>& faces) const {
  const ZaDbRasterImageImpl* r = imageImpl();
  ZaMutexAutoLockPtr lock(this, database());
  const ZaArray<ZaGePoint2d>& boundary = r->m_clipBoundary;
  // The last point repeats the first, so four points are at most a triangle, which cannot cross
  // itself.
  if (boundary.size() <= 4) return false;
  const ZaGeTol& tol = ZaGeContext::gTol;
  if (!ZaGeClipUtils::isPolygonSelfItersections(boundary.data(), unsigned(boundary.size() - 1), tol)) return false;
  ZaArray<int> faceList;
  ZaGeClipUtils::Point3dArray points;
  ZaGeClipUtils::fixPolygonSelfIntersections(boundary.data(), unsigned(boundary.size()), faceList, points,
                                             getPixelToModelTransform());
  // On failure both output arrays stay untouched, and drawMask falls back to the plain outline.
  if (points.isEmpty() || faceList.isEmpty()) return false;
  for (const ZaGePoint3d& p : points) vertices.push_back(p);
  for (int f : faceList) faces.push_back(std::int32_t(f));
  return true;
}

void ZaDbWipeout::drawMask(ZaGiWorldDraw* wd, const ZaArray<ZaGePoint3d>& outline,
                           const ZaArray<ZaGePoint3d>& vertices, const ZaArray<std::int32_t>& faces) const {
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  constexpr std::uint32_t kMaskFlags = 0x2010090;
  const std::uint32_t oldFlags = traits.drawFlags();
  // The flags are written, and later put back, only if some of the mask's bits were missing.
  const bool changed = (oldFlags & kMaskFlags) != kMaskFlags;
  if (changed) traits.setDrawFlags(oldFlags | kMaskFlags);
  const std::uint32_t bg = wd->context()->paletteBackground();
  // The low byte of the background is red, then green, then blue: 0x332211 gives red 0x11, green
  // 0x22, blue 0x33.
  traits.setTrueColor(ZaCmEntityColor(std::uint8_t(bg & 0xFF), std::uint8_t((bg >> 8) & 0xFF), std::uint8_t((bg >> 16) & 0xFF)));
  traits.setFillType(kZaGiFillAlways);
  // The fill is left out of selection, so a wipeout is picked by its frame.
  traits.setSelectionFlags(ZaGiSubEntityTraits::kSelectionIgnore);
  // Each triangle takes four face entries, a count and three indices, and has three edges: 8
  // entries need 6 visibility flags.
  if (!vertices.isEmpty()) {
    // The cut edges of the triangles stay unseen; the frame draws the outline.
    const std::vector<std::uint8_t> hidden(faces.size() / 4 * 3, 0);
    ZaGiEdgeData edges;
    edges.setVisibility(hidden.data());
    wd->geometry().shell(std::int32_t(vertices.size()), vertices.data(), std::int32_t(faces.size()), faces.data(),
                         &edges);
  } else if (outline.size() > 1) {
    // A polygon closes itself, so the repeated last point is left out.
    wd->geometry().polygon(std::int32_t(outline.size() - 1), outline.data());
  }
  // Gives the entity's own colour and normal selection back before the frame is drawn.
  traits.setTrueColor(entityColor());
  traits.setSelectionFlags(ZaGiSubEntityTraits::kNoSelectionFlags);
  if (changed) traits.setDrawFlags(oldFlags);
}

void ZaDbWipeout::drawWipeoutFrame(ZaGiWorldDraw* wd, const ZaArray<ZaGePoint3d>& outline, bool visible) const {
  const ZaGiRegenType regen = wd->regenType();
  // An invisible frame exists only to be picked; exploding or saving proxy graphics would turn it
  // into real lines.
  if (!visible && (regen == kZaGiForExplode || regen == kZaGiSaveWorldDrawForProxy)) return;
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  if (!visible) {
    // A hidden frame is still drawn, fully transparent and marked as selection geometry, so that
    // the wipeout can be selected.
    ZaCmTransparency clear;
    clear.setAlpha(0);
    traits.setTransparency(clear);
    traits.setSelectionGeom(true);
  }
  // Writing the bound as i + 1 keeps an empty outline from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) wd->geometry().polyline(2, &outline[i], nullptr, 2);
  if (!visible) traits.setTransparency(transparency()), traits.setSelectionGeom(false);
}

bool ZaDbWipeout::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const bool extents = wd->regenType() == kZaGiForExtents;
  bool visible = true;
  ZaGiContext* context = wd->context();
  ZaDbDatabase* db = context ? dynamic_cast<ZaDbDatabase*>(context->database()) : nullptr;
  // WIPEOUTFRAME 0 hides the frame, 1 shows and plots it, 2 shows it on screen but not in plots.
  // Extents ignore the variable, so the size does not depend on it.
  if (!extents && db) {
    const int frame = db->getWIPEOUTFRAME();
    visible = context->isPlotGeneration() ? frame == 1 : frame != 0;
  }
  ZaArray<ZaGePoint3d> repaired;
  ZaArray<std::int32_t> faces;
  if (!extents && clipBoundaryType() == kClipPolygon) repairedOutline(repaired, faces);
  ZaArray<ZaGePoint3d> outline;
  getVertices(outline);
  // The mask goes first so that its fill doesn't cover the frame. Extents need only the frame's
  // lines.
  if (!extents && context) drawMask(wd, outline, repaired, faces);
  drawWipeoutFrame(wd, outline, visible);
  return true;
}

// ----- Filing -----

void ZaDbWipeout::fixImageSize() {
  ZaGeVector2d& size = imageImpl()->m_imageSize;
  // A size below half a pixel, such as a stored 0, becomes 1; otherwise the one-pixel image would
  // have no area.
  if (size.x < 0.5) size.x = 1.0;
  if (size.y < 0.5) size.y = 1.0;
}

ZaResult ZaDbWipeout::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  result = imageImpl()->dwgInFields(filer);
  // Runs even if the read failed, so the size is usable in either case.
  fixImageSize();
  return result;
}

ZaResult ZaDbWipeout::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  imageImpl()->dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbWipeout::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the wipeout's marker the image fields keep their present values and the read still
  // succeeds.
  if (!filer->atSubclassData(ZaDbFileLiterals::RasterImage::kWipeoutClassName)) return eOk;
  const ZaResult read = imageImpl()->dxfInFields(filer);
  fixImageSize();
  return read;
}

ZaResult ZaDbWipeout::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  // The marker goes before the fields because dxfInFields reads them only after finding it.
  filer->wrSubclassMarker(ZaDbFileLiterals::RasterImage::kWipeoutClassName);
  imageImpl()->dxfOutFields(filer);
  return eOk;
}
