// The write entry of the I/O module: a drawing written as DWG or DXF, made
// whole in memory before it reaches the stream or the file.
#include <cstdint>
#include <vector>

#include "RxSystemServices.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDxfLoader.h"
#include "ZaDbIOModuleImpl.h"
#include "ZaDwgFileLoader.h"
#include "ZaDwgSaveAs.h"
#include "ZaError.h"
#include "ZaFileModes.h"
#include "ZaMemoryStream.h"
#include "ZaStreamBuf.h"

namespace zadbio_write {

bool dwgVersionWritten(ZaDb::DwgVersion version) {
  switch (version) {
    case ZaDb::kDHL_1009:
    case ZaDb::kDHL_1012:
    case ZaDb::kDHL_1014:
    case ZaDb::kDHL_1015:
    case ZaDb::kDHL_1800:
    case ZaDb::kDHL_1021:
    case ZaDb::kDHL_1024:
    case ZaDb::kDHL_1027:
    case ZaDb::kDHL_1032:
      return true;
    default:
      return false;
  }
}

void putAll(ZaStreamBuf* stream, const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kPiece = std::size_t(1) << 30;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, bytes.size() - at);
    stream->putBytes(bytes.data() + at, std::uint32_t(n));
  }
}

void writeDwg(ZaDbDatabase* db, ZaStreamBuf* stream, ZaDb::DwgVersion version) {
  if (!dwgVersionWritten(version)) throw ZaError(eInvalidFileVersion);
  auto* source = dynamic_cast<const ZaDwgFileLoader*>(ZaDbDatabaseImpl::getImpl(db)->filerController());
  std::vector<std::uint8_t> bytes;
  zadwgSaveAs(db, version, bytes, source);
  putAll(stream, bytes);
}

void writeDxf(ZaDbDatabase* db, ZaStreamBuf* stream, ZaDb::SaveType type, ZaDb::DwgVersion version, int precision) {
  auto* source = dynamic_cast<const ZaDbDxfLoader*>(ZaDbDatabaseImpl::getImpl(db)->filerController());
  const ZaDbDxfContents none;
  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(0x10000);
  zadwgTrackSave(db, version, [&] {
    zadwgCheckNoneOpenForWrite(db);
    zadbWriteDxf(db, source ? source->contents() : none, memory.get(), type, version, precision);
  });
  ZaDbDatabaseImpl::getImpl(db)->setLastSaveFailed(false);
  memory->copyDataTo(stream, 0, memory->length());
}

}  // namespace zadbio_write

void ZaDbIOModuleImpl::WriteFile(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                                 bool, int dxfPrecision) {
  zadbWriteDrawing(db, stream, saveType, version, dxfPrecision);
}

void zadbWriteDrawing(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                      int dxfPrecision) {
  if (!stream) throw ZaError(eInvalidInput);
  if (!db) throw ZaError(eNoDatabase);
  switch (saveType) {
    case ZaDb::kDwg:
      zadbio_write::writeDwg(db, stream, version);
      break;
    case ZaDb::kDxf:
    case ZaDb::kDxb:
      zadbio_write::writeDxf(db, stream, ZaDb::SaveType(saveType), version, dxfPrecision);
      break;
    default:
      throw ZaError(eInvalidInput);
  }
  ZaDbDatabaseImpl::getImpl(db)->setFileName(stream->fileName());
}

void zadbWriteDrawingFile(ZaDbDatabase* db, const ZaString& path, int saveType, ZaDb::DwgVersion version,
                          int dxfPrecision) {
  if (path.isEmpty()) throw ZaError(eNoFileName);
  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(0x10000);
  zadbWriteDrawing(db, memory.get(), saveType, version, dxfPrecision);
  ZaRxSystemServices* services = zarxSystemServices();
  ZaSmartPtr<ZaStreamBuf> file =
      services ? services->createFile(path, Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways)
               : ZaSmartPtr<ZaStreamBuf>();
  if (file.isNull()) throw ZaError(eCantOpenFile);
  memory->copyDataTo(file.get(), 0, memory->length());
  ZaDbDatabaseImpl::getImpl(db)->setFileName(path);
}
