// The lightweight polyline for files older than it: the old-style 2D
// polyline of the same vertices, bulges and widths.
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"

ZaSmartPtr<ZaDbObject> ZaDbPolyline::decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                                      bool& exchangeXData) {
  ZaSmartPtr<ZaDbObject> kept = ZaDbCurve::decomposeForSave(version, replaceId, exchangeXData);
  if (version >= ZaDb::kDHL_1014) return kept;
  ZaSmartPtr<ZaDb2dPolyline> target(new ZaDb2dPolyline, kZaRxObjAttach);
  if (convertTo(*target, false) != eOk) return kept;
  exchangeXData = true;
  return target;
}
