// Fuzz target of the binary DXF filer: every item of any input is read with
// each kind of value reader; only the end of the input may stop it.
#include <cstdint>

#include "ZaDbDxfFilerImpl.h"
#include "ZaDbDxfLoader.h"
#include "ZaDxfToolRuntime.h"
#include "ZaFlatMemStream.h"
#include "ZaFuzzSupport.h"

namespace {
void readAll(ZaDbCommonDxfFilerImpl& filer) {
  ZaDxfRawItems items;
  for (unsigned n = 0;; ++n) {
    int code = filer.nextItem();
    items.clear();
    filer.rdRawItems(items);
    switch (n % 6) {
      case 0: filer.rdString(); break;
      case 1: filer.rdInt64(); break;
      case 2: filer.rdDouble(); break;
      case 3: { ZaGePoint3d p; filer.rdPoint3d(p); break; }
      case 4: { ZaBinaryData b; filer.rdBinaryChunk(b); break; }
      default: filer.rdObjectId(); break;
    }
    if (code == 100) filer.atSubclassData(L"AcDbEntity");
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zadxftool::drawingRuntimeUp();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaRxObjectImpl<ZaDbDxfLoader>::createObject();
  ZaSmartPtr<ZaDbBinaryDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbBinaryDxfFilerImpl>::createObject();
  loader->setFiler(filer.get());
  loader->openR(stream.get());
  filer->setGroupCodeWidth(size % 3 ? 2 : 1);
  loader->startDbLoading(db.get(), nullptr);
  loader->setDwgVer(size % 2 ? ZaDb::kDHL_1009 : ZaDb::kDHL_1021, ZaDb::MaintReleaseVer(0));
  try {
    readAll(*filer);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile, eBadDxfFile});
  }
  loader->setFiler(nullptr);
  return 0;
}
