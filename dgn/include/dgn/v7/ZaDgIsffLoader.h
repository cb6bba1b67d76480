// Loading V7 design files into a records list, and the file object of the
// V7 module.
#pragma once

#include <cstdint>
#include <memory>

#include "dgn/v7/ZaDgIsffRecords.h"
#include "runtime/text/ZaString.h"

class ZaStreamBuf;

namespace ZaDgIsffLoader {
/// Complex records nest at most this deep; a deeper one does not read.
constexpr int kMaxDepth = 64;

/// The record loop: reads records from the stream's next position into
/// `list` until the end of the design (type 127), the end of the bytes, the
/// position `end` (-1: none) or `count` more live records (-1: none). With
/// `settingsFirst`, a first record that is not of type 9 ends the loop. A
/// record that fails to read is dropped and the loop goes on after it.
void LoadDGNFile(CIsffStream& in, std::int64_t end, CIsffRecordsList& list, int count, bool settingsFirst);

/// Loads a file by path: the settings record must come first unless the
/// extension is "DGN", "CEL" or "RDL"; the element-id bounds are computed.
/// Any failure, a list without settings record included, throws
/// ZaError(eInvalidInput).
std::unique_ptr<CIsffRecordsList> LoadFile(const ZaString& path);
/// Loads from bytes; the element-id bounds stay 0.
std::unique_ptr<CIsffRecordsList> LoadFile(const std::uint8_t* data, std::uint64_t size);
}  // namespace ZaDgIsffLoader

/// The V7 file object: the file name and the loaded records list.
class CDGFile7 {
 public:
  void load(const ZaString& path);
  /// Reads the whole stream into memory and loads it; the name is empty.
  void load(ZaStreamBuf* stream);
  ZaString getFileName() const { return m_fileName; }
  CIsffRecordsList* getRecords() const { return m_records.get(); }

 private:
  ZaString m_fileName;
  std::unique_ptr<CIsffRecordsList> m_records;
};
