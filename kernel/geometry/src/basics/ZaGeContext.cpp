// Process-wide geometry settings, the default hooks and the scaled lengths.
#include "geometry/basics/ZaGeContext.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"

ZaGeTol ZaGeContext::gTol(1e-10);
ZaGeTol ZaGeContext::gZeroTol(0.0);
// Constant-initialised, so valid during other units' static initialisation.
void (*ZaGeContext::gErrorFunc)(ZaResult) = &default_err_func;
void (*ZaGeContext::gOrthoVector)(const ZaGeVector3d&, ZaGeVector3d&) = &ortho_vector;

void default_err_func(ZaResult code) { throw ZaError(code); }

void ortho_vector(const ZaGeVector3d& v, ZaGeVector3d& out) {
  const ZaGeVector3d n = v.normal(ZaGeContext::gTol);
  const double limit = 1.0 / 64.0;
  if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
    out.set(n.z, 0.0, -n.x);
  else
    out.set(-n.y, n.x, 0.0);
  out.normalize(ZaGeContext::gTol);
}

namespace {

double scaledLength(const double* c, int count) {
  double m = 0.0;
  for (int i = 0; i < count; ++i) m = std::max(m, std::fabs(c[i]));
  if (m == 0.0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += (c[i] / m) * (c[i] / m);
  return m * std::sqrt(sum);
}

}  // namespace

double ZaGeSlowVector3Length(const ZaGeVector3d& v) {
  const double c[3] = {v.x, v.y, v.z};
  return scaledLength(c, 3);
}

double ZaGeSlowVector2Length(const ZaGeVector2d& v) {
  const double c[2] = {v.x, v.y};
  return scaledLength(c, 2);
}
