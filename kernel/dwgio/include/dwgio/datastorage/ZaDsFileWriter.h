// Writing the data-storage file: the standard schemas, the search data
// built from the records, and the segments laid out from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dwgio/datastorage/ZaDwgDataStorage.h"

class ZaDbDatabase;
class ZaDwgFileLoader;

namespace ZaDs {

/// The first two values lie in the schema-data segment, the third in the
/// schema index.
struct SchemaAttributeData {
  std::uint32_t value0 = 8;
  std::uint32_t value1 = 1;
  std::uint32_t value2 = 0;
};

/// Per schema, its records' handles with the ordinals of their records.
struct SchemaSearchData {
  struct IdEntry {
    std::uint64_t id = 0;
    std::vector<std::uint64_t> values;
  };
  std::uint32_t schemaIndex = 0;
  std::vector<std::uint64_t> ids;
  std::vector<std::vector<IdEntry>> idLists;
};

struct SchemaSet {
  std::vector<StoredSchema> schemas;
  std::vector<SchemaAttributeData> attributeData;
  std::vector<SchemaSearchData> searchData;
};

/// The six standard schemas, their eight attribute-data items and the
/// search data of `records` (modeler data first, then thumbnails; records
/// by handle, equal handles in the order given).
SchemaSet standardSchemas(const std::vector<StoredRecord>& records);

/// Records of type `type`, by handle (equal handles in the order given).
std::vector<const StoredRecord*> recordsOfType(const std::vector<StoredRecord>& records, RecordType type);

/// Records longer than this are written as pages of `kBlobPageSize`, the
/// remainder joining the last page.
inline constexpr std::uint64_t kInlineRecordLimit = 0x40000;
inline constexpr std::uint64_t kBlobPageSize = 0xFFFB0;

/// Builds a data-storage file from records of known type (others are
/// left out) under the standard schemas. Segment order: the pages and
/// the data segment of the modeler data, those of the thumbnails, the data
/// index, the schema data, the schema index, the search data and the
/// segment index.
std::vector<std::uint8_t> writeFile(const std::vector<StoredRecord>& records);

/// The records of the data-storage section of the paged file `source`
/// read (none for other files), those whose handle names no object of `db`
/// or an erased one left out. Throws ZaError for a section that cannot be
/// read.
std::vector<StoredRecord> recordsOfSource(ZaDbDatabase* db, const ZaDwgFileLoader& source);
/// The data-storage section of the paged file `source` read into
/// `section`; false (`section` empty) for a file without one.
bool sourceSection(const ZaDwgFileLoader& source, std::vector<std::uint8_t>& section);

}  // namespace ZaDs
