// Fuzz target of the DWG header section reader: the first byte picks the
// file version, the second the filer kind; the rest are the fields as plain
// little-endian values (texts a 16-bit count of 16-bit units, references
// 8-byte handles). The reader may only fail with the stream's own error.
#include <cstdint>
#include <cstring>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "FuzzDwgFiler.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {

constexpr ZaDb::FilerType kFuzzKinds[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler, ZaDb::kIdFiler};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  if (size < 2) return 0;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaStaticRxObject<FuzzDwgFiler> filer(data + 2, size - 2, db.get());
  filer.version = ZaDb::DwgVersion(data[0] % 40);
  filer.type = kFuzzKinds[data[1] % 4];
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  try {
    ZaDbHeaderLoadInfo info;
    impl->dwgInFields(&filer, info);
    impl->dwgInChecksum(&filer);
    // What was read writes out again without failing.
    ZaStaticRxObject<FuzzDwgFiler> sink(nullptr, 0, db.get());
    sink.version = filer.version;
    sink.type = filer.type;
    db->dwgOutFields(&sink);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead});
  }
  return 0;
}
