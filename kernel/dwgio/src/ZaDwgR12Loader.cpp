// The loader of R12-generation drawing files.
#include "ZaDwgR12Loader.h"

#include "ZaDbDxfFilerImpl.h"
#include "ZaDbDxfLoader.h"
#include "ZaDwgR12DxfText.h"
#include "ZaError.h"
#include "ZaFlatMemStream.h"
#include "ZaStreamBuf.h"

ZA_CONS_DEFINE_MEMBERS(ZaDwgR12Loader, ZaDbFilerControllerImpl)

void ZaDwgR12Loader::startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) {
  ZaDbFilerControllerImpl::startDbLoading(db, meter);
  ZaStreamBuf* in = stream();
  if (!in) throw ZaError(eNullObjectPointer);
  const std::uint64_t length = in->length();
  if (length > 0x7FFFFFFF) throw ZaError(eBadDwgFile);
  m_file.resize(std::size_t(length));
  in->seek(0, ZaDb::kSeekFromStart);
  if (length) in->getBytes(m_file.data(), std::uint32_t(length));
  m_header = zadwgR12ReadHeader(m_file, m_checkCrc);
  setDwgVer(ZaDb::DwgVersion(m_header.version), ZaDb::MaintReleaseVer(0));
}

void ZaDwgR12Loader::endDbLoading() {
  ZaDwgR12DxfText text(m_file, m_header, m_checkCrc);
  std::string dxf = text.build();
  m_written = text.written();
  m_dropped = text.dropped();
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaRxObjectImpl<ZaDbDxfLoader>::createObject();
  loader->setFiler(ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get());
  ZaSmartPtr<ZaFlatMemStream> memory = ZaFlatMemStream::createNew(dxf.data(), dxf.size());
  loader->setAuditInfo(getAuditInfo());
  loader->openR(memory.get());
  loader->startDbLoading(database(), nullptr);
  loader->closeInput();
  m_dxf = loader.get();
}

const ZaDbDxfLoader* ZaDwgR12Loader::dxfLoader() const { return dynamic_cast<const ZaDbDxfLoader*>(m_dxf.get()); }
