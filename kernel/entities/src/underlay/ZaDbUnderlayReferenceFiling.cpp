// Underlay reference filing: the DWG record (the inverted-clip polygon only
// for filers other than files) and the DXF record. Point counts come from
// outside bytes and never size an array beyond what the record holds.
#include "common/ZaDbEntFiling.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "runtime/rx/ZaError.h"

namespace zadb_underlayfiling {
/// Reads `count` points of at least 16 bits each, refusing a count the
/// rest of the record cannot hold.
void readPoints(ZaDbDwgFiler* filer, std::int64_t count, ZaGePoint2dArray& out) {
  // Emptied before the count is checked, so a refused record leaves no old points behind.
  out.clear();
  // Checked before reserve(), so a false count cannot demand a huge block. With 40 bytes left, 20
  // points pass and 21 are refused; dividing the bytes avoids an overflow that multiplying the
  // count could cause.
  if (count < 0 || std::uint64_t(count) > filer->bytesLeft() / 2) throw ZaError(eInvalidInput);
  out.reserve(std::size_t(count));
  for (std::int64_t i = 0; i < count; ++i) out.push_back(filer->rdPoint2d());
}
}  // namespace zadb_underlayfiling

// The record has no tags, so fields are read in exactly the order and widths that dwgOutFields()
// writes. A change on one side needs the same change on the other.
void ZaDbUnderlayReferenceImpl::dwgInReference(ZaDbDwgFiler* filer) {
  m_normal = filer->rdVector3d();
  m_position = filer->rdPoint3d();
  m_rotation = filer->rdDouble();
  m_scale.sx = filer->rdDouble();
  m_scale.sy = filer->rdDouble();
  m_scale.sz = filer->rdDouble();
  m_definition = filer->rdHardPointerId();
  m_flags = filer->rdUInt8();
  m_contrast = filer->rdUInt8();
  m_fade = filer->rdUInt8();
  zadb_underlayfiling::readPoints(filer, filer->rdInt32(), m_clipBoundary);
  // Cleared even when no polygon follows, so an object that is read again does not keep an old
  // one.
  m_invertedClip.clear();
  // Relies on the flags read above and repeats the writer's condition; if the two differed,
  // everything read afterwards would be shifted.
  if (flag(kClipInverted) && filer->filerType() != ZaDb::kFileFiler)
    zadb_underlayfiling::readPoints(filer, filer->rdInt16(), m_invertedClip);
}

ZaResult ZaDbUnderlayReference::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  // The entity part comes first in the record. If it fails, the fields of the reference are left
  // untouched.
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  referenceImpl()->dwgInReference(filer);
  return eOk;
}

ZaResult ZaDbUnderlayReference::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbUnderlayReferenceImpl* r = referenceImpl();
  filer->wrVector3d(r->m_normal);
  filer->wrPoint3d(r->m_position);
  filer->wrDouble(r->m_rotation);
  filer->wrDouble(r->m_scale.sx);
  filer->wrDouble(r->m_scale.sy);
  filer->wrDouble(r->m_scale.sz);
  filer->wrHardPointerId(r->m_definition);
  // The flags must precede the polygons, because the reader uses them to decide whether an
  // inverted polygon follows.
  filer->wrUInt8(r->m_flags);
  filer->wrUInt8(r->m_contrast);
  filer->wrUInt8(r->m_fade);
  filer->wrInt32(std::int32_t(r->m_clipBoundary.size()));
  for (const ZaGePoint2d& p : r->m_clipBoundary) filer->wrPoint2d(p);
  // A file gets only the clip boundary; other filers also carry the inverted polygon with its own
  // count.
  if (r->flag(ZaDbUnderlayReferenceImpl::kClipInverted) && filer->filerType() != ZaDb::kFileFiler) {
    const ZaGePoint2dArray& inverted = invertedClip();
    filer->wrInt16(std::int16_t(inverted.size()));
    for (const ZaGePoint2d& p : inverted) filer->wrPoint2d(p);
  }
  return eOk;
}

ZaResult ZaDbUnderlayReference::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbUnderlayReferenceImpl* r = referenceImpl();
  // dxfInFields() looks for this same marker before it reads any of the groups below.
  filer->wrSubclassMarker(ZaDbFileLiterals::Underlay::kReferenceClassName);
  filer->wrObjectId(340, r->m_definition);
  filer->wrPoint3d(10, r->m_position);
  filer->wrDoubleOpt(41, r->m_scale.sx, 1.0);
  filer->wrDoubleOpt(42, r->m_scale.sy, 1.0);
  filer->wrDoubleOpt(43, r->m_scale.sz, 1.0);
  filer->wrAngleOpt(50, r->m_rotation, 0.0);
  // A bag filer is given the normal even when it is the Z axis; for other filers Z is passed as
  // the default.
  if (ZaDbEntFiling::isBag(filer)) filer->wrVector3d(210, r->m_normal);
  else filer->wrVector3dOpt(210, r->m_normal, ZaGeVector3d::kZAxis);
  filer->wrInt8(280, std::int8_t(r->m_flags));
  filer->wrInt8(281, std::int8_t(r->m_contrast));
  filer->wrInt8(282, std::int8_t(r->m_fade));
  // The boundary is written without a count, one group 11 per point, so the order of the groups is
  // the order of the polygon.
  for (const ZaGePoint2d& p : r->m_clipBoundary) filer->wrPoint2d(11, p);
  if (r->flag(ZaDbUnderlayReferenceImpl::kClipInverted) && filer->filerType() != ZaDb::kFileFiler) {
    const ZaGePoint2dArray& inverted = invertedClip();
    filer->wrInt16(170, std::int16_t(inverted.size()));
    for (const ZaGePoint2d& p : inverted) filer->wrPoint2d(12, p);
  }
  return eOk;
}

ZaResult ZaDbUnderlayReference::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the marker the read still succeeds, and the fields of the reference keep their present
  // values.
  if (!filer->atSubclassData(ZaDbFileLiterals::Underlay::kReferenceClassName)) return eOk;
  referenceImpl()->dxfInReference(filer);
  return eOk;
}

void ZaDbUnderlayReferenceImpl::dxfInReference(ZaDbDxfFiler* filer) {
  // Both polygons grow by appending, so they have to start empty. The single values are not reset:
  // a group missing from the record, such as a scale factor, keeps what the object already held.
  m_clipBoundary.clear();
  m_invertedClip.clear();
  ZaGePoint2d p;
  // Groups may come in any order, since each is recognised by its code; only the points of one
  // polygon depend on their sequence.
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    switch (filer->nextItem()) {
      case 10: filer->rdPoint3d(m_position); break;
      case 11: filer->rdPoint2d(p), m_clipBoundary.push_back(p); break;
      case 12: filer->rdPoint2d(p), m_invertedClip.push_back(p); break;
      case 41: m_scale.sx = filer->rdDouble(); break;
      case 42: m_scale.sy = filer->rdDouble(); break;
      case 43: m_scale.sz = filer->rdDouble(); break;
      case 50: m_rotation = filer->rdAngle(); break;
      // The count is only a hint; the points themselves fill the polygon.
      case 170: filer->rdInt16(); break;
      case 210: filer->rdVector3d(m_normal); break;
      case 280: m_flags = filer->rdUInt8(); break;
      case 281: m_contrast = filer->rdUInt8(); break;
      case 282: m_fade = filer->rdUInt8(); break;
      case 340: m_definition = filer->rdObjectId(); break;
      // Unknown codes are passed over, and the loop goes on with the next group.
      default: break;
    }
  }
}
