// The frame round MText columns of different heights: the outline of the
// union of the column rectangles, when neighbouring rectangles overlap.
#include <algorithm>
#include <cmath>

#include "entities/text/ZaDbMTextLayout.h"

namespace ZaDbMTextFramesDetail {
constexpr double kTol = 1e-10;

/// The crossing of a horizontal segment (a, b) with a vertical one (c, d)
/// of the text's frame.
bool crossing(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGePoint3d& d,
              ZaGePoint3d& at) {
  const double x = c.x, y = a.y;
  if (x < std::min(a.x, b.x) - kTol || x > std::max(a.x, b.x) + kTol) return false;
  if (y < std::min(c.y, d.y) - kTol || y > std::max(c.y, d.y) + kTol) return false;
  at.set(x, y, a.z);
  return true;
}

struct Column {
  const ZaGePoint3d *tl, *bl, *br, *tr;
  double height() const { return tl->y - bl->y; }
};
}  // namespace ZaDbMTextFramesDetail

bool mergingMultiColumsFrames(const std::vector<ZaGePoint3d>& rectangles, std::vector<ZaGePoint3d>& merged) {
  using namespace ZaDbMTextFramesDetail;
  merged.clear();
  const std::size_t n = rectangles.size() / 5;
  if (n < 2) return false;
  auto column = [&](std::size_t i) {
    const ZaGePoint3d* p = &rectangles[5 * i];
    return Column{p, p + 1, p + 2, p + 3};
  };
  merged = {*column(0).tl, *column(0).bl};
  bool taller = true;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Column a = column(i), c = column(i + 1);
    ZaGePoint3d at;
    taller = c.height() > a.height();
    // A gap between two columns leaves every column its own frame.
    if (taller ? !crossing(*a.br, *a.bl, *c.tl, *c.bl, at) : !crossing(*c.br, *c.bl, *a.tr, *a.br, at)) {
      merged.clear();
      return false;
    }
    if (taller) merged.push_back(at), merged.push_back(*c.bl);
    else merged.push_back(*a.br), merged.push_back(at);
  }
  const Column last = column(n - 1);
  if (taller) merged.push_back(*last.bl);
  merged.insert(merged.end(), {*last.br, *last.tr, *column(0).tl});
  return true;
}
