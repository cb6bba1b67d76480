// Writing records lists as V7 design files: a whole file, one list, one
// record, the length a record or list would take, and deleting a list.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/v7/ZaDgIsffOutStream.h"
#include "dgn/v7/ZaDgIsffRecords.h"
#include "runtime/text/ZaString.h"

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
/// ZaError(eInvalidInput), a DGN store component or a B-spline curve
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
/// Deletes the list and its records; a null list throws
/// ZaError(eInvalidInput).
void DeleteList(CIsffRecordsList* list);
}  // namespace ZaDgIsffLibrary
