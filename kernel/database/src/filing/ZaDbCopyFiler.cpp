// The counted in-memory copy filer that callers take through
// zadbCreateCopyFiler.
#include "database/filing/ZaDbDwgCopyFiler.h"
#include "database/filing/ZaFlatFiler.h"

ZaSmartPtr<ZaDbDwgFiler> zadbCreateCopyFiler(ZaDbDatabase* database, std::uint32_t) {
  return ZaRxObjectImpl<ZaDbDwgCopyFilerForClone, ZaDbDwgFiler>::createObject(database);
}
