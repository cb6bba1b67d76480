// The leader drawn: the arrow head (an arrow block or the built-in filled
// triangle), the path as segments or a fitted spline, the hook line, the
// run under text placed above the line and the frame of a negative gap, in
// the leader's DIMCLRD and DIMLWD. An annotative leader draws per viewport
// with the vertex set of the viewport's annotation scale.
#include <cmath>
#include <utility>

#include "ZaDbLeaderPath.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/sysvars/ZaDmUtil.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"

bool ZaDbLeaderPath::excludeDuplicatePoints(ZaGePoint3dArray& points) {
  ZaGePoint3dArray kept;
  for (const ZaGePoint3d& p : points)
    if (kept.isEmpty() || !kept.last().isEqualTo(p)) kept.append(p);
  if (kept.length() < 2) return false;
  points = kept;
  return true;
}

bool ZaDbLeaderPath::createNurbs(const ZaDbLeader* leader, const ZaDbLeaderContextValues& ctx, ZaGePoint3dArray points,
                                 ZaGeNurbCurve3d& curve) {
  if (points.length() < 2) return false;
  ZaGeVector3d end = ctx.hookDirSameAsHorizon ? -ctx.horizontal : ctx.horizontal;
  ZaSmartPtr<ZaDbObject> annotation;
  const ZaDbObjectId id = leader->leaderImpl()->m_annotation;
  if (!id.isNull() && id.openObject(annotation, ZaDb::kForRead, true) == eOk && annotation->isErased())
    end = points.last() - points[points.length() - 2];
  if (!excludeDuplicatePoints(points)) return false;
  ZaGeVector3d start = points[1] - points[0];
  if (start.length() > 0.0) start.normalize();
  if (end.length() > 0.0) end.normalize();
  curve.setFitData(points, start, end);
  return true;
}

namespace ZaDbLeaderDrawDetail {
/// What one drawing reads from the effective dimension variables.
struct Look {
  double arrowSize = 0.0, scale = 1.0, gap = 0.0;
  int tad = 0;
  ZaDbObjectId arrowBlock;
  ZaCmColor color;
  ZaDb::LineWeight weight = ZaDb::kLnWtByBlock;
};

/// The vertex set one draw uses: the default one, or an annotative
/// leader's data for the view's annotation scale (`scale` its value).
struct DrawContext {
  ZaDbLeaderContextValues values;
  double scale = 1.0;
  bool fromContext = false;
};

void takeValues(const ZaDbLeaderObjectContextDataImpl* data, ZaDbLeaderContextValues& to) {
  to = data->m_values;
}

/// Whether the leader draws per annotation scale: annotative and holding
/// scale data. One marked annotative without any (a file that kept the
/// mark only) draws its own vertex set like any other leader.
bool drawsPerScale(const ZaDbLeaderImpl* impl) {
  return impl->isAnnotative() && impl->isAnnotativeForRendering();
}

/// False when an annotative leader has no data for the view's scale (it
/// is not drawn there).
bool contextFor(const ZaDbLeader* leader, const ZaGiCommonDraw* cd, DrawContext& out) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  out.values = impl->m_default;
  if (!drawsPerScale(impl)) return true;
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  if (!zadbGetContextDataAndScale(cd, leader, data, nullptr, false)) return false;
  out.fromContext = true;
  double s = 1.0;
  if (data->getScale(s) == eOk) out.scale = s;
  ZaSmartPtr<ZaDbLeaderObjectContextData> own = ZaDbLeaderObjectContextData::cast(data.get());
  if (own && !data->isDefaultContextData()) takeValues(own->leaderDataImpl(), out.values);
  return true;
}

Look lookOf(const ZaDbLeader* leader, const DrawContext& dc) {
  Look look;
  look.scale = leader->dimscale();
  if (std::fabs(look.scale) <= 1e-10) look.scale = 1.0;
  // Annotative arrows keep their paper size: DIMSCALE gives way to the
  // view's annotation scale.
  const bool perScale = dc.fromContext && std::fabs(dc.scale) > 1e-10;
  look.arrowSize = perScale ? leader->dimasz() / dc.scale : leader->dimasz() * look.scale;
  look.gap = leader->dimgap();
  look.tad = leader->dimtad();
  look.arrowBlock = leader->dimldrblk();
  look.color = leader->dimclrd();
  look.weight = leader->dimlwd();
  return look;
}

void setColor(const ZaDbLeader* leader, const Look& look, ZaGiSubEntityTraits& traits) {
  if (!look.color.isByBlock()) {
    traits.setTrueColor(look.color.entityColor());
    return;
  }
  const std::int16_t index = leader->leaderImpl()->m_blockColorIndex;
  if (index != -1) traits.setColor(std::uint16_t(index));
}

/// The text width the run under the text covers: the stored one, else the
/// laid-out MText's; drawn per scale, the text's width at the view's scale
/// (`ratio` its ratio to the default scale).
double textWidth(const ZaDbLeader* leader, const ZaGiCommonDraw* cd, const DrawContext& dc, double& ratio) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  if (std::fabs(impl->m_annoWidth) > 1e-10 && !dc.fromContext) return impl->m_annoWidth;
  ZaSmartPtr<ZaDbObject> obj;
  if (impl->m_annotation.isNull() || impl->m_annotation.openObject(obj, ZaDb::kForRead) != eOk) return impl->m_annoWidth;
  ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(obj.get());
  if (!text) return impl->m_annoWidth;
  double w = text->actualWidth();
  ZaSmartPtr<ZaDbAnnotScaleObjectContextData> data;
  double r = 1.0;
  if (dc.fromContext && zadbGetContextDataAndScale(cd, text.get(), data, &r, true)) {
    ratio = r;
    w *= r;
  }
  return w;
}

void updatePointArrayForHook(const ZaDbLeader* leader, const ZaGiCommonDraw* cd, const DrawContext& dc,
                             const Look& look, ZaGePoint3dArray& points) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  const bool under = look.tad != 0 && impl->m_annoType == 0;
  if (!impl->m_hookLine && !under) return;
  const ZaDbLeaderContextValues& ctx = dc.values;
  const double h = ctx.hookDirSameAsHorizon ? look.arrowSize : -look.arrowSize;
  points.append(points.last());
  const unsigned m = points.length();
  if (impl->m_hookLine) points[m - 2] += ctx.horizontal * h;
  if (!under || look.gap < 0.0) return;
  double ratio = 1.0;
  const double w = textWidth(leader, cd, dc, ratio);
  double d = std::fabs(look.gap) * look.scale * ratio + w;
  if (!ctx.hookDirSameAsHorizon) d = -d;
  points[m - 1] -= ctx.horizontal * d;
}

/// The normal's part perpendicular to the first segment, and the angle of
/// `dir` about it from the plane's x axis.
double arrowAngle(const ZaGeVector3d& dir, ZaGeVector3d& n) {
  if (std::fabs(n.normal().dotProduct(dir.normal())) > 1e-10) n = dir.crossProduct(n.crossProduct(dir)).normal();
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  if (!n.isEqualTo(ZaGeVector3d::kZAxis)) x.transformBy(ZaGeMatrix3d::planeToWorld(n));
  return x.angleTo(dir, n);
}

ZaDbObjectId arrowBlockOf(const Look& look) {
  if (look.arrowBlock.isNull()) return ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> obj = look.arrowBlock.safeOpenObject(ZaDb::kForRead);
  return ZaDbBlockTableRecord::cast(obj.get()) ? look.arrowBlock : ZaDbObjectId();
}

void drawArrowHead(const ZaDbLeader* leader, ZaGiCommonDraw* cd, const Look& look, const ZaGePoint3dArray& points) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  if (!impl->m_arrowHead || std::fabs(look.arrowSize) <= 1e-10) return;
  const ZaGeVector3d dir = points[0] - points[1];
  if (dir.length() < 2.0 * look.arrowSize) return;
  ZaGeVector3d n = impl->m_normal;
  const double angle = arrowAngle(dir, n);
  const ZaDbObjectId block = arrowBlockOf(look);
  ZaGiSubEntityTraits& traits = cd->subEntityTraits();
  traits.setSelectionMarker(3);
  if (!block.isNull()) {
    ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
    ref->setPropertiesFrom(leader, false);
    ZaCmColor color = look.color;
    if (color.isByBlock()) color = leader->color();
    ref->setColor(color, true);
    ref->setBlockTableRecord(block);
    ref->setNormal(n);
    ref->setPosition(points[0]);
    ref->setScaleFactors(ZaGeScale3d(look.arrowSize));
    ref->setRotation(angle);
    cd->rawGeometry().draw(ref.get());
    return;
  }
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(points[0].asVector()) * ZaGeMatrix3d::scaling(look.arrowSize) *
                         ZaGeMatrix3d::planeToWorld(n) * ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis);
  ZaGePoint3d corners[3] = {{-1, 1.0 / 6, 0}, {0, 0, 0}, {-1, -1.0 / 6, 0}};
  for (ZaGePoint3d& c : corners) c.transformBy(m);
  traits.setFillType(ZaDbCurveDrawSettings::fillMode(leader, cd) ? kZaGiFillAlways : kZaGiFillNever);
  traits.setDrawFlags(0x100010);
  cd->rawGeometry().polygon(3, corners);
}

void adjustStartPointByArrow(const ZaDbLeader* leader, const Look& look, ZaGePoint3dArray& points) {
  if (!leader->leaderImpl()->m_arrowHead || std::fabs(look.arrowSize) <= 1e-10) return;
  if (points[0].distanceTo(points[1]) < 2.0 * look.arrowSize) return;
  if (!look.arrowBlock.isNull() && ZaDmUtil::isZeroLengthArrow(ZaDmUtil::arrowName(look.arrowBlock))) return;
  points[0] += (points[1] - points[0]).normal() * look.arrowSize;
}

void drawSpline(const ZaDbLeader* leader, ZaGiCommonDraw* cd, const ZaDbLeaderContextValues& ctx,
                ZaGePoint3dArray& points) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  ZaGiGeometry& g = cd->rawGeometry();
  const unsigned n = ctx.vertices.length();
  if (points.length() > n) {
    cd->subEntityTraits().setSelectionMarker(5);
    g.polyline(std::int32_t(points.length() - (n - 1)), points.asArrayPtr() + (n - 1), &impl->m_normal, -1);
    points.setLogicalLength(n);
  }
  ZaGeNurbCurve3d curve;
  if (!ZaDbLeaderPath::createNurbs(leader, ctx, points, curve)) return;
  cd->subEntityTraits().setSelectionMarker(4);
  g.nurbs(curve);
  ZaDbDatabase* db = ZaDbCurveDrawSettings::database(leader, cd);
  if (cd->regenType() == kZaGiForExplode || !db || !ZaDbCurveDrawSettings::splFrame(leader, cd)) return;
  ZaGePoint3dArray control;
  for (int i = 0; i < curve.numControlPoints(); ++i) control.append(curve.controlPointAt(i));
  if (control.isEmpty()) return;
  cd->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  g.polyline(std::int32_t(control.length()), control.asArrayPtr());
}

/// A negative gap frames an MText annotation: its box grown by the gap on
/// every side, drawn as one closed polyline.
void drawMTextBox(const ZaDbLeader* leader, ZaGiCommonDraw* cd, const ZaDbLeaderContextValues& ctx,
                  const Look& look) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  const double g = look.gap * leader->dimscale();
  if (!(g < 0.0) || impl->m_annoType != 0 || impl->m_annotation.isNull()) return;
  ZaSmartPtr<ZaDbObject> obj;
  if (impl->m_annotation.openObject(obj, ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbMText> text = ZaDbMText::cast(obj.get());
  if (!text) return;
  ZaGePoint3dArray box;
  text->getActualBoundingPoints(box);
  if (box.length() < 4) return;
  std::swap(box[2], box[3]);
  const ZaGeVector3d v = ctx.horizontal * (-g / 0.7071067811865475);
  ZaGeVector3d va = v, vb = v;
  va.rotateBy(M_PI / 4, impl->m_normal);
  vb.rotateBy(-M_PI / 4, impl->m_normal);
  box[0] -= vb;
  box[1] += va;
  box[2] += vb;
  box[3] -= va;
  box.setLogicalLength(4);
  box.append(box[0]);
  cd->rawGeometry().polyline(5, box.asArrayPtr(), &impl->m_normal, -1);
}

void draw(const ZaDbLeader* leader, ZaGiCommonDraw* cd) {
  const ZaDbLeaderImpl* impl = leader->leaderImpl();
  DrawContext dc;
  if (!contextFor(leader, cd, dc)) return;
  ZaGePoint3dArray points = dc.values.vertices;
  if (points.length() < 2) return;
  const Look look = lookOf(leader, dc);
  ZaGiSubEntityTraits& traits = cd->subEntityTraits();
  setColor(leader, look, traits);
  updatePointArrayForHook(leader, cd, dc, look, points);
  drawArrowHead(leader, cd, look, points);
  adjustStartPointByArrow(leader, look, points);
  if (look.weight != ZaDb::kLnWtByBlock) traits.setLineWeight(look.weight);
  if (impl->m_spline) {
    drawSpline(leader, cd, dc.values, points);
  } else {
    for (unsigned i = 0; i + 1 < points.length(); ++i) {
      traits.setSelectionMarker(4 + std::int64_t(i));
      cd->rawGeometry().polyline(2, points.asArrayPtr() + i, &impl->m_normal, -1);
    }
  }
  drawMTextBox(leader, cd, dc.values, look);
}
}  // namespace ZaDbLeaderDrawDetail

bool ZaDbLeader::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  if (wd->regenType() == kZaGiForExtents) {
    ZaDbLeaderDrawDetail::DrawContext dc;
    if (!ZaDbLeaderDrawDetail::contextFor(this, wd, dc)) dc.values = leaderImpl()->m_default;
    ZaGeExtents3d box;
    for (const ZaGePoint3d& p : dc.values.vertices) box.addPoint(p);
    if (!dc.values.vertices.isEmpty()) {
      ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
      wd->geometry().setExtents(corners);
    }
    return true;
  }
  // Annotative leaders draw per viewport, at each viewport's scale.
  if (ZaDbLeaderDrawDetail::drawsPerScale(leaderImpl())) return false;
  ZaDbLeaderDrawDetail::draw(this, wd);
  return true;
}

void ZaDbLeader::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  if (ZaDbLeaderDrawDetail::drawsPerScale(leaderImpl())) ZaDbLeaderDrawDetail::draw(this, vd);
}
