// Fuzz target of the file dependency section reader. The first byte picks
// the text form (16-bit units when odd); the rest is the section. Only the
// documented error may come out; a section that reads is written from the
// manager and read again, which must give as many entries.
#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filedeps/ZaFileDependency.h"
#include "dwgio/dwg/ZaDwgFileDepList.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// Finds every file under the name it is given, so that nothing is dropped.
class EveryFileHost : public ZaDbHostAppServices {
 public:
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override { return name; }
};

ZaSmartPtr<ZaDbDatabase> drawing(ZaDbHostAppServices* host) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(host);
  return db;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  if (!ZaFileDependencyInfo::desc()) ZaFileDependencyInfo::rxInit();
  if (!ZaFileDependencyManager::desc()) ZaFileDependencyManager::rxInit();
  if (size < 1) return 0;
  static ZaStaticRxObject<EveryFileHost> host;
  const bool wide = (data[0] & 1) != 0;
  ZaSmartPtr<ZaDbDatabase> db = drawing(&host);
  try {
    zadwgReadFileDepList(db.get(), std::span<const std::uint8_t>(data + 1, size - 1), wide);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead});
    return 0;
  }
  const std::uint32_t first = db->fileDependencyManager()->countEntries();
  const std::vector<std::uint8_t> again = zadwgWriteFileDepList(db.get(), wide, 33);
  ZaSmartPtr<ZaDbDatabase> other = drawing(&host);
  zadwgReadFileDepList(other.get(), again, wide);
  zafuzz::check(other->fileDependencyManager()->countEntries() == first, "entries lost in a round trip");
  return 0;
}
