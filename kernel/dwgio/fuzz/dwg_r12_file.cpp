// Fuzz target of an R12-generation drawing read: header, tables, block
// definitions and entity lists, read once with check sums off so that
// damaged data reaches every reader, and once recovering. Every input loads
// or fails with a documented error.
#include <cstdint>

#include "database/root/ZaAuditInfo.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "ZaDxfToolRuntime.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_dwg_r12 {

/// One read: the plain loader with check sums off, or the recovering one.
void readOnce(const std::uint8_t* data, std::size_t size, ZaAuditInfo* audit) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  try {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream.get(), audit != nullptr);
    if (auto* loader = dynamic_cast<ZaDwgR12Loader*>(controller.get())) loader->setCrcCheck(audit != nullptr);
    controller->setAuditInfo(audit);
    controller->startDbLoading(db.get(), nullptr);
    controller->closeInput();
  } catch (const ZaError& e) {
    // A recovery ends only with its own code, when no database can be built.
    if (audit != nullptr && e.code() == eRecoveryFailed) return;
    zafuzz::expectCode(e, {eBadDwgFile, eDwgCRCError, eInvalidInput, eIllegalEntityType, eInvalidIndex,
                           eDwgObjectImproperlyRead, eUnsupportedEarlyDwgVersion, eInvalidFileVersion, eEndOfFile,
                           eBadDxfFile, eNotImplementedYet, eInvalidGroupCode, eBadDxfSequence, eOutOfRange,
                           eDwgNeedsRecovery});
  }
}

}  // namespace zafuzz_dwg_r12

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zadxftool::drawingRuntimeUp();
  zafuzz_dwg_r12::readOnce(data, size, nullptr);
  ZaAuditInfo audit;
  zafuzz_dwg_r12::readOnce(data, size, &audit);
  return 0;
}
