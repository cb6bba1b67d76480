// The drawing database as the value layer sees it: handle-to-id lookup and
// the layer names that extended data stores as layer handles.
#pragma once

#include "RxClass.h"
#include "ZaDbObjectId.h"
#include "ZaString.h"

class ZaDbBaseHostAppServices;

// TODO-INTEGRATION: MINIMAL VERSION. The database core replaces this class
// with the full database; until then the value layer reaches a database only
// through these operations, which a test or a host derives from.

/// The drawing database: run-time class "ZaDbDatabase", abstract here.
class ZaDbDatabase : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDatabase);

  /// The id registered for the handle; with `createIfNotFound` false an
  /// unknown or null handle gives the null id.
  virtual ZaDbObjectId getZaDbObjectId(const ZaDbHandle& handle, bool createIfNotFound = false,
                                       unsigned reserved = 0) = 0;
  /// The name of the layer record of `id` (not erased); empty when `id` is
  /// not a layer record. Stands in for opening the record.
  virtual ZaString layerNameOf(const ZaDbObjectId& id) = 0;
  /// The id of the layer of that name in the layer table, erased records
  /// excluded; the null id when there is none. Throws what opening the
  /// layer table throws.
  virtual ZaDbObjectId layerIdOf(const ZaString& name) = 0;
  /// The name of the symbol-table record of `id`; empty when it is none.
  virtual ZaString symbolNameOf(const ZaDbObjectId& id) = 0;
  /// The registered application of that name (case-insensitive); the null
  /// id when it is not registered.
  virtual ZaDbObjectId regAppIdOf(const ZaString& name) = 0;
  /// Registers an application of that name and returns its id. Throws what
  /// opening the registered-application table for write throws.
  virtual ZaDbObjectId addRegApp(const ZaString& name) = 0;
  /// The host services of the database, which receive warnings; null when
  /// it has none.
  virtual ZaDbBaseHostAppServices* appServices() const { return nullptr; }
};
