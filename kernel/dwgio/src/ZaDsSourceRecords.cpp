// The data-storage records of a drawing read from a paged file, for saves
// that make the section again.
#include <algorithm>

#include "ZaDbDatabase.h"
#include "ZaDbFileLiterals.h"
#include "ZaDsFileWriter.h"
#include "ZaDwgR18FileController.h"
#include "ZaDwgR18FileLoader.h"

namespace zads_sourcerecords {

/// The data-storage section of `source` into `section`; false when it
/// has none.
bool sourceSection(const ZaDwgFileLoader& source, std::vector<std::uint8_t>& section) {
  section.clear();
  auto* paged = dynamic_cast<const ZaDwgR18FileLoader*>(&source);
  // Reading decodes pages into the container's own buffers only.
  auto* container = paged ? const_cast<ZaDwgR18FileController*>(paged->container()) : nullptr;
  return container && container->readSection(ZaDbFileLiterals::kDwgSectionDataStorage, section);
}

/// `records` less those whose handle names no live object of `db`.
std::vector<ZaDs::StoredRecord> ofLiveObjects(ZaDbDatabase* db, std::vector<ZaDs::StoredRecord> records) {
  std::erase_if(records, [db](const ZaDs::StoredRecord& r) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(r.handle));
    return id.isNull() || id.isErased();
  });
  return records;
}

}  // namespace zads_sourcerecords

std::vector<ZaDs::StoredRecord> ZaDs::recordsOfSource(ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  std::vector<std::uint8_t> section;
  if (!zads_sourcerecords::sourceSection(source, section)) return {};
  FileReader reader(section);
  reader.read();
  return zads_sourcerecords::ofLiveObjects(db, reader.records());
}

std::vector<ZaDs::StoredRecord> ZaDs::locatedRecordsOfSource(ZaDbDatabase* db, const ZaDwgFileLoader& source,
                                                             std::vector<std::uint8_t>& section) {
  if (!zads_sourcerecords::sourceSection(source, section)) return {};
  FileReader reader(section);
  reader.locate();
  return zads_sourcerecords::ofLiveObjects(db, reader.records());
}
