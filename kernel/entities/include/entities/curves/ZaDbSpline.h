// The spline entity: one 3D NURBS curve with the data that tells how it was
// defined (control points, or fit points with tangents, a fit tolerance and
// a knot parameterization), a cached planarity and an optional control
// frame.
#pragma once

#include <vector>

#include "entities/curves/ZaDbCurve.h"
#include "geometry/nurbs/ZaGeKnotParameterization.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

class ZaGePlane;
class ZaGiWorldDraw;
class ZaDbSpline;

class ZaDbSplineImpl : public ZaDbCurveImpl {
 public:
  enum GeomFlags : std::uint8_t { kPlanar = 2, kLinear = 4 };
  enum SplineFlags : std::int32_t { kFitDefined = 1, kCvFrame = 2, kClosed = 4, kFitParameterized = 8 };

  ZaDbSplineImpl();
  /// Draws the control polygon when the frame is on.
  virtual void drawFrame(const ZaDbSpline* spline, ZaGiWorldDraw* wd) const;

  /// Forgets the cached shape.
  void invalidate();
  /// Computes the cached shape when it is not known.
  void refreshPlanarity() const;
  bool planar() const;
  bool linear() const;
  /// End points (fit points, else control points) closer than 1e-6; throws
  /// ZaError(eDegenerateGeometry) for a spline with neither.
  bool closedTest() const;
  bool fitDefined() const { return (m_splineFlags & kFitDefined) != 0; }
  void setType(int type);
  /// Fit data from the curve under the stored knot parameterization.
  void buildFitData();
  /// A parameterization read from a file; kCustomParameterization for a
  /// value that names none.
  static ZaGe::ZaGeKnotParameterization knotParamOf(std::int32_t value);

  /// DWG files of R2010 and older: the spline type, frame, closed flag and
  /// parameterization as extended data of their own applications, taken
  /// back (and removed) after such a file is loaded.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  ZaResult dwgOutSpline(ZaDbDwgFiler* filer) const;
  ZaResult dwgInSpline(ZaDbDwgFiler* filer);

  ZaGeNurbCurve3d m_curve;
  mutable std::uint8_t m_geomFlags = kPlanar;
  std::int32_t m_splineFlags = kFitDefined;
  ZaGe::ZaGeKnotParameterization m_knotParameterization = ZaGe::kChord;
  double m_controlPointTolerance = 1e-10;
  mutable ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
};

class ZaDbSpline : public ZaDbCurve {
 public:
  enum SplineType { kFitPoints = 0, kControlPoints = 1 };

  ZA_DECLARE_MEMBERS(ZaDbSpline);
  ZaDbSpline();

  // Definition data.
  int degree() const;
  bool isRational() const;
  int numControlPoints() const;
  ZaResult getControlPointAt(int index, ZaGePoint3d& point) const;
  /// -1.0 for an index the curve refuses.
  double weightAt(int index) const;
  int numFitPoints() const;
  bool hasFitData() const;
  double fitTolerance() const;
  ZaResult getFitPointAt(int index, ZaGePoint3d& point) const;
  ZaResult getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const;
  ZaResult getFitData(ZaGePoint3dArray& points, int& degree, double& fitTolerance, bool& tangentsExist,
                      ZaGeVector3d& startTangent, ZaGeVector3d& endTangent) const;
  ZaResult getFitData(ZaGePoint3dArray& points, int& degree, double& fitTolerance, bool& tangentsExist,
                      ZaGeVector3d& startTangent, ZaGeVector3d& endTangent,
                      ZaGe::ZaGeKnotParameterization& knotParam) const;
  /// `periodic` is the spline's closed test; `closed` compares the first and
  /// last control points under the control point tolerance.
  ZaResult getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic, ZaGePoint3dArray& controlPoints,
                        ZaGeKnotVector& knots, ZaGeDoubleArray& weights, double& controlPointTolerance) const;
  SplineType type() const;
  bool cvFrame() const;
  bool isNull() const;

  void setNurbsData(int degree, bool rational, bool closed, bool periodic, const ZaGePoint3dArray& controlPoints,
                    const ZaGeKnotVector& knots, const ZaGeDoubleArray& weights, double controlPointTolerance);
  /// Fit points farther than 1e31 from the origin or 1e16 from the previous
  /// one raise eGeneralModelingFailure through the geometry error hook.
  void setFitData(const ZaGePoint3dArray& points, int degree, double fitTolerance, const ZaGeVector3d& startTangent,
                  const ZaGeVector3d& endTangent);
  void setFitData(const ZaGePoint3dArray& points, int degree, double fitTolerance, const ZaGeVector3d& startTangent,
                  const ZaGeVector3d& endTangent, ZaGe::ZaGeKnotParameterization knotParam);
  void setFitPointAt(int index, const ZaGePoint3d& point);
  /// The index is clamped to 0 .. numFitPoints.
  void insertFitPointAt(int index, const ZaGePoint3d& point);
  void removeFitPointAt(int index);
  void setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end);
  void setFitTol(double tolerance);
  void setControlPointAt(int index, const ZaGePoint3d& point);
  /// Replaces the weight; type 1.
  void setWeightAt(int index, double weight);
  /// Drops the fit data (type 1) when the curve has any.
  void purgeFitData();
  void insertKnot(double value);
  /// Raises the degree to `newDegree`.
  void elevateDegree(int newDegree);
  /// eGeneralModelingFailure when the curve refuses; type 1 otherwise.
  ZaResult insertControlPointAt(double knot, const ZaGePoint3d& point, double weight = 1.0);
  ZaResult removeControlPointAt(int index);
  /// Moves the curve through `point` at `param` (with `tangent` there when
  /// given); false when the curve refuses. Type 1 otherwise.
  bool modifyPositionAndTangent(double param, const ZaGePoint3d& point, const ZaGeVector3d* tangent);
  void setType(SplineType type);
  void setCvFrame(bool on);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  bool isPlanar() const override;
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;

  ZaResult getStartParam(double& param) const override;
  ZaResult getEndParam(double& param) const override;
  ZaResult getStartPoint(ZaGePoint3d& point) const override;
  ZaResult getEndPoint(ZaGePoint3d& point) const override;
  ZaResult getPointAtParam(double param, ZaGePoint3d& point) const override;
  ZaResult getParamAtPoint(const ZaGePoint3d& point, double& param) const override;
  ZaResult getDistAtParam(double param, double& dist) const override;
  ZaResult getParamAtDist(double dist, double& param) const override;
  ZaResult getFirstDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getSecondDeriv(double param, ZaGeVector3d& deriv) const override;
  ZaResult getZaGeCurve(ZaGeCurve3d*& curve, double tol = 1e-10) const override;
  /// An attached ZaDbSplinePE's answer; else the area of the curve with a
  /// tolerance of 1e-4 of the control points' box diagonal, eNotApplicable
  /// when it has none.
  ZaResult getArea(double& area) const override;
  /// A new spline from `curve` (by its kind, see createFromZaGeCurve) with
  /// the properties and the type of `pattern`; ZaError(eNotThatKindOfClass)
  /// for a curve that makes no spline.
  static ZaSmartPtr<ZaDbSpline> createSplineFromGeCurve(const ZaGeCurve3d& curve, const ZaDbSpline* pattern);
  /// A new polyline through samples of the curve (owned by the caller):
  /// lightweight, or 2D when not `lightweight`, with arcs by the tangent's
  /// turn when `arcs`, for a spline in the plane z = 0; else 3D. The higher
  /// the precision the closer the chords; a negative one takes the highest
  /// under `maxVertices`, which `maxPrecision` receives when given (-1 when
  /// the samples stay under it). eNotImplementedYet for two control points
  /// or fewer, eInvalidInput when `maxVertices` is below their count less 2.
  ZaResult toPolyline(ZaDbCurve*& curve, bool arcs, bool lightweight, int precision, int* maxPrecision,
                      int maxVertices) const;
  /// A polyline through samples of the curve no farther from it than
  /// `deviation` (64 or more samples when not positive): 2D in the
  /// spline's plane, else 3D; closed with the spline; with its properties.
  ZaSmartPtr<ZaDbCurve> decomposeForR12(double deviation) const;
  /// For R12 and older: the polyline of decomposeForR12 with the host's R12
  /// save deviation, which takes the spline's place.
  using ZaDbCurve::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                          bool& exchangeXData) override;
  /// The same with arcs by the host's PLINECONVERTMODE and lightweight by
  /// its PLINETYPE; eNoDatabase without a database and host.
  ZaResult toPolyline(ZaDbCurve*& curve, int precision, int* maxPrecision, int maxVertices) const;
  /// Arcs, elliptic arcs and line segments by their exact NURBS forms,
  /// NURBS curves as they are, cut to the curve's parameter interval (a
  /// closed curve through its seam); the type follows the fit data.
  /// eNotImplementedYet for another kind, eInvalidInput for an unbounded
  /// interval or one past the range of an open curve; nothing changes then.
  ZaResult setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d* normal = nullptr,
                            double tol = 1e-10) override;
  /// Pieces at increasing parameters inside the curve's range; a parameter
  /// below the range, or out of order, gives eGeneralModelingFailure.
  ZaResult getSplitCurves(const ZaArray<double>& params, ZaArray<ZaRxObjectPtr>& curves) const override;
  /// As by parameters, each point taken to its parameter on the curve; a
  /// point off the curve gives eGeneralModelingFailure.
  ZaResult getSplitCurves(const ZaArray<ZaGePoint3d>& points, ZaArray<ZaRxObjectPtr>& curves) const override;
  ZaResult reverseCurve() override;
  /// The pieces between its corners (knots of full multiplicity where the
  /// control polygon turns); eNotApplicable without a corner.
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;

  ZaDbSplineImpl* splineImpl() const { return static_cast<ZaDbSplineImpl*>(entityImpl()); }

 protected:
  explicit ZaDbSpline(ZaDbSplineImpl* impl);
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;

 private:
  /// Refits the curve through `points`, keeping tangents and tolerance.
  void refit(const ZaGePoint3dArray& points);
  bool paramInRange(double param) const;
  /// A new spline of `curve` with this spline's properties and type.
  ZaRxObjectPtr pieceOf(const ZaGeNurbCurve3d& curve) const;
  ZaResult splitAt(const std::vector<double>& params, ZaArray<ZaRxObjectPtr>& curves) const;
};

/// Closes the spline's curve through its fit data.
void zadbSplineMakeClosed(ZaDbSpline* spline);

/// Lets another module answer two of the spline's queries; attached to the
/// spline class as a protocol extension. None is attached by the system.
class ZaDbSplinePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSplinePE);
  virtual ZaResult getParamAtPoint(const ZaDbSpline* spline, const ZaGePoint3d& point, double& param) const = 0;
  virtual ZaResult getArea(const ZaDbSpline* spline, double& area) const = 0;
};
