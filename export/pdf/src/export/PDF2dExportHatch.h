// Solid hatches as one PDF path: every boundary loop a subpath in device
// units, arcs as Bezier segments, painted once with the even-odd rule.
#pragma once

#include <vector>

#include "pdf/document/PdfGeometry2d.h"

class ZaDbBaseHatchPE;
class ZaRxObject;
class ZaGeMatrix3d;

namespace KV_PDF_2D_EXPORT {

/// The boundary loops of a hatch on the page.
struct PdfHatchPath {
  /// A straight piece to `to`, or a cubic one through `c1` and `c2`.
  struct Piece {
    bool curve = false;
    KV_PDF::PDFPoint2d c1, c2, to;
  };
  struct Loop {
    KV_PDF::PDFPoint2d start;
    std::vector<Piece> pieces;
  };
  std::vector<Loop> loops;
};

/// The loops of the hatch that its style fills, taken from its plane
/// (z = 0) to the page by the affine `planeToDevice`. Vertex loops turn
/// their bulges into arcs; curve loops keep circular and elliptical arcs as
/// arcs and polynomial splines of degree 1 to 3 (clamped, not periodic,
/// equal weights) as Bezier segments, and sample other curves within
/// `deviation` (plane units). Skipped:
/// loops of style "outer" (1) without the external or outermost bit, the
/// outermost loop of style "ignore" (2), text boxes, text islands,
/// duplicates and open loops given as curves.
PdfHatchPath pdfHatchPath(const ZaDbBaseHatchPE& pe, const ZaRxObject* hatch, const ZaGeMatrix3d& planeToDevice,
                          double deviation);

}  // namespace KV_PDF_2D_EXPORT
