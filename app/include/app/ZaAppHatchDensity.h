// The hatch density limit of large drawings.
#pragma once

#include <cstdint>

class CVXPdfExport;
class ZaDbDatabase;
struct ZaAppPdfExportParams;

/// The hatch density for a largest layout area in square metres: from
/// 100000 at 10,000 m² down to 20000 at 10,800,000 m² and beyond; false
/// below 10,000 m² (the setting stays).
bool zaAppHatchDensityFor(double squareMetres, std::uint32_t& density);
/// Lowers the host's MAXHATCHDENSITY by the largest area the exported
/// layouts show.
void apply_MAXHATCHDENSITY_as_needed(CVXPdfExport& services, ZaDbDatabase* database,
                                     const ZaAppPdfExportParams& params);
