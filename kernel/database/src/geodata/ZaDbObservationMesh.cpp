// The observation mesh's interpolation: circumcircles of the faces in both
// spaces, the face that holds a point, and the point carried to the same
// place of the twin triangle.
#include "database/geodata/ZaDbObservationMesh.h"

#include "database/geodata/ZaDbGeoData.h"
#include "runtime/rx/ZaError.h"

namespace zadb_obsmesh {
double cross(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }

/// The sign test: `p` inside or on the edges of the triangle (a, b, c)
/// whichever way the triangle runs.
bool insideBySign(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& p) {
  const bool c0 = cross(b - a, p - a) >= 0.0;
  const bool c1 = cross(a - c, p - c) >= 0.0;
  const bool c2 = cross(c - b, p - b) >= 0.0;
  return c0 == c1 && c1 == c2;
}
}  // namespace zadb_obsmesh

using namespace zadb_obsmesh;

// Finds the circumcircle. `b` is the signed area and g is 1 / (4 * area), so either winding gives
// the same centre. For (0, 0), (2, 0), (0, 2) the area is 2 and g 0.125, giving the centre (1, 1)
// and squared radius 2.
void calculatePoint(const ZaGePoint2d& p0, const ZaGePoint2d& p1, const ZaGePoint2d& p2, ZaGePoint2d& centre,
                    double& squaredRadius) {
  const ZaGeVector2d e1 = p1 - p0, e2 = p2 - p0;
  const double b = 0.5 * cross(e1, e2);
  // Points on one line have no circumcircle; a zero radius makes transformTo pass over the face
  // for every point except p0.
  if (b == 0.0) {
    centre = p0;
    squaredRadius = 0.0;
    return;
  }
  const double l1 = e1.lengthSqrd(), l2 = e2.lengthSqrd(), g = 0.25 / b;
  centre.x = p0.x + (e2.y * l1 - e1.y * l2) * g;
  centre.y = p0.y - (e2.x * l1 - e1.x * l2) * g;
  squaredRadius = (centre - p0).lengthSqrd();
}

// Solves p = s0 + u * e1 + v * e2 and uses the same weights on the twin triangle. In the triangle
// (0, 0), (2, 0), (0, 2) the point (1, 0.5) gives v = 0.25 and u = 0.5, leaving 0.25 for d0.
void projectPointOnFace(const ZaGePoint2d& s0, const ZaGePoint2d& s1, const ZaGePoint2d& s2, const ZaGePoint2d& d0,
                        const ZaGePoint2d& d1, const ZaGePoint2d& d2, const ZaGePoint2d& p, ZaGePoint2d& q) {
  const ZaGeVector2d e1 = s1 - s0, e2 = s2 - s0, w = p - s0;
  double v = 0.0;
  if (const double c = cross(e1, e2); c != 0.0) {
    v = cross(e1, w) / c;
  } else if (const double c2 = cross(e2, e1); c2 != 0.0) {
    v = cross(w, e1) / c2;
  }
  double u = 0.0;
  // Divides by a component of e1 that is not zero, since an upright edge has no x extent.
  if (e1.x != 0.0)
    u = (w.x - e2.x * v) / e1.x;
  else if (e1.y != 0.0)
    u = (w.y - e2.y * v) / e1.y;
  q.x = d0.x * (1.0 - u - v) + d1.x * u + d2.x * v;
  q.y = d0.y * (1.0 - u - v) + d1.y * u + d2.y * v;
}

void ZaDbObservationMesh::set(const ZaDbGeoDataImpl* geo) {
  if (!geo) return;
  m_sourcePoints = geo->m_meshSourcePoints;
  m_destinationPoints = geo->m_meshDestinationPoints;
  m_faces = ZaArray<ZaDbObservationMeshFace>();
  // Each index is used in both point lists, so it must fit the shorter one.
  const std::int64_t count = std::min<std::int64_t>(m_sourcePoints.length(), m_destinationPoints.length());
  for (const ZaGeoMeshFace& filed : geo->m_meshFaces) {
    ZaDbObservationMeshFace face;
    face.vertices[0] = filed.first, face.vertices[1] = filed.second, face.vertices[2] = filed.third;
    for (std::int32_t v : face.vertices)
      if (v < 0 || v >= count) throw ZaError(eInvalidIndex);
    calcMeshFacePt(face);
    m_faces.append(face);
  }
}

void ZaDbObservationMesh::calcMeshFacePt(ZaDbObservationMeshFace& face) const {
  const std::int32_t* v = face.vertices;
  calculatePoint(m_sourcePoints[v[0]], m_sourcePoints[v[1]], m_sourcePoints[v[2]], face.sourceCentre,
                 face.sourceSquaredRadius);
  calculatePoint(m_destinationPoints[v[0]], m_destinationPoints[v[1]], m_destinationPoints[v[2]],
                 face.destinationCentre, face.destinationSquaredRadius);
}

// The first face in list order that holds the point wins. If none does, q is left unchanged.
ZaResult ZaDbObservationMesh::transformTo(const ZaGePoint2d& p, ZaGePoint2d& q, bool toLLA) const {
  const ZaArray<ZaGePoint2d>& from = toLLA ? m_sourcePoints : m_destinationPoints;
  const ZaArray<ZaGePoint2d>& to = toLLA ? m_destinationPoints : m_sourcePoints;
  for (const ZaDbObservationMeshFace& face : m_faces) {
    const ZaGePoint2d& centre = toLLA ? face.sourceCentre : face.destinationCentre;
    const double squaredRadius = toLLA ? face.sourceSquaredRadius : face.destinationSquaredRadius;
    // A cheap rejection: a point outside the circumcircle cannot lie in the triangle, so the three
    // sign tests are spared.
    if (squaredRadius < (p - centre).lengthSqrd()) continue;
    const std::int32_t* v = face.vertices;
    if (!insideBySign(from[v[0]], from[v[1]], from[v[2]], p)) continue;
    projectPointOnFace(from[v[0]], from[v[1]], from[v[2]], to[v[0]], to[v[1]], to[v[2]], p, q);
    return eOk;
  }
  return eInvalidInput;
}
