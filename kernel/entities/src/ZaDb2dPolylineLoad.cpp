// 2D polyline after loading: the sequence end and at least two vertices.
#include "ZaAuditInfo.h"
#include "ZaDb2dPolyline.h"
#include "ZaDbBaseHostAppServices.h"
#include "ZaDbHostAppServices.h"
#include "ZaDbDatabase.h"

// TODO-INTEGRATION: the conversion to a lightweight polyline (PLINETYPE 2)
// waits for a load that lets an object hand its identity over while the
// loader still walks the drawing.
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
  ZaDbDatabase* db = poly->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (host && host->getPLINECACHE()) createCache(poly);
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
