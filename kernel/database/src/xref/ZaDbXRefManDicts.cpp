// The dictionary-held symbols of a referenced drawing entering the host
// while it loads: plot style names paired by name (a name the host lacks
// gets a placeholder), the scale list copied, and the referenced drawing's
// ordinary blocks copied under "<block>|<name>".
#include "database/xref/ZaDbXRefMan.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

#include <vector>

namespace zadb_xrefdicts {

ZaSmartPtr<ZaDbDictionary> openDictionary(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  if (id.isNull() || id.isErased()) return ZaSmartPtr<ZaDbDictionary>();
  return ZaDbDictionary::cast(id.openObject(mode).get());
}

/// The host's entry of the name, a new placeholder when it has none.
ZaDbObjectId hostPlotStyleName(ZaDbDatabase* db, ZaDbDictionary* host, const ZaString& name) {
  const ZaDbObjectId same = host->getAt(name);
  if (!same.isNull()) return same;
  ZaSmartPtr<ZaDbPlaceHolder> placeholder(new ZaDbPlaceHolder, kZaRxObjAttach);
  db->addZaDbObject(placeholder.get(), host->objectId());
  return host->setAt(name, placeholder.get());
}

/// True when the block inserts a reference block: such a block stays in
/// the referenced drawing, whose nested references are mapped on their
/// own.
bool insertsReference(const ZaDbBlockTableRecord* block) {
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    auto insert = ZaDbBlockReference::cast(it->entity(ZaDb::kForRead).get());
    if (!insert) continue;
    auto inserted = ZaDbBlockTableRecord::cast(insert->blockTableRecord().openObject(ZaDb::kForRead).get());
    if (inserted && inserted->isFromExternalReference()) return true;
  }
  return false;
}

/// A layout block also by its name: a block of a space whose layout link
/// is missing is still no ordinary block.
bool isSpaceBlock(const ZaDbBlockTableRecord* block) {
  const ZaString& name = block->getName();
  const ZaString paper(ZaDbFileLiterals::kBlockPaperSpace);
  return block->isLayout() || name.iCompare(ZaDbFileLiterals::kBlockModelSpace) == 0 ||
         name.left(paper.getLength()).iCompare(paper) == 0;
}

/// A block of the referenced drawing that the load copies: not a layout,
/// not a reference, not yet in the host, named, and (with `skipCloned`)
/// not copied already.
bool copiesBlock(const ZaDbBlockTableRecord* block, const ZaDbIdMapping& mapping, bool skipCloned) {
  if (isSpaceBlock(block) || block->isFromExternalReference() || block->getName().isEmpty()) return false;
  if (block->database() == mapping.destDb()) return false;
  ZaDbIdPair pair(block->objectId());
  const bool mapped = mapping.compute(pair);
  if (mapped && (skipCloned || pair.isCloned())) return false;
  return !insertsReference(block);
}

}  // namespace zadb_xrefdicts

void xrefPlotstyleNames(ZaDbIdMapping& mapping) {
  using namespace zadb_xrefdicts;
  ZaDbDatabase* xref = mapping.origDb();
  ZaDbDatabase* host = mapping.destDb();
  if (!xref || !host || xref == host) return;
  ZaSmartPtr<ZaDbDictionary> from = openDictionary(xref->getPlotStyleNameDictionaryId(true), ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> to = openDictionary(host->getPlotStyleNameDictionaryId(true), ZaDb::kForWrite);
  if (!from || !to) return;
  for (auto it = from->newIterator(); !it->done(); it->next())
    mapping.assign(ZaDbIdPair(it->objectId(), hostPlotStyleName(host, to.get(), it->name()), false, true));
}

void xrefScales(ZaDbIdMapping& mapping) {
  using namespace zadb_xrefdicts;
  ZaDbDatabase* xref = mapping.origDb();
  ZaDbDatabase* host = mapping.destDb();
  if (!xref || !host || xref == host) return;
  ZaSmartPtr<ZaDbDictionary> from = openDictionary(xref->getScaleListDictionaryId(false), ZaDb::kForRead);
  if (!from) return;
  ZaSmartPtr<ZaDbDictionary> to = openDictionary(host->getScaleListDictionaryId(true), ZaDb::kForWrite);
  if (!to) return;
  mapping.assign(ZaDbIdPair(from->objectId(), to->objectId(), true, false, true));
  for (auto it = from->newIterator(); !it->done(); it->next())
    if (ZaSmartPtr<ZaDbObject> scale = it->getObject(ZaDb::kForRead)) scale->wblockClone(mapping, to.get(), false);
}

void xrefBlocks(ZaDbIdMapping& mapping, bool skipCloned) {
  using namespace zadb_xrefdicts;
  ZaDbDatabase* xref = mapping.origDb();
  ZaDbDatabase* host = mapping.destDb();
  if (!xref || !host || xref == host) return;
  auto* rules = dynamic_cast<ZaDbIdMappingImpl*>(&mapping);
  const ZaDb::DuplicateRecordCloning saved = mapping.duplicateRecordCloning();
  if (rules) rules->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaDbSymbolTable> to =
      ZaDbSymbolTable::cast(host->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbSymbolTable> from =
      ZaDbSymbolTable::cast(xref->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  for (auto it = from->newIterator(); !it->done(); it->step()) {
    if (xrefMapForwarded(mapping, it->getRecordId())) continue;
    auto block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (block && copiesBlock(block.get(), mapping, skipCloned)) block->wblockClone(mapping, to.get(), false);
  }
  if (rules) rules->setDuplicateRecordCloning(saved);
}

void eraseXrefBlockCopies(ZaDbDatabase* host, const ZaDbObjectId& xrefBlockId) {
  if (!host) return;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(host->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  std::vector<ZaDbObjectId> copies;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    auto block = ZaDbBlockTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (block && block->isDependent() && block->xrefBlockId() == xrefBlockId && !block->isFromExternalReference())
      copies.push_back(block->objectId());
  }
  for (const ZaDbObjectId& id : copies)
    if (ZaSmartPtr<ZaDbObject> copy = id.openObject(ZaDb::kForWrite)) copy->erase();
}
