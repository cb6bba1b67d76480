// Multileader styles in files of older versions: the layout marker in
// extended data and the round-trip xrecord with the fields of R2010 and
// R2013 that older records cannot hold.
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/root/ZaDbStub.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"
#include "database/filing/ZaDbObjectToProxy.h"

namespace zadb_mlsconvert {
namespace L = ZaDbFileLiterals::MLeaderStyleRecords;
constexpr std::int16_t kMarkerVersion = 2;

bool saveRoundTrip(const ZaDbObject* object) { return zadbSaveRoundTrip(object->database()); }

ZaSmartPtr<ZaResBuf> append(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& tail, int code) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  if (tail) tail->setNext(rb.get());
  else head = rb;
  tail = rb;
  return rb;
}

/// The 2012 section when the leader extends to the text, then for files
/// before R2010 the 2010 section (its marker alone when it stands alone
/// and holds nothing).
ZaSmartPtr<ZaResBuf> roundTripChain(const ZaDbMLeaderStyleImpl* s, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaResBuf> head, tail;
  if (s->m_extendLeaderToText) {
    append(head, tail, 102)->setString(L::k2012Section);
    append(head, tail, 298)->setBool(true);
  }
  if (version >= ZaDb::kDHL_2400a) return head;
  const bool items = s->m_textAttachmentDirection != 0 || s->m_textBottomAttachmentType != 9 ||
                     s->m_textTopAttachmentType != 9;
  if (!items && head) return head;
  append(head, tail, 102)->setString(L::k2010Section);
  if (s->m_textAttachmentDirection != 0) append(head, tail, 272)->setInt16(s->m_textAttachmentDirection);
  if (s->m_textBottomAttachmentType != 9) append(head, tail, 273)->setInt16(s->m_textBottomAttachmentType);
  if (s->m_textTopAttachmentType != 9) append(head, tail, 274)->setInt16(s->m_textTopAttachmentType);
  return head;
}

/// Applies the sections of the chain; false at a section of another name
/// (the xrecord stays).
bool applySections(ZaDbMLeaderStyleImpl* s, ZaSmartPtr<ZaResBuf> rb) {
  while (rb && rb->restype() == 102) {
    const ZaString section = rb->getString();
    const bool is2010 = section == L::k2010Section;
    if (!is2010 && section != L::k2012Section) return false;
    for (rb = rb->next(); rb && rb->restype() != 102; rb = rb->next()) {
      if (is2010 && rb->restype() == 272) s->m_textAttachmentDirection = rb->getInt16();
      else if (is2010 && rb->restype() == 273) s->m_textBottomAttachmentType = rb->getInt16();
      else if (is2010 && rb->restype() == 274) s->m_textTopAttachmentType = rb->getInt16();
      else if (!is2010 && rb->restype() == 298) s->m_extendLeaderToText = rb->getBool();
    }
  }
  return true;
}
}  // namespace zadb_mlsconvert

void ZaDbMLeaderStyleImpl::fixVersionXData(ZaDbObject* object) {
  ZaSmartPtr<ZaResBuf> chain = object->xData(ZaDbFileLiterals::kMLeaderVersionApp);
  if (!chain) {
    chain = ZaResBuf::newRb(1001);
    chain->setString(ZaDbFileLiterals::kMLeaderVersionApp);
    ZaSmartPtr<ZaResBuf> version = ZaResBuf::newRb(1070);
    version->setInt16(zadb_mlsconvert::kMarkerVersion);
    chain->setNext(version.get());
    if (ZaDbDatabase* db = object->database()) db->addRegApp(ZaDbFileLiterals::kMLeaderVersionApp);
    return object->setXData(chain.get());
  }
  ZaSmartPtr<ZaResBuf> item = chain->next();
  if (!item || item->restype() != 1070 || item->getInt16() != 1) return;
  item->setInt16(zadb_mlsconvert::kMarkerVersion);
  object->setXData(chain.get());
}

void ZaDbMLeaderStyleImpl::clearVersionXData(ZaDbObject* object) {
  if (!object->xData(ZaDbFileLiterals::kMLeaderVersionApp)) return;
  ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(1001);
  app->setString(ZaDbFileLiterals::kMLeaderVersionApp);
  object->setXData(app.get());
}

// The object step still runs first: it records the style, so that the
// save undoes the conversion.
void ZaDbMLeaderStyleImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_mlsconvert;
  const ZaDbStub* stub = object->objectId();
  const bool reached = stub && stub->hasFlag(ZaDbStub::kStubSaveReached);
  if (version <= ZaDb::kDHL_1009) return object->erase(true), void();
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // A style read from a file and never composed goes out as read.
  if (reached || (stub && !stub->hasFlag(ZaDbStub::kStubComposed))) return;
  if (version <= ZaDb::kDHL_1021) fixVersionXData(object);
  const bool roundTrip = saveRoundTrip(object);
  // R13 and R14 files keep the style as it is (DWG) or as a proxy (DXF).
  if (version < ZaDb::kDHL_1500) {
    if (!roundTrip)
      object->erase(true);
    else if (saveType != ZaDb::kDwg)
      zadbSaveAsProxy(object, saveType, version);
    return;
  }
  if (!roundTrip || version > ZaDb::kDHL_1024) return;
  ZaSmartPtr<ZaResBuf> chain = roundTripChain(this, version);
  if (chain) object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore)->setFromRbChain(chain.get());
}

void ZaDbMLeaderStyleImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  clearVersionXData(object);
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  if (!dict) return;
  ZaSmartPtr<ZaDbXrecord> xrec =
      ZaDbXrecord::cast(dict->getAt(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kForWrite).get());
  if (!xrec) return;
  if (!zadb_mlsconvert::applySections(this, xrec->rbChain(object->database()))) return;
  dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
  xrec->erase(true);
  xrec.release();
  dict.release();
  object->releaseExtensionDictionary();
}
