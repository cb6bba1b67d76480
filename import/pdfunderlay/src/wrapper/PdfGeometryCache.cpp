// The page's vector geometry for snapping and selection: imported once per
// page change with a grabber that takes paths only, kept as polylines and
// cubic NURBS curves in the page's units, handed to snapping and drawn as
// selection geometry.
#include <algorithm>
#include <cmath>

#include "database/database/ZaDbHostAppServices.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "pdfunderlay/import/ZaPdfImport.h"
#include "pdfunderlay/wrapper/PdfiumWrapperImpl.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"

namespace {

// Collects a page's vector paths and serves them to snapping and selection. createGeometryCache
// runs an import whose grabber splits the paths into line and Bezier runs, and these are stored as
// polylines and splines with their boxes. Snapping filters the records by a box around the pick
// point; selection draws them, with splines sampled to the current view's deviation. Both refill
// the lists when asked for a page other than geometryPage. This inverted box is the starting value
// that marks extents as not yet valid.
const ZaGeExtents2d kEmptyBox(ZaGePoint2d(1e20, 1e20), ZaGePoint2d(-1e20, -1e20));

// The first point replaces the inverted box and later ones extend it. An empty array returns the
// inverted box, which meets nothing.
ZaGeExtents2d boxOf(const ZaArray<ZaGePoint2d>& points) {
  ZaGeExtents2d box = kEmptyBox;
  for (const ZaGePoint2d& p : points) {
    if (!box.isValidExtents())
      box.set(p, p);
    else
      box.addPoint(p);
  }
  return box;
}

/// Fills the geometry cache of one wrapper from the page's paths.
class ZaGeomCacheObjectGrabber : public ZaPdfImportBaseObjectGrabber {
 public:
  ZaGeomCacheObjectGrabber(const PdfiumWrapperImpl* wrapper, float width, float height, double scale)
      : wrapper(wrapper), pageWidth(width), pageHeight(height), scale(scale) {}
  bool needToAddGraphics(bool*) override { return true; }
  void addPath(const ZaPdfImportPathData* points, unsigned long count, const ZaPdfImportColor*, const ZaPdfImportColor*,
               const float*, bool, const wchar_t*, bool, const LineTypeInfo*, const char*, bool) override;
  bool isClippingEnabled() const override { return true; }
  float getWidth() override { return pageWidth; }
  float getHeight() override { return pageHeight; }

 private:
  // A stretch of path points of one kind, including the point it starts from.
  struct Run {
    ZaPdfImportPtType kind;
    ZaArray<ZaGePoint2d> points;
  };
  void split(const ZaPdfImportPathData* points, unsigned long count, std::vector<Run>& runs) const;

  const PdfiumWrapperImpl* wrapper;
  float pageWidth;
  float pageHeight;
  double scale;
};

// Cuts a path wherever a move occurs or lines and Beziers alternate. Move A, line B, Bezier C, D,
// E gives a line run A, B and a Bezier run B, C, D, E. A move at the very end has nothing to draw
// and gives no run.
void ZaGeomCacheObjectGrabber::split(const ZaPdfImportPathData* points, unsigned long count,
                                     std::vector<Run>& runs) const {
  ZaArray<ZaGePoint2d> current;
  auto finish = [&](ZaPdfImportPtType kind) {
    runs.push_back({kind, current});
    current.clear();
  };
  for (unsigned long i = 0; i < count; ++i) {
    // At scale 1 an imported coordinate of 0.5 becomes 36, at scale 2 it becomes 72.
    ZaGePoint2d p(points[i].point.x * 72 * scale, points[i].point.y * 72 * scale);
    ZaPdfImportPtType type = points[i].type;
    ZaPdfImportPtType previous = i > 0 ? points[i - 1].type : kMove;
    if (type == kMove) {
      // A move straight after a move closes a run of one point with kind kMove. addPath sends it
      // to saveSpline, which drops it for having fewer than four points.
      if (!current.isEmpty()) finish(previous);
    } else if ((type == kLine && i > 0 && previous == kBezier) || (type == kBezier && i > 0 && previous == kLine)) {
      // The joint belongs to both runs; without repeating it the new run would lose its start
      // point and a gap would appear.
      ZaGePoint2d last = current.isEmpty() ? p : current.last();
      finish(previous);
      current.append(last);
    } else if (type != kLine && type != kBezier) {
      continue;
    }
    current.append(p);
  }
  if (count > 0 && points[count - 1].type != kMove && !current.isEmpty()) finish(points[count - 1].type);
}

// Paths of layers that are switched off give no geometry: what is not
// drawn is neither snapped to nor exploded.
void ZaGeomCacheObjectGrabber::addPath(const ZaPdfImportPathData* points, unsigned long count, const ZaPdfImportColor*,
                                       const ZaPdfImportColor*, const float*, bool visible, const wchar_t*, bool,
                                       const LineTypeInfo*, const char*, bool) {
  if (!points || count == 0 || !visible) return;
  try {
    std::vector<Run> runs;
    split(points, count, runs);
    for (const Run& run : runs) {
      if (run.kind == kLine)
        wrapper->savePolyline(run.points);
      else
        wrapper->saveSpline(run.points);
    }
  } catch (...) {
    // A path that cannot be kept is left out; what was saved stays.
  }
}

// Takes the larger of 0.007 of the deviation and 1e-5 of the longest side of the control point
// box. With a deviation of 1, a curve of size 1000 gets 0.01 and one of size 100 gets 0.007. A
// deviation of zero is passed through as zero.
double samplingTolerance(const ZaGeNurbCurve3d& curve, double dev) {
  if (dev == 0) return 0;
  ZaGeExtents3d box;
  for (int i = 0; i < curve.numControlPoints(); ++i) box.addPoint(curve.controlPointAt(i));
  double size = -2e20;
  if (curve.numControlPoints() > 0) {
    ZaGeVector3d d = box.maxPoint() - box.minPoint();
    size = d.x > d.y + 1e-10 ? d.x : d.y;
    if (d.z > size + 1e-10) size = d.z;
  }
  return size * 1e-5 > dev * 0.007 + 1e-10 ? size * 1e-5 : dev * 0.007;
}

// Boxes that just touch, or miss each other by no more than the tolerance, count as meeting.
bool meets(const ZaGeExtents2d& record, const ZaGeExtents2d& box, double tol) {
  return record.minPoint().x - tol <= box.maxPoint().x && record.minPoint().y - tol <= box.maxPoint().y &&
         box.minPoint().x <= record.maxPoint().x + tol && box.minPoint().y <= record.maxPoint().y + tol;
}

void emitPolyline(ZaGiGeometry& geometry, const PdfDirectWrapper::PolylineRecord& record) {
  geometry.polyline(std::int32_t(record.points.length()), record.points.data(), nullptr, -1);
}

}  // namespace

void PdfiumWrapperImpl::savePolyline(const ZaArray<ZaGePoint2d>& points) const {
  PolylineRecord record;
  for (const ZaGePoint2d& p : points) record.points.append(ZaGePoint3d(p.x, p.y, 0));
  record.extents = boxOf(points);
  polylines.append(record);
}

void PdfiumWrapperImpl::saveSpline(const ZaArray<ZaGePoint2d>& points) const {
  unsigned n = points.length();
  // A chain of cubic Beziers sharing end points has 3m + 1 points, such as 4, 7 or 10. Other
  // counts are dropped without an error.
  if (n < 4 || (n - 1) % 3 != 0) return;
  unsigned m = (n - 1) / 3;
  ZaGePoint3dArray control;
  for (const ZaGePoint2d& p : points) control.append(ZaGePoint3d(p.x, p.y, 0));
  ZaGeKnotVector knots;
  for (int i = 0; i < 4; ++i) knots.append(0);
  // Each inner joint is a triple knot, which makes the curve pass through the shared point. Seven
  // points give m = 2 and the knots 0 0 0 0 1 1 1 2 2 2 2, eleven in all, as degree 3 needs.
  for (unsigned k = 1; k < m; ++k)
    for (int i = 0; i < 3; ++i) knots.append(double(k));
  for (int i = 0; i < 4; ++i) knots.append(double(m));
  knots.setTolerance(0);
  ZaGeDoubleArray weights;
  // Equal weights make the rational curve the same as the plain Bezier chain.
  weights.resize(n, 1.0);
  SplineRecord record;
  record.curve.set(3, knots, control, weights, false);
  // The box of the control points encloses the curve, so filtering by it cannot lose a hit, though
  // it may let a near miss through.
  record.extents = boxOf(points);
  splines.append(record);
}

void PdfiumWrapperImpl::createGeometryCache(int page, const ZaUnderlayLayerArray& layers) const {
  if (!document) return;
  FPDF_PAGE handle = pageHandle(page);
  // Recorded before the handle is tested, so a page that gives no handle leaves an empty cache and
  // is not imported again on the next call for it.
  geometryPage = page;
  polylines.clear();
  splinePolylines.clear();
  splines.clear();
  // Zero means not sampled yet, so the next selection draw samples the new splines.
  lastDeviation = 0;
  // Must precede the import, because addPath leaves out paths reported as not visible.
  setupLayers(layers);
  double scale = getMeasureDictInfo(page);
  if (!handle) return;
  float width = float(FPDF_GetPageWidth(handle)), height = float(FPDF_GetPageHeight(handle));
  ZaGeomCacheObjectGrabber grabber(this, width, -height, scale);
  FPDF_ImportPage(handle, &grabber, 0);
}

// Samples the splines anew for the current view. The result replaces the old list, and the splines
// keep their exact curves for snapping and further sampling.
void PdfDirectWrapper::optimizeSplines(ZaGiViewportDraw* draw) const {
  splinePolylines.clear();
  for (const SplineRecord& spline : splines) {
    double dev = draw->deviation(kZaGiMaxDevForCurve, spline.curve.controlPointAt(0));
    ZaGeInterval range;
    spline.curve.getInterval(range);
    PolylineRecord record;
    spline.curve.appendSamplePoints(range.lowerBound(), range.upperBound(), samplingTolerance(spline.curve, dev),
                                    record.points);
    record.extents = spline.extents;
    splinePolylines.append(record);
  }
}

ZaResult PdfDirectWrapper::getSnapGeometry(ZaDbDatabase* db, int page, ZaGiGeometry* geometry,
                                           const ZaUnderlayLayerArray& layers, const ZaGePoint3d* pickPoint) const {
  if (!hasDocumentPath() || page < 0 || page >= getItemsCount() || !geometry) return eInvalidInput;
  if (page != geometryPage) createGeometryCache(page, layers);
  // With a pick point but no host services this box stays inverted, so no record meets it and the
  // call returns eOk without geometry. Without a pick point the box is not consulted and the whole
  // page is emitted.
  ZaGeExtents2d box = kEmptyBox;
  auto* services = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (services && pickPoint) {
    // Half the side of the search square: an aperture of 10 at scale 2 around (100, 50) covers 80
    // to 120 in x and 30 to 70 in y.
    double r = services->getAPERTURE() * getMeasureDictInfo(page);
    box.set(ZaGePoint2d(pickPoint->x - r, pickPoint->y - r), ZaGePoint2d(pickPoint->x + r, pickPoint->y + r));
  }
  double tol = ZaGeContext::gTol.equalPoint();
  for (const PolylineRecord& record : polylines)
    if (!pickPoint || meets(record.extents, box, tol)) emitPolyline(*geometry, record);
  for (const SplineRecord& record : splines)
    if (!pickPoint || meets(record.extents, box, tol)) geometry->nurbs(record.curve);
  return eOk;
}

ZaResult PdfDirectWrapper::drawGeometryForSelection(int page, ZaGiViewportDraw* draw,
                                                    const ZaDbUnderlayDrawContext& context) const {
  if (!hasDocumentPath() || page < 0 || page >= getItemsCount() || !draw) return eInvalidInput;
  if (page != geometryPage) createGeometryCache(page, context.layers);
  ZaGiGeometry& geometry = draw->geometry();
  if (!splines.isEmpty()) {
    double dev = draw->deviation(kZaGiMaxDevForCurve, splines.first().curve.controlPointAt(0));
    // Samples again only for a finer deviation than the last one. After 0.5, a view with 0.8 keeps
    // the polylines and one with 0.2 replaces them, so zooming out costs no new sampling.
    if ((lastDeviation == 0 || dev < lastDeviation) && cacheUnderlayGeometrySplinesAsPolylines) {
      lastDeviation = dev;
      optimizeSplines(draw);
    }
  }
  ZaGiSubEntityTraits& traits = draw->subEntityTraits();
  // The earlier flag is put back at the end, so later drawing through the same traits is not
  // marked as selection geometry.
  bool wasSelection = traits.selectionGeom();
  traits.setSelectionGeom(true);
  for (const PolylineRecord& record : polylines) emitPolyline(geometry, record);
  for (const PolylineRecord& record : splinePolylines) emitPolyline(geometry, record);
  if (!cacheUnderlayGeometrySplinesAsPolylines)
    for (const SplineRecord& record : splines) geometry.nurbs(record.curve);
  traits.setSelectionGeom(wasSelection);
  return eOk;
}
