// Benchmark of polygon clipping against a 50-vertex non-convex boundary
// with the clipping engine's scan-beam clipper (the boundary's edges
// prepared once, each subject swept against them). The
// subjects stand for hatch loops: squares and 48-segment circles on a grid
// over the boundary. Peak memory is the process's maximum resident size.
// BM_ClipPolyShape: the same loops through the engine's polygon clip shape,
// by linking and tracing crossings (argument 0) and through its scan-beam
// clipper with the clip side kept between runs (argument 1).
// BM_ScanBeamLargeBoolean: one large boolean, two wavy rings of n vertices
// each (their edges cross about 2 x 37 times) with each of the four
// operations, into polygon chains and into the outer/hole tree.
// BM_ClipNurbsCurves: splines on the same grid (rational circles and open
// cubics) cut by the boundary's polygon shape, each kept piece built as a
// curve of its own.
//
//     usage: za_gi_clip_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <vector>

#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "gi/clipengine/ExClipPolyClip.h"
#include "gi/clipengine/ExClipSpace.h"

namespace zabench_clip_engine {

using Loop = std::vector<ZaGePoint3d>;

// A star of 25 spikes: 50 vertices, non-convex.
Loop boundary() {
  Loop b;
  for (int i = 0; i < 50; ++i) {
    const double a = 2 * M_PI * i / 50, r = i % 2 ? 60.0 : 100.0;
    b.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
  }
  return b;
}

std::vector<Loop> subjects() {
  std::vector<Loop> out;
  for (int gx = 0; gx < 30; ++gx) {
    for (int gy = 0; gy < 30; ++gy) {
      const double x = -120 + gx * 8.0, y = -120 + gy * 8.0;
      if ((gx + gy) % 2) {
        out.push_back({{x, y, 0}, {x + 7, y, 0}, {x + 7, y + 7, 0}, {x, y + 7, 0}});
      } else {
        Loop c;
        for (int k = 0; k < 48; ++k) c.emplace_back(x + 3.5 + 3.5 * std::cos(2 * M_PI * k / 48), y + 3.5 + 3.5 * std::sin(2 * M_PI * k / 48), 0);
        out.push_back(c);
      }
    }
  }
  return out;
}

void peakMemory(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_kB"] = double(u.ru_maxrss);
}

ExClip::PolygonChainElem* chainOf(ExClip::ClipContext& ctx, const Loop& l) {
  ExClip::PolygonChainElem* c = ctx.newPolygon();
  for (const ZaGePoint3d& p : l) {
    ExClip::ChainElem<ExClip::ClipPoint>* e = ctx.newPoint();
    e->point = p;
    c->append(e);
  }
  return c;
}

void BM_ScanBeamEngine(benchmark::State& state) {
  ExClip::ClipContext ctx;
  ExClip::PolyClip clip(&ctx);
  ExClip::PolygonChainChain clipSide, out;
  clipSide.append(chainOf(ctx, boundary()));
  clip.addPaths(clipSide, ExClip::Clip, true);
  std::vector<ExClip::PolygonChainChain> subj(subjects().size());
  const std::vector<Loop> loops = subjects();
  for (std::size_t i = 0; i < loops.size(); ++i) subj[i].append(chainOf(ctx, loops[i]));
  std::size_t pieces = 0;
  for (auto _ : state) {
    for (ExClip::PolygonChainChain& s : subj) {
      clip.addPaths(s, ExClip::Subject, true);
      clip.execute(ExClip::Intersection, out, ExClip::EvenOdd, ExClip::EvenOdd);
      pieces += out.size();
      clip.removePaths(ExClip::Subject);
    }
  }
  out.removeAll();
  for (ExClip::PolygonChainChain& s : subj) s.removeAll();
  clipSide.removeAll();
  benchmark::DoNotOptimize(pieces);
  peakMemory(state);
}
BENCHMARK(BM_ScanBeamEngine)->Unit(benchmark::kMillisecond);

void BM_ClipPolyShape(benchmark::State& state) {
  const bool scanBeam = state.range(0) != 0;
  ExClip::ClipSpace space;
  ExClip::ClipPoly* shape = space.createClipPoly();
  const Loop b = boundary();
  ExClip::Polygon3d poly;
  poly.points = b.data();
  poly.count = unsigned(b.size());
  const ZaGeVector3d z = ZaGeVector3d::kZAxis;
  poly.precompute(&z, true, nullptr);
  space.appendPolygon(shape, poly, ExClip::ClipPoly::kOrdinary);
  const std::vector<Loop> loops = subjects();
  std::size_t pieces = 0;
  for (auto _ : state) {
    for (const Loop& l : loops) {
      ExClip::PolygonChainChain in, out;
      in.append(chainOf(space, l));
      ExClip::ClipShape::PolyClipStats stats;
      if (scanBeam) shape->enhancedClipper(in, out, stats);
      else shape->greinerHormannClipper(in, out, stats);
      pieces += out.size();
      in.removeAll();
      out.removeAll();
    }
  }
  space.deleteShape(shape);
  benchmark::DoNotOptimize(pieces);
  peakMemory(state);
}
BENCHMARK(BM_ClipPolyShape)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A ring of n vertices around the origin whose radius waves `waves` times.
Loop wavyRing(int n, double radius, int waves, double phase) {
  Loop l;
  l.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, r = radius + 5.0 * std::sin(waves * a + phase);
    l.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
  }
  return l;
}

void BM_ScanBeamLargeBoolean(benchmark::State& state) {
  const int n = int(state.range(0));
  const bool tree = state.range(1) != 0;
  ExClip::ClipContext ctx;
  ExClip::PolygonChainChain subj, clp, out;
  subj.append(chainOf(ctx, wavyRing(n, 100.0, 37, 0.0)));
  clp.append(chainOf(ctx, wavyRing(n, 101.0, 41, 1.0)));
  std::size_t points = 0;
  for (auto _ : state) {
    for (int op = 0; op < 4; ++op) {
      ExClip::PolyClip clip(&ctx);
      clip.addPaths(subj, ExClip::Subject, true);
      clip.addPaths(clp, ExClip::Clip, true);
      if (tree) {
        ExClip::PolyTree result;
        clip.execute(ExClip::ClipType(op), result, ExClip::EvenOdd, ExClip::EvenOdd);
        for (const ExClip::PolyNode* node = result.getFirst(); node; node = node->getNext()) {
          points += node->contour.size();
        }
      } else {
        clip.execute(ExClip::ClipType(op), out, ExClip::EvenOdd, ExClip::EvenOdd);
        for (const ExClip::PolygonChainElem* c = out.first; c; c = c->next) points += c->size();
        out.removeAll();
      }
    }
  }
  subj.removeAll();
  clp.removeAll();
  benchmark::DoNotOptimize(points);
  state.counters["vertices"] = double(n);
  peakMemory(state);
}
BENCHMARK(BM_ScanBeamLargeBoolean)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

std::vector<ZaGeNurbCurve3d> splines() {
  std::vector<ZaGeNurbCurve3d> out;
  ZaGeKnotVector knots;
  for (double k : {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}) knots.append(k);
  for (int gx = 0; gx < 30; ++gx) {
    for (int gy = 0; gy < 30; ++gy) {
      const double x = -120 + gx * 8.0, y = -120 + gy * 8.0;
      if ((gx + gy) % 2) {
        ZaGePoint3dArray cps;
        for (int i = 0; i < 6; ++i) cps.append(ZaGePoint3d(x + 1.4 * i, y + (i % 2 ? 7.0 : 0.0), 0.0));
        out.emplace_back(3, knots, cps, false);
      } else {
        const ZaGeEllipArc3d c(ZaGePoint3d(x + 3.5, y + 3.5, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3.5, 3.5);
        out.emplace_back(c);
      }
    }
  }
  return out;
}

void BM_ClipNurbsCurves(benchmark::State& state) {
  ExClip::ClipSpace space;
  ExClip::ClipPoly* shape = space.createClipPoly();
  const Loop b = boundary();
  ExClip::Polygon3d poly;
  poly.points = b.data();
  poly.count = unsigned(b.size());
  const ZaGeVector3d z = ZaGeVector3d::kZAxis;
  poly.precompute(&z, true, nullptr);
  space.appendPolygon(shape, poly, ExClip::ClipPoly::kOrdinary);
  space.pushShape(shape);
  const std::vector<ZaGeNurbCurve3d> curves = splines();
  std::size_t pieces = 0;
  for (auto _ : state) {
    for (const ZaGeNurbCurve3d& c : curves) {
      ExClip::ClipIntervalChain in;
      space.clipCurve(&c, in, nullptr, true);
      for (const ExClip::ClipIntervalElem* iv = in.first; iv; iv = iv->next) {
        ZaGeCurve3d* piece = space.curveAtInterval(&c, *iv);
        pieces += piece != nullptr;
        ExClip::ClipContext::geCurveKill(piece);
      }
      in.removeAll();
    }
  }
  space.popShape(shape, true);
  benchmark::DoNotOptimize(pieces);
  state.counters["pieces"] = double(pieces) / double(state.iterations());
  peakMemory(state);
}
BENCHMARK(BM_ClipNurbsCurves)->Unit(benchmark::kMillisecond);

}  // namespace zabench_clip_engine

BENCHMARK_MAIN();
