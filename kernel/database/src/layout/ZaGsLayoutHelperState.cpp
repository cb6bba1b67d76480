// The layout graphics state: the helpers' section 1 (drawing, layout,
// active view and the concrete helper's fields) written and read through
// the state filer that the device class makes, before the device's own
// sections.
#include "database/layout/ZaGsLayoutHelperImpl.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/io/ZaStreamBuf.h"

// The filer comes from a creator registered as an extension of the device class. The result is
// empty if there is no creator or if its filer is not a ZaGsFilerGSS, so callers must test it.
ZaSmartPtr<ZaGsFilerGSS> ZaGsLayoutHelperInt::initGsFiler(ZaStreamBuf* stream, bool write, ZaDbDatabase* db) {
  ZaRxClass* creatorClass = ZaGsFilerCreatorPE::desc();
  ZaSmartPtr<ZaGsFilerCreatorPE> creator =
      creatorClass ? ZaGsFilerCreatorPE::cast(ZaGsDevice::desc()->getX(creatorClass).get()) : nullptr;
  if (!creator) return {};
  ZaSmartPtr<ZaGsFiler> filer = creator->createGsFiler(stream, write, db);
  return ZaSmartPtr<ZaGsFilerGSS>(dynamic_cast<ZaGsFilerGSS*>(filer.get()));
}

// Reads just far enough to learn the layout: section 1, the matching database hash, then the
// handle. The returned filer stands right after that handle, where loadDeviceState carries on when
// preRead is true.
ZaSmartPtr<ZaGsFilerGSS> ZaGsLayoutHelperInt::initiateGsFilerAndPreReadLayoutId(ZaStreamBuf* stream, ZaDbDatabase* db,
                                                                               ZaDbObjectId& layoutId) {
  ZaSmartPtr<ZaGsFilerGSS> filer = initGsFiler(stream, false, db);
  if (!filer || filer->rdSection() != 1 || !filer->checkDbHash(db)) return {};
  layoutId = ZaDbObjectId(filer->rdHandle());
  return filer;
}

// The order of hash, layout and active view is the order in which loadDeviceState reads them, so
// change both together.
bool ZaGsLayoutHelperInt::saveDeviceState(ZaGsFilerGSS& filer) const {
  filer.wrDbHash(m_db);
  filer.wrHandle(m_layoutId);
  filer.wrUInt32(m_activeView);
  return true;
}

bool ZaGsLayoutHelperInt::loadDeviceState(ZaGsFilerGSS& filer, bool preRead) {
  if (!preRead) {
    // The hash is checked before any field is assigned, so state from another database leaves the
    // helper unchanged.
    if (!filer.checkDbHash(m_db)) return false;
    m_layoutId = filer.rdHandle();
  }
  m_activeView = filer.rdUInt32();
  return true;
}

// Peeks at the layout id and puts the stream back where it was, whether or not the state was
// readable. The output id is written only on success.
bool ZaGsLayoutHelper::extractLayoutIdForGsState(ZaStreamBuf* stream, ZaDbDatabase* db, ZaDbObjectId& layoutId,
                                                 unsigned) {
  if (!stream || !db) return false;
  const std::uint64_t at = stream->tell();
  ZaDbObjectId read;
  bool found = false;
  {
    // The inner block ends the life of the local filer before the stream is moved back.
    ZaSmartPtr<ZaGsFilerGSS> filer = ZaGsLayoutHelperInt::initiateGsFilerAndPreReadLayoutId(stream, db, read);
    found = filer != nullptr;
  }
  stream->seek(std::int64_t(at), ZaDb::kSeekFromStart);
  if (found) layoutId = read;
  return found;
}

bool ZaGsModelLayoutHelperImpl::saveDeviceState(ZaGsFiler* filer) const {
  return saveState(filer, [&](ZaGsFilerGSS& f) {
    // This leading flag is false for a model helper and true for a paper helper.
    f.wrBool(false);
    f.wrBool(m_lastLwDisplay);
    f.wrDouble(m_lastLwDisplayScale);
    // Without a database a null id is written, so the number of fields stays the same.
    f.wrHandle(m_core.database() ? m_core.database()->getViewportTableId() : ZaDbObjectId());
  });
}

bool ZaGsModelLayoutHelperImpl::loadDeviceState(ZaGsFiler* filer) {
  return loadState(filer, [&](ZaGsFilerGSS& f) {
    m_lastLwDisplay = f.rdBool();
    m_lastLwDisplayScale = f.rdDouble();
    m_viewportTableId = ZaDbObjectId(f.rdHandle());
  });
}

bool ZaGsPaperLayoutHelperImpl::saveDeviceState(ZaGsFiler* filer) const {
  ZaDbDatabase* db = m_core.database();
  ZaSmartPtr<ZaDbObject> object;
  // Stays null if the layout does not open, and is then saved as null.
  ZaDbObjectId active;
  if (layoutId().openObject(object, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get())) active = layout->activeViewportId();
  // The value of the database goes first; the stored one, possibly from an earlier load, serves
  // when there is no database.
  const std::int32_t maxActVp = db ? ZaDbDatabaseImpl::getImpl(db)->getMAXACTVP() : m_maxActVp;
  return saveState(filer, [&](ZaGsFilerGSS& f) {
    f.wrBool(true);
    f.wrHandle(active);
    f.wrInt(maxActVp);
    f.wrUInt32(std::uint32_t(m_overallIndex));
  });
}

bool ZaGsPaperLayoutHelperImpl::loadDeviceState(ZaGsFiler* filer) {
  return loadState(filer, [&](ZaGsFilerGSS& f) {
    m_lastActiveViewportId = ZaDbObjectId(f.rdHandle());
    m_maxActVp = f.rdInt();
    // The index travels as unsigned, so -1 is written as 4294967295 and comes back as -1.
    m_overallIndex = int(f.rdUInt32());
  });
}
