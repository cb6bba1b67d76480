// The database reactor that keeps the model layout and the current paper
// layout in step with the header variables of their space.
#pragma once

#include "database/database/ZaDbDatabase.h"

/// Copies the sheet variables of model space (INSBASE, EXTMIN, EXTMAX,
/// LIMMIN, LIMMAX, LIMCHECK) into the layout of the model-space block and
/// those of paper space (the P-variables, PUCSNAME and PSLTSCALE) into the
/// layout of the current paper-space block, without the layouts' setters.
/// The layout is found through its space block; opens that fail throw.
class ZaDbLayoutUpdater : public ZaDbDatabaseReactor {
 public:
  void headerSysVar_INSBASE_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_EXTMIN_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_EXTMAX_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_LIMMIN_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_LIMMAX_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_LIMCHECK_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PINSBASE_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PLIMCHECK_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PEXTMIN_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PEXTMAX_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PLIMMIN_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PLIMMAX_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PUCSNAME_Changed(const ZaDbDatabase* db) override;
  void headerSysVar_PSLTSCALE_Changed(const ZaDbDatabase* db) override;
};

/// The one updater of the process.
ZaDbLayoutUpdater* dbLayoutUpdater();
/// Adds the updater to the database's reactors unless it is there already.
void zadbAttachLayoutUpdater(ZaDbDatabase* db);
