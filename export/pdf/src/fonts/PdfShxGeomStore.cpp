/*
 * Records the geometry of one shape-font character and writes it out as a Type 3 glyph procedure.
 * The drawing callbacks drop z and collect polylines, arcs and loops in unscaled font units;
 * measuring and writing read those lists later and apply m_scale. All drawing, and the scale and
 * advance, must therefore be in place before fillContent runs. Strokes and arcs share one path
 * builder that links touching pieces, while shell loops are filled separately afterwards.
 */
#include "fonts/PdfShxGeomStore.h"

#include <algorithm>
#include <cmath>

#include "pdf/document/EllipseArc2Bezier.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/fonts/PdfFont.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_shx_store_detail {
constexpr double kTwoPi = 6.283185307179586;

KV_PDF::PDFPoint2d scaled(const KV_PDF::PDFPoint2d& p, double s) { return {p.x * s, p.y * s}; }

// A uniform scale leaves axis directions and angles alone, so just the center and the radii are
// multiplied.
ZaGeEllipArc2d scaledArc(const ZaGeEllipArc2d& a, double s) {
  const ZaGePoint2d c = a.center();
  return ZaGeEllipArc2d(ZaGePoint2d(c.x * s, c.y * s), a.majorAxis(), a.minorAxis(), a.majorRadius() * s,
                        a.minorRadius() * s, a.startAng(), a.endAng());
}

KV_PDF::PDFPoint2d toPdf(const ZaGePoint2d& p) { return {p.x, p.y}; }
}  // namespace pdf_shx_store_detail

void PDFBBoxStore::extend(double x, double y) {
  // The first point sets both corners, so the zeros of an empty box never pull it towards the
  // origin: a first point (5, 7) gives 5..5 and 7..7.
  if (!valid) {
    valid = true;
    minX = maxX = x;
    minY = maxY = y;
    return;
  }
  minX = std::min(minX, x), minY = std::min(minY, y);
  maxX = std::max(maxX, x), maxY = std::max(maxY, y);
}

void PDFShxGeomStore::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d*,
                                   const ZaGeVector3d*, std::int64_t) {
  // Empty input adds no line, so each stored polyline has a first and a last point, which
  // strokePath relies on.
  if (numPoints <= 0 || vertexList == nullptr) return;
  std::vector<KV_PDF::PDFPoint2d>& line = m_polylines.emplace_back();
  for (std::int32_t i = 0; i < numPoints; ++i) line.push_back({vertexList[i].x, vertexList[i].y});
}

void PDFShxGeomStore::arc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                          const ZaGeVector3d& refVec, double start, double end) {
  // The negated test also rejects a NaN radius; zero-length vectors have no direction to
  // normalize.
  if (!(radius > 0) || refVec.isZeroLength() || normal.isZeroLength()) return;
  const ZaGeVector3d major = refVec.normal();
  // The minor axis carries the turning sense. With major (1,0,0), a normal of (0,0,1) gives (0,1),
  // but (0,0,-1) gives (0,-1), so the arc runs clockwise on the page.
  const ZaGeVector3d minor = normal.normal().crossProduct(major).normal();
  // Ordering the angles turns a sweep of -90 degrees into the range -90..0: the same points,
  // passed in the opposite direction.
  m_arcs.push_back(KV_PDF::AUX::pdfEllipArc({center.x, center.y}, {major.x, major.y}, {minor.x, minor.y}, radius,
                                            radius, std::min(start, end), std::max(start, end)));
}

void PDFShxGeomStore::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                 const ZaGeVector3d*) {
  arc(center, radius, normal, normal.perpVector(), 0.0, pdf_shx_store_detail::kTwoPi);
}

void PDFShxGeomStore::circularArcProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                      const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType,
                                      const ZaGeVector3d*) {
  // The start vector serves as angle 0, so the sweep is also the end angle.
  arc(center, radius, normal, startVector, 0.0, sweepAngle);
}

void PDFShxGeomStore::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                      ZaGiArcType, const ZaGeVector3d*) {
  const ZaGeCircArc3d a(start, point, end);
  arc(a.center(), a.radius(), a.normal(), a.refVec(), a.startAng(), a.endAng());
}

void PDFShxGeomStore::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                const std::int32_t* faceList, const ZaGiEdgeData*, const ZaGiFaceData*,
                                const ZaGiVertexData*) {
  if (numVertices <= 0 || faceListSize <= 0 || vertexList == nullptr || faceList == nullptr) return;
  // A shell replaces the loops of the one before it, while polylines and arcs keep accumulating.
  m_loops.clear();
  m_holes.clear();
  // The list holds a count followed by that many indices, and a negative count marks a hole.
  // {4,0,1,2,3,-3,4,5,6} gives a loop of vertices 0..3, then at = 5 and a hole of vertices 4..6.
  for (std::int32_t at = 0; at < faceListSize;) {
    const std::int32_t n = faceList[at];
    // Widening comes before the negation because the smallest 32-bit value has no positive 32-bit
    // counterpart.
    const std::int64_t count = n < 0 ? -std::int64_t(n) : n;
    if (count == 0 || count > faceListSize - at - 1) break;  // a malformed list ends the shell
    std::vector<KV_PDF::PDFPoint2d> loop;
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int32_t index = faceList[at + 1 + i];
      if (index < 0 || index >= numVertices) throw ZaError_InvalidIndex();
      loop.push_back({vertexList[index].x, vertexList[index].y});
    }
    (n < 0 ? m_holes : m_loops).push_back(std::move(loop));
    at += std::int32_t(count) + 1;
  }
}

void PDFShxGeomStore::CalculateBBox(PDFBBoxStore& box) const {
  for (const auto& line : m_polylines) {
    for (const KV_PDF::PDFPoint2d& p : line) box.extend(p.x, p.y);
  }
  for (const ZaGeEllipArc2d& a : m_arcs) {
    // The second argument follows the radius, so large and small arcs are sampled in proportion.
    for (const KV_PDF::PDFPoint2d& p : KV_PDF::AUX::arcSamplePoints(a, a.majorRadius() * 1e-3)) box.extend(p.x, p.y);
  }
}

PDFBBoxStore PDFShxGeomStore::getBBox() const {
  PDFBBoxStore box;
  CalculateBBox(box);
  // Scaling the corners directly assumes a scale that is not negative; otherwise minimum and
  // maximum would trade places.
  if (box.valid) box.minX *= m_scale, box.minY *= m_scale, box.maxX *= m_scale, box.maxY *= m_scale;
  return box;
}

void PDFShxGeomStore::strokePath() {
  KV_PDF::PDFIContentCommands& cc = *m_content;
  bool open = false;
  KV_PDF::PDFPoint2d current, subpathStart;
  // Ends the current subpath and strokes it. One that returns to its start is closed first, so it
  // gets a join there instead of two caps. A one-point polyline also takes this way, and PDF
  // paints it as a dot because of the round caps.
  auto closeOpen = [&] {
    if (current.isEqualTo(subpathStart)) cc.h();
    cc.S();
  };
  for (const auto& line : m_polylines) {
    const bool joins = open && line[0].isEqualTo(current);
    if (open && !joins) closeOpen();
    if (!joins) {
      cc.m(pdf_shx_store_detail::scaled(line[0], m_scale), KV_PDF::kRealCoords);
      subpathStart = line[0];
    }
    // A joined line writes its shared first point again; for a new subpath the move has already
    // placed it.
    for (std::size_t i = joins ? 0 : 1; i < line.size(); ++i)
      cc.l(pdf_shx_store_detail::scaled(line[i], m_scale), KV_PDF::kRealCoords);
    current = line.back();
    open = true;
  }
  // Arcs come after all polylines and may continue the subpath the last polyline left open.
  for (const ZaGeEllipArc2d& a : m_arcs) {
    const KV_PDF::PDFPoint2d a0 = pdf_shx_store_detail::toPdf(a.startPoint());
    const KV_PDF::PDFPoint2d a1 = pdf_shx_store_detail::toPdf(a.endPoint());
    const bool joins = open && a0.isEqualTo(current);
    if (open && !joins) closeOpen();
    KV_PDF::PDFIContentCommands::drawEllipse(&cc, pdf_shx_store_detail::scaledArc(a, m_scale), joins, 0.0,
                                             KV_PDF::kRealCoords);
    if (!joins) subpathStart = a0;
    current = a1;
    open = true;
  }
  if (open) closeOpen();
}

void PDFShxGeomStore::fillPath() {
  KV_PDF::PDFIContentCommands& cc = *m_content;
  bool any = false;
  // Holes and outlines go into one path, and the even-odd rule leaves the holes blank: a point
  // inside both loops is enclosed twice. The order of the two lists therefore does not matter.
  for (const auto* loops : {&m_holes, &m_loops}) {
    for (const auto& loop : *loops) {
      // A first point exists because shellProc stores no loop with a zero count.
      cc.m(pdf_shx_store_detail::scaled(loop[0], m_scale), KV_PDF::kRealCoords);
      for (std::size_t i = 1; i < loop.size(); ++i)
        cc.l(pdf_shx_store_detail::scaled(loop[i], m_scale), KV_PDF::kRealCoords);
      any = true;
    }
  }
  if (any) cc.f_odd();
}

void PDFShxGeomStore::fillContent(double lineWeight) {
  // A store built with null pointers can measure but not write.
  if (m_glyph == nullptr || m_content == nullptr) throw ZaError(eNullPtr);
  // PDF requires the advance operator to come first in a glyph procedure.
  m_glyph->d0(m_scale * m_advanceX, m_scale * m_advanceY);
  m_content->w(lineWeight);
  m_content->j(KV_PDF::kRoundJoin);
  m_content->J(KV_PDF::kRoundCap);
  strokePath();
  fillPath();
}

}  // namespace KV_PDF_2D_EXPORT
