// Process-wide geometry settings: the default tolerances, the error hook and
// the orthogonal-vector hook, plus the overflow-safe vector lengths.
#pragma once

#include "geometry/basics/ZaGeTol.h"
#include "runtime/base/ZaResult.h"

class ZaGeVector2d;
class ZaGeVector3d;

/// Holder of the process-wide geometry settings. A host may replace the two
/// hooks at start-up; the system itself never does. Read without locks.
struct ZaGeContext {
  /// Tolerances of every operation that takes none: 1e-10 and 1e-10.
  static ZaGeTol gTol;
  /// Exact comparisons: 0 and 0.
  static ZaGeTol gZeroTol;
  /// Called with the result code of every geometry error; the default throws.
  static void (*gErrorFunc)(ZaResult);
  /// Writes a unit vector orthogonal to its input.
  static void (*gOrthoVector)(const ZaGeVector3d&, ZaGeVector3d&);
};

/// The default error hook: throws ZaError carrying `code`. Never returns.
[[noreturn]] void default_err_func(ZaResult code);

/// The default orthogonal-vector hook. A zero `v` calls the error hook with
/// eInvalidInput; if the hook returns, `out` is left as computed from the
/// unnormalised input.
void ortho_vector(const ZaGeVector3d& v, ZaGeVector3d& out);

/// Raises a geometry error through ZaGeContext::gErrorFunc.
inline void GE_ERROR(ZaResult code) { ZaGeContext::gErrorFunc(code); }

/// Euclidean length with scaling, free of overflow for huge components.
double ZaGeSlowVector3Length(const ZaGeVector3d& v);
/// The 2D form of ZaGeSlowVector3Length.
double ZaGeSlowVector2Length(const ZaGeVector2d& v);
