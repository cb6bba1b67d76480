// Raster image filing: the DWG and DXF records of the image's own fields,
// which the entities derived from it write after their subclass marker.
#include <algorithm>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_rasterimage_filing {
// The clip inversion is stored from R2010 on.
bool storesInversion(const ZaDbFiler* filer) { return filer->dwgVersion() > ZaDb::kDHL_1021; }

// Tested before each group is taken, so the loop in `dxfInFields` ends at the end of the data, at
// the end of the object or where extended data begins, without consuming what follows.
bool inSubclass(ZaDbDxfFiler* filer) {
  return !filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData();
}

// Gives 0 for no usable boundary, 1 for a rectangle kept as two corners and 2 for a polygon. A
// lone point counts as no boundary, so `dwgOutFields` writes type 0 and no points for it.
std::int16_t boundaryType(std::size_t count) { return count < 2 ? 0 : count == 2 ? 1 : 2; }
}  // namespace zadb_rasterimage_filing

// The DWG record carries no field tags, so the reads here must follow the writes of `dwgOutFields`
// one for one, in order and in width. A field added to one needs the same place in the other.
ZaResult ZaDbRasterImageImpl::dwgInFields(ZaDbDwgFiler* filer) {
  using namespace zadb_rasterimage_filing;
  m_classVersion = filer->rdInt32();
  m_origin = filer->rdPoint3d();
  m_uPixel = filer->rdVector3d();
  m_vPixel = filer->rdVector3d();
  m_imageSize = filer->rdVector2d();
  m_displayOptions = std::uint8_t(filer->rdInt16());
  m_clipped = filer->rdBool();
  m_brightness = filer->rdUInt8();
  m_contrast = filer->rdUInt8();
  m_fade = filer->rdUInt8();
  // Older versions have no such flag in the record, and the member then keeps the value it had
  // before the read.
  if (storesInversion(filer)) m_clipInverted = filer->rdBool();
  // Type 0 has no branch below, so the clearing is what leaves the image without a boundary in
  // that case.
  m_clipBoundary.clear();
  const std::int16_t type = filer->rdInt16();
  if (type == 1) {
    m_clipBoundary.push_back(filer->rdPoint2d());
    m_clipBoundary.push_back(filer->rdPoint2d());
  } else if (type == 2) {
    const std::int32_t n = filer->rdInt32();
    // The points are read one by one, so a count larger than the record
    // ends at the filer's end of data rather than in one huge reservation.
    for (std::int32_t i = 0; i < n; ++i) m_clipBoundary.push_back(filer->rdPoint2d());
    // The record leaves out the closing point, so it is put back here: four points read become
    // five in memory, the fifth equal to the first. A count of zero or less reads nothing, and the
    // test keeps `[0]` off an empty array.
    if (!m_clipBoundary.empty()) m_clipBoundary.push_back(m_clipBoundary[0]);
  }
  // The definition is only pointed to, while the reactor is owned by the image; the kinds of
  // reference differ and must match those in `dwgOutFields`.
  m_imageDefId = filer->rdHardPointerId();
  m_reactorId = filer->rdHardOwnershipId();
  return eOk;
}

void ZaDbRasterImageImpl::dwgOutFields(ZaDbDwgFiler* filer) const {
  using namespace zadb_rasterimage_filing;
  filer->wrInt32(m_classVersion);
  filer->wrPoint3d(m_origin);
  filer->wrVector3d(m_uPixel);
  filer->wrVector3d(m_vPixel);
  filer->wrVector2d(m_imageSize);
  filer->wrInt16(m_displayOptions);
  filer->wrBool(m_clipped);
  filer->wrUInt8(m_brightness);
  filer->wrUInt8(m_contrast);
  filer->wrUInt8(m_fade);
  if (storesInversion(filer)) filer->wrBool(m_clipInverted);
  const std::int16_t type = boundaryType(m_clipBoundary.size());
  filer->wrInt16(type);
  if (type == 1) {
    filer->wrPoint2d(m_clipBoundary[0]);
    filer->wrPoint2d(m_clipBoundary[1]);
  } else if (type == 2) {
    // A polygon in memory ends with its first point again, and that last one is not filed: five
    // points give a count of 4, and `dwgInFields` closes the shape anew.
    const std::int32_t n = std::int32_t(m_clipBoundary.size()) - 1;
    filer->wrInt32(n);
    for (std::int32_t i = 0; i < n; ++i) filer->wrPoint2d(m_clipBoundary[i]);
  }
  filer->wrHardPointerId(m_imageDefId);
  filer->wrHardOwnershipId(m_reactorId);
}

// Fields are found by group code, so their order in the record is free, except that the group 14
// points must come in boundary order. Unknown codes, the boundary type in group 71 among them, are
// passed over.
ZaResult ZaDbRasterImageImpl::dxfInFields(ZaDbDxfFiler* filer) {
  using namespace zadb_rasterimage_filing;
  m_clipBoundary.clear();
  ZaGePoint3d p;
  while (inSubclass(filer)) {
    switch (filer->nextItem()) {
      case 10: filer->rdPoint3d(m_origin); break;
      case 11: filer->rdVector3d(m_uPixel); break;
      case 12: filer->rdVector3d(m_vPixel); break;
      case 13: filer->rdVector2d(m_imageSize); break;
      // Boundary points are planar, so the z of the group is dropped. The closing point is in the
      // DXF data already and is not added again as it is for DWG.
      case 14: filer->rdPoint3d(p), m_clipBoundary.push_back(ZaGePoint2d(p.x, p.y)); break;
      case 70: m_displayOptions = std::uint8_t(filer->rdInt16()); break;
      case 90: m_classVersion = filer->rdInt32(); break;
      case 91: {
        // The count only sizes the array; the points come from the group 14 entries. Read as
        // unsigned and capped, a count of -1 turns into 4294967295 and then 32767, so a bad value
        // cannot ask for a huge reservation.
        const std::size_t hint = std::min<std::size_t>(std::uint32_t(filer->rdInt32()), 32767);
        if (m_clipBoundary.physicalLength() < hint) m_clipBoundary.reserve(std::uint32_t(hint));
        break;
      }
      case 280: m_clipped = filer->rdUInt8() != 0; break;
      case 281: m_brightness = filer->rdUInt8(); break;
      case 282: m_contrast = filer->rdUInt8(); break;
      case 283: m_fade = filer->rdUInt8(); break;
      case 290: m_clipInverted = filer->rdBool(); break;
      case 340: m_imageDefId = filer->rdObjectId(); break;
      case 360: m_reactorId = filer->rdObjectId(); break;
      default: break;
    }
  }
  return eOk;
}

void ZaDbRasterImageImpl::dxfOutFields(ZaDbDxfFiler* filer) const {
  using namespace zadb_rasterimage_filing;
  filer->wrInt32(90, m_classVersion);
  filer->wrPoint3d(10, m_origin);
  filer->wrVector3d(11, m_uPixel, 16);
  filer->wrVector3d(12, m_vPixel, 16);
  filer->wrVector2d(13, m_imageSize);
  filer->wrObjectId(340, m_imageDefId);
  filer->wrInt16(70, m_displayOptions);
  filer->wrUInt8(280, m_clipped ? 1 : 0);
  filer->wrUInt8(281, m_brightness);
  filer->wrUInt8(282, m_contrast);
  filer->wrUInt8(283, m_fade);
  filer->wrObjectId(360, m_reactorId);
  filer->wrInt16(71, boundaryType(m_clipBoundary.size()));
  // The count includes the closing point, unlike the DWG one: a four-sided polygon gives 91 = 5
  // and five group 14 points.
  filer->wrInt32(91, std::int32_t(m_clipBoundary.size()));
  for (const ZaGePoint2d& p : m_clipBoundary) filer->wrPoint2d(14, p);
  if (storesInversion(filer)) filer->wrBool(290, m_clipInverted);
}

ZaResult ZaDbRasterImage::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbImage::dwgInFields(filer);
  if (result != eOk) return result;
  return imageImpl()->dwgInFields(filer);
}

ZaResult ZaDbRasterImage::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbImage::dwgOutFields(filer);
  if (result != eOk) return result;
  imageImpl()->dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbRasterImage::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbImage::dxfInFields(filer);
  // Without the subclass marker the result is still that of the base class, normally eOk, and the
  // image's fields keep their values.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::RasterImage::kClassName)) return result;
  return imageImpl()->dxfInFields(filer);
}

ZaResult ZaDbRasterImage::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbImage::dxfOutFields(filer);
  if (result != eOk) return result;
  // The marker must come before the fields, since `dxfInFields` reads them only after finding it.
  filer->wrSubclassMarker(ZaDbFileLiterals::RasterImage::kClassName);
  imageImpl()->dxfOutFields(filer);
  return eOk;
}
