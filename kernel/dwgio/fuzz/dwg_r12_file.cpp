// Fuzz target of an R12-generation drawing read: header, tables, block
// definitions and entity lists, with check sums off so that damaged data
// reaches every reader. Every input loads or fails with a documented error.
#include <cstdint>

#include "ZaDwgR12Loader.h"
#include "ZaDxfToolRuntime.h"
#include "ZaFlatMemStream.h"
#include "ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zadxftool::drawingRuntimeUp();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  try {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream.get(), false);
    if (auto* loader = dynamic_cast<ZaDwgR12Loader*>(controller.get())) loader->setCrcCheck(false);
    controller->startDbLoading(db.get(), nullptr);
    controller->closeInput();
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eBadDwgFile, eDwgCRCError, eInvalidInput, eIllegalEntityType, eInvalidIndex,
                           eDwgObjectImproperlyRead, eUnsupportedEarlyDwgVersion, eInvalidFileVersion, eEndOfFile,
                           eBadDxfFile, eNotImplementedYet, eInvalidGroupCode, eBadDxfSequence, eOutOfRange,
                           eDwgNeedsRecovery});
  }
  return 0;
}
