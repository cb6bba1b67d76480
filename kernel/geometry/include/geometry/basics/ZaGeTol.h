// The tolerance pair with which every geometric comparison is made: one
// tolerance for vectors (lengths, component differences, cosines) and one for
// points (distances).
#pragma once

/// A point tolerance and a vector tolerance. Plain value type; no checks are
/// made on the values a caller stores.
class ZaGeTol {
 public:
  /// Both tolerances set to `tol`.
  explicit ZaGeTol(double tol) : m_equalVector(tol), m_equalPoint(tol) {}
  /// The point tolerance comes first, the vector tolerance second.
  ZaGeTol(double pointTol, double vectorTol) : m_equalVector(vectorTol), m_equalPoint(pointTol) {}

  double equalPoint() const { return m_equalPoint; }
  double equalVector() const { return m_equalVector; }
  void setEqualPoint(double tol) { m_equalPoint = tol; }
  void setEqualVector(double tol) { m_equalVector = tol; }

 private:
  double m_equalVector;
  double m_equalPoint;
};
