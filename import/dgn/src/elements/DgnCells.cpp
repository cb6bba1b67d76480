// The cell header importer. The members are stored placed: each is imported
// through its own extension into the new block, in drawing coordinates, and
// the block's entities are then moved into the cell's coordinates (the
// inverse of its origin and rotation, scaled uniformly by its X scale);
// the block reference takes the placement back.
#include "DgnCells.h"

#include <cmath>
#include <string>

#include "../module/DgnImportContext.h"
#include "DgnPolygonWithHoles.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace KV_DGN_IMPORT {
namespace dgncells {

/// A block name not in the table: the base, else the base with "_%d"
/// suffixes from the context's next index of that base; characters a
/// block name cannot hold become "_".
ZaString uniqueBlockName(ZaString base, ZaDbSymbolTable& table, ZaDbDatabase* database) {
  DgnImportContext* context = currentImportContext();
  std::uint32_t index = 1;
  const std::wstring key(base.c_str());
  if (context) {
    auto it = context->cellBlockNextIndex.find(key);
    if (it != context->cellBlockNextIndex.end()) index = it->second;
  }
  ZaString candidate = base;
  while (candidate.isEmpty() || !table.getAt(candidate, false).isNull())
    candidate = base + ZaString((L"_" + std::to_wstring(index++)).c_str());
  if (context) context->cellBlockNextIndex[key] = index + 1;
  ZaString repaired;
  if (ZaDbSymUtil::repairSymbolName(repaired, candidate, database, false, L'_', true) == eOk && !repaired.isEmpty())
    candidate = repaired;
  return candidate;
}

/// The matrix that moves the placed members into the cell's coordinates
/// (storage units): the inverse of the origin and of the rotation with its
/// X scale put back uniformly; the identity for a degenerate one.
ZaGeMatrix3d cellToBlock(const ZaGePoint3d& origin, ZaGeMatrix3d r) {
  r[0][3] = r[1][3] = r[2][3] = 0.0;
  for (int axis = 0; axis < 3; ++axis)
    if (std::sqrt(r[0][axis] * r[0][axis] + r[1][axis] * r[1][axis] + r[2][axis] * r[2][axis]) <= 1e-10)
      r = ZaGeMatrix3d::kIdentity;
  ZaGeScale3d scale(1.0, 1.0, 1.0);
  scale.removeScale(r);
  r = ZaGeMatrix3d::scaling(std::fabs(scale.sx)) * r;
  if (r.isSingular()) return ZaGeMatrix3d::kIdentity;
  ZaGeMatrix3d m = r.inverse() * ZaGeMatrix3d::translation(-origin.asVector());
  return m.isScaledOrtho() ? m : ZaGeMatrix3d::kIdentity;
}

template <class Cell>
class ZaDgnCellHeaderImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* target) override {
    const auto* cell = dynamic_cast<const Cell*>(element);
    const DgnImportContext* context = currentImportContext();
    ZaDbDatabase* database = target ? target->database() : nullptr;
    if (!cell || !context || !database) return ZaDgnImportPE::subImportElement(element, target);
    auto table = ZaDbSymbolTable::cast(database->getBlockTableId().openObject(ZaDb::kForWrite).get());
    if (!table) return DgnImportRoute::kLeftOut;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    const ZaString name = cell->getName();
    block->setName(uniqueBlockName(name.isEmpty() ? ZaString(L"AnonymusCell") : name, *table, database));
    const ZaDbObjectId blockId = table->add(block.get());
    table = ZaSmartPtr<ZaDbSymbolTable>();
    // A polygon with holes without a fill comes in member by member; so
    // does one without holes, whose member's own fill is tied to it.
    const std::vector<ZaDgElementId> members = cell->children();
    if (members.size() < 2 || !cell->isPolygonWithHoles() || !importPolygonWithHoles(cell, members, block.get()))
      for (const ZaDgElementId& id : members) {
        ZaDgElementPtr child = id.openObject(ZaDg::kForRead);
        if (child.isNull()) continue;
        if (ZaDgnImportPE* pe = importPEOf(child.get())) pe->importElement(child.get(), block.get());
      }
    // In drawing units: to = S · M · S⁻¹ moves the members into the block.
    const ZaGeMatrix3d m = cellToBlock(cell->getOrigin(), cell->getTransformation());
    const ZaGeMatrix3d to = context->toDrawing * m * context->toDrawing.inverse();
    if (!to.isEqualTo(ZaGeMatrix3d::kIdentity))
      for (auto it = block->newIterator(); !it->done(); it->step())
        if (ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForWrite, false)) e->transformBy(to);
    ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::createObject();
    insert->setBlockTableRecord(blockId);
    // The common properties move the reference into drawing units.
    insert->setBlockTransform(m.inverse() * context->toDrawing.inverse());
    appendImportedEntity(insert.get(), element, target);
    insert->setLayer(database->getLayerZeroId(), true, false);
    return DgnImportRoute::kOwnImporter;
  }
};

template <class Cell>
ZaDgnImportPE* pe() {
  static ZaStaticRxObject<ZaDgnCellHeaderImportPE<Cell>> instance;
  return &instance;
}

}  // namespace dgncells

void attachCellImporters() {
  ZaDgCellHeader2d::desc()->addX(ZaDgnImportPE::desc(), dgncells::pe<ZaDgCellHeader2d>());
  ZaDgCellHeader3d::desc()->addX(ZaDgnImportPE::desc(), dgncells::pe<ZaDgCellHeader3d>());
}

void detachCellImporters() {
  ZaDgCellHeader3d::desc()->delX(ZaDgnImportPE::desc());
  ZaDgCellHeader2d::desc()->delX(ZaDgnImportPE::desc());
}

}  // namespace KV_DGN_IMPORT
