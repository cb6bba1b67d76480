// Objects that paint themselves, met by a bitmap view: the part of their
// frame the view field and the device show, and the whole frame's rectangle
// in device pixels, handed to the object's self-drawing extension.
#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "gi/conveyor/GiConveyorNode.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsViewImpl.h"
#include "raster/ExBitmapModule.h"
#include "runtime/gi/GiGeometry.h"

namespace zaraster_ownerdraw {

/// A rectangle of eye x and y.
struct Rect {
  double x0, y0, x1, y1;
  bool excludes(const ZaGePoint3d& lo, const ZaGePoint3d& hi) const {
    return hi.x < x0 || hi.y < y0 || lo.x > x1 || lo.y > y1;
  }
  void cut(const Rect& by) {
    x0 = std::max(x0, by.x0), y0 = std::max(y0, by.y0);
    x1 = std::min(x1, by.x1), y1 = std::min(y1, by.y1);
  }
  bool holds(const ZaGePoint3d& p) const {
    constexpr double kSlack = 1e-10;
    return p.x >= x0 - kSlack && p.x <= x1 + kSlack && p.y >= y0 - kSlack && p.y <= y1 + kSlack;
  }
};

/// The frame in eye coordinates with the box of its corners.
struct Frame {
  ZaGePoint3d o;
  ZaGeVector3d u, v;
  ZaGePoint3d lo, hi;
  ZaGePoint3d at(double s, double t) const { return o + u * s + v * t; }
};

Frame frameOf(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGeMatrix3d& toEye) {
  Frame f{toEye * origin, toEye * u, toEye * v, {}, {}};
  f.lo = f.hi = f.o;
  for (const ZaGePoint3d& c : {f.at(1, 0), f.at(0, 1), f.at(1, 1)}) {
    f.lo.set(std::min(f.lo.x, c.x), std::min(f.lo.y, c.y), std::min(f.lo.z, c.z));
    f.hi.set(std::max(f.hi.x, c.x), std::max(f.hi.y, c.y), std::max(f.hi.z, c.z));
  }
  return f;
}

bool axisParallel(const Frame& f) {
  const ZaGeVector3d& x = ZaGeVector3d::kXAxis;
  const ZaGeVector3d& y = ZaGeVector3d::kYAxis;
  return (f.u.isParallelTo(x) && f.v.isParallelTo(y)) || (f.u.isParallelTo(y) && f.v.isParallelTo(x));
}

/// The device's output rectangle in eye coordinates: its first corner
/// gives the lower bounds, its second the upper ones.
Rect deviceInEye(ZaGsViewImpl& view) {
  ZaGsDCRect rect;
  auto* vectorizeView = dynamic_cast<ZaGsBaseVectorizeView*>(&view);
  if (vectorizeView && vectorizeView->device()) vectorizeView->device()->getSize(rect);
  const ZaGeMatrix3d toEye = view.eyeToScreenMatrix().inverse();
  const ZaGePoint3d a = toEye * ZaGePoint3d(double(rect.m_minX), double(rect.m_minY), 0.0);
  const ZaGePoint3d b = toEye * ZaGePoint3d(double(rect.m_maxX), double(rect.m_maxY), 0.0);
  return Rect{a.x, a.y, b.x, b.y};
}

/// The visible parameter ranges [s0, s1] along u and [t0, t1] along v.
struct Ranges {
  double s0, s1, t0, t1;
  void take(double s, double t, bool sToo, bool tToo) {
    if (sToo) s0 = std::min(s0, s), s1 = std::max(s1, s);
    if (tToo) t0 = std::min(t0, t), t1 = std::max(t1, t);
  }
};

/// The parameters of the point at `tau` along frame edge `edge`.
void edgeParams(int edge, double tau, double& s, double& t) {
  switch (edge) {
    case 0: s = tau, t = 0.0; break;
    case 1: s = 1.0, t = tau; break;
    case 2: s = 1.0 - tau, t = 1.0; break;
    default: s = 0.0, t = 1.0 - tau; break;
  }
}

/// Widens the ranges by the crossings of frame edge `edge` (from a to e)
/// with the lines through the rectangle's edges.
void crossings(int edge, const ZaGePoint3d& a, const ZaGePoint3d& e, const Rect& r, Ranges& ranges) {
  const double tol = ZaGeContext::gTol.equalPoint();
  const ZaGePoint2d p[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
  for (int k = 0; k < 4; ++k) {
    const ZaGePoint2d& pk = p[k];
    const ZaGeVector2d d = pk - p[(k + 1) % 4];
    const double den = (e.y - a.y) * d.x - (e.x - a.x) * d.y;
    if (std::fabs(den) <= tol) continue;
    const double tau = ((pk.y - a.y) * d.x - (pk.x - a.x) * d.y) / den;
    if (!(tau > -tol && tau < 1.0 + tol)) continue;
    double s = 0.0, t = 0.0;
    edgeParams(edge, tau, s, t);
    ranges.take(s, t, k % 2 == 1, k % 2 == 0);
  }
}

/// The visible part of a frame that is not taken as aligned; false when
/// it is empty.
bool visiblePart(const Frame& f, const Rect& r, Ranges& ranges) {
  const double start = r.holds(f.o) ? 0.0 : 1.0;
  ranges = Ranges{start, 0.0, start, 0.0};
  const ZaGePoint3d corners[5] = {f.o, f.at(1, 0), f.at(1, 1), f.at(0, 1), f.o};
  const double ends[3][2] = {{1, 0}, {1, 1}, {0, 1}};
  for (int edge = 0; edge < 4; ++edge) {
    crossings(edge, corners[edge], corners[edge + 1], r, ranges);
    if (edge < 3 && r.holds(corners[edge + 1])) ranges.take(ends[edge][0], ends[edge][1], true, true);
  }
  return ranges.s1 > ranges.s0 + 1e-10 && ranges.t1 > ranges.t0 + 1e-10;
}

double planarLength(const ZaGeVector3d& v) { return std::hypot(v.x, v.y); }

/// What is handed on: the visible frame and the box of the device rectangle.
struct Handed {
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  ZaGePoint3d lo, hi;
};

bool handed(const Frame& f, const Rect& r, bool aligned, Handed& out) {
  if (aligned) {
    out = Handed{ZaGePoint3d(r.x0, r.y0, f.lo.z), ZaGeVector3d(r.x1 - r.x0, 0, 0), ZaGeVector3d(0, r.y1 - r.y0, 0),
                 f.lo, f.hi};
    return true;
  }
  Ranges g{};
  if (!visiblePart(f, r, g)) return false;
  out.origin = f.at(g.s0, g.t0);
  out.u = f.u * (g.s1 - g.s0), out.v = f.v * (g.t1 - g.t0);
  out.lo.set(r.x0 - planarLength(f.u * g.s0), r.y0 - planarLength(f.v * g.t0), f.lo.z);
  out.hi.set(r.x0 + planarLength(f.u * (1.0 - g.s0)), r.y0 + planarLength(f.v * (1.0 - g.t0)), f.hi.z);
  return true;
}

/// Rounds half away from zero into `to`; false when it does not fit.
bool toPixel(double value, std::int64_t& to) {
  const double r = std::round(value);
  if (!(std::fabs(r) < 9.2e18)) return false;
  to = std::int64_t(r);
  return true;
}

/// The device rectangle of the eye box: first corner the smaller x and the
/// larger y of the box on the screen.
bool deviceRect(const ZaGePoint3d& lo, const ZaGePoint3d& hi, const ZaGeMatrix3d& toScreen, ZaGsDCRect& rect) {
  ZaGePoint3d a(1e300, 1e300, 1e300), b(-1e300, -1e300, -1e300);
  for (int i = 0; i < 8; ++i) {
    const ZaGePoint3d c = toScreen * ZaGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    a.set(std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z));
    b.set(std::max(b.x, c.x), std::max(b.y, c.y), std::max(b.z, c.z));
  }
  return toPixel(a.x, rect.m_minX) && toPixel(b.y, rect.m_minY) && toPixel(b.x, rect.m_maxX) &&
         toPixel(a.y, rect.m_maxY);
}

}  // namespace zaraster_ownerdraw

void exOwnerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                   const ZaGiSelfGdiDrawable* object, bool aligned, ZaGsBaseVectorizer& vectorizer) {
  using namespace zaraster_ownerdraw;
  ZaGsViewImpl& view = vectorizer.view();
  const Frame f = frameOf(origin, u, v, vectorizer.getModelToEyeTransform());
  if (aligned && !axisParallel(f)) return;
  const Rect field{-view.fieldWidth() / 2, -view.fieldHeight() / 2, view.fieldWidth() / 2, view.fieldHeight() / 2};
  const Rect device = deviceInEye(view);
  if (field.excludes(f.lo, f.hi) || device.excludes(f.lo, f.hi)) return;
  Rect r{f.lo.x, f.lo.y, f.hi.x, f.hi.y};
  r.cut(field), r.cut(device);
  Handed h;
  if (!handed(f, r, aligned, h)) return;
  const ZaGeMatrix3d& toOutput = vectorizer.eyeToOutputTransform();
  ZaGsDCRect rect;
  if (!deviceRect(h.lo, h.hi, view.eyeToScreenMatrix(), rect)) return;
  ZaSmartPtr<ZaGiSelfGiDrawablePE> pe = ZaGiSelfGiDrawablePE::cast(const_cast<ZaGiSelfGdiDrawable*>(object));
  if (!object || !pe) return;
  pe->draw(const_cast<ZaGiSelfGdiDrawable*>(object), &vectorizer.output().destGeometry(), &vectorizer,
           vectorizer.regenType(), toOutput * h.origin, toOutput * h.u, toOutput * h.v, rect, false);
}

void ExGsBitmapVectorizeView::ownerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                          const ZaGiSelfGdiDrawable* object, bool aligned, bool) {
  onTraitsModified();
  exOwnerDrawDc(origin, u, v, object, aligned && view().renderMode() == 0, *this);
}
