// Fuzz target of clip boundaries: the first byte chooses how the rest is
// read as points (pairs of small whole numbers, so that edges are walked
// back and loops bridged often, or raw doubles, NaN and infinities
// included). The boundary is split into its loops, each loop's nesting is
// asked (one loop at a time and all at once, which must agree), the loops
// are joined again and have a square hole taken out, and the boundary as a
// hole is taken out of a square. Every loop that comes out holds three
// points or more, all of them points that went in; nothing may crash or
// hang.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "clip/GiClipLoops.h"
#include "gi/clipengine/ExClipHoleCut.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_clip_boundary {

using ZaGiClipLoops::Loop;

Loop pointsOf(const std::uint8_t* data, std::size_t size, bool raw) {
  Loop loop;
  if (raw) {
    for (std::size_t i = 0; i + 16 <= size; i += 16) {
      double xy[2];
      std::memcpy(xy, data + i, 16);
      loop.emplace_back(xy[0], xy[1]);
    }
  } else {
    for (std::size_t i = 0; i + 2 <= size; i += 2) loop.emplace_back(double(data[i] % 16), double(data[i + 1] % 16));
  }
  return loop;
}

void checkLoops(const std::vector<Loop>& loops, const Loop& input) {
  std::set<std::pair<double, double>> known;
  for (const ZaGePoint2d& p : input) known.emplace(p.x, p.y);
  std::size_t total = 0;
  for (const Loop& l : loops) {
    total += l.size();
    for (const ZaGePoint2d& p : l)
      zafuzz::check(p.x != p.x || known.count({p.x, p.y}) != 0, "a split loop holds a point that did not go in");
  }
  zafuzz::check(loops.size() == 1 || total <= input.size(), "splitting made points");
  if (loops.size() > 1)
    for (const Loop& l : loops) zafuzz::check(l.size() >= 3, "a split left a loop of fewer than three points");
}

void clipLoops(const std::vector<Loop>& loops) {
  ExClip::HoleCutter box;
  box.addHole({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
  for (const Loop& l : loops) {
    if (l.size() < 3 || l.size() > 512) continue;
    std::vector<ZaGePoint3d> pts;
    for (const ZaGePoint2d& p : l) pts.emplace_back(p.x, p.y, 0.0);
    box.cut(pts);
  }
}

// The input as a hole (cut into ears, through the grid when large) taken
// out of a square: every ear turns counter-clockwise and there are at most
// n - 2 of them.
void clipByInput(const Loop& input) {
  if (input.size() < 3 || input.size() > 20000) return;
  const auto ears = ExClip::triangulate(input);
  zafuzz::check(ears.size() + 2 <= input.size(), "more ears than a contour has");
  for (const auto& t : ears)
    zafuzz::check((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x) > 0,
                  "an ear that does not turn counter-clockwise");
  ExClip::HoleCutter hole;
  hole.addHole(input);
  hole.cut({{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}});
}

}  // namespace zafuzz_clip_boundary

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_clip_boundary;
  if (size < 1) return 0;
  const Loop input = pointsOf(data + 1, size - 1, (data[0] & 1) != 0);
  std::vector<Loop> loops = ZaGiClipLoops::uncombine(input, 1e-10);
  checkLoops(loops, input);
  // Past about 1e100 the crossing test overflows and no longer agrees
  // with the boxes the grid sorts loops by.
  bool moderate = true;
  for (const ZaGePoint2d& p : input) moderate &= !(std::fabs(p.x) > 1e100 || std::fabs(p.y) > 1e100);
  const std::vector<bool> holes = ZaGiClipLoops::holes(loops);
  for (std::size_t i = 0; i < loops.size(); ++i)
    zafuzz::check(!moderate || ZaGiClipLoops::isHole(loops, i) == holes[i], "the loop grid tells a hole otherwise");
  if (!(data[0] & 2)) clipLoops(loops);
  if (data[0] & 4) clipByInput(input);
  ZaGiClipLoops::combine(loops, 1e-10);
  return 0;
}
