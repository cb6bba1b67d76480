// The common object data in DWG and DXF (minimal until common object filing
// lands): the owner, and in DXF the handle.
#include "ZaDbDwgFiler.h"
#include "ZaDbDxfFiler.h"
#include "ZaDbObject.h"

ZaResult ZaDbObject::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  ZaDb::FilerType type = filer->filerType();
  // dwgOutFields writes nothing for a copy filer, so nothing may be read here either.
  if (type == ZaDb::kCopyFiler) return eOk;
  ZaDbObjectId owner = type == ZaDb::kWblockCloneFiler ? filer->rdHardPointerId() : filer->rdSoftPointerId();
  // The id is always read to keep the filer in step, but stored only for an object in a database.
  if (isDBRO()) m_pImpl->setOwnerId(owner);
  return eOk;
}

ZaResult ZaDbObject::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kCopyFiler) return eOk;
  if (type == ZaDb::kWblockCloneFiler)
    filer->wrHardPointerId(ownerId());
  else
    filer->wrSoftPointerId(ownerId());
  return eOk;
}

ZaResult ZaDbObject::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(true, true);
  // Skips items up to the first subclass marker, group 100, and pushes it back for the derived
  // class to read.
  while (!filer->atEOF()) {
    if (filer->nextItem() == 100) {
      filer->pushBackItem();
      break;
    }
  }
  return eOk;
}

ZaResult ZaDbObject::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  if (!isDBRO()) return eOk;
  // Group 5 is the handle and 330 the owner.
  filer->wrHandle(5, getDbHandle());
  filer->wrObjectId(330, ownerId());
  return eOk;
}
