// Page content from vectorized geometry: paths in device units, curves that
// lie in the page plane as Bezier segments, colours, lineweights and layers
// as optional content.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "runtime/color/ColorMapping.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "pdf/document/EllipseArc2Bezier.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "runtime/gi/GiTextStyle.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "pdf/fonts/PDFType3Optimizer.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/fonts/PdfFontHelpers.h"
#include "pdf/fonts/PdfFontOptimizer.h"
#include "pdf/document/PdfOCManager.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfShadingT4.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/ZaError.h"
#include "runtime/gi/ZaFont.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_geometry_detail {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMmPerInch = 25.4;

/// Packed red | green << 8 | blue << 16; indexed colours from the palette.
std::uint32_t rgbOf(const ZaCmEntityColor& color, const std::uint32_t* palette) {
  if (color.isByColor()) return color.red() | (std::uint32_t(color.green()) << 8) | (std::uint32_t(color.blue()) << 16);
  // A colour that is neither direct nor indexed is treated as index 7; indices outside 1 to 255
  // give 0, which is black.
  const int index = color.isByACI() ? color.colorIndex() : 7;
  if (index < 1 || index > 255) return 0;
  return zacmLookupRGB(index, palette) & 0xFFFFFF;
}

/// Line cap of a plot style's end style: butt 0, square 1, others round.
KV_PDF::PDFLineCap capOf(std::int16_t endStyle) {
  return endStyle == 0 ? KV_PDF::kButtCap : endStyle == 1 ? KV_PDF::kProjectingSquareCap : KV_PDF::kRoundCap;
}

/// Line join of a plot style's join style: miter 0, bevel 1, others round.
KV_PDF::PDFLineJoin joinOf(std::int16_t joinStyle) {
  return joinStyle == 0 ? KV_PDF::kMiterJoin : joinStyle == 1 ? KV_PDF::kBevelJoin : KV_PDF::kRoundJoin;
}

KV_PDF::PDFPoint2d toPdf(const ZaGePoint3d& p) { return KV_PDF::PDFPoint2d{p.x, p.y}; }

// Tests whether a curve can be written directly as Beziers: not extruded, and its normal along
// world Z in either sense. Callers pass anything else to the simplifier.
bool liesFlat(const ZaGeVector3d& normal, const ZaGeVector3d* pExtrusion) {
  return pExtrusion == nullptr && normal.isParallelTo(ZaGeVector3d::kZAxis);
}
/// The part of the line `from + t * along`, t in [lo, hi], inside the
/// rectangle; false when none (Liang-Barsky).
bool clipToRect(const ZaGePoint2d& from, const ZaGeVector2d& along, const ZaGsDCRectDouble& r, double& lo,
                double& hi) {
  // A point is inside edge i when t * p[i] <= q[i]; the edges are left, right, bottom, top. From
  // (0, 5) along (1, 0) in a 10 by 10 rectangle at the origin, the x edges give t from 0 to 10 and
  // the y edges set no limit. min and max accept a rectangle with swapped corners.
  const double p[4] = {-along.x, along.x, -along.y, along.y};
  const double q[4] = {from.x - std::min(r.m_minX, r.m_maxX), std::max(r.m_minX, r.m_maxX) - from.x,
                       from.y - std::min(r.m_minY, r.m_maxY), std::max(r.m_minY, r.m_maxY) - from.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
    } else if (p[i] < 0.0) {
      // Negative p enters across the edge and raises the lower bound; positive p leaves and lowers
      // the upper one.
      lo = std::max(lo, q[i] / p[i]);
    } else {
      hi = std::min(hi, q[i] / p[i]);
    }
  }
  return lo <= hi && std::isfinite(lo) && std::isfinite(hi);
}
}  // namespace pdf_export_geometry_detail

void PDF2dExportGeometry::setTraits(const ZaGiSubEntityTraitsData& traits, const ZaString& layerName,
                                    const ZaPsPlotStyleData* plotStyle, const ZaCmEntityColor* secondaryStyleColor) {
  using namespace pdf_export_geometry_detail;
  if (holder().layersEnabled() && (!m_layerOpen || layerName != m_layer)) switchLayer(layerName);
  const ZaCmEntityColor& color = plotStyle ? plotStyle->m_color : traits.trueColor();
  const std::int16_t index = color.isByACI() ? color.colorIndex() : 0;
  PageTraits next;
  const std::int32_t policy = holder().params().colorPolicy;
  // Palette output needs a plain indexed colour on a page. A plot style or policy 1 or 2 may
  // change the colour itself, so those go out as RGB. next.color therefore holds an index or a
  // packed RGB value, depending on next.indexed.
  next.indexed = index >= 1 && index <= 255 && !plotStyle && holder().currentPage() != nullptr && policy != 1 &&
                 policy != 2;
  next.color = next.indexed ? std::uint32_t(index) : policyColor(rgbOf(color, palette()));
  // Plot styles give millimetres, traits hundredths of a millimetre. A lineweight of 25 is 0.25
  // mm, which at 600 dpi is 0.25 / 25.4 * 600, about 5.9 units. Zero and negative values give
  // width 0, which PDF draws as the thinnest line.
  const double mm = plotStyle ? plotStyle->m_lineweight : int(traits.lineWeight()) / 100.0;
  next.width = mm > 0.0 ? mm / kMmPerInch * m_dpi : 0.0;
  next.cap = plotStyle ? capOf(plotStyle->m_endStyle) : KV_PDF::kRoundCap;
  next.join = plotStyle ? joinOf(plotStyle->m_joinStyle) : KV_PDF::kRoundJoin;
  // This and the next members are refreshed ahead of the early return, because they can change
  // while the page traits stay equal.
  m_lineWidth = next.width;
  m_secondaryFill = (traits.drawFlags() & kSecondaryFillDrawFlag) != 0;
  m_styleColor = plotStyle && rgbOf(plotStyle->m_color, palette()) != rgbOf(traits.trueColor(), palette());
  m_secondaryColor =
      policyColor(rgbOf(secondaryStyleColor ? *secondaryStyleColor : traits.secondaryTrueColor(), palette()));
  // Unchanged traits write nothing, so an open path may go on.
  if (m_traitsWritten && next == m_pageTraits) return;
  m_pageTraits = next;
  m_traitsWritten = true;
  writePageColor();
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.w(next.width);
  cc.J(KV_PDF::PDFLineCap(next.cap));
  cc.j(KV_PDF::PDFLineJoin(next.join));
}

const std::uint32_t* PDF2dExportGeometry::palette() const {
  return zacmIsBackgroundLight(holder().params().backgroundColor) ? zacmZevuPlotPalette() : zacmZevuDarkPalette();
}

// Policy 1 turns everything but white black, policy 2 gives a weighted gray, and other values pass
// through. Pure red under policy 2 is 30 * 255 / 100 = 76, so 0x4C4C4C. The top byte is kept.
std::uint32_t PDF2dExportGeometry::policyColor(std::uint32_t rgb) const {
  const std::int32_t policy = holder().params().colorPolicy;
  const std::uint32_t top = rgb & 0xFF000000u;
  if (policy == 1) return (rgb & 0xFFFFFF) == 0xFFFFFF ? rgb : top;
  if (policy != 2) return rgb;
  const std::uint32_t gray = (30 * (rgb & 0xFF) + 59 * ((rgb >> 8) & 0xFF) + 11 * ((rgb >> 16) & 0xFF)) / 100;
  return top | gray | gray << 8 | gray << 16;
}

void PDF2dExportGeometry::writePageColor() {
  if (m_pageTraits.indexed) return setColorIndex(std::uint8_t(m_pageTraits.color));
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.RG(m_pageTraits.color);
  cc.rg(m_pageTraits.color);
}

// Draws the closed path filled and stroked in the secondary colour, then, if polygons are filled,
// strokes it again in the entity's colour. The path is emitted twice because a painting operator
// consumes it. Colours are set before path(), as PDF allows no colour change between building a
// path and painting it.
void PDF2dExportGeometry::secondaryFill(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  KV_PDF::PDFIContentCommands& cc = commands();
  auto path = [&] {
    cc.m(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[0]), coordMode());
    for (std::int32_t i = 1; i < numPoints; ++i)
      cc.l(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[i]), coordMode());
  };
  cc.RG(m_secondaryColor);
  cc.rg(m_secondaryColor);
  path();
  cc.b();
  // The entity's own colour outlines the fill and stays in force.
  writePageColor();
  if (!fillsPolygons()) return;
  path();
  cc.s();
}

// Paints over whatever is already on the page, so it must come before the drawing. White needs no
// rectangle, and under policy 1 another colour would turn the page black.
void PDF2dExportGeometry::beginOutput(std::uint32_t background, double width, double height) {
  if ((background & 0xFFFFFF) == 0xFFFFFF || holder().params().colorPolicy == 1) return;
  if (!(width > 0) || !(height > 0) || holder().currentPage() == nullptr) return;
  const std::uint32_t color = policyColor(background);
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.q();
  cc.rg(color);
  cc.re(0, 0, width, height);
  cc.f();
  cc.Q();
}

void PDF2dExportGeometry::endPage() {
  // GraphStateChanged and closeLayer are skipped when no stream is set, while the fields are reset
  // regardless, so the next page starts fresh.
  if (holder().contentCommands() != nullptr) GraphStateChanged();
  // The view's graphics state ends with it.
  m_traitsWritten = false;
  if (holder().contentCommands() != nullptr) closeLayer();
  m_layerOpen = false;
  m_layerStack.clear();
  m_layer = ZaString();
  dc_transparency(1.0, 255, kBlendReset);
}

bool PDF2dExportGeometry::fillsPolygons() const { return drawContext() != nullptr && fillMode(); }

void PDF2dExportGeometry::polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  if (numPoints <= 0 || vertexList == nullptr) return;
  boundText(numPoints, vertexList);
  if (optimizing()) return optimizedPolyline(numPoints, vertexList);
  KV_PDF::PDFIContentCommands& cc = commands();
  if (numPoints == 1) {
    KV_PDF::PDFIContentCommands::drawPoint(&cc, pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[0]),
                                           coordMode());
  } else {
    cc.m(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[0]), coordMode());
    for (std::int32_t i = 1; i < numPoints; ++i)
      cc.l(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[i]), coordMode());
  }
  cc.S();
}

// Draws only the part inside the view rectangle, and nothing without one. t counts in steps from
// base to through: base (5, 5), through (6, 5) and a view of 0 to 10 give t from -5 to 5 for a
// line and 0 to 5 for a ray.
void PDF2dExportGeometry::infiniteLine(const ZaGePoint3d& base, const ZaGePoint3d& through, bool isRay) {
  const ZaGePoint3d a = m_worldToDevice * base, b = m_worldToDevice * through;
  const ZaGePoint2d from(a.x, a.y);
  const ZaGeVector2d along(b.x - a.x, b.y - a.y);
  if (!m_hasViewRect || along.length() < 1e-12 || !std::isfinite(along.x + along.y + from.x + from.y)) return;
  double lo = isRay ? 0.0 : -HUGE_VAL, hi = HUGE_VAL;
  if (!pdf_export_geometry_detail::clipToRect(from, along, m_viewRect, lo, hi)) return;
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.m(KV_PDF::PDFPoint2d{from.x + along.x * lo, from.y + along.y * lo}, coordMode());
  cc.l(KV_PDF::PDFPoint2d{from.x + along.x * hi, from.y + along.y * hi}, coordMode());
  cc.S();
}

void PDF2dExportGeometry::xlineProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) { infiniteLine(p1, p2, false); }

void PDF2dExportGeometry::rayProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2) { infiniteLine(p1, p2, true); }

void PDF2dExportGeometry::polygonOut(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d*) {
  if (numPoints <= 2) return polylineOut(numPoints, vertexList);
  boundText(numPoints, vertexList);
  if (m_secondaryFill) return secondaryFill(numPoints, vertexList);
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.m(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[0]), coordMode());
  for (std::int32_t i = 1; i < numPoints; ++i)
    cc.l(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[i]), coordMode());
  cc.h();
  if (fillsPolygons()) {
    cc.f();
  } else {
    cc.S();
  }
}

// Writes one elliptical arc as Beziers; false means nothing was written, so the caller can fall
// back to the simplifier. major and minor are vectors with the radii as lengths, and start and end
// are angles measured from major towards minor.
bool PDF2dExportGeometry::flatArc(const ZaGePoint3d& center, const ZaGeVector3d& major, const ZaGeVector3d& minor,
                                  double start, double end, ZaGiArcType arcType) {
  const ZaGeVector3d u = m_worldToDevice * major;
  const ZaGeVector3d v = m_worldToDevice * minor;
  const double ru = std::hypot(u.x, u.y);
  const double rv = std::hypot(v.x, v.y);
  if (!(ru > 1e-9) || !(rv > 1e-9) || !std::isfinite(start) || !std::isfinite(end)) return false;
  const KV_PDF::PDFPoint2d c = pdf_export_geometry_detail::toPdf(m_worldToDevice * center);
  const ZaGeEllipArc2d arc =
      KV_PDF::AUX::pdfEllipArc(c, {u.x / ru, u.y / ru}, {v.x / rv, v.y / rv}, ru, rv, start, end);
  // A sweep of a full turn, give or take rounding, is a whole ellipse whatever arcType says.
  const bool closed = std::fabs(end - start) >= pdf_export_geometry_detail::kTwoPi - 1e-12;
  // Open sectors and chords stay out, as they need the closing edges drawn below.
  if ((closed || arcType == kZaGiArcSimple) && optimizing() && smallArc(arc, closed)) return true;
  KV_PDF::PDFIContentCommands& cc = commands();
  KV_PDF::PDFIContentCommands::drawEllipse(&cc, arc, false, 0.5, coordMode());
  // A sector goes to the centre and h returns to the start; a chord gets its straight edge from h
  // alone.
  if (arcType == kZaGiArcSector && !closed) cc.l(c, coordMode());
  // An open simple arc is stroked without closing, even when polygons are filled.
  if (arcType == kZaGiArcSimple && !closed) return cc.S(), true;
  cc.h();
  if (fillsPolygons()) {
    cc.f();
  } else {
    cc.S();
  }
  return true;
}

void PDF2dExportGeometry::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                     const ZaGeVector3d* pExtrusion) {
  // Around a downward normal the circle runs the other way, so the minor axis flips: radius 2
  // gives axes (2, 0, 0) and (0, -2, 0).
  const double side = normal.z < 0 ? -radius : radius;
  if (pdf_export_geometry_detail::liesFlat(normal, pExtrusion) &&
      flatArc(center, ZaGeVector3d(radius, 0, 0), ZaGeVector3d(0, side, 0), 0.0, pdf_export_geometry_detail::kTwoPi,
              kZaGiArcChord)) {
    return;
  }
  ZaGiGeometrySimplifier::circleProc(center, radius, normal, pExtrusion);
}

void PDF2dExportGeometry::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                          const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType,
                                          const ZaGeVector3d* pExtrusion) {
  if (pdf_export_geometry_detail::liesFlat(normal, pExtrusion) && !startVector.isZeroLength()) {
    const ZaGeVector3d major = startVector.normal() * radius;
    // Normal cross start points where a positive sweep goes: normal +Z and start +X give +Y.
    const ZaGeVector3d minor = normal.normal().crossProduct(startVector).normal() * radius;
    // A negative sweep is covered from its far end, so start stays at or below end: -90 degrees
    // becomes -90 to 0.
    const double start = sweepAngle < 0 ? sweepAngle : 0.0;
    const double end = sweepAngle < 0 ? 0.0 : sweepAngle;
    if (flatArc(center, major, minor, start, end, arcType)) return;
  }
  ZaGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
}

void PDF2dExportGeometry::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                       ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  // flatArc takes no end points, so an arc with overrides goes to the simplifier, which receives
  // them.
  if (endPointOverrides == nullptr && pdf_export_geometry_detail::liesFlat(ellipArc.normal(), pExtrusion) &&
      flatArc(ellipArc.center(), ellipArc.majorAxis() * ellipArc.majorRadius(),
              ellipArc.minorAxis() * ellipArc.minorRadius(), ellipArc.startAng(), ellipArc.endAng(), arcType)) {
    return;
  }
  ZaGiGeometrySimplifier::ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion);
}

// Adds one closed loop to the current path and leaves painting to the caller. Indices are checked
// before the first write, so a bad loop adds nothing. count must be at least 1, because indices[0]
// starts the path.
bool PDF2dExportGeometry::shellLoop(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                    const std::int32_t* indices, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (indices[i] < 0 || indices[i] >= numVertices) return false;
  }
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.m(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[indices[0]]), coordMode());
  for (std::int32_t i = 1; i < count; ++i)
    cc.l(pdf_export_geometry_detail::toPdf(m_worldToDevice * vertexList[indices[i]]), coordMode());
  cc.h();
  return true;
}

// Draws an all-triangle shell as one shading with a colour at each corner. The whole list is
// checked and collected before anything is created, so false leaves the page unchanged and
// shellProc draws the shell in one colour instead. colors is indexed by vertex.
bool PDF2dExportGeometry::shadedTriangles(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                          std::int32_t faceListSize, const std::int32_t* faceList,
                                          const ZaCmEntityColor* colors) {
  using pdf_export_geometry_detail::rgbOf;
  if (faceListSize % 4 != 0 || holder().currentPage() == nullptr) return false;
  std::vector<ZaGePoint3d> corners;
  std::vector<std::uint32_t> rgbs;
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (std::int32_t at = 0; at < faceListSize; at += 4) {
    if (faceList[at] != 3) return false;
    for (std::int32_t i = 1; i <= 3; ++i) {
      const std::int32_t v = faceList[at + i];
      if (v < 0 || v >= numVertices) return false;
      const ZaGePoint3d p = m_worldToDevice * vertexList[v];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
      corners.push_back(p);
      rgbs.push_back(policyColor(rgbOf(colors[v], palette())));
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  }
  if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x1 - x0 + y1 - y0)) return false;
  KV_PDF::PDFDocument& doc = holder().document();
  auto shading = KV_PDF::PDFShadingT4::createObject(doc, true);
  shading->preFill();
  // Scales a coordinate to 0..255 within the box: 15 between 10 and 20 is 0.5 * 255, truncated to
  // 127. The box check above keeps the divisor from being zero.
  auto byte = [](double v, double lo, double hi) { return std::uint32_t(std::clamp((v - lo) / (hi - lo), 0.0, 1.0) * 255); };
  for (std::size_t t = 0; t < corners.size(); t += 3) {
    std::uint32_t xs[3], ys[3];
    std::uint8_t c[9];
    for (std::size_t i = 0; i < 3; ++i) {
      xs[i] = byte(corners[t + i].x, x0, x1), ys[i] = byte(corners[t + i].y, y0, y1);
      for (std::size_t k = 0; k < 3; ++k) c[i * 3 + k] = std::uint8_t(rgbs[t + i] >> (8 * k));
    }
    shading->addTriangle(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
  }
  // The box passed here must be the one the coordinates were scaled by, as the stored values are
  // relative to it.
  shading->postFill(x0, x1, y0, y1);
  commands().sh(holder().currentPage()->getResources()->getShading()->AddUniqueProperty("Sh", shading));
  return true;
}

// The face list holds a vertex count followed by its indices, a negative count marking a hole in
// the face before it. {4,0,1,2,3,-3,4,5,6} is a four-cornered face with a triangular hole, written
// as two loops in one path and painted once.
void PDF2dExportGeometry::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                    const std::int32_t* faceList, const ZaGiEdgeData*, const ZaGiFaceData*,
                                    const ZaGiVertexData* pVertexData) {
  if (numVertices <= 0 || vertexList == nullptr || faceListSize <= 0 || faceList == nullptr) return;
  boundText(numVertices, vertexList);  // filled glyph outlines arrive as shells
  bool drawEdges = false;
  const bool fill = drawContext() != nullptr && shmFillMode(drawEdges);
  if (fill && !m_styleColor && pVertexData != nullptr && pVertexData->trueColors() != nullptr &&
      shadedTriangles(numVertices, vertexList, faceListSize, faceList, pVertexData->trueColors())) {
    return;
  }
  KV_PDF::PDFIContentCommands& cc = commands();
  bool open = false;
  // Even-odd filling leaves the hole loops unpainted whatever their direction. open keeps an empty
  // path from being painted.
  auto finish = [&] {
    if (!open) return;
    if (fill)
      cc.f_odd();
    else
      cc.S();
    open = false;
  };
  for (std::int32_t at = 0; at < faceListSize;) {
    const std::int32_t n = faceList[at];
    // Widened to 64 bits first, since negating the smallest 32-bit value would overflow.
    const std::int64_t count = n < 0 ? -std::int64_t(n) : n;
    if (count == 0 || count > faceListSize - at - 1) break;  // a truncated face list ends the shell
    // A positive count starts a new face, so the previous face with its holes is painted now.
    if (n > 0) finish();
    // A loop that is too short or has a bad index is skipped, yet at still moves past it to the
    // next count.
    if (count >= 2 && shellLoop(numVertices, vertexList, faceList + at + 1, std::int32_t(count))) open = true;
    at += std::int32_t(count) + 1;
  }
  finish();
}

void PDF2dExportGeometry::boundText(std::int32_t numPoints, const ZaGePoint3d* vertexList) {
  for (std::int32_t i = 0; m_boundingText && i < numPoints; ++i) m_annotationBox.addPoint(m_worldToDevice * vertexList[i]);
}

// Hands over the collected text and box and resets both, so a second call in a row returns empty
// text. A non-empty text loses its first character.
ZaString PDF2dExportGeometry::takeAnnotationText(ZaGeExtents3d& box) {
  ZaString text = m_annotationText;
  box = m_annotationBox;
  m_annotationText = ZaString();
  m_annotationBox = ZaGeExtents3d();
  return text.isEmpty() ? text : text.mid(1);
}

}  // namespace KV_PDF_2D_EXPORT
