// 2D vertex identifiers through files of R13 to R2007, which have no place
// for them: kept in each vertex's round-trip xrecord on saving and taken
// back after loading DXF.
#include "entities/polylines/ZaDb2dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace ZaDb2dVertexRoundTripDetail {
/// The round-trip xrecord of `object` opened for write, with its
/// dictionary; null when there is none.
ZaSmartPtr<ZaDbXrecord> openRoundTrip(ZaDbObject* object, ZaSmartPtr<ZaDbDictionary>& dict) {
  // The dictionary goes back to the caller as well, because removing the xrecord's entry later
  // needs it open for write.
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbObject> opened;
  if (dictId.isNull() || dictId.openObject(opened, ZaDb::kForWrite, false) != eOk) return {};
  dict = ZaDbDictionary::cast(opened.get());
  if (!dict) return {};
  const ZaDbObjectId xrecId = dict->getAt(ZaDbFileLiterals::kRoundTripXrecord);
  ZaSmartPtr<ZaDbObject> entry;
  if (xrecId.isNull() || xrecId.openObject(entry, ZaDb::kForWrite, false) != eOk) return {};
  return ZaDbXrecord::cast(entry.get());
}

/// SAVEROUNDTRIP of the database's host; on without one.
bool savesRoundTrip(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return !host || host->getSAVEROUNDTRIP();
}
}  // namespace ZaDb2dVertexRoundTripDetail

// Stores the identifier as a marker string under 102 followed by the number under 90.
// composeVertexId accepts exactly this pair at the head of the chain.
void ZaDb2dVertexImpl::decomposeVertexId(ZaDbObject* vertex) const {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102);
  head->setString(ZaDbFileLiterals::kVertexIdentifierMarker);
  head->setNext(ZaResBuf::newRb(90).get())->setInt32(m_id);
  vertex->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore)->setFromRbChain(head.get());
}

void ZaDb2dVertexImpl::composeVertexId(ZaDbObject* vertex) {
  ZaSmartPtr<ZaDbDictionary> dict;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDb2dVertexRoundTripDetail::openRoundTrip(vertex, dict);
  if (!xrec) return;
  ZaSmartPtr<ZaResBuf> chain = xrec->rbChain();
  // An xrecord of this name may hold other data. Unless the marker comes first and a 90 follows
  // it, the identifier and the xrecord both stay untouched.
  const bool marked = chain && chain->restype() == 102 &&
                      chain->getString() == ZaString(ZaDbFileLiterals::kVertexIdentifierMarker);
  ZaSmartPtr<ZaResBuf> value = marked ? chain->next() : ZaSmartPtr<ZaResBuf>();
  if (!value || value->restype() != 90) return;
  m_id = value->getInt32();
  // The id is taken while the xrecord is still at hand, since the dictionary entry is removed by
  // id after the erase.
  const ZaDbObjectId xrecId = xrec->objectId();
  xrec->erase();
  dict->remove(xrecId);
  // Both references are dropped before the vertex is asked to release its extension dictionary, so
  // this method no longer holds it open.
  xrec = nullptr;
  dict = nullptr;
  vertex->releaseExtensionDictionary();
}

void ZaDb2dPolylineImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbCurveImpl::decomposeForSave(object, saveType, version);
  // Later versions carry the identifier in the vertex record itself, as the DWG and DXF writers do
  // above R2007.
  if (version < ZaDb::kDHL_1012 || version > ZaDb::kDHL_1021) return;
  if (!ZaDb2dVertexRoundTripDetail::savesRoundTrip(object)) return;
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity(ZaDb::kForWrite).get());
    // Zero is the value for no identifier, so those vertices get no xrecord.
    if (v && v->vertexImpl()->m_id != 0) v->vertexImpl()->decomposeVertexId(v.get());
  }
}
