// Gradient fill meshes: the shapes of the gradient kinds, their parameter
// at a point, and the colouring of a fill shell by them.
#include "entities/hatch/ZaDbHatchGradientMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "entities/hatch/ZaDbHatchGradient.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "runtime/text/ZaString.h"

namespace ZaDbHatchGradientMeshDetail {
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSqrt2 = 1.4142135623730951;

using Tri = std::array<std::int32_t, 3>;

/// A mesh under construction: z holds the height on the sphere.
struct Mesh {
  std::vector<ZaGePoint3d> pts;
  std::vector<Tri> tris;
  // Equal points are not merged, so an index stays valid for the life of the mesh.
  std::int32_t add(const ZaGePoint3d& p) {
    pts.push_back(p);
    return std::int32_t(pts.size() - 1);
  }
};

// Turns counterclockwise by a radians: a quarter turn takes (1, 0) to (0, 1).
ZaGeVector2d rot(double a, const ZaGeVector2d& v) {
  const double c = std::cos(a), s = std::sin(a);
  return ZaGeVector2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

ZaGePoint2d xy(const ZaGePoint3d& p) { return ZaGePoint2d(p.x, p.y); }
ZaGePoint3d at0(const ZaGePoint2d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

struct Box {
  double x0, y0, x1, y1;
  double dx() const { return x1 - x0; }
  double dy() const { return y1 - y0; }
  ZaGePoint2d mid() const { return ZaGePoint2d(x0 + dx() / 2, y0 + dy() / 2); }
};

Box boxOf(const ZaGePoint2d& lo, const ZaGePoint2d& hi) { return Box{lo.x, lo.y, hi.x, hi.y}; }

// The radius is half the longer side. A 20 by 10 box gives 10, and shift 1 at angle 0 moves the
// centre by (-5, 5).
void sphereCenterRadius(const Box& e, double shift, double angle, ZaGePoint2d& c, double& r) {
  r = std::max(e.dx(), e.dy()) / 2;
  c = e.mid() - rot(angle, ZaGeVector2d(shift / 2, -shift / 2)) * r;
}

// The radius is the full diagonal, and the centre lies half of it from the box centre: a 30 by 40
// box gives 50 and 25. Without shift the centre lies straight below, before turning; a shift
// swings it to 135 degrees clockwise from the turned x axis, whatever its size.
void halfSphereCenterRadius(const Box& e, double shift, double angle, ZaGePoint2d& c, double& r) {
  r = std::sqrt(e.dx() * e.dx() + e.dy() * e.dy());
  if (std::fabs(shift) <= 1e-10) c = e.mid() + rot(angle, ZaGeVector2d(0, -r / 2));
  else c = e.mid() + rot(angle - 2.356194490192345, ZaGeVector2d(1, 0)) * (r / 2);
}

// Puts the centre of the arcs well below the box, before turning, and finds the box points nearest
// to it (n) and farthest from it (f). A 40 by 20 box gives k = 1.5 * 1600 / 20 = 120.
void curvedCenter(const Box& e, double shift, double angle, ZaGePoint2d& c, ZaGePoint2d& n, ZaGePoint2d& f) {
  const double dx = e.dx(), dy = e.dy();
  const double k = 1.5 * (dx > dy ? dx * dx / dy : dy);
  const ZaGePoint2d m = e.mid();
  c = m + rot(angle, ZaGeVector2d(0, -k)) - rot(angle, ZaGeVector2d(shift * dy / 2, -shift * dy / 2));
  // With the centre within the box's x range the nearest point lies straight across on the near
  // side, and the farthest is the corner diagonally away. The next branch does the same for y;
  // otherwise both points are corners.
  if (e.x0 <= c.x && c.x <= e.x1) {
    n = ZaGePoint2d(c.x, c.y > m.y ? e.y1 : e.y0);
    f = ZaGePoint2d(m.x < c.x ? e.x0 : e.x1, c.y > m.y ? e.y0 : e.y1);
  } else if (e.y0 <= c.y && c.y <= e.y1) {
    n = ZaGePoint2d(c.x > m.x ? e.x1 : e.x0, c.y);
    f = ZaGePoint2d(c.x > m.x ? e.x0 : e.x1, m.y < c.y ? e.y0 : e.y1);
  } else {
    const bool left = c.x < e.x0, below = c.y < e.y0;
    n = ZaGePoint2d(left ? e.x0 : e.x1, below ? e.y0 : e.y1);
    f = ZaGePoint2d(left ? e.x1 : e.x0, below ? e.y1 : e.y0);
  }
}

/// `p` turned by -angle about the box centre.
ZaGePoint2d unturned(const Box& e, double angle, const ZaGePoint2d& p) { return e.mid() + rot(-angle, p - e.mid()); }

double cylinderVal(const Box& e, double shift, double angle, const ZaGePoint2d& p) {
  const double h = e.dx() / 2;
  const double x = unturned(e, angle, p).x + shift * h / 2;
  const double d = std::fabs(x - e.x0 - h);
  // Each half has its own scale, so that s reaches 1 at both edges even with a shift. At the left
  // edge d is h * (1 - shift / 2), exactly the divisor.
  const double s = (e.x0 + e.x1) / 2 > x ? d / ((1 - shift / 2) * h) : d / ((1 + shift / 2) * h);
  // Maps s = 0 to sin(pi / 2), scaled to 1, and s = 1 to sin(-pi / 4) + 0.7071 = 0, so the middle
  // line takes the far colour.
  return (std::sin((1 - s) * kPi * 3 / 4 - 0.7853981633974483) + 0.7071067811865476) / 1.7071067811865475;
}

// The value before clamping: points beyond a shape's reach may give less than 0 or more than 1,
// and getGradientVal brings them back.
double rawVal(const Box& e, double shift, double angle, const ZaGePoint2d& p, ZaGradient::GradientType type) {
  ZaGePoint2d c, n, f;
  double r = 0;
  switch (type) {
    case ZaGradient::kSpherical: {
      sphereCenterRadius(e, shift, angle, c, r);
      const double d = c.distanceTo(p);
      // Height on a sphere of radius r * sqrt(2), scaled so that the centre gives 1 and distance r
      // gives 0. The test on d keeps the root from going negative.
      return d > r ? 0.0 : ((std::sqrt(2 * r * r - d * d) - r) / r) / 0.41421356237309515;
    }
    case ZaGradient::kHemispherical:
      halfSphereCenterRadius(e, shift, angle, c, r);
      return std::sin(kHalfPi * (r - c.distanceTo(p)) / r);
    case ZaGradient::kCurved:
      curvedCenter(e, shift, angle, c, n, f);
      // Runs from 1 at the nearest box point to 0 at the farthest, by distance from the arc
      // centre.
      return std::cos(kHalfPi * (c.distanceTo(p) - c.distanceTo(n)) / (c.distanceTo(f) - c.distanceTo(n)));
    case ZaGradient::kLinear:
      // Without shift this is 0 at the left edge of the turned box and 1 at the right; shift 1
      // adds a quarter.
      return (unturned(e, angle, p).x + shift * e.dx() / 4 - e.x0) / e.dx();
    case ZaGradient::kCylinder:
      return cylinderVal(e, shift, angle, p);
    default:
      throw ZaError(eInvalidInput);
  }
}

// ----- sphere meshes -----

ZaGePoint3d middleSpherePoint(const ZaGePoint3d& p, const ZaGePoint3d& q, const ZaGePoint3d& centre, double r) {
  ZaGeVector3d v = (p - centre) + (q - centre);
  const double len = v.length();
  // Opposite points cancel to a zero vector, which can't be scaled to unit length; the result is
  // then the centre itself.
  if (len > 0) v /= len;
  return centre + v * r;
}

void subdivideSphereMesh(Mesh& m, const ZaGePoint3d& centre, double r) {
  // The count is fixed before the loop, since new faces are appended to the same list and must not
  // be split again in this round. Each round makes four faces of one.
  const std::size_t n = m.tris.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A copy, not a reference: the push_back calls below may move the list's storage.
    const Tri t = m.tris[i];
    const std::int32_t ab = m.add(middleSpherePoint(m.pts[t[0]], m.pts[t[1]], centre, r));
    const std::int32_t bc = m.add(middleSpherePoint(m.pts[t[1]], m.pts[t[2]], centre, r));
    const std::int32_t ac = m.add(middleSpherePoint(m.pts[t[0]], m.pts[t[2]], centre, r));
    m.tris[i] = Tri{t[0], ab, ac};
    m.tris.push_back(Tri{ab, t[1], bc});
    m.tris.push_back(Tri{ab, bc, ac});
    m.tris.push_back(Tri{ac, bc, t[2]});
  }
}

void clipSphereMeshByCircle(Mesh& m, const ZaGePoint2d& c, double r) {
  auto inside = [&](std::int32_t i) { return xy(m.pts[i]).distanceTo(c) < r; };
  // Must come before the points are pulled in, while their true distance still tells the outside.
  // Only faces go; the points stay, so indices remain valid.
  std::erase_if(m.tris, [&](const Tri& t) { return !inside(t[0]) && !inside(t[1]) && !inside(t[2]); });
  for (ZaGePoint3d& p : m.pts) {
    const ZaGeVector2d v = xy(p) - c;
    // Outer points land on the circle with height 0, the mark that onCircle looks for. Points
    // inside stay high on the sphere, whose radius is larger than the circle's.
    if (v.length() >= r) p = at0(c + v.normal() * r);
  }
}

bool onCircle(const ZaGePoint3d& p) { return std::fabs(p.z) <= 1e-10; }

/// Fills between the circle and the square (or half square) around it;
/// `corner` gives the square's corner for a face by its points.
template <class Corner>
void padToSquare(Mesh& m, Corner corner) {
  const std::size_t n = m.tris.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Tri t = m.tris[i];
    // The corner is worked out before m.add, which may move the points these arguments refer to.
    // The clip removed faces without an inner point, so a face has at most one edge on the circle.
    const ZaGePoint3d k = corner(m.pts[t[0]], m.pts[t[1]], m.pts[t[2]]);
    const bool a = onCircle(m.pts[t[0]]), b = onCircle(m.pts[t[1]]), c = onCircle(m.pts[t[2]]);
    if (a && b) m.tris.push_back(Tri{t[0], m.add(k), t[1]});
    else if (b && c) m.tris.push_back(Tri{t[1], m.add(k), t[2]});
    else if (a && c) m.tris.push_back(Tri{t[2], m.add(k), t[0]});
  }
}

void addBand(Mesh& m, double ax, double ay, double bx, double by) {
  const std::int32_t q0 = m.add(ZaGePoint3d(ax, ay, 0)), q1 = m.add(ZaGePoint3d(ax, by, 0));
  const std::int32_t q2 = m.add(ZaGePoint3d(bx, by, 0)), q3 = m.add(ZaGePoint3d(bx, ay, 0));
  m.tris.push_back(Tri{q0, q1, q2});
  m.tris.push_back(Tri{q0, q2, q3});
}

// Fills the box outside the square around the circle. The upper and lower bands take the full
// width and the side bands only the square's height, so they don't overlap. A 20 by 10 box with
// shift 1 has a square from x = -5 to 15 and needs one band, from 15 to 20.
void addBorderFiller(Mesh& m, const Box& e, const ZaGePoint2d& c, double r) {
  if (c.y + r + 1e-10 < e.y1) addBand(m, e.x0, c.y + r, e.x1, e.y1);
  if (e.y0 < c.y - r - 1e-10) addBand(m, e.x0, e.y0, e.x1, c.y - r);
  if (c.x + r + 1e-10 < e.x1) addBand(m, c.x + r, c.y - r, e.x1, c.y + r);
  if (e.x0 < c.x - r - 1e-10) addBand(m, e.x0, c.y - r, c.x - r, c.y + r);
}

void flatten(Mesh& m) {
  for (ZaGePoint3d& p : m.pts) p.z = 0.0;
}

void sphereMesh(Mesh& m, const Box& e, double shift, double angle) {
  ZaGePoint2d c;
  double big = 0;
  sphereCenterRadius(e, shift, angle, c, big);
  // The sphere is wider than the circle by sqrt(2), so the surface still has height where the
  // circle cuts it.
  const double r = big * kSqrt2;
  m.pts = {ZaGePoint3d(c.x, c.y, r), ZaGePoint3d(c.x - r, c.y, 0), ZaGePoint3d(c.x, c.y + r, 0),
           ZaGePoint3d(c.x + r, c.y, 0), ZaGePoint3d(c.x, c.y - r, 0)};
  m.tris = {Tri{0, 1, 2}, Tri{0, 2, 3}, Tri{0, 3, 4}, Tri{0, 4, 1}};
  // Three rounds turn the four starting faces into 256.
  for (int i = 0; i < 3; ++i) subdivideSphereMesh(m, at0(c), r);
  clipSphereMeshByCircle(m, c, big);
  padToSquare(m, [&](const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& d) {
    const double gx = (a.x + b.x + d.x) / 3, gy = (a.y + b.y + d.y) / 3;
    return ZaGePoint3d(c.x <= gx ? c.x + big : c.x - big, c.y <= gy ? c.y + big : c.y - big, 0);
  });
  // Only now may the heights go: padToSquare needs them to tell the rim from the inside.
  flatten(m);
  addBorderFiller(m, e, c, big);
}

/// The dome over the half disc on the side of `side` (the turned y axis,
/// or its opposite), padded to its half square.
void halfDome(Mesh& m, const ZaGePoint2d& c, double big, double angle, double side) {
  const double r = big * kSqrt2;
  // v points to the middle of the half disc and w along its base line, so side = -1 gives the
  // opposite half.
  const ZaGeVector2d v = rot(angle, ZaGeVector2d(0, r)) * side, w = rot(kHalfPi, v);
  m.pts = {ZaGePoint3d(c.x, c.y, r), at0(c + v), at0(c + w), at0(c - w)};
  m.tris = {Tri{0, 2, 1}, Tri{0, 1, 3}};
  for (int i = 0; i < 3; ++i) subdivideSphereMesh(m, at0(c), r);
  clipSphereMeshByCircle(m, c, big);
  const ZaGeVector2d x = rot(angle, ZaGeVector2d(1, 0)) * side, y = rot(angle, ZaGeVector2d(0, 1)) * side;
  padToSquare(m, [&](const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& d) {
    // The sign of the face centre along the base line picks which of the two corners of the half
    // square to use.
    const ZaGeVector2d g = ((xy(a) - c) + (xy(b) - c) + (xy(d) - c)) / 3;
    return at0(g.dotProduct(x) <= 0 ? c + (y - x) * big : c + (x + y) * big);
  });
  flatten(m);
}

void halfSphereMesh(Mesh& m, const Box& e, double shift, double angle) {
  ZaGePoint2d c;
  double big = 0;
  halfSphereCenterRadius(e, shift, angle, c, big);
  halfDome(m, c, big, angle, 1.0);
  // A shifted centre leaves part of the box behind the dome's base line;
  // the opposite half covers it, so that no fill is lost.
  if (std::fabs(shift) <= 1e-10) return;
  Mesh back;
  halfDome(back, c, big, angle, -1.0);
  // The second half numbers its points from 0, so its faces are moved up by the number of points
  // already there.
  const auto base = std::int32_t(m.pts.size());
  m.pts.insert(m.pts.end(), back.pts.begin(), back.pts.end());
  for (const Tri& t : back.tris) m.tris.push_back(Tri{t[0] + base, t[1] + base, t[2] + base});
}

// ----- strip meshes -----

void curvedMesh(Mesh& m, const Box& e, double shift, double angle) {
  ZaGePoint2d c, n, f;
  curvedCenter(e, shift, angle, c, n, f);
  const ZaGeVector2d dir = e.mid() - c;
  const ZaGePoint2d corners[4] = {{e.x0, e.y0}, {e.x0, e.y1}, {e.x1, e.y0}, {e.x1, e.y1}};
  ZaGeVector2d a = corners[0] - c, b = a;
  for (int i = 1; i < 4; ++i) {
    const ZaGeVector2d w = corners[i] - c;
    if (w.angleToCCW(dir) > a.angleToCCW(dir)) a = w;
    if (w.angleToCCW(dir) < b.angleToCCW(dir)) b = w;
  }
  a.normalize();
  b.normalize();
  const double ra = c.distanceTo(n), step = (c.distanceTo(f) - ra) / 8;
  // Rounding can push the product of two unit vectors just past 1, where acos gives no number,
  // hence the clamp. The sector is cut into eight equal angles.
  const double sector = std::acos(std::clamp(a.dotProduct(b), -1.0, 1.0)) / 8;
  for (int i = 0; i < 8; ++i) {
    const ZaGeVector2d u = rot(i * sector, a), v = rot((i + 1) * sector, a);
    // Nine rings, so the last lies beyond the farthest point. Straight ring edges run inside the
    // true arc, and this extra ring covers what they would leave out.
    for (int j = 0; j <= 8; ++j) {
      const std::int32_t p1 = m.add(at0(c + u * (ra + j * step))), p2 = m.add(at0(c + u * (ra + (j + 1) * step)));
      const std::int32_t p3 = m.add(at0(c + v * (ra + j * step))), p4 = m.add(at0(c + v * (ra + (j + 1) * step)));
      m.tris.push_back(Tri{p1, p3, p2});
      m.tris.push_back(Tri{p3, p4, p2});
    }
  }
}

void cylinderMesh(Mesh& m, const ZaGeShellData& shell, const Box& e, double angle) {
  ZaGePoint2d p0(e.x0, e.y0), p1(e.x0, e.y1);
  ZaGeVector2d s(e.dx(), 0);
  if (std::fabs(angle) > 1e-10 && !shell.points.empty()) {
    // A half turn maps a rectangle onto itself, so the angle is reduced by whole multiples of pi.
    const double a = std::fmod(angle, kPi);
    const ZaGeVector2d x = rot(a, ZaGeVector2d(1, 0)), y = rot(a, ZaGeVector2d(0, 1));
    double u0 = HUGE_VAL, u1 = -HUGE_VAL, v0 = HUGE_VAL, v1 = -HUGE_VAL;
    for (const ZaGePoint3d& p : shell.points) {
      // Projecting the fill's points onto the turned axes gives a rectangle that fits the fill
      // itself, tighter than turning its upright box.
      const ZaGeVector2d q(p.x, p.y);
      u0 = std::min(u0, x.dotProduct(q)), u1 = std::max(u1, x.dotProduct(q));
      v0 = std::min(v0, y.dotProduct(q)), v1 = std::max(v1, y.dotProduct(q));
    }
    // The projections are lengths along x and y from the origin, so the centre is put together
    // from the origin in the same axes.
    const ZaGePoint2d centre = ZaGePoint2d::kOrigin + x * ((u0 + u1) / 2) + y * ((v0 + v1) / 2);
    p0 = centre - x * ((u1 - u0) / 2) - y * ((v1 - v0) / 2);
    p1 = centre - x * ((u1 - u0) / 2) + y * ((v1 - v0) / 2);
    s = x * (u1 - u0);
  }
  s /= 32;
  m.add(at0(p0));
  m.add(at0(p1));
  for (int i = 0; i < 32; ++i) {
    p0 += s, p1 += s;
    m.add(at0(p0));
    m.add(at0(p1));
    // Strip i has points 2i and 2i + 1 on its near side and the next two on its far side: strip 0
    // gives the faces 0, 1, 3 and 0, 3, 2. The 32 strips use 66 points.
    m.tris.push_back(Tri{2 * i, 2 * i + 1, 2 * i + 3});
    m.tris.push_back(Tri{2 * i, 2 * i + 3, 2 * i + 2});
  }
}

Box extentsOf(const ZaGeShellData& shell) {
  // An empty shell leaves this inside-out box, whose negative size makes processGradientHatch skip
  // the mesh.
  Box e{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const ZaGePoint3d& p : shell.points) {
    e.x0 = std::min(e.x0, p.x), e.y0 = std::min(e.y0, p.y);
    e.x1 = std::max(e.x1, p.x), e.y1 = std::max(e.y1, p.y);
  }
  return e;
}

/// The axis-aligned box holding the box turned by `angle` about its centre.
Box turnedBox(const Box& e, double angle) {
  // A 40 by 20 box turned by 90 degrees becomes 20 by 40 about the same centre. Absolute values
  // make the result the same for either direction of turn.
  const double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  const double hx = (e.dx() * c + e.dy() * s) / 2, hy = (e.dx() * s + e.dy() * c) / 2;
  const ZaGePoint2d m = e.mid();
  return Box{m.x - hx, m.y - hy, m.x + hx, m.y + hy};
}
}  // namespace ZaDbHatchGradientMeshDetail

using namespace ZaDbHatchGradientMeshDetail;

// "INVCYLINDER" gives kCylinder with inverted set; a name not listed gives kUnknown, which later
// throws when a mesh is asked for.
void ZaGradient::getGradientType(const ZaString& name, GradientType& type, bool& inverted) {
  inverted = name.left(3) == L"INV";
  const ZaString kind = inverted ? name.mid(3) : name;
  type = kind == L"SPHERICAL"       ? kSpherical
         : kind == L"HEMISPHERICAL" ? kHemispherical
         : kind == L"CURVED"        ? kCurved
         : kind == L"LINEAR"        ? kLinear
         : kind == L"CYLINDER"      ? kCylinder
                                    : kUnknown;
}

double ZaGradient::getGradientVal(double shift, double angle, const ZaGePoint2d& lo, const ZaGePoint2d& hi,
                                  const ZaGePoint2d& p, GradientType type, bool inverted) {
  double v = rawVal(boxOf(lo, hi), shift, angle, p, type);
  // A box without size gives no number: the first colour then.
  v = v > 1 ? 1.0 : v > 0 ? v : 0.0;
  // Inverts after the clamp, so the result stays within 0 to 1, and a value that is no number ends
  // at the second colour when inverted.
  return inverted ? 1 - v : v;
}

// Expects an empty output mesh, since face indices count from 0. kLinear ends in the default
// branch: it has no mesh and must not be passed here.
void ZaGradient::buildGradientMesh(const ZaGeShellData& shell, double shift, double angle, GradientType type,
                                   const ZaGeExtents2d& ext, ZaGeShellData& mesh) {
  const Box e = boxOf(ext.minPoint(), ext.maxPoint());
  Mesh m;
  switch (type) {
    case kSpherical: sphereMesh(m, e, shift, angle); break;
    case kHemispherical: halfSphereMesh(m, e, shift, angle); break;
    case kCurved: curvedMesh(m, e, shift, angle); break;
    case kCylinder: cylinderMesh(m, shell, e, angle); break;
    default: throw ZaError(eInvalidInput);
  }
  mesh.points.reserve(m.pts.size());
  for (const ZaGePoint3d& p : m.pts) mesh.points.emplace_back(p.x, p.y, 0.0);
  mesh.faces.reserve(m.tris.size() * 4);
  for (const Tri& t : m.tris) mesh.faces.insert(mesh.faces.end(), {3, t[0], t[1], t[2]});
}

int processGradientHatch(ZaSharedPtr<ZaGeShellData>& shell, const ZaString& name, double shift, double angle,
                         int r1, int g1, int b1, int r2, int g2, int b2) {
  ZaGradient::GradientType type = ZaGradient::kUnknown;
  bool inverted = false;
  ZaGradient::getGradientType(name, type, inverted);
  Box e = extentsOf(*shell);
  // Along the gradient's axis the fill's box reaches as far as the turned box is wide, so the
  // values span the whole fill. The centre stays the same, which unturned() relies on.
  if (type == ZaGradient::kLinear || type == ZaGradient::kCylinder) e = turnedBox(e, angle);
  // A box without area has no mesh shape; its vertices take the end colours.
  const bool sized = e.dx() > 0 && e.dy() > 0 && std::isfinite(e.dx() + e.dy());
  // Linear values change evenly over a triangle before clamping, so the fill's own vertices serve.
  // An unknown type is let in even without a size, so that buildGradientMesh throws instead of an
  // empty fill passing quietly.
  if (type != ZaGradient::kLinear && (sized || type == ZaGradient::kUnknown)) {
    ZaGeShellData mesh;
    ZaGeExtents2d ext;
    ext.addPoint(ZaGePoint2d(e.x0, e.y0)).addPoint(ZaGePoint2d(e.x1, e.y1));
    ZaGradient::buildGradientMesh(*shell, shift, angle, type, ext, mesh);
    ZaGradient::clipGradienMesh(shell, mesh);
  }
  // Sized after the clip, which replaces the shell and with it the number of points; there is one
  // colour per point.
  shell->trueColors.resize(shell->points.size());
  for (std::size_t i = 0; i < shell->points.size(); ++i) {
    // Uses the same box, shift and angle as the mesh, so the colours fit its rings and strips.
    const double t = ZaGradient::getGradientVal(shift, angle, ZaGePoint2d(e.x0, e.y0), ZaGePoint2d(e.x1, e.y1),
                                                xy(shell->points[i]), type, inverted);
    shell->trueColors[i] = zaDbHatchGradientColorAt(t, std::uint8_t(r1), std::uint8_t(g1), std::uint8_t(b1),
                                                    std::uint8_t(r2), std::uint8_t(g2), std::uint8_t(b2));
  }
  return 0;
}
