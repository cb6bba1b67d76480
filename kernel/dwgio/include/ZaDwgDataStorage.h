// The data-storage file that the data-storage section of 2013 and later
// drawings holds: segments found through a segment index, and records of
// the drawing's objects (modeler data, layout thumbnails) by handle, each
// under a schema that gives its type.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ZaByteReader;

namespace ZaDs {

/// Record types; a record's type comes from the name of its schema.
enum RecordType : std::int32_t { kUnknownRecord = -1, kThumbnailRecord = 0, kAcisDataRecord = 1 };

/// The type the schema name gives (names compared whole, case included).
RecordType recordTypeOf(const std::string& schemaName);

/// One record read: the handle of its object, its type, its schema's
/// index and its bytes (the pages of a long record joined).
struct StoredRecord {
  std::uint64_t handle = 0;
  RecordType type = kUnknownRecord;
  std::uint32_t schemaIndex = 0;
  std::vector<std::uint8_t> data;
};

/// One property of a schema, in the form a schema-data segment holds it.
struct StoredProperty {
  std::int32_t flags = 0;
  std::uint32_t nameIndex = 0;
  std::int32_t type = 0;
  std::int32_t customSize = 0;
  std::int32_t extra1 = 0;
  std::int32_t extra8 = 0;
  /// Each value one unit of the property's type long.
  std::vector<std::vector<std::uint8_t>> values;
  std::string name;
};

struct StoredSchema {
  std::uint32_t index = 0;
  std::string name;
  std::vector<std::uint64_t> attrDataIndices;
  std::vector<StoredProperty> properties;
};

/// Reads a data-storage file whose header starts at the first of `bytes`
/// (the caller keeps them): file header, segment index, schema index (the
/// schema names), data index, data segments and the page segments of long
/// records. Records of a schema the file lacks, or of a name of no known
/// type, are left out, as are record headers that are not where the data
/// index says and lengths that do not fit the record's room. Failures
/// throw ZaError: eInvalidIndex for a segment index past the segment
/// index; eEndOfFile for a structure or record running past the bytes;
/// eDwgNeedsRecovery when the records would take more bytes than the file
/// has (records sharing their bytes).
class FileReader {
 public:
  explicit FileReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  void read();

  const std::vector<StoredRecord>& records() const { return m_records; }
  /// The schema names by schema index.
  const std::vector<std::string>& schemaNames() const { return m_schemaNames; }
  /// The schemas by schema index, with their properties' names (name
  /// indexes 0xFFFFFFFF once resolved).
  const std::vector<StoredSchema>& schemas() const { return m_schemas; }

 private:
  struct SegmentHeader;
  struct SchemaEntry {
    std::uint32_t segment = 0;
    std::uint32_t offset = 0;
  };
  struct DataEntry {
    std::uint32_t segment = 0;
    std::uint32_t headerOffset = 0;
    std::uint32_t schemaIndex = 0;
  };
  struct RecordHead {
    bool found = false;
    std::uint64_t handle = 0;
    std::uint32_t offset = 0;
  };

  std::uint64_t segmentStart(std::uint32_t index) const;
  void readSegIdx();
  void readSchIdx();
  void readSchDat();
  void readSchema(StoredSchema& schema, ZaByteReader& r) const;
  std::vector<std::string> propertyNames(std::uint32_t segment) const;
  void readDatIdx();
  void readData();
  void readDataSegment(std::uint32_t segment, const std::vector<std::uint32_t>& entries);
  std::vector<RecordHead> readHeads(std::uint64_t bodyStart, const std::vector<std::uint32_t>& entries) const;
  void readRecord(std::uint64_t at, std::uint64_t room, const RecordHead& head, const DataEntry& entry);
  std::vector<std::uint8_t> readBlob(std::uint64_t at);
  /// A reader from byte `at`; failed when that is past the end.
  ZaByteReader readerAt(std::uint64_t at) const;
  RecordType typeOf(std::uint32_t schemaIndex) const;
  void take(std::uint64_t bytes);

  std::span<const std::uint8_t> m_bytes;
  std::int32_t m_header[14] = {};
  std::vector<std::uint64_t> m_segments;
  std::vector<std::string> m_schemaNames;
  std::vector<SchemaEntry> m_schemaEntries;
  std::vector<StoredSchema> m_schemas;
  std::vector<DataEntry> m_dataIndex;
  std::vector<StoredRecord> m_records;
  std::uint64_t m_taken = 0;
};

}  // namespace ZaDs
