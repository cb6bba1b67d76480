// The runtime with the classes a DXF read needs, brought up once per
// process for the fuzz targets, the dump tool and the benchmark.
#pragma once

#include "RxInit.h"
#include "RxSystemServicesImpl.h"
#include "ZaDbDatabase.h"
#include "ZaDbDictionary.h"
#include "ZaDbDictionaryWithDefault.h"
#include "ZaDbXrecord.h"
#include "ZaDbDwgFiler.h"
#include "ZaDbDxfFiler.h"
#include "ZaDbIOModuleImpl.h"
#include "ZaDbObjectReactor.h"
#include "ZaFileBuf.h"
#include "ZaResBuf.h"

namespace zadxftool {

template <class C>
void registerOnce() {
  if (!C::desc()) C::rxInit();
}

/// Starts the runtime and registers the classes on first use; they stay
/// for the rest of the process.
inline void drawingRuntimeUp() {
  static ZaStaticRxObject<RxSystemServicesImpl> services;
  static const bool up = [] {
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
    registerOnce<ZaDbPlaceHolder>();
    registerOnce<ZaDbXrecord>();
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
