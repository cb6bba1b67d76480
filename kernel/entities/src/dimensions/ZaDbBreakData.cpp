// Dimension break data and its break point references: accessors and the
// DWG and DXF records.
#include "entities/dimensions/ZaDbBreakData.h"

#include <algorithm>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbBreakDataDetail {
/// Registers one of the two classes with their shared names and versions.
void registerClass(ZaRxClass*& slot, const wchar_t* name, const wchar_t* dxfName, ZaPseudoConstructor make,
                   AppNameChangeFuncPtr appNameChangeFunc) {
  // A filled slot means the class is registered already; a second registration throws instead of
  // replacing the descriptor.
  if (slot) throw ZaError(eExtendedError);
  slot = newZaRxClass(name, ZaDbObject::desc(), make, ZaDb::kDHL_2100a, 0, 1024, dxfName,
                      ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

/// Whether the item after the current one ends a subclass's data.
/// A DXF count announces at most this many references: the references it
/// names beyond the blocks that follow are made with defaults, so the count
/// alone must not decide how much is allocated.
constexpr std::int32_t kMaxDxfRefs = 10000;

// Looks one group code ahead and pushes it back, so the caller's own nextItem() returns the same
// item. The end checks come first, so that nothing is read past the end of the object.
bool atSubclassEnd(ZaDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData()) return true;
  const int code = filer->nextItem();
  filer->pushBackItem();
  // In DXF, 0 starts the next object, 100 the next subclass, 101 an embedded object and 1001
  // extended data.
  return code == 0 || code == 100 || code == 101 || code == 1001;
}
}  // namespace ZaDbBreakDataDetail

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbBreakPointRef, ZaDbObject)
ZaRxObjectPtr ZaDbBreakPointRef::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbBreakPointRef, kZaRxObjAttach); }
void ZaDbBreakPointRef::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  ZaDbBreakDataDetail::registerClass(g_pZaDbBreakPointRefDesc, ZaDbFileLiterals::kBreakPointRefClassName,
                                     ZaDbFileLiterals::kBreakPointRefDxfName, &pseudoConstructor, appNameChangeFunc);
}

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbBreakData, ZaDbObject)
ZaRxObjectPtr ZaDbBreakData::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbBreakData, kZaRxObjAttach); }
void ZaDbBreakData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  ZaDbBreakDataDetail::registerClass(g_pZaDbBreakDataDesc, ZaDbFileLiterals::kBreakDataClassName,
                                     ZaDbFileLiterals::kBreakDataDxfName, &pseudoConstructor, appNameChangeFunc);
}

// The fields live in the implementation object handed to the base class; the accessors reach them
// through refImpl() after checking the open mode.
ZaDbBreakPointRef::ZaDbBreakPointRef() : ZaDbObject(new ZaDbBreakPointRefImpl) {}

// The type is stored as a plain number, so a value read from a file is kept and written back even
// if the enumeration does not list it.
ZaDbBreakPointRef::BreakPointType ZaDbBreakPointRef::pointType() const {
  assertReadEnabled();
  return BreakPointType(refImpl()->m_pointType);
}
void ZaDbBreakPointRef::setPointType(BreakPointType type) {
  assertWriteEnabled();
  refImpl()->m_pointType = type;
}
// ZaDbBreakData::getBreakPointRef(lineIndex, refs) selects references by this value.
std::int32_t ZaDbBreakPointRef::lineIndex() const {
  assertReadEnabled();
  return refImpl()->m_lineIndex;
}
void ZaDbBreakPointRef::setLineIndex(std::int32_t index) {
  assertWriteEnabled();
  refImpl()->m_lineIndex = index;
}
ZaGePoint3d ZaDbBreakPointRef::breakPoint() const {
  assertReadEnabled();
  return refImpl()->m_point;
}
void ZaDbBreakPointRef::setBreakPoint(const ZaGePoint3d& point) {
  assertWriteEnabled();
  refImpl()->m_point = point;
}
ZaGePoint3d ZaDbBreakPointRef::breakPoint2() const {
  assertReadEnabled();
  return refImpl()->m_point2;
}
void ZaDbBreakPointRef::setBreakPoint2(const ZaGePoint3d& point) {
  assertWriteEnabled();
  refImpl()->m_point2 = point;
}
// The first object id of the path is the one the reactions of ZaDbBreakData compare with an erased
// object.
void ZaDbBreakPointRef::getBreakPointId(ZaDbXrefFullSubentPath& path) const {
  assertReadEnabled();
  path = refImpl()->m_path;
}
void ZaDbBreakPointRef::setBreakPointId(const ZaDbXrefFullSubentPath& path) {
  assertWriteEnabled();
  refImpl()->m_path = path;
}

// DWG fields carry no tags, so their order and widths are the format. Any change here needs the
// same change in dwgInFields.
ZaResult ZaDbBreakPointRef::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbBreakPointRefImpl* impl = refImpl();
  filer->wrInt16(std::int16_t(impl->m_pointType));
  // A filler word that dwgInFields reads and drops.
  filer->wrInt16(0);
  filer->wrInt32(impl->m_lineIndex);
  filer->wrPoint3d(impl->m_point);
  filer->wrPoint3d(impl->m_point2);
  impl->m_path.dwgOut(filer);
  return eOk;
}

ZaResult ZaDbBreakPointRef::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbBreakPointRefImpl* impl = refImpl();
  impl->m_pointType = filer->rdInt16();
  // The value is not used, but it must be consumed or the fields after it would be read from the
  // wrong place.
  filer->rdInt16();
  impl->m_lineIndex = filer->rdInt32();
  impl->m_point = filer->rdPoint3d();
  impl->m_point2 = filer->rdPoint3d();
  impl->m_path.dwgIn(filer);
  return eOk;
}

// Starts at its own subclass marker without calling the base class, and dxfInFields does the same;
// ZaDbBreakData writes these records inside its own.
ZaResult ZaDbBreakPointRef::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaDbBreakPointRefImpl* impl = refImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kBreakPointRefClassName);
  filer->wrInt16(71, std::int16_t(impl->m_pointType));
  filer->wrInt16(72, 0);
  filer->wrInt32(91, impl->m_lineIndex);
  filer->wrPoint3d(10, impl->m_point);
  filer->wrPoint3d(11, impl->m_point2);
  const ZaDbXrefFullSubentPath& path = impl->m_path;
  // An empty path leaves out groups 331, 73, 92 and 301 together.
  if (path.objectIds().isEmpty()) return eOk;
  // One 331 group per id, from the outermost inwards as stored; the reader appends them, so the
  // order survives.
  for (const ZaDbObjectId& id : path.objectIds()) filer->wrObjectId(331, id);
  filer->wrInt16(73, std::int16_t(path.subentId().type()));
  filer->wrInt32(92, std::int32_t(path.subentId().index()));
  for (const ZaDbHandle& h : path.xrefObjHandles()) filer->wrString(301, h.ascii());
  return eOk;
}

// Reads one reference and stops at the next subclass marker, which lets several references stand
// one after another in the data of ZaDbBreakData.
ZaResult ZaDbBreakPointRef::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  // Without the marker the object keeps its defaults and the call still succeeds.
  // ZaDbBreakData::dxfInFields depends on this when the count exceeds the records that follow.
  if (!filer->atSubclassData(ZaDbFileLiterals::kBreakPointRefClassName)) return eOk;
  ZaDbBreakPointRefImpl* impl = refImpl();
  while (!ZaDbBreakDataDetail::atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 71: impl->m_pointType = filer->rdInt16(); break;
      case 91: impl->m_lineIndex = filer->rdInt32(); break;
      case 10: filer->rdPoint3d(impl->m_point); break;
      case 11: filer->rdPoint3d(impl->m_point2); break;
      // Ids and handles are appended, not replaced, so the method expects an object whose path is
      // still empty, as a newly created one has.
      case 331: impl->m_path.objectIds().append(filer->rdObjectId()); break;
      case 73: impl->m_path.setSubentType(filer->rdInt16()); break;
      case 92: impl->m_path.subentId().setIndex(filer->rdInt32()); break;
      case 301: {
        ZaString text;
        filer->rdString(text);
        impl->m_path.xrefObjHandles().append(ZaDbHandle(text));
        break;
      }
      // Covers group 72, which is written as 0 and has no field.
      default: break;
    }
  }
  return eOk;
}

ZaDbBreakData::ZaDbBreakData() : ZaDbObject(new ZaDbBreakDataImpl) {}

ZaDbObjectId ZaDbBreakData::dimObjId() const {
  assertReadEnabled();
  return breakImpl()->m_dimId;
}
void ZaDbBreakData::setDimObjId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  breakImpl()->m_dimId = id;
}
// The list holds a smart pointer to the same object and not a copy, so a later change through
// `ref` shows in the break data. Null is refused before anything is touched.
void ZaDbBreakData::addBreakPointRef(ZaDbBreakPointRef* ref) {
  if (!ref) throw ZaError(eNullObjectPointer);
  assertWriteEnabled();
  breakImpl()->m_refs.append(ZaDbBreakPointRefPtr(ref));
}
// Replaces the contents of `refs`, while the overload with a line index adds to them. The elements
// are shared with the break data in both cases.
void ZaDbBreakData::getBreakPointRef(ZaDbBreakPointRefArray& refs) const {
  assertReadEnabled();
  refs = breakImpl()->m_refs;
}
// Appends the matches, so results for several lines can be gathered in one array; the caller
// clears it when that is not wanted.
void ZaDbBreakData::getBreakPointRef(std::int32_t lineIndex, ZaDbBreakPointRefArray& refs) const {
  assertReadEnabled();
  for (const ZaDbBreakPointRefPtr& ref : breakImpl()->m_refs)
    if (ref->lineIndex() == lineIndex) refs.append(ref);
}
// The dimension id stays as it is.
void ZaDbBreakData::deleteAllBreakPointRefs() {
  assertWriteEnabled();
  breakImpl()->m_refs.clear();
}

// The references are written in place after their count, not as separate objects with ids, so
// their fields become part of this record.
ZaResult ZaDbBreakData::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbBreakDataImpl* impl = breakImpl();
  filer->wrInt16(0);
  filer->wrSoftPointerId(impl->m_dimId);
  filer->wrInt32(std::int32_t(impl->m_refs.length()));
  for (const ZaDbBreakPointRefPtr& ref : impl->m_refs) ref->dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbBreakData::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbBreakDataImpl* impl = breakImpl();
  // Reading replaces the list, so that filing into a used object, as undo does, does not double
  // the references.
  impl->m_refs.clear();
  filer->rdInt16();
  impl->m_dimId = filer->rdSoftPointerId();
  const std::int32_t n = filer->rdInt32();
  // A count of zero or below gives an empty list.
  for (std::int32_t i = 0; i < n; ++i) {
    ZaDbBreakPointRefPtr ref = ZaDbBreakPointRef::createObject();
    result = ref->dwgInFields(filer);
    // The references read before the failure stay in the list.
    if (result != eOk) return result;
    impl->m_refs.append(ref);
  }
  return eOk;
}

ZaResult ZaDbBreakData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbBreakDataImpl* impl = breakImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kBreakDataClassName);
  filer->wrInt16(70, 0);
  filer->wrObjectId(330, impl->m_dimId);
  filer->wrInt32(90, std::int32_t(impl->m_refs.length()));
  // Must follow the count directly: on group 90 the reader starts at once to read that many
  // references, each behind its own marker.
  for (const ZaDbBreakPointRefPtr& ref : impl->m_refs) ref->dxfOutFields(filer);
  return eOk;
}

// The base class reads its part first; if its result is a failure or the marker of this class does
// not follow, that result is returned and the fields stay unchanged.
ZaResult ZaDbBreakData::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kBreakDataClassName)) return result;
  ZaDbBreakDataImpl* impl = breakImpl();
  impl->m_refs.clear();
  while (!ZaDbBreakDataDetail::atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 330: impl->m_dimId = filer->rdObjectId(); break;
      case 90: {
        // A count of 25000 is cut to 10000, and a negative one makes no references because the
        // loop does not run.
        const std::int32_t n = std::min(filer->rdInt32(), ZaDbBreakDataDetail::kMaxDxfRefs);
        for (std::int32_t i = 0; i < n; ++i) {
          ZaDbBreakPointRefPtr ref = ZaDbBreakPointRef::createObject();
          // With no further record in the data this call changes nothing and returns eOk, so a
          // default reference is appended.
          result = ref->dxfInFields(filer);
          if (result != eOk) return result;
          impl->m_refs.append(ref);
        }
        break;
      }
      // Covers group 70, which is written as 0 and has no field.
      default: break;
    }
  }
  return eOk;
}
