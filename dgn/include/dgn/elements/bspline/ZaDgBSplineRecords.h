// The records of DGN B-spline curves: the curve header (a complex record
// with a flags word and two counts) and its component records, the poles
// (2D or 3D), the knots and the weights. The curve reads its data out of
// its components once, keeps it in memory with the geometry-library curve
// built from it, and writes it back into the components after a change.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

/// The poles of a B-spline (element type 21): a count, a second word kept
/// as read, and the points (two or three doubles each).
template <int Dim>
class EBSplinePoles : public ZaDgKeptTail<CDGElementGeneral> {
 public:
  EBSplinePoles();
  /// A count the data cannot hold gives eEndOfFile; a coordinate beyond
  /// 1e100 reads as 0.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// Index past the list: ZaError(eInvalidIndex).
  ZaGePoint3d GetPole(std::uint32_t i) const;
  void SetPole(std::uint32_t i, const ZaGePoint3d& p);
  std::uint32_t GetCount() const { return std::uint32_t(m_poles.size()); }
  /// New poles are the origin.
  void SetCount(std::uint32_t n) { m_poles.resize(n, ZaGePoint3d()); }
  const std::vector<ZaGePoint3d>& poles() const { return m_poles; }
  std::int32_t secondWord() const { return m_secondWord; }
  /// 2D uses the plane part of the matrix (rows and columns 0, 1, 3).
  ZaResult transformBy(const ZaGeMatrix3d& m);
  ZaResult Scale(double factor, bool flag);
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;

 private:
  std::vector<ZaGePoint3d> m_poles;
  std::int32_t m_secondWord = 0;
};
class EBSplinePoles2D : public EBSplinePoles<2> {};
class EBSplinePoles3D : public EBSplinePoles<3> {};

/// The values of a knots (type 26) or weights (type 28) record: doubles up
/// to the linkage area, no count stored; no display header.
class ZaDgBSplineValueRecord : public ZaDgKeptTail<CDGElementGeneral> {
 public:
  ZaDgBSplineValueRecord(std::int32_t type, double grow);
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  std::uint32_t GetCount() const { return std::uint32_t(m_values.size()); }
  /// Growing adds the record's fill value (0.0 knots, 1.0 weights).
  void SetCount(std::uint32_t n) { m_values.resize(n, m_grow); }
  const std::vector<double>& values() const { return m_values; }
  /// Nothing of the values scales.
  ZaResult Scale(double factor, bool) { return StoreScaleValue(factor); }
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;

 protected:
  double get(std::uint32_t i) const;
  void set(std::uint32_t i, double v);

 private:
  std::vector<double> m_values;
  double m_grow;
};

class EBSplineKnots : public ZaDgBSplineValueRecord {
 public:
  EBSplineKnots() : ZaDgBSplineValueRecord(26, 0.0) {}
  /// Index past the list: ZaError(eInvalidIndex).
  void GetKnot(std::uint32_t i, double* value) const { *value = get(i); }
  void SetKnot(std::uint32_t i, double value) { set(i, value); }
  /// The default knots in [0, 1] of `poles` poles of `order`: a closed
  /// curve's n − 1 interior knots, an open one's n + k full or n − k
  /// interior knots; false for too few poles.
  static bool createKnotsByDefault(bool closed, bool full, std::uint32_t poles, std::uint32_t order,
                                   std::vector<double>& out);
};

class EBSplineWeights : public ZaDgBSplineValueRecord {
 public:
  EBSplineWeights() : ZaDgBSplineValueRecord(28, 1.0) {}
  void GetWeight(std::uint32_t i, double* value) const { *value = get(i); }
  void SetWeight(std::uint32_t i, double value) { set(i, value); }
};

/// The B-spline curve header (type 27) and the curve's data in memory.
class ZaDgBSplineCurveImpl : public ZaDgKeptTail<CDGComplexGeneral> {
 public:
  static constexpr std::uint32_t kDefaultFlags = 0x00600020;
  explicit ZaDgBSplineCurveImpl(int dim);

  // The stored form; the undo filer stores the data in memory instead.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  bool allowMTInit() const override { return false; }
  /// Remembers a component by its type.
  void add(ZaDgElement* child) override;
  using CDGComplexGeneral::add;
  /// Writes the components back first when the data changed.
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const override;
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;
  int dim() const { return m_dim; }

  // Flags word.
  std::uint32_t flags() const { return m_flags; }
  int getOrder() const { return int(m_flags & 0x1F) + 2; }
  void setOrder(int order);
  bool getCurveDisplayFlag() const { return bit(5); }
  void setCurveDisplayFlag(bool on) { setBit(5, on); }
  bool getPolyDisplayFlag() const { return bit(6); }
  void setPolyDisplayFlag(bool on) { setBit(6, on); }
  bool getRationalFlag() const { return bit(7); }
  void setRationalFlag(bool on) { setBit(7, on); }
  bool getClosedFlag() const { return bit(8); }
  void setClosedFlag(bool on) { setBit(8, on); }
  bool getFitDataFlag() const { return ((m_flags >> 17) & 0xF) == 1; }
  void setFitDataFlag(bool on) { m_flags = (m_flags & ~(0xFu << 17)) | (on ? 1u << 17 : 0u); }
  bool getNaturalTangentsFlag() const { return bit(21); }
  void setNaturalTangentsFlag(bool on) { setBit(21, on); }
  bool getChordLenTangentsFlag() const { return bit(22); }
  void setChordLenTangentsFlag(bool on) { setBit(22, on); }
  bool getColinearTangentsFlag() const { return bit(23); }
  void setColinearTangentsFlag(bool on) { setBit(23, on); }
  bool getChordLenKnotsFlag() const { return bit(24); }
  void setChordLenKnotsFlag(bool on) { setBit(24, on); }
  bool getZeroStartTangentFlag() const { return bit(25); }
  void setZeroStartTangentFlag(bool on) { setBit(25, on); }
  bool getZeroEndTangentFlag() const { return bit(26); }
  void setZeroEndTangentFlag(bool on) { setBit(26, on); }
  bool getStoreFullKnotsFlag() const { return bit(27); }
  void setStoreFullKnotsFlag(bool on) { setBit(27, on); }
  bool isHatchPatternAvailble() const { return getClosedFlag(); }

  // State.
  bool getModificationFlag() const { return m_modified; }
  void setModificationFlag(bool on) { m_modified = on; }
  bool isDataInitialized() const { return m_dataInit; }
  void setDataInitFlag(bool on) { m_dataInit = on; }
  bool isCurveInitialized() const { return m_curveInit; }
  void setCurveInitFlag(bool on) { m_curveInit = on; }
  std::uint32_t storedPoleCount() const { return m_storedPoles; }
  std::uint32_t storedKnotCount() const { return m_storedKnots; }

  // The components.
  /// Finds the components among the children.
  void updateDgnElementData() const;
  bool getInternalPoles(std::vector<ZaGePoint3d>& out) const;
  bool getInternalKnots(ZaGeKnotVector& out) const;
  bool getInternalWeights(std::vector<double>& out) const;
  std::uint32_t getInternalPolesCount() const;
  std::uint32_t getInternalKnotsConut() const;
  /// Reads the data out of the components once; false without poles.
  bool initData() const;
  /// Writes the data into the components when it changed.
  void updateChildElements() const;

  // The data in memory (read by initData).
  const std::vector<ZaGePoint3d>& poles() const { return m_poles; }
  const std::vector<double>& weights() const { return m_weights; }
  const ZaGeKnotVector& knots() const { return m_knots; }
  const std::vector<ZaGePoint3d>& fitPoints() const { return m_fitPoints; }
  ZaGeVector3d startTangent() const { return m_startTangent; }
  ZaGeVector3d endTangent() const { return m_endTangent; }
  /// Takes new plain data (the knots in stored form) and marks it changed;
  /// the curve is rebuilt.
  void setData(const std::vector<ZaGePoint3d>& poles, const std::vector<double>& weights, const ZaGeKnotVector& knots);
  /// The same for fit data.
  void setFit(const std::vector<ZaGePoint3d>& fitPoints, const ZaGeVector3d& start, const ZaGeVector3d& end);

  // The geometry-library curve.
  /// Builds the cached curve when stale: eOk, or eDegenerateGeometry without
  /// data. Errors of the build keep the previous curve.
  ZaResult generateGeCurve() const;
  bool updateNurbsCurve() const { return m_curveInit || generateGeCurve() == eOk; }
  ZaResult regenerateNurbsCurve() const {
    m_curveInit = false;
    return generateGeCurve();
  }
  /// The cached curve; null when stale and `build` is false or it cannot be
  /// built.
  const ZaGeNurbCurve3d* getGeCurvePtr(bool build = true) const;
  /// The curve's samples within `deviation` appended (the fit points or
  /// poles when sampling fails); false without a curve.
  bool getPoints(std::vector<ZaGePoint3d>& points, double deviation) const;
  /// 2D: the z axis. 3D: the normal of the curve's control points.
  bool getNormal(ZaGeVector3d& normal) const;
  /// Whether the closed curve's outline crosses itself; computed once per
  /// change.
  bool hasSelfIntersect() const;
  void resetSelfIntersectCheck() { m_checkNeeded = true; }

  /// The points, moved; the curve is rebuilt.
  ZaResult transformBy(const ZaGeMatrix3d& m);
  /// Keeps the data, the cached curve and the state flags (not the
  /// component ids nor the self-intersection state) for restoreState.
  void saveState();
  void restoreState();

 private:
  struct Snapshot {
    std::uint32_t flags = kDefaultFlags, storedPoles = 0, storedKnots = 0;
    std::vector<ZaGePoint3d> poles, fitPoints;
    std::vector<double> weights;
    ZaGeKnotVector knots{1e-9};
    ZaGeVector3d startTangent, endTangent;
    ZaGeNurbCurve3d curve;
    bool modified = false, dataInit = false, curveInit = false;
  };
  bool bit(int b) const { return (m_flags >> b) & 1u; }
  void setBit(int b, bool on) { m_flags = on ? (m_flags | (1u << b)) : (m_flags & ~(1u << b)); }
  void buildFitCurve() const;
  void buildPlainCurve() const;
  void updateNurbsData() const;
  void savePoles(const std::vector<ZaGePoint3d>& points) const;
  void saveKnots(const ZaGeKnotVector& knots, std::uint32_t poles) const;
  void saveWeights(const std::vector<double>& weights) const;
  void saveUndoState(ZaDgRecordWriter& out) const;
  void restoreUndoState(ZaDgRecordReader& in);

  int m_dim;
  mutable std::uint32_t m_flags = kDefaultFlags;
  std::uint32_t m_storedPoles = 0, m_storedKnots = 0;
  mutable ZaDgElementId m_polesId, m_knotsId, m_weightsId;
  mutable std::vector<ZaGePoint3d> m_poles;
  mutable std::vector<double> m_weights;
  mutable ZaGeKnotVector m_knots{1e-9};
  mutable std::vector<ZaGePoint3d> m_fitPoints;
  mutable ZaGeVector3d m_startTangent, m_endTangent;
  mutable ZaGeNurbCurve3d m_curve;
  mutable bool m_modified = false, m_dataInit = false, m_curveInit = false;
  mutable bool m_checkNeeded = true, m_selfIntersects = false;
  Snapshot m_snapshot;
};

class EBSpline2D : public ZaDgBSplineCurveImpl {
 public:
  EBSpline2D() : ZaDgBSplineCurveImpl(2) {}
};
class EBSpline3D : public ZaDgBSplineCurveImpl {
 public:
  EBSpline3D() : ZaDgBSplineCurveImpl(3) {}
};
