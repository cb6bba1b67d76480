// The knot sequence of spline curves and surfaces: non-decreasing parameter
// values with the tolerance within which two knots count as one.
#pragma once

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaArrayAllocators.h"
#include "geometry/basics/ZaGeVector2d.h"

class ZaGeInterval;

/// A plain value class over a shared, copy-on-write array of doubles: copies
/// share the knots until one of them writes. Knots are assumed sorted; the
/// class does not check it. Index errors throw ZaError_InvalidIndex or
/// ZaError(eInvalidIndex) as each member says.
class ZaGeKnotVector {
 public:
  using KnotArray = ZaArray<double, ZaMemoryAllocator<double>>;

  /// The standard knot tolerance of the library: 1e-9.
  static const double globalKnotTolerance;
  /// The pair of knot tolerances (u, v) handed to light surface evaluators.
  static ZaGeVector2d globalKnotTolerance2d;

  explicit ZaGeKnotVector(double tol = globalKnotTolerance);
  /// No knots; reserves `physicalLength` slots and sets a non-zero grow length.
  ZaGeKnotVector(int physicalLength, int growLength, double tol = globalKnotTolerance);
  /// Copies source[0 .. size-1]. A negative size throws ZaError(eInvalidInput).
  ZaGeKnotVector(int size, const double source[], double tol = globalKnotTolerance);
  /// Every knot of `source` `repeat` times in a row; negative repeat throws
  /// ZaError(eInvalidInput).
  ZaGeKnotVector(int repeat, const ZaGeKnotVector& source);
  ZaGeKnotVector(const ZaGeKnotVector& other) = default;
  ZaGeKnotVector(const KnotArray& knots, double tol = globalKnotTolerance);
  ZaGeKnotVector& operator=(const ZaGeKnotVector& other);
  ZaGeKnotVector& operator=(const KnotArray& knots);
  ~ZaGeKnotVector() = default;

  /// Knot i; throws ZaError_InvalidIndex when i is not below length().
  double operator[](int i) const { return m_data.getAt(unsigned(i)); }
  /// Writable knot i (unshares the storage first); throws as the const form.
  double& operator[](int i) { return m_data.at(unsigned(i)); }
  /// First and last knot; throw ZaError_InvalidIndex when empty.
  double startParam() const { return m_data.getAt(0); }
  double endParam() const { return m_data.getAt(m_data.length() - 1); }
  bool isValid(unsigned i) const { return i < m_data.length(); }

  const double* getPtr() const { return m_data.data(); }
  const double* asArrayPtr() const { return m_data.data(); }
  double* asArrayPtr() { return m_data.asArrayPtr(); }
  const KnotArray& getArray() const { return m_data; }
  KnotArray& getArray() { return m_data; }

  int length() const { return int(m_data.length()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return m_data.isEmpty(); }
  int physicalLength() const { return int(m_data.physicalLength()); }
  int growLength() const { return m_data.growLength(); }
  double tolerance() const { return m_tol; }
  ZaGeKnotVector& setTolerance(double tol) { m_tol = tol; return *this; }

  /// Exact comparison of tolerance, length and every knot.
  bool isEqualTo(const ZaGeKnotVector& other) const;
  /// Some knot strictly within tolerance of t.
  bool isOn(double t) const;
  /// t within [first - tol, last + tol]; false when empty.
  bool contains(double t) const;
  /// Multiplicity of the knot at index i (0 outside the knots).
  int multiplicityAt(int i) const;
  /// Multiplicity of the knot group at parameter t (0 when none is near).
  int multiplicityAt(double t) const;
  /// Number of spans longer than the tolerance.
  int numIntervals() const;
  /// The span of an order-`order` spline that strictly holds t, counted from
  /// span order-1; -1 when there is none (interval then untouched).
  int getInterval(int order, double t, ZaGeInterval& interval) const;
  /// The first knot of each group and, when asked, the group sizes. An empty
  /// knot vector leaves both outputs as they were.
  void getDistinctKnots(ZaArray<double>& knots, ZaArray<int>* multiplicity = nullptr) const;

  /// Appends one knot; returns the new number of knots.
  int append(double knot);
  /// Appends every knot of `tail`; `ratio` has no effect.
  ZaGeKnotVector& append(ZaGeKnotVector& tail, double ratio = 0.0);
  /// `count` copies of knot before index i; i outside 0..n throws
  /// ZaError(eInvalidIndex) before any change.
  ZaGeKnotVector& insertAt(int i, double knot, int count = 1);
  /// Inserts t at the position found by bisection.
  ZaGeKnotVector& insert(double t);
  /// Inserts t strictly inside, keeping first and last knots; on an empty
  /// knot vector throws ZaError "Insertion in empty ZaGeKnotVector".
  ZaGeKnotVector& insertIn(double t);
  /// Removes knot i; an index out of range changes nothing.
  ZaGeKnotVector& removeAt(int i);
  /// Removes knots first..last; invalid indices change nothing, last < first
  /// throws ZaError(eInvalidIndex).
  ZaGeKnotVector& removeSubVector(int first, int last);
  /// k'[i] = -k[n-1-i].
  ZaGeKnotVector& reverse();
  /// Maps the knots linearly onto [lower, upper]. lower >= upper changes
  /// nothing; empty throws ZaError_InvalidIndex; equal first and last knots
  /// report eDegenerateGeometry through the error hook and change nothing.
  ZaGeKnotVector& setRange(double lower, double upper);
  /// Replaces the knots by source[0 .. size-1] and the tolerance by tol; a
  /// negative size throws ZaError(eInvalidInput) after the knots were removed.
  ZaGeKnotVector& set(int size, const double source[], double tol = globalKnotTolerance);
  /// New number of knots; a negative count throws ZaError(eInvalidInput).
  ZaGeKnotVector& setLogicalLength(int n);
  /// Reallocates to exactly p slots (0 releases); negative throws
  /// ZaError(eInvalidInput).
  ZaGeKnotVector& setPhysicalLength(int p);
  ZaGeKnotVector& setGrowLength(int g);
  /// Splits at t into head (knots < t, then headCount copies of t) and tail
  /// (tailCount copies of t, then knots > t). Returns the number of knots
  /// below t, or 0 when an output is null.
  int split(double t, ZaGeKnotVector* head, int headCount, ZaGeKnotVector* tail, int tailCount) const;

 private:
  int findKnot(double t, double e) const;

  KnotArray m_data;
  double m_tol;
};
