// DWG and DXF filing of the tiled viewport record.
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbViewportTableRecord.h"

// Shared with the view record (ZaDbViewTableRecord.cpp).
namespace zadb_view {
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
void readIconWord(ZaDbDxfFiler* filer, ZaDbViewportTableRecordImpl* impl) {
  const int word = filer->rdInt16();
  impl->m_ucsIconOn = (word & 1) != 0;
  impl->m_ucsIconAtOrigin = (word & 2) != 0;
  impl->m_unknownFlag = (word & 4) != 0;
}

/// R12 files have no unknown flag: their icon word leaves it as it is.
void readHook(ZaDbViewportTableRecordImpl* impl, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f, bool r12) {
  using namespace ZaDbViewportTableRecordFields::Dxf;
  ZaViInfo& v = impl->m_view;
  if (&f == &kAspectRatio) {
    impl->m_viewWidth = filer->rdDouble() * v.m_viewHeight;
  } else if (&f == &kGroup68 || &f == &kGroup69) {
    (&f == &kGroup68 ? impl->m_group68 : impl->m_group69) = filer->rdInt16();
  } else if (&f == &kViewMode) {
    v.m_viewMode = std::uint8_t(zadb_view::fileViewMode(std::uint8_t(filer->rdInt16())));
  } else if (&f == &kIconWord) {
    const bool unknown = impl->m_unknownFlag;
    readIconWord(filer, impl);
    if (r12) impl->m_unknownFlag = unknown;
  } else if (&f == &kRenderMode) {
    v.setRenderModeClamped(filer->rdInt8());
  } else if (&f == &kBaseUcs) {
    v.m_baseUcsId = filer->rdObjectId();
  } else {
    filer->pushBackItem();
    v.m_ambientColor.dxfIn(filer, 1);
  }
}

void writeHook(const ZaDbViewportTableRecordImpl* impl, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f, bool r12) {
  using namespace ZaDbViewportTableRecordFields::Dxf;
  const ZaViInfo& v = impl->m_view;
  if (&f == &kAspectRatio) {
    filer->wrDouble(41, v.m_viewHeight == 0.0 ? 0.0 : impl->m_viewWidth / v.m_viewHeight);
  } else if (&f == &kViewMode) {
    filer->wrInt16(71, zadb_view::fileViewMode(v.m_viewMode));
  } else if (&f == &kIconWord) {
    filer->wrInt16(74, std::int16_t((impl->m_ucsIconOn ? 1 : 0) | (impl->m_ucsIconAtOrigin ? 2 : 0) |
                                    (!r12 && impl->m_unknownFlag ? 4 : 0)));
  } else if (&f == &kRenderMode) {
    filer->wrInt8(281, std::int8_t(v.m_renderMode));
  } else if (&f == &kBaseUcs) {
    if (v.m_orthoView != 0) filer->wrObjectIdOpt(346, v.m_baseUcsId);
  } else if (&f == &kAmbientColor) {
    v.m_ambientColor.dxfOut(filer, 1);
  }
}

/// Reads the record's groups until `next` gives 0; R12 forms read R12's.
template <class Next>
void readGroups(ZaDbViewportTableRecord* record, ZaDbDxfFiler* filer, bool r12, Next next) {
  ZaDbViewportTableRecordImpl* impl = record->vportImpl();
  while (int code = next()) {
    ZaDbDxfInVisitor v(filer, code);
    if (r12) v.version = ZaDb::kDHL_1009;
    v.onHook = [&](const ZaDbFieldDecl& f) { readHook(impl, filer, f, r12); };
    ZaDbViewportTableRecord::dxfFields(*record, v);
  }
  impl->checkTileModeCorners();
}

void writeGroups(const ZaDbViewportTableRecord* record, ZaDbDxfFiler* filer, bool r12) {
  ZaDbDxfOutVisitor v(filer, false);
  if (r12) v.version = ZaDb::kDHL_1009;
  v.onHook = [&](const ZaDbFieldDecl& f) { writeHook(record->vportImpl(), filer, f, r12); };
  ZaDbViewportTableRecord::dxfFields(*record, v);
}
}  // namespace zadb_vportfile

ZaResult ZaDbViewportTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kViewportTableRecordClassName)) return result;
  zadb_vportfile::readGroups(this, filer, false, [&] {
    while (!filer->atEOF()) {
      const int code = filer->nextItem();
      if (code == 100) {
        filer->pushBackItem();
        return 0;
      }
      if (!dxfInNameAndFlags(filer, code)) return code;
    }
    return 0;
  });
  return eOk;
}

ZaResult ZaDbViewportTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  zadb_vportfile::writeGroups(this, filer, false);
  return eOk;
}

// ----- R12 DXF: placement and drawing aids only; the icon word without the
// unknown flag -----

void ZaDbViewportTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_vportfile::writeGroups(this, filer, true);
}

ZaResult ZaDbViewportTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  setUcsPerViewport(false);
  zadb_vportfile::readGroups(this, filer, true, [&] {
    int code = nextR12Item(filer);
    while (code && dxfInNameAndFlags(filer, code)) code = nextR12Item(filer);
    return code;
  });
  return eOk;
}
