// References nested in a loaded drawing: each becomes a reference block of
// the host, loaded once at host level, or ends in the host's dead-end block
// (overlays, references back to the host, cycles).
#include "database/xref/ZaDbXRefMan.h"

#include <algorithm>
#include <set>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/io/ZaFilePath.h"
#include "runtime/rx/ZaError.h"

namespace zadb_xrefnested {

// An id that is null or fails to open, and an object that is not a block record, all come back as
// a null pointer. Callers test the result and pass the entry over.
ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode) != eOk) return ZaSmartPtr<ZaDbBlockTableRecord>();
  return ZaDbBlockTableRecord::cast(object.get());
}

// Keeps the closing slash so that a file name can follow directly: "/a/b/c.dwg" gives "/a/b/". A
// path without '/' gives an empty string.
ZaString folderOf(const ZaString& path) {
  const int slash = path.reverseFind(L'/');
  return slash < 0 ? ZaString() : path.left(slash + 1);
}

bool isRelativePath(const ZaString& path) {
  // A leading slash or backslash, or a colon as the second character, makes the path absolute, so
  // "C:x.dwg" is not relative either. An empty path gives false.
  return !path.isEmpty() && path.getAt(0) != L'/' && path.getAt(0) != L'\\' &&
         !(path.getLength() > 1 && path.getAt(1) == L':');
}

ZaString findXref(const ZaString& path, ZaDbDatabase* db) {
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  return services && !path.isEmpty() ? services->findFile(path, db, kXRefDrawing) : ZaString();
}

/// The state of one step over the referenced drawing's reference blocks.
struct NestedStep {
  ZaDbIdMapping& mapping;
  ZaDbBlockTableRecord* block;
  // Starts as the host blocks nested under the block before this load. Each one mapped onto again
  // is taken out, and what is left goes to removeStale.
  std::vector<ZaDbObjectId> oldList;
  // Ids on the referenced drawing's side, one for each nested block that got a host block instead
  // of the dead end. The host side is looked up through the mapping, so a later change of a pair
  // is seen.
  std::vector<ZaDbObjectId> kept;
  ZaDbDatabase* xref() const { return mapping.origDb(); }
  ZaDbDatabase* host() const { return mapping.destDb(); }
  ZaDbObjectId deadEnd() const { return ZaDbDatabaseImpl::getImpl(host())->deadendXrefBlock(host()); }
};

/// Points the pair at the host block and keeps that block off the stale list.
void redirectNestedXref(ZaDbIdPair& pair, const ZaDbObjectId& target, std::vector<ZaDbObjectId>& oldList) {
  pair.setValue(target);
  oldList.erase(std::remove(oldList.begin(), oldList.end(), target), oldList.end());
}

/// The host block the nested block maps onto, made when missing.
ZaDbObjectId hostBlockFor(NestedStep& step, const ZaDbBlockTableRecord* nested, ZaDbIdPair& pair) {
  // A host reference of the same name is reused, whichever load made it, so two drawings that nest
  // the same name share one host block.
  const ZaDbObjectId existing = hostHasSuchXref(nested, step.host());
  if (!existing.isNull()) {
    redirectNestedXref(pair, existing, step.oldList);
    return existing;
  }
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(step.host()->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  // External references of this name were ruled out above, so a hit here is some other kind of
  // block. It must not be taken over as a reference, and the throw comes before any pair is
  // assigned.
  if (table->has(nested->getName())) throw ZaError_DuplicateRecordName(table->getAt(nested->getName()));
  ZaSmartPtr<ZaDbBlockTableRecord> made = ZaDbBlockTableRecord::createObject();
  made->setName(nested->getName());
  made->blockImpl()->setXRef(true);
  // A reference that is unloaded in the referenced drawing starts unloaded in the host too, and
  // verifyBlock then does not load it.
  made->blockImpl()->setXrefUnloaded(nested->isUnloaded());
  const ZaDbObjectId id = table->add(made.get());
  pair.setValue(id);
  return id;
}

void storePath(const ZaDbObjectId& targetId, const ZaString& path, ZaDbDatabase* host) {
  ZaSmartPtr<ZaDbBlockTableRecord> target = openBlock(targetId, ZaDb::kForRead);
  // A host block with a drawing attached keeps its path. So does one that has references and whose
  // present path still finds a file; without references, or with its file gone, it takes the new
  // path.
  if (!target || target->pathName().compare(path) == 0 || target->xrefDatabase()) return;
  if (!target->blockImpl()->m_references.empty() && !findXref(target->pathName(), host).isEmpty()) return;
  target->upgradeOpen();
  target->setPathName(path);
}

/// The dead end when the nested reference is an overlay, one nothing uses
/// and the host lacks, or one that leads back to the host (with a warning).
bool endsDead(NestedStep& step, const ZaDbBlockTableRecord* nested, ZaString& path) {
  const bool referenced = !nested->blockImpl()->m_references.empty();
  // An unreferenced nested block is still mapped when the host already has a reference of that
  // name; only an overlay ends dead regardless of the host.
  if (nested->isFromOverlayReference() || (!referenced && hostHasSuchXref(nested, step.host()).isNull())) return true;
  ZaString found;
  // Called for its effect on the path as well: it may rewrite the path to suit the host, and
  // mapOne stores that form. A file that is not found does not count as leading back, so such a
  // reference still gets a host block.
  findNestedXref(path, found, step.xref(), step.host());
  if (found.isEmpty() || found.iCompare(step.host()->getFilename()) != 0) return false;
  outBreakXrefCycleWarning(step.host(), ZaString(L"current drawing"), nested->getName());
  return true;
}

void mapOne(NestedStep& step, const ZaDbBlockTableRecord* nested) {
  ZaDbIdPair pair(nested->objectId(), ZaDbObjectId(), true, true, false);
  ZaString path = nested->pathName();
  if (endsDead(step, nested, path)) {
    pair.setValue(step.deadEnd());
  } else {
    const ZaDbObjectId target = hostBlockFor(step, nested, pair);
    storePath(target, path, step.host());
    // An unreferenced block that the host already has is mapped and may take the path, but is not
    // listed as nested under the block.
    if (!nested->blockImpl()->m_references.empty()) ZaDbBlockTableRecordImpl::addNestedXrefId(step.block, target);
    step.kept.push_back(nested->objectId());
  }
  step.mapping.assign(pair);
}

// A key without a pair gives a null id, which both callers skip.
ZaDbObjectId valueOf(const ZaDbIdMapping& mapping, const ZaDbObjectId& key) {
  ZaDbIdPair pair(key);
  return mapping.compute(pair) ? pair.value() : ZaDbObjectId();
}

/// Cuts the nested references through which a cycle leaves the block.
void breakCycles(NestedStep& step) {
  ZaDbXrefGraph graph;
  ZaDbXrefGraph::getFrom(step.host(), graph, false);
  ZaDbXrefGraphNode* node = graph.xrefNode(step.block->objectId());
  if (!node || !graph.findCycles() || node->numCycleOut() == 0) return;
  std::set<ZaDbObjectId> cut;
  for (int i = 0; i < node->numCycleOut(); ++i) {
    auto* out = static_cast<ZaDbXrefGraphNode*>(node->cycleOut(i));
    cut.insert(out->blockId());
    outBreakXrefCycleWarning(step.host(), node->name(), out->name());
  }
  for (const ZaDbObjectId& key : step.kept) {
    const ZaDbObjectId value = valueOf(step.mapping, key);
    // The erase call tests and consumes at once: it returns 0 for a host block that is not to be
    // cut, and otherwise removes it from the set, so the loop can stop once the set is empty.
    if (value.isNull() || !cut.erase(value)) continue;
    ZaDbBlockTableRecordImpl::removeNestedXrefId(step.block, value);
    // The nested id and the pair have to change together. The key stays in the kept list, so
    // carryReferences afterwards adds its inserts to the dead-end block.
    step.mapping.assign(ZaDbIdPair(key, step.deadEnd(), true, true, false));
    if (cut.empty()) break;
  }
}

/// The inserts of each nested block count as inserts of its host block.
void carryReferences(NestedStep& step) {
  for (const ZaDbObjectId& key : step.kept) {
    ZaSmartPtr<ZaDbBlockTableRecord> nested = openBlock(key, ZaDb::kForRead);
    ZaSmartPtr<ZaDbBlockTableRecord> target = openBlock(valueOf(step.mapping, key), ZaDb::kForWrite);
    if (!nested || !target) continue;
    for (const ZaDbObjectId& ref : nested->getBlockReferenceIds(true, false))
      ZaDbBlockTableRecordImpl::addReferenceId(target->blockImpl(), ref);
  }
}

/// Host blocks an earlier load made that nothing inserts any more.
void removeStale(NestedStep& step) {
  for (auto it = step.oldList.rbegin(); it != step.oldList.rend(); ++it) {
    ZaSmartPtr<ZaDbBlockTableRecord> stale = openBlock(*it, ZaDb::kForWrite);
    // A block that still has inserts stays in the host, although it is no longer listed as nested
    // under the block.
    if (stale && stale->getBlockReferenceIds(true, false).empty()) stale->erase();
  }
  step.oldList.clear();
}

}  // namespace zadb_xrefnested

// Matches by block name alone, without comparing paths. A host block of that name that is no
// external reference gives a null id, just like a missing one, which is why hostBlockFor checks
// the table again before it adds a block.
ZaDbObjectId hostHasSuchXref(const ZaDbBlockTableRecord* nested, ZaDbDatabase* host) {
  if (!nested || !host) return ZaDbObjectId();
  const ZaDbObjectId id = host->blockIdOf(nested->getName());
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_xrefnested::openBlock(id, ZaDb::kForRead);
  return block && block->isFromExternalReference() ? id : ZaDbObjectId();
}

// Both strings are results. An absolute path is searched for but never rewritten; a relative one
// is tried from the referenced drawing first, then from the host.
void findNestedXref(ZaString& path, ZaString& found, ZaDbDatabase* xref, ZaDbDatabase* host) {
  using namespace zadb_xrefnested;
  found = findXref(path, xref);
  if (!isRelativePath(path)) return;
  if (found.isEmpty()) {
    // Found from the host or not at all, so the path stays as it is written.
    found = findXref(path, host);
    return;
  }
  // The path was relative to the referenced drawing and would not hold from the host's folder. For
  // a file found at "/p/refs/b.dwg", "b.dwg" is appended to the folder as seen from the host; when
  // no relative folder can be formed, the full found path is used.
  ZaString hostFolder = folderOf(host->getFilename()), foundFolder = folderOf(found), relative;
  if (Zav::adjustPath(hostFolder) && Zav::adjustPath(foundFolder) &&
      Zav::makeRelativePath(hostFolder, foundFolder, relative))
    path = relative + found.mid(found.reverseFind(L'/') + 1);
  else
    path = found;
}

void xrefNestedXrefBlocks(ZaDbIdMapping& mapping, ZaDbBlockTableRecord* block) {
  using namespace zadb_xrefnested;
  block->upgradeOpen();
  // The old ids are copied before the block's list is cleared, because mapOne fills that list anew
  // while the copy shrinks to the stale blocks.
  NestedStep step{mapping, block, ZaDbBlockTableRecordImpl::getNestedXrefIds(block), {}};
  ZaDbBlockTableRecordImpl::clearNestedXrefIds(block);
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(mapping.origDb()->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> nested = openBlock(it->getRecordId(), ZaDb::kForRead);
    if (nested && nested->isFromExternalReference()) mapOne(step, nested.get());
  }
  // Cycles are cut once every nested block is mapped, and inserts are carried after that so they
  // follow the changed pairs. Stale blocks go last, when all reused ones have left the old list.
  breakCycles(step);
  carryReferences(step);
  removeStale(step);
}
