// Where a layout's plot lands on its page: the plot area its page setup
// names, at its scale, centred or offset, turned by its plot rotation.
#pragma once

#include <functional>

#include "pdf/export/PdfExportParams.h"
#include "runtime/gi/RxRootInterfaces.h"

class ZaDbLayout;
class ZaGeExtents3d;
class ZaGeMatrix3d;
class ZaGsDevice;

namespace KV_PDF_2D_EXPORT {

/// What the placing reads besides the layout.
struct PdfPlacementInput {
  /// The page in device units (margins included).
  PdfPageParams page;
  double dotsPerInch = 600.0;
  /// Fit the drawn extents, centred, whatever the page setup says.
  bool zoomToExtents = false;
  /// The drawn extents of the layout's space (may be invalid: nothing drawn).
  const ZaGeExtents3d* extents = nullptr;
  /// The same extents measured in the coordinates a matrix maps the world
  /// to, for a plot view that does not look down the z axis; without it the
  /// box of `extents` is seen from the view.
  std::function<ZaGeExtents3d(const ZaGeMatrix3d& worldToEye)> measureAlong;
};

/// Sets the plot view of `layoutDevice` (a paper layout's overall view, the
/// model layout's active view, else the first view) and sizes the device
/// to the plot. A null layout plots the extents fitted. Returns the
/// printable rectangle of the page (device units), to which the plot is
/// clipped; false (and nothing changed) when there is nothing to plot. A
/// space without extents (infinite lines alone) keeps the plot view's field.
bool pdfPlaceLayout(ZaGsDevice& layoutDevice, const ZaDbLayout* layout, const PdfPlacementInput& in,
                    ZaGsDCRectDouble& printable);

}  // namespace KV_PDF_2D_EXPORT
