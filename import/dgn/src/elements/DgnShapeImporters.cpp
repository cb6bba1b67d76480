// Shapes by the shape import mode of their dimension: mode 2 draws them
// through the explode collector; mode 0 makes a closed polyline, under a
// solid hatch in the fill colour when the shape is filled (fill colour 255,
// the background, makes a wipeout instead); mode 1 makes the same for a
// filled shape and, for an unfilled one of three or four vertices with a
// continuous line style and no gradient, a 3D face (a line when it folds
// onto one side).
// A shape with a gradient fill has its gradient hatch under its polyline.
// A shape of two points or fewer (a closing vertex not counted) makes
// nothing. The polyline keeps the shape's thickness; with curves only
// every shape becomes its polyline.
#include <type_traits>
#include <vector>

#include "../module/DgnImportContext.h"
#include "DgnCurveImporters.h"
#include "DgnElementFills.h"
#include "DgnPolylines.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/polylines/ZaDbPolyline.h"

namespace KV_DGN_IMPORT {
namespace dgnshapes {

constexpr std::uint32_t kBackgroundFill = 255;

std::uint8_t shapeMode(bool is3d) {
  return is3d ? ZaDgnImportContext::getShape3dImportMode() : ZaDgnImportContext::getShape2dImportMode();
}

/// The solid hatch over a 2D polyline, in its plane.
ZaSmartPtr<ZaDbHatch> solidHatchOver(const ZaDbPolyline& outline) {
  ZaSmartPtr<ZaDbHatch> hatch = ZaDbHatch::createObject();
  hatch->setNormal(outline.normal());
  hatch->setElevation(outline.elevation());
  hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"), 1);
  ZaArray<ZaGePoint2d> vertices;
  ZaArray<double> bulges;
  for (unsigned i = 0; i < outline.numVerts(); ++i) {
    ZaGePoint2d p;
    outline.getPointAt(i, p);
    vertices.append(p);
    bulges.append(outline.getBulgeAt(i));
  }
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, vertices, bulges);
  return hatch;
}

/// The fill colour of the element as a drawing colour (the level's
/// override colour when the view shows level symbology).
ZaCmColor fillColorOf(const ZaDgElement* element, std::uint32_t fill) {
  const auto* record = dynamic_cast<const CDGElementGeneral*>(element->impl());
  if (!record) return ZaCmColor();
  const std::uint32_t level = zadgEffectiveSymbology(*record).level;
  ZaRxObject* dgn = record->isDBRO() ? record->elementId().database() : record->ownDatabase();
  const std::uint32_t index = levelSymbologyColor(fill, level, dgn);
  return dwgColorOf(index, level, Dgn8::drawingColor(index, level, dgn));
}

}  // namespace dgnshapes

void appendFilledOutline(const ZaDgElement* element, const ZaDgElement* base, ZaSmartPtr<ZaDbPolyline> outline,
                         std::uint32_t fill, ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbHatch> hatch = dgnshapes::solidHatchOver(*outline);
  appendImportedEntity(hatch.get(), base, block);
  hatch->setColor(dgnshapes::fillColorOf(element, fill), false);
  appendImportedEntity(outline.get(), base, block);
  ZaArray<ZaDbObjectId> sources;
  sources.append(outline->objectId());
  outline = ZaSmartPtr<ZaDbPolyline>();
  hatch->setAssociative(true);
  hatch->setAssocObjIdsAt(0, sources);
}

namespace dgnshapes {

/// A filled shape: the solid hatch first, then its outline, the hatch tied
/// to the outline; the background fill as a wipeout alone. False for
/// points off one plane, which have no hatch.
bool importFilled(const ZaDgElement* element, std::vector<ZaGePoint3d> points, std::uint32_t fill,
                  double thickness, ZaDbBlockTableRecord* block) {
  if (fill == kBackgroundFill) {
    points.push_back(points.front());
    ZaArray<ZaGePoint3d> boundary;
    for (const ZaGePoint3d& p : points) boundary.append(p);
    ZaSmartPtr<ZaDbWipeout> wipeout = ZaDbWipeout::createObject();
    wipeout->setBoundary(boundary);
    appendImportedEntity(wipeout.get(), element, block);
    return true;
  }
  ZaSmartPtr<ZaDbPolyline> outline;
  if (!createVertexPolyline(points, outline, thickness, ZaGeVector3d())) return false;
  appendFilledOutline(element, element, outline, fill, block);
  return true;
}

/// Three or four corners as a 3D face, or a line when the face folds onto
/// its first side.
ZaSmartPtr<ZaDbEntity> faceOf(const std::vector<ZaGePoint3d>& p) {
  if (p[1].isEqualTo(p[2]) && (p.size() == 3 || p[0].isEqualTo(p[3]))) {
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
    line->setStartPoint(p[0]);
    line->setEndPoint(p[1]);
    return ZaSmartPtr<ZaDbEntity>(line.get());
  }
  ZaSmartPtr<ZaDbFace> face = ZaDbFace::createObject();
  for (std::uint16_t i = 0; i < 4; ++i) face->setVertexAt(i, p[i < p.size() ? i : p.size() - 1]);
  return ZaSmartPtr<ZaDbEntity>(face.get());
}

/// A face for a continuous line style and no gradient (a face has no fill).
bool faceFits(const ZaDgElement* element) {
  const auto* record = dynamic_cast<const CDGElementGeneral*>(element->impl());
  return record && zadgEffectiveSymbology(*record).style == 0 && record->getFillType() != 2;
}

template <class Shape>
class ZaDgShapeImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block) override {
    const auto* shape = dynamic_cast<const Shape*>(element);
    const std::uint8_t mode = shapeMode(std::is_same_v<Shape, ZaDgShape3d>);
    // Curves only: the outline, whatever the mode.
    const bool curvesOnly = ZaDgnImportContext::getImportCurvesOnlyFlag();
    if (!shape || (mode == 2 && !curvesOnly)) return ZaDgnImportPE::subImportElement(element, block);
    const double thickness = dgncurves::thicknessOf(element).t;
    std::vector<ZaGePoint3d> points = dgncurves::verticesOf(shape);
    for (const ZaGePoint3d& p : points) dgncurves::checkFinite(p);
    if (points.size() > 1 && points.front().isEqualTo(points.back())) points.pop_back();
    if (points.size() <= 2) return DgnImportRoute::kLeftOut;
    std::uint32_t fill = 0;
    // Points off one plane have no hatch: the collector draws the fill.
    if (shape->getFillColor(fill))
      return importFilled(element, points, fill, thickness, block) ? DgnImportRoute::kOwnImporter
                                                        : ZaDgnImportPE::subImportElement(element, block);
    ZaSmartPtr<ZaDbEntity> entity;
    ZaSmartPtr<ZaDbPolyline> outline;
    if (mode != 0 && !curvesOnly && points.size() <= 4 && faceFits(element)) entity = faceOf(points);
    // The region of the other solid forms is not made: the outline stands.
    else if (createVertexPolyline(points, outline, thickness, ZaGeVector3d())) entity = ZaSmartPtr<ZaDbEntity>(outline.get());
    // Points that span no plane: the collector draws the shape.
    else return ZaDgnImportPE::subImportElement(element, block);
    if (outline) importClosedElementFill(element, element, outline.get(), block);
    else appendImportedEntity(entity.get(), element, block);
    return DgnImportRoute::kOwnImporter;
  }
};

template <class Shape>
ZaDgnImportPE* pe() {
  static ZaStaticRxObject<ZaDgShapeImportPE<Shape>> instance;
  return &instance;
}

}  // namespace dgnshapes

void attachShapeImporters() {
  ZaDgShape2d::desc()->addX(ZaDgnImportPE::desc(), dgnshapes::pe<ZaDgShape2d>());
  ZaDgShape3d::desc()->addX(ZaDgnImportPE::desc(), dgnshapes::pe<ZaDgShape3d>());
}

void detachShapeImporters() {
  ZaDgShape3d::desc()->delX(ZaDgnImportPE::desc());
  ZaDgShape2d::desc()->delX(ZaDgnImportPE::desc());
}

}  // namespace KV_DGN_IMPORT
