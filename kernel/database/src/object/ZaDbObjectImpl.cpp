// The object implementation record: flags, open modes, undo nesting and
// the extended data it holds.
#include "database/object/ZaDbObjectImpl.h"

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXDataFiling.h"

// TODO-INTEGRATION: waits for the graphics cache, which forgets the object
// here (`setDrawableNull`).
ZaDbObjectImpl::~ZaDbObjectImpl() = default;

void ZaDbObjectImpl::setModified(bool value) {
  if (value) return setFlag(kModifiedItself, true);
  setFlags(kModifiedItself | kModifiedXData, 0);
}

void ZaDbObjectImpl::dxfOutXData(ZaDbDxfFiler* filer) { zaXDataDxfOut(m_pXData.get(), filer); }

bool ZaDbObjectImpl::hasXData(ZaDb::DwgVersion version, ZaDb::FilerType) const {
  return m_pXData != nullptr && version > ZaDb::kDHL_1006;
}

ZaSmartPtr<ZaResBuf> ZaDbObjectImpl::xData(const ZaString& appName, bool treatLayerNamesAsHandles) const {
  return zaXDataRead(m_pXData.get(), appName, treatLayerNamesAsHandles, m_pDatabase);
}

void ZaDbObjectImpl::setXData(const ZaResBuf* chain, bool treatLayerNamesAsHandles, std::uint16_t maxBlockBytes,
                              bool appAsId, bool throwOnOverflow) {
  if (!chain) return;
  if (!m_pXData) m_pXData = std::make_unique<ZaXData>();
  zaXDataStore(*m_pXData, chain, treatLayerNamesAsHandles, maxBlockBytes, appAsId, throwOnOverflow, m_pDatabase);
  setModifiedXData(true);
  setModified(true);
}

void ZaDbObjectImpl::dwgOutXData(ZaDbDwgFiler* filer) { zaXDataDwgOut(m_pXData.get(), filer, m_pDatabase); }

void ZaDbObjectImpl::dwgInXData(ZaDbDwgFiler* filer) { zaXDataDwgIn(m_pXData, filer, m_pDatabase, m_id); }

void ZaDbObjectImpl::dxfInXData(ZaDbDxfFiler* filer, bool reset) {
  bool hadHolder = m_pXData != nullptr;
  zaXDataDxfIn(m_pXData, filer, reset, m_pDatabase, m_id);
  if (hadHolder || m_pXData) {
    setModifiedXData(true);
    setModified(true);
  }
}

ZaDbObjectId ZaDbObjectImpl::ownerId() const {
  return m_id.isNull() ? ZaDbObjectId() : ZaDbObjectId(static_cast<ZaDbStub*>(m_id)->owner());
}

void ZaDbObjectImpl::setOwnerId(const ZaDbObjectId& owner) {
  if (m_id.isNull()) throw ZaError(eNotInDatabase);
  static_cast<ZaDbStub*>(m_id)->setOwner(owner);
}

void ZaDbObjectImpl::setErased(bool erased) {
  if (m_id.isNull()) return;
  ZaDbStub* stub = m_id;
  stub->setFlags(erased ? stub->flags() | kStubErased : stub->flags() & ~kStubErased);
}

bool ZaDbObjectImpl::isErased() const {
  return !m_id.isNull() && (static_cast<ZaDbStub*>(m_id)->flags() & kStubErased) != 0;
}

void ZaDbObjectImpl::setOpenMode(ZaDb::OpenMode mode) {
  switch (mode) {
    case ZaDb::kForNotify: m_flags |= kNotifyEnabled | kWriteEnabled | kReadEnabled; break;
    case ZaDb::kForWrite: m_flags |= kWriteEnabled | kReadEnabled; break;
    case ZaDb::kForRead: m_flags |= kReadEnabled; break;
    case ZaDb::kNotOpen:
      m_flags &= ~kPerOpeningFlags;
      m_transSavedIn = -1;
      m_transModifiedIn = -1;
      m_undoDisable = 0;
      break;
  }
}

ZaDb::OpenMode ZaDbObjectImpl::getOpenMode() const {
  if (hasFlag(kWriteEnabled)) return ZaDb::kForWrite;
  if (hasFlag(kReadEnabled)) return ZaDb::kForRead;
  if (hasFlag(kNotifyEnabled)) return ZaDb::kForNotify;
  return ZaDb::kNotOpen;
}

void ZaDbObjectImpl::disableUndoRecording(bool disable) {
  if (!isUndoRecordingDisabled() && !disable) return;
  if (disable) {
    ++m_undoDisable;
  } else if (m_undoDisable.load() > 0) {
    // Ids in flux disable recording without a count: never count below 0.
    --m_undoDisable;
  }
}
