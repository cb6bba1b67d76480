// The fixed layout of R12-generation drawing files ("AC1001" to "AC1009"):
// version codes, the file header with its section addresses and table
// descriptors, table sections and the entity record envelope.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

/// The R12 tables; the number indexes the table map and the per-table state.
enum ZaDwgR12TableRecordType {
  kR12NoTable = 0,
  kR12Block = 1,
  kR12Linetype = 2,
  kR12Layer = 3,
  kR12Style = 4,
  kR12View = 5,
  kR12Ucs = 6,
  kR12Vport = 7,
  kR12AppId = 8,
  kR12DimStyle = 9,
  kR12VX = 10,
};

/// The class-wide constant tables of the format: one row per table type
/// (record class name, sentinel, record size, CRC mask) and the sentinels.
struct DwgR12FileInfo {
  static constexpr int kTableTypes = 11;
  struct TableRow {
    const wchar_t* className;
    std::array<std::uint8_t, 32> sentinel;
    std::uint16_t recordSize;
    std::uint16_t crcMask;
  };
  static const TableRow m_TableMap[kTableTypes];
  static const std::array<std::uint8_t, 16> m_ssEntitiesList;
  static const std::array<std::uint8_t, 32> m_esEntitiesList;
  static const std::array<std::uint8_t, 64> m_ss2ndHdr;
  static const std::array<std::uint8_t, 16> m_es2ndHdr;
  /// The class name of entity type codes 1 to 24 (empty for 18 and codes
  /// outside the range).
  static const wchar_t* entityClassName(int type);
  /// Type codes 1 to 24 except 5, 6 and 10.
  static bool isLegalEntityType(int type);
};

/// The version code of the six bytes at `text` (ZaDb::DwgVersion): 8 to 16
/// for "AC1001" to "AC1009", lower for the earlier strings; -1 for an
/// unknown text.
int zadwgR12VersionCode(const char* text);

/// A table descriptor of the header.
struct ZaDwgR12TableDesc {
  std::uint16_t recordSize = 0;
  std::uint32_t count = 0;
  std::uint32_t address = 0;
};

/// The header fields the loader uses.
struct ZaDwgR12Header {
  int version = 0;
  int subVersion = 0;
  std::uint32_t entitiesStart = 0, entitiesEnd = 0;
  std::uint32_t blocksStart = 0, blocksSize = 0;
  std::uint32_t extraStart = 0, extraSize = 0;
  ZaDwgR12TableDesc tables[DwgR12FileInfo::kTableTypes];
  double insBase[3] = {}, extMin[3] = {}, extMax[3] = {};
  double limMin[2] = {}, limMax[2] = {};
  double ltScale = 1.0, textSize = 0.0;
  std::int16_t layerIndex = -1;
  std::uint64_t handSeed = 0;
  /// DWGCODEPAGE (versions after "AC1006", 1 to 45); 0 when not given.
  int codePage = 0;
  /// The byte size of the header for its version.
  std::size_t size = 0;
};

/// Reads the header of `file`. ZaError(eBadDwgFile) for a file that is not
/// an R12 drawing or a header cut short, eUnsupportedEarlyDwgVersion for
/// versions before "AC1001", eDwgCRCError for a wrong header check sum
/// (sub-version 205, when `checkCrc`). Section sizes are masked to 30 bits;
/// an extra-entity start of 0 becomes the end of the block section.
ZaDwgR12Header zadwgR12ReadHeader(std::span<const std::uint8_t> file, bool checkCrc);

/// Recovery: the header fields of a file whose header cannot be read as a
/// whole (cut short): what the file holds of it, zeros for the rest. The
/// version must be readable (errors as zadwgR12ReadHeader).
ZaDwgR12Header zadwgR12ReadHeaderPartly(std::span<const std::uint8_t> file);

/// Recovery: the file end (second header) of `file`, found by its start
/// sentinel, fills the section addresses, the handle seed and the table
/// descriptors `header` holds as 0 (and the block section size, which ends
/// where the file end begins). kNotFound when there is none, kDamaged when
/// it is cut short or names a section outside the file.
enum class ZaDwgR12FileEnd { kRead, kNotFound, kDamaged };
ZaDwgR12FileEnd zadwgR12ReadFileEnd(std::span<const std::uint8_t> file, ZaDwgR12Header& header);

/// Recovery: entity list addresses still 0 taken from the entity-list
/// sentinels (start: after the start sentinel; end: at the end sentinel).
void zadwgR12FindEntityList(std::span<const std::uint8_t> file, ZaDwgR12Header& header);

/// False when the header carries a check sum (sub-version 205 from
/// "AC1007" on) that does not match its bytes.
bool zadwgR12HeaderCrcOk(std::span<const std::uint8_t> file, const ZaDwgR12Header& header);

/// One table record: flags byte, name and the bytes after the name (the
/// external-reference index, when present, is skipped).
struct ZaDwgR12TableRecord {
  std::uint8_t flags = 0;
  std::string name;
  std::vector<std::uint8_t> body;
};

/// The records of table `type`; every record lies inside the file or the
/// read fails with ZaError(eBadDwgFile).
std::vector<ZaDwgR12TableRecord> zadwgR12ReadTable(std::span<const std::uint8_t> file, const ZaDwgR12Header& header,
                                                   ZaDwgR12TableRecordType type);

/// One entity record: the envelope and the body bytes (common fields
/// included, CRC excluded).
struct ZaDwgR12EntityRecord {
  std::uint32_t start = 0;
  std::uint8_t type = 0;
  bool erased = false;
  std::uint8_t flags = 0;
  std::uint16_t length = 0;
  std::int16_t layer = 0;
  std::uint16_t option = 0;
  std::uint8_t extendedFlags = 0;
  std::vector<std::uint8_t> extendedData;
  std::vector<std::uint8_t> body;
  /// Type 18: the jump value.
  std::uint32_t jump = 0;
};

/// Walks one entity list of the file: records from a start to an end
/// address, following jump records. A list that runs past the file, a
/// record whose length leaves no body, an illegal type code or a wrong
/// record check sum is a ZaError; a jump back to an address the list has
/// been at, or more records than the file can hold, ends the list (a
/// looping chain).
class ZaDwgR12EntityWalker {
 public:
  enum class List { kEntities, kBlock };
  ZaDwgR12EntityWalker(std::span<const std::uint8_t> file, const ZaDwgR12Header& header, bool checkCrc, List list,
                       std::uint32_t start, std::uint32_t end);
  /// The next record that is not a jump; false at the end of the list.
  bool next(ZaDwgR12EntityRecord& record);
  /// Recovery: a wrong record check sum is handed to `report` (with the
  /// record's address) and the record is read all the same.
  void setCrcReport(std::function<void(std::uint32_t)> report) { m_crcReport = std::move(report); }
  /// Recovery, after next() failed: moves past the failed record by its
  /// length when it has one inside the list, else (files with record check
  /// sums) to the next position holding a plausible record whose check sum
  /// is right. False when there is none: the list ends. The search sums at
  /// most kResyncBytes bytes over the whole list, so damage cannot make it
  /// check every byte against a record of up to 64 KiB.
  bool resume();
  static constexpr std::uint64_t kResyncBytes = std::uint64_t(1) << 24;

 private:
  bool plausibleAt(std::uint32_t pos);
  bool readRecord(ZaDwgR12EntityRecord& record);
  bool follow(std::uint32_t jump);

  std::span<const std::uint8_t> m_file;
  const ZaDwgR12Header& m_header;
  bool m_checkCrc;
  List m_list;
  std::uint32_t m_pos;
  std::uint32_t m_end;
  std::vector<std::uint32_t> m_jumpTargets;
  /// Records read; a list never holds more than one per four file bytes.
  std::size_t m_records = 0;
  /// The record being read and the length its envelope gave.
  std::uint32_t m_recordStart = 0;
  std::uint16_t m_recordLength = 0;
  std::uint64_t m_resyncLeft = kResyncBytes;
  std::function<void(std::uint32_t)> m_crcReport;
};
