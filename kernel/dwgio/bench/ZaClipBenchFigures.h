// The figures the clip benchmark cuts, taken from a drawing read by the DXF
// reader: the boundary loops of every HATCH, the LWPOLYLINEs, and the LINEs
// and ARCs joined end to end into chains. This library builds none of these
// entity classes, so the reader keeps their records as stand-ins with the
// items of the file, and the figures are read from those items:
//
//     0 HATCH ... 91 1 / 92 7 / 72 0 / 73 1 / 93 4 / 10 0 / 20 0 / 10 4 ...
//
// is one hatch of one closed polyline loop of four vertices. Arcs and bulges
// become chords of at most 1/64 of a turn; spline edges of a hatch loop are
// followed through their control points; extrusion directions are ignored
// (the figures lie in the XY plane).
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dwgio/dxf/ZaDbDxfStandIn.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace zaclip_bench {

using Path = std::vector<ZaGePoint3d>;

/// What a drawing gives to clip: closed loops by hatch (a hatch's loops
/// together, in the order the file has them), closed polylines and closed
/// edge chains as loops of their own, open polylines and open chains.
struct Figures {
  std::vector<std::vector<Path>> loopSets;
  std::vector<Path> polylines;
  ZaGeExtents3d extents;
  int unread = 0;  // records whose items could not be followed
};

/// A record's items read in order; a read of a missing or malformed item
/// throws BadRecord, which drops the record.
class ItemCursor {
 public:
  struct BadRecord {};
  explicit ItemCursor(const ZaDxfRawItems& items) : m_items(items) {}

  bool at(int code) const { return m_at < m_items.size() && m_items[m_at].code == code; }
  std::size_t left() const { return m_items.size() - m_at; }
  /// Moves to the next item of `code`; false (at the end) when none follows.
  bool seek(int code) {
    while (m_at < m_items.size() && m_items[m_at].code != code) ++m_at;
    return m_at < m_items.size();
  }
  double real(int code) { return number(expect(code)); }
  /// A point of the XY plane: the items `xCode`, then `xCode` + 10.
  ZaGePoint3d point(int xCode) {
    const double x = real(xCode);
    return ZaGePoint3d(x, real(xCode + 10), 0.0);
  }
  double realOr(int code, double otherwise) { return at(code) ? real(code) : otherwise; }
  /// An integer item that counts what follows: never more than the items left.
  int count(int code) {
    const double n = real(code);
    if (n < 0 || n > double(left())) throw BadRecord{};
    return int(n);
  }
  void skip(int code, int times) {
    for (int i = 0; i < times; ++i) expect(code);
  }
  void next() { ++m_at; }

  static double number(const std::string& text) {
    double v = 0.0;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ') ++begin;
    const auto r = std::from_chars(begin, text.data() + text.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) throw BadRecord{};
    return v;
  }

 private:
  const std::string& expect(int code) {
    if (!at(code)) throw BadRecord{};
    return m_items[m_at++].value;
  }
  const ZaDxfRawItems& m_items;
  std::size_t m_at = 0;
};

constexpr double kChordStep = 2 * M_PI / 64;

/// Appends the points after the start of an arc: centre, radius, start
/// angle and signed sweep in radians.
inline void appendArc(Path& path, const ZaGePoint3d& c, double r, double start, double sweep) {
  const int n = std::max(1, int(std::ceil(std::fabs(sweep) / kChordStep)));
  for (int i = 1; i <= n; ++i) {
    const double a = start + sweep * i / n;
    path.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a), 0.0);
  }
}

/// The whole arc, start point included.
inline Path arcPath(const ZaGePoint3d& c, double r, double start, double sweep) {
  Path path{ZaGePoint3d(c.x + r * std::cos(start), c.y + r * std::sin(start), 0.0)};
  appendArc(path, c, r, start, sweep);
  return path;
}

/// The counter-clockwise sweep from `a0` to `a1` (radians), in (0, 2π].
inline double ccwSweep(double a0, double a1) {
  double s = std::fmod(a1 - a0, 2 * M_PI);
  return s <= 1e-12 ? s + 2 * M_PI : s;
}

/// Appends the segment from the path's last point to `to` with `bulge`
/// (the tangent of a quarter of the included angle, negative clockwise).
inline void appendBulged(Path& path, const ZaGePoint3d& to, double bulge) {
  const ZaGePoint3d from = path.back();
  if (std::fabs(bulge) > 1e-12) {
    const double dx = to.x - from.x, dy = to.y - from.y, k = (1 - bulge * bulge) / (4 * bulge);
    const ZaGePoint3d c(from.x + dx / 2 - dy * k, from.y + dy / 2 + dx * k, 0.0);
    const double r = std::hypot(from.x - c.x, from.y - c.y);
    appendArc(path, c, r, std::atan2(from.y - c.y, from.x - c.x), 4 * std::atan(bulge));
    path.back() = to;
    return;
  }
  path.push_back(to);
}

/// The bulge among the items after a vertex's point (widths 40 and 41,
/// bulge 42, identifier 91); 0 without one.
inline double vertexBulge(ItemCursor& in) {
  double bulge = 0.0;
  for (;;) {
    if (in.at(42)) bulge = in.real(42);
    else if (in.at(40) || in.at(41) || in.at(91)) in.next();
    else return bulge;
  }
}

/// Vertices (10, 20, optional 42) of a polyline loop or an LWPOLYLINE.
inline Path bulgedVertices(ItemCursor& in, int count, bool closed) {
  std::vector<std::pair<ZaGePoint3d, double>> v;
  for (int i = 0; i < count; ++i) {
    const ZaGePoint3d p = in.point(10);
    v.push_back({p, vertexBulge(in)});
  }
  Path path;
  if (v.empty()) return path;
  path.push_back(v[0].first);
  for (std::size_t i = 1; i < v.size(); ++i) appendBulged(path, v[i].first, v[i - 1].second);
  if (closed && v.size() > 2) {
    appendBulged(path, v[0].first, v.back().second);
    path.pop_back();
  }
  return path;
}

/// Appends a piece to a loop, dropping the point the two share.
inline void appendPiece(Path& loop, const Path& piece) {
  const bool shared = !loop.empty() && !piece.empty() && loop.back().isEqualTo(piece.front());
  loop.insert(loop.end(), piece.begin() + (shared ? 1 : 0), piece.end());
}

/// Circular arc edge: centre, radius, angles in degrees, counter-clockwise
/// flag (a clockwise edge gives the angles of its mirror image).
inline Path arcEdge(ItemCursor& in) {
  const ZaGePoint3d c = in.point(10);
  const double r = in.real(40), a0 = in.real(50) * M_PI / 180, a1 = in.real(51) * M_PI / 180;
  const bool ccw = in.real(73) != 0;
  return ccw ? arcPath(c, r, a0, ccwSweep(a0, a1)) : arcPath(c, r, -a0, -ccwSweep(a0, a1));
}

/// Elliptic arc edge: centre, major axis end, axis ratio, start and end
/// angles in degrees (angles about the centre, not parameters),
/// counter-clockwise flag.
inline Path ellipseEdge(ItemCursor& in) {
  const ZaGePoint3d c = in.point(10), m = in.point(11);
  const double ratio = in.real(40);
  auto param = [ratio](double degrees) {
    const double a = degrees * M_PI / 180;
    return std::atan2(std::sin(a) / ratio, std::cos(a));
  };
  const double a0 = param(in.real(50)), a1 = param(in.real(51));
  const bool ccw = in.real(73) != 0;
  const double sweep = ccw ? ccwSweep(a0, a1) : -ccwSweep(a0, a1), s0 = ccw ? a0 : -a0;
  const int n = std::max(1, int(std::ceil(std::fabs(sweep) / kChordStep)));
  Path path;
  for (int i = 0; i <= n; ++i) {
    const double t = s0 + sweep * i / n, u = std::cos(t), w = std::sin(t) * ratio;
    path.emplace_back(c.x + m.x * u - m.y * w, c.y + m.y * u + m.x * w, 0.0);
  }
  return path;
}

/// Spline edge, followed through its control points.
inline Path splineEdge(ItemCursor& in) {
  in.real(94);
  const bool rational = in.real(73) != 0;
  in.real(74);
  const int knots = in.count(95), controls = in.count(96);
  in.skip(40, knots);
  Path path;
  for (int i = 0; i < controls; ++i) {
    path.push_back(in.point(10));
    if (rational) in.realOr(42, 1.0);
  }
  if (in.at(97)) {
    const int fit = in.count(97);
    for (int i = 0; i < fit; ++i) in.point(11);
  }
  if (in.at(12)) in.point(12);
  if (in.at(13)) in.point(13);
  return path;
}

inline Path edgeOf(ItemCursor& in) {
  switch (int(in.real(72))) {
    case 1: {
      const ZaGePoint3d from = in.point(10);
      return {from, in.point(11)};
    }
    case 2: return arcEdge(in);
    case 3: return ellipseEdge(in);
    case 4: return splineEdge(in);
    default: throw ItemCursor::BadRecord{};
  }
}

/// One boundary loop of a hatch (group 92 on), with its source handles.
inline Path hatchLoop(ItemCursor& in) {
  const int type = int(in.real(92));
  Path loop;
  if (type & 2) {
    // A boundary loop is closed whatever its flag (73) says.
    in.real(72), in.real(73);
    loop = bulgedVertices(in, in.count(93), true);
  } else {
    const int edges = in.count(93);
    for (int i = 0; i < edges; ++i) appendPiece(loop, edgeOf(in));
    if (loop.size() > 1 && loop.front().isEqualTo(loop.back())) loop.pop_back();
  }
  if (in.at(97)) in.skip(330, in.count(97));
  return loop;
}

inline std::vector<Path> hatchLoops(const ZaDxfRawItems& items) {
  ItemCursor in(items);
  std::vector<Path> loops;
  if (!in.seek(91)) throw ItemCursor::BadRecord{};
  const int n = in.count(91);
  for (int i = 0; i < n; ++i) {
    Path loop = hatchLoop(in);
    if (loop.size() > 2) loops.push_back(std::move(loop));
  }
  return loops;
}

inline Path lwPolyline(const ZaDxfRawItems& items, bool& closed) {
  ItemCursor in(items);
  if (!in.seek(90)) throw ItemCursor::BadRecord{};
  const int n = in.count(90);
  closed = in.seek(70) && (int(in.real(70)) & 1) != 0;
  in.seek(10);
  return bulgedVertices(in, n, closed);
}

/// LINE and ARC records as paths, start to end (ARC counter-clockwise).
inline Path edgeRecord(const ZaDxfRecordData& r) {
  auto value = [&r](int code) {
    const ZaDxfRawItem* item = r.firstItem(code);
    if (!item) throw ItemCursor::BadRecord{};
    return ItemCursor::number(item->value);
  };
  if (r.recordName() == "LINE") return {ZaGePoint3d(value(10), value(20), 0.0), ZaGePoint3d(value(11), value(21), 0.0)};
  const double a0 = value(50) * M_PI / 180, a1 = value(51) * M_PI / 180;
  return arcPath(ZaGePoint3d(value(10), value(20), 0.0), value(40), a0, ccwSweep(a0, a1));
}

inline bool near(const ZaGePoint3d& a, const ZaGePoint3d& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

/// Grows `chain` by one of the unused edges that meets one of its ends;
/// false when none does.
inline bool growChain(Path& chain, std::vector<Path>& edges, std::vector<bool>& used, double tol) {
  for (std::size_t j = 0; j < edges.size(); ++j) {
    if (used[j]) continue;
    Path& e = edges[j];
    if (near(chain.front(), e.front(), tol) || near(chain.back(), e.back(), tol)) std::reverse(e.begin(), e.end());
    if (near(chain.back(), e.front(), tol)) {
      chain.insert(chain.end(), e.begin() + 1, e.end());
    } else if (near(chain.front(), e.back(), tol)) {
      chain.insert(chain.begin(), e.begin(), e.end() - 1);
    } else {
      continue;
    }
    used[j] = true;
    return true;
  }
  return false;
}

/// Joins edges whose ends meet within `tol` into chains: a chain that
/// closes is a loop of its own, the others are polylines. Past a few
/// thousand edges every edge stays a polyline of its own (the search is
/// quadratic).
inline void chainEdges(std::vector<Path> edges, double tol, Figures& out) {
  std::vector<bool> used(edges.size(), edges.size() > 4000);
  if (edges.size() > 4000) out.polylines.insert(out.polylines.end(), edges.begin(), edges.end());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    Path chain = edges[i];
    while (growChain(chain, edges, used, tol)) {
    }
    if (chain.size() > 3 && near(chain.front(), chain.back(), tol)) {
      chain.pop_back();
      out.loopSets.push_back({chain});
    } else {
      out.polylines.push_back(chain);
    }
  }
}

/// Takes one model-space record into the figures (or the edges to chain).
inline void takeRecord(const ZaDxfRecordData& r, Figures& out, std::vector<Path>& edges) {
  const std::string& name = r.recordName();
  if (name == "HATCH") {
    std::vector<Path> loops = hatchLoops(r.items());
    if (!loops.empty()) out.loopSets.push_back(std::move(loops));
  } else if (name == "LWPOLYLINE") {
    bool closed = false;
    Path p = lwPolyline(r.items(), closed);
    if (closed && p.size() > 2) out.loopSets.push_back({p});
    else if (p.size() > 1) out.polylines.push_back(p);
  } else if (name == "LINE" || name == "ARC") {
    edges.push_back(edgeRecord(r));
  }
}

inline void addExtents(Figures& f) {
  for (const std::vector<Path>& set : f.loopSets)
    for (const Path& p : set)
      for (const ZaGePoint3d& q : p) f.extents.addPoint(q);
  for (const Path& p : f.polylines)
    for (const ZaGePoint3d& q : p) f.extents.addPoint(q);
}

/// A stand-in entity's record into the figures; a record whose items
/// cannot be followed is counted and left out.
inline void takeEntity(const ZaDbEntity* e, Figures& out, std::vector<Path>& edges) {
  const ZaDxfRecordData* r = e ? zadbDxfRecordDataOf(e) : nullptr;
  try {
    if (r) takeRecord(*r, out, edges);
  } catch (const ItemCursor::BadRecord&) {
    ++out.unread;
  }
}

/// The figures of the model space of `db`.
inline Figures collectFigures(ZaDbDatabase* db) {
  Figures out;
  std::vector<Path> edges;
  auto space = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  if (space)
    for (auto it = space->newIterator(); !it->done(); it->step()) takeEntity(it->entity().get(), out, edges);
  ZaGeExtents3d box;
  for (const Path& e : edges)
    for (const ZaGePoint3d& q : e) box.addPoint(q);
  const double size = box.isValidExtents() ? (box.maxPoint() - box.minPoint()).length() : 0.0;
  chainEdges(std::move(edges), 1e-7 * size, out);
  addExtents(out);
  return out;
}

}  // namespace zaclip_bench
