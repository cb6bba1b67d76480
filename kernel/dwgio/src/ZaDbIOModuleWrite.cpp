// The write entry of the I/O module: a drawing written as DWG or DXF, made
// whole in memory before it reaches the stream or the file.
#include <cstdint>
#include <vector>

#include "RxSystemServices.h"
#include "ZaDbDatabase.h"
#include "ZaDbBaseHostAppServices.h"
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

// The versions a DWG save accepts; writeDwg throws for any other. The DXF path does not ask here.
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
  // putBytes takes a 32-bit count, so large data goes out in pieces of 1 GiB: 2.5 GiB is sent as
  // 1, 1 and 0.5.
  constexpr std::size_t kPiece = std::size_t(1) << 30;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, bytes.size() - at);
    stream->putBytes(bytes.data() + at, std::uint32_t(n));
  }
}

/// The save's warnings for the host of `db`, else the system services.
void tellHost(ZaDbDatabase* db, const std::vector<ZaString>& warnings) {
  ZaDbBaseHostAppServices* host = ZaDbDatabaseImpl::getImpl(db)->appServices();
  ZaRxSystemServices* system = zarxSystemServices();
  for (const ZaString& text : warnings) {
    // With neither a host nor system services the warning is dropped.
    if (host) host->warning(text);
    else if (system) system->warning(text);
  }
}

// The drawing is built in `bytes` before anything is put on the stream, so a save that throws
// midway leaves the stream untouched. The warnings are passed on last, once the data is out.
void writeDwg(ZaDbDatabase* db, ZaStreamBuf* stream, ZaDb::DwgVersion version) {
  if (!dwgVersionWritten(version)) throw ZaError(eInvalidFileVersion);
  // Null when the drawing was not read from a DWG file, for example a new one.
  auto* source = dynamic_cast<const ZaDwgFileLoader*>(ZaDbDatabaseImpl::getImpl(db)->filerController());
  // A save of the source's version notes what it leaves out on the source.
  const std::size_t noted = source ? source->warnings().size() : 0;
  std::vector<std::uint8_t> bytes;
  std::vector<ZaString> warnings;
  zadwgSaveAs(db, version, bytes, source, 0, &warnings);
  // Only warnings added during this save are taken. If the source had 3 before and has 5 now, the
  // last two are appended.
  if (source) warnings.insert(warnings.end(), source->warnings().begin() + std::ptrdiff_t(noted), source->warnings().end());
  putAll(stream, bytes);
  tellHost(db, warnings);
}

void writeDxf(ZaDbDatabase* db, ZaStreamBuf* stream, ZaDb::SaveType type, ZaDb::DwgVersion version, int precision) {
  auto* source = dynamic_cast<const ZaDbDxfLoader*>(ZaDbDatabaseImpl::getImpl(db)->filerController());
  // A drawing that was not read from DXF has no contents to lay the file out by, so the writer
  // gets this empty set.
  const ZaDbDxfContents none;
  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(0x10000);
  std::vector<ZaString> warnings;
  zadwgTrackSave(db, version, [&] {
    // Checked before any output is made, inside the tracked save, so that objects still open for
    // write are dealt with first.
    zadwgCheckNoneOpenForWrite(db);
    zadbWriteDxf(db, source ? source->contents() : none, memory.get(), type, version, precision, &warnings);
  });
  // Reached only when nothing above has thrown.
  ZaDbDatabaseImpl::getImpl(db)->setLastSaveFailed(false);
  memory->copyDataTo(stream, 0, memory->length());
  tellHost(db, warnings);
}

}  // namespace zadbio_write

// The unnamed bool has no influence on the save.
void ZaDbIOModuleImpl::WriteFile(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                                 bool, int dxfPrecision) {
  zadbWriteDrawing(db, stream, saveType, version, dxfPrecision);
}

// Checks the arguments, picks the format and, after a successful write, gives the database the
// stream's file name. Errors leave as exceptions, before the name is changed.
void zadbWriteDrawing(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                      int dxfPrecision) {
  if (!stream) throw ZaError(eInvalidInput);
  if (!db) throw ZaError(eNoDatabase);
  switch (saveType) {
    case ZaDb::kDwg:
      zadbio_write::writeDwg(db, stream, version);
      break;
    case ZaDb::kDxf:
    // kDxb shares the DXF path, and the type is passed along so that the writer can tell them
    // apart.
    case ZaDb::kDxb:
      zadbio_write::writeDxf(db, stream, ZaDb::SaveType(saveType), version, dxfPrecision);
      break;
    default:
      throw ZaError(eInvalidInput);
  }
  ZaDbDatabaseImpl::getImpl(db)->setFileName(stream->fileName());
}

// Saves to a path by way of memory. The file is created only after the whole drawing has been
// written, so a failing save does not replace a file that already exists at `path`.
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
  // zadbWriteDrawing has just set the name of the memory stream, so the real path has to be set
  // after it.
  ZaDbDatabaseImpl::getImpl(db)->setFileName(path);
}
