// The blocks of the shared cell definitions and the import of shared cell
// references as block references. A reference that overrides the level,
// colour, style or weight of its definition's elements, or whose placement
// is no scaled rotation, comes in through the explode collector, which
// draws the definition under those overrides.
#include "DgnSharedCells.h"
#include "DgnBlockTransforms.h"

#include <vector>

#include "../module/DgnImportContext.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgnimport/elements/DgnImportPE.h"

namespace KV_DGN_IMPORT {
namespace dgnsharedcells {


/// The block name of a definition name.
ZaString blockNameOf(const ZaString& name, ZaDbDatabase* database) {
  const std::wstring w(name.c_str());
  // `*U` is the prefix of an anonymous block, which the database completes with a number.
  if (w.empty() || w == L"*") return ZaString(L"*U");
  // Only the asterisk and the letter after it are kept, so `*D12` becomes `*D`.
  if (w[0] == L'*') return ZaString(w.substr(0, 2).c_str());
  ZaString repaired;
  // If the repair fails or yields nothing, the name is used as it stands.
  if (ZaDbSymUtil::repairSymbolName(repaired, name, database, false, L'_', true) == eOk && !repaired.isEmpty())
    return repaired;
  return name;
}

std::vector<ZaSmartPtr<ZaDgSharedCellDefinition>> definitions(ZaDgDatabase* dgn) {
  std::vector<ZaSmartPtr<ZaDgSharedCellDefinition>> out;
  ZaDgSharedCellDefinitionTablePtr table = dgn->getSharedCellDefinitionTable();
  if (table.isNull()) return out;
  // The iterator can return other kinds of element, so whatever does not cast to a definition is
  // passed over.
  for (ZaDgElementIteratorPtr it = table->createIterator(true, true); !it->done(); it->step()) {
    auto def = ZaDgSharedCellDefinition::cast(it->item().openObject(ZaDg::kForRead).get());
    if (!def.isNull()) out.push_back(def);
  }
  return out;
}

// Adds the block while it is still empty and returns its id. `fillBlock` puts the elements in
// later.
ZaDbObjectId makeBlock(const ZaDgSharedCellDefinition& def, ZaDbDatabase* database, ZaDbSymbolTable& table) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  ZaString name = blockNameOf(def.getName(), database);
  // Different names can become equal through the repair. The first definition keeps the name and
  // later ones turn anonymous, so references have to go by id, not by name.
  if (table.has(name)) name = ZaString(L"*U");
  block->setName(name);
  if (!def.getDescription().isEmpty()) block->setComments(def.getDescription());
  const DgnImportContext* context = currentImportContext();
  // The base point takes the same conversion to drawing units as the block's contents, or every
  // insert would be displaced.
  block->setOrigin(context ? context->toDrawing * def.getOrigin() : def.getOrigin());
  return table.add(block.get());
}

void fillBlock(const ZaDgSharedCellDefinition& def, const ZaDbObjectId& blockId) {
  auto block = ZaDbBlockTableRecord::cast(blockId.openObject(ZaDb::kForWrite).get());
  if (!block) return;
  const auto* record = dynamic_cast<const CDGElementGeneral*>(def.impl());
  // Elements of a definition without the 3D flag are imported in the order
  // `sortElementsByPriority` gives, while those of a 3D one keep their stored order.
  const bool flat = record && !record->get3dFormatFlag();
  std::vector<ZaDgElementId> ids;
  for (const ZaDgElementId& id : def.children()) ids.push_back(id);
  if (flat) {
    ZaArray<ZaDgElementId> stored;
    for (const ZaDgElementId& id : ids) stored.append(id);
    ids = sortElementsByPriority(stored);
  }
  for (const ZaDgElementId& id : ids) {
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    // A child that cannot be opened or has no importer is skipped, and the rest of the block is
    // still filled.
    if (element.isNull()) continue;
    if (ZaDgnImportPE* pe = importPEOf(element.get())) pe->importElement(element.get(), block.get());
  }
}

/// Shared cell references as block references.
class ZaDgSharedCellReferenceImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* owner) override {
    const auto* ref = dynamic_cast<const ZaDgSharedCellReference*>(element);
    const DgnImportContext* context = currentImportContext();
    if (!ref || !context) return ZaDgnImportPE::subImportElement(element, owner);
    const ZaDgSymbologyOverrides ov = ref->instance()->overrides();
    if (ov.level || ov.color || ov.style || ov.weight) return ZaDgnImportPE::subImportElement(element, owner);
    const ZaDgElementId defId = ref->getDefinitionId();
    auto def = ZaDgSharedCellDefinition::cast(defId.openObject(ZaDg::kForRead).get());
    // The lookup relies on the path that `copySharedCellBlocks` recorded for the definition, so
    // that function must have run before any reference is imported.
    const ZaDbObjectId block = def.isNull() ? ZaDbObjectId() : getObjectId(defId);
    if (block.isNull()) return DgnImportRoute::kLeftOut;
    // The placement maps block coordinates (drawing units) to the model's
    // storage coordinates; the common properties then move it into
    // drawing units like every other entity.
    ZaGeMatrix3d placement = ref->getPlacement(def->getOrigin()) * context->toDrawing.inverse();
    // A skewed placement is squared (each axis keeps its length).
    if (!prepareMatrixToBlockTransform(placement, false)) return ZaDgnImportPE::subImportElement(element, owner);
    ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::createObject();
    insert->setBlockTableRecord(block);
    // The insert is appended only after this succeeds, so falling back to the collector leaves no
    // half-placed reference in the owner.
    if (insert->setBlockTransform(placement) != eOk) return ZaDgnImportPE::subImportElement(element, owner);
    appendImportedEntity(insert.get(), element, owner);
    return DgnImportRoute::kOwnImporter;
  }
};

// A static instance, because the class description keeps the pointer from attaching until
// detaching.
ZaDgnImportPE* referencePE() {
  static ZaStaticRxObject<ZaDgSharedCellReferenceImportPE> pe;
  return &pe;
}

}  // namespace dgnsharedcells

// Works in two passes over the same definitions. Filling may meet a reference to a definition
// further down the list, whose block must already exist and be mapped.
void copySharedCellBlocks(ZaDgDatabase* dgn, ZaDbDatabase* database) {
  DgnImportContext* context = currentImportContext();
  if (!context || !dgn || !database) return;
  auto table = ZaDbSymbolTable::cast(database->getBlockTableId().openObject(ZaDb::kForWrite).get());
  if (!table) return;
  const auto defs = dgnsharedcells::definitions(dgn);
  std::vector<ZaDbObjectId> blocks;
  for (const auto& def : defs) {
    blocks.push_back(dgnsharedcells::makeBlock(*def, database, *table));
    // This is the mapping from which the reference importer gets its block through `getObjectId`.
    addObjectPath(def->elementId(), blocks.back());
    addResourceId(blocks.back());
  }
  // Lets go of the block table, opened for writing, before the element importers run.
  table = ZaSmartPtr<ZaDbSymbolTable>();
  // `blocks` holds one entry per definition in the same order, null ids included, so one index
  // serves both. `fillBlock` returns early where the block does not open.
  for (std::size_t i = 0; i < defs.size(); ++i) dgnsharedcells::fillBlock(*defs[i], blocks[i]);
}

void attachSharedCellImporter() {
  ZaDgSharedCellReference::desc()->addX(ZaDgnImportPE::desc(), dgnsharedcells::referencePE());
}

void detachSharedCellImporter() { ZaDgSharedCellReference::desc()->delX(ZaDgnImportPE::desc()); }

}  // namespace KV_DGN_IMPORT
