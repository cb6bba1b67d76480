// The implementation object of the 3D NURBS curve: NURBS data (degree,
// knots, control points, weights) and fit data (points to interpolate, end
// tangents, fit tolerance, knot parameterization) side by side, with the
// NURBS form computed from the fit data on demand.
#pragma once

#include "geometry/nurbs/ZaGeKnotParameterization.h"
#include "geometry/curves/ZaGeSplineEnt3dImpl.h"
#include "geometry/basics/ZaGeTol.h"

class ZaGeEllipArc3d;
class ZaGeLightNurbCurve;
class ZaGePlane;

/// One piece of a fit-data curve split at kinks.
struct GeFitData {
  ZaGePoint3dArray partFitPoints;
  ZaGeVector3d partStartTangent;
  ZaGeVector3d partEndTangent;
  ZaGeTol partFitTolerance{1e-10, 1e-10};
  bool partTgExist = false;
  ZaGeKnotVector partKnots;
};

/// A NURBS curve of kind kNurbCurve3d. The NURBS arrays are present when
/// there are control points; fit data are present when there are fit points.
/// With fit data only, the first operation that needs the NURBS form
/// interpolates the fit points (a cache written from const operations, so a
/// curve is used from one thread at a time).
///
/// Errors: bad NURBS input to `set` goes to the error hook with
/// eInvalidInput (the knot-vector form checks before it changes anything);
/// validation throws ZaError(eInvalidInput) with a message naming the first
/// bad knot, weight or point; index errors throw ZaError_InvalidIndex.
class ZaGeNurbCurve3dImpl : public ZaGeSplineEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeNurbCurve3dImpl)

  struct ImplFlags {
    bool implFlagIs3d : 1;
    bool implFlagStartTgDefined : 1;
    bool implFlagEndTgDefined : 1;
    bool implFlagEvalMode : 1;
  };

  /// An empty curve of dimension 2 or 3 (otherwise ZaError(eGeneralModelingFailure)).
  explicit ZaGeNurbCurve3dImpl(int dimension = 3);
  ZaGeNurbCurve3dImpl(const ZaGeNurbCurve3dImpl& source);
  ZaGeNurbCurve3dImpl& operator=(const ZaGeNurbCurve3dImpl& other);
  ~ZaGeNurbCurve3dImpl() override;

  // ---- state ----
  void constructorInit(int dimension);
  bool hasNurbsData() const { return !m_controlPoints.isEmpty(); }
  bool hasFitData() const override { return !m_fitPoints.isEmpty(); }
  const ZaGeKnotVector& fitKnots() const { return m_knots; }
  double startKnotParam() const;
  double endKnotParam() const;
  /// Largest side of the control points' box; -2e20 without control points.
  double getExtentsSize() const;
  bool isValid() const { return !m_knots.isEmpty(); }
  void validate(int flags) const;
  void validate() const;
  /// Runs the pending validation, then clears it (a throw leaves it pending).
  void lazyValidation() const;
  void purgeNurbsData();
  /// Drops the fit data for good (no rebuild mark).
  void purgeFitData();
  /// Empties the fit points, tangents and pieces; the rebuild mark stays.
  void clearFitFields();
  /// Interpolates the fit data into the NURBS form (no-op with < 2 fit points).
  void updateNurbsData() const;
  bool rational() const;
  int validationFlags() const { return m_validationFlags; }
  /// Read-only pointers to the stored fields, nothing made current (for
  /// serialization).
  void getPropertiesAsIs(const ZaGeKnotVector*& knots, const ZaGeInterval*& interval, bool& periodic,
                         const ImplFlags*& flags, const int*& degree, const ZaGePoint3dArray*& controlPoints,
                         const ZaGeDoubleArray*& weights, const ZaGePoint3dArray*& fitPoints,
                         const ZaGeVector3d*& startTangent, const ZaGeVector3d*& endTangent,
                         const ZaGeTol*& fitTolerance, ZaGe::ZaGeKnotParameterization& knotParam, bool& lazyFitData,
                         const int*& validationFlags, const ZaArray<GeFitData>** fitPart) const;
  /// Stores the fields as given, without any check.
  void setPropertiesAsIs(const ZaGeKnotVector* knots, const ZaGeInterval* interval, bool periodic,
                         const ImplFlags* flags, const int* degree, const ZaGePoint3dArray* controlPoints,
                         const ZaGeDoubleArray* weights, const ZaGePoint3dArray* fitPoints,
                         const ZaGeVector3d* startTangent, const ZaGeVector3d* endTangent,
                         const ZaGeTol* fitTolerance, ZaGe::ZaGeKnotParameterization knotParam, bool lazyFitData,
                         const int* validationFlags, const ZaArray<GeFitData>* fitPart);

  // ---- fit data ----
  /// The fit points after making the fit data current (see fitCurrent).
  int numFitPoints() const {
    fitCurrent();
    return heldFitPoints();
  }
  /// The fit points held now; dropped fit data are not rebuilt.
  int heldFitPoints() const { return int(m_fitPoints.length()); }
  /// Fit data dropped with the rebuild mark come back from the NURBS form
  /// (buildFitData with the stored parameterization).
  void fitCurrent() const;
  /// Fit data derived from the NURBS form through a temporary cubic form
  /// (a lower degree raised; a higher one replaced by cubic Hermite pieces
  /// within 1e-6 between its distinct knots): the points at the start, the
  /// cubic's interior distinct knots and the end, the cubic's end
  /// derivatives as tangents (defined when not of zero length), and one
  /// piece of fit data per stretch between kinks (knots of multiplicity 3).
  /// The NURBS form is left as it was. False, nothing changed, for a curve
  /// without knots or control points or whose Hermite form fails.
  bool buildFitData(ZaGe::ZaGeKnotParameterization kp);
  /// Drops the fit data and keeps the NURBS form; with `keepLazy` the next
  /// fit query rebuilds them. True when there were fit data.
  bool purgeFitDataInternal(bool keepLazy);
  bool getFitPointAt(int i, ZaGePoint3d& p) const;
  bool getFitKnotParameterization(ZaGe::ZaGeKnotParameterization& out) const;
  bool getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end) const;
  bool getFitTangents(ZaGeVector3d& start, ZaGeVector3d& end, bool& startDefined, bool& endDefined) const;
  bool getFitTolerance(ZaGeTol& tol) const;
  void setFitPoints(const ZaGePoint3dArray& points);
  /// Fit point edits; false for an index out of range or, adding, a curve
  /// without fit points. Each drops the NURBS form computed from the old ones.
  bool setFitPointAt(int i, const ZaGePoint3d& p);
  bool addFitPointAt(int i, const ZaGePoint3d& p);
  bool deleteFitPointAt(int i);
  ZaGeNurbCurve3dImpl& setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start,
                                  const ZaGeVector3d& end, const ZaGeTol& tol);
  ZaGeNurbCurve3dImpl& setFitData(const ZaGeKnotVector& knots, const ZaGePoint3dArray& points,
                                  const ZaGeVector3d& start, const ZaGeVector3d& end, const ZaGeTol& tol,
                                  bool periodic);
  ZaGeNurbCurve3dImpl& setFitData(int degree, const ZaGePoint3dArray& points, const ZaGeTol& tol);
  ZaGeNurbCurve3dImpl& setFitData(const ZaGePoint3dArray& points, const ZaGeVector3d& start,
                                  const ZaGeVector3d& end, ZaGe::ZaGeKnotParameterization param,
                                  const ZaGeTol& tol);
  bool setFitKnotParameterization(ZaGe::ZaGeKnotParameterization param);
  bool setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end);
  bool setFitTangents(const ZaGeVector3d& start, const ZaGeVector3d& end, bool startDefined, bool endDefined);
  void setFitTolerance(const ZaGeTol& tol) { m_fitTolerance = tol; }
  void setFitTangentFlags(bool startDefined, bool endDefined);
  bool hasFitKinks() const { return !m_fitPart.isEmpty(); }

  // ---- NURBS data ----
  ZaGeNurbCurve3dImpl& set(int degree, const double* knots, int numKnots, double knotTolerance,
                           const ZaGePoint3d* points, int numPoints, const double* weights, bool periodic,
                           bool purgeFitData, bool reportDiscontinuities);
  ZaGeNurbCurve3dImpl& set(int degree, const ZaGeKnotVector& knots, const ZaGePoint3dArray& points,
                           const ZaGeDoubleArray& weights, bool periodic, bool reportDiscontinuities);
  /// The cubic Hermite spline through the points with these tangents at
  /// these parameters (double interior knots); fit data are dropped. False,
  /// nothing changed, unless there are at least 2 points and as many
  /// tangents and parameters.
  bool set(const ZaGePoint3dArray& points, const ZaGeVector3dArray& tangents, const ZaGeDoubleArray& params,
           double knotTolerance);
  ZaGeNurbCurve3dImpl& setData(int degree, const ZaGePoint3dArray& controlPoints, const ZaGeKnotVector& knots,
                               const ZaGeDoubleArray& weights, const ZaGePoint3dArray& fitPoints,
                               const ZaGeVector3d& start, const ZaGeVector3d& end, bool startDefined,
                               bool endDefined, bool periodic, const ZaGeTol& fitTolerance);
  ZaGeNurbCurve3dImpl& copyFrom(const ZaGeNurbCurve3dImpl& other, bool withFitData);
  void getDefinitionData(int& degree, bool& rational, bool& periodic, ZaGeKnotVector& knots,
                         ZaGePoint3dArray& controlPoints, ZaGeDoubleArray& weights) const;
  int numWeights() const;
  /// Throws ZaError_InvalidIndex on a non-rational curve or an index out of range.
  double weightAt(int i) const;
  bool evalMode() const { return m_implFlags.implFlagEvalMode; }
  ZaGeNurbCurve3dImpl& setEvalMode(bool on);
  ZaGeNurbCurve3dImpl& makeOpen();
  void setKnotTolerance(double tol);

  // ---- single-item edits ----
  /// Sets one weight, making the curve rational (weight 1) first; the fit
  /// data go for good. An index out of range throws ZaError_InvalidIndex.
  ZaGeNurbCurve3dImpl& setWeightAt(int i, double w);
  /// Gives a non-rational curve the weight w everywhere (a rational one
  /// keeps its weights); the fit data go with the rebuild mark.
  ZaGeNurbCurve3dImpl& makeRational(double w);
  /// Set one knot or control point; the fit data go with the rebuild mark,
  /// the interval becomes the knot range and the knots are validated on
  /// next use. An index out of range throws ZaError_InvalidIndex.
  ZaGeSplineEnt3dImpl& setKnotAt(int i, double v) override;
  ZaGeSplineEnt3dImpl& setControlPointAt(int i, const ZaGePoint3d& p) override;
  /// Inserts control point p (weight w on a rational curve) and knot t
  /// strictly inside the knot range; false, nothing changed, otherwise.
  bool addControlPointAt(double t, const ZaGePoint3d& p, double w);
  bool modifyPositionAndTangent(double t, const ZaGePoint3d& p, const ZaGeVector3d* d);
  /// Removes control point i and one knot; false for a bad index.
  bool deleteControlPointAt(int i);
  /// Not available: the not-implemented error; false, `params` untouched,
  /// when a host hook returns.
  bool getParamsOfC1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol) const;
  bool getParamsOfG1Discontinuity(ZaGeDoubleArray& params, const ZaGeTol& tol) const;

  // ---- shape operations ----
  /// Inserts t once without changing the shape; t within the knot
  /// tolerance of an end, or a knot already of multiplicity degree, changes
  /// nothing. A value near an interior knot is inserted as that knot.
  ZaGeNurbCurve3dImpl& insertKnot(double t);
  /// insertKnot unless t already is a knot (within the knot tolerance).
  ZaGeNurbCurve3dImpl& addKnot(double t);
  /// Raises the degree by t (t < 1: no change) keeping the shape; the knot
  /// tolerance becomes 1e-9, the fit data stay.
  ZaGeNurbCurve3dImpl& elevateDegree(int t);
  /// Runs the curve the other way over the same interval.
  ZaGeNurbCurve3dImpl& reverseParam() override;
  /// Cuts the NURBS data down to [t0, t1] (moved by whole periods towards
  /// the domain on a periodic curve); t1 <= t0 or a failed cut reports
  /// eInvalidInput through the error hook and changes nothing.
  ZaGeNurbCurve3dImpl& hardTrimByParams(double t0, double t1);
  /// Appends `other`, whose start must meet this curve's end within tol, by
  /// a C0 joint. A closed input or ends that do not meet report
  /// eInvalidInput through the error hook, nothing changed.
  ZaGeNurbCurve3dImpl& joinWith(const ZaGeNurbCurve3dImpl& other, const ZaGeTol& tol);
  /// Marks a closed curve periodic; otherwise appends one span (cubic,
  /// after raising the degree to 3) from the end back to the start, leaving
  /// along the end tangent and arriving along the start tangent, of
  /// parameter length the distance of the end control points. Fit data are
  /// dropped first (the span is built on the NURBS form).
  ZaGeNurbCurve3dImpl& makeClosed();
  /// Rebuilds an open curve as the uniform periodic curve of its control
  /// points. Curves with fit data report not-implemented (closing through
  /// the fit points is not available).
  ZaGeNurbCurve3dImpl& makeClosed2013();
  /// The periodic cubic through the fit points (the first appended when the
  /// last differs from it); fit tangents and tolerance are cleared. A
  /// singular system reports eInvalidInput and changes nothing.
  void makeClosedFit();
  void closeFitWithCommonTangent(unsigned n);
  /// The rational quadratic form of the arc (numSpans 0: one span a
  /// quarter turn at most) over [start angle, end angle]; fit data dropped.
  ZaGeNurbCurve3dImpl& set(const ZaGeEllipArc3d& arc, int numSpans);

  // ---- queries ----
  int degree() const override;
  int order() const override { return degree() + 1; }
  int numKnots() const override;
  const ZaGeKnotVector& knots() const override;
  const ZaGePoint3dArray& points() const;
  const ZaGeDoubleArray& weights() const;
  int numControlPoints() const override;
  bool isRational() const override { return rational(); }
  double knotAt(int i) const override;
  ZaGePoint3d controlPointAt(int i) const override;
  double startKnotParamChecked() const;
  double endKnotParamChecked() const;
  double startParam() const override;
  double endParam() const override;
  ZaGePoint3d startPoint() const override;
  ZaGePoint3d endPoint() const override;
  double getClosedParam(double t) const;
  double putParamInBounds(double t) const;
  bool isClosedInGeneral(const ZaGeTol& tol) const;

  // ---- entity and curve slots ----
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  void getInterval(ZaGeInterval& range) const override;
  void getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const override;
  ZaGeCurve3dImpl& setInterval() override;
  bool setInterval(const ZaGeInterval& range) override;
  bool isPeriodic(double& period) const override;
  bool hasStartPoint(ZaGePoint3d& p) const override;
  bool hasEndPoint(ZaGePoint3d& p) const override;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const override;
  bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const override;
  bool isDegenerate(ZaGeEntity3d*& degenerateEntity, const ZaGeTol& tol) const override;
  void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const override;
  ZaGeExtents3d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform) const override;
  /// The generic closest point searched over the knot range.
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  using ZaGeCurve3dImpl::closestPointTo;
  /// As closestPointTo over the knot range; only the parameter of `result` is set.
  void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, ZaGePointOnCurve3d& result,
                         const ZaGeTol& tol) const override;
  using ZaGeCurve3dImpl::getClosestPointTo;
  /// Whether the point lies on the curve within `range` (the knot range
  /// when null), its parameter written to `param`. A closed curve is
  /// searched across its seam and the parameter moved by whole periods
  /// towards the range. A range not bounded on both sides reports
  /// eInvalidInput through the error hook and answers false.
  virtual bool isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param, const ZaGeInterval* range,
                    const ZaGeTol& tol) const;
  /// The range form over the curve's interval.
  bool isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param, const ZaGeTol& tol) const override;
  using ZaGeCurve3dImpl::isOn;
  /// The parameter the range form of isOn writes, with no range.
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  /// The same over `range`, or over the curve's interval when null.
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeInterval* range,
                 const ZaGeTol& tol) const override;
  /// The tight box of the curve over the range (ZaGeExtremaUtils, to
  /// 1e-10); a range not bounded on both sides throws the
  /// ZaGe::ErrorCondition 465 (eInfinite).
  ZaGeBoundBlock3d orthoBoundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const override;
  using ZaGeCurve3dImpl::orthoBoundBlock;
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const override;
  void evaluate(double param, int order, ZaGeVector3d* values) const override;
  ZaGePoint3d evalPoint(double param) const override;
  ZaGePoint3d evalPoint(double param, int order, ZaGeVector3dArray& derivs) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGeCurve3dImpl::appendSamplePoints;
  double length(double fromParam, double toParam, double tol) const override;
  using ZaGeCurve3dImpl::length;

 public:
  /// The NURBS arrays of a set before they are stored.
  struct NurbsInput {
    ZaGeKnotVector knots;
    ZaGePoint3dArray points;
    ZaGeDoubleArray weights;
  };

 private:
  friend class ZaGeNurbCurve3d;
  friend class ZaGeNurbCurve2dImpl;
  ZaGeNurbCurve3dImpl& self() const { return const_cast<ZaGeNurbCurve3dImpl&>(*this); }
  void current() const;
  void closeFitCustomKnot(int fitCount);
  bool makeCubicForm(ZaGeNurbCurve3dImpl& cubic) const;
  bool fitPartsOfKinks(const ZaGeNurbCurve3dImpl& cubic, ZaArray<GeFitData>& parts) const;
  void borrowInto(ZaGeLightNurbCurve& light) const;
  /// The generic sampling over the curve's own range, its points evaluated
  /// as evalPoint gives them (the curve is current and valid).
  void samplePoints(double fromParam, double toParam, double eps, ZaGePoint3dArray& points,
                    ZaGeDoubleArray* params) const;
  bool checkKnotVectorSet(int degree, int knotCount, const ZaGePoint3dArray& points,
                          const ZaGeDoubleArray& weights, bool periodic) const;
  bool prepareRawData(int degree, const double* knots, int numKnots, const ZaGePoint3d* points, int numPoints,
                      const double* weights, bool periodic, bool reportDiscontinuities, NurbsInput& in) const;
  void clampIfNeeded();
  void reverseKnotsOverInterval();
  void assembleJoin(const ZaGeNurbCurve3dImpl& A, const ZaGeNurbCurve3dImpl& B, const ZaGeDoubleArray& ka,
                    const ZaGeDoubleArray& kb);
  void interpolateFitData();
  void interpolateFitParts();
  void approximateWithinTolerance();
  ZaGePoint3dArray pointsNearBezier(const ZaGeNurbCurve3dImpl& bezier) const;
  bool chooseFitKnots(ZaGeKnotVector& k) const;
  double lengthOverPeriods(double from, double to, double tol) const;
  double lengthInRange(double from, double to, double tol) const;
  bool isOnAcrossSeam(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param, const ZaGeInterval& range,
                      double lower, double upper, const ZaGeTol& tol) const;

  ImplFlags m_implFlags{};
  ZaGe::ZaGeKnotParameterization m_fitKnotParametrization = ZaGe::kChord;
  bool m_lazyFitData = false;
  int m_validationFlags = 0;
  int m_degree = 0;
  ZaGePoint3dArray m_controlPoints;
  ZaGeDoubleArray m_weights;
  ZaGePoint3dArray m_fitPoints;
  ZaGeVector3d m_startTangent;
  ZaGeVector3d m_endTangent;
  ZaGeTol m_fitTolerance{1e-10, 1e-10};
  ZaArray<GeFitData> m_fitPart;
};
