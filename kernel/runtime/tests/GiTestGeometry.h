// Plain stand-ins of the geometry values for the runtime's own tests. The
// runtime links no geometry library, so these only need the layout the
// geometry library guarantees: three doubles for points and vectors.
#pragma once

#include <cstdio>
#include <string>

class ZaGePoint3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;
};
class ZaGeVector3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;
};
class ZaGePoint2d {
 public:
  double x = 0.0, y = 0.0;
};
class ZaGeMatrix3d {
 public:
  double entry[4][4] = {};
};
class ZaGeExtents3d {
 public:
  ZaGePoint3d minPoint, maxPoint;
};

inline std::string fmt(const ZaGePoint3d& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g,%g,%g)", p.x, p.y, p.z);
  return text;
}
inline std::string fmt(const ZaGeVector3d* v) { return v ? fmt(ZaGePoint3d{v->x, v->y, v->z}) : "null"; }
