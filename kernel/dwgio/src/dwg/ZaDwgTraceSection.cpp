// The trace section of paged drawings.
#include "dwgio/dwg/ZaDwgTraceSection.h"

#include "database/database/ZaTraceStorage.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"

namespace zadwg_trace {
// Carries the trace storage's bytes unchanged between the database and their section. Saving
// yields a section only from version 29 on, and only if a storage with data exists. Loading hands
// the bytes to the storage as binary data.
constexpr int kFirstVersionWithTrace = 29;
}  // namespace zadwg_trace

void zadwgReadTraceSection(ZaDbDatabase* db, std::span<const std::uint8_t> bytes) {
  ZaTraceStoragePtr storage = zadbTraceStorage(db, true);
  if (!storage) return;
  ZaBinaryData data;
  data.setLogicalLength(ZaBinaryData::size_type(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) data[ZaBinaryData::size_type(i)] = bytes[i];
  storage->onDrawingLoading(data);
}

// False means there is no section to write; `out` is then left as it was.
bool zadwgTraceSection(ZaDbDatabase* db, int version, std::vector<std::uint8_t>& out) {
  ZaTraceStoragePtr storage = zadbTraceStorage(db);
  if (version < zadwg_trace::kFirstVersionWithTrace || !storage) return false;
  const ZaBinaryData data = storage->getTraceStorageData();
  if (data.isEmpty()) return false;
  out.assign(data.asArrayPtr(), data.asArrayPtr() + data.length());
  return true;
}

void ZaDwgFileLoader::loadTraceSection() {
  std::vector<std::uint8_t> bytes;
  // A database that already has a trace storage keeps it, and the file's bytes are dropped.
  if (sectionBytes(ZaDbFileLiterals::kDwgSectionTrace, bytes) && !zadbTraceStorage(database()))
    zadwgReadTraceSection(database(), bytes);
}
