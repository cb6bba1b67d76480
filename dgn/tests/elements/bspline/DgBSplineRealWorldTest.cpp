// The B-spline curves of the real-world V8 files, read at run time: every
// element of type 27 loads as a B-spline curve with its components, and an
// open curve's geometry equals the geometry library's curve built here from
// the components' poles, knots (clamped by the test) and weights; every
// curve draws.
#include <cstdio>
#include <map>
#include <string>

#include "DgTestModule.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/models/ZaDgModel.h"
#include "elements/DgCompoundScan.h"

namespace zatest_DgBSplineRealWorldTest {
using namespace zatest_DgCompoundScan;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
// Without the build's macro the path is relative, so it depends on the working directory of the
// test run.
const char* const kRoot = "../shared/realworld";
#endif

// The fixture carries the totals: check() and compare() add to the members while the test walks
// all files, and the test judges the sums at the end.
class DgBSplineRealWorld : public DgModuleTest {
 protected:
  /// The components of a curve: poles, knots and weights as stored.
  void components(const ZaDgElement* curve, std::vector<ZaGePoint3d>& poles, std::vector<double>& knots,
                  std::vector<double>& weights) {
    // A kind of component the curve lacks leaves its vector untouched, so callers pass empty
    // vectors and read empty as "none stored".
    ZaDgElementIteratorPtr it = curve->impl()->createIterator(true, true);
    for (; !it.isNull() && !it->done(); it->step()) {
      ZaDgElementPtr c = it->item().openObject(ZaDg::kForRead);
      if (auto* p2 = dynamic_cast<ZaDgBSplinePoles2d*>(c.get())) poles = p2->poles()->poles();
      if (auto* p3 = dynamic_cast<ZaDgBSplinePoles3d*>(c.get())) poles = p3->poles()->poles();
      if (auto* k = dynamic_cast<ZaDgBSplineKnots*>(c.get())) knots = k->knots()->values();
      if (auto* w = dynamic_cast<ZaDgBSplineWeights*>(c.get())) weights = w->weights()->values();
    }
  }

  /// An open curve of stored interior or no knots against the geometry
  /// library's curve of the same data.
  template <class Curve>
  void compare(const Curve* curve) {
    std::vector<ZaGePoint3d> poles;
    std::vector<double> knots, weights;
    components(curve, poles, knots, weights);
    const int n = int(poles.size()), k = int(curve->getOrder());
    // Besides checking the data, this keeps n - k from going negative, which the knot count and
    // the divisor below rely on.
    ASSERT_GE(n, k);
    EXPECT_EQ(curve->bspline()->storedPoleCount(), std::uint32_t(n));
    // Curves left out here still count as curves and must still draw, but they don't add to
    // m_compared.
    if (curve->isClosed() || curve->hasFitData() || !(knots.empty() || int(knots.size()) == n - k)) return;
    // The clamped vector is k zeros, n - k interior knots and k ones, n + k in all. With n = 6, k
    // = 4 and no stored knots it is 0 0 0 0 1/3 2/3 1 1 1 1.
    std::vector<double> full(std::size_t(k), 0.0);
    for (int i = 0; i < n - k; ++i) full.push_back(knots.empty() ? double(i + 1) / (n - k + 1) : knots[std::size_t(i)]);
    full.insert(full.end(), std::size_t(k), 1.0);
    ZaGePoint3dArray p;
    for (const ZaGePoint3d& q : poles) p.append(q);
    ZaGeDoubleArray w;
    // Missing weights count as 1.0 and negative ones lose their sign. For a curve that isn't
    // rational w stays empty, even if a weights component exists.
    if (curve->isRational())
      for (int i = 0; i < n; ++i) w.append(std::size_t(i) < weights.size() ? std::fabs(weights[std::size_t(i)]) : 1.0);
    ZaGeNurbCurve3d want(k - 1, ZaGeKnotVector(int(full.size()), full.data()), p, w, false);
    ZaGeNurbCurve3d built;
    ASSERT_EQ(curve->generateGeCurve(built), eOk);
    // The tolerance grows with the largest pole distance from the origin, since rounding errors do
    // too: poles 1e6 away allow 1e-3. Starting at 1.0 keeps it from vanishing for tiny curves.
    double size = 1.0;
    for (const ZaGePoint3d& q : poles) size = std::max(size, q.asVector().length());
    for (double u : {0.0, 0.21, 0.5, 0.77, 1.0}) {
      ZaGePoint3d got;
      ASSERT_EQ(curve->getPointAtParam(u, got), eOk);
      EXPECT_LT(got.distanceTo(want.evalPoint(u)), 1e-9 * size) << "at " << u;
    }
    // Reached only when no ASSERT above has returned early.
    ++m_compared;
  }

  // Walks an element tree depth first, and the depth limit ends nesting that runs too deep or in a
  // circle.
  void check(const ZaDgElementId& id, int depth = 0) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    if (e.isNull() || depth > 64) return;
    if (e->getElementType() == 27) {
      // Counted before comparing and drawing, so a curve that fails either is still in the total
      // that m_drawn must match.
      ++m_curves[e->isA()->name().c_str()];
      if (auto* c2 = dynamic_cast<ZaDgBSplineCurve2d*>(e.get())) compare(c2);
      if (auto* c3 = dynamic_cast<ZaDgBSplineCurve3d*>(e.get())) compare(c3);
      GiDrawRecorder rec;
      rec.drawTop(e.get());
      if (!rec.geometryLines().empty()) ++m_drawn;
      // The children of a curve are its components, already read by compare(), so the walk stops
      // here.
      return;
    }
    ZaDgElementIteratorPtr it = e->impl()->createIterator(true, true);
    for (; !it.isNull() && !it->done(); it->step()) check(it->item(), depth + 1);
  }

  std::map<std::wstring, std::size_t> m_curves;
  std::size_t m_compared = 0, m_drawn = 0;
};

TEST_F(DgBSplineRealWorld, BSplineCurvesLoadAsCurvesOfTheirStoredData) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t withCurves = 0;
  for (const std::string& path : files) {
    // The length test keeps size() - 6 from wrapping around on short paths.
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    std::size_t before = m_drawn;
    for (const ZaArray<ZaDgElementId>* table : {&database->dbImpl()->models(), &database->dbImpl()->modelsExt()})
      for (const ZaDgElementId& modelId : *table) {
        ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject(ZaDg::kForRead).get());
        for (const ZaDgElementId& e : model->graphicElementIds()) check(e);
      }
    // Curves inside shared cell definitions are reached through this table.
    for (const ZaDgElementId& e : database->getSharedCellDefinitionTable()->list()->ids()) check(e);
    // Counts files in which at least one curve drew something.
    if (m_drawn > before) ++withCurves;
  }
  std::printf("B-spline curves by class:");
  for (const auto& [name, n] : m_curves) std::printf(" %ls: %zu", name.c_str(), n);
  std::printf("\nin %zu files; compared with their data %zu, drawn %zu\n", withCurves, m_compared, m_drawn);
  std::size_t curves = 0;
  // An element of type 27 that loaded as another class has its own entry here and fails by name.
  for (const auto& [name, n] : m_curves) {
    EXPECT_TRUE(name == L"ZaDgBSplineCurve2d" || name == L"ZaDgBSplineCurve3d") << name.c_str();
    curves += n;
  }
  EXPECT_GT(curves, 100u);
  EXPECT_EQ(m_drawn, curves);
  // Guards against a pass in which nearly every curve was left out: 400 curves need at least 101
  // compared.
  EXPECT_GT(m_compared, curves / 4);
}
}  // namespace zatest_DgBSplineRealWorldTest
