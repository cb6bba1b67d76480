// The recorded polyline: filling from another polyline and answering the
// segment queries from the copy.
#include "gi/simplifier/GiRPlPlineProc.h"

#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

// Turns a polyline into one flat record per segment and afterwards works only from those records.
// fill copies the header values and lets segmentRecord build each record from its predecessor, so
// it has to run before the getters. The 2D queries answer in the polyline's own plane, while the
// 3D ones add the stored elevation and turn the result into world space by the stored normal.
ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaGiPolyline, ZaRxObject, L"ZaGiPolyline")

static_assert(sizeof(ZaGiRPlPlineProc::Vertex) == 64, "the record has the size of the stream block");

ZaGiRPlPlineProc::Vertex ZaGiRPlPlineProc::segmentRecord(const ZaGiPolyline& source, std::uint32_t i,
                                                         const Vertex& previous) const {
  // Starting from the previous record means that a segment type outside the four handled below
  // keeps the previous points and bulge and refreshes only its type and widths.
  Vertex v = previous;
  v.segType = source.segType(i);
  if (v.segType == kLine || v.segType == kArc) {
    ZaGeLineSeg2d seg;
    source.getLineSegAt(i, seg);
    v.point = seg.startPoint();
    v.point2 = seg.endPoint();
    v.bulge = v.segType == kArc ? source.getBulgeAt(i) : 0.0;
  } else if (v.segType == kCoincident || v.segType == kPoint) {
    source.getPointAt(i, v.point);
    v.point2 = v.point;
    v.bulge = 0.0;
  }
  source.getWidthsAt(i, v.startWidth, v.endWidth);
  return v;
}

void ZaGiRPlPlineProc::fill(const ZaGiPolyline& source) {
  m_closed = source.isClosed();
  m_normal = source.normal();
  m_thickness = source.thickness();
  m_constantWidth = source.getConstantWidth();
  m_plinegen = source.hasPlinegen();
  m_elevation = source.elevation();
  m_hasWidth = source.hasWidth();
  const std::uint32_t n = source.numVerts();
  m_vertices.setPhysicalLength(m_vertices.size() + n);
  // Four vertices give four segments when closed and three when open. Zero is tested apart because
  // n is unsigned and n - 1 would wrap.
  const std::uint32_t segments = m_closed ? n : (n ? n - 1 : 0);
  Vertex previous;
  for (std::uint32_t i = 0; i < segments; ++i) {
    previous = segmentRecord(source, i, previous);
    m_vertices.append(previous);
  }
  if (m_closed || n == 0) return;
  // An open polyline ends with an extra record from its last vertex back to its first, so the
  // number of records added equals the number of vertices. Type, bulge and widths stay at their
  // defaults.
  Vertex last;
  source.getPointAt(n - 1, last.point);
  source.getPointAt(0, last.point2);
  m_vertices.append(last);
}

bool ZaGiRPlPlineProc::inPlaneZ() const { return m_normal.isEqualTo(ZaGeVector3d::kZAxis); }

void ZaGiRPlPlineProc::getLineSegAt(std::uint32_t index, ZaGeLineSeg2d& line) const {
  const Vertex& v = vertex(index);
  line.set(v.point, v.point2);
}

void ZaGiRPlPlineProc::getLineSegAt(std::uint32_t index, ZaGeLineSeg3d& line) const {
  const Vertex& v = vertex(index);
  ZaGePoint3d a(v.point.x, v.point.y, m_elevation), b(v.point2.x, v.point2.y, m_elevation);
  if (!inPlaneZ()) {
    const ZaGeMatrix3d m = ZaGeMatrix3d::planeToWorld(m_normal);
    a.transformBy(m);
    b.transformBy(m);
  }
  line.set(a, b);
}

void ZaGiRPlPlineProc::getArcSegAt(std::uint32_t index, ZaGeCircArc2d& arc) const {
  const Vertex& v = vertex(index);
  arc.set(v.point, v.point2, v.bulge, false);
}

void ZaGiRPlPlineProc::getArcSegAt(std::uint32_t index, ZaGeCircArc3d& arc) const {
  ZaGeCircArc2d a2;
  getArcSegAt(index, a2);
  ZaGePoint3d center(a2.center().x, a2.center().y, m_elevation);
  // The reference is a direction, so the elevation goes into the centre only.
  ZaGeVector3d ref(a2.refVec().x, a2.refVec().y, 0.0);
  if (!inPlaneZ()) {
    const ZaGeMatrix3d m = ZaGeMatrix3d::planeToWorld(m_normal);
    center.transformBy(m);
    ref.transformBy(m);
  }
  // A clockwise arc is expressed by reversing the normal, which lets the start and end angles be
  // passed on unchanged.
  const ZaGeVector3d normal = a2.isClockWise() ? -m_normal : m_normal;
  arc.set(center, normal, ref, a2.radius(), a2.startAng(), a2.endAng());
}

void ZaGiRPlPlineProc::getWidthsAt(std::uint32_t index, double& startWidth, double& endWidth) const {
  const Vertex& v = vertex(index);
  startWidth = v.startWidth;
  endWidth = v.endWidth;
}
