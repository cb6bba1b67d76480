// Compound object ids and their block-reference path implementation.
#include "database/entity/ZaDbCompoundObjectId.h"

#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/entity/ZaDbParentTransformOfChildPE.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace {
// Attaching takes over the reference the new object starts with instead of adding a second one.
ZaRxObjectPtr zaDbNewCompoundId() { return ZaRxObjectPtr(new ZaDbCompoundObjectId, kZaRxObjAttach); }
}  // namespace

// The registered names matter for reading: adoptImpl creates the implementation from the class
// name found in the file. The middle class is registered without a constructor, so a concrete
// class such as the path has to be named there.
ZA_DEFINE_MEMBERS_EX(ZaDbCompoundObjectId, ZaRxObject, L"ZaDbCompoundObjectId", zaDbNewCompoundId)
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbCompoundObjectIdImpl, ZaRxObject, ZaDbFileLiterals::kCompoundIdImplClassName)
ZA_DEFINE_MEMBERS_EX(ZaDbImpBlockRefPathObjectId, ZaDbCompoundObjectIdImpl, ZaDbFileLiterals::kBlockRefPathIdClassName,
                     ::zaRxNewObject<ZaDbImpBlockRefPathObjectId>)

// ----- The path -----
using ZaDbPathRecord = ZaDbImpBlockRefPathObjectId::BlockRefPathRecord;

// Paths are equal when they have the same length and equal records in the same order; an
// implementation of another class is unequal.
bool ZaDbImpBlockRefPathObjectId::equal(const ZaDbCompoundObjectIdImpl* other) const {
  auto* o = dynamic_cast<const ZaDbImpBlockRefPathObjectId*>(other);
  if (!o || o->m_records.size() != m_records.size()) return false;
  for (std::uint32_t i = 0; i < m_records.size(); ++i)
    if (!(m_records[i] == o->m_records[i])) return false;
  return true;
}

ZaDbObjectId ZaDbImpBlockRefPathObjectId::topId() const {
  // The id is given as stored, without looking up xrefHandle as leafId does.
  return m_records.isEmpty() ? ZaDbObjectId() : m_records[0].id;
}

namespace zadb_compound_id {
/// A record inside an external reference: the object of its handle in the
/// drawing attached to the record's block, never created; null while none
/// is attached.
ZaDbObjectId resolveXrefRecord(const ZaDbPathRecord& r) {
  ZaSmartPtr<ZaDbObject> object;
  // Each step can fail in normal use, when the block is gone or its drawing is detached, so the
  // answer is a null id and not an error.
  if (r.id.isNull() || r.id.openObject(object, ZaDb::kForRead) != eOk) return ZaDbObjectId();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  ZaDbDatabase* xref = block ? block->xrefDatabase(false) : nullptr;
  return xref ? xref->getZaDbObjectId(r.xrefHandle, false) : ZaDbObjectId();
}
}  // namespace zadb_compound_id

ZaDbObjectId ZaDbImpBlockRefPathObjectId::leafId() const {
  if (m_records.isEmpty()) return ZaDbObjectId();
  const ZaDbPathRecord& last = m_records[m_records.size() - 1];
  // The lookup is repeated on each call, so the leaf is null while the drawing is detached and is
  // found again once it is attached.
  return last.idKind == 2 ? zadb_compound_id::resolveXrefRecord(last) : last.id;
}

void ZaDbImpBlockRefPathObjectId::set(const ZaDbObjectId& id, ZaDbDatabase*) {
  m_records.clear();
  ZaDbPathRecord r;
  r.id = id;
  // Even a null id leaves one record, of kind 0. setEmpty uses this to blank an implementation
  // that other holders share.
  r.idKind = id.isValid() ? 1 : 0;
  m_records.append(r);
}

void ZaDbImpBlockRefPathObjectId::set(const ZaDbObjectId& leaf, const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) {
  // Without a database the leaf's own decides which path elements count as local.
  if (!db) db = leaf.database();
  m_records.clear();
  for (const ZaDbObjectId& e : path) {
    ZaDbPathRecord r;
    r.id = e;
    r.idKind = !e.isValid() ? 0 : (e.database() == db ? 1 : 2);
    m_records.append(r);
  }
  // The leaf goes last; leafId, getPath and getTransform rely on that place.
  ZaDbPathRecord l;
  l.id = leaf;
  l.idKind = 1;
  m_records.append(l);
}

void ZaDbImpBlockRefPathObjectId::set(const ZaDbCompoundObjectIdImpl* other, ZaDbDatabase* db) {
  if (auto* o = dynamic_cast<const ZaDbImpBlockRefPathObjectId*>(other)) {
    // Copying the records keeps their kinds and handles, which a list of plain ids couldn't carry.
    // An implementation of another class offers just its full path, from which the records are
    // built anew.
    m_records = o->m_records;
    return;
  }
  ZaArray<ZaDbObjectId> path;
  other->getFullPath(path);
  setFullPath(path, db);
}

void ZaDbImpBlockRefPathObjectId::getFullPath(ZaArray<ZaDbObjectId>& path) const {
  path.clear();
  // For a record that setFullPath made from another drawing's object, this id is the reference's
  // block and not the object itself.
  for (const ZaDbPathRecord& r : m_records) path.append(r.id);
}

void ZaDbImpBlockRefPathObjectId::getPath(ZaArray<ZaDbObjectId>& path) const {
  getFullPath(path);
  // An empty path has no leaf to drop, hence the test.
  if (!path.isEmpty()) path.removeLast();
}

// Elements run from the outermost to the leaf. With R in the host referring to the block X of an
// attached drawing, and E of handle 2A inside that drawing, the path R, E is stored as kind 1 with
// R, then kind 2 with X and 2A.
void ZaDbImpBlockRefPathObjectId::setFullPath(const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) {
  // The first element is taken to lie in the host when no database is given.
  if (!db && !path.isEmpty()) db = path[0].database();
  m_records.clear();
  // Carried from one element to the next, so an element of another drawing has to follow the block
  // reference it is reached through.
  ZaDbObjectId xrefBlock;
  for (const ZaDbObjectId& e : path) {
    ZaDbPathRecord r;
    if (e.database() == db) {
      r.idKind = 1;
      r.id = e;
      ZaSmartPtr<ZaDbObject> obj;
      ZaSmartPtr<ZaDbBlockReference> ref;
      if (e.openObject(obj, ZaDb::kForRead) == eOk) ref = ZaDbBlockReference::cast(obj.get());
      // Reset by a local element that isn't a block reference; a foreign element after it then
      // gets a null block, and the lookup of its handle gives null.
      xrefBlock = ref ? ref->blockTableRecord() : ZaDbObjectId();
    } else {
      r.idKind = 2;
      // An id of another drawing is good just while that drawing is attached, so the handle is
      // kept and looked up when needed.
      r.xrefHandle = e.getHandle();
      r.id = xrefBlock;
    }
    m_records.append(r);
  }
}

bool ZaDbImpBlockRefPathObjectId::remap(const ZaDbIdMapping& mapping) {
  bool changed = false;
  for (ZaDbPathRecord& r : m_records) {
    ZaDbIdPair pair(r.id);
    // For kind 2 this maps the reference's block, while the handle stays as it is. A pair that
    // leads to the same id isn't counted as a change.
    if (mapping.compute(pair) && pair.value() != r.id) {
      r.id = pair.value();
      changed = true;
    }
  }
  return changed;
}

// The product runs from the outermost parent inwards. With three records the result is T0 * T1, so
// a point of the leaf goes through T1 first and then through T0; the leaf adds no matrix.
void ZaDbImpBlockRefPathObjectId::getTransform(ZaGeMatrix3d& m) const {
  m.setToIdentity();
  if (m_records.size() < 2) return;
  for (std::uint32_t i = 0; i + 1 < m_records.size(); ++i) {
    const ZaDbPathRecord& r = m_records[i];
    // A kind 2 record names a block, so the object inside the attached drawing has to be found
    // before its class can be asked for a transform.
    ZaDbObjectId resolved = r.idKind == 2 ? zadb_compound_id::resolveXrefRecord(r) : r.id;
    ZaSmartPtr<ZaDbObject> obj = resolved.safeOpenObject();
    ZaRxObjectPtr pe = obj->isA()->getX(ZaDbParentTransformOfChildPE::desc());
    auto* parent = static_cast<ZaDbParentTransformOfChildPE*>(pe.get());
    ZaGeMatrix3d t;
    // A parent without the extension, or one that reports an error, contributes nothing and counts
    // as identity.
    if (parent && parent->getParentTransformOfChild(obj.get(), m_records[i + 1].id, t) == eOk) m.postMultBy(t);
  }
}

// The order of the fields is the contract with dwgInFields. A record of kind 0 is counted and
// writes its two bytes but no id.
void ZaDbImpBlockRefPathObjectId::dwgOutFields(ZaDbDwgFiler* filer) const {
  filer->wrInt16(0);
  filer->wrInt32(std::int32_t(m_records.size()));
  for (const ZaDbPathRecord& r : m_records) {
    filer->wrInt8(std::int8_t(r.reserved));
    filer->wrInt8(std::int8_t(r.idKind));
    if (r.idKind == 2) {
      filer->wrDbHandle(r.xrefHandle);
      // The reference's block is filed as a hard pointer, since the handle before it means nothing
      // without that block; other ids are soft pointers.
      filer->wrHardPointerId(r.id);
    } else if (r.idKind != 0) {
      filer->wrSoftPointerId(r.id);
    }
  }
}

ZaResult ZaDbImpBlockRefPathObjectId::dwgInFields(ZaDbDwgFiler* filer) {
  filer->rdInt16();
  std::int32_t count = filer->rdInt32();
  // The count is checked before the old records are cleared, so a bad one leaves the path as it
  // was.
  if (count < 0) throw ZaError_DwgObjectImproperlyRead();
  zadbCheckCount(filer, count, 2);
  m_records.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    ZaDbPathRecord r;
    r.reserved = std::uint8_t(filer->rdInt8());
    r.idKind = std::uint8_t(filer->rdInt8());
    if (r.idKind == 2) {
      r.xrefHandle = filer->rdDbHandle();
      r.id = filer->rdHardPointerId();
    } else if (r.idKind != 0) {
      r.id = filer->rdSoftPointerId();
    }
    // A record without a usable id is read to the end, to keep the place in the file, and then
    // dropped: a count of 3 with one null id gives a path of two.
    if (r.idKind != 0 && !r.id.isNull()) m_records.append(r);
  }
  return eOk;
}

// Kind 2 takes the groups 320 and 341, other kinds with an id take 332; dxfInFields tells them
// apart by these codes.
void ZaDbImpBlockRefPathObjectId::dxfOutFields(ZaDbDxfFiler* filer) const {
  filer->wrInt32(90, 0);
  filer->wrInt32(91, std::int32_t(m_records.size()));
  for (const ZaDbPathRecord& r : m_records) {
    filer->wrInt8(281, std::int8_t(r.reserved));
    filer->wrInt8(280, std::int8_t(r.idKind));
    if (r.idKind == 2) {
      filer->wrHandle(320, r.xrefHandle);
      filer->wrObjectId(341, r.id);
    } else if (r.idKind != 0) {
      filer->wrObjectId(332, r.id);
    }
  }
}

ZaResult ZaDbImpBlockRefPathObjectId::dxfInFields(ZaDbDxfFiler* filer) {
  // The groups have to come in exactly the order they were written. A missing or different one
  // ends the read with eMakeMeProxy, and records read so far stay in the path.
  if (filer->atEOF() || filer->nextItem() != 90) return eMakeMeProxy;
  filer->rdInt32();
  if (filer->atEOF() || filer->nextItem() != 91) return eMakeMeProxy;
  std::int32_t count = filer->rdInt32();
  m_records.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    ZaDbPathRecord r;
    if (filer->atEOF() || filer->nextItem() != 281) return eMakeMeProxy;
    r.reserved = std::uint8_t(filer->rdInt8());
    if (filer->atEOF() || filer->nextItem() != 280) return eMakeMeProxy;
    r.idKind = std::uint8_t(filer->rdInt8());
    if (r.idKind != 0) {
      // The group code, not the kind, decides whether a handle comes before the id.
      int code = filer->atEOF() ? 0 : filer->nextItem();
      if (code == 320) {
        r.xrefHandle = filer->rdHandle();
        if (filer->atEOF() || filer->nextItem() != 341) return eMakeMeProxy;
      } else if (code != 332) {
        return eMakeMeProxy;
      }
      r.id = filer->rdObjectId();
    }
    // A kind 0 record carries no id and so is dropped here as well.
    if (!r.id.isNull()) m_records.append(r);
  }
  return eOk;
}

// ----- The id -----
ZaDbCompoundObjectId::~ZaDbCompoundObjectId() {
  if (m_pImpl) m_pImpl->release();
}

ZaDbCompoundObjectIdImpl* ZaDbCompoundObjectId::ensureImpl() {
  // The implementation is made on first need, and detach hands its one reference over to this id
  // without raising the count.
  if (!m_pImpl) m_pImpl = ZaDbImpBlockRefPathObjectId::createObject().detach();
  return m_pImpl;
}

// The id has no counter of its own but uses the implementation's. The first call therefore has to
// create one: its starting count of 1 stands for the existing holder, and the call raises it to 2.
void ZaDbCompoundObjectId::addRef() { ensureImpl()->addRef(); }

void ZaDbCompoundObjectId::release() {
  // The last holder deletes the id, whose destructor lets the implementation go. A count above 1
  // implies an implementation, so the line below needs no null test.
  if (numRefs() == 1) {
    delete this;
    return;
  }
  m_pImpl->release();
}

int ZaDbCompoundObjectId::numRefs() const { return m_pImpl ? m_pImpl->numRefs() : 1; }

bool ZaDbCompoundObjectId::operator==(const ZaDbCompoundObjectId& other) const {
  // Two ids without an implementation are equal; with just one present they differ, and its
  // content isn't looked at.
  if (!m_pImpl || !other.m_pImpl) return !m_pImpl && !other.m_pImpl;
  return m_pImpl->isA() == other.m_pImpl->isA() && m_pImpl->equal(other.m_pImpl);
}

ZaDbObjectId ZaDbCompoundObjectId::topId() const { return m_pImpl ? m_pImpl->topId() : ZaDbObjectId(); }
ZaDbObjectId ZaDbCompoundObjectId::leafId() const { return m_pImpl ? m_pImpl->leafId() : ZaDbObjectId(); }

ZaResult ZaDbCompoundObjectId::getFullPath(ZaArray<ZaDbObjectId>& path) const {
  if (m_pImpl) m_pImpl->getFullPath(path);
  return eOk;
}

ZaResult ZaDbCompoundObjectId::getPath(ZaArray<ZaDbObjectId>& path) const {
  if (m_pImpl) m_pImpl->getPath(path);
  return eOk;
}

void ZaDbCompoundObjectId::setEmpty() {
  if (!m_pImpl) return;
  // The count of holders lives in the implementation, so it can be dropped just for a sole holder;
  // with others it stays and is given a null id.
  if (numRefs() == 1) {
    m_pImpl->release();
    m_pImpl = nullptr;
  } else {
    m_pImpl->set(ZaDbObjectId(), nullptr);
  }
}

ZaResult ZaDbCompoundObjectId::set(const ZaDbObjectId& id, ZaDbDatabase* db) {
  ensureImpl()->set(id, db);
  return eOk;
}

ZaResult ZaDbCompoundObjectId::set(const ZaDbObjectId& leaf, const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) {
  ensureImpl()->set(leaf, path, db);
  return eOk;
}

ZaResult ZaDbCompoundObjectId::set(const ZaDbCompoundObjectId& other, ZaDbDatabase* db) {
  if (!other.m_pImpl) {
    setEmpty();
    return eOk;
  }
  ensureImpl()->set(other.m_pImpl, db);
  return eOk;
}

ZaResult ZaDbCompoundObjectId::setFullPath(const ZaArray<ZaDbObjectId>& path, ZaDbDatabase* db) {
  // No path means an empty id, so no implementation is created for it.
  if (path.isEmpty()) {
    setEmpty();
    return eOk;
  }
  ensureImpl()->setFullPath(path, db);
  return eOk;
}

bool ZaDbCompoundObjectId::isEmpty() const {
  // A path that isn't simple counts as present even when its leaf gives null, so a path into a
  // detached drawing is still written.
  return !m_pImpl || (m_pImpl->isSimpleObjectId() && m_pImpl->leafId().isNull());
}

bool ZaDbCompoundObjectId::isSimpleObjectId() const { return !m_pImpl || m_pImpl->isSimpleObjectId(); }

ZaResult ZaDbCompoundObjectId::getTransform(ZaGeMatrix3d& m) const {
  if (m_pImpl) m_pImpl->getTransform(m);
  else m.setToIdentity();
  return eOk;
}

bool ZaDbCompoundObjectId::remap(const ZaDbIdMapping& mapping) { return m_pImpl && m_pImpl->remap(mapping); }

ZaResult ZaDbCompoundObjectId::dwgOutFields(ZaDbDwgFiler* filer, ZaDbDatabase*) const {
  bool present = !isEmpty();
  filer->wrBool(present);
  if (!present) return eOk;
  // The class name goes ahead of the fields because the reader has to create the implementation
  // before it can pass the fields to it.
  filer->wrString(m_pImpl->isA()->name());
  m_pImpl->dwgOutFields(filer);
  return eOk;
}

void ZaDbCompoundObjectId::adoptImpl(const ZaRxObjectPtr& made) {
  auto* impl = dynamic_cast<ZaDbCompoundObjectIdImpl*>(made.get());
  // Reached when the name in the file creates nothing or an object of an unrelated class; the
  // present implementation is still in place then.
  if (!impl) throw ZaError(eDwgObjectImproperlyRead);
  // The new implementation is held before the old one is released. The caller's pointer gives up
  // its own reference afterwards, which leaves this one.
  impl->addRef();
  if (m_pImpl) m_pImpl->release();
  m_pImpl = impl;
}

ZaResult ZaDbCompoundObjectId::dwgInFields(ZaDbDwgFiler* filer, int ownerVersion) {
  if (ownerVersion < 0) return eMakeMeProxy;
  // A false flag stands for an empty id: nothing follows it in the file, and this object isn't
  // touched.
  if (!filer->rdBool()) return eOk;
  adoptImpl(zarxCreateObject(filer->rdString()));
  return m_pImpl->dwgInFields(filer);
}

ZaResult ZaDbCompoundObjectId::dxfOutFields(ZaDbDxfFiler* filer, ZaDbDatabase*) const {
  bool present = !isEmpty();
  // Group 290 tells whether more follows; if so, the class name in group 1 comes before the
  // implementation's own groups.
  filer->wrBool(290, present);
  if (!present) return eOk;
  filer->wrString(1, m_pImpl->isA()->name());
  m_pImpl->dxfOutFields(filer);
  return eOk;
}

ZaResult ZaDbCompoundObjectId::dxfInFields(ZaDbDxfFiler* filer, ZaDbDatabase*, int ownerVersion) {
  if (ownerVersion < 0 || filer->atEOF() || filer->nextItem() != 290) return eMakeMeProxy;
  if (!filer->rdBool()) return eOk;
  if (filer->atEOF() || filer->nextItem() != 1) return eMakeMeProxy;
  adoptImpl(zarxCreateObject(filer->rdString()));
  return m_pImpl->dxfInFields(filer);
}
