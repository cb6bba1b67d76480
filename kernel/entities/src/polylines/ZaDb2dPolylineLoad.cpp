// 2D polyline after loading: the sequence end and at least two vertices,
// and the conversion of the polylines of R14 and older files to lightweight
// polylines under PLINETYPE 2.
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "polylines/ZaDbPolylineOwner.h"
#include "runtime/rx/ZaError.h"

namespace zadb_2dpolyline_load {

ZaDbHostAppServices* hostOf(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  return db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
}

// The polyline of a drawing of `version` becomes a lightweight polyline
// that takes over its identity (handle, owner's list entry, extended data
// and extension dictionary); its vertices and sequence end are erased.
// Spline-fit polylines and those with vertices carrying extended data stay.
bool convertToLightweight(ZaDb2dPolyline* poly, ZaDb::DwgVersion version) {
  ZaDbHostAppServices* host = hostOf(poly);
  if (version > ZaDb::kDHL_1014 || !host || host->getPLINETYPE() != 2) return false;
  std::vector<ZaDbObjectId> parts;
  for (ZaSmartPtr<ZaDbObjectIterator> it = poly->vertexIterator(); !it->done(); it->step()) parts.push_back(it->objectId());
  if (ZaSmartPtr<ZaDbEntity> end = poly->openSequenceEnd(ZaDb::kForRead)) parts.push_back(end->objectId());
  ZaSmartPtr<ZaDbPolyline> flat = ZaDbPolyline::createObject();
  if (flat->convertFrom(poly, true) != eOk) return false;
  for (const ZaDbObjectId& id : parts) {
    ZaSmartPtr<ZaDbObject> part = id.openObject(ZaDb::kForWrite);
    if (part) part->erase();
  }
  return true;
}

}  // namespace zadb_2dpolyline_load

void ZaDb2dPolylineImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                        ZaAuditInfo* audit) {
  ZaDbCurveImpl::composeForLoad(object, saveType, version);
  if (ZaDbSequenceEnd::desc()) addSeqEndIfNotPresent();
  ZaDb2dPolyline* poly = dynamic_cast<ZaDb2dPolyline*>(object);
  if (!poly) return;
  poly->checkVertsNumber(audit);
  const bool dxf = saveType == ZaDb::kDxf || saveType == ZaDb::kDxb;
  if (dxf && version <= ZaDb::kDHL_1021) {
    for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity(ZaDb::kForWrite).get());
      if (v) v->vertexImpl()->composeVertexId(v.get());
    }
  }
  if (zadb_2dpolyline_load::convertToLightweight(poly, version)) return;
  ZaDbHostAppServices* host = zadb_2dpolyline_load::hostOf(poly);
  if (host && host->getPLINECACHE()) createCache(poly);
}

// A DXF read leaves complex entities as read after the load; the polyline
// is converted when its chain of records ends.
void ZaDb2dPolylineImpl::convertAfterDxfChain() {
  ZaDbDatabase* db = database();
  if (db == nullptr || !db->isDatabaseLoading() || objectId().isNull()) return;
  ZaDb2dPolyline* poly = ZaDb2dPolyline::cast(static_cast<ZaDbObject*>(objectId()->getObject()));
  // Only a polyline already in its block: one made from data records
  // elsewhere is still being built.
  if (!poly || poly->ownerId().isNull()) return;
  try {
    zadb_2dpolyline_load::convertToLightweight(poly, db->originalFileVersion());
  } catch (const ZaError&) {
    // A polyline that cannot be converted stays as read; the load goes on.
  }
}

void ZaDb2dPolyline::checkVertsNumber(ZaAuditInfo* audit) {
  int n = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(); !it->done() && n < 2; it->step()) ++n;
  if (n >= 2) return;
  ZaString value, fix;
  value.format(L"Has only %d vertices", n);
  fix.format(L"%d vertices added", 2 - n);
  if (audit) {
    audit->errorsFound(1);
    ZaString validation;
    validation.format(L"Not >= %d", 2);
    audit->printError(this, value, validation, fix);
  } else if (ZaDbDatabase* db = database(); db && db->appServices()) {
    ZaString text = isA()->name();
    text += L": ";
    text += value;
    text += L". ";
    text += fix;
    db->appServices()->warning(text);
  }
  if (audit && !audit->fixErrors()) return;
  ZaGePoint3d at = ZaGePoint3d::kOrigin;
  if (n == 1) at = ZaDb2dVertex::cast(polyImpl()->newIterator()->entity().get())->position();
  for (int k = n; k < 2; ++k) {
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(at), kZaRxObjAttach);
    appendVertex(v.get());
  }
  if (audit) audit->errorsFixed(1);
}

void ZaDb2dPolyline::subClose() {
  ZaDbCurve::subClose();
  ZaDbPolylineOwnerDetail::closeChain(this, polyImpl(), polyImpl());
}
