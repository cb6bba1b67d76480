// The audit's per-object inspector: the object's own audit, the ownership
// references and reals it writes, and the repairs of what they showed.
#include "database/database/ZaDbAuditController.h"

#include <cmath>
#include <cwctype>

#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbRepairFilers.h"
#include "database/object/ZaDbObject.h"

namespace zadb_auditfiler {
// Judges one object at a time by posing as the output filer that the object writes its fields to.
// The audit method first runs the object's own audit, then clears the per-object state and lets
// dwgOutFields feed reals and ownership references through the checks. The checks report what they
// find and note it in sets and a counter, and when errors are to be fixed the repair methods work
// from those notes. First claims of ownership go to the controller as references, which is how the
// walk reaches owned objects. Association networks are put aside and audited once their branch is
// done.
constexpr unsigned kMsgInvalid = 563;
constexpr unsigned kMsgSetToValue = 568;
constexpr unsigned kMsgSetToName = 570;
constexpr unsigned kMsgRemoved = 582;
constexpr unsigned kMsgLabelValue = 595;
constexpr unsigned kMsgOwnerId = 604;
constexpr unsigned kMsgAuditFailed = 877;
constexpr unsigned kMsgDuplicateOwnership = 902;
/// Magnitudes from here on are damage, never drawing data.
constexpr double kAbsurd = 1e100;

/// The host's message, or `fallback` formatted the same way when the host
/// has no text of that number.
template <class... Args>
ZaString text(ZaDbDatabase* db, unsigned number, const wchar_t* fallback, Args... args) {
  ZaString result = zadbHostMessage(db, number, args...);
  if (result.isEmpty()) result.format(fallback, args...);
  return result;
}

/// The object opened in `mode`, or null when it does not open.
ZaSmartPtr<ZaDbObject> openQuietly(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  try {
    // An error status and a thrown ZaError both end as a null pointer, so callers need to test
    // nothing but the pointer.
    if (id.openObject(object, mode) != eOk) object = ZaSmartPtr<ZaDbObject>();
  } catch (const ZaError&) {
    object = ZaSmartPtr<ZaDbObject>();
  }
  return object;
}

/// Custom and proxy classes keep reals of their own meaning; only the
/// built-in classes are judged.
bool isBuiltIn(const ZaDbObject* object) {
  const ZaString name = object->isA() ? object->isA()->name() : ZaString();
  const wchar_t* prefix = ZaDbFileLiterals::kBuiltInClassPrefix;
  const wchar_t* given = name.c_str();
  // Compares without regard to case and stops at the name's terminator. A name of three characters
  // against a prefix of four fails on the fourth step instead of reading past its end.
  for (; *prefix; ++prefix, ++given)
    if (!*given || std::towlower(wint_t(*given)) != std::towlower(wint_t(*prefix))) return false;
  return true;
}

/// Drops the repeats of an ownership reference and keeps its first
/// occurrence: an owner that claims one object twice keeps it once.
class RepeatIdRemoveFiler : public ZaDbIdRemoveFiler {
 public:
  RepeatIdRemoveFiler(ZaDbDatabase* db, const ZaDbObjectId& id) : ZaDbIdRemoveFiler(db, id), m_id(id) {}
  // Names the copy filer's read explicitly, so any handling of the id in ZaDbIdRemoveFiler is
  // bypassed and kept() alone decides what the object reads back.
  ZaDbObjectId rdSoftOwnershipId() override { return kept(ZaDbDwgCopyFilerForClone::rdSoftOwnershipId()); }
  ZaDbObjectId rdHardOwnershipId() override { return kept(ZaDbDwgCopyFilerForClone::rdHardOwnershipId()); }

 private:
  // Reading A, B, A with m_id equal to A gives back A, B and a null id.
  ZaDbObjectId kept(const ZaDbObjectId& id) {
    if (id != m_id) return id;
    if (m_seen) return ZaDbObjectId();
    m_seen = true;
    return id;
  }
  ZaDbObjectId m_id;
  // Shared by the soft and the hard reads, so a hard reference after a soft one to the same object
  // counts as a repeat. It is not reset, so a filer serves one pass over one object.
  bool m_seen = false;
};

ZaRxClass* classNamed(const wchar_t* name) {
  return ZaRxClass::cast(zarxClassDictionary()->getAt(name).get()).get();
}
}  // namespace zadb_auditfiler

// The class is looked up once, here. If the lookup gives null, ownAudit defers nothing and audits
// networks like other objects.
ZaDbAuditFiler::ZaDbAuditFiler()
    : m_pAssocNetworkClass(zadb_auditfiler::classNamed(ZaDbFileLiterals::kAssocNetworkClassName)) {}

ZaAuditInfo* ZaDbAuditFiler::auditInfo() const { return controller() ? controller()->getAuditInfo() : nullptr; }

// The limit itself is already out of range and the sign does not matter: 1e100 and -3e120 are both
// reported, 9e99 passes. The default value goes into the report's text only; the repair is left to
// zadbFixInvalidDoubles.
void ZaDbAuditFiler::check(const wchar_t* label, double value, double defaultValue) {
  if (m_checkDoubles && std::fabs(value) >= zadb_auditfiler::kAbsurd) errorInvalidDouble(label, value, defaultValue);
}

void ZaDbAuditFiler::wrDouble(double value) { check(L"Double", value, 0.0); }

void ZaDbAuditFiler::wrPoint2d(const ZaGePoint2d& point) {
  check(L"X coordinate", point.x, 0.0);
  check(L"Y coordinate", point.y, 0.0);
}

void ZaDbAuditFiler::wrPoint3d(const ZaGePoint3d& point) {
  check(L"X coordinate", point.x, 0.0);
  check(L"Y coordinate", point.y, 0.0);
  check(L"Z coordinate", point.z, 0.0);
}

void ZaDbAuditFiler::wrVector2d(const ZaGeVector2d& vector) {
  check(L"X offset", vector.x, 0.0);
  check(L"Y offset", vector.y, 0.0);
}

void ZaDbAuditFiler::wrVector3d(const ZaGeVector3d& vector) {
  check(L"X offset", vector.x, 0.0);
  check(L"Y offset", vector.y, 0.0);
  check(L"Z offset", vector.z, 0.0);
}

// Scales default to 1 and not 0, because a zero factor would flatten the geometry.
void ZaDbAuditFiler::wrScale3d(const ZaGeScale3d& scale) {
  check(L"X scale", scale.sx, 1.0);
  check(L"Y scale", scale.sy, 1.0);
  check(L"Z scale", scale.sz, 1.0);
}

void ZaDbAuditFiler::errorInvalidDouble(const wchar_t* label, double value, double defaultValue) {
  using namespace zadb_auditfiler;
  // Counts values, not objects. A point of (1e120, -2e100, 5) adds 2, and fixInvalidDouble later
  // reports the same number as fixed.
  ++m_invalidDoubles;
  ZaAuditInfo* info = auditInfo();
  if (!info || !m_pCurrent) return;
  ZaDbDatabase* db = m_pCurrent->database();
  info->errorsFound(1);
  info->printError(m_pCurrent, text(db, kMsgLabelValue, L"%ls - %g", label, value),
                   text(db, kMsgInvalid, L"Invalid"), text(db, kMsgSetToValue, L"Set to %g", defaultValue));
}

// An owned object belongs to the first owner that claims it in this audit;
// the stub's mark says that some owner has.
void ZaDbAuditFiler::checkOwnership(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  ZaDbFilerController* walk = controller();
  // Ids of another database are passed over, since their stubs carry no marks of this walk.
  if (!walk || id.isNull() || id.isErased() || id.database() != walk->database()) return;
  const ZaDbStub* stub = id;
  // The mark stands for an earlier claim, so an object that is already claimed is not queued again
  // and a ring of owners cannot keep the walk going.
  if (stub->hasFlag(ZaDbStub::kStubSaveReached)) return errorDuplicateOwnership(id);
  walk->addReference(id, type);
  // Lets fixDuplicateOwnershipId tell an object that this owner lists twice from one that another
  // owner claimed first.
  m_claimed.insert(id);
  if (m_current.isNull()) return;
  ZaSmartPtr<ZaDbObject> owned = zadb_auditfiler::openQuietly(id, ZaDb::kForRead);
  if (owned && owned->ownerId() != m_current) errorInvalidOwnerId(owned.get());
}

void ZaDbAuditFiler::errorDuplicateOwnership(const ZaDbObjectId& id) {
  using namespace zadb_auditfiler;
  ZaAuditInfo* info = auditInfo();
  // The set lets a reference be reported once per owner. For A, A, A the first is the claim, the
  // second is reported and the third is silent, so the set's size equals the errors counted here.
  if (!info || !m_pCurrent || !m_duplicates.insert(id).second) return;
  ZaDbDatabase* db = m_pCurrent->database();
  info->errorsFound(1);
  info->printError(m_pCurrent,
                   text(db, kMsgDuplicateOwnership, L"Duplicate ownership of reference %ls",
                        zaDbGetObjectIdName(id).c_str()),
                   text(db, kMsgInvalid, L"Invalid"), text(db, kMsgRemoved, L"Removed"));
}

void ZaDbAuditFiler::errorInvalidOwnerId(ZaDbObject* owned) {
  using namespace zadb_auditfiler;
  ZaAuditInfo* info = auditInfo();
  if (!info || !m_pCurrent || !m_wrongOwners.insert(owned->objectId()).second) return;
  ZaDbDatabase* db = m_pCurrent->database();
  info->errorsFound(1);
  // Reported against the owned object, because that is the one whose owner id changes; the current
  // object is named as the new owner.
  info->printError(owned, text(db, kMsgOwnerId, L"Owner Id %ls", zaDbGetObjectIdName(owned->ownerId()).c_str()),
                   text(db, kMsgInvalid, L"Invalid"),
                   text(db, kMsgSetToName, L"Set to %ls", zaDbGetObjectName(m_pCurrent).c_str()));
}

void ZaDbAuditFiler::fixDuplicateOwnershipId(ZaDbObject* object) {
  if (m_duplicates.empty()) return;
  for (const ZaDbObjectId& id : m_duplicates) {
    // Another owner came first, so this object loses all its references to the id. If block 1
    // claimed A and block 2 lists it too, block 2 gives it up.
    if (!m_claimed.count(id)) {
      zadbRemoveOwnershipId(object, id);
      continue;
    }
    // Claimed first by this very object: removing every reference would
    // leave the owned object with an owner that no longer owns it.
    ZaStaticRxObject<zadb_auditfiler::RepeatIdRemoveFiler> filer(object->database(), id);
    zadbRefileObject(object, filer);
  }
  if (ZaAuditInfo* info = auditInfo()) info->errorsFixed(int(m_duplicates.size()));
}

// Changes the owned objects and not the one being audited, hence the unnamed parameter. The new
// owner is m_current, so this has to run before resetCurrent.
void ZaDbAuditFiler::fixInvalidOwnerId(ZaDbObject*) {
  if (m_wrongOwners.empty()) return;
  for (const ZaDbObjectId& id : m_wrongOwners)
    if (ZaSmartPtr<ZaDbObject> owned = zadb_auditfiler::openQuietly(id, ZaDb::kForWrite)) owned->setOwnerId(m_current);
  if (ZaAuditInfo* info = auditInfo()) info->errorsFixed(int(m_wrongOwners.size()));
}

void ZaDbAuditFiler::fixInvalidDouble(ZaDbObject* object) {
  if (m_invalidDoubles == 0) return;
  if (!object->isWriteEnabled()) object->upgradeOpen();
  zadbFixInvalidDoubles(object);
  if (ZaAuditInfo* info = auditInfo()) info->errorsFixed(int(m_invalidDoubles));
}

void ZaDbAuditFiler::reportFailure(ZaDbObject* object, ZaAuditInfo* info, const ZaString& why) {
  using namespace zadb_auditfiler;
  ZaDbDatabase* db = object->database();
  info->errorsFound(1);
  info->printError(object, text(db, kMsgAuditFailed, L"Audit Failed"), why, text(db, kMsgRemoved, L"Removed"));
  if (!info->fixErrors()) return;
  // An object that cannot be erased either stays; the walk goes on.
  try {
    // The write test comes first so that an object held for reading is not erased, and the fix is
    // counted only when the erase succeeds.
    if (object->isWriteEnabled() && object->erase() == eOk) info->errorsFixed(1);
  } catch (const ZaError&) {
  }
}

void ZaDbAuditFiler::ownAudit(ZaDbObject* object, ZaAuditInfo* info) {
  if (m_pAssocNetworkClass && object->isA() && object->isA()->isDerivedFrom(m_pAssocNetworkClass)) {
    // Only the network's own audit is put off; audit() still inspects its fields now. The id is
    // kept rather than the pointer, as the object is reopened later.
    m_deferredNetworks.push_back(object->objectId());
    return;
  }
  object->audit(info);
}

void ZaDbAuditFiler::inspectFields(ZaDbObject* object, ZaAuditInfo* info) {
  // This call drives the wr methods, which fill the sets, so it must precede the repairs.
  object->dwgOutFields(this);
  if (!info->fixErrors()) return;
  // Leaves out bad reals: mending those alone does not bring a second run of the object's audit.
  const bool ownershipRepaired = !m_duplicates.empty() || !m_wrongOwners.empty();
  fixDuplicateOwnershipId(object);
  fixInvalidOwnerId(object);
  fixInvalidDouble(object);
  // The object's own checks see the mended references.
  if (ownershipRepaired) object->audit(info);
}

// The deferred networks are left alone here, because they belong to the branch and not to one
// object.
void ZaDbAuditFiler::resetCurrent() {
  m_current = ZaDbObjectId();
  m_pCurrent = nullptr;
  m_duplicates.clear();
  m_wrongOwners.clear();
  m_claimed.clear();
  m_invalidDoubles = 0;
  m_checkDoubles = true;
}

void ZaDbAuditFiler::audit(ZaDbObject* object) {
  ZaAuditInfo* info = auditInfo();
  // A non-null info implies a controller, so the controller can be used without a test of its own.
  if (!info || !object || object->database() != controller()->database()) return;
  try {
    ownAudit(object, info);
  } catch (const ZaError& error) {
    reportFailure(object, info, error.description());
  }
  // The object's own audit, or reportFailure after it threw, may have erased the object, which
  // then has no fields to inspect. One that failed but survived is still inspected.
  if (!object->isDBRO() || object->isErased()) return;
  resetCurrent();
  m_current = object->objectId();
  m_pCurrent = object;
  m_checkDoubles = zadb_auditfiler::isBuiltIn(object);
  try {
    inspectFields(object, info);
  } catch (const ZaError&) {
    reportFailure(object, info, zadb_auditfiler::text(object->database(), zadb_auditfiler::kMsgInvalid, L"Invalid"));
  }
  resetCurrent();
}

void ZaDbAuditFiler::auditAssocNetworks() {
  ZaAuditInfo* info = auditInfo();
  std::deque<ZaDbObjectId> queued;
  // Emptying the member first means that a network queued during the loop lands in a fresh deque
  // and cannot invalidate the iteration. It also leaves nothing behind when there is no audit
  // info.
  queued.swap(m_deferredNetworks);
  if (!info) return;
  for (const ZaDbObjectId& id : queued) {
    ZaSmartPtr<ZaDbObject> network =
        zadb_auditfiler::openQuietly(id, info->fixErrors() ? ZaDb::kForWrite : ZaDb::kForRead);
    if (!network) continue;
    try {
      network->audit(info);
    } catch (const ZaError& error) {
      reportFailure(network.get(), info, error.description());
    }
  }
}
