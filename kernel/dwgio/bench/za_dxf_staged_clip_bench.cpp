// Benchmark: the staged clipper, the node every viewport and clipped
// reference goes through, on the figures of real drawings. The figures of
// za_dxf_clip_bench (hatch loops, polylines, chained lines and arcs) are
// clipped against the same 50-vertex non-convex star, set as the clipper's
// boundary, through its conveyor input:
//
//   polygons   every hatch loop as one polygon, cut into the pieces inside
//   polylines  every polyline, cut into the runs inside
//
// Each case prints the pieces kept, the area or length kept, the best time
// of one pass over all figures and the peak resident size during the case
// next to the resident size before it. The clipper's public interface is
// all it uses, so the same source measures any build of the clipper.
//
//     usage: za_dxf_staged_clip_bench [FILE.dxf...]
//
// Without files it takes hatches_1.dxf and 6_closed_loop_with_arcs.dxf from
// the real-world drawings beside the corpus, and says so and stops when
// they are not there.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ZaClipBenchFigures.h"
#include "ZaLoadBench.h"
#include "gi/clip/GiOrthoClipper.h"
#include "gi/conveyor/GiConveyorNode.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/vectorizer/GiModule.h"

namespace zastaged_bench {
using zaclip_bench::Path;

/// What one pass kept.
struct Tally {
  std::size_t pieces = 0;
  double measure = 0.0;  // area of polygons, length of polylines
};

/// Adds up what the clipper lets through.
class TallySink : public ZaGiEmptyGeometry {
 public:
  Tally tally;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {
    ++tally.pieces;
    for (std::int32_t i = 1; i < n; ++i) tally.measure += p[i - 1].distanceTo(p[i]);
  }
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, const ZaGeVector3d*) override {
    ++tally.pieces;
    double a = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      const ZaGePoint3d& q = p[(i + 1) % n];
      a += p[i].x * q.y - q.x * p[i].y;
    }
    tally.measure += std::fabs(a / 2);
  }
};

/// The 50-vertex star about the figures' extents, as za_dxf_clip_bench
/// draws it.
std::vector<ZaGePoint2d> starBoundary(const ZaGeExtents3d& box) {
  const ZaGePoint3d c = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
  const double outer = 0.5 * std::max(box.maxPoint().x - box.minPoint().x, box.maxPoint().y - box.minPoint().y);
  std::vector<ZaGePoint2d> star;
  for (int i = 0; i < 50; ++i) {
    const double a = 2 * M_PI * i / 50, r = i % 2 ? 0.6 * outer : outer;
    star.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  return star;
}

/// A staged clipper with the star as its boundary, between an entry point
/// and a tally.
class Setup {
 public:
  explicit Setup(const std::vector<ZaGePoint2d>& star) : m_clip(ZaGiOrthoClipperEx::createObject()) {
    m_clip->input().addSourceNode(m_entry);
    m_clip->output().setDestGeometry(m_sink);
    m_clip->set(std::uint32_t(star.size()), star.data(), false, 0.0, false, 0.0);
  }
  ~Setup() { m_clip->input().removeSourceNode(m_entry); }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;

  Tally polygons(const std::vector<Path>& loops) {
    m_sink.tally = {};
    for (const Path& l : loops) m_entry.destGeometry().polygonProc(std::int32_t(l.size()), l.data(), nullptr, nullptr);
    return m_sink.tally;
  }
  Tally polylines(const std::vector<Path>& lines) {
    m_sink.tally = {};
    for (const Path& l : lines)
      m_entry.destGeometry().polylineProc(std::int32_t(l.size()), l.data(), nullptr, nullptr, -1);
    return m_sink.tally;
  }

 private:
  ZaSmartPtr<ZaGiOrthoClipperEx> m_clip;
  ZaGiConveyorEntryPoint m_entry;
  TallySink m_sink;
};

long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

double secondsOf(const std::function<Tally()>& pass, int reps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) pass();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// One line per case: the kept tally of a pass, then the best of five
/// batches of passes, each batch lasting at least 50 ms.
void runCase(const char* figures, const std::function<Tally()>& pass) {
  const long before = residentKiB();
  zaload_bench::resetPeakMemory();
  const Tally t = pass();
  int reps = 1;
  double s = secondsOf(pass, reps);
  while (s < 0.05 && reps < (1 << 22)) s = secondsOf(pass, reps *= 2);
  double best = s / reps;
  for (int b = 0; b < 4; ++b) best = std::min(best, secondsOf(pass, reps) / reps);
  std::printf("  %-9s %7zu %16.6f %12.2f %10ld %10ld\n", figures, t.pieces, t.measure, best * 1e6,
              zaload_bench::peakMemoryKiB(), before);
  std::fflush(stdout);
}

void benchDrawing(const std::string& path) {
  std::printf("%s\n", path.c_str());
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  try {
    zadbReadDrawing(db.get(), zadxftool::openForRead(path.c_str()).get(), nullptr);
  } catch (const ZaError& e) {
    std::printf("  not read: error %d\n", int(e.code()));
    return;
  }
  const zaclip_bench::Figures f = zaclip_bench::collectFigures(db.get());
  if (!f.extents.isValidExtents()) {
    std::printf("  nothing to clip (%d records not followed)\n", f.unread);
    return;
  }
  std::vector<Path> loops;
  for (const std::vector<Path>& set : f.loopSets) loops.insert(loops.end(), set.begin(), set.end());
  std::printf("  %zu loops, %zu polylines\n", loops.size(), f.polylines.size());
  std::printf("  %-9s %7s %16s %12s %10s %10s\n", "figures", "pieces", "area/length", "us per pass", "peak KiB",
              "before KiB");
  Setup s(starBoundary(f.extents));
  if (!loops.empty()) runCase("polygons", [&] { return s.polygons(loops); });
  if (!f.polylines.empty()) runCase("polylines", [&] { return s.polylines(f.polylines); });
}

/// The file of that name under `root` (names are unique there); empty when none.
std::string findByName(const std::filesystem::path& root, const std::string& name) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().filename() == name) return it->path().string();
  return {};
}
}  // namespace zastaged_bench

int main(int argc, char** argv) {
  std::vector<std::string> files(argv + 1, argv + argc);
  if (files.empty()) {
    const std::filesystem::path root = std::filesystem::path(ZA_CORPUS_DIR) / ".." / "realworld";
    for (const char* name : {"hatches_1.dxf", "6_closed_loop_with_arcs.dxf"}) {
      std::string path = zastaged_bench::findByName(root, name);
      if (path.empty()) {
        std::printf("skipped: %s not found under %s\n", name, root.lexically_normal().c_str());
        return 0;
      }
      files.push_back(path);
    }
  }
  zadxftool::drawingRuntimeUp();
  zagiInitialize();
  for (const std::string& f : files) zastaged_bench::benchDrawing(f);
  zagiUninitialize();
  return 0;
}
