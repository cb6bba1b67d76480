// The extension through which the geographic module converts between
// drawing coordinates and longitude, latitude and altitude for a drawing's
// geographic data, and hears of coordinate-system changes.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbGeoData;

/// Attached to ZaDbGeoData's class by the geographic module; the class is
/// registered by whoever provides the extension.
class ZaDbGeoDataPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeoDataPE);

  virtual ZaResult transformFromLonLatAlt(const ZaDbGeoData* geo, double longitude, double latitude, double altitude,
                                          double& x, double& y, double& z) const = 0;
  virtual ZaResult transformToLonLatAlt(const ZaDbGeoData* geo, double x, double y, double z, double& longitude,
                                        double& latitude, double& altitude) const = 0;
  virtual bool validateCs(const ZaString& coordinateSystem) const = 0;
  virtual void geoCoordinateSystemWillChange(ZaDbGeoData* geo, const ZaString& id) = 0;
  virtual void geoCoordinateSystemChanged(ZaDbGeoData* geo, const ZaString& id) = 0;
  virtual void geoCoordinateSystemWillChange(ZaDbGeoData* geo, const ZaString& horizontalId,
                                             const ZaString& verticalId);
  virtual void geoCoordinateSystemChanged(ZaDbGeoData* geo, const ZaString& horizontalId, const ZaString& verticalId);
};
