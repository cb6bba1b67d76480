// Writing records lists as V7 design files: a whole file, one list, one
// record, the length a record or list would take, and deleting a list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dgn/v7/ZaDgIsffOutStream.h"
#include "dgn/v7/ZaDgIsffRecords.h"
#include "runtime/text/ZaString.h"

/// The cell names of a file, compared without regard to case, in 37
/// buckets by their first character (letters, digits, anything else).
class DPCellNameMap {
 public:
  /// With a list, the names of its cells and shared cell definitions.
  explicit DPCellNameMap(const CIsffRecordsList* list = nullptr);
  static int MapCellNameIndex(char c);
  bool IsCellNamePresent(const std::string& name) const;
  /// Adds the name even when it is there already.
  void AddCellName(const std::string& name);
  /// The names of cells (2) and shared cell definitions (34) not yet
  /// present, the components' too.
  void AddNamesFromList(const CIsffRecordsList& list);
  /// A free name of six characters from the base's first five (up to its
  /// first blank) and a number, recorded; "999999" when none is free.
  std::string GenerateTempCellName(const std::string& base);

 private:
  std::array<std::vector<std::string>, 37> m_buckets;
};

namespace ZaDgIsffLibrary {
/// Cells and shared cell definitions from this many bytes on would be
/// written in blocks; they are written whole all the same.
constexpr std::uint32_t kSplitLength = 0x18000;

/// Writes the records of the list in order; deleted records are left out.
void SaveDGNFile(CIsffOutStream& out, const CIsffRecordsList& list);
/// Writes one record with the writer of its kind. Group data records
/// (type 5) other than colour tables, named views and references, and
/// design-file headers (type 9) of a level other than 8 write nothing; a
/// null record, or a known kind without a writer, throws
/// ZaError(eInvalidInput), a DGN store component
/// ZaError(eNotImplementedYet).
void SaveEntity(CIsffOutStream& out, const CRecHeader* record);
/// The hook for writing a large cell in blocks: writes nothing, false.
bool SaveSplitList(CIsffOutStream& out, const CRecHeader& record, std::uint32_t length);
/// The bytes SaveEntity would write, measured in a 2D or 3D file.
std::uint32_t GetLength(const CRecHeader* record, bool is3D = false);
/// The bytes SaveDGNFile would write; a null list throws
/// ZaError(eInvalidInput).
std::uint32_t GetLength(const CIsffRecordsList* list, bool is3D = false);
/// The whole design file: the records, the shared cell definitions the
/// stream collected, and the end of the design padded to 512 bytes.
std::vector<std::uint8_t> SaveFile(const CIsffRecordsList* list);
/// The same written to a new file at `path` (an existing one is replaced);
/// the error of the system services propagates when it cannot be made.
void SaveFile(const ZaString& path, const CIsffRecordsList* list);
/// Widens the range and the level (bit level - 1, level 0 bit 63) and class
/// masks by the record and all its components.
void QueryElemValuesRecursive(const CRecHeader* record, VN_VERTEX& low, VN_VERTEX& high, std::uint64_t& levels,
                              std::uint16_t& classes);
/// The running sums of records in blocks of at most kSplitLength bytes: the
/// number of blocks, and for each the count of its records. False for a
/// null list.
bool QuerySplitBlock(const CIsffRecordsList* list, std::uint32_t& count, std::vector<std::uint32_t>& blocks);
/// A shared cell definition of the records first to last - 1 of the list
/// (positions clamped to the list), which move into it, with their range
/// and masks; null for a null list.
std::unique_ptr<CIsffSharedCellDef> CreateSharedCellDef(CIsffRecordsList* list, int first, int last,
                                                        const ZaString& name);
/// Deletes the list and its records; a null list throws
/// ZaError(eInvalidInput).
void DeleteList(CIsffRecordsList* list);
}  // namespace ZaDgIsffLibrary
