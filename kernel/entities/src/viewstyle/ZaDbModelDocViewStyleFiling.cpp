// The view style base's filing: its DWG fields and DXF groups, and the
// round-trip record that carries display name and flags through files
// older than R2018.
#include "entities/viewstyle/ZaDbModelDocViewStyle.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaDbObjectToProxy.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"

namespace vlit = ZaDbFileLiterals::ViewStyle;

// Files the part shared by view styles: a version number, the description, the recompute marker
// and, for newer versions, display name and flags. Reading clears the implementation object first
// and then fills it in the order the writer used; a layout it does not know gives eMakeMeProxy.
// For older versions decomposeForSave() puts display name and flags into an extension record
// before the save, and composeForLoad() takes them out again after the load. The version limit in
// the field methods and in decomposeForSave() has to stay the same, or the two values would be
// filed twice or not at all.
ZaResult ZaDbModelDocViewStyle::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  if (filer->rdInt16() != 0) return eMakeMeProxy;
  ZaDbModelDocViewStyleImpl* s = viewStyleImpl();
  // Comes after the version check, so a refused record leaves the members alone, and before the
  // reads, so values an older file lacks end up empty or 0.
  s->clear();
  s->m_description = filer->rdString();
  s->m_modifiedForRecompute = filer->rdBool();
  if (filer->dwgVersion() > ZaDb::kDHL_1027) {
    s->m_displayName = filer->rdString();
    s->m_flags = filer->rdInt32();
  }
  return eOk;
}

ZaResult ZaDbModelDocViewStyle::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbModelDocViewStyleImpl* s = viewStyleImpl();
  filer->wrInt16(0);
  filer->wrString(s->m_description);
  filer->wrBool(s->m_modifiedForRecompute);
  // Same test as in dwgInFields(). DWG values have no tags, so a differing limit would make the
  // reader take the next class's data for a display name.
  if (filer->dwgVersion() > ZaDb::kDHL_1027) {
    filer->wrString(s->m_displayName);
    filer->wrInt32(s->m_flags);
  }
  return eOk;
}

namespace {
// The two end tests come first, so no further group is asked for once the object's data is used
// up.
bool nextIs(ZaDbDxfFiler* filer, int code) { return !filer->atEOF() && !filer->atEndOfObject() && filer->nextItem() == code; }
}  // namespace

ZaResult ZaDbModelDocViewStyle::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(vlit::kModelDocClassName)) return eMakeMeProxy;
  if (!nextIs(filer, 70) || filer->rdInt16() != 0) return eMakeMeProxy;
  ZaDbModelDocViewStyleImpl* s = viewStyleImpl();
  s->clear();
  // Groups must come in exactly this order: 3, 290 and, for newer versions, 300 and 90. One that
  // is absent or misplaced ends the read with eMakeMeProxy.
  if (!nextIs(filer, 3)) return eMakeMeProxy;
  s->m_description = filer->rdString();
  if (!nextIs(filer, 290)) return eMakeMeProxy;
  s->m_modifiedForRecompute = filer->rdBool();
  if (filer->dwgVersion() <= ZaDb::kDHL_1027) return eOk;
  if (!nextIs(filer, 300)) return eMakeMeProxy;
  s->m_displayName = filer->rdString();
  if (!nextIs(filer, 90)) return eMakeMeProxy;
  s->m_flags = filer->rdInt32();
  return eOk;
}

ZaResult ZaDbModelDocViewStyle::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbModelDocViewStyleImpl* s = viewStyleImpl();
  filer->wrSubclassMarker(vlit::kModelDocClassName);
  filer->wrInt16(70, 0);
  filer->wrString(3, s->m_description);
  filer->wrBool(290, s->m_modifiedForRecompute);
  if (filer->dwgVersion() > ZaDb::kDHL_1027) {
    filer->wrString(300, s->m_displayName);
    filer->wrInt32(90, s->m_flags);
  }
  return eOk;
}

namespace zadb_viewstyle_filing {
// True only when the object has a database whose services are of the ZaDbHostAppServices type and
// their setting is on; a missing link in that chain gives false.
bool saveRoundTrip(ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return host && host->getSAVEROUNDTRIP();
}

// Builds two key and value pairs, with restypes 102, 1, 102 and 90. setNext() hands back the
// buffer just attached, which is how the chain grows while head stays at its start.
ZaSmartPtr<ZaResBuf> roundTripChain(const ZaDbModelDocViewStyleImpl& s) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102);
  head->setString(vlit::kRoundTripDisplayName);
  ZaSmartPtr<ZaResBuf> name = head->setNext(ZaResBuf::newRb(1).get());
  name->setString(s.m_displayName);
  ZaSmartPtr<ZaResBuf> key = name->setNext(ZaResBuf::newRb(102).get());
  key->setString(vlit::kRoundTripFlags);
  key->setNext(ZaResBuf::newRb(90).get())->setInt32(s.m_flags);
  return head;
}

/// Display name and flags out of the record; the keys are not compared.
void applyChain(ZaDbModelDocViewStyleImpl& s, ZaSmartPtr<ZaResBuf> rb) {
  // Each pass takes one key and the value after it. For the chain 102, 1, 102, 90 the first pass
  // sets the display name, the second the flags, and the null after that ends the loop. A key
  // without a value ends it too.
  while (rb && rb->restype() == 102) {
    rb = rb->next();
    if (!rb) break;
    if (rb->restype() == 1) s.m_displayName = rb->getString();
    else if (rb->restype() == 90) s.m_flags = rb->getInt32();
    rb = rb->next();
  }
}
}  // namespace zadb_viewstyle_filing

void ZaDbModelDocViewStyleImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                                 ZaDb::DwgVersion version) {
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // Applies to saves other than DWG at kDHL_1014 or older. The style becomes a proxy if the
  // version is above kDHL_1009 and round trip is on; otherwise it is erased.
  if (version <= ZaDb::kDHL_1014 && saveType != ZaDb::kDwg) {
    if (version > ZaDb::kDHL_1009 && zadb_viewstyle_filing::saveRoundTrip(object))
      zadbSaveAsProxy(object, saveType, version);
    else
      object->erase(true);
  }
  // An erased style needs no record, and with an empty display name none is written, even if flags
  // are set.
  if (m_displayName.isEmpty() || object->isErased()) return;
  // Newer versions file both values as ordinary fields, and an object without an id is not in a
  // database that could hold the record.
  if (version > ZaDb::kDHL_1027 || object->objectId().isNull()) return;
  object->assertWriteEnabled();
  object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore)
      ->setFromRbChain(zadb_viewstyle_filing::roundTripChain(*this).get());
}

void ZaDbModelDocViewStyleImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType, ZaDb::DwgVersion) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  if (dict) {
    ZaSmartPtr<ZaDbXrecord> xrec =
        ZaDbXrecord::cast(dict->getAt(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kForWrite).get());
    if (!xrec) return;
    zadb_viewstyle_filing::applyChain(*this, xrec->rbChain(object->database()));
    // The record only carries values through the file. Once they are back in the members it is
    // removed, and the next save to an older version builds a new one from the current values.
    dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
    xrec->erase(true);
    if (!m_displayName.isEmpty()) return;
  }
  const ZaDbObjectId owner = object->ownerId();
  ZaSmartPtr<ZaDbDictionary> parent =
      ZaDbDictionary::cast(owner.isNull() ? nullptr : owner.openObject(ZaDb::kForRead).get());
  // Falls back on the style's key in its owning dictionary. has() is asked first, so a style that
  // is not entered there keeps what it has.
  if (parent && parent->has(object->objectId())) m_displayName = parent->nameAt(object->objectId());
}
