// Objects written as proxy objects, made by the I/O module.
#include "database/filing/ZaDbObjectToProxy.h"

#include "runtime/rx/RxDynamicLinker.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"

ZaSmartPtr<ZaDbObject> zaObjectToProxy(const ZaDbObject* object, ZaDb::DwgVersion version,
                                       ZaDb::MaintReleaseVer maint) {
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  if (!io) throw ZaError(eNotThatKindOfClass);
  return io->ObjectToProxy(object, version, maint);
}

void zadbSaveAsProxy(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbObject> proxy = zaObjectToProxy(object, version, ZaDb::MaintReleaseVer(0));
  object->handOverTo(proxy.get(), true, true);
  // The object's own step reached the identity already; the proxy takes
  // its step now.
  if (ZaDbStub* stub = proxy->objectId()) stub->setFlag(ZaDbStub::kStubSaveReached, false);
  ZaDbSystemInternals::getImpl(proxy.get())->decomposeForSave(proxy.get(), saveType, version);
}
