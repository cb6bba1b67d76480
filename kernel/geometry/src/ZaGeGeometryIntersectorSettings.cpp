// Defaults of the intersection option record.
#include "ZaGeGeometryIntersectorSettings.h"

#include "ZaGeContext.h"

ZaGeGeometryIntersectorSettings::ZaGeGeometryIntersectorSettings() : tolerance(ZaGeContext::gTol) {}

ZaGeGeometryIntersectorSettings& ZaGeGeometryIntersectorSettings::clear(bool enable) {
  *this = ZaGeGeometryIntersectorSettings();
  genericAlgorithm = analyticCases = enable;
  return *this;
}
