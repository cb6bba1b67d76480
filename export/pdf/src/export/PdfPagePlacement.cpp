#include "export/PdfPagePlacement.h"

#include <algorithm>
#include <cmath>

#include "database/layout/ZaDbLayout.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "database/layout/ZaGsLayoutHelper.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_placement_detail {

constexpr double kMmPerInch = 25.4;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kZoomMarginMm = 2.0;

/// A window of the drawing in drawing units.
struct Window {
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};

/// The axes the plot view looks along: x across the view, y up, z from the
/// target towards the eye. A plan view has the world's axes, so its windows
/// are world coordinates.
struct EyeFrame {
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis, z = ZaGeVector3d::kZAxis;
  ZaGePoint2d onPlane(const ZaGePoint3d& p) const {
    const ZaGeVector3d v = p.asVector();
    return ZaGePoint2d(v.dotProduct(x), v.dotProduct(y));
  }
  ZaGePoint3d fromPlane(double px, double py, double depth) const {
    return ZaGePoint3d::kOrigin + x * px + y * py + z * depth;
  }
};

bool isPlan(const EyeFrame& f) { return f.z.isCodirectionalTo(ZaGeVector3d::kZAxis) && f.y.isCodirectionalTo(ZaGeVector3d::kYAxis); }

ZaGeMatrix3d worldToEye(const EyeFrame& f) {
  ZaGeMatrix3d m;
  m.setCoordSystem(ZaGePoint3d::kOrigin, f.x, f.y, f.z);
  return m.invert();
}

EyeFrame eyeFrame(const ZaGsView& view) {
  EyeFrame f;
  ZaGeVector3d dir = view.position() - view.target(), up = view.upVector();
  if (dir.isZeroLength() || !std::isfinite(dir.x + dir.y + dir.z)) return f;
  dir = dir.normal();
  up = up - dir * up.dotProduct(dir);
  if (up.isZeroLength() || !std::isfinite(up.x + up.y + up.z)) return f;
  f.z = dir;
  f.y = up.normal();
  f.x = f.y.crossProduct(f.z);
  return f;
}

ZaSmartPtr<ZaGsView> plotView(ZaGsDevice& device) {
  if (auto paper = ZaGsPaperLayoutHelper::cast(&device)) return paper->overallView();
  if (auto helper = ZaGsLayoutHelper::cast(&device)) return helper->activeView();
  return device.numViews() > 0 ? ZaSmartPtr<ZaGsView>(device.viewAt(0)) : ZaSmartPtr<ZaGsView>();
}

/// The extents as the view sees them: the box around the eye-plane images
/// of their eight corners.
bool fromExtents(const ZaGeExtents3d* extents, const EyeFrame& f, Window& w) {
  if (extents == nullptr || !extents->isValidExtents()) return false;
  const ZaGePoint3d& lo = extents->minPoint();
  const ZaGePoint3d& hi = extents->maxPoint();
  w = Window{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (int corner = 0; corner < 8; ++corner) {
    const ZaGePoint2d p = f.onPlane(
        ZaGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z));
    w = Window{std::min(w.minX, p.x), std::min(w.minY, p.y), std::max(w.maxX, p.x), std::max(w.maxY, p.y)};
  }
  return true;
}

/// The view's own field, for a space whose drawables have no extents (only
/// infinite lines, or nothing): they are drawn across what the view shows.
bool fromView(const ZaGsView& view, const EyeFrame& f, Window& w) {
  const ZaGePoint2d t = f.onPlane(view.target());
  const double halfW = view.fieldWidth() / 2, halfH = view.fieldHeight() / 2;
  if (!(halfW > 0.0 && halfH > 0.0) || !std::isfinite(halfW + halfH + t.x + t.y)) return false;
  w = Window{t.x - halfW, t.y - halfH, t.x + halfW, t.y + halfH};
  return true;
}

/// The drawn extents seen from the view: measured along it when the view
/// looks another way than down the z axis and the caller can measure so.
bool fromExtentsOrView(const PdfPlacementInput& in, const ZaGsView& view, Window& w) {
  const EyeFrame f = eyeFrame(view);
  if (!isPlan(f) && in.measureAlong && in.extents && in.extents->isValidExtents()) {
    const ZaGeExtents3d seen = in.measureAlong(worldToEye(f));
    if (fromExtents(&seen, EyeFrame(), w)) return true;
  }
  return fromExtents(in.extents, f, w) || fromView(view, f, w);
}

/// Millimetres of paper per drawing unit at the page setup's scale.
double paperMmPerUnit(const ZaDbLayout& layout) {
  double scale = 1.0;
  if (layout.useStandardScale()) {
    layout.getStdScale(scale);
  } else {
    double numerator = 1.0, denominator = 1.0;
    layout.getCustomPrintScale(numerator, denominator);
    scale = denominator != 0.0 ? numerator / denominator : 0.0;
  }
  scale = std::fabs(scale);
  if (!(scale > 1e-10) || !std::isfinite(scale)) scale = 1.0;
  return layout.plotPaperUnits() == ZaDbPlotSettings::kInches ? scale * kMmPerInch : scale;
}

bool fits(const ZaDbLayout* layout, bool zoom) {
  return zoom || layout == nullptr ||
         (layout->useStandardScale() && layout->stdScaleType() == ZaDbPlotSettings::kScaleToFit);
}

/// The sheet's printable area as paper-space coordinates: it starts at the
/// paper image origin, and a unit of paper space is a paper unit. The page
/// of a quarter-turned sheet is already turned, so the sheet lies upright.
Window sheetWindow(const ZaDbLayout& layout, const ZaGsDCRectDouble& printable, double devicePerUnit) {
  const double unitsPerMm = layout.plotPaperUnits() == ZaDbPlotSettings::kInches ? 1.0 / kMmPerInch : 1.0;
  const ZaGePoint2d origin = layout.getPaperImageOrigin();
  const double x = -origin.x * unitsPerMm, y = -origin.y * unitsPerMm;
  double w = (printable.m_maxX - printable.m_minX) / devicePerUnit;
  double h = (printable.m_maxY - printable.m_minY) / devicePerUnit;
  return Window{x, y, x + w, y + h};
}

/// The area the plot type names; false when it is empty.
bool plotArea(const ZaDbLayout* layout, const PdfPlacementInput& in, const ZaGsView& view, Window& w) {
  const int type = layout ? int(layout->plotType()) : int(ZaDbPlotSettings::kExtents);
  if (in.zoomToExtents || layout == nullptr) return fromExtentsOrView(in, view, w);
  if (type == ZaDbPlotSettings::kWindow) {
    layout->getPlotWindowArea(w.minX, w.minY, w.maxX, w.maxY);
  } else if (type == ZaDbPlotSettings::kLimits) {
    w = Window{layout->getLIMMIN().x, layout->getLIMMIN().y, layout->getLIMMAX().x, layout->getLIMMAX().y};
  } else {
    return fromExtentsOrView(in, view, w);
  }
  if (w.minX > w.maxX) std::swap(w.minX, w.maxX);
  if (w.minY > w.maxY) std::swap(w.minY, w.maxY);
  return w.width() > 0.0 && w.height() > 0.0 && std::isfinite(w.width() + w.height());
}

ZaGsDCRectDouble printableOf(const PdfPageParams& p) {
  return ZaGsDCRectDouble{p.leftMargin, p.bottomMargin, p.paperWidth - p.rightMargin, p.paperHeight - p.topMargin};
}

/// Where the plot of `size` goes in the printable area: centred, or at the
/// plot origin from the printable corner (the upper right one when the plot
/// is turned half a turn or more).
ZaGsDCRectDouble placed(const ZaDbLayout* layout, const ZaGsDCRectDouble& p, double w, double h, bool centred,
                        double devicePerMm) {
  if (centred) {
    const double x = (p.m_minX + p.m_maxX - w) / 2, y = (p.m_minY + p.m_maxY - h) / 2;
    return ZaGsDCRectDouble{x, y, x + w, y + h};
  }
  double ox = 0.0, oy = 0.0;
  layout->getPlotOrigin(ox, oy);
  const int rotation = int(layout->plotRotation()) & 3;
  if (rotation & 1) std::swap(ox, oy);
  ox *= devicePerMm, oy *= devicePerMm;
  if (rotation >= 2) return ZaGsDCRectDouble{p.m_maxX - ox - w, p.m_maxY - oy - h, p.m_maxX - ox, p.m_maxY - oy};
  return ZaGsDCRectDouble{p.m_minX + ox, p.m_minY + oy, p.m_minX + ox + w, p.m_minY + oy + h};
}

/// The margin of a plot zoomed to its extents, in device units: 2 mm, more
/// than half the heaviest standard lineweight (2.11 mm), or a tenth of the
/// printable area's shorter side when that is less.
double zoomMargin(const ZaGsDCRectDouble& printable, double devicePerMm) {
  const double shorter = std::min(printable.m_maxX - printable.m_minX, printable.m_maxY - printable.m_minY);
  return std::min(kZoomMarginMm * devicePerMm, shorter / 10);
}

}  // namespace pdf_placement_detail

bool pdfPlaceLayout(ZaGsDevice& layoutDevice, const ZaDbLayout* layout, const PdfPlacementInput& in,
                    ZaGsDCRectDouble& printable) {
  using namespace pdf_placement_detail;
  printable = printableOf(in.page);
  ZaSmartPtr<ZaGsView> view = plotView(layoutDevice);
  if (view.isNull()) return false;
  const double devicePerMm = in.dotsPerInch / kMmPerInch;
  const bool fit = fits(layout, in.zoomToExtents);
  const bool sheet = !fit && layout && layout->plotType() == ZaDbPlotSettings::kLayout;
  double devicePerUnit = fit ? 0.0 : paperMmPerUnit(*layout) * devicePerMm;
  Window w;
  if (sheet) w = sheetWindow(*layout, printable, devicePerUnit);
  else if (!plotArea(layout, in, *view, w)) return false;
  // A quarter turn only turns the page (its sizes and margins come turned);
  // 180 and 270 degrees also plot upside down. Zooming to extents ignores it.
  const int rotation = layout && !in.zoomToExtents ? int(layout->plotRotation()) & 3 : 0;
  const int turns = rotation >= 2 ? 2 : 0;
  double fieldW = std::max(w.width(), 1e-9);
  double fieldH = std::max(w.height(), 1e-9);
  // Zoomed to its extents, the plot's field takes a margin around them, so
  // that lines on the extents are drawn whole, not cut along their middle
  // by the view's clip.
  const double margin = fit && in.zoomToExtents ? zoomMargin(printable, devicePerMm) : 0.0;
  if (fit) {
    devicePerUnit = std::min((printable.m_maxX - printable.m_minX - 2 * margin) / fieldW,
                             (printable.m_maxY - printable.m_minY - 2 * margin) / fieldH);
  }
  if (!(devicePerUnit > 0.0) || !std::isfinite(devicePerUnit)) return false;
  fieldW += 2 * margin / devicePerUnit;
  fieldH += 2 * margin / devicePerUnit;
  const bool centred = !sheet && (fit || layout->plotCentered());
  const ZaGsDCRectDouble at = placed(layout, printable, fieldW * devicePerUnit, fieldH * devicePerUnit, centred,
                                     devicePerMm);
  // Whole device units: the field grows by under a unit so the scale stays exact.
  const ZaGsDCRect rect{std::int64_t(std::floor(at.m_minX)), std::int64_t(std::floor(at.m_minY)),
                        std::int64_t(std::ceil(at.m_maxX)), std::int64_t(std::ceil(at.m_maxY))};
  const ZaGePoint2d middle((at.m_minX + at.m_maxX) / 2 - (rect.m_minX + rect.m_maxX) / 2.0,
                           (at.m_minY + at.m_maxY) / 2 - (rect.m_minY + rect.m_maxY) / 2.0);
  // The view keeps the direction it looks along; a sheet is seen in plan.
  const EyeFrame f = sheet ? EyeFrame() : eyeFrame(*view);
  ZaGeVector3d up = f.y;
  up.rotateBy(-turns * kQuarterTurn, f.z);
  const ZaGeVector3d across = up.crossProduct(f.z);
  const double depth = sheet ? 0.0 : view->target().asVector().dotProduct(f.z);
  const ZaGePoint3d target = f.fromPlane((w.minX + w.maxX) / 2, (w.minY + w.maxY) / 2, depth) -
                             (across * middle.x + up * middle.y) / devicePerUnit;
  view->setView(target + f.z, target, up, double(rect.m_maxX - rect.m_minX) / devicePerUnit,
                double(rect.m_maxY - rect.m_minY) / devicePerUnit);
  if (!ZaGsPaperLayoutHelper::cast(&layoutDevice)) view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(1.0, 1.0));
  layoutDevice.onSize(rect);
  return true;
}

}  // namespace KV_PDF_2D_EXPORT
