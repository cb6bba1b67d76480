// The database protocol extension of DGN databases: how database-independent
// code reaches a DGN database's host services and file name.
#pragma once

#include "database/root/ZaDbBaseDatabasePE.h"

/// One static instance is attached to ZaDgDatabase's class while the module
/// is loaded. Every operation takes the database as a run-time object and
/// throws ZaError_NotThatKindOfClass for one of another class.
///
/// TODO-INTEGRATION: the layout, view and graphics operations wait for the
/// DGN model table, views and drawing context; they throw
/// ZaError(eNotImplementedYet) until then, as the base does.
class ZaDgDatabasePE : public ZaBaseDatabasePEImpl {
 public:
  ZaDbBaseHostAppServices* appServices(ZaRxObject* db) const override;
  ZaString getFilename(ZaRxObject* db) const override;
  /// A DGN text iterator with the code page the style keeps.
  ZaRxObjectPtr createTextIterator(ZaRxObject* db, const wchar_t* text, int length, bool raw,
                                   const ZaGiTextStyle* style) const override;

  ZaSmartPtr<ZaGiDefaultContext> createGiContext(ZaRxObject* db) const override;
  ZaSmartPtr<ZaGsDevice> setupActiveLayoutViews(ZaGsDevice* device, ZaGiDefaultContext* context) override;
  void setCurrentLayout(ZaRxObject* db, const ZaString& name) override;
  ZaRxIteratorPtr layouts(ZaRxObject* db) const override;
  ZaDbStub* findLayoutIdByViewport(ZaRxObject* db, ZaDbStub* viewportId) override;
  ZaDbStub* getFirstLayoutId(ZaRxObject* db) override;
  ZaDbStub* currentLayoutId(ZaRxObject* db) override;
  using ZaBaseDatabasePEImpl::openObject;
  ZaRxObjectPtr openObject(ZaDbStub* id) override;
};

/// The static instance the module attaches.
ZaDgDatabasePE* zadgDatabasePE();
