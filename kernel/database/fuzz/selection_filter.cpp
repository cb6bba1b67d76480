// Fuzz target of the parametrized selection filter: result buffers are read
// from the bytes; those before the first group 1 (or all of them) are the
// specification, the rest an entity's DXF data. The specification goes
// through the filter's store and back, and is judged against the data: only
// the documented errors may come out.
#include <cstdint>

#include "FuzzDwgFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "database/object/ZaResBuf.h"
#include "database/selection/ZaDbParametrizedSFilter.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
/// Appends `rb` (and what hangs off it) to the chain.
void link(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& last, const ZaSmartPtr<ZaResBuf>& rb) {
  if (last) last->setNext(rb.get());
  else head = rb;
  for (last = rb; last->next(); last = last->next()) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  if (!ZaResBuf::desc()) ZaResBuf::rxInit();
  if (!ZaDbSelectionFilter::desc()) ZaDbSelectionFilter::rxInit();
  if (!ZaDbParametrizedSFilter::desc()) ZaDbParametrizedSFilter::rxInit();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaStaticRxObject<FuzzDwgFiler> filer(data, size, db.get());
  ZaSmartPtr<ZaResBuf> spec, specLast, entity, entityLast;
  bool inData = false;
  try {
    while (filer.bytesLeft() > 0) {
      ZaSmartPtr<ZaResBuf> rb = readResBuf(&filer);
      if (!rb) continue;
      if (!inData && rb->restype() == 1) {
        inData = true;
        continue;
      }
      if (inData) link(entity, entityLast, rb);
      else link(spec, specLast, rb);
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead, eInvalidGroupCode});
  }
  try {
    ZaSmartPtr<ZaDbParametrizedSFilter> filter = ZaDbParametrizedSF::createObject(spec.get(), db.get());
    ZaSmartPtr<ZaResBuf> stored = filter->specification();
    SF::acceptChain(stored.get(), entity.get(), nullptr);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidResBuf});
  }
  return 0;
}
