// The audit of a whole drawing: the database's own checks first, then every
// object reached through ownership from the symbol tables and from the
// named-objects dictionary, each audited once under the first owner that
// claims it, then the graph of block references and the last pass over the
// paper-space viewports.
#pragma once

#include <cstdint>
#include <deque>
#include <set>

#include "database/filing/ZaDbFiler.h"
#include "database/filing/ZaIdFiler.h"

class ZaAuditInfo;
class ZaDbDatabase;
class ZaDbDictionary;
class ZaDbObject;
class ZaRxClass;
class ZaString;

/// The per-object inspector of a database audit. An audited object writes
/// its fields into this filer, which keeps nothing and judges what it sees:
/// each ownership reference joins the controller's walk once, and a second
/// claim on the same object, or an owned object that records another
/// owner, is reported; each real, point, vector and scale of a built-in
/// class is reported when a component's magnitude is 1e100 or more (an
/// infinity too; a NaN passes). When the audit fixes errors the object is
/// mended through the repair filers. Associative networks are audited after
/// the walk that met them (auditAssocNetworks), when what they depend on
/// has been mended.
class ZaDbAuditFiler : public ZaIdFiler {
 public:
  ZaDbAuditFiler();
  /// The copy filers' type, so that objects write what a copy carries.
  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  void wrDouble(double value) override;
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { checkOwnership(id, ZaDb::kSoftOwnershipRef); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { checkOwnership(id, ZaDb::kHardOwnershipRef); }
  /// Pointer references are not the audit's business.
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardPointerId(const ZaDbObjectId&) override {}
  void wrPoint2d(const ZaGePoint2d& point) override;
  void wrPoint3d(const ZaGePoint3d& point) override;
  void wrVector2d(const ZaGeVector2d& vector) override;
  void wrVector3d(const ZaGeVector3d& vector) override;
  void wrScale3d(const ZaGeScale3d& scale) override;

  /// Inspects one object (open for write when the audit fixes errors): its
  /// own audit, then its fields judged here and, when fixing, repaired. A
  /// ZaError of either is reported as "Audit Failed" and, when fixing, the
  /// object is erased; the walk goes on. Objects of another database are
  /// passed over.
  void audit(ZaDbObject* object);
  /// Audits the associative networks met since the last call, in the order
  /// met, and forgets them.
  void auditAssocNetworks();

  /// One report of an invalid value of the current object.
  void errorInvalidDouble(const wchar_t* label, double value, double defaultValue);
  /// The current object claims `id`, which an owner has claimed before.
  void errorDuplicateOwnership(const ZaDbObjectId& id);
  /// `owned`, claimed by the current object, records another owner.
  void errorInvalidOwnerId(ZaDbObject* owned);
  /// The repairs of what the current object's fields showed; each counts
  /// its fixes and never reports. A duplicate loses the current object's
  /// reference to it, or only the repeats when the current object itself
  /// claimed it first; a wrong owner id becomes the current object.
  void fixDuplicateOwnershipId(ZaDbObject* object);
  void fixInvalidOwnerId(ZaDbObject* object);
  void fixInvalidDouble(ZaDbObject* object);

 private:
  ZaAuditInfo* auditInfo() const;
  void checkOwnership(const ZaDbObjectId& id, ZaDb::ReferenceType type);
  void check(const wchar_t* label, double value, double defaultValue);
  /// The object's own audit, or its place among the deferred networks.
  void ownAudit(ZaDbObject* object, ZaAuditInfo* info);
  /// The fields judged and, when fixing, repaired.
  void inspectFields(ZaDbObject* object, ZaAuditInfo* info);
  /// "Audit Failed" on the object; when fixing it is erased.
  void reportFailure(ZaDbObject* object, ZaAuditInfo* info, const ZaString& why);
  void resetCurrent();

  ZaDbObjectId m_current;
  ZaDbObject* m_pCurrent = nullptr;
  std::set<ZaDbObjectId> m_duplicates;
  std::set<ZaDbObjectId> m_wrongOwners;
  /// The ids the current object claimed first, whose repeats it drops.
  std::set<ZaDbObjectId> m_claimed;
  std::uint32_t m_invalidDoubles = 0;
  bool m_checkDoubles = true;
  ZaRxClass* m_pAssocNetworkClass = nullptr;
  std::deque<ZaDbObjectId> m_deferredNetworks;
};

/// The controller of one database audit; it never loads objects from a file.
class ZaDbAuditController : public ZaDbFilerController {
 public:
  /// The whole audit: input closed, the database's own audit, the nine
  /// symbol tables, the named-objects dictionary, the final pass.
  void auditDatabase(ZaDbDatabase* db, ZaAuditInfo* info);
  /// Binds the database and the audit information and starts the meter.
  void startDbAudit(ZaDbDatabase* db, ZaAuditInfo* info);
  /// Stops the meter and lets the database go.
  void endDbAudit();
  /// Audits the root and every object owned below it, breadth first; a
  /// root that does not open is passed over.
  void auditBranch(const ZaDbObjectId& root, ZaAuditInfo* info, ZaDbAuditFiler& filer);
  /// Checks the standard entries of the named-objects dictionary against
  /// their classes (entries of classes whose module is not loaded pass),
  /// then walks the dictionary as a branch. A dictionary of another class
  /// throws ZaError(eNotThatKindOfClass).
  void auditNamedDictionaries(const ZaDbObjectId& id, ZaAuditInfo* info, ZaDbAuditFiler& filer);
  ZaSmartPtr<ZaDbObject> loadObject(std::uint64_t) override { return ZaSmartPtr<ZaDbObject>(); }

 private:
  /// The database's own audit, the ownership walks and the final pass.
  void auditPasses(ZaDbDatabase* db, ZaAuditInfo* info);
  /// Opens `id` (for write when fixing) and audits it; false when it does
  /// not open.
  bool auditOne(const ZaDbObjectId& id, ZaAuditInfo* info, ZaDbAuditFiler& filer);
};

/// Runs a database audit with a controller of its own; errors that end a
/// pass reach the caller.
void exAuditDatabase(ZaDbDatabase* db, ZaAuditInfo* info);

/// True when the entry `key` of `dict` is of the expected class (or
/// derived); another object is reported and, when fixing, erased. A missing
/// entry gives false without a report. The form by class name passes when
/// no class of that name is registered.
bool auditNamedDictionaryEntry(const ZaString& key, ZaRxClass* expected, ZaDbDictionary* dict, ZaAuditInfo* info);
bool auditNamedDictionaryEntry(const ZaString& key, const ZaString& expected, ZaDbDictionary* dict, ZaAuditInfo* info);
/// Checks that `key` holds a dictionary (with a default when asked) and
/// that each of its entries is of `entryClass` or, with `allowProxies`, a
/// proxy object; others are reported and, when fixing, erased.
void auditNamedSubDictionary(const ZaString& key, ZaRxClass* entryClass, ZaDbDictionary* dict, ZaAuditInfo* info,
                             bool withDefault, bool allowProxies);

/// The pass over the graph of block references: each reference that makes
/// a block contain itself, directly or through other blocks, is reported
/// and, when fixing, erased with the other references of its block in the
/// same owner. A block table, layout dictionary or layout of the wrong
/// class throws ZaError(eNotThatKindOfClass).
void auditBlockGraph(ZaDbDatabase* db, ZaAuditInfo* info);
