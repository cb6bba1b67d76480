// The one place where the runtime looks inside geometry values. The runtime
// sits below the geometry library and never includes its headers, but a few
// default bodies of the geometry interface must index point arrays, add
// vectors to points or widen float triples. Points and vectors of the
// geometry library are exactly three doubles (x, y, z) with standard layout,
// so these helpers view them as plain triples.
#pragma once

#include <cstddef>

#include "runtime/gi/Gi.h"

/// Three doubles laid out as a geometry point or vector.
struct ZaGiRawTriple {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
static_assert(sizeof(ZaGiRawTriple) == 3 * sizeof(double), "a point is three doubles");

namespace ZaGiRaw {
/// The triple behind a point or vector (which must be three doubles).
inline const ZaGiRawTriple* triples(const ZaGePoint3d* p) { return reinterpret_cast<const ZaGiRawTriple*>(p); }
inline const ZaGiRawTriple* triples(const ZaGeVector3d* v) { return reinterpret_cast<const ZaGiRawTriple*>(v); }
inline const ZaGiRawTriple& triple(const ZaGePoint3d& p) { return *triples(&p); }
inline const ZaGiRawTriple& triple(const ZaGeVector3d& v) { return *triples(&v); }
/// The point or vector a triple stands for.
inline const ZaGePoint3d* points(const ZaGiRawTriple* t) { return reinterpret_cast<const ZaGePoint3d*>(t); }
inline const ZaGeVector3d* vectors(const ZaGiRawTriple* t) { return reinterpret_cast<const ZaGeVector3d*>(t); }
/// Element i of a point or vector array.
inline const ZaGePoint3d* pointAt(const ZaGePoint3d* p, std::size_t i) { return points(triples(p) + i); }
inline const ZaGeVector3d* vectorAt(const ZaGeVector3d* v, std::size_t i) { return vectors(triples(v) + i); }
/// Component-wise a + f * b, in double.
inline ZaGiRawTriple addScaled(const ZaGiRawTriple& a, double f, const ZaGiRawTriple& b) {
  return {a.x + f * b.x, a.y + f * b.y, a.z + f * b.z};
}
/// A float triple widened to double.
inline ZaGiRawTriple widen(const float* f) { return {double(f[0]), double(f[1]), double(f[2])}; }
}  // namespace ZaGiRaw
