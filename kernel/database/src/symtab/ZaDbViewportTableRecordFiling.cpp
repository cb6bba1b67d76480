// DWG and DXF filing of the tiled viewport record.
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbViewportTableRecord.h"

// Shared with the view record (ZaDbViewTableRecord.cpp).
namespace zadb_view {
bool readUcsGroup(ZaDbDxfFiler* filer, int code, ZaViInfo& v);
std::int16_t fileViewMode(std::uint8_t bits);
}  // namespace zadb_view

ZaResult ZaDbViewportTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbAbstractViewTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  dwgFields(*this, v);
  vportImpl()->checkTileModeCorners();
  return eOk;
}

ZaResult ZaDbViewportTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbAbstractViewTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  dwgFields(*this, v);
  return eOk;
}

namespace zadb_vportfile {
bool readPlacement(ZaDbDxfFiler* filer, int code, ZaDbViewportTableRecordImpl* impl) {
  ZaViInfo& v = impl->m_view;
  switch (code) {
    case 10: filer->rdPoint2d(impl->m_lowerLeft); return true;
    case 11: filer->rdPoint2d(impl->m_upperRight); return true;
    case 12: filer->rdPoint2d(v.m_viewCenter); return true;
    case 13: filer->rdPoint2d(impl->m_snapBase); return true;
    case 14: filer->rdPoint2d(impl->m_snapIncrements); return true;
    case 15: filer->rdPoint2d(impl->m_gridIncrements); return true;
    case 16: filer->rdVector3d(v.m_viewDirection); return true;
    case 17: filer->rdPoint3d(v.m_viewTarget); return true;
    case 40: v.m_viewHeight = filer->rdDouble(); return true;
    case 41: impl->m_viewWidth = filer->rdDouble() * v.m_viewHeight; return true;
    case 42: v.m_lensLength = filer->rdDouble(); return true;
    case 43: v.m_frontZ = filer->rdDouble(); return true;
    case 44: v.m_backZ = filer->rdDouble(); return true;
    case 50: impl->m_snapAngle = filer->rdAngle(); return true;
    case 51: v.m_twist = filer->rdAngle(); return true;
    default: return false;
  }
}

bool readAidGroup(ZaDbDxfFiler* filer, int code, ZaDbViewportTableRecordImpl* impl) {
  switch (code) {
    case 60: impl->m_gridFlags = std::uint16_t(filer->rdInt16()); return true;
    case 61: impl->m_view.m_gridMajor = std::uint16_t(filer->rdInt16()); return true;
    case 65: impl->m_ucsSavedWithViewport = filer->rdInt16() == 1; return true;
    case 68: impl->m_group68 = filer->rdInt16(); return true;
    case 69: impl->m_group69 = filer->rdInt16(); return true;
    case 71: impl->m_view.m_viewMode = std::uint8_t(zadb_view::fileViewMode(std::uint8_t(filer->rdInt16()))); return true;
    case 72: impl->m_circleSides = std::uint16_t(filer->rdInt16()); return true;
    case 73: impl->m_fastZoom = filer->rdInt16() == 1; return true;
    case 75: impl->m_snapOn = filer->rdInt16() == 1; return true;
    case 76: impl->m_gridOn = filer->rdInt16() == 1; return true;
    case 77: impl->m_isometricSnap = filer->rdInt16() == 1; return true;
    case 78: impl->m_snapPair = filer->rdInt16(); return true;
    default: return false;
  }
}

void readIconWord(ZaDbDxfFiler* filer, ZaDbViewportTableRecordImpl* impl) {
  const int word = filer->rdInt16();
  impl->m_ucsIconOn = (word & 1) != 0;
  impl->m_ucsIconAtOrigin = (word & 2) != 0;
  impl->m_unknownFlag = (word & 4) != 0;
}

bool readLighting(ZaDbDxfFiler* filer, int code, ZaViInfo& v) {
  switch (code) {
    case 63:
      filer->pushBackItem();
      v.m_ambientColor.dxfIn(filer, 1);
      return true;
    case 141: v.m_brightness = filer->rdDouble(); return true;
    case 142: v.m_contrast = filer->rdDouble(); return true;
    case 281: v.setRenderModeClamped(filer->rdInt8()); return true;
    case 282: v.m_defaultLightingType = std::uint8_t(filer->rdInt8()); return true;
    case 292: v.m_defaultLightingOn = filer->rdBool(); return true;
    case 332: v.m_backgroundId = filer->rdObjectId(); return true;
    case 348: v.m_visualStyleId = filer->rdObjectId(); return true;
    case 361: v.m_sunId = filer->rdObjectId(); return true;
    default: return false;
  }
}
}  // namespace zadb_vportfile

ZaResult ZaDbViewportTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kViewportTableRecordClassName)) return result;
  ZaDbViewportTableRecordImpl* impl = vportImpl();
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    if (code == 74) {
      zadb_vportfile::readIconWord(filer, impl);
      continue;
    }
    if (dxfInNameAndFlags(filer, code) || zadb_vportfile::readPlacement(filer, code, impl) ||
        zadb_vportfile::readAidGroup(filer, code, impl) || zadb_view::readUcsGroup(filer, code, impl->m_view))
      continue;
    zadb_vportfile::readLighting(filer, code, impl->m_view);
  }
  impl->checkTileModeCorners();
  return eOk;
}

namespace zadb_vportfile {
void writePlacement(ZaDbDxfFiler* filer, const ZaDbViewportTableRecordImpl* impl) {
  const ZaViInfo& v = impl->m_view;
  filer->wrPoint2d(10, impl->m_lowerLeft);
  filer->wrPoint2d(11, impl->m_upperRight);
  filer->wrPoint2d(12, v.m_viewCenter);
  filer->wrPoint2d(13, impl->m_snapBase);
  filer->wrPoint2d(14, impl->m_snapIncrements);
  filer->wrPoint2d(15, impl->m_gridIncrements);
  filer->wrVector3d(16, v.m_viewDirection);
  filer->wrPoint3d(17, v.m_viewTarget);
  filer->wrDouble(40, v.m_viewHeight);
  filer->wrDouble(41, v.m_viewHeight == 0.0 ? 0.0 : impl->m_viewWidth / v.m_viewHeight);
  filer->wrDouble(42, v.m_lensLength);
  filer->wrDouble(43, v.m_frontZ);
  filer->wrDouble(44, v.m_backZ);
  filer->wrAngle(50, impl->m_snapAngle);
  filer->wrAngle(51, v.m_twist);
}

void writeAids(ZaDbDxfFiler* filer, const ZaDbViewportTableRecordImpl* impl, bool withUnknownFlag) {
  filer->wrInt16(71, zadb_view::fileViewMode(impl->m_view.m_viewMode));
  filer->wrInt16(72, std::int16_t(impl->m_circleSides));
  filer->wrInt16(73, impl->m_fastZoom ? 1 : 0);
  filer->wrInt16(74, std::int16_t((impl->m_ucsIconOn ? 1 : 0) | (impl->m_ucsIconAtOrigin ? 2 : 0) |
                                  (withUnknownFlag && impl->m_unknownFlag ? 4 : 0)));
  filer->wrInt16(75, impl->m_snapOn ? 1 : 0);
  filer->wrInt16(76, impl->m_gridOn ? 1 : 0);
  filer->wrInt16(77, impl->m_isometricSnap ? 1 : 0);
  filer->wrInt16(78, impl->m_snapPair);
}

void writeUcs(ZaDbDxfFiler* filer, const ZaDbViewportTableRecordImpl* impl) {
  const ZaViInfo& v = impl->m_view;
  filer->wrInt8(281, std::int8_t(v.m_renderMode));
  filer->wrInt16(65, impl->m_ucsSavedWithViewport ? 1 : 0);
  filer->wrPoint3d(110, v.m_ucsOrigin, 16);
  filer->wrVector3d(111, v.m_ucsXAxis, 16);
  filer->wrVector3d(112, v.m_ucsYAxis, 16);
  filer->wrObjectIdOpt(345, v.m_namedUcsId);
  if (v.m_orthoView != 0) filer->wrObjectIdOpt(346, v.m_baseUcsId);
  filer->wrInt16(79, std::int16_t(v.m_orthoView));
  filer->wrDouble(146, v.m_ucsElevation);
}

void writeLighting(ZaDbDxfFiler* filer, const ZaDbViewportTableRecordImpl* impl) {
  const ZaViInfo& v = impl->m_view;
  filer->wrObjectIdOpt(332, v.m_backgroundId);
  filer->wrObjectIdOpt(348, v.m_visualStyleId);
  filer->wrInt16(60, std::int16_t(impl->m_gridFlags));
  filer->wrInt16(61, std::int16_t(v.m_gridMajor));
  filer->wrBool(292, v.m_defaultLightingOn);
  filer->wrInt8(282, std::int8_t(v.m_defaultLightingType));
  filer->wrDouble(141, v.m_brightness);
  filer->wrDouble(142, v.m_contrast);
  v.m_ambientColor.dxfOut(filer, 1);
  filer->wrObjectIdOpt(361, v.m_sunId);
}
}  // namespace zadb_vportfile

ZaResult ZaDbViewportTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbViewportTableRecordImpl* impl = vportImpl();
  zadb_vportfile::writePlacement(filer, impl);
  zadb_vportfile::writeAids(filer, impl, true);
  const int version = int(filer->dwgVersion());
  if (version > 21) zadb_vportfile::writeUcs(filer, impl);
  if (version > 25) zadb_vportfile::writeLighting(filer, impl);
  return eOk;
}

// ----- R12 DXF: placement and drawing aids only; the icon word without the
// unknown flag -----

void ZaDbViewportTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  const ZaDbViewportTableRecordImpl* impl = vportImpl();
  zadb_vportfile::writePlacement(filer, impl);
  zadb_vportfile::writeAids(filer, impl, false);
}

ZaResult ZaDbViewportTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  setUcsPerViewport(false);
  ZaDbViewportTableRecordImpl* impl = vportImpl();
  while (int code = nextR12Item(filer)) {
    if (code == 74) {
      const bool unknown = impl->m_unknownFlag;
      zadb_vportfile::readIconWord(filer, impl);
      impl->m_unknownFlag = unknown;
      continue;
    }
    const bool r12Aid = code >= 68 && code <= 78;
    if (!dxfInNameAndFlags(filer, code) && !zadb_vportfile::readPlacement(filer, code, impl) && r12Aid)
      zadb_vportfile::readAidGroup(filer, code, impl);
  }
  impl->checkTileModeCorners();
  return eOk;
}
