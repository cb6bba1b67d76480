// Fuzz target of a drawing read, R13 to 2018: file header or paged
// container, object map, classes, header variables and object records,
// with check sums off so that damaged data reaches every reader, then the
// same bytes through the recovering read, and the header variables read
// alone (`loadDbHeader`), and the drawing opened partially with every
// object then read on demand. Every input loads or fails with
// a documented error of one of the DWG loaders, R12 among them (a drawing
// that names protection fails for want of a crypt service).
#include <cstdint>

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbMTLoading.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "ZaDxfToolRuntime.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

class HeaderHost : public ZaStaticRxObject<ZaDbHostAppServices> {};

void readHeaderAlone(ZaFlatMemStream* stream) {
  static HeaderHost host;
  try {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream, false);
    if (auto* loader = dynamic_cast<ZaDwgFileLoader*>(controller.get())) loader->setCrcCheck(false);
    controller->loadDbHeader(&host);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgNeedsRecovery, eDwgCRCError, eInvalidInput, eDwgObjectImproperlyRead,
                           eInvalidFileVersion, eEndOfFile, eBadDxfFile, eOutOfRange, eInvalidIndex, eDecryptionError,
                           eUnsupportedEarlyDwgVersion, eBadDwgFile, eUnknownFileType, eDwgFileIsEncrypted});
  }
}

void readOnDemand(ZaFlatMemStream* stream) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  try {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream, false);
    if (auto* loader = dynamic_cast<ZaDwgFileLoader*>(controller.get())) {
      loader->setCrcCheck(false);
      loader->setPartiallyOpened(true);
    }
    controller->startDbLoading(db.get(), nullptr);
    controller->closeInput();
    zadbReadObjectsLeftOnDisk(db.get());
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgNeedsRecovery, eDwgCRCError, eInvalidInput, eDwgObjectImproperlyRead,
                           eInvalidFileVersion, eEndOfFile, eBadDxfFile, eNotImplementedYet, eInvalidGroupCode,
                           eBadDxfSequence, eOutOfRange, eInvalidIndex, eDecryptionError,
                           eUnsupportedEarlyDwgVersion, eBadDwgFile, eIllegalEntityType, eUnknownFileType,
                           eDwgFileIsEncrypted});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zadxftool::drawingRuntimeUp();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  try {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream.get(), false);
    if (auto* loader = dynamic_cast<ZaDwgFileLoader*>(controller.get())) loader->setCrcCheck(false);
    controller->startDbLoading(db.get(), nullptr);
    controller->closeInput();
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgNeedsRecovery, eDwgCRCError, eInvalidInput, eDwgObjectImproperlyRead,
                           eInvalidFileVersion, eEndOfFile, eBadDxfFile, eNotImplementedYet, eInvalidGroupCode,
                           eBadDxfSequence, eOutOfRange, eInvalidIndex, eDecryptionError,
                           eUnsupportedEarlyDwgVersion, eBadDwgFile, eIllegalEntityType});
  }
  readHeaderAlone(stream.get());
  readOnDemand(stream.get());
  ZaSmartPtr<ZaDbDatabase> recovered = ZaDbDatabase::createObject();
  ZaAuditInfo audit;
  try {
    zadbReadDrawing(recovered.get(), stream.get(), &audit);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eRecoveryFailed, eDwgNeedsRecovery, eDwgCRCError, eInvalidInput, eDwgObjectImproperlyRead,
                           eInvalidFileVersion, eEndOfFile, eBadDxfFile, eNotImplementedYet, eInvalidGroupCode,
                           eBadDxfSequence, eOutOfRange, eInvalidIndex, eDecryptionError, eUnsupportedEarlyDwgVersion,
                           eBadDwgFile, eIllegalEntityType});
  }
  return 0;
}
