// The owner-id update filer: an object writes its DWG fields into it, and
// every object it names as owned gets a given owner.
#pragma once

#include "database/filing/ZaIdFiler.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;

/// Lets an object write its DWG fields and sets the owner of every id it
/// writes as an ownership id (soft or hard, or added as a reference of an
/// ownership kind) to the owner given; pointer ids and every other value
/// are dropped. The object itself is not changed, only the stubs of the
/// objects it owns. Lives on its user's stack for one update.
class OwnerIdUpdateFiler : public ZaStaticRxObject<ZaIdFiler> {
 public:
  explicit OwnerIdUpdateFiler(ZaDbDatabase* db) : m_pDb(db) {}

  /// Every object `object` owns gets `ownerId` (which may be null) as its
  /// owner. Errors of `object`'s own filing, and of loading an owned
  /// object not yet in memory, pass to the caller; owners already set
  /// stay set.
  void updateSubObjectsIds(const ZaDbObject* object, const ZaDbObjectId& ownerId);

  ZaDbDatabase* database() const override { return m_pDb; }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override;
  void wrHardOwnershipId(const ZaDbObjectId& id) override { wrSoftOwnershipId(id); }
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardPointerId(const ZaDbObjectId&) override {}
  /// An ownership reference (soft or hard) as wrSoftOwnershipId; pointer
  /// references are ignored.
  void addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) override;

 private:
  ZaDbObjectId m_ownerId;
  ZaDbDatabase* m_pDb;
};
