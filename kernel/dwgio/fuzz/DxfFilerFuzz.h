// The body the text and binary DXF filer fuzz targets share: every item of
// any input is read with each kind of value reader, and only the errors the
// target allows may stop it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "ZaDxfToolRuntime.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zadxffuzz {

inline void readAll(ZaDbCommonDxfFilerImpl& filer) {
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

/// Reads `data` through a new filer of type `Filer` (set up further by
/// `configure`), expecting only the `allowed` error codes.
template <class Filer, class Configure>
int run(const std::uint8_t* data, std::size_t size, Configure configure, std::initializer_list<ZaResult> allowed) {
  zadxftool::drawingRuntimeUp();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaRxObjectImpl<ZaDbDxfLoader>::createObject();
  ZaSmartPtr<Filer> filer = ZaRxObjectImpl<Filer>::createObject();
  loader->setFiler(filer.get());
  loader->openR(stream.get());
  loader->startDbLoading(db.get(), nullptr);
  configure(*filer);
  loader->setDwgVer(size % 2 ? ZaDb::kDHL_1009 : ZaDb::kDHL_1021, ZaDb::MaintReleaseVer(0));
  try {
    readAll(*filer);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, allowed);
  }
  loader->setFiler(nullptr);
  return 0;
}

}  // namespace zadxffuzz
