// The audit of a whole drawing: the database's own checks first, then every
// object reached through ownership from the symbol tables and from the
// named-objects dictionary, each audited once under the first owner that
// claims it, then the graph of block references and the last pass over the
// paper-space viewports.
#pragma once

#include "database/filing/ZaDbFiler.h"
#include "database/filing/ZaIdFiler.h"

class ZaAuditInfo;
class ZaDbDatabase;
class ZaDbDictionary;
class ZaDbObject;
class ZaRxClass;
class ZaString;

/// The filer an audited object writes its fields into: of all it writes
/// only the ownership references count, handed to the controller, which
/// queues each owned object once.
class ZaDbAuditFiler : public ZaIdFiler {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override;
  void wrHardOwnershipId(const ZaDbObjectId& id) override;
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardPointerId(const ZaDbObjectId&) override {}
  /// The object's own audit with the controller's audit information, then
  /// its fields written here so that what it owns joins the queue. An
  /// error of either is the object's: the walk goes on without it.
  void audit(ZaDbObject* object);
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
