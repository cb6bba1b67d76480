// Benchmark of large clip boundaries through the staged clipper: an image
// whose boundary has n points (a circle, a star, a comb of bridged square
// loops) cut by a plane, and a viewport boundary of n points (a circle, a
// star) that polylines and polygons are clipped by. The time per iteration
// should grow about linearly with n. Peak memory is the process's maximum
// resident size.
//
//     usage: za_gi_clip_boundary_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gi/clip/GiOrthoClipperExImpl.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zabench_clip_boundary {

// Counts what leaves the clipper.
class Counter : public ZaGiEmptyGeometry {
 public:
  std::size_t calls = 0;
  void polylineProc(std::int32_t, const ZaGePoint3d*, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {
    ++calls;
  }
  void shellProc(std::int32_t, const ZaGePoint3d*, std::int32_t, const std::int32_t*, const ZaGiEdgeData*,
                 const ZaGiFaceData*, const ZaGiVertexData*) override {
    ++calls;
  }
  void polygonProc(std::int32_t, const ZaGePoint3d*, const ZaGeVector3d*, const ZaGeVector3d*) override { ++calls; }
  void rasterImageProc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiRasterImage*,
                       const ZaGePoint2d*, std::uint32_t, bool, double, double, double) override {
    ++calls;
  }
};

// A staged clipper between an entry point and a counter.
struct Chain {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiOrthoClipperEx> clipperEx;
  ZaSmartPtr<ZaGiOrthoClipperEx> clip = ZaGiOrthoClipperEx::createObject();
  ZaGiConveyorEntryPoint entry;
  Counter out;
  Chain() {
    clip->input().addSourceNode(entry);
    clip->output().setDestGeometry(out);
  }
  ~Chain() { clip->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
};

// n points about (cx, cy); every other point pulled in to `inner` times the
// radius (1: a circle).
std::vector<ZaGePoint2d> ring(std::size_t n, double cx, double cy, double r, double inner) {
  std::vector<ZaGePoint2d> pts;
  const double pi = std::acos(-1.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2 * pi * double(i) / double(n), k = i % 2 ? inner : 1.0;
    pts.emplace_back(cx + k * r * std::cos(a), cy + k * r * std::sin(a));
  }
  return pts;
}

// Squares of side 0.5 hung from one corner of an outer square by edges
// walked there and back: about n points, n / 6 loops.
std::vector<ZaGePoint2d> comb(std::size_t n) {
  const std::size_t m = n / 6, side = std::size_t(std::ceil(std::sqrt(double(m))));
  const double step = 9.0 / double(side + 1);
  std::vector<ZaGePoint2d> pts{{0.5, 0.5}};
  for (std::size_t k = 0; k < m; ++k) {
    const double x = 0.5 + step * double(k % side + 1) - step / 4, y = 0.5 + step * double(k / side + 1) - step / 4;
    const double s = step / 2;
    pts.insert(pts.end(), {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}, {0.5, 0.5}});
  }
  pts.insert(pts.end(), {{9.5, 0.5}, {9.5, 9.5}, {0.5, 9.5}});
  return pts;
}

void peakMemory(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_kB"] = double(u.ru_maxrss);
}

// An image boundary cut by the plane x = 3 of the image's pixel space.
void imageBoundary(benchmark::State& state, const std::vector<ZaGePoint2d>& boundary) {
  Chain c;
  const ZaGePoint3d origin(3, 0, 0);
  const ZaGeVector3d normal(-1, 0, 0);
  c.clip->pushClipStage(0, nullptr, 0, nullptr, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin, &normal);
  GiBlankImage image(10, 10);
  for (auto _ : state)
    c.in().rasterImageProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &image, boundary.data(), std::uint32_t(boundary.size()),
                           false, 50, 50, 0);
  benchmark::DoNotOptimize(c.out.calls);
  state.SetComplexityN(state.range(0));
  peakMemory(state);
}

void BM_ImageCircle(benchmark::State& state) {
  imageBoundary(state, ring(std::size_t(state.range(0)), 5, 5, 4.5, 1.0));
}
void BM_ImageStar(benchmark::State& state) {
  imageBoundary(state, ring(std::size_t(state.range(0)), 5, 5, 4.5, 0.8));
}
void BM_ImageComb(benchmark::State& state) { imageBoundary(state, comb(std::size_t(state.range(0)))); }

// Subjects clipped by a viewport boundary about the origin of radius 100:
// a polyline across it, a square across it and a square inside.
void viewportBoundary(benchmark::State& state, double inner) {
  Chain c;
  const std::vector<ZaGePoint2d> boundary = ring(std::size_t(state.range(0)), 0, 0, 100, inner);
  const std::int32_t count = std::int32_t(boundary.size());
  c.clip->pushClipStage(1, &count, std::uint32_t(count), boundary.data(), 0, ZaGiOrthoClipperEx::kCCDontClassify,
                        nullptr, 0, nullptr, nullptr);
  const ZaGePoint3d line[] = {{-150, 1, 0}, {0, 2, 0}, {150, 3, 0}};
  const ZaGePoint3d across[] = {{50, -20, 0}, {150, -20, 0}, {150, 20, 0}, {50, 20, 0}};
  const ZaGePoint3d inside[] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
  for (auto _ : state) {
    c.in().polylineProc(3, line, nullptr, nullptr, -1);
    c.in().polygonProc(4, across, nullptr, nullptr);
    c.in().polygonProc(4, inside, nullptr, nullptr);
  }
  benchmark::DoNotOptimize(c.out.calls);
  state.SetComplexityN(state.range(0));
  peakMemory(state);
}

void BM_ViewportCircle(benchmark::State& state) { viewportBoundary(state, 1.0); }
void BM_ViewportStar(benchmark::State& state) { viewportBoundary(state, 0.98); }

BENCHMARK(BM_ImageCircle)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ImageStar)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ImageComb)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ViewportCircle)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ViewportStar)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace zabench_clip_boundary

BENCHMARK_MAIN();
