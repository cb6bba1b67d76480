// Defaults of the intersection option record.
#include "geometry/intersect/ZaGeGeometryIntersectorSettings.h"

#include "geometry/basics/ZaGeContext.h"

// Starts from the global tolerance; clear restores the defaults and then switches the generic and
// analytic algorithms on or off together.
ZaGeGeometryIntersectorSettings::ZaGeGeometryIntersectorSettings() : tolerance(ZaGeContext::gTol) {}

ZaGeGeometryIntersectorSettings& ZaGeGeometryIntersectorSettings::clear(bool enable) {
  *this = ZaGeGeometryIntersectorSettings();
  genericAlgorithm = analyticCases = enable;
  return *this;
}
