// Benchmark: the clipping engine on the figures of real drawings. Each
// drawing is read by the DXF reader; its hatch loops, polylines and chained
// lines and arcs (ZaClipBenchFigures.h) are clipped against a 50-vertex
// non-convex star (25 spikes, inner radius 0.6 of the outer) centred on the
// figures' extents, its spikes reaching the middle of their longer side:
//
//   polygons  shape linking     the star's polygon clip shape, by linking and
//                               tracing crossings (crossing rings fall back
//                               to its scan-beam clipper)
//   polygons  shape scan-beam   the same shape through its scan-beam clipper,
//                               its clip side kept between polygons
//   polygons  scan-beam         the scan-beam clipper alone, the star's edges
//                               prepared once, each loop group a subject
//   polylines shape             the clip space's polyline clipping by the shape
//   polylines scan-beam         open subjects of the scan-beam clipper
//
// A hatch's loops are grouped by nesting into outer loops with their holes,
// each group clipped as one polygon. Each case prints the pieces kept, the
// area (polygons) or length (polylines) kept, the best time of one pass
// over all figures and the peak resident size during the case next to the
// resident size before it (the drawing and runtime being in both).
//
//     usage: za_dxf_clip_bench [FILE.dxf...]
//
// Without files it takes hatches_1.dxf and 6_closed_loop_with_arcs.dxf from
// the real-world drawings beside the corpus, and says so and stops when
// they are not there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ZaClipBenchFigures.h"
#include "ZaLoadBench.h"
#include "gi/clipengine/ExClipPolyClip.h"
#include "gi/clipengine/ExClipSpace.h"

namespace zaclip_bench {

using Group = std::vector<Path>;  // an outer loop, then its holes

/// What one drawing gives the cases.
struct Workload {
  std::vector<Group> groups;
  std::vector<Path> polylines;
  Path boundary;
  std::size_t loops = 0, vertices = 0;
};

/// What one pass kept.
struct Tally {
  std::size_t pieces = 0;
  double measure = 0.0;  // area of polygons, length of polylines
};

ExClip::PolygonChainElem* chainOf(ExClip::ClipContext& ctx, const Path& path) {
  ExClip::PolygonChainElem* c = ctx.newPolygon();
  for (const ZaGePoint3d& p : path) {
    ExClip::ClipPointElem* e = ctx.newPoint();
    e->point = p;
    c->append(e);
  }
  return c;
}

void appendGroup(ExClip::ClipContext& ctx, const Group& group, ExClip::PolygonChainChain& out) {
  for (std::size_t i = 0; i < group.size(); ++i) {
    ExClip::PolygonChainElem* c = chainOf(ctx, group[i]);
    if (i > 0) c->flags |= ExClip::PolygonChain::kFurtherContour;
    out.append(c);
  }
}

double loopArea(const Path& l) {
  double a = 0.0;
  for (std::size_t i = 0; i < l.size(); ++i) {
    const ZaGePoint3d& p = l[i];
    const ZaGePoint3d& q = l[(i + 1) % l.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a / 2);
}

bool insideLoop(const ZaGePoint3d& q, const Path& l) {
  bool in = false;
  for (std::size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
    if ((l[i].y > q.y) != (l[j].y > q.y) &&
        q.x < l[j].x + (q.y - l[j].y) * (l[i].x - l[j].x) / (l[i].y - l[j].y))
      in = !in;
  }
  return in;
}

/// The loops of one hatch by nesting (a loop's depth is the number of
/// loops around its first vertex): each loop of even depth with the loops
/// that lie directly inside it as its holes; an island inside a hole starts
/// a group of its own.
std::vector<Group> nestedGroups(const std::vector<Path>& loops) {
  const std::size_t n = loops.size();
  std::vector<std::size_t> parent(n, n), depth(n, 0), groupOf(n, n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i || !insideLoop(loops[i][0], loops[j])) continue;
      ++depth[i];
      if (parent[i] == n || loopArea(loops[j]) < loopArea(loops[parent[i]])) parent[i] = j;
    }
  }
  std::vector<Group> groups;
  for (std::size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 == 0 || depth[parent[i]] % 2 != 0) groupOf[i] = groups.size(), groups.push_back({loops[i]});
  }
  for (std::size_t i = 0; i < n; ++i)
    if (groupOf[i] == n) groups[groupOf[parent[i]]].push_back(loops[i]);
  return groups;
}

/// The 50-vertex star about the figures' extents.
Path starBoundary(const ZaGeExtents3d& box) {
  const ZaGePoint3d c = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
  const double outer = 0.5 * std::max(box.maxPoint().x - box.minPoint().x, box.maxPoint().y - box.minPoint().y);
  Path star;
  for (int i = 0; i < 50; ++i) {
    const double a = 2 * M_PI * i / 50, r = i % 2 ? 0.6 * outer : outer;
    star.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a), 0.0);
  }
  return star;
}

Workload workloadOf(const Figures& f) {
  Workload w;
  for (const std::vector<Path>& set : f.loopSets) {
    std::vector<Group> g = set.size() > 1 ? nestedGroups(set) : std::vector<Group>{set};
    w.groups.insert(w.groups.end(), g.begin(), g.end());
    w.loops += set.size();
    for (const Path& l : set) w.vertices += l.size();
  }
  w.polylines = f.polylines;
  for (const Path& p : f.polylines) w.vertices += p.size();
  w.boundary = starBoundary(f.extents);
  return w;
}

double signedArea(const ExClip::PolygonChain& c) {
  double a = 0.0;
  for (const ExClip::ClipPointElem* e = c.first; e; e = e->next) {
    const ZaGePoint3d& p = e->point;
    const ZaGePoint3d& q = (e->next ? e->next : c.first)->point;
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

/// Pieces and area of a result: holes by their mark (the shape's results)
/// or by their orientation (the scan-beam clipper's).
void tallyPolygons(const ExClip::PolygonChainChain& out, bool holesMarked, Tally& t) {
  for (const ExClip::PolygonChainElem* c = out.first; c; c = c->next) {
    const double a = signedArea(*c);
    const bool hole = (c->flags & ExClip::PolygonChain::kFurtherContour) != 0;
    t.measure += holesMarked ? (hole ? -std::fabs(a) : std::fabs(a)) : a;
    t.pieces += holesMarked ? !hole : a > 0;
  }
}

/// A clip space with the boundary's polygon shape pushed.
struct ShapeSetup {
  ExClip::ClipSpace space;
  ExClip::ClipPoly* shape = nullptr;

  explicit ShapeSetup(const Path& boundary) : shape(space.createClipPoly()) {
    ExClip::Polygon3d poly;
    poly.points = boundary.data();
    poly.count = unsigned(boundary.size());
    const ZaGeVector3d z = ZaGeVector3d::kZAxis;
    poly.precompute(&z, true, nullptr);
    space.appendPolygon(shape, poly, ExClip::ClipPoly::kOrdinary);
    space.pushShape(shape);
  }
  ~ShapeSetup() { space.popShape(shape, true); }
};

Tally shapePolygons(ShapeSetup& s, const Workload& w, bool scanBeam) {
  Tally t;
  for (const Group& g : w.groups) {
    ExClip::PolygonChainChain in, out;
    appendGroup(s.space, g, in);
    ExClip::ClipShape::PolyClipStats stats;
    if (scanBeam) s.shape->enhancedClipper(in, out, stats);
    else s.shape->greinerHormannClipper(in, out, stats);
    tallyPolygons(out, true, t);
    in.removeAll();
    out.removeAll();
  }
  return t;
}

/// Where a polyline parameter lies along it: null is an end.
double lengthAt(const Path& p, const ExClip::ClipParam* at, bool atEnd) {
  const std::size_t segments = at ? std::min<std::size_t>(std::size_t(std::max(at->segment, 0)), p.size() - 1)
                                  : (atEnd ? p.size() - 1 : 0);
  double s = 0.0;
  for (std::size_t i = 0; i < segments; ++i) s += p[i].distanceTo(p[i + 1]);
  if (at && segments + 1 < p.size()) s += at->param * p[segments].distanceTo(p[segments + 1]);
  return s;
}

Tally shapePolylines(ShapeSetup& s, const Workload& w) {
  Tally t;
  for (const Path& p : w.polylines) {
    ExClip::ClipIntervalChain inside;
    s.space.clipLineSegment(unsigned(p.size() - 1), p.data(), inside, nullptr);
    for (const ExClip::ClipIntervalElem* iv = inside.first; iv; iv = iv->next) {
      ++t.pieces;
      t.measure += lengthAt(p, iv->to.get(), true) - lengthAt(p, iv->from.get(), false);
    }
    inside.removeAll();
  }
  return t;
}

/// The scan-beam clipper with the boundary's edges added once as the clip side.
struct ScanBeamSetup {
  ExClip::ClipContext ctx;
  ExClip::PolyClip clip{&ctx};
  ExClip::PolygonChainChain clipSide;

  explicit ScanBeamSetup(const Path& boundary) {
    clipSide.append(chainOf(ctx, boundary));
    clip.addPaths(clipSide, ExClip::Clip, true);
  }
  ~ScanBeamSetup() { clipSide.removeAll(); }
};

Tally scanBeamPolygons(ScanBeamSetup& s, const Workload& w) {
  Tally t;
  for (const Group& g : w.groups) {
    ExClip::PolygonChainChain in, out;
    appendGroup(s.ctx, g, in);
    s.clip.addPaths(in, ExClip::Subject, true);
    s.clip.execute(ExClip::Intersection, out, ExClip::EvenOdd, ExClip::EvenOdd);
    tallyPolygons(out, false, t);
    s.clip.removePaths(ExClip::Subject);
    in.removeAll();
    out.removeAll();
  }
  return t;
}

double pathLength(const ExClip::PolygonChain& c) {
  double s = 0.0;
  for (const ExClip::ClipPointElem* e = c.first; e && e->next; e = e->next) s += e->point.distanceTo(e->next->point);
  return s;
}

Tally scanBeamPolylines(ScanBeamSetup& s, const Workload& w) {
  Tally t;
  for (const Path& p : w.polylines) {
    ExClip::PolygonChainChain in;
    in.append(chainOf(s.ctx, p));
    s.clip.addPaths(in, ExClip::Subject, false);
    ExClip::PolyTree tree;
    s.clip.execute(ExClip::Intersection, tree, ExClip::EvenOdd, ExClip::EvenOdd);
    for (const ExClip::PolyNode* n = tree.getFirst(); n; n = n->getNext()) {
      if (!n->isOpen()) continue;
      ++t.pieces;
      t.measure += pathLength(n->contour);
    }
    tree.clear();
    s.clip.removePaths(ExClip::Subject);
    in.removeAll();
  }
  return t;
}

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
void runCase(const char* figures, const char* method, const std::function<Tally()>& pass) {
  const long before = residentKiB();
  zaload_bench::resetPeakMemory();
  const Tally t = pass();
  int reps = 1;
  double s = secondsOf(pass, reps);
  while (s < 0.05 && reps < (1 << 22)) s = secondsOf(pass, reps *= 2);
  double best = s / reps;
  for (int b = 0; b < 4; ++b) best = std::min(best, secondsOf(pass, reps) / reps);
  std::printf("  %-9s %-16s %7zu %16.6f %12.2f %10ld %10ld\n", figures, method, t.pieces, t.measure, best * 1e6,
              zaload_bench::peakMemoryKiB(), before);
  std::fflush(stdout);
}

void runCases(const Workload& w) {
  std::printf("  %-9s %-16s %7s %16s %12s %10s %10s\n", "figures", "clipper", "pieces", "area/length",
              "us per pass", "peak KiB", "before KiB");
  const bool polygons = !w.groups.empty(), polylines = !w.polylines.empty();
  {
    ShapeSetup s(w.boundary);
    if (polygons) runCase("polygons", "shape linking", [&] { return shapePolygons(s, w, false); });
    if (polygons) runCase("polygons", "shape scan-beam", [&] { return shapePolygons(s, w, true); });
    if (polylines) runCase("polylines", "shape", [&] { return shapePolylines(s, w); });
  }
  ScanBeamSetup b(w.boundary);
  if (polygons) runCase("polygons", "scan-beam", [&] { return scanBeamPolygons(b, w); });
  if (polylines) runCase("polylines", "scan-beam", [&] { return scanBeamPolylines(b, w); });
}

/// Reads the drawing and runs every case on its figures; a drawing that
/// does not read, or gives nothing to clip, is a line of its own.
void benchDrawing(const std::string& path) {
  std::printf("%s\n", path.c_str());
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  try {
    zadbReadDrawing(db.get(), zadxftool::openForRead(path.c_str()).get(), nullptr);
  } catch (const ZaError& e) {
    std::printf("  not read: error %d\n", int(e.code()));
    return;
  }
  const Figures f = collectFigures(db.get());
  if (!f.extents.isValidExtents()) {
    std::printf("  nothing to clip (%d records not followed)\n", f.unread);
    return;
  }
  const Workload w = workloadOf(f);
  std::printf("  %zu loops in %zu groups, %zu polylines, %zu vertices, %d records not followed\n", w.loops,
              w.groups.size(), w.polylines.size(), w.vertices, f.unread);
  runCases(w);
}

/// The file of that name under `root` (names are unique there); empty when none.
std::string findByName(const std::filesystem::path& root, const std::string& name) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().filename() == name) return it->path().string();
  return {};
}

}  // namespace zaclip_bench

int main(int argc, char** argv) {
  std::vector<std::string> files(argv + 1, argv + argc);
  if (files.empty()) {
    const std::filesystem::path root = std::filesystem::path(ZA_CORPUS_DIR) / ".." / "realworld";
    for (const char* name : {"hatches_1.dxf", "6_closed_loop_with_arcs.dxf"}) {
      std::string path = zaclip_bench::findByName(root, name);
      if (path.empty()) {
        std::printf("skipped: %s not found under %s\n", name, root.lexically_normal().c_str());
        return 0;
      }
      files.push_back(path);
    }
  }
  zadxftool::drawingRuntimeUp();
  for (const std::string& f : files) zaclip_bench::benchDrawing(f);
  return 0;
}
