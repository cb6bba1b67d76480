// Fuzz target of the layer state exchange file import: the input is the
// stream of one state, imported into a new drawing. It imports, is refused
// or fails with an error of the reader; a state it imports is written out
// again and imports into another drawing under the same name, with the
// same mask and the same layers.
#include <cstdint>

#include "ZaDxfToolRuntime.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_layer_state_file {

ZaSmartPtr<ZaDbDatabase> newDrawing() {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  return db;
}

int layerCount(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForRead).get());
  int count = 0;
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) ++count;
  return count;
}

}  // namespace zafuzz_layer_state_file

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_layer_state_file;
  zadxftool::drawingRuntimeUp(true);
  ZaSmartPtr<ZaDbDatabase> db = newDrawing();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  ZaString name;
  ZaDbLayerState::ImportResult result = ZaDbLayerState::kImportNameExists;
  ZaResult es = eOk;
  try {
    es = importLayerState(db.get(), stream.get(), name, result);
  } catch (const ZaError& e) {
    // The naming errors come from layers made for the state's entries.
    zafuzz::expectCode(e, {eEndOfFile, eInvalidGroupCode, eBadDxfFile, eInvalidInput, eInvalidSymbolTableName,
                           eDuplicateRecordName, eEmptyRecordName});
    return 0;
  }
  if (es != eOk) {
    zafuzz::check(es == eInvalidGroupCode || es == eEndOfFile || es == eInvalidInput, "an unexpected result");
    zafuzz::check(ZaDbLayerState::dictionaryId(db.get(), false).isNull(), "a refused import changed the drawing");
    return 0;
  }
  zafuzz::check(result == ZaDbLayerState::kImportDone, "a new drawing already had the state");
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(2048);
  ZaDbLayerState::exportData(db.get(), name, out.get());
  out->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbDatabase> other = newDrawing();
  ZaString again;
  zafuzz::check(ZaDbLayerState::importData(other.get(), out.get(), &again) == ZaDbLayerState::kImportDone,
                "an exported state was not imported");
  zafuzz::check(again == name, "an exported state came back under another name");
  zafuzz::check(ZaDbLayerState::mask(other.get(), name) == ZaDbLayerState::mask(db.get(), name),
                "an exported state came back with another mask");
  zafuzz::check(layerCount(other.get()) == layerCount(db.get()), "an exported state named other layers");
  return 0;
}
