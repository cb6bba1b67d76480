// The controller of a drawing's data-storage file: one read of the
// data-storage section into the records the drawing holds, or one write
// of them into the section.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/io/ZaStreamBuf.h"

class ZaDbDatabase;

namespace ZaDs {

/// Set the database and the section stream, then call `read` or `write`
/// once. Registered as "ZaDs::FileController" by the I/O module.
class FileController : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(FileController);

  void setDatabase(ZaDbDatabase* db) { m_pDb = db; }
  ZaDbDatabase* database() const { return m_pDb; }
  void setStream(ZaStreamBuf* stream) { m_pStream = stream; }
  ZaStreamBuf* stream() const { return m_pStream; }
  /// Whether `read` leaves the records' bytes in the file; by default
  /// what the database's attached load controller says.
  void setPartiallyOpened(bool on) { m_partial = on ? 1 : 0; }

  /// Reads the data-storage file from the stream's position to its end:
  /// the database holds its records in place of those it held, located
  /// with the file kept when partially opened, else read whole. Throws
  /// ZaError: eNoDatabase or eNullPtr without a database or stream,
  /// eOutOfMemory for a stream of more than 4 GiB left, and the reader's
  /// errors (eInvalidIndex, eEndOfFile, eDwgNeedsRecovery), the records
  /// held then left as they were.
  void read();
  /// Writes the data-storage file of the records the database holds for
  /// live objects, under the standard schemas (which become the schemas
  /// the database holds), at the stream's position.
  /// Throws as `read` without a database or stream, and ZaError for a
  /// record whose bytes cannot be read.
  void write();

 private:
  bool partiallyOpened() const;

  ZaDbDatabase* m_pDb = nullptr;
  ZaStreamBuf* m_pStream = nullptr;
  int m_partial = -1;
};

}  // namespace ZaDs
