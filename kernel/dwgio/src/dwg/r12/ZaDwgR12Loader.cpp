// The loader of R12-generation drawing files.
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwg/r12/ZaDwgR12DxfText.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaStreamBuf.h"

// Loads an R12-generation drawing by turning it into DXF text and letting a DXF loader fill the
// database. startDbLoading reads the whole stream into m_file and parses m_header from it;
// endDbLoading builds the text from these two, so it has to run second. When the recover flag is
// set and audit info is present, damage goes to the audit through report and the header is pieced
// together from what can still be read.
ZA_CONS_DEFINE_MEMBERS(ZaDwgR12Loader, ZaDbFilerControllerImpl)
ZA_CONS_DEFINE_MEMBERS(ZaDwgR12Recover, ZaDwgR12Loader)

bool ZaDwgR12Loader::recovering() const { return m_recover && getAuditInfo(); }

// An empty value means the item is skipped: it counts as an error found but not as one fixed. The
// audit info is used without a null test, so calls must stay behind recovering().
void ZaDwgR12Loader::report(const ZaString& problem, const ZaString& value) {
  ZaAuditInfo* audit = getAuditInfo();
  audit->errorsFound(1);
  if (!value.isEmpty()) audit->errorsFixed(1);
  audit->printError(L".dwg file", problem, value, value.isEmpty() ? ZaString(L"Skip") : value);
}

void ZaDwgR12Loader::startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) {
  ZaDbFilerControllerImpl::startDbLoading(db, meter);
  ZaStreamBuf* in = stream();
  if (!in) throw ZaError(eNullObjectPointer);
  const std::uint64_t length = in->length();
  // Keeps the length within 31 bits, so the cast to a 32-bit count in getBytes cannot cut it
  // short.
  if (length > 0x7FFFFFFF) throw ZaError(eBadDwgFile);
  m_file.resize(std::size_t(length));
  in->seek(0, ZaDb::kSeekFromStart);
  if (length) in->getBytes(m_file.data(), std::uint32_t(length));
  m_header = recovering() ? recoverHeader() : zadwgR12ReadHeader(m_file, m_checkCrc);
  // recoverHeader reads with the CRC check off, so a mismatch is tested here and reported instead
  // of ending the load.
  if (recovering() && !zadwgR12HeaderCrcOk(m_file, m_header)) report(L"CRC does not match in Header", ZaString());
  setDwgVer(ZaDb::DwgVersion(m_header.version), ZaDb::MaintReleaseVer(0));
}

/// A header that cannot be read, or that gives no entity list, takes the
/// values it lacks from the file end (files from "AC1007" on), and when
/// that is damaged too, the entity list from its sentinels.
ZaDwgR12Header ZaDwgR12Loader::recoverHeader() {
  ZaDwgR12Header h;
  try {
    h = zadwgR12ReadHeader(m_file, false);
    // A zero at either end of the entity list counts as missing, even though the read itself
    // succeeded.
    if (h.entitiesStart != 0 && h.entitiesEnd != 0) return h;
  } catch (const ZaError& e) {
    // Only a bad-file error leads to the partial read; other errors go on to the caller.
    if (e.code() != eBadDwgFile) throw;
    h = zadwgR12ReadHeaderPartly(m_file);
  }
  report(L"File header has errors", ZaString());
  if (h.version <= 13) return h;
  if (zadwgR12ReadFileEnd(m_file, h) == ZaDwgR12FileEnd::kDamaged) {
    report(L"Second file header has errors", ZaString());
    zadwgR12FindEntityList(m_file, h);
  }
  return h;
}

void ZaDwgR12Loader::endDbLoading() {
  ZaDwgR12DxfText text(m_file, m_header, m_checkCrc);
  ZaDwgR12DxfText::Report problems;
  // Outside recovery the callback stays empty, which keeps report from being reached without audit
  // info.
  if (recovering()) problems = [this](const ZaString& problem, const ZaString& value) { report(problem, value); };
  text.setReport(problems);
  text.setWarn([this](const ZaString& message) { warning(message); });
  std::string dxf = text.build();
  m_written = text.written();
  m_dropped = text.dropped();
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaRxObjectImpl<ZaDbDxfLoader>::createObject();
  loader->setFiler(ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get());
  ZaSmartPtr<ZaFlatMemStream> memory = ZaFlatMemStream::createNew(dxf.data(), dxf.size());
  loader->setAuditInfo(getAuditInfo());
  loader->openR(memory.get());
  loader->startDbLoading(database(), nullptr);
  loader->setFiresEvents(false);
  loader->setInitsVersionVariables(false);
  loader->closeInput();
  restoreDefaults(*loader);
  ZaDbDatabaseImpl::getImpl(database())->setOriginalFileType(ZaDb::kDwg);  // placed through DXF, read from DWG
  zadwgR12LoadVxRecords(database(), m_file, m_header, text.viewportEntities(), problems);
  m_dxf = loader.get();
  if (recovering())
    getAuditInfo()->printInfo(ZaString().format(L"Total errors found during recover: %d.", getAuditInfo()->numErrors()));
}

/// The records every drawing needs; a dimension style the header named
/// stays the current one.
void ZaDwgR12Loader::restoreDefaults(ZaDbDxfLoader& loader) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(database());
  // Read before the defaults are restored, since that step may change the current style.
  const ZaDbObjectId named = impl->getDIMSTYLE();
  loader.restoreDefaultObjects();
  if (!named.isNull()) impl->setDIMSTYLE(named);
}

// Gives null as long as m_dxf holds no DXF loader, which endDbLoading puts there.
const ZaDbDxfLoader* ZaDwgR12Loader::dxfLoader() const { return dynamic_cast<const ZaDbDxfLoader*>(m_dxf.get()); }
