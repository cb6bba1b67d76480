// The controller of a drawing's data-storage file.
#include "dwgio/datastorage/ZaDsFileController.h"

#include <memory>
#include <vector>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbFiler.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "runtime/rx/ZaError.h"

namespace ZaDs {
ZA_DEFINE_MEMBERS_EX(FileController, ZaRxObject, L"ZaDs::FileController", ::zaRxNewObject<FileController>)
}  // namespace ZaDs

namespace zads_filecontroller {

/// The bytes of `stream` from its position to its end.
std::shared_ptr<std::vector<std::uint8_t>> restOf(ZaStreamBuf& stream) {
  const std::uint64_t at = stream.tell(), end = stream.length();
  const std::uint64_t size = end > at ? end - at : 0;
  if (size > 0xFFFFFFFFull) throw ZaError(eOutOfMemory);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::size_t(size));
  if (size) stream.getBytes(bytes->data(), std::uint32_t(size));
  return bytes;
}

}  // namespace zads_filecontroller

bool ZaDs::FileController::partiallyOpened() const {
  if (m_partial >= 0) return m_partial == 1;
  auto* loading = dynamic_cast<ZaDbFilerController*>(ZaDbDatabaseImpl::getImpl(m_pDb)->filerController());
  return loading && loading->isPartiallyOpened();
}

void ZaDs::FileController::read() {
  if (!m_pDb) throw ZaError(eNoDatabase);
  if (!m_pStream) throw ZaError(eNullPtr);
  std::shared_ptr<std::vector<std::uint8_t>> section = zads_filecontroller::restOf(*m_pStream);
  FileReader reader(*section);
  if (!partiallyOpened()) {
    reader.read();
    return keepRecords(m_pDb, reader.records());
  }
  reader.locate();
  keepLocatedRecords(m_pDb, reader.records(), std::move(section));
}

void ZaDs::FileController::write() {
  if (!m_pDb) throw ZaError(eNoDatabase);
  if (!m_pStream) throw ZaError(eNullPtr);
  // Schemas read from a file are never written back: the drawing holds
  // the standard ones from now on.
  initializeDsSchema(m_pDb, nullptr);
  const std::vector<std::uint8_t> file = writeFile(liveRecords(m_pDb));
  if (!file.empty()) m_pStream->putBytes(file.data(), std::uint32_t(file.size()));
}
