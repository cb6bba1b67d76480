// DWG and DXF records of the dimension associativity object.
#include "entities/dimensions/ZaDbDimAssoc.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"

// Saves and restores a dimension's id, two settings and up to four point references, as DWG fields
// and as DXF groups. No slot number is written here beside a reference; instead the flag goes
// ahead of them, and its bits 0 to 3 tell the reader which slots to fill, in ascending order. DWG
// reading repeats the write order exactly, while DXF reading goes by group code and passes other
// codes to the open reference.
ZaResult ZaDbDimAssoc::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbDimAssocImpl* impl = assocImpl();
  filer->wrInt32(assocFlag());
  filer->wrBool(impl->m_transSpatial);
  filer->wrUInt8(impl->m_rotatedType);
  filer->wrSoftPointerId(impl->m_dimId);
  for (const ZaDbOsnapPointRefPtr& ref : impl->m_refs)
    if (ref) ref->dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbDimAssoc::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDimAssocImpl* impl = assocImpl();
  const std::int32_t flag = filer->rdInt32();
  impl->m_transSpatial = filer->rdBool();
  impl->m_rotatedType = filer->rdUInt8();
  impl->m_dimId = filer->rdSoftPointerId();
  for (int i = 0; i < 4; ++i) {
    // A flag of 5 has bits 0 and 2 set, so the next two references in the stream go to slots 0 and
    // 2.
    if ((flag & (1 << i)) == 0) continue;
    impl->m_refs[i] = ZaDbOsnapPointRef::createObject();
    impl->m_refs[i]->dwgInFields(filer);
  }
  return eOk;
}

ZaResult ZaDbDimAssoc::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbDimAssocImpl* impl = assocImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kDimAssocClassName);
  filer->wrObjectId(330, impl->m_dimId);
  // Must precede the references, because the reader picks their slots from this flag.
  filer->wrInt32(90, assocFlag());
  filer->wrInt16(70, impl->m_transSpatial ? 1 : 0);
  filer->wrInt16(71, impl->m_rotatedType);
  for (const ZaDbOsnapPointRefPtr& ref : impl->m_refs)
    if (ref) ref->dxfOutFields(filer);
  return eOk;
}

namespace ZaDbDimAssocFilingDetail {
/// The reference a group 1 opens: the previous-point reference the current
/// one announced, else a new one in the next slot the flag names.
ZaDbOsnapPointRef* nextRef(ZaDbDimAssocImpl* impl, ZaDbOsnapPointRef* current, int& cursor, std::uint32_t flag) {
  // A chained reference uses no slot, so the cursor stays put.
  if (current && current->lastPointRef()) return current->lastPointRef().get();
  // The search resumes after the last slot filled. With flag 5, successive calls give slots 0 and
  // 2, then null.
  for (++cursor; cursor < 4; ++cursor) {
    if ((flag & (1u << cursor)) == 0) continue;
    impl->m_refs[cursor] = ZaDbOsnapPointRef::createObject();
    return impl->m_refs[cursor].get();
  }
  return nullptr;
}
}  // namespace ZaDbDimAssocFilingDetail

ZaResult ZaDbDimAssoc::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  // Without this subclass section the result is still eOk and the members keep their values.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kDimAssocClassName)) return result;
  ZaDbDimAssocImpl* impl = assocImpl();
  std::uint32_t flag = 0;
  int cursor = -1;
  ZaDbOsnapPointRef* current = nullptr;
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 1: {
        ZaString text;
        filer->rdString(text);
        if (text != ZaDbFileLiterals::kOsnapPointRefName) return eInvalidInput;
        current = ZaDbDimAssocFilingDetail::nextRef(impl, current, cursor, flag);
        // More references than flag bits, or a reference ahead of group 90, end the read here.
        if (!current) return eInvalidInput;
        break;
      }
      case 70: impl->m_transSpatial = filer->rdInt16() != 0; break;
      case 71: impl->m_rotatedType = std::uint8_t(filer->rdInt16()); break;
      case 90: flag = filer->rdUInt32(); break;
      case 330: impl->m_dimId = filer->rdObjectId(); break;
      default:
        // Before the first group 1 no reference is open to take the value.
        if (!current) return eInvalidInput;
        current->dxfInGroup(filer, code);
    }
  }
  return eOk;
}
