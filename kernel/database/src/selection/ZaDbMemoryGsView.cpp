// The in-memory selection view: a parallel camera from a viewport object,
// hit tests on what entities draw (else on their boxes) in device
// coordinates, and the lookup of the viewports of a layout under a
// selection.
#include "database/selection/ZaDbMemoryGsView.h"

#include "ZaDbSelectionOutline.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/entity/ZaDbEntityIntersectionPE.h"
#include "database/entity/ZaDbUtils.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportClipBoundary.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaDToStr.h"

namespace zadb_memview {

using Polygon = std::vector<ZaGePoint2d>;

/// Even-odd test of a point against a closed polygon.
bool inside(const Polygon& poly, const ZaGePoint2d& p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const ZaGePoint2d& a = poly[i];
    const ZaGePoint2d& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

/// Whether the segment a-b meets the box (Liang-Barsky clipping).
bool segmentMeetsBox(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGeExtents2d& box) {
  double t0 = 0.0, t1 = 1.0;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double lo[2] = {box.minPoint().x - a.x, box.minPoint().y - a.y};
  const double hi[2] = {box.maxPoint().x - a.x, box.maxPoint().y - a.y};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0.0) {
      if (lo[k] > 0.0 || hi[k] < 0.0) return false;
      continue;
    }
    double ta = lo[k] / d[k], tb = hi[k] / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

ZaGeExtents2d rectOf(const ZaGePoint2d& a, const ZaGePoint2d& b) {
  return ZaGeExtents2d(ZaGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y)),
                       ZaGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y)));
}

bool boxInBox(const ZaGeExtents2d& inner, const ZaGeExtents2d& outer) {
  return inner.minPoint().x >= outer.minPoint().x && inner.maxPoint().x <= outer.maxPoint().x &&
         inner.minPoint().y >= outer.minPoint().y && inner.maxPoint().y <= outer.maxPoint().y;
}

bool boxesMeet(const ZaGeExtents2d& a, const ZaGeExtents2d& b) {
  return a.minPoint().x <= b.maxPoint().x && b.minPoint().x <= a.maxPoint().x && a.minPoint().y <= b.maxPoint().y &&
         b.minPoint().y <= a.maxPoint().y;
}

bool fenceMeets(const ZaGePoint2d* pts, int n, const ZaGeExtents2d& box) {
  for (int i = 0; i + 1 < n; ++i)
    if (segmentMeetsBox(pts[i], pts[i + 1], box)) return true;
  return false;
}

/// Whether some polygon edge passes through the open inside of the box.
bool edgeEntersBox(const Polygon& poly, const ZaGeExtents2d& box) {
  const ZaGeVector2d eps(1e-9, 1e-9);
  const ZaGeExtents2d open(box.minPoint() + eps, box.maxPoint() - eps);
  if (!open.isValidExtents()) return false;
  for (std::size_t i = 0; i < poly.size(); ++i)
    if (segmentMeetsBox(poly[i], poly[(i + 1) % poly.size()], open)) return true;
  return false;
}

std::vector<ZaGePoint2d> corners(const ZaGeExtents2d& box) {
  const ZaGePoint2d& a = box.minPoint();
  const ZaGePoint2d& b = box.maxPoint();
  return {a, ZaGePoint2d(b.x, a.y), b, ZaGePoint2d(a.x, b.y)};
}

bool polygonHolds(const Polygon& poly, const ZaGeExtents2d& box) {
  for (const ZaGePoint2d& c : corners(box))
    if (!inside(poly, c)) return false;
  return !edgeEntersBox(poly, box);
}

bool polygonMeets(const Polygon& poly, const ZaGeExtents2d& box) {
  for (const ZaGePoint2d& c : corners(box))
    if (inside(poly, c)) return true;
  for (const ZaGePoint2d& v : poly)
    if (box.contains(v)) return true;
  for (std::size_t i = 0; i < poly.size(); ++i)
    if (segmentMeetsBox(poly[i], poly[(i + 1) % poly.size()], box)) return true;
  return false;
}

bool segmentsMeet(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& c, const ZaGePoint2d& d) {
  auto side = [](const ZaGePoint2d& p, const ZaGePoint2d& q, const ZaGePoint2d& r) {
    const double v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
  };
  const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
  if (s1 != s2 && s3 != s4) return true;
  // Touching or collinear: the boxes of the two segments decide.
  auto within = [](const ZaGePoint2d& p, const ZaGePoint2d& q, const ZaGePoint2d& r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) || (s3 == 0 && within(c, d, a)) ||
         (s4 == 0 && within(c, d, b));
}

/// The segments of a path (a closed one with its closing segment).
std::size_t segmentCount(const Polygon& path, bool closed) {
  if (path.size() < 2) return 0;
  return closed ? path.size() : path.size() - 1;
}

/// Whether a drawn path (its line, not its inside) meets a crossing
/// rectangle, a crossing polygon or a fence.
bool pathMeets(const Polygon& path, bool closed, const ZaGePoint2d* pts, int n, ZaGsSelectionMode mode) {
  const bool fence = mode == ZaGsSelectionMode::kFence;
  const bool rect = !fence && n == 2;
  const Polygon poly(pts, pts + n);
  if (path.size() == 1) {
    if (rect) return rectOf(pts[0], pts[1]).contains(path[0]);
    return !fence && n > 2 && inside(poly, path[0]);
  }
  for (std::size_t i = 0; i < segmentCount(path, closed); ++i) {
    const ZaGePoint2d& a = path[i];
    const ZaGePoint2d& b = path[(i + 1) % path.size()];
    if (rect && segmentMeetsBox(a, b, rectOf(pts[0], pts[1]))) return true;
    if (!rect && !fence && n > 2 && (inside(poly, a) || inside(poly, b))) return true;
    const int edges = fence ? n - 1 : (rect ? 0 : n);
    for (int k = 0; k < edges; ++k)
      if (segmentsMeet(a, b, pts[k], pts[(k + 1) % n])) return true;
  }
  return false;
}

/// Whether a drawn path lies wholly inside a window rectangle or polygon.
bool pathInside(const Polygon& path, bool closed, const ZaGePoint2d* pts, int n) {
  if (n == 2) {
    const ZaGeExtents2d r = rectOf(pts[0], pts[1]);
    return std::all_of(path.begin(), path.end(), [&](const ZaGePoint2d& p) { return r.contains(p); });
  }
  const Polygon poly(pts, pts + n);
  if (!std::all_of(path.begin(), path.end(), [&](const ZaGePoint2d& p) { return inside(poly, p); })) return false;
  for (std::size_t i = 0; i < segmentCount(path, closed); ++i)
    for (int k = 0; k < n; ++k)
      if (segmentsMeet(path[i], path[(i + 1) % path.size()], pts[k], pts[(k + 1) % n])) return false;
  return true;
}

using Segment = std::pair<ZaGePoint2d, ZaGePoint2d>;

/// The sides of a selection outline: a fence's segments, a rectangle's
/// four sides, a polygon's edges with the closing one.
std::vector<Segment> outlineSides(const ZaGePoint2d* pts, int n, bool fence) {
  std::vector<Segment> sides;
  if (fence) {
    for (int i = 0; i + 1 < n; ++i) sides.emplace_back(pts[i], pts[i + 1]);
    return sides;
  }
  const Polygon poly = n == 2 ? corners(rectOf(pts[0], pts[1])) : Polygon(pts, pts + n);
  for (std::size_t i = 0; i < poly.size(); ++i) sides.emplace_back(poly[i], poly[(i + 1) % poly.size()]);
  return sides;
}

bool insideOutline(const ZaGePoint2d& p, const ZaGePoint2d* pts, int n) {
  if (n == 2) return rectOf(pts[0], pts[1]).contains(p);
  return n > 2 && inside(Polygon(pts, pts + n), p);
}

/// Whether the entity meets one of the sides (device coordinates), asked
/// of the entity itself with each side as a line of the view plane; none
/// when the entity or the entities module cannot answer.
std::optional<bool> entityCrosses(const ZaDbEntity* entity, const std::vector<Segment>& sides,
                                  const ZaGeMatrix3d& toWorld) {
  ZaDbEntitiesServices* services = zadbEntitiesServices();
  if (!services) return {};
  const ZaGePlane viewPlane(toWorld * ZaGePoint3d::kOrigin, toWorld.getCsZAxis().normal());
  for (const Segment& side : sides) {
    ZaRxObjectPtr made = services->createDbLine(toWorld * ZaGePoint3d(side.first.x, side.first.y, 0.0),
                                                toWorld * ZaGePoint3d(side.second.x, side.second.y, 0.0));
    ZaSmartPtr<ZaDbEntity> line = ZaDbEntity::cast(made.get());
    ZaGePoint3dArray found;
    if (!line || entity->intersectWith(line.get(), ZaDb::kOnBothOperands, viewPlane, found) != eOk) return {};
    if (!found.isEmpty()) return true;
  }
  return false;
}

/// Judges an entity that draws lines and curves by its own geometry: it
/// crosses the outline where its intersections with the outline's sides
/// say, and otherwise lies wholly inside or outside, as a point on each of
/// its curves tells. None when the entity cannot intersect.
std::optional<bool> curvesHit(const ZaDbEntity* entity, const std::vector<ZaGePoint3d>& anchors,
                              const ZaGeMatrix3d& toDevice, const ZaGePoint2d* pts, int n, ZaGsSelectionMode mode) {
  if (!ZaDbEntityIntersectionPE::cast(entity)) return {};
  const bool fence = mode == ZaGsSelectionMode::kFence;
  const std::optional<bool> crosses = entityCrosses(entity, outlineSides(pts, n, fence), toDevice.inverse());
  if (!crosses || fence) return crosses;
  auto in = [&](const ZaGePoint3d& p) {
    const ZaGePoint3d d = toDevice * p;
    return insideOutline(ZaGePoint2d(d.x, d.y), pts, n);
  };
  if (mode == ZaGsSelectionMode::kWindow || mode == ZaGsSelectionMode::kWPoly)
    return !*crosses && std::all_of(anchors.begin(), anchors.end(), in);
  return *crosses || std::any_of(anchors.begin(), anchors.end(), in);
}

/// The device box of an entity's box (its eight corners mapped by
/// `toDevice`, which takes the entity's own coordinates).
bool deviceBox(const ZaDbEntity* entity, const ZaGeMatrix3d& toDevice, ZaGeExtents2d& box) {
  ZaGeExtents3d world;
  if (entity->getGeomExtents(world) != eOk || !world.isValidExtents()) return false;
  const ZaGePoint3d& a = world.minPoint();
  const ZaGePoint3d& b = world.maxPoint();
  box = ZaGeExtents2d(ZaGePoint2d(1e300, 1e300), ZaGePoint2d(-1e300, -1e300));
  for (int i = 0; i < 8; ++i) {
    const ZaGePoint3d p = toDevice * ZaGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
    box.addPoint(ZaGePoint2d(p.x, p.y));
  }
  return true;
}

Polygon toDevice2d(const std::vector<ZaGePoint3d>& points, const ZaGeMatrix3d& toDevice) {
  Polygon device;
  for (const ZaGePoint3d& p : points) {
    const ZaGePoint3d d = toDevice * p;
    device.emplace_back(d.x, d.y);
  }
  return device;
}

/// Even-odd test of a device point against the rings of a filled area.
bool insideArea(const std::vector<Polygon>& rings, const ZaGePoint2d& p) {
  bool in = false;
  for (const Polygon& ring : rings)
    if (ring.size() > 2 && inside(ring, p)) in = !in;
  return in;
}

/// Whether a filled area is hit: a window takes it when every ring lies
/// inside; anything else when it meets a ring or lies in the fill (a
/// selection wholly inside a hatch, or a fence that runs in it).
bool areaHit(const ZaDbSelectionArea& area, const ZaGeMatrix3d& toDevice, const ZaGePoint2d* pts, int n,
             ZaGsSelectionMode mode, bool whole) {
  std::vector<Polygon> rings;
  for (const std::vector<ZaGePoint3d>& ring : area.rings) rings.push_back(toDevice2d(ring, toDevice));
  if (whole) return std::all_of(rings.begin(), rings.end(), [&](const Polygon& r) { return pathInside(r, true, pts, n); });
  for (const Polygon& ring : rings)
    if (pathMeets(ring, true, pts, n, mode)) return true;
  return n > 0 && insideArea(rings, pts[0]);
}

/// Whether what the outline holds is hit.
bool outlineHit(const ZaDbSelectionOutline& outline, const ZaGeMatrix3d& toDevice, const ZaGePoint2d* pts, int n,
                ZaGsSelectionMode mode) {
  const bool whole = mode == ZaGsSelectionMode::kWindow || mode == ZaGsSelectionMode::kWPoly;
  for (const ZaDbSelectionPath& path : outline.paths()) {
    const Polygon device = toDevice2d(path.points, toDevice);
    const bool in = whole ? pathInside(device, path.closed, pts, n) : pathMeets(device, path.closed, pts, n, mode);
    if (whole != in) return !whole;
  }
  for (const ZaDbSelectionArea& area : outline.areas()) {
    const bool in = areaHit(area, toDevice, pts, n, mode, whole);
    if (whole != in) return !whole;
  }
  return whole;
}

bool windowForm(ZaGsSelectionMode mode) { return mode == ZaGsSelectionMode::kWindow || mode == ZaGsSelectionMode::kWPoly; }

/// Markers in the order first met, each once.
class MarkerList {
 public:
  void add(std::int64_t marker) {
    if (std::find(m_markers.begin(), m_markers.end(), marker) == m_markers.end()) m_markers.push_back(marker);
  }
  std::vector<std::int64_t> take() { return std::move(m_markers); }

 private:
  std::vector<std::int64_t> m_markers;
};

double ringArea(const Polygon& ring) {
  double twice = 0.0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    twice += (ring[j].x - ring[i].x) * (ring[j].y + ring[i].y);
  return std::fabs(twice) / 2.0;
}

/// The marker of the ring that holds the point most closely: the smallest
/// ring around it.
std::int64_t innermostMarker(const std::vector<Polygon>& rings, const std::vector<std::int64_t>& markers,
                             const ZaGePoint2d& p) {
  std::int64_t marker = 0;
  double smallest = -1.0;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (rings[i].size() < 3 || !inside(rings[i], p)) continue;
    const double area = ringArea(rings[i]);
    if (smallest < 0.0 || area < smallest) marker = markers[i], smallest = area;
  }
  return marker;
}

/// The markers of an area's rings that a selection meeting it takes: the
/// rings it meets, or, lying in the fill off every ring, the ring that
/// holds it most closely.
void areaMarkers(const ZaDbSelectionArea& area, const ZaGeMatrix3d& toDevice, const ZaGePoint2d* pts, int n,
                 ZaGsSelectionMode mode, MarkerList& list) {
  std::vector<Polygon> rings;
  for (const std::vector<ZaGePoint3d>& ring : area.rings) rings.push_back(toDevice2d(ring, toDevice));
  bool met = false;
  for (std::size_t i = 0; i < rings.size(); ++i)
    if (pathMeets(rings[i], true, pts, n, mode)) list.add(area.markers[i]), met = true;
  if (!met && n > 0 && insideArea(rings, pts[0])) list.add(innermostMarker(rings, area.markers, pts[0]));
}

/// The selection markers of what the outline holds that the selection
/// takes, each once, paths before areas: in a window all of them (it took
/// the whole), otherwise those it meets. Just 0 when none tells.
std::vector<std::int64_t> hitMarkers(const ZaDbSelectionOutline& outline, const ZaGeMatrix3d& toDevice,
                                     const ZaGePoint2d* pts, int n, ZaGsSelectionMode mode) {
  const bool whole = windowForm(mode);
  MarkerList list;
  for (const ZaDbSelectionPath& path : outline.paths())
    if (whole || pathMeets(toDevice2d(path.points, toDevice), path.closed, pts, n, mode)) list.add(path.marker);
  for (const ZaDbSelectionArea& area : outline.areas()) {
    if (!whole) {
      areaMarkers(area, toDevice, pts, n, mode, list);
      continue;
    }
    for (const std::int64_t marker : area.markers) list.add(marker);
  }
  std::vector<std::int64_t> markers = list.take();
  if (markers.empty()) markers.push_back(0);
  return markers;
}

/// The markers (above 0) whose every piece lies wholly inside a window,
/// in the order drawn: the parts of an entity that a window holds when it
/// does not hold all of it.
std::vector<std::int64_t> insideMarkers(const ZaDbSelectionOutline& outline, const ZaGeMatrix3d& toDevice,
                                        const ZaGePoint2d* pts, int n) {
  MarkerList in;
  std::vector<std::int64_t> out;
  const auto judge = [&](const Polygon& piece, bool closed, std::int64_t marker) {
    if (marker <= 0) return;
    if (pathInside(piece, closed, pts, n)) in.add(marker);
    else out.push_back(marker);
  };
  for (const ZaDbSelectionPath& path : outline.paths()) judge(toDevice2d(path.points, toDevice), path.closed, path.marker);
  for (const ZaDbSelectionArea& area : outline.areas())
    for (std::size_t i = 0; i < area.rings.size(); ++i) judge(toDevice2d(area.rings[i], toDevice), true, area.markers[i]);
  std::vector<std::int64_t> markers = in.take();
  markers.erase(std::remove_if(markers.begin(), markers.end(),
                               [&](std::int64_t m) { return std::find(out.begin(), out.end(), m) != out.end(); }),
                markers.end());
  return markers;
}

/// Whether anything the outline holds names a piece by its marker.
bool hasMarkers(const ZaDbSelectionOutline& outline) {
  for (const ZaDbSelectionPath& path : outline.paths())
    if (path.marker > 0) return true;
  for (const ZaDbSelectionArea& area : outline.areas())
    if (std::any_of(area.markers.begin(), area.markers.end(), [](std::int64_t m) { return m > 0; })) return true;
  return false;
}

/// The eye frame of a camera: x right, y up, z from the target to the eye.
ZaGeMatrix3d worldToEye(const ZaGePoint3d& target, const ZaGeVector3d& direction, const ZaGeVector3d& up) {
  const ZaGeVector3d z = direction.isZeroLength() ? ZaGeVector3d::kZAxis : direction.normal();
  ZaGeVector3d y = up - z * up.dotProduct(z);
  if (y.isZeroLength()) y = z.perpVector();
  y.normalize();
  const ZaGeVector3d x = y.crossProduct(z);
  return ZaGeMatrix3d::alignCoordSys(target, x, y, z, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis,
                                     ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis);
}

}  // namespace zadb_memview

using namespace zadb_memview;

MemoryGsView::MemoryGsView(const ZaDbObjectId& block, const ZaGeMatrix3d& toEye, double fieldWidth,
                           double fieldHeight)
    : m_block(block), m_worldToEye(toEye) {
  const double sx = fieldWidth > 0.0 ? kDeviceWidth / fieldWidth : 1.0;
  const double sy = fieldHeight > 0.0 ? kDeviceHeight / fieldHeight : 1.0;
  const double s = std::min(sx, sy);
  ZaGeMatrix3d toDevice;
  toDevice.setCoordSystem(ZaGePoint3d(kDeviceWidth / 2, kDeviceHeight / 2, 0.0), ZaGeVector3d(s, 0, 0),
                          ZaGeVector3d(0, -s, 0), ZaGeVector3d(0, 0, 1));
  m_worldToDevice = toDevice * toEye;
}

namespace zadb_memview {
/// The name the graphics module registers its view class under, and its own.
constexpr const wchar_t* kGsViewClassName = L"ZaGsViewImpl";
constexpr const wchar_t* kGsModuleName = L"KV_Gs.dll";

/// The block a viewport object shows: paper space for an overall viewport,
/// model space otherwise.
ZaDbObjectId spaceShown(ZaDbDatabase* db, const ZaDbObject* object) {
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object);
  const bool overall = vp && static_cast<ZaDbViewportImpl*>(ZaDbSystemInternals::getImpl(vp.get()))->isOverallVport();
  return overall ? db->paperSpaceId() : db->modelSpaceId();
}

/// A view of the registered view class; null when no such class is
/// registered or its views have no view protocol.
ZaSmartPtr<ZaGsView> registeredView() {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (!classes || !classes->getAt(kGsViewClassName)) return ZaSmartPtr<ZaGsView>();
  ZaRxObjectPtr made = zarxCreateObject(kGsViewClassName);
  ZaSmartPtr<ZaGsView> view = ZaGsView::cast(made.get());
  if (!view) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaGsView::desc());
  // The graphics module attaches the view protocol only when the view
  // protocol's class was there before it; without it the camera is
  // computed here.
  return ZaAbstractViewPE::cast(view.get()) ? view : ZaSmartPtr<ZaGsView>();
}
}  // namespace zadb_memview

ZaRxModule* zarxLoadGsModuleInternal() {
  // The graphics module is a library of this system: it is found by name
  // (loaded, or a row of the static module map), never by a file.
  return zarxLoadModuleInternal(kGsModuleName, nullptr);
}

MemoryGsView::MemoryGsView(const ZaDbObjectId& block, ZaGsView* view, ZaRxModulePtr module)
    : m_module(std::move(module)),
      m_gsView(view),
      m_block(block),
      m_worldToEye(view->viewingMatrix()),
      m_worldToDevice(view->worldToDeviceMatrix()) {}

std::unique_ptr<MemoryGsView> MemoryGsView::overView(ZaGsView* view, const ZaDbObjectId& block) {
  return std::make_unique<MemoryGsView>(block, view, ZaRxModulePtr());
}

std::unique_ptr<MemoryGsView> MemoryGsView::createView(ZaDbDatabase* db, const ZaDbObject* object) {
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(object);
  if (!pe) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaAbstractViewPE::desc());
  const ZaDbObjectId block = spaceShown(db, object);
  ZaRxModulePtr module(zarxLoadGsModuleInternal());
  if (ZaSmartPtr<ZaGsView> view = zadb_memview::registeredView()) {
    auto shown = std::make_unique<MemoryGsView>(block, view.get(), std::move(module));
    shown->setUp(db, object, *ZaAbstractViewPE::cast(view.get()));
    return shown;
  }
  // Without a view class of the graphics system the camera is computed
  // here; the protocol's target already carries the view centre (its
  // offset).
  const ZaGeMatrix3d toEye = worldToEye(pe->target(object), pe->direction(object), pe->upVector(object));
  auto view = std::make_unique<MemoryGsView>(block, toEye, pe->fieldWidth(object), pe->fieldHeight(object));
  view->m_module = std::move(module);
  return view;
}

void MemoryGsView::setUp(ZaDbDatabase* db, const ZaDbObject* object, ZaAbstractViewPE& protocol) {
  m_context.setDatabase(db, true);
  m_gsView->setUserGiContext(&m_context);
  m_context.fillGsClientViewInfo(object->objectId(), *m_gsView);
  if (ZaSmartPtr<ZaDbObject> space = m_block.openObject(ZaDb::kForRead)) m_gsView->add(space.get(), nullptr);
  protocol.setView(m_gsView.get(), object);
  m_gsView->setViewport(ZaGsDCRect{0, 0, std::int64_t(kDeviceWidth), std::int64_t(kDeviceHeight)});
  m_worldToEye = m_gsView->viewingMatrix();
  m_worldToDevice = m_gsView->worldToDeviceMatrix();
}

void ZaDbSelectionView::selectPixels(const ZaDbSelectionPixel* pixels, int count, ZaGsSelectionReactor* reactor,
                                     ZaGsSelectionMode mode) {
  std::vector<ZaGePoint2d> points;
  for (int i = 0; i < count; ++i) points.emplace_back(double(pixels[i].x), double(pixels[i].y));
  select(points.data(), count, reactor, mode);
}

void MemoryGsView::select(ZaDbSelectionView* view, const ZaGePoint2d* points, int count,
                          ZaGsSelectionReactor* reactor, ZaGsSelectionMode mode) {
  if (dynamic_cast<MemoryGsView*>(view)) return view->select(points, count, reactor, mode);
  std::vector<ZaDbSelectionPixel> pixels;
  for (int i = 0; i < count; ++i) pixels.push_back({ZaRoundToLong(points[i].x), ZaRoundToLong(points[i].y)});
  view->selectPixels(pixels.data(), count, reactor, mode);
}

bool MemoryGsView::hits(const ZaGeExtents2d& box, const ZaGePoint2d* pts, int n, ZaGsSelectionMode mode) const {
  const Polygon poly(pts, pts + n);
  switch (mode) {
    case ZaGsSelectionMode::kWindow:
      return n > 2 ? polygonHolds(poly, box) : n == 2 && boxInBox(box, rectOf(pts[0], pts[1]));
    case ZaGsSelectionMode::kCrossing:
    case ZaGsSelectionMode::kPoint:
      return n > 2 ? polygonMeets(poly, box) : n == 2 && boxesMeet(box, rectOf(pts[0], pts[1]));
    case ZaGsSelectionMode::kFence: return fenceMeets(pts, n, box);
    case ZaGsSelectionMode::kWPoly: return n > 2 && polygonHolds(poly, box);
    case ZaGsSelectionMode::kCPoly: return n > 2 && polygonMeets(poly, box);
  }
  return false;
}

double MemoryGsView::deviation() const {
  double scale = 0.0;
  for (const ZaGeVector3d& axis : {ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis})
    scale = std::max(scale, (m_worldToDevice * axis).length());
  // Half a device unit: finer than any pick box can tell apart.
  return scale > 0.0 && std::isfinite(scale) ? 0.5 / scale : 0.0;
}

bool MemoryGsView::reaches(const ZaGeExtents2d& box, const ZaGePoint2d* points, int count,
                           ZaGsSelectionMode mode) const {
  // Inside a polygon window a path may lie where its box does not.
  if (windowForm(mode)) return count > 2 ? polygonMeets(Polygon(points, points + count), box)
                                         : count == 2 && boxesMeet(box, rectOf(points[0], points[1]));
  return hits(box, points, count, mode);
}

MemoryGsView::Taken MemoryGsView::hitsDrawn(const ZaDbEntity* entity, const ZaGeExtents2d& box,
                                            const ZaGePoint2d* points, int count, ZaGsSelectionMode mode,
                                            const ZaGeMatrix3d* modelToWorld, std::vector<std::int64_t>& markers) const {
  markers.assign(1, 0);
  // A box that the selection cannot reach needs no closer look.
  if (!reaches(box, points, count, mode)) return Taken::kNone;
  ZaStaticRxObject<ZaDbSelectionOutline> outline;
  const bool exact = outline.measure(entity, deviation(), modelToWorld);
  bool hit = false;
  // A top-level entity of lines and curves answers by its own intersections.
  std::optional<bool> judged;
  if (!modelToWorld && outline.curvesOnly())
    judged = curvesHit(entity, outline.anchors(), m_worldToDevice, points, count, mode);
  if (judged)
    hit = *judged;
  else if (exact)
    hit = outlineHit(outline, m_worldToDevice, points, count, mode);
  else
    hit = hits(box, points, count, mode);
  if (!hit && !windowForm(mode)) return Taken::kNone;
  // What is drawn for its extents may name no pieces (a hatch's loops);
  // as shown, the entity may (its pattern lines).
  const ZaDbSelectionOutline* marked = &outline;
  ZaStaticRxObject<ZaDbSelectionOutline> shown;
  if (!hasMarkers(outline) && shown.measureShown(entity, deviation(), modelToWorld) && hasMarkers(shown)) marked = &shown;
  if (hit) {
    markers = hitMarkers(*marked, m_worldToDevice, points, count, mode);
    return Taken::kWhole;
  }
  markers = insideMarkers(*marked, m_worldToDevice, points, count);
  if (!markers.empty()) return Taken::kPieces;
  markers.assign(1, 0);
  return Taken::kNone;
}

MemoryGsView::Taken MemoryGsView::hitsEntity(const ZaDbEntity* entity, const ZaGeExtents2d& box,
                                             const ZaGePoint2d* points, int count, ZaGsSelectionMode mode,
                                             std::vector<std::int64_t>& markers) const {
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(entity);
  if (!vp) return hitsDrawn(entity, box, points, count, mode, nullptr, markers);
  markers.assign(1, 0);
  // The overall viewport is the sheet itself; a floating viewport is seen
  // as its border, so picks inside it reach what it shows instead.
  if (static_cast<ZaDbViewportImpl*>(ZaDbSystemInternals::getImpl(vp.get()))->isOverallVport()) return Taken::kNone;
  const bool hit = windowForm(mode) ? hits(box, points, count, mode) : pathMeets(corners(box), true, points, count, mode);
  return hit ? Taken::kWhole : Taken::kNone;
}

namespace zadb_memview {
/// How deep the view follows references into blocks, and how many nested
/// entities one selection looks at: past either the outer reference
/// answers for what lies below.
constexpr int kMaxNesting = 16;
constexpr std::size_t kMaxNestedVisits = std::size_t(1) << 18;

/// A plain block reference (not an array of them, nor a table's).
const ZaDbBlockReference* plainReference(const ZaDbEntity* entity) {
  return entity && entity->isA() == ZaDbBlockReference::desc() ? static_cast<const ZaDbBlockReference*>(entity)
                                                                 : nullptr;
}
}  // namespace zadb_memview

MemoryGsView::Answer MemoryGsView::report(ZaGiLocalDrawableDesc& leaf, const ZaGiLocalDrawableDesc& top,
                                          const std::vector<std::int64_t>& markers, bool drewGeometry,
                                          ZaGsSelectionReactor* reactor) {
  leaf.setMark(ZaGiDrawableDesc::kSubGeometry, drewGeometry);
  for (const std::int64_t marker : markers) {
    leaf.ZaGiDrawableDesc::selectionMarker = marker;
    const std::uint32_t answer = reactor->selected(static_cast<const ZaGiPathNode&>(leaf), this);
    if (!(answer & ZaGsSelectionReactor::kNotHandled)) {
      if (answer & ZaGsSelectionReactor::kStop) return Answer::kStop;
      if (answer & ZaGsSelectionReactor::kSkip) break;
      continue;
    }
    m_toDescriptor = true;
    reactor->selected(static_cast<ZaGiDrawableDesc&>(leaf));
    if (top.isMarkedToBreak()) return Answer::kStop;
    if (top.isMarkedToSkip()) return Answer::kDone;
  }
  return Answer::kGoOn;
}

MemoryGsView::Answer MemoryGsView::reportPieces(ZaGiLocalDrawableDesc& leaf, const std::vector<std::int64_t>& markers,
                                                ZaGsSelectionReactor* reactor) {
  // A drawable that a window holds only in part is never taken whole: its
  // pieces inside go to the path form alone.
  leaf.setMark(ZaGiDrawableDesc::kSubGeometry, true);
  leaf.setMark(ZaGiDrawableDesc::kSubSelection, false);
  m_piece = true;
  Answer result = Answer::kGoOn;
  for (const std::int64_t marker : markers) {
    leaf.ZaGiDrawableDesc::selectionMarker = marker;
    const std::uint32_t answer = reactor->selected(static_cast<const ZaGiPathNode&>(leaf), this);
    if (answer & ZaGsSelectionReactor::kNotHandled) break;
    if (answer & ZaGsSelectionReactor::kStop) result = Answer::kStop;
    if (answer & (ZaGsSelectionReactor::kStop | ZaGsSelectionReactor::kSkip)) break;
  }
  m_piece = false;
  return result;
}

MemoryGsView::Answer MemoryGsView::selectNested(const Nesting& at, const ZaGePoint2d* points, int count,
                                                ZaGsSelectionReactor* reactor, ZaGsSelectionMode mode,
                                                bool& reported) {
  const ZaDbObjectId blockId = at.reference->blockTableRecord();
  // A block that holds a reference to itself (damaged data) is walked once.
  if (at.depth >= kMaxNesting || std::find(m_walking.begin(), m_walking.end(), blockId) != m_walking.end())
    return Answer::kGoOn;
  ZaSmartPtr<ZaDbObject> object;
  if (blockId.openObject(object, ZaDb::kForRead) != eOk) return Answer::kGoOn;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  if (!block) return Answer::kGoOn;
  ZaGiLocalDrawableDesc blockDesc;
  blockDesc.ZaGiDrawableDesc::parent = at.desc;
  blockDesc.persistentId = blockId;
  const ZaGeMatrix3d inner = at.modelToWorld * at.reference->blockTransform();
  m_walking.push_back(blockId);
  const Answer answer = selectInBlock(block.get(), inner, at, blockDesc, points, count, reactor, mode, reported);
  m_walking.pop_back();
  block = nullptr;
  if (answer != Answer::kGoOn) return answer;
  return selectAttributes(at, points, count, reactor, mode, reported);
}

MemoryGsView::Answer MemoryGsView::selectInBlock(const ZaDbBlockTableRecord* block, const ZaGeMatrix3d& inner,
                                                 const Nesting& at, ZaGiLocalDrawableDesc& blockDesc,
                                                 const ZaGePoint2d* points, int count, ZaGsSelectionReactor* reactor,
                                                 ZaGsSelectionMode mode, bool& reported) {
  std::vector<std::int64_t> markers;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true, true); !it->done(); it->step()) {
    if (++m_nestedVisits > kMaxNestedVisits) return Answer::kGoOn;
    ZaSmartPtr<ZaDbEntity> entity = it->entity();
    ZaGeExtents2d box;
    if (!entity || entity->visibility() != ZaDb::kVisible || !deviceBox(entity.get(), m_worldToDevice * inner, box))
      continue;
    const ZaDbBlockReference* ref = plainReference(entity.get());
    const Taken taken = hitsDrawn(entity.get(), box, points, count, mode, &inner, markers);
    const bool hit = taken == Taken::kWhole;
    // A window looks into a reference that lies partly inside as well.
    if (!hit && !(ref && windowForm(mode) && reaches(box, points, count, mode)) && taken != Taken::kPieces) continue;
    ZaGiLocalDrawableDesc leaf;
    leaf.ZaGiDrawableDesc::parent = &blockDesc;
    leaf.persistentId = it->objectId();
    bool below = false;
    if (ref) {
      const Answer answer = selectNested({ref, inner, &leaf, at.top, at.depth + 1}, points, count, reactor, mode, below);
      if (answer != Answer::kGoOn) return answer;
      markers.assign(1, 0);
    }
    if (!ref && taken == Taken::kPieces) {
      if (reportPieces(leaf, markers, reactor) == Answer::kStop) return Answer::kStop;
      continue;
    }
    reported = reported || hit || below;
    if (below || !hit) continue;
    if (const Answer answer = report(leaf, *at.top, markers, true, reactor); answer != Answer::kGoOn) return answer;
  }
  return Answer::kGoOn;
}

MemoryGsView::Answer MemoryGsView::selectAttributes(const Nesting& at, const ZaGePoint2d* points, int count,
                                                    ZaGsSelectionReactor* reactor, ZaGsSelectionMode mode,
                                                    bool& reported) {
  // Attributes belong to the reference itself and lie where it lies, not
  // in its block.
  std::vector<std::int64_t> markers;
  for (ZaSmartPtr<ZaDbObjectIterator> it = at.reference->attributeIterator(); it && !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> attribute = it->entity();
    ZaGeExtents2d box;
    if (!attribute || attribute->visibility() != ZaDb::kVisible ||
        !deviceBox(attribute.get(), m_worldToDevice * at.modelToWorld, box))
      continue;
    const Taken taken = hitsDrawn(attribute.get(), box, points, count, mode, &at.modelToWorld, markers);
    if (taken == Taken::kNone) continue;
    ZaGiLocalDrawableDesc leaf;
    leaf.ZaGiDrawableDesc::parent = at.desc;
    leaf.persistentId = it->objectId();
    if (taken == Taken::kPieces) {
      if (reportPieces(leaf, markers, reactor) == Answer::kStop) return Answer::kStop;
      continue;
    }
    reported = true;
    if (const Answer answer = report(leaf, *at.top, markers, true, reactor); answer != Answer::kGoOn) return answer;
  }
  return Answer::kGoOn;
}

void MemoryGsView::select(const ZaGePoint2d* points, int count, ZaGsSelectionReactor* reactor,
                          ZaGsSelectionMode mode) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(m_block.safeOpenObject(ZaDb::kForRead).get());
  if (!block || !reactor) return;
  ZaGiLocalDrawableDesc root;
  root.persistentId = m_block;
  m_nestedVisits = 0;
  // Hits come in the order the block draws (its draw-order table), as a
  // graphics view reports them.
  std::vector<std::int64_t> markers;
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(true, true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> entity = it->entity();
    ZaGeExtents2d box;
    if (!entity || entity->visibility() != ZaDb::kVisible || !deviceBox(entity.get(), m_worldToDevice, box)) continue;
    const ZaDbBlockReference* ref = plainReference(entity.get());
    const Taken taken = hitsEntity(entity.get(), box, points, count, mode, markers);
    const bool hit = taken == Taken::kWhole;
    // A window looks into a reference that lies partly inside as well:
    // the reactor decides what of it counts.
    if (!hit && !(ref && windowForm(mode) && reaches(box, points, count, mode)) && taken != Taken::kPieces) continue;
    m_walking.assign(1, m_block);
    m_toDescriptor = false;
    ZaGiLocalDrawableDesc desc;
    desc.ZaGiDrawableDesc::parent = &root;
    desc.persistentId = it->objectId();
    // A reference reports the entities of its block and its attributes
    // that are hit, each with the chain of references above it; it stands
    // for itself when none of them is (what it draws beyond them), and in
    // a window that holds all of it after a descriptor heard its contents.
    bool reported = false;
    if (ref) {
      const Answer answer =
          selectNested({ref, ZaGeMatrix3d(), &desc, &desc, 0}, points, count, reactor, mode, reported);
      if (answer == Answer::kStop) return;
      markers.assign(1, 0);
    }
    entity = nullptr;
    if (!ref && taken == Taken::kPieces) {
      if (reportPieces(desc, markers, reactor) == Answer::kStop) return;
      continue;
    }
    const bool wholeAfterContents = windowForm(mode) && m_toDescriptor && !desc.isMarkedToSkip();
    if (hit && (!reported || wholeAfterContents) && report(desc, desc, markers, !reported, reactor) == Answer::kStop)
      return;
  }
}

bool MemoryGsView::pointInViewport(const ZaGePoint2d& p) const {
  if (m_gsView) return m_gsView->pointInViewport(p);
  if (p.x < 0.0 || p.y < 0.0 || p.x > kDeviceWidth || p.y > kDeviceHeight) return false;
  if (m_clip.empty()) return true;
  return std::any_of(m_clip.begin(), m_clip.end(), [&](const Polygon& poly) { return inside(poly, p); });
}

void MemoryGsView::setViewportClipRegion(int contours, const int* counts, const ZaGePoint2d* points) {
  if (m_gsView) return m_gsView->setViewportClipRegion(contours, counts, points);
  m_clip.clear();
  for (int c = 0; c < contours; ++c) {
    m_clip.emplace_back(points, points + counts[c]);
    points += counts[c];
  }
}

// ----- Viewports under a selection -----

ZaGePoint3d ZaDbLookupViewport::centerPoint(const std::vector<ZaGePoint2d>& points) {
  if (points.empty()) return ZaGePoint3d::kOrigin;
  ZaGeExtents2d box(points.front(), points.front());
  for (const ZaGePoint2d& p : points) box.addPoint(p);
  return pt3d(box.center());
}

namespace zadb_memview {
/// The layout of a block record, or null.
ZaSmartPtr<ZaDbLayout> layoutOf(const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbObject> object;
  if (blockId.openObject(object, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbLayout>();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  if (!block || block->getLayoutId().openObject(object, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbLayout>();
  return ZaDbLayout::cast(object.get());
}

/// Whether the viewport's boundary, set as the view's clip region, holds
/// the device point.
bool viewportHolds(ZaDbSelectionView* view, const ZaDbViewport* vp, const ZaGeMatrix3d& toDevice,
                   const ZaGePoint2d& center) {
  ZaArray<int> counts;
  ZaArray<ZaGePoint3d> boundary;
  zadbExtractViewportClippingBoundary(vp, counts, boundary);
  if (boundary.isEmpty()) return false;
  std::vector<ZaGePoint2d> device;
  for (const ZaGePoint3d& p : boundary) {
    const ZaGePoint3d d = toDevice * p;
    device.emplace_back(d.x, d.y);
  }
  view->setViewportClipRegion(int(counts.length()), counts.data(), device.data());
  const bool found = view->pointInViewport(center);
  view->removeViewportClipRegion();
  return found;
}
}  // namespace zadb_memview

bool ZaDbLookupViewport::findViewport(ZaDbSelectionView* view, const ZaDbObjectId& block,
                                      const ZaGeMatrix3d& worldToDevice, const std::vector<ZaGePoint2d>& points) {
  m_viewports.clear();
  ZaSmartPtr<ZaDbLayout> layout = layoutOf(block);
  if (!layout || !view) return false;
  const std::vector<ZaDbObjectId> all = layout->getViewportArray();
  const ZaGePoint3d c = centerPoint(points);
  for (std::size_t i = 1; i < all.size(); ++i) {
    ZaSmartPtr<ZaDbObject> object;
    if (all[i].openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object.get());
    if (!vp) continue;
    // A viewport with a live view answers by that view's viewport.
    ZaGsView* own = vp->gsView();
    if (own ? own->pointInViewport(ZaGePoint2d(c.x, c.y)) : viewportHolds(view, vp.get(), worldToDevice, ZaGePoint2d(c.x, c.y)))
      m_viewports.push_back(all[i]);
  }
  std::reverse(m_viewports.begin(), m_viewports.end());
  return !m_viewports.empty();
}
