// Fuzz target of the trace section: the bytes are the section. The drawing's
// trace storage takes them unchanged, and a save of a version that writes
// the section gives them back byte for byte.
#include <cstdint>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaTraceStorage.h"
#include "dwgio/dwg/ZaDwgTraceSection.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (!ZaDbObject::desc()) ZaDbObject::rxInit();
  if (!ZaDbDatabase::desc()) ZaDbDatabase::rxInit();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  zadwgReadTraceSection(db.get(), std::span<const std::uint8_t>(data, size));
  zafuzz::check(!zadbTraceStorage(db.get())->isModified(), "a loaded trace counts as changed");
  std::vector<std::uint8_t> out;
  const bool written = zadwgTraceSection(db.get(), 33, out);
  zafuzz::check(written == (size != 0), "trace bytes not written");
  zafuzz::check(!written || std::vector<std::uint8_t>(data, data + size) == out, "trace bytes changed");
  std::vector<std::uint8_t> older;
  zafuzz::check(!zadwgTraceSection(db.get(), 27, older), "trace written for an R2007 file");
  return 0;
}
