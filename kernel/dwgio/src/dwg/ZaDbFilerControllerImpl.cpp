/*
 * Answers how many objects a file's class record counts, 1 when the class is no proxy class, and
 * drops warnings past a cap.
 */
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"

#include "dwgio/proxy/ZaProxyClass.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbFilerControllerImpl, ZaDbFilerController)

std::uint32_t ZaDbFilerControllerImpl::fileObjectCount(const ZaRxClass* fileClass) const {
  auto* record = dynamic_cast<const ZaProxyClass*>(fileClass);
  return record ? record->numObjects() : 1;
}

void ZaDbFilerControllerImpl::cappedWarning(const ZaString& text) {
  if (warnings().size() < kMaxWarnings) warning(text);
}
