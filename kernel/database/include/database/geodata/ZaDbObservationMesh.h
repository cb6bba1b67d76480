// The observation mesh of geographic data: pairs of the same place in
// drawing coordinates and in longitude and latitude, joined into
// triangles, converting either way by linear interpolation inside a
// triangle without a coordinate-system library.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGePoint2d.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaResult.h"

class ZaDbGeoDataImpl;

/// The circle through three points: its centre and squared radius; p0 and 0
/// for three points on a line.
void calculatePoint(const ZaGePoint2d& p0, const ZaGePoint2d& p1, const ZaGePoint2d& p2, ZaGePoint2d& centre,
                    double& squaredRadius);
/// Carries `p` from triangle (s0, s1, s2) to its twin (d0, d1, d2) by its
/// barycentric coordinates.
void projectPointOnFace(const ZaGePoint2d& s0, const ZaGePoint2d& s1, const ZaGePoint2d& s2, const ZaGePoint2d& d0,
                        const ZaGePoint2d& d1, const ZaGePoint2d& d2, const ZaGePoint2d& p, ZaGePoint2d& q);

struct ZaDbObservationMeshFace {
  std::int32_t vertices[3] = {0, 0, 0};
  ZaGePoint2d sourceCentre, destinationCentre;
  double sourceSquaredRadius = 0.0, destinationSquaredRadius = 0.0;
};

/// Copies of a geographic data object's mesh points and faces, with the
/// circumcircles of every face in both spaces.
class ZaDbObservationMesh {
 public:
  ZaDbObservationMesh() = default;
  explicit ZaDbObservationMesh(const ZaDbGeoDataImpl* geo) { set(geo); }
  /// Rebuilds from the object (nothing for null); ZaError eInvalidIndex for
  /// a face that names a point the object does not have.
  void set(const ZaDbGeoDataImpl* geo);
  /// eInvalidInput, `q` unchanged, for a point outside every triangle.
  ZaResult transformToLLA(const ZaGePoint2d& p, ZaGePoint2d& q) const { return transformTo(p, q, true); }
  ZaResult transformFromLLA(const ZaGePoint2d& p, ZaGePoint2d& q) const { return transformTo(p, q, false); }
  void calcMeshFacePt(ZaDbObservationMeshFace& face) const;

 private:
  ZaResult transformTo(const ZaGePoint2d& p, ZaGePoint2d& q, bool toLLA) const;

  ZaArray<ZaGePoint2d> m_sourcePoints;
  ZaArray<ZaGePoint2d> m_destinationPoints;
  ZaArray<ZaDbObservationMeshFace> m_faces;
};
