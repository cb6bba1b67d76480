// The data-storage records of a drawing read from a paged file, for saves
// that make the section again.
#include <algorithm>

#include "ZaDbDatabase.h"
#include "ZaDbFileLiterals.h"
#include "ZaDsFileWriter.h"
#include "ZaDwgR18FileController.h"
#include "ZaDwgR18FileLoader.h"

std::vector<ZaDs::StoredRecord> ZaDs::recordsOfSource(ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  auto* paged = dynamic_cast<const ZaDwgR18FileLoader*>(&source);
  std::vector<std::uint8_t> section;
  // Reading decodes pages into the container's own buffers only.
  auto* container = paged ? const_cast<ZaDwgR18FileController*>(paged->container()) : nullptr;
  if (!container || !container->readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section)) return {};
  FileReader reader(section);
  reader.read();
  std::vector<StoredRecord> records = reader.records();
  std::erase_if(records, [db](const StoredRecord& r) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(r.handle));
    return id.isNull() || id.isErased();
  });
  return records;
}
