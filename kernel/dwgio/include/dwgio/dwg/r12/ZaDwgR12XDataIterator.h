// Extended data in the layout of R12 drawing files: applications and layers
// as indices into the file's tables, short texts without a code page.
#pragma once

#include <cstdint>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"
#include "database/object/ZaXDataIterator.h"

class ZaDbDatabase;

/// The table context of one R12 file read or written: the layer and
/// application records in file order, with a used flag per record that
/// the extended data sets when it names the record.
struct DwgR12IOContext {
  struct TableInfo {
    std::vector<ZaString> names;
    std::vector<ZaDbObjectId> ids;
    std::vector<std::uint8_t> used;
  };
  ZaDbDatabase* database = nullptr;
  TableInfo layers;
  TableInfo apps;
};

/// The R12 item layout: 1001 and 1003 are 16-bit table indices, 1002 one
/// flag byte (1 for "}"), every other text a length byte and up to 255
/// narrow bytes; numbers, points, chunks and handles as in the standard
/// layout. The context is the caller's and outlives the iterator.
class ZaDwgR12XDataIteratorImpl : public ZaXDataIteratorImpl {
 public:
  explicit ZaDwgR12XDataIteratorImpl(DwgR12IOContext* context) : m_context(context) {}

  unsigned dataSize() override;
  /// 1001: the application's name (the index must be inside the table,
  /// else ZaError_InvalidIndex), marked used; 1002: "{" or "}".
  ZaString getString() override;
  /// 1001: the index of the first application of that exact name (0 when
  /// none); other texts cut to 255 bytes.
  void setString(int code, const ZaString& text) override;
  /// 1003: the handle of the layer of the index (marked used), the null
  /// handle for an index past the table.
  ZaDbHandle getHandle() override;
  /// 1003: the index of the layer of the handle (0 when none).
  void setHandle(int code, const ZaDbHandle& handle) override;
  /// The table index a 1001 or 1003 item holds.
  std::uint16_t tableIndex() { return readIndex(); }

 private:
  std::uint16_t readIndex();
  void writeIndex(int code, std::size_t index);
  DwgR12IOContext* m_context;
};
