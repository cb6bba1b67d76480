// The V7 geometry, cell and shared cell records made into new V8 elements:
// lines, line strings, shapes, curves, point strings, ellipses, arcs,
// complex chains and shapes, cells and shared cell definitions. Coordinates
// stay in units of resolution; angles become radians.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/elements/bspline/ZaDgBSplineElements.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "dgn/v7/ZaDgIsffAssocPoint.h"
#include "dgn/v7/ZaDgIsffSharedCellInst.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "runtime/rx/ZaError.h"

namespace Dgn7to8 {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBreakCoordinate = -2147483648.0;
/// V7 angles are counted in 1/360000 degree.
constexpr double kAngleUnit = kPi / 180.0 / 360000.0;

/// A new element of the class `T`; eNotInitializedYet before the module
/// registered it.

ZaGePoint3d flat(const VN_VERTEX& v, int dim) { return ZaGePoint3d(v.x, v.y, dim == 2 ? 0.0 : v.z); }

template <int Dim, class Line>
ZaDgElementPtr convertLine(CRecHeader* record) {
  auto* shape = dynamic_cast<CIsffShape*>(record);
  if (!shape || shape->GetPointsCount() < 2) return ZaDgElementPtr();
  ZaSmartPtr<Line> line = createObjectOf<Line>();
  line->setStartPoint(flat(shape->GetPointAt(0), Dim));
  line->setEndPoint(flat(shape->GetPointAt(1), Dim));
  return ZaDgElementPtr(line.get());
}

template <class Vertex>
void appendVertices(Vertex* element, const CIsffShape& shape, int dim) {
  for (std::size_t i = 0; i < shape.GetPointsCount(); ++i) {
    const VN_VERTEX v = shape.GetPointAt(i);
    // The V7 disconnect: both UOR coordinates at the most negative value.
    if (v.x <= kBreakCoordinate && v.y <= kBreakCoordinate)
      element->vertexRecord()->AddVertex(ZaDgLineString3d::getBreakLineValue());
    else
      element->vertexRecord()->AddVertex(flat(v, dim));
  }
}

template <int Dim, class LineString, class Shape, class Curve>
ZaDgElementPtr convertMultiVertices(CRecHeader* record) {
  auto* shape = dynamic_cast<CIsffShape*>(record);
  if (!shape) return ZaDgElementPtr();
  switch (record->GetType()) {
    case 4: {
      ZaSmartPtr<LineString> e = createObjectOf<LineString>();
      appendVertices(e.get(), *shape, Dim);
      return ZaDgElementPtr(e.get());
    }
    case 6: {
      ZaSmartPtr<Shape> e = createObjectOf<Shape>();
      appendVertices(e.get(), *shape, Dim);
      return ZaDgElementPtr(e.get());
    }
    case 11: {
      ZaSmartPtr<Curve> e = createObjectOf<Curve>();
      appendVertices(e.get(), *shape, Dim);
      return ZaDgElementPtr(e.get());
    }
    default:
      return ZaDgElementPtr();
  }
}

/// The stored orientation of a point string vertex: a 2D matrix, or the
/// quaternion (stored z, y, x, w) in 3D.
template <int Dim>
std::array<double, 4> orientation(const std::array<double, 4>& stored) {
  constexpr double kScale = 2147483647.0;
  if (Dim == 2) return {stored[0] / kScale, stored[1] / kScale, stored[2] / kScale, stored[3] / kScale};
  return {stored[3] / kScale, stored[2] / kScale, stored[1] / kScale, stored[0] / kScale};
}

template <int Dim, class PointString>
ZaDgElementPtr convertPointString(CRecHeader* record) {
  auto* points = dynamic_cast<CIsffPointString*>(record);
  if (!points) throw ZaError(eInvalidInput);
  ZaSmartPtr<PointString> e = createObjectOf<PointString>();
  for (std::size_t i = 0; i < points->m_vertices.size(); ++i) {
    if (i >= points->m_orientations.size()) throw ZaError_InvalidIndex();
    e->pointRecord()->AddVertex(flat(points->m_vertices[i], Dim), orientation<Dim>(points->m_orientations[i]));
  }
  return ZaDgElementPtr(e.get());
}

/// Axes, centre and rotation: the first column of the V7 matrix is the
/// primary direction, the third the normal.
template <int Dim>
void place(ZaDgConicPlacement<Dim>& placement, const CIsffArc& arc) {
  placement.origin = flat(arc.m_origin, Dim);
  placement.primary = arc.m_primary;
  placement.secondary = arc.m_secondary;
  const auto& m = arc.m_rotation.m;
  if (Dim == 2) {
    placement.angle = RotationAngle(arc.m_rotation);
    return;
  }
  const ZaGeVector3d primary(m[0][0], m[1][0], m[2][0]), normal(m[0][2], m[1][2], m[2][2]);
  if (primary.length() > 0.0 && normal.length() > 0.0) placement.setDirections(primary, normal);
}

template <int Dim, class Ellipse>
ZaDgElementPtr convertEllipse(CRecHeader* record) {
  auto* arc = dynamic_cast<CIsffArc*>(record);
  if (!arc) return ZaDgElementPtr();
  ZaSmartPtr<Ellipse> e = createObjectOf<Ellipse>();
  place<Dim>(e->ellipse()->m_placement, *arc);
  return ZaDgElementPtr(e.get());
}

template <int Dim, class Arc>
ZaDgElementPtr convertArc(CRecHeader* record) {
  auto* arc = dynamic_cast<CIsffArc*>(record);
  if (!arc) return ZaDgElementPtr();
  ZaSmartPtr<Arc> e = createObjectOf<Arc>();
  place<Dim>(e->arc()->m_placement, *arc);
  e->arc()->m_start = arc->m_startAngle * kAngleUnit;
  e->arc()->m_sweep = arc->sweepDegrees() * kPi / 180.0;
  return ZaDgElementPtr(e.get());
}

/// A B-spline curve from the header's order, closed flag, knots, poles and
/// weights; rational exactly when there are as many weights as poles.
template <int Dim, class Curve>
ZaDgElementPtr convertBSpline(CRecHeader* record, ZaDgDatabase* database) {
  auto* spline = dynamic_cast<CIsffBSplineCurve*>(record);
  if (!spline) return ZaDgElementPtr();
  ZaSmartPtr<Curve> e = createObjectOf<Curve>();
  e->setDatabaseDefaults(database, false);
  const std::uint32_t order = spline->GetOrder() & 0xFF;
  const bool closed = spline->IsClosed();
  // Knots may be stored out of order; they are sorted here (the knot
  // vector's own insert puts a value below its first knot second).
  const int knotCount = int(std::uint16_t(spline->GetKnotsCount()));
  std::vector<double> sorted;
  sorted.reserve(std::size_t(knotCount));
  for (int i = 0; i < knotCount; ++i) sorted.push_back(spline->GetKnotAt(i));
  std::sort(sorted.begin(), sorted.end());
  ZaGeKnotVector knots(1e-9);
  for (double k : sorted) knots.append(k);
  const int poleCount = int(std::uint16_t(spline->GetPolesCount()));
  std::vector<ZaGePoint3d> poles;
  poles.reserve(std::size_t(poleCount));
  for (int i = 0; i < poleCount; ++i) poles.push_back(flat(spline->GetPoleAt(i), Dim));
  const int weightCount = int(std::uint16_t(spline->GetWeightsCount()));
  const bool rational = weightCount == poleCount;
  std::vector<double> weights;
  if (rational)
    for (int i = 0; i < weightCount; ++i) weights.push_back(spline->GetWeightAt(i));
  e->setCurveDisplayFlag(spline->IsCurveDisplay());
  e->setPolygonDisplayFlag(spline->IsPolyDisplay());
  // A curve that refuses its data (order out of range, fewer poles than
  // the order, hostile counts) would stand without a curve: left out.
  if (e->setNurbsData(order, rational, closed, poles, knots, weights) != eOk) return ZaDgElementPtr();
  return ZaDgElementPtr(e.get());
}

template <class Cell>
ZaDgElementPtr convertCell(CRecHeader* record) {
  auto* inst = record ? dynamic_cast<I_dgCellInst*>(record->GetEntityItf()) : nullptr;
  if (!inst) return ZaDgElementPtr();
  ZaSmartPtr<Cell> cell = createObjectOf<Cell>();
  const int dim = std::is_same_v<Cell, ZaDgCellHeader2d> ? 2 : 3;
  cell->cell()->m_origin = flat(inst->GetOrigin(), dim);
  // The matrix is recorded as the cell's; the members keep the coordinates
  // their own records give them.
  cell->cell()->m_transformation = ConvertMatrix3D(*inst->GetTransformMatrix());
  VN_VERTEX low, high;
  inst->GetCellRange(low, high);
  cell->cell()->m_rangeLow = flat(low, dim);
  cell->cell()->m_rangeHigh = flat(high, dim);
  cell->setName(inst->GetName());
  return ZaDgElementPtr(cell.get());
}
}  // namespace

ZaGePoint2d ConvertPoint2D(const VN_VERTEX& v) { return ZaGePoint2d(v.x, v.y); }

ZaGePoint3d ConvertPoint3D(const VN_VERTEX& v) { return ZaGePoint3d(v.x, v.y, v.z); }

ZaGeMatrix3d ConvertMatrix3D(const CMatrix33& t) {
  ZaGeMatrix3d m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.entry[r][c] = t.m[r][c];
  return m;
}

ZaGeMatrix2d ConvertMatrix2D(const CMatrix33& t) {
  ZaGeMatrix2d m;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) m.entry[r][c] = t.m[r][c];
  return m;
}

double RotationAngle(const CMatrix33& t) { return std::atan2(t.m[1][0], t.m[0][0]); }

ZaDgElementPtr ConvertLine2D(CRecHeader* record) { return convertLine<2, ZaDgLine2d>(record); }
ZaDgElementPtr ConvertLine3D(CRecHeader* record) { return convertLine<3, ZaDgLine3d>(record); }

ZaDgElementPtr ConvertMultiVertices2D(CRecHeader* record) {
  return convertMultiVertices<2, ZaDgLineString2d, ZaDgShape2d, ZaDgCurve2d>(record);
}
ZaDgElementPtr ConvertMultiVertices3D(CRecHeader* record) {
  return convertMultiVertices<3, ZaDgLineString3d, ZaDgShape3d, ZaDgCurve3d>(record);
}

ZaDgElementPtr ConvertPointString2D(CRecHeader* record) {
  return convertPointString<2, ZaDgPointString2d>(record);
}
ZaDgElementPtr ConvertPointString3D(CRecHeader* record) {
  return convertPointString<3, ZaDgPointString3d>(record);
}

ZaDgElementPtr ConvertEllipse2D(CRecHeader* record) { return convertEllipse<2, ZaDgEllipse2d>(record); }
ZaDgElementPtr ConvertEllipse3D(CRecHeader* record) { return convertEllipse<3, ZaDgEllipse3d>(record); }
ZaDgElementPtr ConvertArc2D(CRecHeader* record) { return convertArc<2, ZaDgArc2d>(record); }
ZaDgElementPtr ConvertArc3D(CRecHeader* record) { return convertArc<3, ZaDgArc3d>(record); }

ZaDgElementPtr ConvertComplex(CRecHeader* record) {
  if (!record) return ZaDgElementPtr();
  if (record->GetType() == 12) return ZaDgElementPtr(createObjectOf<ZaDgComplexString>().get());
  if (record->GetType() == 14) return ZaDgElementPtr(createObjectOf<ZaDgComplexShape>().get());
  return ZaDgElementPtr();
}

ZaDgElementPtr ConvertBSpline2D(CRecHeader* record, ZaDgDatabase* database) {
  return convertBSpline<2, ZaDgBSplineCurve2d>(record, database);
}
ZaDgElementPtr ConvertBSpline3D(CRecHeader* record, ZaDgDatabase* database) {
  return convertBSpline<3, ZaDgBSplineCurve3d>(record, database);
}

ZaDgElementPtr ConvertCell2D(CRecHeader* record) { return convertCell<ZaDgCellHeader2d>(record); }
ZaDgElementPtr ConvertCell3D(CRecHeader* record) { return convertCell<ZaDgCellHeader3d>(record); }

ZaDgElementPtr ConvertLibraryCellHeader(CRecHeader* record, ZaDgDatabase* database, bool is3d,
                                        std::uint32_t highestHandle) {
  auto* cell = record ? dynamic_cast<I_dgCellHeader*>(record->GetEntityItf()) : nullptr;
  if (!cell || !database) return ZaDgElementPtr();
  ZaDgModelPtr model = createObjectOf<ZaDgModel>();
  setUniqueIdToV8Element(record, model.get(), highestHandle);
  CDGModel& m = *zadgModelImpl(model.get());
  model->setName(cell->GetName());
  m.setStringLinkage(2, cell->GetDescription());
  model->setModelIs3dFlag(is3d);
  m.m_workingUnit = ZaDgModel::kWuUnitOfResolution;
  m.m_modelType = ZaDgModel::kExtractionModel;
  ZaDgDatabaseImpl* db = database->dbImpl();
  m.m_entryId = db->modelTable()->list()->getHighestModelId() + 1;
  m.setOwnDatabase(database);
  ZaDgDatabaseImpl::addElement(database, model.get(), ZaDbHandle(m.getUniqueId()), false);
  db->models().append(model->elementId());
  // The cell's model is the active one from now on.
  ZaDgDesignFileHeaderPtr header = db->getFileHeader(ZaDg::kForWrite);
  if (!header.isNull()) header->setActiveModelIndex(m.m_entryId);
  return ZaDgElementPtr(model.get());
}

bool HasAssociatedOrigin(CRecHeader* record) {
  auto* inst = dynamic_cast<CIsffSharedCellInst*>(record);
  VN_COORD_MODE mode = 0;
  return inst && inst->GetOrigin(mode)->kind != 0;
}

ZaDgElementPtr ConvertSharedCellInstance(CRecHeader* record, bool is3d) {
  auto* inst = dynamic_cast<CIsffSharedCellInst*>(record);
  if (!inst) return ZaDgElementPtr();
  ZaSmartPtr<ZaDgSharedCellReference> s = createObjectOf<ZaDgSharedCellReference>();
  s->setDefinitionName(ZaString((std::wstring(inst->GetName().c_str()) + inst->GetUniqueID().c_str()).c_str()));
  // An associated origin takes its place from the element it follows;
  // that is not worked out here: it stays at the zero point.
  VN_COORD_MODE mode = 0;
  const VN_VERTEX_A* origin = inst->GetOrigin(mode);
  if (origin->kind == 0) s->instance()->m_origin = ZaGePoint3d(origin->x, origin->y, is3d ? origin->z : 0.0);
  s->instance()->SetTransformation(ConvertMatrix3D(inst->GetRotationMatrix()));
  s->instance()->m_classBitMap = inst->GetCLSMap();
  s->instance()->m_overrideFlags = std::uint16_t(inst->GetOverrides() & 0x7F);
  return ZaDgElementPtr(s.get());
}

ZaDgElementPtr ConvertSharedCellDefinition(ZaDgDatabase* database, CRecHeader* record, bool is3d,
                                           std::uint32_t highestHandle) {
  auto* def = record ? dynamic_cast<I_dgSharedCellDef*>(record->GetEntityItf()) : nullptr;
  if (!def || !database) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDgSharedCellDefinition> d = createObjectOf<ZaDgSharedCellDefinition>();
  setUniqueIdToV8Element(record, d.get(), highestHandle);
  d->setName(ZaString((std::wstring(def->GetName().c_str()) + def->GetUniqueID().c_str()).c_str()));
  d->definition()->m_origin = ConvertPoint3D(def->GetOrigin());
  // The definition record is 3D in either kind of model.
  (void)is3d;
  // Definitions live in the database's table, where instances find them by
  // name.
  database->addZaDgElement(d.get(), ZaDgElementId(), ZaDbHandle(d->impl()->getUniqueId()));
  zadgFileSharedCellDefinition(database, d.get());
  return ZaDgElementPtr(d.get());
}
}  // namespace Dgn7to8
