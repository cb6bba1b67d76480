// Layer states leaving and entering a drawing as layer state exchange
// files: one state per stream, layers and linetypes by name.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layerstate_exchange {

/// The I/O module, held by `holder`; ZaError(eNotThatKindOfClass) for a
/// module of another kind.
ZaDbIOModule* ioModule(ZaRxModulePtr& holder) {
  holder = zarxSafeLoadApp(L"KV_DbIO");
  auto* module = dynamic_cast<ZaDbIOModule*>(holder.get());
  if (!module) throw ZaError(eNotThatKindOfClass);
  return module;
}

/// A filer over the record's groups, held by the returned pointer.
ZaSmartPtr<ZaDbXrecDxfFiler> recordFiler(ZaDbXrecord* xrec, ZaDbDatabase* db) {
  return ZaSmartPtr<ZaDbXrecDxfFiler>(new ZaDbXrecDxfFiler(xrec, db), kZaRxObjAttach);
}

/// The next item's text into `text`; false at the end of the stream. The
/// markers are items of group 0, which the filer's end test takes for the
/// end of an object, so the end is told by the read itself.
bool nextText(ZaDbDxfFiler* filer, ZaString& text) {
  try {
    filer->nextItem();
    filer->rdString(text);
  } catch (const ZaError& e) {
    if (e.code() != eEndOfFile) throw;
    return false;
  }
  return true;
}

}  // namespace zadb_layerstate_exchange

void ZaDbLayerState::exportData(ZaDbDatabase* db, const ZaString& name, ZaStreamBuf* stream) {
  namespace L = ZaDbFileLiterals;
  ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, false);
  if (!xrec) throw ZaError_InvalidKey();
  LayerStateData state;
  {
    ZaSmartPtr<ZaDbXrecDxfFiler> in = zadb_layerstate_exchange::recordFiler(xrec.get(), db);
    state.dxfIn(in.get());
  }
  ZaRxModulePtr holder;
  ZaSmartPtr<ZaDbDxfFiler> out = zadb_layerstate_exchange::ioModule(holder)->createLSFileWriteFiler(db, stream);
  out->wrString(0, L::kLayerStateFileDictionary);
  out->wrString(0, L::kLayerStateFileState);
  out->wrString(1, name);
  state.dxfOut(out.get());
}

ZaDbLayerState::ImportResult ZaDbLayerState::importData(ZaDbDatabase* db, ZaStreamBuf* stream, ZaString* name) {
  ZaString read;
  ImportResult result = kImportDone;
  const ZaResult es = importLayerState(db, stream, read, result);
  if (es != eOk) throw ZaError(es);
  if (name) *name = read;
  return result;
}

// The snapshot is read whole before anything is added, so a stream that
// fails to read leaves the drawing as it was.
ZaResult importLayerState(ZaDbDatabase* db, ZaStreamBuf* stream, ZaString& name,
                          ZaDbLayerState::ImportResult& result) {
  namespace L = ZaDbFileLiterals;
  using zadb_layerstate_exchange::nextText;
  ZaRxModulePtr holder;
  ZaSmartPtr<ZaDbDxfFiler> in = zadb_layerstate_exchange::ioModule(holder)->createLSFileReadFiler(db, stream);
  ZaString marker;
  if (!nextText(in.get(), marker) || marker != ZaString(L::kLayerStateFileDictionary)) return eInvalidGroupCode;
  if (!nextText(in.get(), marker) || marker != ZaString(L::kLayerStateFileState)) return eInvalidGroupCode;
  // A stream cut before the name holds no state.
  if (!nextText(in.get(), name)) return eEndOfFile;
  // An empty name would be stored under a made-up key nothing finds again.
  if (name.isEmpty()) return eInvalidInput;
  if (ZaDbLayerState::has(db, name)) {
    result = ZaDbLayerState::kImportNameExists;
    return eOk;
  }
  LayerStateData state;
  state.dxfIn(in.get());
  state.createMissingLayersIn(db);
  ZaSmartPtr<ZaDbXrecord> xrec = layerState(db, name, true);
  ZaSmartPtr<ZaDbXrecDxfFiler> out = zadb_layerstate_exchange::recordFiler(xrec.get(), db);
  state.dxfOut(out.get());
  out->push();
  result = ZaDbLayerState::kImportDone;
  return eOk;
}
