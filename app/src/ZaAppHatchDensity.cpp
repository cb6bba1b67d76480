#include "app/ZaAppHatchDensity.h"

#include <algorithm>

#include "app/CVXCadCommon.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/database/ZaDbDatabase.h"

bool zaAppHatchDensityFor(double squareMetres, std::uint32_t& density) {
  if (!(squareMetres >= 10000.0)) return false;
  density = std::uint32_t(interpolate(squareMetres, 10000.0, 10800000.0, 20000.0, 100000.0));
  return true;
}

void apply_MAXHATCHDENSITY_as_needed(CVXPdfExport& services, ZaDbDatabase* database,
                                     const ZaAppPdfExportParams& params) {
  if (!database) return;
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(database);
  const int units = pe ? pe->getUnits(database) : 0;
  const double k = units < 0 || units > 24 ? 1.0 : zaAppUnitsToMillimetres(units) / 1000.0;
  double largest = 0.0;
  for (const std::wstring& name : params.layouts) {
    double w = 0.0, h = 0.0;
    if (zaAppLayoutSize(database, name, false, w, h)) largest = std::max(largest, (w * k) * (h * k));
  }
  std::uint32_t density = 0;
  if (zaAppHatchDensityFor(largest, density)) services.setMAXHATCHDENSITY(density);
}
