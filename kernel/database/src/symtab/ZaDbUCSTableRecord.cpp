// The named UCS record: accessors and filing.
#include "database/symtab/ZaDbUCSTableRecord.h"

#include <algorithm>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbUCSTableRecord, ZaDbSymbolTableRecord, 63)

ZaDbUCSTableRecord::ZaDbUCSTableRecord() : ZaDbSymbolTableRecord(new ZaDbUCSTableRecordImpl) {}

ZaGePoint3d ZaDbUCSTableRecord::origin() const {
  assertReadEnabled();
  return ucsImpl()->m_ucsOrigin;
}
void ZaDbUCSTableRecord::setOrigin(const ZaGePoint3d& origin) {
  assertWriteEnabled();
  ucsImpl()->m_ucsOrigin = origin;
}
ZaGeVector3d ZaDbUCSTableRecord::xAxis() const {
  assertReadEnabled();
  return ucsImpl()->m_ucsXAxis;
}
ZaGeVector3d ZaDbUCSTableRecord::yAxis() const {
  assertReadEnabled();
  return ucsImpl()->m_ucsYAxis;
}

namespace zadb_ucsrec {
ZaGeVector3d unitAxis(const ZaGeVector3d& axis) {
  if (axis.length() <= 1e-10) throw ZaError(eInvalidInput);
  return axis.normal();
}
}  // namespace zadb_ucsrec

void ZaDbUCSTableRecord::setXAxis(const ZaGeVector3d& axis) {
  assertWriteEnabled();
  ucsImpl()->m_ucsXAxis = zadb_ucsrec::unitAxis(axis);
}
void ZaDbUCSTableRecord::setYAxis(const ZaGeVector3d& axis) {
  assertWriteEnabled();
  ucsImpl()->m_ucsYAxis = zadb_ucsrec::unitAxis(axis);
}

ZaGePoint3d ZaDbUCSTableRecord::ucsBaseOrigin(int view) const {
  assertReadEnabled();
  for (const auto& [kind, origin] : ucsImpl()->m_orthoOrigins)
    if (kind == view) return origin;
  return ucsImpl()->m_ucsOrigin;
}

void ZaDbUCSTableRecord::setUcsBaseOrigin(const ZaGePoint3d& origin, int view) {
  assertReadEnabled();
  auto& pairs = ucsImpl()->m_orthoOrigins;
  const bool zero = origin.x == 0.0 && origin.y == 0.0 && origin.z == 0.0;
  auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == view; });
  if (it == pairs.end() && zero) return;
  assertWriteEnabled();
  if (it == pairs.end()) {
    pairs.emplace_back(std::int16_t(view), origin);
  } else if (zero) {
    pairs.erase(it);
  } else {
    it->second = origin;
  }
}

ZaResult ZaDbUCSTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbUCSTableRecordImpl* impl = ucsImpl();
  impl->m_ucsOrigin = filer->rdPoint3d();
  impl->m_ucsXAxis = filer->rdVector3d();
  impl->m_ucsYAxis = filer->rdVector3d();
  impl->m_orthoOrigins.clear();
  if (filer->dwgVersion() <= ZaDb::kDHL_1014) return eOk;
  impl->m_ucsElevation = filer->rdDouble();
  impl->m_baseUcsId = filer->rdHardPointerId();
  impl->m_namedUcsId = filer->rdHardPointerId();
  impl->m_orthoView = filer->rdInt16();
  const std::int16_t count = filer->rdInt16();
  zadbCheckCount(filer, count, 2);
  impl->m_orthoOrigins.resize(std::size_t(count));
  for (auto& [kind, origin] : impl->m_orthoOrigins) {
    kind = filer->rdInt16();
    origin = filer->rdPoint3d();
  }
  return eOk;
}

ZaResult ZaDbUCSTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbUCSTableRecordImpl* impl = ucsImpl();
  filer->wrPoint3d(impl->m_ucsOrigin);
  filer->wrVector3d(impl->m_ucsXAxis);
  filer->wrVector3d(impl->m_ucsYAxis);
  if (filer->dwgVersion() <= ZaDb::kDHL_1014) return eOk;
  filer->wrDouble(impl->m_ucsElevation);
  filer->wrHardPointerId(impl->m_baseUcsId);
  filer->wrHardPointerId(impl->m_namedUcsId);
  filer->wrInt16(std::int16_t(impl->m_orthoView));
  filer->wrInt16(std::int16_t(impl->m_orthoOrigins.size()));
  for (const auto& [kind, origin] : impl->m_orthoOrigins) {
    filer->wrInt16(kind);
    filer->wrPoint3d(origin);
  }
  return eOk;
}

namespace zadb_ucsrec {
// One UCS group; false for codes that are none of them.
bool readGroup(ZaDbDxfFiler* filer, int code, ZaDbUCSTableRecordImpl* impl) {
  switch (code) {
    case 10: filer->rdPoint3d(impl->m_ucsOrigin); return true;
    case 11: filer->rdVector3d(impl->m_ucsXAxis); return true;
    case 12: filer->rdVector3d(impl->m_ucsYAxis); return true;
    case 71: impl->m_orthoOrigins.emplace_back(filer->rdInt16(), ZaGePoint3d()); return true;
    case 13:
      if (impl->m_orthoOrigins.empty()) throw ZaError(eInvalidIndex);
      filer->rdPoint3d(impl->m_orthoOrigins.back().second);
      return true;
    case 79: impl->m_orthoView = filer->rdInt16(); return true;
    case 146: impl->m_ucsElevation = filer->rdDouble(); return true;
    case 346: impl->m_baseUcsId = filer->rdObjectId(); return true;
    default: return false;
  }
}
}  // namespace zadb_ucsrec

ZaResult ZaDbUCSTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kUCSTableRecordClassName)) return result;
  ZaDbUCSTableRecordImpl* impl = ucsImpl();
  impl->m_orthoOrigins.clear();
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    if (!dxfInNameAndFlags(filer, code)) zadb_ucsrec::readGroup(filer, code, impl);
  }
  return eOk;
}

ZaResult ZaDbUCSTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbUCSTableRecordImpl* impl = ucsImpl();
  filer->wrPoint3d(10, impl->m_ucsOrigin);
  filer->wrVector3d(11, impl->m_ucsXAxis, 16);
  filer->wrVector3d(12, impl->m_ucsYAxis, 16);
  const ZaDb::DwgVersion version = filer->dwgVersion();
  const bool onlySet = version == ZaDb::kDHL_1013 || version == ZaDb::kDHL_1014;
  if (!onlySet || impl->m_orthoView != 0) filer->wrInt16(79, std::int16_t(impl->m_orthoView));
  if (!onlySet || impl->m_ucsElevation != 0.0) filer->wrDouble(146, impl->m_ucsElevation);
  if (impl->m_orthoView != 0) filer->wrObjectId(346, impl->m_baseUcsId);
  for (const auto& [kind, origin] : impl->m_orthoOrigins) {
    filer->wrInt16(71, kind);
    filer->wrPoint3d(13, origin);
  }
  return eOk;
}

void ZaDbUCSTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  const ZaDbUCSTableRecordImpl* impl = ucsImpl();
  filer->wrPoint3d(10, impl->m_ucsOrigin);
  filer->wrVector3d(11, impl->m_ucsXAxis);
  filer->wrVector3d(12, impl->m_ucsYAxis);
}

namespace zadb_ucsrec {
/// Groups 10-12 whole, or 20-32 as one coordinate of them.
bool readR12Group(ZaDbDxfFiler* filer, int code, ZaDbUCSTableRecordImpl* impl) {
  switch (code) {
    case 10: filer->rdPoint3d(impl->m_ucsOrigin); return true;
    case 11: filer->rdVector3d(impl->m_ucsXAxis); return true;
    case 12: filer->rdVector3d(impl->m_ucsYAxis); return true;
    case 20: impl->m_ucsOrigin.y = filer->rdDouble(); return true;
    case 30: impl->m_ucsOrigin.z = filer->rdDouble(); return true;
    case 21: impl->m_ucsXAxis.y = filer->rdDouble(); return true;
    case 31: impl->m_ucsXAxis.z = filer->rdDouble(); return true;
    case 22: impl->m_ucsYAxis.y = filer->rdDouble(); return true;
    case 32: impl->m_ucsYAxis.z = filer->rdDouble(); return true;
    default: return false;
  }
}
}  // namespace zadb_ucsrec

ZaResult ZaDbUCSTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbUCSTableRecordImpl* impl = ucsImpl();
  impl->m_orthoOrigins.clear();
  while (int code = nextR12Item(filer))
    if (!dxfInNameAndFlags(filer, code)) zadb_ucsrec::readR12Group(filer, code, impl);
  return eOk;
}
