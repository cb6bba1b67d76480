// The runtime with the classes a DXF read needs, brought up once per
// process for the fuzz targets, the dump tool and the benchmark.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "database/object/ZaDbObjectReactor.h"
#include "runtime/io/ZaFileBuf.h"
#include "database/object/ZaResBuf.h"

namespace zadxftool {

template <class C>
void registerOnce() {
  if (!C::desc()) C::rxInit();
}

/// Entities, block references and the symbol tables with their records.
inline void registerSymbolTables() {
  registerOnce<ZaDbEntity>();
  registerOnce<ZaDbObjectIterator>();
  registerOnce<ZaDbSequenceEnd>();
  registerOnce<ZaDbBlockReference>();
  registerOnce<ZaDbSymbolTable>();
  registerOnce<ZaDbSymbolTableRecord>();
  registerOnce<ZaDbSymbolTableIterator>();
  registerOnce<ZaDbBlockTableRecord>();
  registerOnce<ZaDbLayerTableRecord>();
  registerOnce<ZaDbLinetypeTableRecord>();
  registerOnce<ZaDbTextStyleTableRecord>();
  registerOnce<ZaDbRegAppTableRecord>();
  registerOnce<ZaDbAbstractViewTableRecord>();
  registerOnce<ZaDbViewportTableRecord>();
  registerOnce<ZaDbBlockTable>();
  registerOnce<ZaDbLayerTable>();
  registerOnce<ZaDbLinetypeTable>();
  registerOnce<ZaDbTextStyleTable>();
  registerOnce<ZaDbRegAppTable>();
  registerOnce<ZaDbViewportTable>();
  registerOnce<ZaDbDimStyleTableRecord>();
  registerOnce<ZaDbDimStyleTable>();
}

/// Starts the runtime and registers the classes on first use; they stay
/// for the rest of the process. With `loadIOModule` the I/O module stays
/// loaded too, so that the database reaches it by name ("KV_DbIO"); the
/// first call of a process decides.
inline void drawingRuntimeUp(bool loadIOModule = false) {
  static ZaStaticRxObject<RxSystemServicesImpl> services;
  static const bool up = [loadIOModule] {
    zarxInitialize(&services);
    registerOnce<ZaDbObject>();
    registerOnce<ZaDbFiler>();
    registerOnce<ZaDbDwgFiler>();
    registerOnce<ZaDbDxfFiler>();
    registerOnce<ZaDbDatabase>();
    registerOnce<ZaDbDatabaseReactor>();
    registerOnce<ZaDbObjectReactor>();
    registerOnce<ZaResBuf>();
    registerOnce<ZaDbDictionary>();
    registerOnce<ZaDbDictionaryWithDefault>();
    registerOnce<ZaDbDictionaryVar>();
    registerOnce<ZaDbTableStyle>();
    registerOnce<ZaDbMLeaderStyle>();
    registerOnce<ZaDbPlaceHolder>();
    registerOnce<ZaDbXrecord>();
    registerOnce<ZaDbDatabaseSummaryInfo>();
    // Layouts of their own class, which take their previews after a read.
    registerOnce<ZaDbPlotSettings>();
    registerOnce<ZaDbLayout>();
    registerSymbolTables();
    if (loadIOModule) {
      static const STATIC_MODULE_DESC kMap[] = {{L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
                                                {nullptr, nullptr}};
      zarxInitStaticModuleMap(kMap);
      zarxSafeLoadApp(L"KV_DbIO");
      return true;
    }
    // The classes stay registered; the module object itself is not needed.
    ZaRxModule* module = zarxCreateModuleObject_For_ZaDbIOModuleImpl(L"KV_DbIO");
    module->initApp();
    module->deleteModule();
    return true;
  }();
  (void)up;
}

/// A file opened for reading; throws what the file buffer throws.
inline ZaSmartPtr<ZaStreamBuf> openForRead(const char* path) {
  auto* file = new ZaRdFileBuf;
  ZaSmartPtr<ZaStreamBuf> held(file, kZaRxObjAttach);
  file->open(ZaString(path, CP_UTF_8), Zav::kShareDenyNo, Zav::kFileRead, Zav::kOpenExisting);
  return held;
}

}  // namespace zadxftool
