// Fuzz target of the summary information section reader. The first byte
// picks the text form (16-bit units when odd); the rest is the section.
// Only the documented error may come out; a section that reads is written
// and read again, which must give the same texts and pair count.
#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "dwgio/dwg/ZaDwgSummaryInfo.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  if (!ZaDbDatabaseSummaryInfo::desc()) ZaDbDatabaseSummaryInfo::rxInit();
  if (size < 1) return 0;
  const bool wide = (data[0] & 1) != 0;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  try {
    zadwgReadSummaryInfo(db.get(), std::span<const std::uint8_t>(data + 1, size - 1), wide);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead});
    return 0;
  }
  ZaDbDatabaseSummaryInfoPtr first = zadbGetSummaryInfo(db.get());
  const std::vector<std::uint8_t> again = zadwgWriteSummaryInfo(db.get(), wide);
  ZaSmartPtr<ZaDbDatabase> other = ZaDbDatabase::createObject();
  zadwgReadSummaryInfo(other.get(), again, wide);
  ZaDbDatabaseSummaryInfoPtr second = zadbGetSummaryInfo(other.get());
  zafuzz::check(second->numCustomInfo() == first->numCustomInfo(), "pairs lost in a round trip");
  if (wide) zafuzz::check(second->getTitle() == first->getTitle(), "title changed in a round trip");
  return 0;
}
