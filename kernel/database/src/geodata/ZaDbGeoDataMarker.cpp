// The geographic marker and the map drawables: the marker's pin and arrow
// meshes, its drawing at the design point, its view, and the map drawables
// handing their drawing to the map extension.
#include "database/geodata/ZaDbGeoDataMarker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/geodata/ZaDbGeoData.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GsModel.h"
#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbGeoDataMarker, ZaGiDrawable)
ZA_CONS_DEFINE_MEMBERS(ZaDbGeoDataChunks, ZaGiDrawable)
ZA_CONS_DEFINE_MEMBERS(ZaDbGeoDataProvidersString, ZaGiDrawable)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoDataChunksPE, ZaRxObject)

namespace zadb_geomarker {

constexpr double kDegree = M_PI / 180.0;

/// A table of `rows` rows a = step * j, each row's points from `row`.
template <std::size_t N, class Row>
std::array<ZaGePoint3d, N> sweep(int rows, double step, Row row) {
  std::array<ZaGePoint3d, N> points{};
  const std::size_t columns = N / std::size_t(rows);
  for (int j = 0; j < rows; ++j) {
    const double a = step * j * kDegree;
    row(std::cos(a), std::sin(a), &points[std::size_t(j) * columns]);
  }
  return points;
}

using Gen = ZaDbGeoDataMarkerMeshGen;
const auto kCylinder = sweep<Gen::kRoundRows * Gen::kCylinderColumns>(Gen::kRoundRows, 18.0, [](double c, double s, ZaGePoint3d* p) {
  p[0].set(0, 0, 47), p[1].set(22 * c, 22 * s, 47), p[2].set(22 * c, 22 * s, 63), p[3].set(0, 0, 63);
});
const auto kTube = sweep<Gen::kRoundRows * Gen::kTubeColumns>(Gen::kRoundRows, 18.0, [](double c, double s, ZaGePoint3d* p) {
  p[0].set(5 * c, 5 * s, 41), p[1].set(5 * c, 5 * s, 47);
});
const auto kCone = sweep<Gen::kRoundRows * Gen::kConeColumns>(Gen::kRoundRows, 18.0, [](double c, double s, ZaGePoint3d* p) {
  p[0].set(0, 0, 41), p[1].set(12.5 * c, 12.5 * s, 41), p[2].set(0, 0, 0);
});
const auto kArrow = sweep<Gen::kArrowRows * Gen::kArrowColumns>(Gen::kArrowRows, 30.0, [](double c, double s, ZaGePoint3d* p) {
  p[0].set(9.45 * c, 9.45 * s, 18.9), p[1].set(0, 0, 0);
});

/// The drawing database of the draw context; null without one.
ZaDbDatabase* databaseOf(const ZaGiCommonDraw& draw) {
  ZaRxObject* object = draw.context() ? draw.context()->database() : nullptr;
  if (!object) return nullptr;
  ZaDbDatabase* db = dynamic_cast<ZaDbDatabase*>(object);
  if (!db) throw ZaError(eNotThatKindOfClass);
  return db;
}

/// The design point of the drawing's geographic data; false without one.
bool designPoint(const ZaGiCommonDraw& draw, ZaGePoint3d& point) {
  ZaDbObjectId id;
  if (zadbGetGeoDataObjId(databaseOf(draw), id) != eOk || id.isNull()) return false;
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbGeoData> geo = ZaDbGeoData::cast(object.get());
  if (!geo) return false;
  point = geo->designPoint();
  return true;
}

void setColor(ZaGiSubEntityTraits& traits, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  traits.setTrueColor(ZaCmEntityColor(r, g, b));
}

/// The pin in its scaled frame: a line and the arrow in the standard
/// display, the shaded pin otherwise.
void drawPin(ZaGiViewportDraw& vd) {
  ZaGiGeometry& geometry = vd.rawGeometry();
  setColor(vd.subEntityTraits(), 255, 0, 0);
  if (vd.regenType() == kZaGiStandardDisplay) {
    const ZaGePoint3d line[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 0, 94.5)};
    geometry.polyline(2, line);
    geometry.mesh(Gen::kArrowRows, Gen::kArrowColumns, Gen::meshArrow());
    return;
  }
  geometry.mesh(Gen::kRoundRows, Gen::kCylinderColumns, Gen::meshCylinder());
  setColor(vd.subEntityTraits(), 200, 200, 200);
  geometry.mesh(Gen::kRoundRows, Gen::kTubeColumns, Gen::meshTube());
  geometry.mesh(Gen::kRoundRows, Gen::kConeColumns, Gen::meshCone());
}

}  // namespace zadb_geomarker

const ZaGePoint3d* ZaDbGeoDataMarkerMeshGen::meshCylinder() { return zadb_geomarker::kCylinder.data(); }
const ZaGePoint3d* ZaDbGeoDataMarkerMeshGen::meshTube() { return zadb_geomarker::kTube.data(); }
const ZaGePoint3d* ZaDbGeoDataMarkerMeshGen::meshCone() { return zadb_geomarker::kCone.data(); }
const ZaGePoint3d* ZaDbGeoDataMarkerMeshGen::meshArrow() { return zadb_geomarker::kArrow.data(); }

ZaDbGeoDataMarker::~ZaDbGeoDataMarker() { clearView(); }

void ZaDbGeoDataMarker::setView(ZaGsView* view, ZaGsModel* model) {
  if (view == m_view.get()) return;
  clearView();
  if (!view) return;
  m_view = view;
  view->add(this, model);
}

void ZaDbGeoDataMarker::clearView() {
  if (!m_view) return;
  // The view may hold the last reference but the one the caller has.
  ZaSmartPtr<ZaGsView> view = m_view;
  m_view = nullptr;
  view->erase(this);
}

// The pin is scaled by the smaller side of the viewport so that it keeps
// its size on the screen at any zoom; scaling applies before the move to
// the design point.
void ZaDbGeoDataMarker::subViewportDraw(ZaGiViewportDraw* vd) const {
  ZaGePoint3d point;
  if (!zadb_geomarker::designPoint(*vd, point)) return;
  ZaGiDrawFlagsHelper flags(&vd->subEntityTraits(), 0x200000);
  ZaGePoint2d lowerLeft, upperRight;
  vd->viewport().getViewportDcCorners(lowerLeft, upperRight);
  const double side = std::min(std::abs(upperRight.x - lowerLeft.x), std::abs(upperRight.y - lowerLeft.y));
  ZaGiGeometry& geometry = vd->rawGeometry();
  geometry.pushModelTransform(ZaGeMatrix3d::translation(point.asVector()) * ZaGeMatrix3d::scaling(side / 31.5 / 25.0));
  zadb_geomarker::drawPin(*vd);
  geometry.popModelTransform();
}

ZaSmartPtr<ZaDbGeoDataChunksPE> zadbGeoDataChunksPE() {
  ZaRxClass* geo = ZaDbGeoData::desc();
  ZaRxClass* pe = ZaDbGeoDataChunksPE::desc();
  if (!geo || !pe) return {};
  return ZaDbGeoDataChunksPE::cast(geo->getX(pe).get());
}

void ZaDbGeoDataChunks::subViewportDraw(ZaGiViewportDraw* vd) const {
  ZaSmartPtr<ZaDbGeoDataChunksPE> pe = zadbGeoDataChunksPE();
  if (pe && pe->getMode()) pe->drawGeoDataChunks(vd);
}

void ZaDbGeoDataProvidersString::subViewportDraw(ZaGiViewportDraw* vd) const {
  ZaSmartPtr<ZaDbGeoDataChunksPE> pe = zadbGeoDataChunksPE();
  if (pe && pe->getMode()) pe->drawGeoDataProvidersString(vd);
}
