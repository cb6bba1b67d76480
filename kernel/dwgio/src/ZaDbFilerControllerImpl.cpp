#include "ZaDbFilerControllerImpl.h"

#include "ZaDbBaseHostAppServices.h"
#include "ZaDbDatabase.h"
#include "ZaError.h"
#include "ZaStreamBuf.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbFilerControllerImpl, ZaRxObject)

ZaDbFilerControllerImpl::~ZaDbFilerControllerImpl() {
  if (m_pStream) m_pStream->release();
}

ZaDb::DwgVersion ZaDbFilerControllerImpl::getDwgVer(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = m_maint;
  return m_version;
}

void ZaDbFilerControllerImpl::setDwgVer(ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  m_version = version;
  m_maint = maint;
}

void ZaDbFilerControllerImpl::openR(ZaStreamBuf* stream) {
  if (stream) stream->addRef();
  if (m_pStream) m_pStream->release();
  m_pStream = stream;
}

void ZaDbFilerControllerImpl::openW(ZaStreamBuf* stream) { openR(stream); }

void ZaDbFilerControllerImpl::startDbLoading(ZaDbDatabase* db, ZaDbHostAppProgressMeter* meter) {
  m_pDb = db;
  m_pMeter = meter;
}

void ZaDbFilerControllerImpl::closeInput() {
  if (m_inputClosed) return;
  m_inputClosed = true;
  endDbLoading();
}

void ZaDbFilerControllerImpl::startDbSaving(ZaDbDatabase* db) { m_pDb = db; }

void ZaDbFilerControllerImpl::warning(const ZaString& text) {
  if (m_warnings.size() >= kMaxWarnings) throw ZaError(eBadDxfFile);
  m_warnings.push_back(text);
  ZaDbBaseHostAppServices* services = m_pDb ? m_pDb->appServices() : nullptr;
  if (services) services->warning(text);
}
