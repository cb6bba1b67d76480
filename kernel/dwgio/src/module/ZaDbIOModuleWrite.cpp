// The write entry of the I/O module: a drawing written as DWG or DXF, made
// whole in memory before it reaches the stream or the file.
#include <cstdint>
#include <limits>
#include <vector>

#include "runtime/io/RxSystemServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDate.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/root/ZaRxEvent.h"
#include "runtime/io/ZaStreamBuf.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/filing/ZaDbClassList.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "database/fonts/ZaAnsiTextIterator.h"

/// Tells the event source's reactors that a save began; on the way out
/// they hear that it completed (after `done`) or was aborted. A begin that
/// fails has told its reactors already and leaves nothing pending.
class ZaDbSaveEvent {
 public:
  ZaDbSaveEvent(ZaDbDatabase* db, const ZaString& intendedName);
  ~ZaDbSaveEvent();
  ZaDbSaveEvent(const ZaDbSaveEvent&) = delete;
  ZaDbSaveEvent& operator=(const ZaDbSaveEvent&) = delete;
  void done(const ZaString& actualName) {
    m_aborted = false;
    m_fileName = actualName;
  }

 private:
  bool m_aborted = true;
  ZaDbDatabase* m_db;
  ZaString m_fileName;
};

void zadbWarnUnconvertibleCodePage(ZaDbDatabase* db) {
  const ZaCodePageId page = db->dwgCodePage();
  if (ZaCharMapper::isConversionSupported(page)) return;
  if (ZaRxSystemServices* system = zarxSystemServices())
    system->warning(system->formatMsg(875, getCodePageStr(int(page)).c_str()));
}

namespace zadbio_write {

/// The event source as its implementation; null when none is installed.
ZaSmartPtr<ZaRxEventImpl> eventSource() {
  ZaSmartPtr<ZaRxEvent> event = zarxEvent();
  return event.get() ? ZaRxEventImpl::cast(event.get()) : ZaSmartPtr<ZaRxEventImpl>();
}


void putAll(ZaStreamBuf* stream, const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kPiece = std::size_t(1) << 30;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t n = std::min(kPiece, bytes.size() - at);
    stream->putBytes(bytes.data() + at, std::uint32_t(n));
  }
}

/// The database's save writes into the file it opened: the bytes replace
/// all it held.
void replaceAll(ZaStreamBuf* stream, const std::vector<std::uint8_t>& bytes) {
  stream->seek(0, ZaDb::kSeekFromStart);
  putAll(stream, bytes);
  if (stream->length() > bytes.size()) stream->truncate();
}

/// The save's warnings for the host of `db`, else the system services.
void tellHost(ZaDbDatabase* db, const std::vector<ZaString>& warnings) {
  ZaDbBaseHostAppServices* host = ZaDbDatabaseImpl::getImpl(db)->appServices();
  ZaRxSystemServices* system = zarxSystemServices();
  for (const ZaString& text : warnings) {
    if (host) host->warning(text);
    else if (system) system->warning(text);
  }
}

/// DWG saves of 2004 and later begin with no instance counted for the
/// proxy classes among the drawing's classes.
void resetProxyClassCounts(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1015) return;
  const ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db)->classList();
  for (std::uint32_t i = 0; i < list.numEntries(); ++i)
    if (auto* proxy = dynamic_cast<ZaProxyClass*>(list.getAt(i).get())) proxy->setNumObjects(0);
}

/// The share of waste the host allows in a file saved incrementally.
int isavePercent(ZaDbDatabase* db) {
  auto* host = dynamic_cast<ZaDbHostAppServices*>(ZaDbDatabaseImpl::getImpl(db)->appServices());
  return host ? host->getISAVEPERCENT() : 50;
}

/// The bytes `stream` holds from its start.
std::vector<std::uint8_t> streamBytes(ZaStreamBuf* stream) {
  const std::uint64_t length = stream->length();
  if (length > std::uint64_t(std::numeric_limits<std::uint32_t>::max())) throw ZaError(eDataTooLarge);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// A save into the file the drawing was read from, asked for by the
/// database's save: into the file's own pages where they still serve,
/// else whole. True when it took place.
bool writeIntoOwnFile(ZaDbDatabase* db, ZaStreamBuf* stream, ZaDb::DwgVersion version,
                      const ZaDwgFileLoader* source, const ZaThumbnailImage& preview) {
  if (!ZaDbDatabaseImpl::getImpl(db)->isIncrementalSaving() || !source) return false;
  if (source->getDwgVer(nullptr) != version || !source->hasIncrementalSaveInfo()) return false;
  std::vector<std::uint8_t> file = streamBytes(stream);
  zadwgSavePaged(db, *source, file, isavePercent(db), 0, &preview);
  replaceAll(stream, file);
  return true;
}

void writeDwg(ZaDbDatabase* db, ZaStreamBuf* stream, ZaDb::DwgVersion version, const ZaThumbnailImage& preview) {
  resetProxyClassCounts(db, version);
  auto* source = dynamic_cast<const ZaDwgFileLoader*>(ZaDbDatabaseImpl::getImpl(db)->filerController());
  // A save of the source's version notes what it leaves out on the source.
  const std::size_t noted = source ? source->warnings().size() : 0;
  std::vector<std::uint8_t> bytes;
  std::vector<ZaString> warnings;
  if (writeIntoOwnFile(db, stream, version, source, preview)) {
    warnings.assign(source->warnings().begin() + std::ptrdiff_t(noted), source->warnings().end());
    tellHost(db, warnings);
    return;
  }
  zadwgSaveAs(db, version, bytes, source, 0, &warnings, &preview);
  if (source) warnings.insert(warnings.end(), source->warnings().begin() + std::ptrdiff_t(noted), source->warnings().end());
  if (ZaDbDatabaseImpl::getImpl(db)->isSavingInProgress()) replaceAll(stream, bytes);
  else putAll(stream, bytes);
  tellHost(db, warnings);
}

void writeDxf(ZaDbDatabase* db, ZaStreamBuf* stream, ZaDb::SaveType type, ZaDb::DwgVersion version, int precision,
              const ZaThumbnailImage* preview) {
  auto* source = dynamic_cast<const ZaDbDxfLoader*>(ZaDbDatabaseImpl::getImpl(db)->filerController());
  const ZaDbDxfContents none;
  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(0x10000);
  std::vector<ZaString> warnings;
  zadwgTrackSave(db, version, [&] {
    zadwgCheckNoneOpenForWrite(db);
    zadbWriteDxf(db, source ? source->contents() : none, memory.get(), type, version, precision, &warnings,
                 preview);
  });
  ZaDbDatabaseImpl::getImpl(db)->setLastSaveFailed(false);
  memory->copyDataTo(stream, 0, memory->length());
  tellHost(db, warnings);
}

/// Files of 2004 and older hold 8-bit texts: the host hears when the
/// drawing's code page has no table to convert them.
void warnCodePage(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1800) zadbWarnUnconvertibleCodePage(db);
}

/// The update time and the document properties' last-saved-by of a save.
void stampSave(ZaDbDatabase* db) {
  zaDbSetTDUUPDATE(db, ZaDbDate(ZaDbDate::kInitUniversalTime));
  ZaDbBaseHostAppServices* host = ZaDbDatabaseImpl::getImpl(db)->appServices();
  ZaRxSystemServices* system = zarxSystemServices();
  const ZaString user = host     ? host->getAppUserName(1)
                        : system ? system->getUserName(Zav::UserNameFormat(1))
                                 : ZaString();
  zadbStoredSummaryInfo(db, true)->setLastSavedBy(user);
}

/// The preview a save asked for stores: the drawing's thumbnail in the
/// form of the file, PNG in DWG files from 2013 on, else BMP; null when
/// not asked for, and for R12 DWG and DXF up to R14, which hold none.
const ZaThumbnailImage* previewOf(ZaDbDatabase* db, int saveType, ZaDb::DwgVersion version, bool asked) {
  const bool dwg = saveType == ZaDb::kDwg;
  if (!asked || version <= (dwg ? ZaDb::kDHL_1009 : ZaDb::kDHL_1014)) return nullptr;
  ZaThumbnailImage* thumbnail = zadbGetThumbnailImage(db);
  if (dwg && version > ZaDb::kDHL_2700a) thumbnail->convBmpToPng();
  else thumbnail->convPngToBmp();
  return thumbnail;
}

void writeUntold(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version, int dxfPrecision,
                 bool savePreview) {
  if (saveType != ZaDb::kDwg && saveType != ZaDb::kDxf && saveType != ZaDb::kDxb) throw ZaError(eInvalidInput);
  if (saveType == ZaDb::kDwg && !zadwgVersionWritten(version)) throw ZaError(eInvalidFileVersion);
  const ZaThumbnailImage* preview = previewOf(db, saveType, version, savePreview);
  warnCodePage(db, version);
  stampSave(db);
  // A DWG file not given a preview holds an empty one.
  const ZaThumbnailImage none;
  if (saveType == ZaDb::kDwg) writeDwg(db, stream, version, preview ? *preview : none);
  else writeDxf(db, stream, ZaDb::SaveType(saveType), version, dxfPrecision, preview);
}

}  // namespace zadbio_write

ZaDbSaveEvent::ZaDbSaveEvent(ZaDbDatabase* db, const ZaString& intendedName) : m_db(db) {
  if (ZaSmartPtr<ZaRxEventImpl> source = zadbio_write::eventSource()) source->fire_beginSave(db, intendedName);
}

ZaDbSaveEvent::~ZaDbSaveEvent() {
  try {
    ZaSmartPtr<ZaRxEventImpl> source = zadbio_write::eventSource();
    if (!source) return;
    if (m_aborted) source->fire_abortSave(m_db);
    else source->fire_saveComplete(m_db, m_fileName);
  } catch (...) {
    // Reactors may not throw here; the save's own outcome stands.
  }
}

void ZaDbIOModuleImpl::WriteFile(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                                 bool savePreview, int dxfPrecision) {
  zadbWriteDrawing(db, stream, saveType, version, dxfPrecision, savePreview);
}

void zadbWriteDrawing(ZaDbDatabase* db, ZaStreamBuf* stream, int saveType, ZaDb::DwgVersion version,
                      int dxfPrecision, bool savePreview) {
  if (!stream) throw ZaError(eInvalidInput);
  if (!db) throw ZaError(eNoDatabase);
  // Taken once: streams without a file may name themselves anew each time.
  const ZaString name = stream->fileName();
  ZaDbSaveEvent event(db, name);
  zadbio_write::writeUntold(db, stream, saveType, version, dxfPrecision, savePreview);
  ZaDbDatabaseImpl::getImpl(db)->setFileName(name);
  event.done(name);
}

void zadbWriteDrawingFile(ZaDbDatabase* db, const ZaString& path, int saveType, ZaDb::DwgVersion version,
                          int dxfPrecision, bool savePreview) {
  if (path.isEmpty()) throw ZaError(eNoFileName);
  if (!db) throw ZaError(eNoDatabase);
  ZaDbSaveEvent event(db, path);
  ZaSmartPtr<ZaMemoryStream> memory = ZaMemoryStream::createNew(0x10000);
  zadbio_write::writeUntold(db, memory.get(), saveType, version, dxfPrecision, savePreview);
  ZaRxSystemServices* services = zarxSystemServices();
  ZaSmartPtr<ZaStreamBuf> file =
      services ? services->createFile(path, Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways)
               : ZaSmartPtr<ZaStreamBuf>();
  if (file.isNull()) throw ZaError(eCantOpenFile);
  memory->copyDataTo(file.get(), 0, memory->length());
  ZaDbDatabaseImpl::getImpl(db)->setFileName(path);
  event.done(path);
}
