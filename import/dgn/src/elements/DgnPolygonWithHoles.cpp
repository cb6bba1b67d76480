// The area of a polygon with holes as one hatch over its boundary curves.
#include "DgnPolygonWithHoles.h"

#include "../module/DgnImportContext.h"
#include "DgnElementFills.h"
#include "DgnHatchHelpers.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/hatch/ZaDbHatch.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgnholes {

/// The area's fill: the element that gives its solid colour or its
/// gradient (a gradient wins), null without either.
struct AreaFill {
  const ZaDgElement* solid = nullptr;
  const ZaDgElement* gradient = nullptr;
};

const CDGElementGeneral* recordOf(const ZaDgElement* element) {
  return element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
}

/// Takes the element's fill where the area has none of that kind yet.
void takeFill(const ZaDgElement* element, AreaFill& fill) {
  const CDGElementGeneral* record = recordOf(element);
  if (!record) return;
  ZaCmColor color;
  if (record->getFillType() == 1 && !fill.solid && importFillColor(element, color)) fill.solid = element;
  if (record->getFillType() == 2 && !fill.gradient) fill.gradient = element;
}

bool isOuterAndShown(const ZaDgElement* member) {
  const CDGElementGeneral* record = recordOf(member);
  if (!record) return false;
  const std::uint16_t props = record->getElementHeader().GetProperties();
  return (props & (Dgn8::kPropHBit | Dgn8::kPropInvisible)) == 0;
}

std::size_t entityCount(ZaDbBlockTableRecord* block) {
  std::size_t n = 0;
  for (auto it = block->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

/// The members imported as curves only; the curves' ids in member order.
/// Hatches and anything not a curve that the members brought are erased.
ZaArray<ZaDbObjectId> boundaryCurves(const std::vector<ZaDgElementId>& members, ZaDbBlockTableRecord* block) {
  const std::size_t before = entityCount(block);
  ZaDgnImportContext::setImportCurvesOnlyFlag(true);
  try {
    for (const ZaDgElementId& id : members) {
      ZaDgElementPtr member = id.openObject(ZaDg::kForRead);
      if (member.isNull()) continue;
      if (ZaDgnImportPE* pe = importPEOf(member.get())) pe->subImportElement(member.get(), block);
    }
  } catch (...) {
    ZaDgnImportContext::setImportCurvesOnlyFlag(false);
    throw;
  }
  ZaDgnImportContext::setImportCurvesOnlyFlag(false);
  ZaArray<ZaDbObjectId> ids;
  std::size_t index = 0;
  for (auto it = block->newIterator(); !it->done(); it->step(), ++index) {
    if (index < before) continue;
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForWrite, false);
    if (e.isNull()) continue;
    if (!ZaDbHatch::cast(e.get()) && dynamic_cast<ZaDbCurve*>(e.get())) ids.append(e->objectId());
    else e->erase();
  }
  return ids;
}

/// A solid hatch takes the place of the first curve in the block's order,
/// so that the curves draw over it; its first loop names that curve again.
void moveAheadOfCurves(ZaDbHatch& hatch, ZaArray<ZaDbObjectId>& curves) {
  const ZaDbObjectId hatchId = hatch.objectId();
  hatch.swapIdWith(curves[0], false, false);
  curves[0] = hatchId;
}

/// Each loop of the hatch tied to the curve it was made from.
void tieLoops(ZaDbHatch& hatch, const ZaArray<ZaDbObjectId>& curves) {
  if (hatch.numLoops() != int(curves.length())) return;
  hatch.setAssociative(true);
  for (int i = 0; i < hatch.numLoops(); ++i) {
    ZaArray<ZaDbObjectId> one;
    one.append(curves[unsigned(i)]);
    hatch.setAssocObjIdsAt(i, one);
  }
}

}  // namespace dgnholes

bool importPolygonWithHoles(const ZaDgElement* cell, const std::vector<ZaDgElementId>& members,
                            ZaDbBlockTableRecord* block) {
  dgnholes::AreaFill fill;
  dgnholes::takeFill(cell, fill);
  const ZaDgElement* leaf = nullptr;
  std::vector<ZaDgElementPtr> opened;
  for (const ZaDgElementId& id : members) {
    ZaDgElementPtr member = id.openObject(ZaDg::kForRead);
    if (member.isNull()) continue;
    opened.push_back(member);
    if (!leaf) leaf = member.get();
    if (dgnholes::isOuterAndShown(member.get())) dgnholes::takeFill(member.get(), fill);
  }
  if (!fill.solid && !fill.gradient) return false;
  ZaArray<ZaDbObjectId> curves = dgnholes::boundaryCurves(members, block);
  if (curves.isEmpty()) return false;
  const CDGElementGeneral* record = dgnholes::recordOf(cell);
  const bool is3d = record && record->get3dFormatFlag();
  ZaSmartPtr<ZaDbHatch> hatch = createHatchEntity(curves, true, is3d, ZaGeVector3d(0, 0, 0));
  if (hatch.isNull()) return true;
  appendImportedEntity(hatch.get(), leaf ? leaf : cell, block);
  try {
    if (fill.gradient) {
      importGradient(hatch.get(), dgnholes::recordOf(fill.gradient)->getGradientFill());
      for (const ZaDbObjectId& id : curves)
        if (ZaSmartPtr<ZaDbEntity> e = ZaDbEntity::cast(id.openObject(ZaDb::kForWrite).get()))
          e->setVisibility(ZaDb::kInvisible, true);
    } else {
      hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"), ZaDbHatch::kCloseOnSolid);
      dgnholes::moveAheadOfCurves(*hatch, curves);
    }
    dgnholes::tieLoops(*hatch, curves);
    ZaCmColor color;
    if (fill.solid && importFillColor(fill.solid, color)) hatch->setColor(color, false);
  } catch (const ZaError&) {
    hatch->erase();
  }
  return true;
}

}  // namespace KV_DGN_IMPORT
