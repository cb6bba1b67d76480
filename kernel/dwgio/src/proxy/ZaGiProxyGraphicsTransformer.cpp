// Proxy graphics recorders that move geometry through a matrix before the
// record is written.
#include "dwgio/proxy/ZaGiProxyGraphicsTransformer.h"

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"

// Applies a matrix to each piece of geometry and hands the result to the ZaGrDataSaver method of
// the same name, which records it. Points and vectors go through the moved() helpers, while
// circles and arcs given by centre and radius are rebuilt as arc objects and transformed whole.
// The derived recorder at the end changes m_xfm itself when a model transform is pushed, so later
// geometry is written already placed. It keeps the earlier matrices on a stack, and each pop
// returns to the one before.
ZaGrDataTransformer::ZaGrDataTransformer(const ZaGeMatrix3d& xfm) : m_xfm(xfm) {}

// transformBy() works on the object it is called on, so a copy is made and the caller's point
// stays as it was.
ZaGePoint3d ZaGrDataTransformer::moved(const ZaGePoint3d& p) const { return ZaGePoint3d(p).transformBy(m_xfm); }
ZaGeVector3d ZaGrDataTransformer::moved(const ZaGeVector3d& v) const { return ZaGeVector3d(v).transformBy(m_xfm); }

std::vector<ZaGePoint3d> ZaGrDataTransformer::moved(std::int32_t n, const ZaGePoint3d* points) const {
  std::vector<ZaGePoint3d> out;
  // A count of 0 or less or a null pointer gives an empty list. The polyline and polygon methods
  // take their count from the list's size, so they then record 0 points.
  if (n <= 0 || !points) return out;
  out.reserve(std::size_t(n));
  for (std::int32_t i = 0; i < n; ++i) out.push_back(moved(points[i]));
  return out;
}

void ZaGrDataTransformer::setExtents(const ZaGePoint3d* newExtents) {
  ZaGeExtents3d box;
  box.addPoint(newExtents[0]);
  box.addPoint(newExtents[1]);
  // The box is transformed as a whole, because moved corners need not be the minimum and maximum
  // any more. A quarter turn about z takes (0,0,0) and (2,1,0) to (0,0,0) and (-1,2,0), whose box
  // runs from (-1,0,0) to (0,2,0).
  box.transformBy(m_xfm);
  const ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
  ZaGrDataSaver::setExtents(corners);
}

void ZaGrDataTransformer::circle(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal) {
  ZaGeCircArc3d arc(center, normal, radius);
  // Radius and normal are read back from the transformed arc, so a scaling matrix changes the
  // radius along with the centre.
  arc.transformBy(m_xfm);
  ZaGrDataSaver::circle(arc.center(), arc.radius(), arc.normal());
}

void ZaGrDataTransformer::circle(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3) {
  ZaGrDataSaver::circle(moved(p1), moved(p2), moved(p3));
}

void ZaGrDataTransformer::circularArc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                      const ZaGeVector3d& startVector, double sweepAngle, ZaGiArcType arcType) {
  // The arc starts at angle 0 on startVector, so after the transform refVec() gives the new start
  // direction and endAng() is the sweep. With another start angle, endAng() alone would no longer
  // be the sweep.
  ZaGeCircArc3d arc(center, normal, startVector, radius, 0.0, sweepAngle);
  arc.transformBy(m_xfm);
  ZaGrDataSaver::circularArc(arc.center(), arc.radius(), arc.normal(), arc.refVec(), arc.endAng(), arcType);
}

void ZaGrDataTransformer::circularArc(const ZaGePoint3d& start, const ZaGePoint3d& point, const ZaGePoint3d& end,
                                      ZaGiArcType arcType) {
  ZaGrDataSaver::circularArc(moved(start), moved(point), moved(end), arcType);
}

void ZaGrDataTransformer::polyline(std::int32_t n, const ZaGePoint3d* points, const ZaGeVector3d* normal,
                                   std::int64_t baseSubEntMarker) {
  const std::vector<ZaGePoint3d> pts = moved(n, points);
  // The moved normal needs a local object whose address can be passed on. A missing normal is
  // still recorded as missing, since the pointer below is chosen by the original one.
  const ZaGeVector3d movedNormal = normal ? moved(*normal) : ZaGeVector3d();
  ZaGrDataSaver::polyline(std::int32_t(pts.size()), pts.data(), normal ? &movedNormal : nullptr, baseSubEntMarker);
}

void ZaGrDataTransformer::polygon(std::int32_t n, const ZaGePoint3d* points) {
  const std::vector<ZaGePoint3d> pts = moved(n, points);
  ZaGrDataSaver::polygon(std::int32_t(pts.size()), pts.data());
}

void ZaGrDataTransformer::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                               double height, double width, double oblique, const ZaString& msg) {
  const double scale = m_xfm.scale();
  ZaGrDataSaver::text(moved(position), moved(normal), moved(direction), height * scale, width * scale, oblique, msg);
}

void ZaGrDataTransformer::text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                               const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* style) {
  ZaGrDataSaver::text(moved(position), moved(normal), moved(direction), msg, length, raw, style);
}

void ZaGrDataTransformer::mesh(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                               const ZaGiEdgeData* edgeData, const ZaGiFaceData* faceData,
                               const ZaGiVertexData* vertexData) {
  // Multiplied in 64 bits, because 46341 rows by 46341 columns already exceed INT32_MAX. Such a
  // mesh, or one with a negative size, is not recorded.
  const std::int64_t count = std::int64_t(rows) * columns;
  if (rows < 0 || columns < 0 || count > INT32_MAX) return;
  const std::vector<ZaGePoint3d> pts = moved(std::int32_t(count), vertexList);
  ZaGrDataSaver::mesh(rows, columns, pts.data(), edgeData, faceData, vertexData);
}

void ZaGrDataTransformer::shell(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                const std::int32_t* faceList, const ZaGiEdgeData* edgeData,
                                const ZaGiFaceData* faceData, const ZaGiVertexData* vertexData) {
  const std::vector<ZaGePoint3d> pts = moved(numVertices, vertexList);
  // A negative vertex count is passed on unchanged, though moved() returns an empty list for it;
  // the list's size would turn it into 0.
  ZaGrDataSaver::shell(numVertices < 0 ? numVertices : std::int32_t(pts.size()), pts.data(), faceListSize, faceList,
                       edgeData, faceData, vertexData);
}

void ZaGrDataTransformer::xline(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  ZaGrDataSaver::xline(moved(p1), moved(p2));
}

void ZaGrDataTransformer::ray(const ZaGePoint3d& base, const ZaGePoint3d& through) {
  ZaGrDataSaver::ray(moved(base), moved(through));
}

void ZaGrDataTransformer::image(const ZaGiImageBGRA32& img, const ZaGePoint3d& origin, const ZaGeVector3d& uVec,
                                const ZaGeVector3d& vVec, std::int32_t trpMode) {
  // The origin moves as a point and the two sides as vectors; the pixels and the transparency mode
  // are passed on untouched.
  ZaGrDataSaver::image(img, moved(origin), moved(uVec), moved(vVec), trpMode);
}

// ----- Model transforms applied, not recorded -----

ZaGrDataSaverR14::ZaGrDataSaverR14(const ZaGeMatrix3d& xfm) : ZaGrDataTransformer(xfm) {}

void ZaGrDataSaverR14::pushModelTransform(const ZaGeMatrix3d& xfm) {
  m_saved.push_back(m_xfm);
  // The matrix in force is the first factor and the new one the second, so nested transforms build
  // on each other: a shift by (10,0,0) followed by a push of (0,5,0) shifts by (10,5,0). The copy
  // is needed because the product is written into m_xfm, which is also one of its factors.
  m_xfm.setToProduct(ZaGeMatrix3d(m_xfm), xfm);
}

void ZaGrDataSaverR14::pushModelTransform(const ZaGeVector3d& normal) {
  // Turns the normal into a matrix and uses the other overload, so both kinds of push share one
  // stack and one kind of pop.
  pushModelTransform(ZaGeMatrix3d::planeToWorld(normal));
}

void ZaGrDataSaverR14::popModelTransform() {
  // A pop without a matching push changes nothing, so the matrix given to the constructor stays in
  // force.
  if (m_saved.empty()) return;
  m_xfm = m_saved.back();
  m_saved.pop_back();
}
