// Fuzz target of result buffers in DWG streams: buffers are read until the
// data ends; each must fail only with the documented errors, and what was
// read writes out again. The chain read is then searched and read for
// object id groups of external references.
#include <cstdint>

#include "FuzzDwgFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"
#include "database/viewport/ZaDbXrefObjectId.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  if (!ZaResBuf::desc()) ZaResBuf::rxInit();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaStaticRxObject<FuzzDwgFiler> filer(data, size, db.get());
  ZaStaticRxObject<FuzzDwgFiler> sink(nullptr, 0, db.get());
  ZaSmartPtr<ZaResBuf> head, last;
  try {
    while (filer.bytesLeft() > 0) {
      ZaSmartPtr<ZaResBuf> rb = readResBuf(&filer);
      writeResBuf(&sink, rb.get());
      if (!rb) continue;
      if (last) last->setNext(rb.get());
      else head = rb;
      for (last = rb; last->next(); last = last->next()) {
      }
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead, eInvalidGroupCode});
  }
  ZaSmartPtr<ZaResBuf> cursor = head, end;
  while (cursor) {
    ZaDbXrefObjectId::seekToResbuf(cursor, end);
    if (!cursor) break;
    try {
      ZaDbXrefObjectId id;
      id.serializeFromResbuf(cursor.get(), db.get());
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eInvalidResBuf});
    }
    cursor = cursor->next();
  }
  return 0;
}
