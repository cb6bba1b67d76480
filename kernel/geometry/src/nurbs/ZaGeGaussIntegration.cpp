// Gauss-Legendre rules (computed once per order and kept) and the lengths
// of light NURBS curves: Gauss passes over the knot spans, and Bezier
// subdivision between chord and control polygon.
#include "geometry/nurbs/ZaGeGaussIntegration.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace za_ge_gauss_detail {

const double kGaussPi = 3.14159265358979323846;

// P_n(x) and P_(n-1)(x) by the three-term recurrence.
void legendre(int n, double x, double& pn, double& pn1) {
  double p0 = 1.0, p1 = x;
  for (int k = 2; k <= n; ++k) {
    const double r = double(k - 1) / double(k);
    const double p2 = x * p1 + r * (x * p1 - p0);
    p0 = p1, p1 = p2;
  }
  pn = n == 0 ? 1.0 : p1;
  pn1 = n == 0 ? 0.0 : p0;
}

// One root of P_n from its first guess, and its weight.
void newtonRoot(int n, double x, double tol, double& root, double& weight) {
  double w = 0.0;
  for (int step = 0; step < 100; ++step) {
    double pn = 0.0, pn1 = 0.0;
    legendre(n, x, pn, pn1);
    // This is the derivative of P_n obtained from the two values at hand. It divides by x * x - 1,
    // so x must stay off -1 and 1.
    const double d = n * (x * pn - pn1) / (x * x - 1.0);
    const double xNew = x - pn / d;
    const double wOld = 2.0 / ((1.0 - x * x) * d * d);
    const double wNew = 2.0 / ((1.0 - xNew * xNew) * d * d);
    // Root and weight must both settle. The first step has no earlier weight, so it compares with
    // the one at the starting x.
    const bool done = std::fabs(x - xNew) <= tol && std::fabs((step == 0 ? wOld : w) - wNew) <= tol;
    x = xNew, w = wNew;
    if (done) break;
  }
  root = x, weight = w;
}

// The rule of order n, computed on first use and kept for the process.
struct Rule {
  // Only the non-negative half of the symmetric rule is stored, in ascending order; order 3 keeps
  // the nodes 0 and 0.7746.
  std::vector<double> nodes, weights;
};

const Rule& ruleOf(int n) {
  static std::mutex lock;
  // Indices 0 to 1024 exist from the start and the vector is never resized, so a returned
  // reference stays valid after the lock is released.
  static std::vector<Rule> rules(1025);
  const std::lock_guard<std::mutex> guard(lock);
  Rule& r = rules[std::size_t(n)];
  if (r.nodes.empty()) {
    r.nodes.resize(std::size_t((n + 1) / 2));
    r.weights.resize(r.nodes.size());
    ZaGeGaussIntegration::calculateTable(n, r.nodes.data(), r.weights.data(), 1e-15);
  }
  return r;
}

int passOrder(int g) {
  if (g < 2) return 2;
  if (g > 1024) return 1024;
  // Rounds down to a power of two. The 0.1 keeps an exact power from slipping to the one below
  // through rounding, and also lifts values just under a power: 100 gives 64, but 15 gives 16.
  return 1 << int(std::log2(double(g)) + 0.1);
}

}  // namespace za_ge_gauss_detail

using namespace za_ge_gauss_detail;

namespace ZaGeGaussIntegration {

// Both arrays need room for (n + 1) / 2 values. Roots are found from the largest down and stored
// from the back, so index 0 is nearest the middle.
void calculateTable(int n, double* nodes, double* weights, double tol) {
  if (n <= 0) return;
  const int m = (n + 1) / 2;
  for (int k = 1; k <= m; ++k) {
    const double guess =
        std::cos(kGaussPi * (4.0 * k - 1.0) / (4.0 * n + 2.0)) * (1.0 - (1.0 - 1.0 / n) / (8.0 * n * n));
    double root = 0.0, weight = 0.0;
    newtonRoot(n, guess, tol, root, weight);
    nodes[m - k] = std::fabs(root) < 1e-300 ? 0.0 : root;
    weights[m - k] = weight;
  }
  if (n % 2 == 1) nodes[0] = 0.0;
}

double CurveLengthCalculator::evaluateDerivativeLength(double t, double tol) const {
  ZaGeVector3d out[2];
  m_curve.evaluate(t, ZaGeArrayView<ZaGeVector3d>(out, 2), tol);
  return out[1].length();
}

// Maps the rule from [-1, 1] to [from, to] and evaluates each node with its mirror image. For [2,
// 6], h = 2 and c = 4, so the order 2 node 0.577 samples about 2.845 and 5.155.
double CurveLengthCalculator::calculateIntegral(int n, double from, double to, double tol) const {
  const Rule& rule = ruleOf(n < 2 ? 2 : n > 1024 ? 1024 : n);
  const double h = (to - from) / 2.0, c = (to + from) / 2.0;
  double sum = 0.0;
  std::size_t i = 0;
  // The zero node of an odd order is its own mirror and must be counted once.
  if (n % 2 == 1) sum += rule.weights[0] * evaluateDerivativeLength(c, tol), i = 1;
  for (; i < rule.nodes.size(); ++i) {
    const double d = h * rule.nodes[i];
    sum += rule.weights[i] * (evaluateDerivativeLength(c + d, tol) + evaluateDerivativeLength(c - d, tol));
  }
  return h * sum;
}

double CurveLengthCalculator::findLength(double from, double to, double tol, double spanTol) const {
  const auto& k = m_curve.knots;
  const int order = int(k.count) - int(m_curve.points.count), count = int(m_curve.points.count);
  double previous = 0.0;
  int g = 4, q = 1, counter = 4;
  for (;;) {
    double current = 0.0;
    // Each non-empty knot span is integrated separately, because the speed is smooth inside a span
    // but may bend or jump at a knot.
    for (int i = order; i <= count; ++i) {
      const double a = k[unsigned(i - 1)], b = k[unsigned(i)];
      if (std::fabs(b - a) <= spanTol || b < from) continue;
      if (a > to) break;
      const double lo = std::fmax(a, from), hi = std::fmin(b, to), step = (hi - lo) / q;
      for (int p = 0; p < q; ++p) {
        current += calculateIntegral(passOrder(g), lo + p * step, lo + (p + 1) * step,
                                     ZaGeKnotVector::globalKnotTolerance);
      }
    }
    if (std::fabs(previous - current) < tol) return previous;
    counter *= 2;
    if (counter > 4096) return current;
    // The order doubles each round up to 1024; after that the spans are cut instead, so counter
    // 2048 means two pieces of order 1024 and 4096 means four.
    g = counter < 1024 ? counter : 1024;
    q = counter < 1024 ? 1 : counter / 1024;
    previous = current;
  }
}

}  // namespace ZaGeGaussIntegration
