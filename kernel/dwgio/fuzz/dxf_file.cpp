// Fuzz target of a whole drawing file read: detection, the section loop
// and the records; then the preview searched for without a load. Every
// input loads or fails with a documented error.
#include <cstdint>

#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "ZaDxfToolRuntime.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zadxftool::drawingRuntimeUp();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  try {
    zadbReadDrawing(db.get(), stream.get(), nullptr);
  } catch (const ZaError& e) {
    // The DWG codes are those of the R13 to R2000 loader (fuzzed by dwg_file)
    // and of the R12 loader (dwg_r12_file), which a file of that version
    // reaches.
    zafuzz::expectCode(e, {eEndOfFile, eInvalidGroupCode, eBadDxfSequence, eInvalidFileVersion, eBadDxfFile,
                           eNotImplementedYet, eDwgCRCError, eDwgNeedsRecovery, eInvalidInput,
                           eDwgObjectImproperlyRead, eOutOfRange, eBadDwgFile, eUnsupportedEarlyDwgVersion,
                           eIllegalEntityType, eInvalidIndex});
  }
  ZaSmartPtr<ZaFlatMemStream> again = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  try {
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(again.get(), false);
    if (ZaDbDxfLoader* loader = controller ? controller->castToDxfLoader() : nullptr) {
      ZaThumbnailImage image;
      loader->getPreviewImg(&image);
      loader->setFiler(nullptr);
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile, eInvalidGroupCode, eBadDxfSequence, eInvalidFileVersion, eBadDxfFile,
                           eNotImplementedYet, eDwgCRCError, eDwgNeedsRecovery, eInvalidInput,
                           eDwgObjectImproperlyRead, eOutOfRange});
  }
  return 0;
}
