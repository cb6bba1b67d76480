// The data-storage file that the data-storage section of 2013 and later
// drawings holds: segments found through a segment index, and records of
// the drawing's objects (modeler data, layout thumbnails) by handle, each
// under a schema that gives its type.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "database/database/ZaDbDataStorage.h"
#include "runtime/io/ZaStreamBuf.h"

class ZaByteReader;

namespace ZaDs {

/// The type the schema name gives (names compared whole, case included).
RecordType recordTypeOf(const std::string& schemaName);

/// Where a record's bytes are, handed out when the record is asked for.
/// `section` is the data-storage file the record was located in (records
/// held in memory do not look at it).
class DataLocator {
 public:
  virtual ~DataLocator() = default;
  /// A new stream holding the record's bytes, at its start. Throws
  /// ZaError: eEndOfFile for bytes past the end of `section`,
  /// eDwgNeedsRecovery for a page longer than its entry says.
  virtual ZaSmartPtr<ZaStreamBuf> GetData(std::span<const std::uint8_t> section) const = 0;
  /// The most bytes the record can hold (what the file states for it).
  virtual std::uint64_t claimedSize() const = 0;
};

/// A record's bytes held in memory.
class DataInMemory : public DataLocator {
 public:
  explicit DataInMemory(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
  ZaSmartPtr<ZaStreamBuf> GetData(std::span<const std::uint8_t> section) const override;
  std::uint64_t claimedSize() const override { return m_bytes.size(); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

/// An inline record left in the file: its payload's position (after its
/// length word) and length.
class DataInFileAsRecord : public DataLocator {
 public:
  DataInFileAsRecord(std::uint64_t position, std::uint32_t size) : m_position(position), m_size(size) {}
  ZaSmartPtr<ZaStreamBuf> GetData(std::span<const std::uint8_t> section) const override;
  std::uint64_t claimedSize() const override { return m_size; }

  std::uint64_t m_position = 0;
  std::uint32_t m_size = 0;
};

/// A long record left in the file: per page in page order, the position
/// of its page segment and the page's length as its entry gives it.
class DataInFileAsBlob : public DataLocator {
 public:
  struct Page {
    std::uint64_t position = 0;
    std::uint32_t size = 0;
  };
  ZaSmartPtr<ZaStreamBuf> GetData(std::span<const std::uint8_t> section) const override;
  std::uint64_t claimedSize() const override;

  std::vector<Page> m_pages;
};

/// The bytes `locator` hands out for a record of `section`.
std::vector<std::uint8_t> fetchData(const DataLocator& locator, std::span<const std::uint8_t> section);

/// One record read: the handle of its object, its type, its schema's
/// index and its bytes (the pages of a long record joined). A record
/// located but not read has no bytes yet and a locator that tells where
/// they are.
struct StoredRecord {
  std::uint64_t handle = 0;
  RecordType type = kUnknownRecord;
  std::uint32_t schemaIndex = 0;
  std::vector<std::uint8_t> data;
  std::shared_ptr<const DataLocator> locator = nullptr;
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
  /// Reads the file with every record's bytes.
  void read();
  /// Reads the file's structure and leaves each record's bytes where they
  /// are: its record has a locator into the file and no bytes, and the
  /// record's failures come when it is fetched. The lengths the file
  /// states for its records must fit its bytes together (else
  /// eDwgNeedsRecovery), so fetching them all holds no more.
  void locate();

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
  std::shared_ptr<const DataLocator> locateBlob(std::uint64_t at) const;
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
