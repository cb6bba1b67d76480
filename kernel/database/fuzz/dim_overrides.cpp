// Fuzz target of per-object dimension variable overrides: result buffers
// read from the bytes form an application's extended data; every override
// is looked up by code and every text read as a transparency. Lookups never
// fail; the readers fail only with their documented errors.
#include <cstdint>

#include "FuzzDwgFiler.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  if (!ZaResBuf::desc()) ZaResBuf::rxInit();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaStaticRxObject<FuzzDwgFiler> filer(data, size, db.get());
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = head;
  try {
    while (filer.bytesLeft() > 0) {
      ZaSmartPtr<ZaResBuf> rb = readResBuf(&filer);
      tail->setNext(rb.get());
      tail = rb;
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead, eInvalidGroupCode});
  }
  for (ZaSmartPtr<ZaResBuf> rb = head; !rb.isNull(); rb = rb->next()) {
    if (rb->restype() == 1070) findDimOverride(head->next().get(), rb->getInt16());
    findDimOverride(rb.get(), 40);
    if (rb->restype() != 1000) continue;
    try {
      zaDbTransparencyFromText(rb->getString());
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eInvalidInput, eOutOfRange});
    }
  }
  return 0;
}
