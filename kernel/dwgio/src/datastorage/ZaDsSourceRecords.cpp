// The data-storage records of a drawing read from a paged file, for saves
// that make the section again.
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"

namespace zads_sourcerecords {

/// `records` less those whose handle names no live object of `db`.
std::vector<ZaDs::StoredRecord> ofLiveObjects(ZaDbDatabase* db, std::vector<ZaDs::StoredRecord> records) {
  std::erase_if(records, [db](const ZaDs::StoredRecord& r) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(r.handle));
    return id.isNull() || id.isErased();
  });
  return records;
}

}  // namespace zads_sourcerecords

bool ZaDs::sourceSection(const ZaDwgFileLoader& source, std::vector<std::uint8_t>& section) {
  section.clear();
  auto* paged = dynamic_cast<const ZaDwgR18FileLoader*>(&source);
  // Reading decodes pages into the container's own buffers only.
  auto* container = paged ? const_cast<ZaDwgR18FileController*>(paged->container()) : nullptr;
  return container && container->readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section);
}

std::vector<ZaDs::StoredRecord> ZaDs::recordsOfSource(ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  std::vector<std::uint8_t> section;
  if (!sourceSection(source, section)) return {};
  FileReader reader(section);
  reader.read();
  return zads_sourcerecords::ofLiveObjects(db, reader.records());
}
