// Constructions shared by the analytic surfaces: straight isoparametric
// lines and segments.
#pragma once

class ZaGeInterval;
class ZaGeLine3d;
class ZaGeLineSeg3d;
class ZaGeSurfaceImpl;

/// MINIMAL VERSION: the isoline constructions only. The results are new
/// curves owned by the caller; allocation failure throws std::bad_alloc.
class ZaGeAnalyticalUtils {
 public:
  /// The line through the surface point at (param, 0) along the v
  /// derivative there (isConstU), or at (0, param) along the u derivative.
  static ZaGeLine3d* createIsoparamLine(const ZaGeSurfaceImpl& surface, bool isConstU, double param);
  /// The same point and direction as a segment whose parameter interval is
  /// `range`, so that its parameter is the surface's free parameter.
  static ZaGeLineSeg3d* createIsoparamLineseg(const ZaGeSurfaceImpl& surface, bool isConstU, double param,
                                              const ZaGeInterval& range);
};
