// Drawing of the position marker: the circle and cross, the label with its
// leader and frame, and in views other than the standard display the pin
// (a needle and a ball) scaled to the viewport.
#include "entities/geomarker/ZaDbGeoPositionMarker.h"

#include <array>
#include <cmath>
#include <limits>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"

namespace zadb_geomarker_draw {
constexpr double kDegree = M_PI / 180.0;

/// The needle: 11 rings of 2 points, radius 0.05, from height 0 to 0.75.
const std::array<ZaGePoint3d, 22>& meshCylinder() {
  static const std::array<ZaGePoint3d, 22> mesh = [] {
    std::array<ZaGePoint3d, 22> v;
    for (int j = 0; j <= 10; ++j) {
      const double a = 36.0 * j * kDegree;
      v[2 * j] = ZaGePoint3d(0.05 * std::cos(a), 0.05 * std::sin(a), 0.0);
      v[2 * j + 1] = ZaGePoint3d(0.05 * std::cos(a), 0.05 * std::sin(a), 0.75);
    }
    return v;
  }();
  return mesh;
}

/// The ball: 13 by 13 points, radius 0.25 about (0, 0, 0.75).
const std::array<ZaGePoint3d, 169>& meshSphere() {
  static const std::array<ZaGePoint3d, 169> mesh = [] {
    std::array<ZaGePoint3d, 169> v;
    for (int j = 0; j <= 12; ++j) {
      const double t = 180.0 * j / 12 * kDegree;
      for (int k = 0; k <= 12; ++k) {
        const double p = 360.0 * k / 12 * kDegree;
        v[13 * j + k] = ZaGePoint3d(0.25 * std::sin(t) * std::cos(p), 0.25 * std::sin(t) * std::sin(p),
                                    0.75 + 0.25 * std::cos(t));
      }
    }
    return v;
  }();
  return mesh;
}

// Built at start, so that no draw pays for them.
[[maybe_unused]] const bool kMeshesBuilt = (meshCylinder(), meshSphere(), true);

/// The midpoint of the box edge nearest to `position`; of equally near
/// ones the later edge.
ZaGePoint3d landingPoint(const ZaGePoint3dArray& ring, const ZaGePoint3d& position) {
  double best = std::numeric_limits<double>::max();
  ZaGePoint3d landing = ring[0];
  for (int i = 0; i < 4; ++i) {
    const ZaGePoint3d mid = ring[i] + (ring[i + 1] - ring[i]) / 2.0;
    const double d = mid.distanceTo(position);
    if (d <= best) best = d, landing = mid;
  }
  return landing;
}
}  // namespace zadb_geomarker_draw

namespace {
/// The label with its leader and, when asked, its frame; the label is
/// drawn with the marker's attachment and given back its own.
void drawLabel(const ZaDbGeoPositionMarkerImpl* r, ZaGiWorldDraw* wd, const ZaGeVector3d& normal) {
  ZaDbMText* text = r->m_mtext.get();
  const ZaDbMText::AttachmentPoint kept = text->attachment();
  text->setAttachment(ZaDbMText::AttachmentPoint(r->m_textAlignmentType + 1));
  ZaGePoint3dArray ring;
  text->getActualBoundingPoints(ring, r->m_landingGap, r->m_landingGap);
  if (ring.size() == 4) {
    ring.append(ring[0]);
    std::swap(ring[2], ring[3]);
    const ZaGePoint3d landing = zadb_geomarker_draw::landingPoint(ring, r->m_position);
    const ZaGePoint3d leader[2] = {ZaGeCircArc3d(r->m_position, normal, r->m_radius).closestPointTo(landing),
                                   landing};
    wd->geometry().polyline(2, leader, nullptr, -1);
  }
  wd->geometry().draw(text);
  if (r->m_enableFrameText && ring.size() == 5) wd->geometry().polyline(5, ring.asArrayPtr(), nullptr, -1);
  text->setAttachment(kept);
}
}  // namespace

bool ZaDbGeoPositionMarker::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbGeoPositionMarkerImpl* r = markerImpl();
  const ZaGeVector3d normal = r->markerNormal();
  if (std::fabs(r->m_radius) <= 1e-10 || normal.isZeroLength()) return true;
  wd->subEntityTraits().setFillType(kZaGiFillNever);
  ZaGiWorldGeometry& geom = wd->geometry();
  geom.circle(r->m_position, r->m_radius, normal);
  const ZaGeMatrix3d rotation = r->getRotationMatrix();
  const ZaGePoint3d& p = r->m_position;
  const double a = r->m_radius;
  ZaGePoint3d vertical[2] = {p + ZaGeVector3d(0, a, 0), p - ZaGeVector3d(0, a, 0)};
  ZaGePoint3d horizontal[2] = {p + ZaGeVector3d(a, 0, 0), p - ZaGeVector3d(a, 0, 0)};
  for (ZaGePoint3d* pair : {vertical, horizontal}) {
    pair[0].transformBy(rotation), pair[1].transformBy(rotation);
    geom.polyline(2, pair, nullptr, -1);
  }
  if (r->m_mtext) drawLabel(r, wd, normal);
  return wd->regenType() == kZaGiStandardDisplay;
}

void ZaDbGeoPositionMarker::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  ZaGiSubEntityTraits& traits = vd->subEntityTraits();
  const std::uint32_t flags = traits.drawFlags();
  traits.setDrawFlags(flags | 0x200000);
  ZaGiContext* context = vd->context();
  if (context && context->database() == static_cast<const ZaRxObject*>(database())) {
    const ZaDbGeoPositionMarkerImpl* r = markerImpl();
    ZaGePoint2d lowerLeft, upperRight;
    vd->viewport().getViewportDcCorners(lowerLeft, upperRight);
    const ZaGeVector2d extent = upperRight - lowerLeft;
    const double size = std::min(extent.x, extent.y);
    const ZaGeMatrix3d m = r->getRotationMatrix() * ZaGeMatrix3d::translation(r->m_position.asVector()) *
                           ZaGeMatrix3d::scaling(size / 25.0);
    ZaGiViewportGeometry& geom = vd->geometry();
    geom.pushModelTransform(m);
    ZaCmEntityColor color;
    color.setRGB(200, 200, 200);
    traits.setTrueColor(color);
    traits.setFillType(kZaGiFillAlways);
    geom.mesh(11, 2, zadb_geomarker_draw::meshCylinder().data());
    color.setRGB(255, 255, 0);
    traits.setTrueColor(color);
    geom.mesh(13, 13, zadb_geomarker_draw::meshSphere().data());
    geom.popModelTransform();
  }
  traits.setDrawFlags(flags);
}
