// Fuzz target of result buffers in DWG streams: buffers are read until the
// data ends; each must fail only with the documented errors, and what was
// read writes out again.
#include <cstdint>

#include "FuzzDwgFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  if (!ZaResBuf::desc()) ZaResBuf::rxInit();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaStaticRxObject<FuzzDwgFiler> filer(data, size, db.get());
  ZaStaticRxObject<FuzzDwgFiler> sink(nullptr, 0, db.get());
  try {
    while (filer.bytesLeft() > 0) writeResBuf(&sink, readResBuf(&filer).get());
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead, eInvalidGroupCode});
  }
  return 0;
}
