// Object-snap point references: their paths, the geometry they depend on
// and their DWG and DXF records.
#include "entities/dimensions/ZaDbDimAssoc.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

// Keeps a snap reference as a mode, a near parameter, a point, a main subentity path, a second
// path for intersections and an optional link to a previous reference, and files it as DWG or DXF.
// DWG data is positional, so each reading routine follows its writing routine step by step,
// conditional parts included. DXF input takes one group at a time from a caller that has already
// fetched the code. Writing and collecting paths follow the chain of previous references
// recursively, and DWG reading rebuilds it under a depth limit.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbPointRef, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDbOsnapPointRef, ZaDbPointRef)

namespace ZaDbOsnapPointRefDetail {
/// The subentity type whose subentity carries a text.
constexpr std::int32_t kTextSubentType = 5;
/// Previous-point references nest no deeper than this in a record read.
constexpr int kMaxNesting = 64;
}  // namespace ZaDbOsnapPointRefDetail

void ZaDbXrefFullSubentPath::setSubentType(std::int32_t type) {
  subentId().setType(ZaDb::SubentType(type));
  // Only the text type keeps its text; a change to another type clears it so that no stale text
  // stays with the path. Both readers set the type through this method for that reason.
  if (type != ZaDbOsnapPointRefDetail::kTextSubentType) m_subentText = ZaString();
}

void ZaDbXrefFullSubentPath::dwgOut(ZaDbDwgFiler* filer) const {
  // An empty path is stored as the single count 0, with no type, index or handles after it; dwgIn
  // stops at the same place.
  filer->wrInt32(std::int32_t(objectIds().length()));
  if (objectIds().isEmpty()) return;
  for (const ZaDbObjectId& id : objectIds()) filer->wrSoftPointerId(id);
  filer->wrInt32(subentId().type());
  filer->wrInt32(std::int32_t(subentId().index()));
  filer->wrInt32(std::int32_t(m_xrefHandles.length()));
  for (const ZaDbHandle& h : m_xrefHandles) filer->wrString(h.ascii());
}

void ZaDbXrefFullSubentPath::dwgIn(ZaDbDwgFiler* filer) {
  const std::int32_t n = filer->rdInt32();
  // A negative count can only come from damaged data and would otherwise pass as an empty loop,
  // leaving the following reads out of step.
  if (n < 0) throw ZaError(eInvalidInput);
  if (n == 0) return;
  // Ids are appended and nothing here clears the array, so the path is expected to be empty on
  // entry.
  for (std::int32_t i = 0; i < n; ++i) objectIds().append(filer->rdSoftPointerId());
  setSubentType(filer->rdInt32());
  subentId().setIndex(filer->rdInt32());
  const std::int32_t m = filer->rdInt32();
  if (m < 0) throw ZaError(eInvalidInput);
  for (std::int32_t i = 0; i < m; ++i) m_xrefHandles.append(ZaDbHandle(filer->rdString()));
}

// The offset shifts the whole set of group codes: 0 gives 331, 73, 91 and 301 for the main path, 1
// gives 332, 74, 92 and 302 for the intersection path. No counts are written, since repeated
// groups show how many ids and handles there are.
void ZaDbXrefFullSubentPath::dxfOut(ZaDbDxfFiler* filer, int offset) const {
  if (objectIds().isEmpty()) return;
  for (const ZaDbObjectId& id : objectIds()) filer->wrObjectId(331 + offset, id);
  filer->wrInt16(73 + offset, std::int16_t(subentId().type()));
  filer->wrInt32(91 + offset, std::int32_t(subentId().index()));
  for (const ZaDbHandle& h : m_xrefHandles) filer->wrString(301 + offset, h.ascii());
}

void ZaDbOsnapPointRef::setIdPath(const ZaDbFullSubentPath& path) {
  // Assigning through the base reference replaces only the base part; what the derived path class
  // adds stays as it was.
  static_cast<ZaDbFullSubentPath&>(m_main) = path;
}
void ZaDbOsnapPointRef::setIntIdPath(const ZaDbFullSubentPath& path) {
  static_cast<ZaDbFullSubentPath&>(m_int) = path;
}

// The main and intersection paths come first, even when empty, so callers can rely on positions 0
// and 1. With includeLast and a chain of one previous reference the result holds four paths.
ZaResult ZaDbOsnapPointRef::getEntities(ZaDbFullSubentPathArray& paths, bool includeLast) const {
  paths.setLogicalLength(0);
  paths.append(m_main);
  paths.append(m_int);
  if (includeLast && m_lastRef) {
    // The nested call clears the array it is given, so it needs one of its own; passing `paths`
    // would lose the two entries above.
    ZaDbFullSubentPathArray more;
    m_lastRef->getEntities(more, true);
    for (const ZaDbFullSubentPath& p : more) paths.append(p);
  }
  return eOk;
}

// Looks at the main path only. One null or erased id anywhere along it is enough, including a
// container ahead of the last object.
bool ZaDbOsnapPointRef::isGeomErased() const {
  if (m_main.objectIds().isEmpty()) return true;
  for (const ZaDbObjectId& id : m_main.objectIds())
    if (id.isNull() || id.isErased()) return true;
  return false;
}

void ZaDbOsnapPointRef::dwgOutFields(ZaDbDwgFiler* filer) const {
  filer->wrString(ZaDbFileLiterals::kOsnapPointRefName);
  filer->wrUInt8(std::uint8_t(m_mode));
  m_main.dwgOut(filer);
  filer->wrDouble(m_nearParam);
  filer->wrPoint3d(m_point);
  if (usesIntersectionPath()) m_int.dwgOut(filer);
  filer->wrBool(bool(m_lastRef));
  if (m_lastRef) m_lastRef->dwgOutFields(filer);
}

void ZaDbOsnapPointRef::dwgInFields(ZaDbDwgFiler* filer) { dwgInNested(filer, 0); }

void ZaDbOsnapPointRef::dwgInNested(ZaDbDwgFiler* filer, int depth) {
  // The outermost reference has depth 0, so 64 references nested below it are accepted and the
  // 65th throws. Without the limit, damaged data could recurse until the stack runs out.
  if (depth > ZaDbOsnapPointRefDetail::kMaxNesting) throw ZaError(eInvalidInput);
  // The class name is read only to move past it to the mode.
  filer->rdString();
  m_mode = ZaDb::OsnapMode(filer->rdUInt8());
  m_main.dwgIn(filer);
  m_nearParam = filer->rdDouble();
  m_point = filer->rdPoint3d();
  // Nothing in the record says whether the second path is there; the writer made the same test, so
  // the fields it rests on must be restored before this line.
  if (usesIntersectionPath()) m_int.dwgIn(filer);
  if (!filer->rdBool()) return;
  m_lastRef = createObject();
  m_lastRef->dwgInNested(filer, depth + 1);
}

void ZaDbOsnapPointRef::dxfOutFields(ZaDbDxfFiler* filer) const {
  filer->wrString(1, ZaDbFileLiterals::kOsnapPointRefName);
  filer->wrInt16(72, std::int16_t(m_mode));
  m_main.dxfOut(filer, 0);
  filer->wrDouble(40, m_nearParam);
  filer->wrPoint3d(10, m_point);
  if (usesIntersectionPath()) m_int.dxfOut(filer, 1);
  filer->wrInt16(75, m_lastRef ? 1 : 0);
  if (m_lastRef) m_lastRef->dxfOutFields(filer);
}

void ZaDbOsnapPointRef::dxfInGroup(ZaDbDxfFiler* filer, int code) {
  // The codes one above those of the main path select the intersection path, which lets each pair
  // of cases below share one body.
  ZaDbXrefFullSubentPath& path = (code == 332 || code == 74 || code == 92 || code == 302) ? m_int : m_main;
  switch (code) {
    case 72: m_mode = ZaDb::OsnapMode(filer->rdInt16()); break;
    case 40: m_nearParam = filer->rdDouble(); break;
    case 10: filer->rdPoint3d(m_point); break;
    case 331:
    case 332: path.objectIds().append(filer->rdObjectId()); break;
    case 73:
    case 74: path.setSubentType(filer->rdInt16()); break;
    case 91:
    case 92: path.subentId().setIndex(filer->rdInt32()); break;
    case 301:
    case 302: {
      ZaString text;
      filer->rdString(text);
      path.xrefObjHandles().append(ZaDbHandle(text));
      break;
    }
    case 75:
      // The nested record repeats the same codes, so the groups that follow have to go to the new
      // reference's dxfInGroup; passed to this object, they would overwrite its own fields.
      if (filer->rdInt16() != 0) m_lastRef = createObject();
      break;
    default: break;
  }
}
