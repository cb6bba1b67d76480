// TODO-INTEGRATION: the export's view of a drawing database, until the
// database protocol extension sets up the layout views itself.
#pragma once

#include <memory>

#include "PdfExportParams.h"

class ZaDbDatabase;

namespace KV_PDF_2D_EXPORT {

/// The layouts, page setups, drawables and layer names of `database`.
/// With `zoomToExtents` every plot window is the drawn extents of the
/// layout; otherwise the page setup's plot type picks it. The database
/// must outlive the result.
std::unique_ptr<PdfExportDatabase> createPdfDrawingDatabase(ZaDbDatabase* database, bool zoomToExtents);

}  // namespace KV_PDF_2D_EXPORT
