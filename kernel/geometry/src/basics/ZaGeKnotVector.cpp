/*
 * Keeps the knots of a spline in one growable array, with a tolerance that decides when two knots
 * count as the same. Lookup by value runs through findKnot, a bisection that needs the knots in
 * non-decreasing order. The editing methods do not sort, so their callers have to supply values
 * that keep that order. Multiplicity and span queries compare knots within m_tol, while insertion
 * and split compare values exactly.
 */
#include "geometry/basics/ZaGeKnotVector.h"

#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeInterval.h"
#include "runtime/text/ZaString.h"

const double ZaGeKnotVector::globalKnotTolerance = 1e-9;
ZaGeVector2d ZaGeKnotVector::globalKnotTolerance2d(1e-9, 1e-9);

namespace {

// Counts and sizes come in as int; a negative one would turn into a huge
// unsigned request, so it is refused before any storage is touched.
unsigned checkedCount(int n) {
  if (n < 0) throw ZaError(eInvalidInput);
  return unsigned(n);
}

bool within(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

}  // namespace

ZaGeKnotVector::ZaGeKnotVector(double tol) : m_tol(tol) {}

ZaGeKnotVector::ZaGeKnotVector(int physicalLength, int growLength, double tol) : m_tol(tol) {
  const unsigned p = checkedCount(physicalLength);
  if (p != 0) m_data.setPhysicalLength(p);
  if (growLength != 0) m_data.setGrowLength(growLength);
}

ZaGeKnotVector::ZaGeKnotVector(int size, const double source[], double tol) : m_tol(tol) {
  set(size, source, tol);
}

// Repeats every knot in place, so {0, 1} with repeat 2 becomes {0, 0, 1, 1}.
ZaGeKnotVector::ZaGeKnotVector(int repeat, const ZaGeKnotVector& source) : m_tol(source.m_tol) {
  const unsigned r = checkedCount(repeat);
  const unsigned n = source.m_data.length();
  if (r == 0 || n == 0) return;
  // The product is formed in 64 bits because r * n could wrap in unsigned; the limit is the
  // largest length that int can report.
  if (std::uint64_t(r) * n > 0x7FFFFFFFu) throw ZaError(eOutOfMemory);
  m_data.setPhysicalLength(r * n);
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned k = 0; k < r; ++k) m_data.append(source.m_data[i]);
  }
}

ZaGeKnotVector::ZaGeKnotVector(const KnotArray& knots, double tol) : m_data(knots), m_tol(tol) {}

ZaGeKnotVector& ZaGeKnotVector::operator=(const ZaGeKnotVector& other) {
  if (this != &other) {
    m_data = other.m_data;
    m_tol = other.m_tol;
  }
  return *this;
}

// Replaces the knots only; m_tol stays as it was.
ZaGeKnotVector& ZaGeKnotVector::operator=(const KnotArray& knots) {
  m_data = knots;
  return *this;
}

bool ZaGeKnotVector::isEqualTo(const ZaGeKnotVector& other) const {
  return m_tol == other.m_tol && m_data == other.m_data;
}

bool ZaGeKnotVector::isOn(double t) const {
  for (double k : m_data) {
    // The test is strict, unlike within(): a knot exactly m_tol away is not a hit.
    if (std::fabs(k - t) < m_tol) return true;
  }
  return false;
}

bool ZaGeKnotVector::contains(double t) const {
  if (isEmpty()) return false;
  return startParam() - m_tol <= t && t <= endParam() + m_tol;
}

int ZaGeKnotVector::multiplicityAt(int i) const {
  const int n = length();
  if (i < 0 || i >= n) return 0;
  const double* k = m_data.getPtr();
  int m = 1;
  // Neighbours are compared with k[i] itself, not with each other, so a chain of close knots
  // cannot stretch the run. With tolerance 0.1 and knots 0, 0.08, 0.16, index 0 counts 2 and index
  // 1 counts 3.
  for (int j = i - 1; j >= 0 && within(k[j], k[i], m_tol); --j) ++m;
  for (int j = i + 1; j < n && within(k[j], k[i], m_tol); ++j) ++m;
  return m;
}

// First index i >= 1 with t <= k[i] + e, or n; index 0 is never tested.
int ZaGeKnotVector::findKnot(double t, double e) const {
  const double* k = m_data.getPtr();
  int lo = 0;
  int hi = length();
  // Bisection in which hi is the best answer so far and lo is a knot taken as lying before t. For
  // {0, 0, 1, 2} and t = 0, hi goes 4, 2, 1 and the result is 1.
  while (lo < hi - 1) {
    const int mid = (lo + hi) / 2;
    if (t <= k[mid] + e) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

int ZaGeKnotVector::multiplicityAt(double t) const {
  const int n = length();
  if (n == 0 || t < startParam() - m_tol || t - m_tol > endParam()) return 0;
  const double* k = m_data.getPtr();
  const int i = findKnot(t, m_tol);
  int count = 0;
  // findKnot may return n, hence the clamp. It also never tests index 0, so a result of 1 can mean
  // that t matches k[0] but not k[1]; in that case the loop steps over k[1] to reach k[0].
  for (int j = std::min(i, n - 1); j >= 0; --j) {
    if (within(k[j], t, m_tol)) {
      ++count;
    } else if (!(i == 1 && j == 1)) {
      break;
    }
  }
  for (int j = i + 1; j < n && within(k[j], t, m_tol); ++j) ++count;
  return count;
}

int ZaGeKnotVector::numIntervals() const {
  const double* k = m_data.getPtr();
  int count = 0;
  for (int j = 0; j + 1 < length(); ++j) {
    if (std::fabs(k[j] - k[j + 1]) > m_tol) ++count;
  }
  return count;
}

int ZaGeKnotVector::getInterval(int order, double t, ZaGeInterval& interval) const {
  const int n = length();
  // Doubling in 64 bits keeps a large order from overflowing.
  if (order <= 0 || 2 * std::int64_t(order) >= n) return -1;
  const double* k = m_data.getPtr();
  if (k[order - 1] - m_tol > t) return -1;
  int count = 0;
  for (int j = order - 1; j < n - order; ++j) {
    // Both comparisons are strict, so a t equal to a knot lies in no span and the search ends with
    // -1.
    if (k[j] < t && t < k[j + 1]) {
      interval.set(k[j], k[j + 1]);
      return count;
    }
    // Only spans longer than m_tol advance the returned index. For order 2, knots {0, 0, 1, 2, 2}
    // and t = 1.5, the span [0, 1] is counted first and [1, 2] is returned with index 1.
    if (std::fabs(k[j] - k[j + 1]) > m_tol) ++count;
  }
  return -1;
}

void ZaGeKnotVector::getDistinctKnots(ZaArray<double>& knots, ZaArray<int>* multiplicity) const {
  const int n = length();
  // An empty vector leaves both outputs as they were.
  if (n == 0) return;
  knots.setLogicalLength(0);
  if (multiplicity) multiplicity->setLogicalLength(0);
  const double* k = m_data.getPtr();
  knots.append(k[0]);
  int start = 0;
  for (int j = 1; j < n; ++j) {
    // Each knot is compared with the first knot of the current run. {0, 0, 1, 1, 1, 2} gives the
    // knots {0, 1, 2} and the multiplicities {2, 3, 1}.
    if (within(k[j], knots.last(), m_tol)) continue;
    if (multiplicity) multiplicity->append(j - start);
    knots.append(k[j]);
    start = j;
  }
  // The loop closes a run only when the next one starts, so the last run is closed here.
  if (multiplicity) multiplicity->append(n - start);
}

int ZaGeKnotVector::append(double knot) { return int(m_data.append(knot)) + 1; }

ZaGeKnotVector& ZaGeKnotVector::append(ZaGeKnotVector& tail, double) {
  // A copy of the tail's array keeps its knots alive when tail is *this.
  const KnotArray knots = tail.m_data;
  m_data.append(knots);
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::insertAt(int i, double knot, int count) {
  // The cast turns a negative index into a huge one, so one test covers both ends. An index equal
  // to the length is allowed and adds at the end.
  if (unsigned(i) > m_data.length()) throw ZaError(eInvalidIndex);
  if (count < 1) return *this;
  double* pos = m_data.begin_non_const() + i;
  m_data.insert(pos, unsigned(count), knot);
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::insert(double t) { return insertAt(findKnot(t, 0.0), t); }

ZaGeKnotVector& ZaGeKnotVector::insertIn(double t) {
  if (isEmpty()) throw ZaError(ZaString(L"Insertion in empty ZaGeKnotVector"));
  int i = findKnot(t, 0.0);
  // Pulling the index back puts the new knot before the last one, so the end knot stays the end
  // knot.
  if (i == length()) i = length() - 1;
  return insertAt(i, t);
}

ZaGeKnotVector& ZaGeKnotVector::removeAt(int i) {
  if (isValid(unsigned(i))) m_data.removeAt(unsigned(i));
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::removeSubVector(int first, int last) {
  // Indices outside the vector are ignored silently, while a reversed range inside it throws.
  if (first < 0 || last < 0 || std::max(first, last) >= length()) return *this;
  if (last < first) throw ZaError(eInvalidIndex);
  m_data.removeSubArray(unsigned(first), unsigned(last));
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::reverse() {
  m_data.reverse();
  // Negating after the reversal restores ascending order: {0, 1, 3} becomes {-3, -1, 0}.
  for (double& k : m_data) k = -k;
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::setRange(double lower, double upper) {
  if (!(lower < upper)) return *this;
  if (isEmpty()) throw ZaError_InvalidIndex();
  const double first = startParam();
  const double last = endParam();
  // A zero or non-finite span cannot be scaled, so the knots are left unchanged.
  if (!(last - first != 0.0) || !std::isfinite(last - first)) {
    GE_ERROR(eDegenerateGeometry);
    return *this;
  }
  // Affine map that sends first to lower and last to upper. Mapping {0, 1, 4} to the range 10 to
  // 18 gives s = 2 and {10, 12, 18}.
  const double s = (upper - lower) / (last - first);
  for (double& k : m_data) k = lower - s * first + s * k;
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::set(int size, const double source[], double tol) {
  // The old knots go before the size is checked, so a negative size throws from an already emptied
  // vector.
  m_data.setLogicalLength(0);
  const unsigned n = checkedCount(size);
  if (n != 0) m_data.reserve(n);
  for (unsigned i = 0; i < n; ++i) m_data.append(source[i]);
  m_tol = tol;
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::setLogicalLength(int n) {
  m_data.setLogicalLength(checkedCount(n));
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::setPhysicalLength(int p) {
  const unsigned q = checkedCount(p);
  if (q != m_data.physicalLength()) m_data.setPhysicalLength(q);
  return *this;
}

ZaGeKnotVector& ZaGeKnotVector::setGrowLength(int g) {
  m_data.setGrowLength(g);
  return *this;
}

// Knots equal to t are replaced by the requested number of copies on each side. Splitting {0, 1,
// 1, 2} at 1 with counts 3 and 2 gives head {0, 1, 1, 1} and tail {1, 1, 2}, and returns 1, the
// number of knots below t.
int ZaGeKnotVector::split(double t, ZaGeKnotVector* head, int headCount, ZaGeKnotVector* tail,
                          int tailCount) const {
  if (head == nullptr || tail == nullptr) return 0;
  // Reading through a shared copy keeps the knots valid when an output is this.
  const KnotArray knots = m_data;
  head->m_data.setLogicalLength(0);
  tail->m_data.setLogicalLength(0);
  const int n = int(knots.length());
  int below = 0;
  while (below < n && knots[unsigned(below)] < t) head->m_data.append(knots[unsigned(below++)]);
  for (int c = 0; c < headCount; ++c) head->m_data.append(t);
  for (int c = 0; c < tailCount; ++c) tail->m_data.append(t);
  for (int j = below; j < n; ++j) {
    if (knots[unsigned(j)] > t) tail->m_data.append(knots[unsigned(j)]);
  }
  return below;
}
