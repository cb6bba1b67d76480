// The named UCS record: accessors and filing.
#include "database/symtab/ZaDbUCSTableRecord.h"

#include <algorithm>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"

// Keeps a named UCS: an origin, two axes, and a list of origins for particular views, and files
// them to DWG and DXF. The field lists dwgFields and dxfFields drive the filing through visitors,
// whose hooks handle what needs special treatment, above all the list of view origins. Reading
// clears that list first and then fills it from the file. The R12 and later DXF paths share the
// same reading and writing loops and differ in how the next group is found.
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
// Scales an axis to length one, so (0, 0, 5) becomes (0, 0, 1). A length of 1e-10 or less has no
// usable direction and throws; the setters then leave the stored axis unchanged. Whether the two
// axes are perpendicular is not tested here but in the axes audit.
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
  // Views without an entry of their own fall through to the origin of the UCS itself.
  for (const auto& [kind, origin] : ucsImpl()->m_orthoOrigins)
    if (kind == view) return origin;
  return ucsImpl()->m_ucsOrigin;
}

void ZaDbUCSTableRecord::setUcsBaseOrigin(const ZaGePoint3d& origin, int view) {
  // Read access is enough until it is clear that something will change.
  assertReadEnabled();
  auto& pairs = ucsImpl()->m_orthoOrigins;
  const bool zero = origin.x == 0.0 && origin.y == 0.0 && origin.z == 0.0;
  auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == view; });
  // Removing an entry that does not exist is no change, so the call ends before write access is
  // demanded.
  if (it == pairs.end() && zero) return;
  assertWriteEnabled();
  if (it == pairs.end()) {
    pairs.emplace_back(std::int16_t(view), origin);
  } else if (zero) {
    // Giving exactly (0, 0, 0) removes the view's entry instead of storing a zero point.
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
  // Cleared before the fields are read, so origins from before the read cannot survive it.
  impl->m_orthoOrigins.clear();
  ZaDbDwgInVisitor v(filer);
  v.onHook = [&](const ZaDbFieldDecl&) {
    const std::int16_t count = filer->rdInt16();
    // The count is checked before it sizes the list: a negative one, cast to size_t, would ask for
    // an enormous vector.
    zadbCheckCount(filer, count, 2);
    impl->m_orthoOrigins.resize(std::size_t(count));
    for (auto& [kind, origin] : impl->m_orthoOrigins) {
      // View number first, then point, in the order in which dwgOutFields writes them.
      kind = filer->rdInt16();
      origin = filer->rdPoint3d();
    }
  };
  dwgFields(*this, v);
  return eOk;
}

ZaResult ZaDbUCSTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbUCSTableRecordImpl* impl = ucsImpl();
  ZaDbDwgOutVisitor v(filer);
  v.onHook = [&](const ZaDbFieldDecl&) {
    // The count goes first, because dwgInFields sizes its list from it before it reads the pairs.
    filer->wrInt16(std::int16_t(impl->m_orthoOrigins.size()));
    for (const auto& [kind, origin] : impl->m_orthoOrigins) {
      filer->wrInt16(kind);
      filer->wrPoint3d(origin);
    }
  };
  dwgFields(*this, v);
  return eOk;
}

namespace zadb_ucsrec {
// Tells the hooked fields apart by the address of their declaration, so it has to be given the
// declarations themselves and not copies.
void readHook(ZaDbUCSTableRecordImpl* impl, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f) {
  using namespace ZaDbUCSTableRecordFields;
  if (&f == &kDxfBaseUcs) {
    impl->m_baseUcsId = filer->rdObjectId();
  } else if (&f == &kDxfOrthoOriginView) {
    // A view number opens a new pair with a zero origin, and the point that follows fills it in.
    // View 1 and then (5, 0, 0) gives the pair (1, (5, 0, 0)).
    impl->m_orthoOrigins.emplace_back(filer->rdInt16(), ZaGePoint3d());
  } else {
    // A point with no view number before it has no pair to go into.
    if (impl->m_orthoOrigins.empty()) throw ZaError(eInvalidIndex);
    filer->rdPoint3d(impl->m_orthoOrigins.back().second);
  }
}

void writeHook(const ZaDbUCSTableRecordImpl* impl, ZaDbDxfFiler* filer, const ZaDbFieldDecl& f) {
  using namespace ZaDbUCSTableRecordFields;
  // The base UCS is written only for a record with a nonzero orthographic view.
  if (&f == &kDxfBaseUcs && impl->m_orthoView != 0) filer->wrObjectId(346, impl->m_baseUcsId);
  // All pairs are written at the view field, which keeps each 71 next to its 13. The origin field
  // therefore writes nothing when its own turn comes.
  if (&f != &kDxfOrthoOriginView) return;
  for (const auto& [kind, origin] : impl->m_orthoOrigins) {
    filer->wrInt16(71, kind);
    filer->wrPoint3d(13, origin);
  }
}

/// Reads the record's groups until `next` gives 0.
template <class Next>
void readGroups(ZaDbUCSTableRecord* record, ZaDbDxfFiler* filer, bool r12, Next next) {
  ZaDbUCSTableRecordImpl* impl = record->ucsImpl();
  // readHook appends, so without this a second read would add to the origins of the first.
  impl->m_orthoOrigins.clear();
  while (int code = next()) {
    ZaDbDxfInVisitor v(filer, code);
    if (r12) v.version = ZaDb::kDHL_1009;
    v.loneCoordinates = r12;
    v.onHook = [&](const ZaDbFieldDecl& f) { readHook(impl, filer, f); };
    ZaDbUCSTableRecord::dxfFields(*record, v);
  }
}

/// R13 and R14 writers leave out what is zero, the others write it.
void writeGroups(const ZaDbUCSTableRecord* record, ZaDbDxfFiler* filer, bool r12) {
  const ZaDb::DwgVersion version = filer->dwgVersion();
  ZaDbDxfOutVisitor v(filer, version != ZaDb::kDHL_1013 && version != ZaDb::kDHL_1014);
  if (r12) v.version = ZaDb::kDHL_1009;
  v.onHook = [&](const ZaDbFieldDecl& f) { writeHook(record->ucsImpl(), filer, f); };
  ZaDbUCSTableRecord::dxfFields(*record, v);
}
}  // namespace zadb_ucsrec

ZaResult ZaDbUCSTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  // Without the record's own subclass data nothing is read, and the base's result is passed on.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kUCSTableRecordClassName)) return result;
  zadb_ucsrec::readGroups(this, filer, false, [&] {
    while (!filer->atEOF()) {
      const int code = filer->nextItem();
      // The next subclass marker ends this record's part. It is pushed back so that the next
      // reader finds it.
      if (code == 100) {
        filer->pushBackItem();
        return 0;
      }
      // Name and flag groups are consumed here; any other code goes to the field visitor.
      if (!dxfInNameAndFlags(filer, code)) return code;
    }
    return 0;
  });
  return eOk;
}

ZaResult ZaDbUCSTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  zadb_ucsrec::writeGroups(this, filer, false);
  return eOk;
}

void ZaDbUCSTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_ucsrec::writeGroups(this, filer, true);
}

ZaResult ZaDbUCSTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  zadb_ucsrec::readGroups(this, filer, true, [&] {
    int code = nextR12Item(filer);
    while (code && dxfInNameAndFlags(filer, code)) code = nextR12Item(filer);
    return code;
  });
  return eOk;
}
